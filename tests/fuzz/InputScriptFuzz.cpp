// An --input file: read, then played out to its end into an Input, as a headless run does.
#include <string>

#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto script = bv::InputScript::Parse(bv::fuzz::Text(data, size), "fuzz.json", error);
  if (!script) return 0;
  bv::Input input;
  for (const double time : {0.0, 0.5, 10.0, 1e6, 1e300}) {
    script->Poll(input, time);
    input.BeginFrame(time);
  }
  return 0;
}
