// Box2D 2.4 times the parts of every step for b2World::GetProfile, which the game never reads:
// about ten clock reads a step, an eighth of a headless attempt's CPU where the clock is slow to
// read. These definitions stand in for the library's own. An executable's symbols come before a
// shared library's (the library calls its timer through its PLT), and a static Box2D's timer
// object is then never pulled in, so the step reads no clock and every b2Profile figure stays 0.
// The physics test Box2DStepTimer notices if a Box2D build stops taking them.
#include <box2d/b2_timer.h>

b2Timer::b2Timer() = default;
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.f; }
