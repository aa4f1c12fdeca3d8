/*
 * Feeds hand-made SDL events to the lifecycle and checks which pauses and resumes a listener
 * hears.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/device/AppLifecycle.h"
#include "platform/device/backend/SdlLifecycleEvents.h"

namespace bv {
namespace {

struct Recorder final : AppLifecycleListener {
  std::vector<bool> heard;
  void OnApplicationPause(bool paused) override { heard.push_back(paused); }
};

TEST(SdlLifecycleEvents, WindowAndBackgroundEventsBecomePausesAndResumes) {
  AppLifecycle lifecycle;
  Recorder recorder;
  lifecycle.AddListener(&recorder);
  auto window = [](Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  };
  auto app = [](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
  };
  // Focus lost pauses, and minimised adds nothing as the app is already paused; restored resumes.
  // Moved is ignored. Entering the background pauses again, the key press is ignored, and the
  // foreground resumes: true, false, true, false.
  const SDL_Event events[] = {window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_MINIMIZED),
                              window(SDL_WINDOWEVENT_RESTORED),   window(SDL_WINDOWEVENT_MOVED),
                              app(SDL_APP_WILLENTERBACKGROUND),   app(SDL_KEYDOWN),
                              app(SDL_APP_DIDENTERFOREGROUND)};
  for (const SDL_Event& e : events) FeedSdlLifecycleEvent(lifecycle, e);
  EXPECT_EQ(recorder.heard, (std::vector<bool>{true, false, true, false}));
}

}  // namespace
}  // namespace bv
