/*
 * Gives the parsers typed access to a JSON document, throwing Failure on the first thing that is
 * wrong. The checks end in Fail, which builds the message from the source and a place string that
 * callers grow with Join and Index as they go deeper. Find and Require look a key up; the typed
 * readers then check the value, and the "Or" variants combine both steps with a fallback.
 */
#include "platform/anim/AnimationContentReader.h"

#include <cmath>
#include <cstring>

namespace bv {

void AnimationContentReader::Fail(const std::string& place, const std::string& problem) const {
  throw Failure{source_ + (place.empty() ? "" : ": " + place) + ": " + problem};
}

// Checks the type and rejects extra keys; missing keys are left to Require.
void AnimationContentReader::CheckObject(const nlohmann::json& value, const std::string& place,
                                         std::initializer_list<const char*> allowed) const {
  if (!value.is_object()) Fail(place, std::string("expected an object, found ") + value.type_name());
  for (auto it = value.begin(); it != value.end(); ++it) {
    bool known = false;
    for (const char* a : allowed) known = known || it.key() == a;
    if (!known) Fail(place, "unknown key '" + it.key() + "'");
  }
}

// The pointer leads into the caller's document and lasts no longer than it. A key holding null is
// found, so BoolOr and NumberOr refuse a null instead of using the fallback.
const nlohmann::json* AnimationContentReader::Find(const nlohmann::json& object, const char* key) const {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

const nlohmann::json& AnimationContentReader::Require(const nlohmann::json& object, const char* key,
                                                      const std::string& place) const {
  const nlohmann::json* v = Find(object, key);
  if (!v) Fail(place, std::string("missing '") + key + "'");
  return *v;
}

float AnimationContentReader::Number(const nlohmann::json& value, const std::string& place) const {
  if (!value.is_number()) Fail(place, std::string("expected a number, found ") + value.type_name());
  float f = value.get<float>();
  // A number such as 1e39 is valid JSON but does not fit a float.
  if (!std::isfinite(f)) Fail(place, "number out of range");
  return f;
}

float AnimationContentReader::NumberOr(const nlohmann::json& object, const char* key, float fallback,
                                       const std::string& place) const {
  const nlohmann::json* v = Find(object, key);
  return v ? Number(*v, Join(place, key)) : fallback;
}

// The JSON type counts, not the value: 3 is accepted and 3.0 is refused.
int AnimationContentReader::Integer(const nlohmann::json& value, const std::string& place) const {
  if (!value.is_number_integer()) Fail(place, std::string("expected an integer, found ") + value.type_name());
  auto v = value.get<int64_t>();
  if (v < INT32_MIN || v > INT32_MAX) Fail(place, "integer out of 32-bit range");
  return static_cast<int>(v);
}

bool AnimationContentReader::BoolOr(const nlohmann::json& object, const char* key, bool fallback,
                                    const std::string& place) const {
  const nlohmann::json* v = Find(object, key);
  if (!v) return fallback;
  if (!v->is_boolean()) Fail(Join(place, key), std::string("expected a boolean, found ") + v->type_name());
  return v->get<bool>();
}

std::string AnimationContentReader::String(const nlohmann::json& value, const std::string& place) const {
  if (!value.is_string()) Fail(place, std::string("expected a string, found ") + value.type_name());
  return value.get<std::string>();
}

// Join("curves[2]", "keys") gives "curves[2].keys"; at the top level there is no leading dot.
std::string AnimationContentReader::Join(const std::string& place, const char* key) {
  return place.empty() ? std::string(key) : place + "." + key;
}

std::string AnimationContentReader::Index(const std::string& place, size_t index) {
  return place + "[" + std::to_string(index) + "]";
}

}  // namespace bv
