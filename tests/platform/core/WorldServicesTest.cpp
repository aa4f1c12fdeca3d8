/*
 * Checks that a world hands out services by their type: a provided pointer is found under its own
 * class, and a type with nothing provided reads as null. Systems added to the world are found the
 * same way until they are removed.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/core/WorldSystem.h"

namespace bv {
namespace {

struct Store {
  int value = 0;
};
struct Library {
  int value = 0;
};
class Phases final : public WorldSystem {
 public:
  void OnInput(World&) override { ++inputs; }
  int inputs = 0;
};

TEST(WorldServices, EachTypeFindsItsOwnServiceAndAbsentOnesReadAsNull) {
  Log log;
  World world(log);
  Store store{1};
  Library library{2};
  EXPECT_EQ(world.Service<Store>(), nullptr);

  world.Provide(&store);
  EXPECT_EQ(world.Service<Store>(), &store);
  EXPECT_EQ(world.Service<Library>(), nullptr);
  world.Provide(&library);
  EXPECT_EQ(world.Service<Store>(), &store);
  EXPECT_EQ(world.Service<Library>(), &library);
  // A const world can be asked too, and a const type finds the service that was provided as
  // non-const.
  const World& reader = world;
  EXPECT_EQ(reader.Service<const Library>(), &library);

  // Another world has services of its own.
  World other(log);
  EXPECT_EQ(other.Service<Store>(), nullptr);

  // Providing the same type again replaces the pointer, and null withdraws it; other types keep
  // theirs.
  Store replacement{3};
  world.Provide(&replacement);
  EXPECT_EQ(world.Service<Store>(), &replacement);
  world.Provide<Store>(nullptr);
  EXPECT_EQ(world.Service<Store>(), nullptr);
  EXPECT_EQ(world.Service<Library>(), &library);
}

TEST(WorldServices, AddedSystemsAreServicesUnderTheirOwnClassUntilRemoved) {
  Log log;
  // Declared before the world, so it is destroyed after it.
  Phases phases;
  World world(log);
  world.AddSystem(&phases);
  EXPECT_EQ(world.Service<Phases>(), &phases);
  world.Frame(1.0 / 60);
  EXPECT_EQ(phases.inputs, 1);

  world.RemoveSystem(&phases);
  EXPECT_EQ(world.Service<Phases>(), nullptr);
  // The count stays at 1, so removal ends the phase calls as well as the lookup.
  world.Frame(1.0 / 60);
  EXPECT_EQ(phases.inputs, 1);
}

}  // namespace
}  // namespace bv
