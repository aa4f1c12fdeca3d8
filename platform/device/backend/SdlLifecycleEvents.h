#pragma once
// Turns SDL's window and background events into AppLifecycle pauses and resumes: focus lost,
// minimised, hidden and "will enter background" pause; focus gained, restored, shown and "did
// enter foreground" resume. Other events are ignored.
union SDL_Event;

namespace bv {

class AppLifecycle;

void FeedSdlLifecycleEvent(AppLifecycle& lifecycle, const SDL_Event& event);

}  // namespace bv
