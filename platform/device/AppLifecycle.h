#pragma once
// The application going to the background and coming back: focus lost or minimised (a pause),
// restored or focused again (a resume), and the phones' background events. A world service the
// app feeds from its window events; listeners hear each change once, on the main thread, in the
// order they were added. Repeated reports of the state already in force are dropped, so a
// minimise that also loses focus pauses once.
#include <vector>

namespace bv {

class AppLifecycleListener {
 public:
  virtual ~AppLifecycleListener() = default;
  virtual void OnApplicationPause(bool paused) = 0;
};

class AppLifecycle {
 public:
  // Not owned; remove a listener before it goes. Adding one twice adds it once.
  void AddListener(AppLifecycleListener* listener);
  void RemoveListener(AppLifecycleListener* listener);
  void Pause() { Report(true); }
  void Resume() { Report(false); }
  bool paused() const { return paused_; }

 private:
  void Report(bool paused);
  std::vector<AppLifecycleListener*> listeners_;
  bool paused_ = false;
  bool notifying_ = false;
};

}  // namespace bv
