#pragma once
// Marks where the simulated SDKs' banners and MRECs are on screen: one marked rectangle
// (content/prefabs/ui/AdTestBanner.json) per visible banner, at its anchor and size, on a canvas
// above the game's interface and below the full-screen card. A rectangle anchored at a bottom
// corner is lifted above the on-screen controls there, so a test banner never hides them.
// Marks are made on the first banner and reused (no allocation per frame once made); they
// outlive scene loads.
#include <cstdint>
#include <vector>

#include "platform/core/Liveness.h"
#include "platform/core/WorldSystem.h"
#include "platform/sdk/AdTypes.h"
#include "platform/sdk/SimulatedAdNetworkSdk.h"

namespace bv {

class SceneObject;
class SimulatedMediationSdk;

class AdBannerSystem final : public WorldSystem {
 public:
  AdBannerSystem();
  void OnInput(World& world) override;
  int visibleMarks() const { return visible_; }

  // The canvas rectangle (1280x720 reference, y up) a mark takes for an anchor and a size.
  struct Placement {
    float anchorX = 0.5f, anchorY = 0;  // also the pivot
    float offsetX = 0, offsetY = 0;
  };
  static Placement Place(BannerAnchor anchor);
  static Placement Place(ScreenPosition position);
  // Height the on-screen controls take at the bottom corners.
  static constexpr float kControlsBand = 230;

 private:
  struct Mark {
    Placement placement;
    float width = 0, height = 0;
    const char* label = "";
  };
  SceneObject* MarkObject(World& world, int index);

  // The SDKs' last answers, and which SDKs at which change counts gave them.
  std::vector<SimulatedAdNetworkSdk::VisibleBanner> banners_;
  std::vector<ScreenPosition> mrecs_;
  struct Asked {
    const SimulatedAdNetworkSdk* network = nullptr;
    const SimulatedMediationSdk* mediation = nullptr;
    uint64_t networkChanges = 0, mediationChanges = 0;
  } asked_;
  std::vector<Mark> wanted_;
  Ref<SceneObject> root_;
  std::vector<Ref<SceneObject>> marks_;
  int visible_ = 0;
  bool marked_ = false;  // the marks show wanted_ (every one made and set)
  bool failed_ = false;
};

}  // namespace bv
