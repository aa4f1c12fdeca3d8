// A scene or prefab file: parsed both ways, its nested prefabs found in the shipped content.
#include <memory>
#include <string>
#include <vector>

#include "platform/content/ContentLibrary.h"
#include "platform/content/ContentParser.h"
#include "tests/fuzz/FuzzInput.h"

// Runs one JSON document through the content parser twice, first as a scene and then as a prefab,
// with nested prefabs loaded from a library that is reused between inputs. Parse errors are
// collected but not judged, because a rejected document is a normal outcome here.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nlohmann::json document;
  if (!bv::fuzz::ParseJson(data, size, document)) return 0;
  bv::ContentLibrary& library = bv::fuzz::SharedLibrary<bv::ContentLibrary>(BRENVOLT_SOURCE_CONTENT);
  for (const bool isPrefab : {false, true}) {
    std::vector<std::string> errors;
    bv::ContentParser parser(
        [&library](const std::string& path, std::string& error) { return library.LoadPrefab(path, &error).tree(); },
        errors);
    parser.Parse(document, isPrefab ? "prefabs/fuzz.json" : "scenes/fuzz.json",
                 isPrefab ? "content/prefabs/fuzz.json" : "content/scenes/fuzz.json", isPrefab);
  }
  return 0;
}
