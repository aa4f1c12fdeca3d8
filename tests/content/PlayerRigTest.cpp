// The player prefab's figure and state machine as shipped: every part drawn in the art's order,
// the parameters and states the animation driver relies on, the events the game waits for, and
// a run whose planted feet stay put. With BRENVOLT_RIG_SHEET=/path/sheet.png the last two tests
// draw every state at six moments of its clip (sheet_Run.png, ...) and film the figure in play
// (sheet_film00_Run.png, ...), to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/player/PlayerAnimations.h"
#include "game/player/PlayerInput.h"
#include "game/player/PlayerMovement.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/backend/OffscreenBackend.h"
#include "tests/support/RuntimeFixture.h"

namespace bv {
namespace {

// Parts back to front, as the art draws them.
const char* const kParts[] = {
    "hip/torso/shoulder_far/upperarm",
    "hip/torso/shoulder_far/upperarm/forearm",
    "hip/hip_far/thigh",
    "hip/hip_far/thigh/shin",
    "hip/hip_far/thigh/shin/foot",
    "hip/torso",
    "hip/hip_near/thigh",
    "hip/hip_near/thigh/shin",
    "hip/hip_near/thigh/shin/foot",
    "hip/torso/head",
    "hip/torso/shoulder_near/upperarm",
    "hip/torso/shoulder_near/upperarm/forearm",
};

class PlayerRigTest : public test::RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    sink = log.AddSink([this](LogLevel level, std::string_view line) {
      if (level != LogLevel::Info) problems.emplace_back(line);
    });
  }
  void TearDown() override {
    log.RemoveSink(sink);
    RuntimeFixture::TearDown();
  }
  SceneObject* SpawnPlayer(Vector3 at) {
    SceneObject* p = Spawn("prefabs/Player.json", at);
    visual = p ? p->Find("Visual") : nullptr;
    anim = visual ? visual->GetComponent<Animator>() : nullptr;
    return p;
  }
  int sink = 0;
  std::vector<std::string> problems;
  SceneObject* visual = nullptr;
  Animator* anim = nullptr;
};

TEST_F(PlayerRigTest, EveryPartIsDrawnInTheArtsOrderAndTheFigureStandsOnThePivot) {
  Ground(-20, 20, -2, 0);
  SceneObject* player = SpawnPlayer({0, 0, 0});
  ASSERT_NE(visual, nullptr);
  Frames(2);
  EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
  ASSERT_NE(player->GetComponent<PlayerMovement>()->animations, nullptr);
  EXPECT_EQ(&player->GetComponent<PlayerMovement>()->animations->object(), visual);

  int lastOrder = -1;
  float lowest = 1e9f, highest = -1e9f;
  for (const char* path : kParts) {
    SCOPED_TRACE(path);
    SceneObject* part = visual->Find(path);
    ASSERT_NE(part, nullptr);
    auto* r = part->GetComponent<SpriteRenderer>();
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->sprite && r->sprite->valid());
    // Named after its sprite, so an outfit swap can go by object name.
    EXPECT_EQ(r->sprite->path(), "sprites/character/outfit0_" + part->name() + ".svg");
    EXPECT_GT(r->sortingOrder, lastOrder);
    lastOrder = r->sortingOrder;
    const bool far = std::string(path).find("_far") != std::string::npos;
    EXPECT_EQ(r->color.b > r->color.r, far);
    lowest = std::min(lowest, r->bounds().min.y);
    highest = std::max(highest, r->bounds().max.y);
  }
  // Idle, the soles on the ground line; the head's box keeps 14 px of room for hats above the
  // hair, whose top is about 1.77, just inside the 1.8 capsule.
  EXPECT_NEAR(lowest, 0, 0.04f);
  EXPECT_NEAR(highest, 1.94f, 0.04f);

  // The figure adds nothing physical.
  std::vector<Collider*> colliders;
  visual->GetComponentsInChildren(colliders, true);
  EXPECT_TRUE(colliders.empty());
  EXPECT_EQ(visual->GetComponentInChildren<Rigidbody2D>(true), nullptr);
}

TEST_F(PlayerRigTest, TheControllerHasWhatTheDriverWritesAndTheEventsTheGameWaitsFor) {
  SpawnPlayer({0, 0, 0});
  ASSERT_NE(anim, nullptr);
  Frames(1);
  for (const char* name : {"isHanging", "isOnGround", "isInAir", "isClimbing", "isMonkeyBarTravel", "zeroSpeed",
                           "stopUpdate", "victory", "verticalVelocity", "speed", "jumpNum", "SetIdle", "isDead"})
    EXPECT_TRUE(anim->HasParameter(Animator::StringToHash(name))) << name;

  const AnimatorController* c = anim->runtimeController();
  ASSERT_NE(c, nullptr);
  struct Want {
    const char* state;
    const char* operation;
    bool atTheEnd;  // and the state must not loop, or it would never end
  };
  for (Want w : {Want{"RailingTravel2", "NextRailingStep", true}, Want{"RailingTravel3", "NextRailingStep", true},
                 Want{"ClimbUp", "ResetUpdates", true}, Want{"Run", "StepAudio", false}}) {
    SCOPED_TRACE(w.state);
    const int i = c->FindState(Animator::StringToHash(w.state));
    ASSERT_GE(i, 0);
    const AnimatorController::State& s = c->states()[static_cast<size_t>(i)];
    ASSERT_NE(s.clip, nullptr);
    int found = 0;
    for (const AnimationClip::Event& e : s.clip->events())
      if (e.operation == w.operation && (!w.atTheEnd || e.time >= s.clip->length() - 1e-4f)) ++found;
    EXPECT_GE(found, w.atTheEnd ? 1 : 2);  // a run cycle has two footfalls
    if (w.atTheEnd) {
      EXPECT_FALSE(s.loop);
    }
  }
}

