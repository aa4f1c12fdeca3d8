/*
 * Fills the SDK settings from two JSON files, starting from a SdkConfig that already holds its
 * defaults. Single values go straight into their fields through ConfigReader, which leaves a field
 * alone when its key is absent or bad. Lists and maps are first built in a local and moved in only
 * if each entry is valid, so a bad entry never leaves a half-read mixture.
 */
#include "platform/sdk/SdkConfig.h"

#include "platform/sdk/ConfigReader.h"

namespace bv {
namespace {

constexpr double kMaxSeconds = 3600;

// The key is a prefix: "mediation.rewarded" reads "mediation.rewarded.fillRate" and its siblings.
// On entry b must hold the defaults to keep.
void ReadBehaviour(const ConfigReader& in, const std::string& key, AdUnitBehaviour& b) {
  in.Number(key + ".fillRate", b.fillRate, 0, 1);
  in.Number(key + ".loadSeconds", b.loadSeconds, 0, kMaxSeconds);
  in.Number(key + ".displayFailureRate", b.displayFailureRate, 0, 1);
  in.Number(key + ".showSeconds", b.showSeconds, 0, kMaxSeconds);
  in.Flag(key + ".watchedToEnd", b.watchedToEnd);
  if (const nlohmann::json* script = in.Find(key + ".loadResults")) {
    // ["fill", "fail"] becomes {true, false}. One other entry rejects the whole script, while an
    // empty list is accepted and means no script.
    std::vector<bool> results;
    bool good = script->is_array();
    if (good)
      for (const auto& r : *script) {
        if (!r.is_string() || (r != "fill" && r != "fail")) {
          good = false;
          break;
        }
        results.push_back(r == "fill");
      }
    if (good)
      b.loadResults = std::move(results);
    else
      in.Bad(key + ".loadResults", "a list of \"fill\" and \"fail\"", "the fill rate");
  }
}

void ReadRevenue(const ConfigReader& in, const std::string& key, NetworkRevenue& r) {
  in.Text(key + ".name", r.name);
  in.Number(key + ".revenue", r.revenue, 0, 1000);
}

}  // namespace

// The two files are read independently, so trouble with one leaves the settings of the other
// unaffected.
SdkConfig SdkConfig::Read(const std::string& contentRoot, Log& log) {
  SdkConfig config;
  config.ReadAds(ConfigReader::InContent(contentRoot, "config/ads.json", log));
  config.ReadAnalytics(ConfigReader::InContent(contentRoot, "config/analytics.json", log));
  return config;
}

void SdkConfig::ReadAds(const ConfigReader& in) {
  MediationSettings& m = mediation;
  in.Text("mediation.sdkKey", m.sdkKey);
  in.Text("mediation.interstitialUnitId", m.interstitialUnitId);
  in.Text("mediation.rewardedUnitId", m.rewardedUnitId);
  in.Text("mediation.mrecUnitId", m.mrecUnitId);
  in.Number("mediation.initialiseSeconds", m.initialiseSeconds, 0, kMaxSeconds);
  ReadBehaviour(in, "mediation.interstitial", m.interstitial);
  ReadBehaviour(in, "mediation.rewarded", m.rewarded);
  ReadBehaviour(in, "mediation.mrec", m.mrec);
  if (const nlohmann::json* list = in.Find("mediation.networks")) {
    std::vector<NetworkRevenue> networks;
    // An empty list is refused as well, so a file cannot leave the mediation without networks.
    bool good = list->is_array() && !list->empty();
    for (size_t i = 0; good && i < list->size(); ++i) {
      const auto& n = (*list)[i];
      // The order of the tests matters: indexing a const JSON object by a missing key is
      // undefined, so contains comes before each lookup, and the type is checked before get. A
      // revenue of 0 is allowed.
      if (!n.is_object() || !n.contains("name") || !n["name"].is_string() || n["name"].get<std::string>().empty() ||
          !n.contains("revenue") || !n["revenue"].is_number() || n["revenue"].get<double>() < 0) {
        good = false;
        break;
      }
      networks.push_back({n["name"].get<std::string>(), n["revenue"].get<double>()});
    }
    if (good)
      m.networks = std::move(networks);
    else
      in.Bad("mediation.networks", "a list of {\"name\": text, \"revenue\": number}", "the default networks");
  }

  AdNetworkSettings& n = network;
  in.Text("network.bannerUnitId", n.bannerUnitId);
  in.Text("network.mrecUnitId", n.mrecUnitId);
  in.Text("network.interstitialUnitId", n.interstitialUnitId);
  in.Text("network.rewardedUnitId", n.rewardedUnitId);
  in.Text("network.appOpenUnitId", n.appOpenUnitId);
  in.Number("network.initialiseSeconds", n.initialiseSeconds, 0, kMaxSeconds);
  ReadBehaviour(in, "network.banner", n.banner);
  ReadBehaviour(in, "network.interstitial", n.interstitial);
  ReadBehaviour(in, "network.rewarded", n.rewarded);
  ReadBehaviour(in, "network.appOpen", n.appOpen);
  ReadRevenue(in, "network.revenue", n.revenue);
}

void SdkConfig::ReadAnalytics(const ConfigReader& in) {
  in.Text("progression.gameKey", progression.gameKey);
  in.Text("progression.secretKey", progression.secretKey);
  in.Number("progression.initialiseSeconds", progression.initialiseSeconds, 0, kMaxSeconds);
  in.Number("progression.remoteConfigSeconds", progression.remoteConfigSeconds, 0, kMaxSeconds);
  // The object replaces the whole map. One value that is not a text, such as {"speed": 3}, rejects
  // all of it, and an empty object gives an empty map.
  if (const nlohmann::json* values = in.Find("progression.remoteConfig")) {
    bool good = values->is_object();
    std::map<std::string, std::string> read;
    if (good)
      for (auto it = values->begin(); it != values->end(); ++it) {
        if (!it.value().is_string()) {
          good = false;
          break;
        }
        read[it.key()] = it.value().get<std::string>();
      }
    if (good)
      progression.remoteConfig = std::move(read);
    else
      in.Bad("progression.remoteConfig", "an object of texts", "no remote values");
  }
  // Read as a double because Number handles nothing else. Starting from the current status means
  // that an absent or out-of-range key leaves a whole number here, so the test below adds no
  // second warning.
  double status = events.dependencyStatus;
  in.Number("events.dependencyStatus", status, 0, 7);
  // The cast drops the fraction: 2.5 becomes 2, differs and is refused, while 3.0 passes as 3.
  if (status != static_cast<int>(status))
    in.Bad("events.dependencyStatus", "a whole number from 0 to 7", std::to_string(events.dependencyStatus));
  else
    events.dependencyStatus = static_cast<int>(status);
  in.Number("events.dependencySeconds", events.dependencySeconds, 0, kMaxSeconds);
}

}  // namespace bv
