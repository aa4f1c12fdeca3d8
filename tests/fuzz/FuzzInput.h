#pragma once
// What every target does first with libFuzzer's bytes: reads them as the game reads a file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/core/JsonInput.h"

namespace bv::fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// False for what the game refuses before any reader sees it (malformed, too deep).
inline bool ParseJson(const std::uint8_t* data, std::size_t size, nlohmann::json& out) {
  std::string error;
  return JsonInput::Parse(Text(data, size), out, error);
}

// A library shared by a few thousand inputs, then replaced. Reading the shipped prefabs and clips
// afresh for every input would cost most of the run; sharing one for ever would let the failures
// it remembers (one per name an input made up) grow without end. Whatever an input finds in a
// shared library it would also find in a fresh one (a cached shipped file, or the same failure
// again), so every crash still replays from its input alone.
template <typename Library, typename... Args>
Library& SharedLibrary(Args&&... args) {
  static std::unique_ptr<Library> library;
  static int uses = 0;
  if (!library || ++uses % 5000 == 0) library = std::make_unique<Library>(std::forward<Args>(args)...);
  return *library;
}

}  // namespace bv::fuzz
