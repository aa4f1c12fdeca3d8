#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/core/WorldLimits.h"
#include "platform/physics/Collider.h"
#include "platform/physics/backend/PhysicsBackend.h"

namespace bv {
namespace {

// Longer rays are cut to this; Box2D needs finite end points.
constexpr float kMaxRayDistance = 1e5f;

b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

bool Earlier(const Collider* a, const Collider* b) { return PhysicsBackend::IdOf(*a) < PhysicsBackend::IdOf(*b); }

// b2World::QueryAABB with the visit of each fixture in sight of the compiler: Box2D's tree walk
// is a template of its header, so here it is compiled around the visit instead of calling through
// b2World's wrapper and a virtual callback for every leaf. The same walk, in the same order.
template <typename Visit>
void QueryTree(const b2World& world, const b2AABB& box, Visit& visit) {
  struct Leaf {
    const b2BroadPhase& tree;
    Visit& visit;
    bool QueryCallback(int32 proxy) {
      return visit.ReportFixture(static_cast<b2FixtureProxy*>(tree.GetUserData(proxy))->fixture);
    }
  } leaf{world.GetContactManager().m_broadPhase, visit};
  leaf.tree.Query(&leaf, box);
}

// Both halves of a ray in one walk of Box2D's tree, asked for with the box around the origin and
// the segment: the earliest-made collider whose shapes contain the origin, and the one the ray
// meets first. Box2D's own ray walk (b2World::RayCast) visits the same tree depth first in the
// same order, only fewer leaves, as it shrinks the segment to the nearest hit so far and stops at
// a hit at the origin; every shape here is asked with the fraction that walk would have reached
// by then and the ray part stops where it would, so the hit is the one it finds, to the bit.
class RayWalk final {
 public:
  RayWalk(const PhysicsBackend& backend, LayerMask mask, QueryTriggers triggers, b2Vec2 from, b2Vec2 to)
      : backend_(backend), mask_(mask), triggers_(triggers) {
    ray_.p1 = from;
    ray_.p2 = to;
    ray_.maxFraction = 1;
  }
  // The segment's box as Box2D's ray walk starts with it, grown to hold the origin's query box.
  b2AABB Bounds() const {
    const b2Vec2 end = ray_.p1 + ray_.maxFraction * (ray_.p2 - ray_.p1);
    const b2Vec2 slop(b2_linearSlop, b2_linearSlop);
    b2AABB box;
    box.lowerBound = b2Min(b2Min(ray_.p1, end), ray_.p1 - slop);
    box.upperBound = b2Max(b2Max(ray_.p1, end), ray_.p1 + slop);
    return box;
  }
  bool ReportFixture(b2Fixture* f) {
    if (!backend_.Accepts(f, mask_, triggers_)) return true;
    Collider* c = PhysicsBackend::ColliderOf(f);
    if ((!inside || Earlier(c, inside)) && f->TestPoint(ray_.p1)) inside = c;
    if (rayDone_) return true;
    // Asked with the ray cut where Box2D's walk would have cut it by now, at the last accepted
    // hit (a circle's fraction may round a little past the cut it was asked with, and the cut
    // follows it): a shape asked with a longer ray could hit where the walk's misses by rounding.
    // Child 0: the fixtures made here are polygons, circles and edges, one child each.
    b2RayCastOutput out;
    if (!f->RayCast(&out, ray_, 0)) return true;
    if (!best || out.fraction < fraction_ || (out.fraction == fraction_ && Earlier(c, best))) {
      best = c;
      fraction_ = out.fraction;
      point = (1.0f - out.fraction) * ray_.p1 + out.fraction * ray_.p2;
      normal = out.normal;
    }
    ray_.maxFraction = out.fraction;
    rayDone_ = out.fraction == 0;  // Box2D's walk ends at a hit at the origin
    return true;
  }
  float fraction() const { return fraction_; }

  Collider* inside = nullptr;
  Collider* best = nullptr;
  b2Vec2 point{}, normal{};

 private:
  const PhysicsBackend& backend_;
  LayerMask mask_;
  QueryTriggers triggers_;
  b2RayCastInput ray_;
  float fraction_ = 1;  // the best hit's
  bool rayDone_ = false;
};

// Gathers distinct colliders whose shapes pass a test, earliest made first, into a caller's
// buffer (or keeps only the earliest when the buffer is empty).
template <typename Test>
class Gather final {
 public:
  Gather(const PhysicsBackend& backend, LayerMask mask, QueryTriggers triggers, Test test, std::span<Collider*> out)
      : backend_(backend), mask_(mask), triggers_(triggers), test_(test), out_(out) {}
  bool ReportFixture(b2Fixture* f) {
    if (!backend_.Accepts(f, mask_, triggers_) || !test_(f)) return true;
    Collider* c = PhysicsBackend::ColliderOf(f);
    if (out_.empty()) {
      if (!earliest || Earlier(c, earliest)) earliest = c;
      return true;
    }
    auto used = out_.first(static_cast<size_t>(count));
    if (std::find(used.begin(), used.end(), c) != used.end()) return true;
    // Sorted insert; when full, a later-made collider than all kept ones is left out.
    int pos = count;
    while (pos > 0 && Earlier(c, out_[static_cast<size_t>(pos - 1)])) --pos;
    if (pos >= static_cast<int>(out_.size())) return true;
    int last = std::min(count, static_cast<int>(out_.size()) - 1);
    for (int i = last; i > pos; --i) out_[static_cast<size_t>(i)] = out_[static_cast<size_t>(i - 1)];
    out_[static_cast<size_t>(pos)] = c;
    if (count < static_cast<int>(out_.size())) ++count;
    return true;
  }
  Collider* earliest = nullptr;
  int count = 0;

