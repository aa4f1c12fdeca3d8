/*
 * Joins file reading and JSON parsing, keeping a file that is absent apart from one that is
 * present but unusable.
 */
#include "platform/content/JsonFile.h"

#include "platform/core/ContentFiles.h"
#include "platform/core/JsonInput.h"

namespace bv {

bool JsonFile::ReadText(const std::string& fullPath, std::string& text, std::string& error) {
  return ContentFiles::Read(fullPath, text, error) == JsonInput::ReadResult::Ok;
}

bool JsonFile::Parse(const std::string& text, nlohmann::json& out, std::string& error) {
  if (JsonInput::Parse(text, out, error)) return true;
  error = "malformed JSON: " + error;
  return false;
}

JsonFile::Result JsonFile::Read(const std::string& fullPath, nlohmann::json& out, std::string& error) {
  std::string text;
  switch (ContentFiles::Read(fullPath, text, error)) {
    case JsonInput::ReadResult::Missing:
      return Result::Missing;
    // A refused file counts as malformed rather than missing, so ReadBuildList reports it instead
    // of falling back to listing the folder.
    case JsonInput::ReadResult::Refused:
      return Result::Malformed;
    case JsonInput::ReadResult::Ok:
      break;
  }
  return Parse(text, out, error) ? Result::Ok : Result::Malformed;
}

}  // namespace bv
