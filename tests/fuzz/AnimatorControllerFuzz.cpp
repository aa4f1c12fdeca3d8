// A controller file: its inline clips parsed with it, clip files found in the shipped content.
#include <string>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/AnimatorController.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nlohmann::json document;
  if (!bv::fuzz::ParseJson(data, size, document)) return 0;
  bv::AnimationLibrary& library = bv::fuzz::SharedLibrary<bv::AnimationLibrary>();
  auto loadClip = [&library](const std::string& path, std::string& error) {
    return library.Clip(BRENVOLT_SOURCE_CONTENT, path, error);
  };
  std::string error;
  bv::AnimatorController::Parse(document, "anim/fuzz.json", loadClip, error);
  return 0;
}
