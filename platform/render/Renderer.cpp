#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"

namespace bv {

Renderer::Renderer(RenderBackend* backend) : backend_(backend) {
  items_.reserve(512);
  lines_.reserve(256);
}

void Renderer::DrawLine(Vector3 from, Vector3 to, Color color, float duration) {
  lines_.push_back({from, to, color, duration > 0 ? duration : 0});
}

int Renderer::AddOverlayDrawer(OverlayDrawer drawer) {
  overlays_.emplace_back(nextOverlayId_, std::move(drawer));
  return nextOverlayId_++;
}

void Renderer::RemoveOverlayDrawer(int id) {
  // Emptied rather than erased: a drawer may remove itself or another while drawing.
  for (auto& [key, drawer] : overlays_)
    if (key == id) drawer = nullptr;
}

void Renderer::OnRender(World& world) {
  stats_ = {};
  if (!backend_) {
    AgeLines(world);
    return;
  }
  Camera* camera = Camera::main(world);
  if (camera) {
    camera->SetScreenSize(backend_->width(), backend_->height());
    backend_->Clear(camera->backgroundColor);
    DrawWorld(world, *camera);
  } else {
    backend_->Clear(Color::Black());
  }

  for (auto& [id, drawer] : overlays_)
    if (drawer) drawer(*backend_, camera);
  overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(), [](const auto& o) { return !o.second; }),
                  overlays_.end());
  if (presentEachFrame_) backend_->Present();
  AgeLines(world);
}

void Renderer::DrawWorldThrough(World& world, RenderBackend& backend) {
  Camera* camera = Camera::main(world);
  if (!camera) return;
  RenderBackend* const own = backend_;
  const float lastScale = lastScale_;
  const FrameStats stats = stats_;
  backend_ = &backend;
  camera->SetScreenSize(backend.width(), backend.height());
  DrawWorld(world, *camera);
  backend_ = own;
  lastScale_ = lastScale;
  stats_ = stats;
  if (backend_) camera->SetScreenSize(backend_->width(), backend_->height());
}

void Renderer::AgeLines(World& world) {
  float dt = world.time().deltaTime();
  for (Line& line : lines_) line.remaining -= dt;
  // A line of no duration has been drawn once now; the others last until their time is used up.
  lines_.erase(std::remove_if(lines_.begin(), lines_.end(), [](const Line& l) { return l.remaining <= 0; }),
               lines_.end());
}

float Renderer::DrawScale(float pixelsPerUnit) {
  // While the camera zooms, every sprite would change size every frame and each size is a new
  // prepared copy on the software path. Steps of 1/128 of an octave (about half a percent, a
  // few pixels at the screen's edge) make a zoom revisit the same sizes; a camera at rest draws
  // at its exact scale, so still frames are as they always were.
  const bool zooming = lastScale_ != 0 && pixelsPerUnit != lastScale_;
  lastScale_ = pixelsPerUnit;
  if (!zooming || !(pixelsPerUnit > 0)) return pixelsPerUnit;
  constexpr float kStepsPerOctave = 128;
  return std::exp2(std::round(std::log2(pixelsPerUnit) * kStepsPerOctave) / kStepsPerOctave);
}

void Renderer::DrawWorld(World& world, const Camera& camera) {
  const float scale = DrawScale(camera.pixelsPerUnit());
  const Vector2 eye = camera.transform().position().xy();
  const Vector2 half{static_cast<float>(camera.pixelWidth()) * 0.5f, static_cast<float>(camera.pixelHeight()) * 0.5f};
  const WorldRect view{eye - half / scale, eye + half / scale};
  items_.clear();
  for (const SpriteRenderer* r : SpriteRenderer::Enabled()) {
    if (&r->world() != &world || !r->sprite || r->drawnByInterface || !r->isActiveAndEnabled()) continue;
    Item item{r->sortingLayer.index(), r->sortingOrder, r->creationOrder(), r, r->WorldCorners()};
    WorldRect box{item.corners[0], item.corners[0]};
    for (const Vector2& p : item.corners) {
      box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
      box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
    }
    if (!box.Overlaps(view)) {
      ++stats_.culled;
      continue;
    }
    items_.push_back(item);
  }
  // Creation order makes every key distinct, so the plain sort is as stable as a stable one
  // (which would allocate a buffer every frame).
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.creation < b.creation;
  });
  stats_.visible = static_cast<int>(items_.size());

  auto toScreen = [&](Vector2 p) { return Vector2{(p.x - eye.x) * scale + half.x, half.y - (p.y - eye.y) * scale}; };
  for (const Item& item : items_) {
    std::array<Vector2, 4> screen;
    for (size_t i = 0; i < 4; ++i) screen[i] = toScreen(item.corners[i]);
    const auto [across, up] = item.renderer->tileCounts();
    bool drawn = true;
    if (across == 1 && up == 1) {
      drawn = backend_->DrawSpriteQuad(*item.renderer->sprite, screen, item.renderer->color);
    } else {
      // Corners run top-left, top-right, bottom-right, bottom-left; tiles fill the quad row by
      // row, and those outside the screen are skipped.
      auto at = [&](float u, float v) {
        Vector2 top = screen[0] + (screen[1] - screen[0]) * u;
        Vector2 bottom = screen[3] + (screen[2] - screen[3]) * u;
        return top + (bottom - top) * v;
      };
      const float w = static_cast<float>(backend_->width()), h = static_cast<float>(backend_->height());
      for (int j = 0; j < up && drawn; ++j)
        for (int i = 0; i < across && drawn; ++i) {
          const float u0 = static_cast<float>(i) / across, u1 = static_cast<float>(i + 1) / across;
          const float v0 = static_cast<float>(j) / up, v1 = static_cast<float>(j + 1) / up;
          std::array<Vector2, 4> tile{at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)};
          float minX = tile[0].x, maxX = tile[0].x, minY = tile[0].y, maxY = tile[0].y;
          for (const Vector2& p : tile) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
          }
          if (maxX < 0 || minX > w || maxY < 0 || minY > h) continue;
          drawn = backend_->DrawSpriteQuad(*item.renderer->sprite, tile, item.renderer->color);
        }
    }
    if (!drawn) {
      ++stats_.placeholders;
      ReportUndrawable(world, *item.renderer);
    }
  }

  for (const Line& line : lines_) backend_->DrawLine(toScreen(line.from.xy()), toScreen(line.to.xy()), line.color);
}

void Renderer::ReportUndrawable(World& world, const SpriteRenderer& renderer) {
  const std::string& path = renderer.sprite->path();
  if (reported_.insert(path).second)
    world.log().Error("sprite '" + path + "' cannot be drawn, showing a placeholder on '" + renderer.object().name() +
                      "': " + backend_->lastError());
}

}  // namespace bv
