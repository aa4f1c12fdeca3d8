/*
 * Looks up dotted keys in one JSON object and overwrites the caller's variable only when the value
 * found there is acceptable. The caller passes its default in through that same variable, so
 * leaving it alone is how a default is kept. Each constructor leaves root_ an object, empty if
 * nothing usable was given, so the typed readers need no separate failure state: Find returns null
 * and they return.
 */
#include "platform/sdk/ConfigReader.h"

#include <cmath>
#include <sstream>

#include "platform/core/ContentFiles.h"
#include "platform/core/Log.h"

namespace bv {
namespace {

// Stream formatting drops trailing zeros, so a limit reads "0.5" in the log where std::to_string
// would give "0.500000".
std::string FormatNumber(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

}  // namespace

ConfigReader::ConfigReader(const std::string& path, Log& log)
    : root_(nlohmann::json::object()), name_(path), log_(log) {
  std::string text, why;
  switch (ContentFiles::Read(path, text, why)) {
    case ContentFiles::ReadResult::Missing:
      return;
    case ContentFiles::ReadResult::Refused:
      log_.Warning(path + ": " + why + "; using the default settings");
      return;
    case ContentFiles::ReadResult::Ok:
      break;
  }
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // test catches.
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    log_.Warning(path + ": not a JSON object; using the default settings");
    return;
  }
  root_ = std::move(parsed);
}

// When the path cannot be resolved, the reader returned holds an empty object under the same name,
// so callers read from it as usual and keep their defaults.
ConfigReader ConfigReader::InContent(const std::string& contentRoot, const std::string& path, Log& log) {
  std::string file, why;
  if (ContentFiles::Resolve(contentRoot, path, file, &why)) return ConfigReader(file, log);
  log.Warning(contentRoot + "/" + path + ": " + why + "; using the default settings");
  return ConfigReader(nlohmann::json::object(), contentRoot + "/" + path, log);
}

ConfigReader::ConfigReader(nlohmann::json root, std::string name, Log& log)
    : root_(root.is_object() ? std::move(root) : nlohmann::json::object()), name_(std::move(name)), log_(log) {}

// Walks one object level per dotted part: "mediation.sdkKey" splits at index 9, steps into
// "mediation", then returns the node under "sdkKey". The pointer refers into root_, so it must not
// outlive the reader. A key present with a JSON null still returns a node, which the typed readers
// report as the wrong kind.
const nlohmann::json* ConfigReader::Find(const std::string& key) const {
  const nlohmann::json* node = &root_;
  size_t start = 0;
  while (start <= key.size()) {
    const size_t dot = key.find('.', start);
    const std::string part = key.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (!node->is_object()) return nullptr;
    auto it = node->find(part);
    if (it == node->end()) return nullptr;
    node = &*it;
    if (dot == std::string::npos) return node;
    start = dot + 1;
  }
  return nullptr;
}

void ConfigReader::Bad(const std::string& key, const std::string& expected, const std::string& keeping) const {
  log_.Warning(name_ + ": " + key + ": expected " + expected + "; using " + keeping);
}

void ConfigReader::Number(const std::string& key, double& value, double min, double max) const {
  const nlohmann::json* node = Find(key);
  if (!node) return;
  // Both limits are inclusive. NaN would slip through the two comparisons, since each is false for
  // it, hence the finite test.
  if (!node->is_number() || !std::isfinite(node->get<double>()) || node->get<double>() < min ||
      node->get<double>() > max) {
    Bad(key, "a number from " + FormatNumber(min) + " to " + FormatNumber(max), FormatNumber(value));
    return;
  }
  value = node->get<double>();
}

void ConfigReader::Text(const std::string& key, std::string& value) const {
  const nlohmann::json* node = Find(key);
  if (!node) return;
  if (!node->is_string()) {
    // The default may be a secret: never echo it.
    Bad(key, "a text", "the default");
    return;
  }
  value = node->get<std::string>();
}

void ConfigReader::Flag(const std::string& key, bool& value) const {
  const nlohmann::json* node = Find(key);
  if (!node) return;
  if (!node->is_boolean()) {
    Bad(key, "true or false", value ? "true" : "false");
    return;
  }
  value = node->get<bool>();
}

// The match is exact, including case. A value that is no string and a string outside the list end
// in the same warning, which shows the permitted names and the value kept.
void ConfigReader::Choice(const std::string& key, std::string& value, const std::vector<std::string>& names) const {
  const nlohmann::json* node = Find(key);
  if (!node) return;
  if (node->is_string()) {
    for (const auto& n : names)
      if (n == node->get<std::string>()) {
        value = n;
        return;
      }
  }
  std::string list;
  for (const auto& n : names) list += (list.empty() ? "" : ", ") + n;
  Bad(key, "one of " + list, value);
}

std::string MaskedId(const std::string& id) {
  if (id.empty()) return "(none)";
  // Four characters or fewer would be shown whole by the rule below, so they become stars: "ab"
  // gives "**", while "abcdef12" gives "...ef12".
  if (id.size() <= 4) return std::string(id.size(), '*');
  return "..." + id.substr(id.size() - 4);
}

}  // namespace bv
