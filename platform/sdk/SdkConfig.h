#pragma once
// The settings of the simulated SDKs, read from content/config/ads.json and analytics.json. Every
// field carries its default here; SDK keys and unit ids default to empty and come only from the
// files. Bad values keep the default with one log line (ConfigReader). Keys and ids are secrets of
// the release build: log them only through MaskedId.
#include <map>
#include <string>
#include <vector>

namespace bv {

class ConfigReader;
class Log;

// How one simulated ad placement behaves.
struct AdUnitBehaviour {
  // Chance that a load fills, drawn from the SDK's seeded generator...
  double fillRate = 1;
  // ...unless a script of load results is given: used in turn, then fillRate again.
  std::vector<bool> loadResults;
  double loadSeconds = 1;
  // Chance that a show of a loaded ad fails to display.
  double displayFailureRate = 0;
  // A full-screen ad that nobody closes closes itself after this long (headless runs).
  double showSeconds = 5;
  // Rewarded: watched to the end (reward, then hidden) or closed early (hidden only).
  bool watchedToEnd = true;
};

struct NetworkRevenue {
  std::string name;
  double revenue = 0;  // US dollars per impression
};

struct MediationSettings {
  std::string sdkKey;
  std::string interstitialUnitId;
  std::string rewardedUnitId;
  std::string mrecUnitId;
  double initialiseSeconds = 0.5;
  AdUnitBehaviour interstitial;
  AdUnitBehaviour rewarded;
  AdUnitBehaviour mrec;
  // The networks that fill, in turn per impression.
  std::vector<NetworkRevenue> networks{{"AdMob", 0.002}, {"AppLovin", 0.0015}};
};

struct AdNetworkSettings {
  std::string bannerUnitId;
  std::string mrecUnitId;
  std::string interstitialUnitId;
  std::string rewardedUnitId;
  std::string appOpenUnitId;
  double initialiseSeconds = 0.3;
  AdUnitBehaviour banner;
  AdUnitBehaviour interstitial;
  AdUnitBehaviour rewarded;
  AdUnitBehaviour appOpen;
  NetworkRevenue revenue{"AdMob", 0.001};
};

struct ProgressionAnalyticsSettings {
  std::string gameKey;
  std::string secretKey;
  double initialiseSeconds = 0.2;
  // After initialisation, remote configuration becomes ready this much later.
  double remoteConfigSeconds = 1;
  std::map<std::string, std::string> remoteConfig;
};

struct EventAnalyticsSettings {
  // The dependency check's answer: 0 available, 1..7 the SDK's reasons.
  int dependencyStatus = 0;
  double dependencySeconds = 0.3;
};

struct SdkConfig {
  MediationSettings mediation;
  AdNetworkSettings network;
  ProgressionAnalyticsSettings progression;
  EventAnalyticsSettings events;

  // From contentRoot/config/ads.json and analytics.json; missing files keep every default.
  static SdkConfig Read(const std::string& contentRoot, Log& log);
  void ReadAds(const ConfigReader& ads);
  void ReadAnalytics(const ConfigReader& analytics);
};

}  // namespace bv
