/*
 * Keeps one list of enabled canvases for the whole process and numbers canvases as they are
 * constructed. OnEnable adds a canvas once, and OnDisable takes it out. The list mixes worlds and
 * includes nested canvases, so its readers must filter by world and isRootCanvas.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <array>

#include "platform/core/Fields.h"
#include "platform/ui/EnumCodec.h"

namespace bv {
namespace {
constexpr std::array<std::string_view, 2> kModes = {"ScreenSpaceOverlay", "ScreenSpaceCamera"};
std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> canvases;
  return canvases;
}
uint64_t nextCreation = 1;
}  // namespace

BV_DEFINE_COMPONENT(Canvas)

void Canvas::Describe(TypeBuilder<Canvas>& t) {
  t.Field("renderMode", &Canvas::renderMode);
  t.Field("sortingOrder", &Canvas::sortingOrder);
}

bool FieldCodec<CanvasRenderMode>::Read(CanvasRenderMode& out, const nlohmann::json& j, BindContext& ctx) {
  return ui_detail::ReadEnum(out, j, ctx, kModes, "a render mode");
}
nlohmann::json FieldCodec<CanvasRenderMode>::Write(const CanvasRenderMode& v) {
  return ui_detail::WriteEnum(v, kModes);
}

Canvas::Canvas() : creationOrder_(nextCreation++) { Registry().reserve(16); }

// Keeps a dangling pointer out of the list if the canvas dies while enabled; after an earlier
// OnDisable the erase finds nothing and changes nothing.
Canvas::~Canvas() { OnDisable(); }

bool Canvas::isRootCanvas() const {
  for (SceneObject* o = object().parent(); o; o = o->parent())
    if (o->GetComponent<Canvas>()) return false;
  return true;
}

const std::vector<Canvas*>& Canvas::Enabled() { return Registry(); }

void Canvas::OnEnable() {
  auto& r = Registry();
  if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void Canvas::OnDisable() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

}  // namespace bv