TEST_F(PlayerRigTest, RunningFullSpeedThePlantedFootDoesNotSlide) {
  Ground(-40, 40, -2, 0);
  SceneObject* player = SpawnPlayer({-30, 0.02f, 0});
  Frames(10);
  auto* movement = player->GetComponent<PlayerMovement>();
  player->GetComponent<PlayerInput>()->horizontal = 1;
  Frames(60);  // up to speed, well into the run cycle
  ASSERT_TRUE(anim->GetCurrentAnimatorStateInfo().IsName("Run"));
  const float standingAnkle = 0.095f * visual->transform().localScale().y;
  for (const char* path : {"hip/hip_near/thigh/shin/foot", "hip/hip_far/thigh/shin/foot"}) {
    SCOPED_TRACE(path);
    const Transform& ankle = visual->Find(path)->transform();
    // Where the ankle would be over ground passing at the run speed: the body steps at the
    // physics rate, the figure at the frame rate, so measure against a smooth track.
    int contacts = 0;
    float first = 0, worst = 0;
    bool down = false;
    for (int i = 0; i < 120; ++i) {
      Frames(1);
      const float t = static_cast<float>(i) / 60;
      const float x = ankle.position().x - player->transform().position().x + movement->speed * t;
      const bool nowDown = ankle.position().y < standingAnkle + 0.01f;
      if (nowDown && !down) {
        first = x;
        ++contacts;
      }
      if (nowDown) worst = std::max(worst, std::abs(x - first));
      down = nowDown;
    }
    EXPECT_GE(contacts, 3);  // two seconds, each foot landing twice a second
    EXPECT_LT(worst, 0.05f);
  }
}

// Every state at six moments of its clip, and the run facing left; ground, ledge and bar marked.
TEST_F(PlayerRigTest, PoseSheet) {
  const char* out = std::getenv("BRENVOLT_RIG_SHEET");
  if (!out || !*out) GTEST_SKIP() << "set BRENVOLT_RIG_SHEET=/path/sheet.png to draw the sheet";
  struct Row {
    const char* state;
    bool faceLeft;
  };
  const Row rows[] = {{"Idle", false},           {"Run", false},   {"Run", true},
                      {"Jump", false},           {"Fall", false},  {"Hang", false},
                      {"ClimbUp", false},        {"Climb", false}, {"RailingTravel2", false},
                      {"RailingTravel3", false}, {"Death", false}, {"Victory", false}};
  const int columns = 6, rowCount = static_cast<int>(std::size(rows));
  const float cellW = 2.2f, cellH = 2.7f, pixelsPerUnit = 120;
  std::string error;
  auto backend = OffscreenBackend::Create(static_cast<int>(columns * cellW * pixelsPerUnit),
                                          static_cast<int>(cellH * pixelsPerUnit), &error);
  ASSERT_TRUE(backend) << error;
  runtime->renderer().setBackend(backend.get());
  SceneObject* cam = world().CreateObject("Camera");
  cam->setTag("MainCamera");
  auto* camera = cam->AddComponent<Camera>();
  camera->orthographicSize = cellH / 2;
  camera->backgroundColor = Color::FromBytes(0xe8, 0xec, 0xf2);

  struct Posed {
    Animator* animator;
    const char* state;
    float normalizedTime;
  };
  std::vector<Posed> posed;
  for (int r = 0; r < rowCount; ++r)
    for (int c = 0; c < columns; ++c) {
      SceneObject* p = SpawnPlayer({(c + 0.5f) * cellW, -(r + 1) * cellH + 0.25f, 0});
      ASSERT_NE(p, nullptr);
      p->GetComponent<Rigidbody2D>()->SetBodyType(BodyType::Static);
      p->GetComponent<PlayerMovement>()->setEnabled(false);
      visual->GetComponent<PlayerAnimations>()->setEnabled(false);
      if (rows[r].faceLeft) p->transform().setLocalScale({-1, 1, 1});
      posed.push_back({anim, rows[r].state, c / static_cast<float>(columns - 1)});
    }
  Frames(1);  // start everything
  for (const Posed& p : posed) {
    p.animator->setEnabled(false);  // posed by hand, not by the clock
    p.animator->Play(p.state, std::min(p.normalizedTime, 0.999f));
    p.animator->Tick(1e-4f);
    EXPECT_TRUE(p.animator->GetCurrentAnimatorStateInfo().IsName(p.state)) << p.state;
  }
  Renderer& renderer = runtime->renderer();
  const Color mark{0.4f, 0.4f, 0.5f, 1}, capsule{0.85f, 0.55f, 0.55f, 1};
  for (int r = 0; r < rowCount; ++r) {
    const float y = -(r + 1) * cellH + 0.25f;
    cam->transform().setPosition({columns * cellW / 2, y - 0.25f + cellH / 2, -10});
    renderer.DrawLine({0, y, 0}, {columns * cellW, y, 0}, Color{0.3f, 0.55f, 0.3f, 1});
    const std::string s = rows[r].state;
    for (int c = 0; c < columns; ++c) {
      const float x = (c + 0.5f) * cellW;
      if (s == "Hang" || s == "ClimbUp") renderer.DrawLine({x + 0.45f, y + 1.8f, 0}, {x + 1.0f, y + 1.8f, 0}, mark);
      if (s == "Hang" || s == "ClimbUp") renderer.DrawLine({x + 0.45f, y + 1.8f, 0}, {x + 0.45f, y, 0}, mark);
      if (s.rfind("Railing", 0) == 0) renderer.DrawLine({x - 1.0f, y + 2.15f, 0}, {x + 1.0f, y + 2.15f, 0}, mark);
      renderer.DrawLine({x - 0.42f, y, 0}, {x - 0.42f, y + 1.8f, 0}, capsule);
      renderer.DrawLine({x + 0.42f, y, 0}, {x + 0.42f, y + 1.8f, 0}, capsule);
      renderer.DrawLine({x - 0.42f, y + 1.8f, 0}, {x + 0.42f, y + 1.8f, 0}, capsule);
    }
    Frames(1);
    std::string file = out;
    const size_t dot = file.rfind('.');
    file.insert(dot == std::string::npos ? file.size() : dot, "_" + s + (rows[r].faceLeft ? "_left" : ""));
    ASSERT_TRUE(backend->SaveScreenshot(file)) << backend->lastError();
  }
  runtime->renderer().setBackend(nullptr);
}

