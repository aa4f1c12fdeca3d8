#pragma once
// The SDL back end of Input. The app calls FeedSdlEvent for every event its window loop polls;
// events that are not input are ignored. SDL itself stays out of this header.
//
// - Keys by scancode, that is by position (the key right of Tab is "w" on every layout, though
//   it types "z" on AZERTY); auto-repeats are dropped.
// - Game controllers are opened as they are plugged in (SDL_INIT_GAMECONTROLLER is the app's);
//   unplugging one releases the pad's buttons and centres its axes.
// - The left mouse button is pointer kMousePointerId; moves are reported only while it is held.
// - Fingers get ids from Input::AcquireTouchId, positions in window pixels.
// - Synthetic duplicates are dropped both ways: finger events SDL makes from the mouse
//   (touchId == SDL_MOUSE_TOUCHID, with SDL_HINT_MOUSE_TOUCH_EVENTS) and mouse events it makes
//   from fingers (which == SDL_TOUCH_MOUSEID), so one click or one tap is one pointer.
// - Losing the window focus releases everything held.
union SDL_Event;

namespace bv {

class Input;

void FeedSdlEvent(Input& input, const SDL_Event& event);

}  // namespace bv
