#pragma once
// Reading helpers shared by the clip and controller parsers. A problem throws Failure with a
// message naming the file and the place inside it ("anim/run.json: curves[2].keys[0]: ..."),
// which the parsers turn into their error result; nothing escapes a parser.
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

namespace bv {

class AnimationContentReader {
 public:
  struct Failure {
    std::string message;
  };

  explicit AnimationContentReader(std::string source) : source_(std::move(source)) {}
  const std::string& source() const { return source_; }

  [[noreturn]] void Fail(const std::string& place, const std::string& problem) const;
  // Unknown keys are errors: a misspelt "exitTime" would otherwise silently do nothing.
  void CheckObject(const nlohmann::json& value, const std::string& place,
                   std::initializer_list<const char*> allowed) const;
  const nlohmann::json* Find(const nlohmann::json& object, const char* key) const;
  const nlohmann::json& Require(const nlohmann::json& object, const char* key, const std::string& place) const;
  float Number(const nlohmann::json& value, const std::string& place) const;
  float NumberOr(const nlohmann::json& object, const char* key, float fallback, const std::string& place) const;
  int Integer(const nlohmann::json& value, const std::string& place) const;
  bool BoolOr(const nlohmann::json& object, const char* key, bool fallback, const std::string& place) const;
  std::string String(const nlohmann::json& value, const std::string& place) const;

  static std::string Join(const std::string& place, const char* key);
  static std::string Index(const std::string& place, size_t index);

 private:
  std::string source_;
};

}  // namespace bv
