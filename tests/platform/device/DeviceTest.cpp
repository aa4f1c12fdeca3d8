/*
 * Checks the parts that describe the device to the game: names for the kinds of network, the pause
 * and resume state with its listeners, and the settings read from a JSON file. A common thread is
 * that bad or repeated input changes nothing: a refused name leaves the output as it was, a second
 * pause is not reported, and a bad setting keeps its default.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/device/AppLifecycle.h"
#include "platform/device/DeviceConfig.h"
#include "platform/device/Reachability.h"

namespace bv {
namespace {

TEST(Reachability, NamesParseBothWaysAndAnythingElseIsRefused) {
  for (auto r :
       {NetworkReachability::NotReachable, NetworkReachability::CarrierData, NetworkReachability::LocalNetwork}) {
    NetworkReachability parsed = NetworkReachability::NotReachable;
    ASSERT_TRUE(ParseNetworkReachability(NetworkReachabilityName(r), parsed));
    EXPECT_EQ(parsed, r);
  }
  // Starts at a value other than the first one, so a parser that reset its output on failure would
  // be caught.
  NetworkReachability untouched = NetworkReachability::CarrierData;
  for (const char* bad : {"", "wifi", "None", "local "}) EXPECT_FALSE(ParseNetworkReachability(bad, untouched)) << bad;
  EXPECT_EQ(untouched, NetworkReachability::CarrierData);
  ConfiguredReachability reachability;
  EXPECT_TRUE(reachability.connected());
  reachability.set(NetworkReachability::NotReachable);
  EXPECT_FALSE(reachability.connected());
}

// Keeps what it hears in order, and can remove another listener from inside the callback, while
// the lifecycle is still going through its list.
struct Recorder final : AppLifecycleListener {
  std::vector<bool> heard;
  AppLifecycle* lifecycle = nullptr;
  AppLifecycleListener* removeOnPause = nullptr;
  void OnApplicationPause(bool paused) override {
    heard.push_back(paused);
    if (paused && removeOnPause) lifecycle->RemoveListener(removeOnPause);
  }
};

TEST(AppLifecycle, ListenersHearEachChangeOnceAndMayRemoveOthersWhileHearing) {
  AppLifecycle lifecycle;
  Recorder first, second;
  first.lifecycle = &lifecycle;
  first.removeOnPause = &second;
  lifecycle.AddListener(&first);
  // Added twice on purpose: it must still hear each change once.
  lifecycle.AddListener(&first);
  lifecycle.AddListener(&second);
  lifecycle.Resume();  // already running: nothing
  lifecycle.Pause();   // focus lost...
  lifecycle.Pause();   // ...and minimised: one pause
  lifecycle.Resume();
  // Four calls make two changes: the first Pause and the last Resume.
  EXPECT_EQ(first.heard, (std::vector<bool>{true, false}));
  EXPECT_TRUE(second.heard.empty()) << "removed before its turn";
  EXPECT_FALSE(lifecycle.paused());
}

TEST(DeviceConfig, TheShippedFileIsLoopbackAndBadValuesKeepTheirDefaults) {
  Log log;
  LogCapture capture(log);
  // No line may be logged for the shipped file, since each bad value in a file costs one.
  const DeviceConfig shipped = DeviceConfig::Read(BRENVOLT_SOURCE_CONTENT, log);
  EXPECT_TRUE(capture.Lines().empty());
  EXPECT_EQ(shipped.probeHost, "127.0.0.1");
  EXPECT_EQ(shipped.network, NetworkReachability::LocalNetwork);

  const auto dir = std::filesystem::temp_directory_path() / "bv-device-config";
  std::filesystem::create_directories(dir / "config");
  // Two bad values, an unknown network name and port 0, give two log lines and keep their
  // defaults. The good memory value beside them must still be taken.
  std::ofstream(dir / "config/device.json") << R"({"network": "wifi", "probe": {"port": 0}, "memoryMegabytes": 512})";
  const DeviceConfig bad = DeviceConfig::Read(dir.string(), log);
  EXPECT_EQ(bad.network, NetworkReachability::LocalNetwork);
  EXPECT_EQ(bad.probePort, 80);
  EXPECT_EQ(bad.memoryMegabytes, 512);
  EXPECT_EQ(capture.Lines().size(), 2u);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace bv
