/*
 * Passes each line to the sinks in the order they were added and, while history is on, keeps a
 * copy without its level. LogCapture is a sink bound to an object's lifetime: it registers on
 * construction and uses the returned id to remove itself on destruction.
 */
#include "platform/core/Log.h"

#include <algorithm>

namespace bv {

void Log::Write(LogLevel level, std::string_view line) {
  if (keepHistory_) history_.emplace_back(line);
  // A sink must not add or remove sinks from inside its call, as that would invalidate this loop.
  for (auto& [id, sink] : sinks_) sink(level, line);
}

int Log::AddSink(Sink sink) {
  int id = nextSinkId_++;
  sinks_.emplace_back(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  std::erase_if(sinks_, [id](const auto& s) { return s.first == id; });
}

bool Log::Contains(std::string_view line) const {
  return std::find(history_.begin(), history_.end(), line) != history_.end();
}

std::string Log::Format(LogLevel level, std::string_view line) {
  switch (level) {
    case LogLevel::Error:
      return "error: " + std::string(line);
    case LogLevel::Warning:
      return "warning: " + std::string(line);
    case LogLevel::Info:
      break;
  }
  return std::string(line);
}

LogCapture::LogCapture(Log& log) : log_(log) {
  // The sink holds this, so the capture has to stay at one address, and the log must outlive it.
  id_ = log_.AddSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); });
}

LogCapture::~LogCapture() { log_.RemoveSink(id_); }

bool LogCapture::Contains(std::string_view line) const { return Count(line) > 0; }

int LogCapture::Count(std::string_view line) const {
  return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
}

}  // namespace bv
