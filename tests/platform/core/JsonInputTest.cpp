// Parsing outside JSON: the tree is nlohmann's own, and of a text that is both too deep and
// malformed, the fault met first in the text is the one reported.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/JsonInput.h"

namespace bv {
namespace {

std::string Deep(int levels, const std::string& inside = "0") {
  return std::string(static_cast<size_t>(levels), '[') + inside + std::string(static_cast<size_t>(levels), ']');
}

TEST(JsonInputTest, ParsesAsNlohmannDoesAndReportsTheFirstFault) {
  const std::string tooDeep = "nesting deeper than 100 levels";
  const struct {
    const char* what;
    std::string text;
    const char* error;  // nullptr: parses
  } cases[] = {
      {"objects, lists, numbers", R"({"a": [1, -2, 3.5, true, null, "x\u00e9"], "b": {"c": {}}, "a": 7})", nullptr},
      {"comments", "// note\n{\"a\": /* here */ 1}", nullptr},
      {"at the limit", Deep(JsonInput::kMaxDepth), nullptr},
      {"too deep", Deep(JsonInput::kMaxDepth + 1), tooDeep.c_str()},
      {"too deep, malformed later", Deep(JsonInput::kMaxDepth + 1, "0,,"), tooDeep.c_str()},
      {"malformed before the depth", "[1,," + Deep(JsonInput::kMaxDepth + 1) + "]", "parse error at line 1, column 4"},
      {"trailing text", "{} x", "parse error at line 1, column 4"},
      {"empty", "", "parse error at line 1, column 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    nlohmann::json out = 5;
    std::string error;
    const bool ok = JsonInput::Parse(c.text, out, error);
    if (!c.error) {
      ASSERT_TRUE(ok) << error;
      EXPECT_EQ(out, nlohmann::json::parse(c.text, nullptr, true, true));
      continue;
    }
    EXPECT_FALSE(ok);
    EXPECT_TRUE(out.is_null());
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

}  // namespace
}  // namespace bv
