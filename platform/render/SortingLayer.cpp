/*
 * Maps layer names to their positions in one fixed table and back. A layer stores only its
 * position, which is also its drawing order, and reading from JSON goes through SetName and
 * IndexOf.
 */
#include "platform/render/SortingLayer.h"

#include <array>

#include "platform/core/JsonInput.h"

namespace bv {
namespace {
// The header's factories and default use these positions as plain numbers, so reordering or
// inserting names must be matched there.
constexpr std::array<std::string_view, 4> kNames = {"Background", "Default", "Foreground", "UI"};
}

int SortingLayer::IndexOf(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<int>(i);
  return -1;
}

std::span<const std::string_view> SortingLayer::Names() { return kNames; }

bool SortingLayer::SetName(std::string_view name) {
  int i = IndexOf(name);
  if (i < 0) return false;
  index_ = i;
  return true;
}

std::string_view SortingLayer::name() const { return kNames[static_cast<size_t>(index_)]; }

bool FieldCodec<SortingLayer>::Read(SortingLayer& out, const nlohmann::json& j, BindContext& ctx) {
  // A value that is not a string and an unknown name both fall through to the same error, with out
  // unchanged.
  if (j.is_string() && out.SetName(j.get<std::string>())) return true;
  std::string known;
  for (std::string_view n : kNames) known += (known.empty() ? "" : ", ") + std::string(n);
  ctx.Error("unknown sorting layer " + JsonInput::Excerpt(j) + " (layers: " + known + ")");
  return false;
}

}  // namespace bv
