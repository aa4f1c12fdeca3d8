#pragma once
// Draws the world each frame through a back end: clear to the main camera's background, the
// enabled sprite renderers in view sorted by (sorting layer, sorting order, creation), the debug
// lines, then the overlay drawers (the interface) in the order they were added, then present.
// With no back end it draws nothing (headless runs that need no pictures).
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/WorldSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderBackend.h"

namespace bv {

class SpriteRenderer;

class Renderer : public WorldSystem {
 public:
  explicit Renderer(RenderBackend* backend = nullptr);

  void setBackend(RenderBackend* backend) { backend_ = backend; }
  RenderBackend* backend() const { return backend_; }
  // Off leaves Present to the caller (the main loop may want to draw more first).
  void setPresentEachFrame(bool present) { presentEachFrame_ = present; }

  void OnRender(World& world) override;
  // The world's sprites as the next frame would draw them, through another back end (one that
  // only looks at what is drawn), without the interface or the lines, and with nothing of this
  // renderer's state changed.
  void DrawWorldThrough(World& world, RenderBackend& backend);

  // A line in world space, drawn over the sprites for `duration` seconds of game time; 0 draws it
  // in the next rendered frame only.
  void DrawLine(Vector3 from, Vector3 to, Color color = Color::White(), float duration = 0);
  void DrawRay(Vector3 from, Vector3 direction, Color color = Color::White(), float duration = 0) {
    DrawLine(from, from + direction, color, duration);
  }

  // Called after the world and the lines, in the order added; the id removes it. The camera is
  // the one the world was drawn with, or nullptr.
  using OverlayDrawer = std::function<void(RenderBackend&, const Camera*)>;
  int AddOverlayDrawer(OverlayDrawer drawer);
  void RemoveOverlayDrawer(int id);

  struct FrameStats {
    int visible = 0;       // renderers with a sprite in the camera's view
    int culled = 0;        // renderers with a sprite outside it
    int placeholders = 0;  // sprites that could not be drawn
  };
  const FrameStats& lastFrame() const { return stats_; }

 private:
  struct Item {
    int layer;
    int order;
    uint64_t creation;
    const SpriteRenderer* renderer;
    std::array<Vector2, 4> corners;  // world
  };
  struct Line {
    Vector3 from, to;
    Color color;
    float remaining;  // seconds of game time
  };

  void DrawWorld(World& world, const Camera& camera);
  // The pixels per unit the world is drawn at this frame.
  float DrawScale(float pixelsPerUnit);
  void ReportUndrawable(World& world, const SpriteRenderer& renderer);
  void AgeLines(World& world);

  RenderBackend* backend_;
  bool presentEachFrame_ = true;
  std::vector<Item> items_;
  std::vector<Line> lines_;
  std::vector<std::pair<int, OverlayDrawer>> overlays_;
  int nextOverlayId_ = 1;
  std::unordered_set<std::string> reported_;  // sprites already named in the log
  FrameStats stats_;
  float lastScale_ = 0;
};

}  // namespace bv
