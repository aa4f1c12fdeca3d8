#pragma once
// A figure of three part renderers in a plain world with an in-memory store, and a catalogue of
// three outfits built in code whose sprites are named "o<outfit>p<part>" (no image files: the
// tests read which sprite a renderer holds, not what it draws).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/skins/PlayerSkins.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/store/KeyValueStore.h"

namespace bv::test {

class SkinsFixture : public ::testing::Test {
 protected:
  static constexpr int kParts = 3;

  SkinsFixture() {
    world->Provide(store.get());
    log.AddSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Warning) warnings.emplace_back(line);
    });
  }
  ~SkinsFixture() override { world.reset(); }

  static SpriteHandle Named(const std::string& name) {
    return std::make_shared<Sprite>(name, nullptr, SpriteOptions{});
  }
  // outfits[i] has `parts[i]` sprites (kParts when not given).
  static PlayerSkinsHandle Catalogue(int outfits, std::vector<int> parts = {}) {
    auto skins = std::make_shared<PlayerSkins>();
    for (int o = 0; o < outfits; ++o) {
      PlayerOutfits outfit;
      const int count = o < static_cast<int>(parts.size()) ? parts[static_cast<size_t>(o)] : kParts;
      for (int p = 0; p < count; ++p)
        outfit._playerBodyparts.push_back(Named("o" + std::to_string(o) + "p" + std::to_string(p)));
      outfit.price = 100 * o;
      outfit.head = Named("head" + std::to_string(o));
      skins->playerOutfits.push_back(std::move(outfit));
    }
    return skins;
  }

  // The figure's root with kParts renderers under it, each first showing "start<i>"; the
  // applier of type T is added to the root and set up by `configure` before it wakes.
  template <typename T, typename Configure>
  T* Figure(Configure configure, PlayerSkinsHandle skins = Catalogue(3)) {
    world->BeginBatch();
    figure = world->CreateObject("figure");
    T* applier = figure->AddComponent<T>();
    renderers.clear();
    for (int i = 0; i < kParts; ++i) {
      auto* r = world->CreateObject("part" + std::to_string(i), figure)->AddComponent<SpriteRenderer>();
      r->sprite = Named("start" + std::to_string(i));
      renderers.push_back(r);
      applier->playerBody.push_back(r);
    }
    applier->_playerSkins = std::move(skins);
    configure(*applier);
    world->CommitBatch();
    return applier;
  }

  // Which sprite each renderer holds: {"o2p0", "o2p1", "o2p2"}.
  std::vector<std::string> Worn() const {
    std::vector<std::string> out;
    for (SpriteRenderer* r : renderers) out.push_back(r->sprite ? r->sprite->path() : "");
    return out;
  }
  static std::vector<std::string> Outfit(int o) {
    std::vector<std::string> out;
    for (int p = 0; p < kParts; ++p) out.push_back("o" + std::to_string(o) + "p" + std::to_string(p));
    return out;
  }

  Log log;
  std::unique_ptr<KeyValueStore> store = KeyValueStore::InMemory();
  std::unique_ptr<World> world = std::make_unique<World>(log);
  std::vector<std::string> warnings;
  SceneObject* figure = nullptr;
  std::vector<SpriteRenderer*> renderers;
};

}  // namespace bv::test
