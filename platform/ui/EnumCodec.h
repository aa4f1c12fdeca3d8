/*
 * Converts enumerations to and from JSON through a table of names in which an entry's index is the
 * enumerator's value. A read either sets out and returns true, or reports one error to the
 * context, leaves out as it was and returns false. Writing prefers the name and falls back to the
 * number.
 */
#pragma once
// Content names the toolkit's enumerations by name ("MiddleCenter") or by number (4); the
// numbers are part of the content format. Shared by the codecs of this folder.
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/TypeRegistry.h"

namespace bv::ui_detail {

template <typename E>
bool ReadEnum(E& out, const nlohmann::json& j, BindContext& ctx, std::span<const std::string_view> names,
              const char* what) {
  if (j.is_number_integer()) {
    auto v = j.get<int64_t>();
    // Checked before the cast, so out never gets a value without a name: with three names, 3 is
    // refused.
    if (v < 0 || v >= static_cast<int64_t>(names.size())) {
      ctx.Error(std::string(what) + " number " + std::to_string(v) + " is out of range 0.." +
                std::to_string(names.size() - 1));
      return false;
    }
    out = static_cast<E>(v);
    return true;
  }
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    // The match is exact, including upper and lower case.
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == s) {
        out = static_cast<E>(i);
        return true;
      }
    std::string known;
    for (auto n : names) known += (known.empty() ? "" : ", ") + std::string(n);
    ctx.Error("unknown " + std::string(what) + " '" + s + "' (known: " + known + ")");
    return false;
  }
  ctx.Error("expected " + std::string(what) + " name or number, found " + j.type_name());
  return false;
}

template <typename E>
nlohmann::json WriteEnum(E v, std::span<const std::string_view> names) {
  // A negative value wraps to a huge index, so the single comparison below catches both ends.
  auto i = static_cast<size_t>(v);
  return i < names.size() ? nlohmann::json(std::string(names[i])) : nlohmann::json(static_cast<int>(v));
}

}  // namespace bv::ui_detail
