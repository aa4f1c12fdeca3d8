/*
 * Brings up the progression-analytics SDK from whichever component claims the instance slot, and
 * runs the remote-configuration probe when isNewUser is set. While the configuration is not ready
 * the probe queues itself again by name, with rulesRecallTime carrying the count from one try to
 * the next.
 */
#include "game/analytics/Analytics.h"

#include "platform/core/Fields.h"
#include "platform/core/InstanceSlot.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sdk/ProgressionAnalyticsSdk.h"
#include "platform/store/KeyValueStore.h"

namespace bv {

BV_DEFINE_COMPONENT(Analytics)

void Analytics::Describe(TypeBuilder<Analytics>& t) { t.Operation("AbTest", &Analytics::AbTest); }

void Analytics::Awake() {
  // A component that fails to claim the slot leaves here, before the SDK is initialised a second
  // time.
  if (!ClaimInstanceSlot(inst, *this, SecondCopy::DestroyObjectNow)) return;
  world().DontDestroyOnLoad(&object());
  if (auto* sdk = world().Service<ProgressionAnalyticsSdk>()) sdk->Initialise();
}

void Analytics::Start() {
  if (isNewUser) AbTest();
}

void Analytics::StoreB(int value) {
  if (KeyValueStore* store = world().Service<KeyValueStore>()) store->SetInt("B", value);
}

void Analytics::AbTest() {
  ProgressionAnalyticsSdk* sdk = world().Service<ProgressionAnalyticsSdk>();
  if (!sdk) {
    StoreB(0);
    return;
  }
  sdk->RequestRemoteConfigUpdate();
  if (!sdk->IsRemoteConfigReady()) {
    // Counts 0, 1 and 2 each queue another try; the fourth unready answer stores 0 and ends the
    // probe.
    if (rulesRecallTime <= 2) {
      ++rulesRecallTime;
      Invoke("AbTest", 2);
    } else {
      StoreB(0);
    }
    return;
  }
  const std::string value = sdk->RemoteConfigValue("GATest", "a");
  if (value.empty()) {
    StoreB(0);
  } else {
    valSt = value;
    StoreB(value == "b" ? 1 : 0);
  }
  log().Info("GameAnalyticsTest " + valSt);
  // Whatever the answer, "B" ends as 0: nothing reads it.
  StoreB(0);
}

}  // namespace bv
