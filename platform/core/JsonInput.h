#pragma once
// Reading outside JSON (content files, input scripts) without trusting it: a file is read only if
// it is a regular file under a size limit (never a FIFO or /dev/zero, which would be read for
// ever), nesting deeper than kMaxDepth is refused while parsing, before anything deeper is built
// (a deep tree would overflow the stack of every recursive reader after it), and error messages
// quote a value through Excerpt, which stays short whatever the value holds. Never throws; safe on
// any thread.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace bv {

class JsonInput {
 public:
  // Deeper than any file we ship by far (the deepest has 14 levels of objects and lists).
  static constexpr int kMaxDepth = 100;
  // Larger than any text file we ship by far.
  static constexpr size_t kMaxFileBytes = 16u << 20;
  static constexpr size_t kExcerptChars = 60;

  enum class ReadResult { Ok, Missing, Refused };
  // Missing: no such file. Refused: not a regular file, too large, or unreadable; error says why.
  static ReadResult ReadFile(const std::string& path, std::string& text, std::string& error,
                             size_t maxBytes = kMaxFileBytes);
  // error is the parser's "parse error at line L, column C: ..." or "nesting deeper than 100 levels
  // of objects and lists".
  static bool Parse(std::string_view text, nlohmann::json& out, std::string& error, bool allowComments = true);
  // The value as JSON text, cut to about kExcerptChars characters ("..." marks the cut).
  static std::string Excerpt(const nlohmann::json& value);
};

}  // namespace bv
