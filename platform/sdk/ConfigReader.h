#pragma once
// Reads one JSON settings file of content/config/ where every value has a written default: a
// missing file or key keeps the default silently; a value of the wrong kind or out of range keeps
// the default and writes one log line naming the file and the key. Nothing here asserts: these
// files are outside input. The SDK and device settings readers are built on it.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace bv {

class Log;

class ConfigReader {
 public:
  // A missing file is fine (every default holds); an unreadable or malformed one is logged once.
  ConfigReader(const std::string& path, Log& log);
  // path relative to the content root ("config/ads.json"), read through ContentFiles.
  static ConfigReader InContent(const std::string& contentRoot, const std::string& path, Log& log);
  // A reader over an object already in memory (tests), named for its log lines.
  ConfigReader(nlohmann::json root, std::string name, Log& log);

  // Values at a dotted path ("mediation.interstitial.fillRate").
  void Number(const std::string& key, double& value, double min, double max) const;
  void Text(const std::string& key, std::string& value) const;
  void Flag(const std::string& key, bool& value) const;
  // One of names; value keeps its default otherwise.
  void Choice(const std::string& key, std::string& value, const std::vector<std::string>& names) const;
  // Null when the key is absent.
  const nlohmann::json* Find(const std::string& key) const;
  void Bad(const std::string& key, const std::string& expected, const std::string& keeping) const;
  const std::string& name() const { return name_; }
  Log& log() const { return log_; }

 private:
  nlohmann::json root_;
  std::string name_;
  Log& log_;
};

// The form of a key or unit id that may be logged: its last four characters.
std::string MaskedId(const std::string& id);

}  // namespace bv
