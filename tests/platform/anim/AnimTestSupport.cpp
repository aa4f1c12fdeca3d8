/*
 * Implements the recording components of the animation tests and a helper that turns JSON text
 * into a controller. Clip events reach the components through the operations registered in
 * Describe, and the tests then read what was recorded.
 */
#include "tests/platform/anim/AnimTestSupport.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/anim/Animator.h"

namespace bv::test {

BV_DEFINE_COMPONENT(AnimEventSink)
void AnimEventSink::Describe(TypeBuilder<AnimEventSink>& t) {
  // A clip event finds its method by this string, so the names must match the ones written in the
  // test clips.
  t.Operation("Begin", &AnimEventSink::Begin);
  t.Operation("Middle", &AnimEventSink::Middle);
  t.Operation("End", &AnimEventSink::End);
  t.Operation("Stop", &AnimEventSink::Stop);
  t.Operation("Jump", &AnimEventSink::Jump);
}

void AnimEventSink::Jump() {
  Note("Jump");
  if (auto* a = object().GetComponent<Animator>()) a->Play("Quiet");
}

BV_DEFINE_COMPONENT(AnimEventCounter)
void AnimEventCounter::Describe(TypeBuilder<AnimEventCounter>& t) {
  t.Operation("Middle", &AnimEventCounter::Middle);
  t.Operation("End", &AnimEventCounter::End);
}

void AnimEventSink::Stop() {
  Note("Stop");
  if (auto* a = object().GetComponent<Animator>()) a->setEnabled(false);
}

// The "@" ends the name, so counting "End" does not also count a longer name that begins with it.
int AnimEventSink::Count(const std::string& name) const {
  return static_cast<int>(
      std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.starts_with(name + "@"); }));
}

BV_DEFINE_COMPONENT(FakeSprite)
void FakeSprite::Describe(TypeBuilder<FakeSprite>&) {}

std::shared_ptr<const AnimatorController> ParseController(const std::string& json) {
  std::string error;
  // A content mistake fails the running test but does not stop it; the caller then gets a null
  // controller.
  auto c = AnimatorController::Parse(nlohmann::json::parse(json), "test.json", {}, error);
  EXPECT_TRUE(c) << error;
  return c;
}

}  // namespace bv::test
