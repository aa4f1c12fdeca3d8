/*
 * Reads a padding from three JSON shapes and writes it as an object naming all four sides. Array
 * and object values gather in v, and out is assigned only after the whole input has passed, so a
 * failed read leaves it untouched.
 */
#include "platform/ui/RectPadding.h"

#include <nlohmann/json.hpp>
#include <string>

namespace bv {

bool FieldCodec<RectPadding>::Read(RectPadding& out, const nlohmann::json& j, BindContext& ctx) {
  if (j.is_number()) {
    float v = j.get<float>();
    out = {v, v, v, v};
    return true;
  }
  // The zeros stand for sides an object leaves out: {"left": 5} gives 5, 0, 0, 0, and an empty
  // object gives no padding.
  float v[4] = {0, 0, 0, 0};
  // Same order as the array form and as RectPadding's members; all three must change together.
  static const char* keys[] = {"left", "right", "top", "bottom"};
  if (j.is_array()) {
    if (j.size() != 4) {
      ctx.Error("expected padding as 4 numbers [left, right, top, bottom]");
      return false;
    }
    for (size_t i = 0; i < 4; ++i) {
      if (!j[i].is_number()) {
        ctx.Error("expected numbers in the padding");
        return false;
      }
      v[i] = j[i].get<float>();
    }
  } else if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      int k = -1;
      for (int i = 0; i < 4; ++i)
        if (it.key() == keys[i]) k = i;
      // An unknown key fails the read, so a misspelt side is reported and not silently dropped.
      if (k < 0 || !it->is_number()) {
        ctx.Error("padding takes the numbers left, right, top and bottom, found '" + it.key() + "'");
        return false;
      }
      v[k] = it->get<float>();
    }
  } else {
    ctx.Error(std::string("expected a padding, found ") + j.type_name());
    return false;
  }
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

nlohmann::json FieldCodec<RectPadding>::Write(const RectPadding& v) {
  return {{"left", v.left}, {"right", v.right}, {"top", v.top}, {"bottom", v.bottom}};
}

}  // namespace bv
