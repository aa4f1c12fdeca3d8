#pragma once
// Reading content files as JSON. Never throws: a missing file or malformed text is a message.
// Safe on any thread (the asynchronous loader reads on its worker).
#include <nlohmann/json.hpp>
#include <string>

namespace bv {

class JsonFile {
 public:
  enum class Result { Ok, Missing, Malformed };

  static bool ReadText(const std::string& fullPath, std::string& text, std::string& error);
  // Comments (// and /* */) are allowed, so content can carry notes.
  static bool Parse(const std::string& text, nlohmann::json& out, std::string& error);
  static Result Read(const std::string& fullPath, nlohmann::json& out, std::string& error);
};

}  // namespace bv
