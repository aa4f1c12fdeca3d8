#pragma once
// The runtime's log. Lines go to every sink in order (standard output, a file, a test's capture).
// Game texts are written exactly as given; only errors carry a marker a reader can grep for.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bv {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view line)>;

  void Info(std::string_view line) { Write(LogLevel::Info, line); }
  void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
  void Error(std::string_view line) { Write(LogLevel::Error, line); }
  void Write(LogLevel level, std::string_view line);

  // Returns an id for RemoveSink.
  int AddSink(Sink sink);
  void RemoveSink(int id);

  // Every line written since the last ClearHistory, when history is on (tests and reports).
  void KeepHistory(bool on) { keepHistory_ = on; }
  const std::vector<std::string>& History() const { return history_; }
  bool Contains(std::string_view line) const;
  void ClearHistory() { history_.clear(); }

  // Text as written to stdout and files: errors and warnings carry a prefix.
  static std::string Format(LogLevel level, std::string_view line);

 private:
  std::vector<std::pair<int, Sink>> sinks_;
  std::vector<std::string> history_;
  bool keepHistory_ = false;
  int nextSinkId_ = 1;
};

// Collects lines for the duration of a test.
class LogCapture {
 public:
  explicit LogCapture(Log& log);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<std::string>& Lines() const { return lines_; }
  bool Contains(std::string_view line) const;
  int Count(std::string_view line) const;

 private:
  Log& log_;
  int id_;
  std::vector<std::string> lines_;
};

}  // namespace bv
