#include "platform/content/JsonFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace bv {

bool JsonFile::ReadText(const std::string& fullPath, std::string& text, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fullPath, ec)) {
    error = "file not found";
    return false;
  }
  std::ifstream in(fullPath, std::ios::binary);
  if (!in) {
    error = "cannot open the file";
    return false;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) {
    error = "cannot read the file";
    return false;
  }
  text = buffer.str();
  return true;
}

bool JsonFile::Parse(const std::string& text, nlohmann::json& out, std::string& error) {
  try {
    out = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    return true;
  } catch (const nlohmann::json::exception& e) {
    std::string what = e.what();
    // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." -> drop the tag
    if (auto pos = what.find("] "); pos != std::string::npos) what = what.substr(pos + 2);
    error = "malformed JSON: " + what;
  }
  out = nullptr;
  return false;
}

JsonFile::Result JsonFile::Read(const std::string& fullPath, nlohmann::json& out, std::string& error) {
  std::string text;
  if (!ReadText(fullPath, text, error)) return Result::Missing;
  return Parse(text, out, error) ? Result::Ok : Result::Malformed;
}

}  // namespace bv
