#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/ObjectSwitch.h"
#include "platform/core/World.h"

namespace bv {
namespace {

// Content reaches the switch by operation name, the way a button or a tween's completion does.
TEST(ObjectSwitchTest, NamedOperationsSwitchTheObjectEvenWhileItIsOff) {
  struct Case {
    bool startActive;
    const char* operation;
    bool expectActive;
  };
  for (const Case& c : {Case{true, "Deactivate", false}, Case{false, "Activate", true}, Case{true, "Toggle", false},
                        Case{false, "Toggle", true}, Case{true, "Activate", true}}) {
    Log log;
    World world(log);
    SceneObject* panel = world.CreateObject("Panel");
    auto* sw = panel->AddComponent<ObjectSwitch>();
    panel->SetActive(c.startActive);
    ASSERT_TRUE(sw->CallOperation(c.operation)) << c.operation;
    EXPECT_EQ(panel->activeSelf(), c.expectActive) << c.operation << " from " << c.startActive;
  }
}

}  // namespace
}  // namespace bv
