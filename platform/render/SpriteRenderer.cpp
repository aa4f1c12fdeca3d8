/*
 * Turns a renderer's sprite, size, flips and transform into world-space geometry, and keeps one
 * process-wide list of enabled renderers. drawSize feeds WorldCorners, whose four points bounds
 * folds into a box, while tileCounts divides the set size by the sprite's own. Swaps by path try a
 * four-entry cache before asking the SpriteLibrary. The list and the creation counter are shared
 * without locks, so renderers have to be made, enabled and disabled on one thread.
 */
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <bit>

#include "platform/content/ContentLibrary.h"
#include "platform/core/Fields.h"
#include "platform/core/World.h"
#include "platform/render/SpriteLibrary.h"

namespace bv {

namespace {
// Compares bit patterns, so a NaN option still matches itself; 0 and -0 differ, which costs only
// another library request.
bool SameOptions(const SpriteOptions& a, const SpriteOptions& b) {
  return std::bit_cast<uint32_t>(a.pixelsPerUnit) == std::bit_cast<uint32_t>(b.pixelsPerUnit) &&
         std::bit_cast<uint32_t>(a.pivot.x) == std::bit_cast<uint32_t>(b.pivot.x) &&
         std::bit_cast<uint32_t>(a.pivot.y) == std::bit_cast<uint32_t>(b.pivot.y);
}
}  // namespace

void SpriteRenderer::SetSpriteByPath(const std::string& path) {
  if (sprite && sprite->path() == path) return;
  SpriteLibrary* library = world().Service<SpriteLibrary>();
  if (!library) return;  // nothing to load from: the sprite stays
  static const std::string kHere = ".";
  const ContentLibrary* content = world().Service<ContentLibrary>();
  const std::string& root = content ? content->root() : kHere;  // no copy: frame swaps allocate nothing
  const SpriteOptions options = sprite ? sprite->options() : SpriteOptions{};
  if (swapsLibrary_ != library || swapsRoot_ != &root) {
    // nextSwap_ can stay where it is: with the four slots empty, any starting slot works.
    swaps_ = {};
    swapsLibrary_ = library;
    swapsRoot_ = &root;
  }
  // The library keeps every sprite it loaded under its request for good, so a sprite it gave for
  // this path and these options is the one it would give again.
  for (const SpriteHandle& s : swaps_)
    if (s && s->path() == path && SameOptions(s->options(), options)) {
      sprite = s;
      return;
    }
  sprite = library->Load(root, path, options);
  // A sprite that is invalid or carries another path is shown but not cached, so the next call for
  // that path asks the library again.
  if (sprite->valid() && sprite->path() == path && SameOptions(sprite->options(), options)) {
    swaps_[nextSwap_] = sprite;
    // Slots fill in the order 0, 1, 2, 3, 0, so a fifth cached sprite replaces the oldest.
    nextSwap_ = static_cast<uint8_t>((nextSwap_ + 1) % swaps_.size());
  }
}

namespace {
std::vector<SpriteRenderer*>& EnabledList() {
  static std::vector<SpriteRenderer*> renderers = [] {
    std::vector<SpriteRenderer*> v;
    v.reserve(1024);
    return v;
  }();
  return renderers;
}
uint64_t gNextCreationOrder = 1;
}  // namespace

BV_DEFINE_COMPONENT(SpriteRenderer)

void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& t) {
  t.Field("sprite", &SpriteRenderer::sprite);
  t.Field("color", &SpriteRenderer::color);
  t.Field("flipX", &SpriteRenderer::flipX);
  t.Field("flipY", &SpriteRenderer::flipY);
  t.Field("sortingLayer", &SpriteRenderer::sortingLayer);
  t.Field("sortingOrder", &SpriteRenderer::sortingOrder);
  t.Field("size", &SpriteRenderer::size);
  t.Field("tiled", &SpriteRenderer::tiled);
}

SpriteRenderer::SpriteRenderer() : creationOrder_(gNextCreationOrder++) {}

// Without this the list could keep a dangling pointer. After an earlier OnDisable it finds nothing
// and does no harm.
SpriteRenderer::~SpriteRenderer() { SpriteRenderer::OnDisable(); }

const std::vector<SpriteRenderer*>& SpriteRenderer::Enabled() { return EnabledList(); }

void SpriteRenderer::OnEnable() {
  auto& list = EnabledList();
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void SpriteRenderer::OnDisable() {
  auto& list = EnabledList();
  // The last entry fills the gap, so list order is not creation order; sorting needs
  // creationOrder.
  if (auto it = std::find(list.begin(), list.end(), this); it != list.end()) {
    *it = list.back();
    list.pop_back();
  }
}

Vector2 SpriteRenderer::drawSize() const {
  if (size.x > 0 && size.y > 0) return size;
  return sprite ? sprite->size() : Vector2{};
}

std::array<Vector2, 4> SpriteRenderer::WorldCorners() const {
  Vector2 s = drawSize();
  Vector2 pivot = sprite ? sprite->pivot() : Vector2{0.5f, 0.5f};
  float left = -pivot.x * s.x, right = (1 - pivot.x) * s.x;
  float bottom = -pivot.y * s.y, top = (1 - pivot.y) * s.y;
  // Flips mirror about the pivot, like a negative scale.
  if (flipX) {
    // With pivot.x 0.25 and width 4, left -1 and right 3 become 1 and -3: the image's left edge
    // now lies on the right.
    left = -left;
    right = -right;
  }
  if (flipY) {
    top = -top;
    bottom = -bottom;
  }
  // The object's full world transform as origin plus two axes, so parents' rotations, scales and
  // half turns about y all come through.
  const Transform& t = transform();
  Vector2 origin = t.position().xy();
  Vector2 ax = t.TransformPoint({1, 0, 0}).xy() - origin;
  Vector2 ay = t.TransformPoint({0, 1, 0}).xy() - origin;
  auto at = [&](float x, float y) { return origin + ax * x + ay * y; };
  return {at(left, top), at(right, top), at(right, bottom), at(left, bottom)};
}

std::array<int, 2> SpriteRenderer::tileCounts() const {
  if (!tiled || !sprite || !(size.x > 0 && size.y > 0)) return {1, 1};
  Vector2 tile = sprite->size();
  auto count = [](float extent, float step) {
    // An extent of 10 over a step of 4 gives 2.5, rounded to 3 tiles. The step test avoids
    // dividing by a side of zero or nearly so.
    return step > 1e-4f ? std::clamp(static_cast<int>(std::lround(extent / step)), 1, 4096) : 1;
  };
  return {count(size.x, tile.x), count(size.y, tile.y)};
}

WorldRect SpriteRenderer::bounds() const {
  if (!sprite && !(size.x > 0 && size.y > 0)) {
    Vector2 p = transform().position().xy();
    return {p, p};
  }
  auto c = WorldCorners();
  // Starting from a corner instead of zero keeps the world origin out of the box.
  WorldRect r{c[0], c[0]};
  for (const Vector2& p : c) {
    r.min = {std::min(r.min.x, p.x), std::min(r.min.y, p.y)};
    r.max = {std::max(r.max.x, p.x), std::max(r.max.y, p.y)};
  }
  return r;
}

}  // namespace bv
