/*
 * Checks how ClaimInstanceSlot gives a class-wide slot to the first component that asks and
 * disposes of later copies. Two component classes differ only in their SecondCopy rule, and one
 * templated test runs the same story on both: claim, second copy refused, holder destroyed, slot
 * claimed again.
 */
#include <gtest/gtest.h>

#include "platform/core/Fields.h"
#include "platform/core/InstanceSlot.h"
#include "platform/core/Log.h"

namespace bv::test {

// One class per rule, each with its own class-wide slot, as the game's managers have.
class NowSingleton : public Component {
  BV_COMPONENT(NowSingleton)
 public:
  inline static Ref<NowSingleton> instance;
  static constexpr SecondCopy kRule = SecondCopy::DestroyObjectNow;
  bool claimed = false;
  void Awake() override { claimed = ClaimInstanceSlot(instance, *this, kRule); }
};

class LaterSingleton : public Component {
  BV_COMPONENT(LaterSingleton)
 public:
  inline static Ref<LaterSingleton> instance;
  static constexpr SecondCopy kRule = SecondCopy::DestroyObjectAtFrameEnd;
  bool claimed = false;
  void Awake() override { claimed = ClaimInstanceSlot(instance, *this, kRule); }
};

BV_DEFINE_COMPONENT(NowSingleton)
void NowSingleton::Describe(TypeBuilder<NowSingleton>&) {}
BV_DEFINE_COMPONENT(LaterSingleton)
void LaterSingleton::Describe(TypeBuilder<LaterSingleton>&) {}

namespace {

template <typename T>
void ExpectTheFirstCopyKeepsTheSlot() {
  Log log;
  World world(log);
  // AddComponent runs Awake before it returns, so claimed can be read without a frame in between.
  T* first = world.CreateObject("first")->AddComponent<T>();
  EXPECT_TRUE(first->claimed);
  EXPECT_EQ(T::instance.get(), first);
  first->Awake();  // waking again keeps it
  EXPECT_TRUE(first->claimed);

  SceneObject* secondObject = world.CreateObject("second");
  // A Ref reads as empty once its object is destroyed, so it can be tested where the raw pointer
  // would dangle.
  Ref<SceneObject> second = secondObject;
  EXPECT_FALSE(secondObject->AddComponent<T>()->claimed);
  EXPECT_EQ(T::instance.get(), first);
  // For NowSingleton both sides are true; for LaterSingleton both are false, since its object
  // lasts until the frame below.
  EXPECT_EQ(!second, T::kRule == SecondCopy::DestroyObjectNow) << "gone at once only when the rule says so";
  world.Frame(1.0 / 60);
  EXPECT_FALSE(second) << "the second copy's object is gone by the end of the frame";
  EXPECT_EQ(T::instance.get(), first);

  world.Destroy(&first->object());
  world.Frame(1.0 / 60);
  EXPECT_FALSE(T::instance) << "the slot reads as absent once its holder is destroyed";
  T* next = world.CreateObject("next")->AddComponent<T>();
  EXPECT_TRUE(next->claimed);
  EXPECT_EQ(T::instance.get(), next);
}

TEST(InstanceSlot, SecondCopyDestroyedNow) { ExpectTheFirstCopyKeepsTheSlot<NowSingleton>(); }
TEST(InstanceSlot, SecondCopyDestroyedAtTheFrameEnd) { ExpectTheFirstCopyKeepsTheSlot<LaterSingleton>(); }

}  // namespace
}  // namespace bv::test
