#pragma once
// Every event the simulated analytics SDKs receive, one JSON object a line, appended to
// analytics.jsonl in the save directory and written to the log (there without the wall time, so a
// headless run's log stays the same from run to run, and with ad-unit ids masked):
//   {"sdk":"progression","name":"complete","fields":{...},"gameTime":12.5,"wallTime":"2026-..."}
// Safe from any thread. A file that cannot be opened is logged once; events then go to the log
// only. Nothing is written (the file is not even created) until the first event.
#include <fstream>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

namespace bv {

class Log;
class SdkClock;

class AnalyticsLog {
 public:
  // wallClock gives the UTC time as text; empty: the system's, ISO 8601 to the millisecond.
  // directory empty: the log only.
  AnalyticsLog(std::string directory, const SdkClock& gameClock, Log& log, std::function<std::string()> wallClock = {});
  // gameTime is read from the clock on the main thread: call Append there.
  void Append(const std::string& sdk, const std::string& name, const nlohmann::json& fields);
  std::string path() const { return path_; }
  static std::string SystemUtcNow();

 private:
  std::string path_;
  const SdkClock& gameClock_;
  Log& log_;
  std::function<std::string()> wallClock_;
  std::mutex mutex_;
  std::ofstream out_;
  bool opened_ = false;
  bool failed_ = false;
};

}  // namespace bv
