/*
 * Checks that ComponentLookup finds a component by its type name and calls an operation by its
 * name, reporting through its result whether anything was called.
 */
#include "game/flow/ComponentLookup.h"

#include <gtest/gtest.h>

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace bv {

// Stands in for a collaborator of a module this one does not include.
class LookupProbe : public Component {
  // The lookup knows the operation by the string registered in Describe, so that string and the
  // ones in the test must match.
  BV_COMPONENT(LookupProbe)
 public:
  int calls = 0;
  void Ping() { ++calls; }
};
BV_DEFINE_COMPONENT(LookupProbe)
void LookupProbe::Describe(TypeBuilder<LookupProbe>& t) { t.Operation("Ping", &LookupProbe::Ping); }

namespace {

TEST(ComponentLookupTest, CallsTheNamedOperationWhereverTheComponentSitsAndSkipsWhatIsAbsent) {
  Log log;
  World world(log);
  SceneObject* root = world.CreateObject("Root");
  SceneObject* hidden = world.CreateObject("Hidden", root);
  hidden->SetActive(false);
  EXPECT_FALSE(ComponentLookup::CallInWorld(world, "LookupProbe", "Ping"));
  // The probe sits below an inactive object, so a search that passed over inactive branches would
  // miss it.
  auto* probe = world.CreateObject("Probe", hidden)->AddComponent<LookupProbe>();
  EXPECT_TRUE(ComponentLookup::CallInWorld(world, "LookupProbe", "Ping"));
  EXPECT_TRUE(ComponentLookup::CallInTree(*root, "LookupProbe", "Ping"));
  EXPECT_EQ(probe->calls, 2);
  EXPECT_FALSE(ComponentLookup::CallInWorld(world, "LookupProbe", "NoSuchOperation"));
  EXPECT_FALSE(ComponentLookup::CallInWorld(world, "NoSuchType", "Ping"));
  // The count is read before this line, because probe must not be used once its object is
  // destroyed.
  world.DestroyImmediate(&probe->object());
  EXPECT_FALSE(ComponentLookup::CallInTree(*root, "LookupProbe", "Ping"));
}

}  // namespace
}  // namespace bv
