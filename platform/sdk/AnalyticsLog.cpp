/*
 * Turns an analytics event into a JSON line and sends it to two places with different contents.
 * Append serialises the full text for the file first, then strips and masks the same object for
 * the log. The mutex covers both writes and the state of the lazily opened file; the clocks are
 * read before it is taken.
 */
#include "platform/sdk/AnalyticsLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/sdk/ConfigReader.h"
#include "platform/sdk/SdkClock.h"

namespace bv {
namespace {

// Ad-unit ids travel in some events ("ad_unit_name"); the log shows them only masked.
bool NamesAnId(const std::string& name) { return name.find("unit") != std::string::npos; }

// Masks in place, at any depth, the two shapes an id can take: a key that names it, or a
// name/value pair such as {"name":"ad_unit_name","value":"abcd1234"}, whose value becomes
// "...1234".
void MaskIds(nlohmann::json& j) {
  if (j.is_object()) {
    if (auto name = j.find("name"), value = j.find("value");
        name != j.end() && value != j.end() && name->is_string() && value->is_string() && NamesAnId(*name))
      *value = MaskedId(value->get<std::string>());
    for (auto& [key, value] : j.items()) {
      if (value.is_string() && NamesAnId(key))
        value = MaskedId(value.get<std::string>());
      else
        MaskIds(value);
    }
  } else if (j.is_array()) {
    for (auto& item : j) MaskIds(item);
  }
}

}  // namespace

AnalyticsLog::AnalyticsLog(std::string directory, const SdkClock& gameClock, Log& log,
                           std::function<std::string()> wallClock)
    : path_(directory.empty() ? std::string() : (std::filesystem::path(directory) / "analytics.jsonl").string()),
      gameClock_(gameClock),
      log_(log),
      wallClock_(std::move(wallClock)) {}

std::string AnalyticsLog::SystemUtcNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  // The remainder keeps only the part below a second: 12345 ms since the epoch gives 345.
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[96];
  // tm counts years from 1900 and months from 0, so tm_year 126 and tm_mon 0 print as 2026-01.
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return text;
}

void AnalyticsLog::Append(const std::string& sdk, const std::string& name, const nlohmann::json& fields) {
  nlohmann::json line = {{"sdk", sdk},
                         {"name", name},
                         {"fields", fields.is_null() ? nlohmann::json::object() : fields},
                         {"gameTime", gameClock_.Now()},
                         {"wallTime", wallClock_ ? wallClock_() : SystemUtcNow()}};
  // Taken before the erase and the masking below, so the file keeps the wall time and the whole
  // ids.
  const std::string text = line.dump();
  // The log leaves the wall time out (a headless run's log is the same line for line every time)
  // and masks ad-unit ids.
  line.erase("wallTime");
  MaskIds(line["fields"]);
  std::lock_guard lock(mutex_);
  log_.Info("analytics: " + line.dump());
  if (path_.empty() || failed_) return;
  if (!opened_) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
    out_.open(path_, std::ios::out | std::ios::app);
    // Set even when the open fails; failed_ then stops later events from trying again and
    // repeating the warning.
    opened_ = true;
    if (!out_) {
      failed_ = true;
      log_.Warning("cannot write the analytics log " + path_ + "; analytics events go to the log only");
      return;
    }
  }
  out_ << text << '\n';
  // Flushed per event, so lines already appended do not wait in the stream's buffer if the game
  // dies.
  out_.flush();
}

}  // namespace bv
