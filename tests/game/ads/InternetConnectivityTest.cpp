/*
 * Runs one connectivity check per case against a fake probe, then steps the world for 300 frames,
 * five simulated seconds, so that even the time-out can end. However the check ends, it must
 * answer once and return to idle, with busy off and tempTime at zero.
 */
#include <gtest/gtest.h>

#include "game/ads/InternetConnectivity.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/ConnectivityProbe.h"
#include "platform/device/DeviceConfig.h"

namespace bv {
namespace {

TEST(InternetConnectivity, AProbeAnswersConnectedOnlyForAFastAnswerBeforeTheTimeOut) {
  struct Case {
    const char* name;
    bool finished, reached;
    double milliseconds;
    bool connected;
  };
  const Case cases[] = {
      {"a fast answer", true, true, 20, true},
      {"slower than pingValue", true, true, 400, false},
      {"refused", true, false, 5, false},
      {"no answer before the time-out", false, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log log;
    log.KeepHistory(true);
    World world(log, 1);
    FakeConnectivityProbe probe;
    probe.answerFinished = c.finished;
    probe.answerReached = c.reached;
    probe.answerMilliseconds = c.milliseconds;
    DeviceConfig device;  // loopback, as shipped
    world.Provide<ConnectivityProbe>(&probe);
    world.Provide(&device);
    auto* check = world.CreateObject("Ping")->AddComponent<InternetConnectivity>();
    // With the bound at 300, the 20 ms answer counts as connected and the 400 ms one does not,
    // although the host was reached.
    check->pingValue = 300;
    int answers = 0;
    // Starting from the opposite of the expected value makes the case fail if the callback never
    // runs.
    bool connected = !c.connected;
    check->CheckInternetConnection([&](bool val, double) {
      ++answers;
      connected = val;
    });
    if (!c.finished) {
      EXPECT_TRUE(check->busy);
      check->CheckInternetConnection([&](bool, double) { ++answers; });  // a probe runs: ignored
    }
    // The counter grows by one frame step per 0.05 s wait: a 1 s time-out lasts some 4 s here.
    for (int i = 0; i < 300; ++i) world.Frame(1.0 / 60);
    // In the unfinished case this covers the second request too: had its callback run, the count
    // would be 2.
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(connected, c.connected);
    EXPECT_EQ(probe.lastHost, "127.0.0.1");
    EXPECT_FALSE(check->busy);
    EXPECT_EQ(check->tempTime, 0);
  }
}

}  // namespace
}  // namespace bv
