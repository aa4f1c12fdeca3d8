// A level map saved by Tiled, its classes and prefabs found in the shipped content.
#include "platform/content/ContentLibrary.h"
#include "platform/content/TiledMapReader.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nlohmann::json document;
  if (!bv::fuzz::ParseJson(data, size, document)) return 0;
  bv::ContentLibrary& library = bv::fuzz::SharedLibrary<bv::ContentLibrary>(BRENVOLT_SOURCE_CONTENT);
  bv::TiledMap map = bv::TiledMapReader(library).Read("levels/fuzz.tmj", document);
  if (!map.ok()) (void)map.error();
  return 0;
}