 private:
  const PhysicsBackend& backend_;
  LayerMask mask_;
  QueryTriggers triggers_;
  Test test_;
  std::span<Collider*> out_;
};

template <typename Test>
Gather<Test> MakeGather(const PhysicsBackend& b, LayerMask m, QueryTriggers t, Test test, std::span<Collider*> out) {
  return Gather<Test>(b, m, t, test, out);
}

b2AABB Box(Vector2 center, float half) {
  b2AABB box;
  box.lowerBound = ToB2(center - Vector2{half, half});
  box.upperBound = ToB2(center + Vector2{half, half});
  return box;
}

}  // namespace

// Rays are asked again and again around the same places: the character's feet every step, the
// camera's ground probes every frame. While a mask's stamp holds, its colliders sleep unchanged
// and so do their leaves in Box2D's tree, so the shapes a ray's walk would meet are those among
// the leaves of a box around it, gathered once with one walk: a ray whose box lies within is
// answered from them. Only when at most one of them is in its way, though: from several, the
// walk's answer may depend on the order it meets them in (the cut), and that order changes as the
// moving bodies' leaves are moved about the tree.
class RayRegions {
 public:
  // Asks the walk with what a walk of box would ask it; false when the tree must be walked.
  bool Answer(const PhysicsBackend& backend, const b2AABB& box, LayerMask mask, QueryTriggers triggers, RayWalk& walk) {
    const uint64_t stamp = backend.QueryStamp(mask);
    if (stamp == 0) return false;
    Region* region = nullptr;
    for (Region& r : regions_)
      if (r.stamp == stamp && r.mask == mask && r.triggers == triggers && r.box.Contains(box)) region = &r;
    if (!region) {
      region = &regions_[next_];
      next_ = (next_ + 1) % regions_.size();
      region->Fill(backend, box, stamp, mask, triggers);
    }
    if (region->count < 0) return false;
    b2Fixture* met = nullptr;
    for (int i = 0; i < region->count; ++i) {
      if (!b2TestOverlap(region->bounds[static_cast<size_t>(i)], box)) continue;
      if (met) return false;
      met = region->fixtures[static_cast<size_t>(i)];
    }
    if (met) walk.ReportFixture(met);
    return true;
  }

 private:
  static constexpr int kCapacity = 16;
  // How far a region reaches beyond the ray it was made for: a running character's rays stay
  // within for several steps.
  static constexpr float kMargin = 3;

  struct Region {
    uint64_t stamp = 0;  // 0: empty
    LayerMask mask = LayerMask::None();
    QueryTriggers triggers = QueryTriggers::Ignore;
    b2AABB box{};
    int count = 0;  // -1: more leaves than fit; rays here walk the tree
    std::array<b2Fixture*, kCapacity> fixtures{};
    std::array<b2AABB, kCapacity> bounds{};  // the leaves' boxes in the tree

    void Fill(const PhysicsBackend& b, const b2AABB& around, uint64_t s, LayerMask m, QueryTriggers t) {
      const b2Vec2 margin(kMargin, kMargin);
      box.lowerBound = around.lowerBound - margin;
      box.upperBound = around.upperBound + margin;
      stamp = s;
      mask = m;
      triggers = t;
      count = 0;
      // The walk of a box visits exactly the leaves whose boxes overlap it (a node's box holds its
      // children's), so every leaf the walk of a box within would visit is gathered here.
      struct Leaf {
        const b2BroadPhase& tree;
        const PhysicsBackend& backend;
        Region& region;
        bool QueryCallback(int32 proxy) {
          b2Fixture* f = static_cast<b2FixtureProxy*>(tree.GetUserData(proxy))->fixture;
          if (!backend.Accepts(f, region.mask, region.triggers)) return true;
          if (region.count == kCapacity) {
            region.count = -1;
            return false;
          }
          region.fixtures[static_cast<size_t>(region.count)] = f;
          region.bounds[static_cast<size_t>(region.count)] = tree.GetFatAABB(proxy);
          ++region.count;
          return true;
        }
      } leaf{b.b2().GetContactManager().m_broadPhase, b, *this};
      leaf.tree.Query(&leaf, box);
    }
  };
  std::array<Region, 4> regions_{};
  size_t next_ = 0;
};

PhysicsWorld::PhysicsWorld(World& world)
    : backend_(std::make_unique<PhysicsBackend>(world, *this)), rayRegions_(std::make_unique<RayRegions>()) {
  world.layers().Define("Ground");
}

PhysicsWorld::~PhysicsWorld() {
  MarkDead();  // first: components that outlive us must see it before the bodies go
  backend_.reset();
}

Vector2 PhysicsWorld::gravity() const { return FromB2(backend_->b2().GetGravity()); }
void PhysicsWorld::setGravity(Vector2 g) { backend_->b2().SetGravity(ToB2(g)); }
void PhysicsWorld::SetAllowSleeping(bool allow) { backend_->b2().SetAllowSleeping(allow); }

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
  backend_->SetLayerCollision(layerA, layerB, collide);
}
bool PhysicsWorld::GetLayerCollision(int layerA, int layerB) const { return backend_->LayerCollides(layerA, layerB); }