// The figure in play, frame by frame: a run, a jump onto a wall, the ledge grab and climb-up.
TEST_F(PlayerRigTest, PlayFilm) {
  const char* out = std::getenv("BRENVOLT_RIG_SHEET");
  if (!out || !*out) GTEST_SKIP() << "set BRENVOLT_RIG_SHEET=/path/sheet.png to draw the film";
  Ground(-20, 40, -2, 0);
  Ground(4, 5, 0, 3);  // face at x = 4, top at y = 3
  SceneObject* player = SpawnPlayer({-2, 0.02f, 0});
  auto* input = player->GetComponent<PlayerInput>();
  std::string error;
  auto backend = OffscreenBackend::Create(480, 480, &error);
  ASSERT_TRUE(backend) << error;
  SceneObject* cam = world().CreateObject("Camera");
  cam->setTag("MainCamera");
  auto* camera = cam->AddComponent<Camera>();
  camera->orthographicSize = 2.2f;
  camera->backgroundColor = Color::FromBytes(0xe8, 0xec, 0xf2);
  Frames(10);
  int shot = 0;
  auto film = [&](int frames, int every) {
    for (int i = 0; i < frames; ++i) {
      const bool take = i % every == 0;
      if (take) {
        const Vector3 p = player->transform().position();
        cam->transform().setPosition({p.x, p.y + 1, -10});
        Renderer& r = runtime->renderer();
        r.setBackend(backend.get());
        const Color wall{0.3f, 0.3f, 0.4f, 1};
        r.DrawLine({-20, 0, 0}, {40, 0, 0}, Color{0.3f, 0.55f, 0.3f, 1});
        r.DrawLine({4, 0, 0}, {4, 3, 0}, wall);
        r.DrawLine({4, 3, 0}, {5, 3, 0}, wall);
        r.DrawLine({5, 3, 0}, {5, 0, 0}, wall);
      }
      Frames(1);
      if (take) {
        std::string file = out;
        const size_t dot = file.rfind('.');
        std::string state = "?";
        for (const AnimatorController::State& st : anim->runtimeController()->states())
          if (anim->GetCurrentAnimatorStateInfo().nameHash == st.nameHash) state = st.name;
        char tag[48];
        std::snprintf(tag, sizeof tag, "_film%02d_%s", shot++, state.c_str());
        file.insert(dot == std::string::npos ? file.size() : dot, tag);
        ASSERT_TRUE(backend->SaveScreenshot(file)) << backend->lastError();
        runtime->renderer().setBackend(nullptr);
      }
    }
  };
  input->horizontal = 1;
  film(24, 3);  // run
  input->horizontal = 0;
  film(20, 5);  // stop
  player->transform().setPosition({3.3f, 0.02f, 0});
  Frames(5);
  input->OnJumpDown();
  film(20, 4);  // rise beside the wall
  input->OnJumpUp();
  film(110, 5);  // fall past the top, grab, hang, climb up, land
}

}  // namespace
}  // namespace bv