RaycastHit PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask,
                                 QueryTriggers triggers) const {
  RaycastHit result;
  Vector2 dir = direction.Normalized();
  if (dir.SqrLength() == 0 || !WithinWorld(origin.x) || !WithinWorld(origin.y)) return result;
  // Box2D reports no hit for a ray that starts inside a shape; the controller relies on one.
  // Distance and end are checked only once no shape holds the origin.
  distance = std::min(distance, kMaxRayDistance);
  // Box2D asserts on a ray whose ends round to the same point, as they do far out.
  const Vector2 end = origin + dir * distance;
  Collider* inside = nullptr;
  RayWalk ray(*backend_, mask, triggers, ToB2(origin), ToB2(end));
  if (distance > 0 && end != origin) {
    const b2AABB box = ray.Bounds();
    if (!rayRegions_->Answer(*backend_, box, mask, triggers, ray)) QueryTree(backend_->b2(), box, ray);
    inside = ray.inside;
  } else {
    inside = OverlapPoint(origin, mask, triggers);
  }
  if (inside) {
    result.hit = true;
    result.collider = inside;
    result.point = origin;
    result.normal = -dir;
    result.distance = 0;
    return result;
  }
  if (!ray.best) return result;
  result.hit = true;
  result.collider = ray.best;
  result.point = FromB2(ray.point);
  result.normal = FromB2(ray.normal);
  result.distance = ray.fraction() * distance;
  return result;
}

Collider* PhysicsWorld::OverlapPoint(Vector2 point, LayerMask mask, QueryTriggers triggers) const {
  if (!WithinWorld(point.x) || !WithinWorld(point.y)) return nullptr;
  b2Vec2 p = ToB2(point);
  auto gather = MakeGather(*backend_, mask, triggers, [p](const b2Fixture* f) { return f->TestPoint(p); }, {});
  QueryTree(backend_->b2(), Box(point, b2_linearSlop), gather);
  return gather.earliest;
}

Collider* PhysicsWorld::OverlapCircle(Vector2 center, float radius, LayerMask mask, QueryTriggers triggers) const {
  Collider* out[1] = {nullptr};
  return OverlapCircleAll(center, radius, out, mask, triggers) > 0 ? out[0] : nullptr;
}

int PhysicsWorld::OverlapCircleAll(Vector2 center, float radius, std::span<Collider*> results, LayerMask mask,
                                   QueryTriggers triggers) const {
  if (results.empty() || !WithinWorld(center.x) || !WithinWorld(center.y) || !std::isfinite(radius)) return 0;
  b2CircleShape circle;
  circle.m_radius = std::clamp(radius, 0.f, static_cast<float>(kWorldLimit));
  b2Transform at(ToB2(center), b2Rot(0));
  b2Vec2 p = ToB2(center);
  auto test = [&](const b2Fixture* f) {
    if (circle.m_radius <= 0) return f->TestPoint(p);
    return b2TestOverlap(&circle, 0, f->GetShape(), 0, at, f->GetBody()->GetTransform());
  };
  auto gather = MakeGather(*backend_, mask, triggers, test, results);
  QueryTree(backend_->b2(), Box(center, std::max(circle.m_radius, b2_linearSlop)), gather);
  return gather.count;
}

void PhysicsWorld::SyncTransforms() { backend_->SyncTransforms(); }

int PhysicsWorld::bodyCount() const { return backend_->bodyCount(); }

uint64_t PhysicsWorld::QueryStamp(LayerMask mask) const { return backend_->QueryStamp(mask); }

void PhysicsWorld::OnPhysicsStep(World&, float dt) { backend_->Step(dt); }

void PhysicsWorld::OnSceneUnloaded(World&) { backend_->OnSceneUnloaded(); }

}  // namespace bv
