/*
 * Keeps a pool of marker objects matched to the banners and MRECs the simulated SDKs report as
 * visible. Each frame OnInput compares change counts, rebuilds the wanted list if an SDK has news,
 * and stops early when the marks already agree with it. Otherwise it walks the list, taking each
 * object from MarkObject, which reuses or creates it, and hides the surplus. Place turns the SDKs'
 * two position types into one form of canvas placement.
 */
#include "platform/sdk/card/AdBannerSystem.h"

#include <algorithm>

#include "platform/content/ContentLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/sdk/SimulatedMediationSdk.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace bv {
namespace {

constexpr const char* kMarkPrefab = "prefabs/ui/AdTestBanner.json";
// Banners and MRECs share this cap, with banners first: 6 banners and 4 MRECs mark all the banners
// and the first 2 MRECs.
constexpr int kMaxMarks = 8;

}  // namespace

AdBannerSystem::AdBannerSystem() {
  banners_.reserve(kMaxMarks);
  mrecs_.reserve(kMaxMarks);
  wanted_.reserve(kMaxMarks * 2);
}

AdBannerSystem::Placement AdBannerSystem::Place(BannerAnchor anchor) {
  switch (anchor) {
    case BannerAnchor::Top:
      return {0.5f, 1};
    case BannerAnchor::TopLeft:
      return {0, 1};
    case BannerAnchor::TopRight:
      return {1, 1};
    case BannerAnchor::Center:
      return {0.5f, 0.5f};
    case BannerAnchor::BottomLeft:
      // The lift applies to the corners only. The pivot is the mark's lower left corner, so a
      // 250-high mark here spans y 230 to 480, while a bottom-centre one starts at 0.
      return {0, 0, 0, kControlsBand};
    case BannerAnchor::BottomRight:
      return {1, 0, 0, kControlsBand};
    case BannerAnchor::Bottom:
      return {0.5f, 0};
  }
  // Reached only by a value outside the enumerators; it is treated as bottom centre.
  return {0.5f, 0};
}

AdBannerSystem::Placement AdBannerSystem::Place(ScreenPosition position) {
  switch (position) {
    case ScreenPosition::TopLeft:
      return {0, 1};
    case ScreenPosition::TopCenter:
      return {0.5f, 1};
    case ScreenPosition::TopRight:
      return {1, 1};
    case ScreenPosition::Centered:
      return {0.5f, 0.5f};
    case ScreenPosition::CenterLeft:
      return {0, 0.5f};
    case ScreenPosition::CenterRight:
      return {1, 0.5f};
    case ScreenPosition::BottomLeft:
      return {0, 0, 0, kControlsBand};
    case ScreenPosition::BottomCenter:
      return {0.5f, 0};
    case ScreenPosition::BottomRight:
      return {1, 0, 0, kControlsBand};
  }
  return {0.5f, 0};
}

// Returns the live mark at this index or makes one, creating the canvas first if there is none.
// Null means no content library or a prefab that failed to load; failed_ is never reset, so the
// load is not repeated and the warning appears once.
SceneObject* AdBannerSystem::MarkObject(World& world, int index) {
  if (index < static_cast<int>(marks_.size()) && marks_[index]) return marks_[index].get();
  auto* content = world.Service<ContentLibrary>();
  if (!content || failed_) return nullptr;
  if (!root_) {
    // One canvas for all marks: above the game's interface, below the full-screen card.
    SceneObject* root = world.CreateObject("AdBanners");
    root->AddComponent<UiRect>()->anchorMax = {1, 1};
    root->GetComponent<UiRect>()->anchorMin = {0, 0};
    root->GetComponent<UiRect>()->sizeDelta = {0, 0};
    root->AddComponent<Canvas>()->sortingOrder = 900;
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 0.5f;
    world.DontDestroyOnLoad(root);
    root_ = root;
    // Entries left from an earlier canvas are dropped, so that new marks are made under this one.
    marks_.clear();
  }
  std::string error;
  SceneObject* mark = content->Instantiate(world, kMarkPrefab, root_.get(), std::nullopt, &error);
  if (!mark) {
    failed_ = true;
    world.log().Warning("no ad banner mark (" + error + "); banners show unmarked");
    return nullptr;
  }
  if (index >= static_cast<int>(marks_.size())) marks_.resize(index + 1);
  marks_[index] = mark;
  return mark;
}

void AdBannerSystem::OnInput(World& world) {
  // The SDKs are asked again only when they changed since the last frame (or were swapped).
  auto* network = world.Service<SimulatedAdNetworkSdk>();
  auto* mediation = world.Service<SimulatedMediationSdk>();
  bool asked = false;
  // The pointer test catches an SDK that appeared, went or was swapped; the count test catches a
  // new answer from the same one. When the SDK is gone its list stays empty, and the old count
  // does no harm because a returning SDK differs from the stored null.
  if (network != asked_.network || (network && network->changes() != asked_.networkChanges)) {
    asked = true;
    asked_.network = network;
    banners_.clear();
    if (network) {
      asked_.networkChanges = network->changes();  // before the answer: a change after it asks again
      network->VisibleBanners(banners_);
    }
  }
  if (mediation != asked_.mediation || (mediation && mediation->changes() != asked_.mediationChanges)) {
    asked = true;
    asked_.mediation = mediation;
    mrecs_.clear();
    if (mediation) {
      asked_.mediationChanges = mediation->changes();
      mediation->VisibleMrecs(mrecs_);
    }
  }
  if (asked) {
    // Both lists go in again even if only one SDK changed, as wanted_ is a single sequence whose
    // index picks the mark.
    wanted_.clear();
    // Height alone picks the label: 320x50 reads TEST BANNER, 300x250 reads TEST MREC.
    for (const auto& b : banners_)
      wanted_.push_back({Place(b.anchor), static_cast<float>(b.size.width), static_cast<float>(b.size.height),
                         b.size.height >= 200 ? "TEST MREC" : "TEST BANNER"});
    for (ScreenPosition p : mrecs_) wanted_.push_back({Place(p), 300, 250, "TEST MREC"});
    marked_ = false;
  }
  if (wanted_.empty() && visible_ == 0) return;  // the common case: nothing to mark, nothing made
  // The marks are this system's alone: once they show the SDKs' answers they stay right until an
  // answer changes or a mark is destroyed, so a banner that stays up costs no work per frame.
  const int count = std::min(static_cast<int>(wanted_.size()), kMaxMarks);
  // The size test must come first, since it keeps begin() + count within the vector.
  if (marked_ && count <= static_cast<int>(marks_.size()) &&
      std::all_of(marks_.begin(), marks_.begin() + count,
                  [](const Ref<SceneObject>& m) { return static_cast<bool>(m); }))
    return;
  marked_ = true;
  for (int i = 0; i < count; ++i) {
    SceneObject* mark = MarkObject(world, i);
    if (!mark) {
      marked_ = false;  // tried again next frame
      break;
    }
    const Mark& m = wanted_[i];
    if (auto* rect = mark->GetComponent<UiRect>()) {
      // Sharing one point ties the mark to the same spot of the canvas: at {1, 1} its top right
      // corner meets the canvas's and it extends inwards. With both anchors equal, sizeDelta is
      // the full size.
      rect->anchorMin = rect->anchorMax = rect->pivot = {m.placement.anchorX, m.placement.anchorY};
      rect->sizeDelta = {m.width, m.height};
      rect->anchoredPosition = {m.placement.offsetX, m.placement.offsetY};
    }
    if (SceneObject* label = mark->Find("Label"))
      if (auto* text = label->GetComponent<Text>(); text && text->text != m.label) text->text = m.label;
    if (!mark->activeSelf()) mark->SetActive(true);
  }
  // Surplus marks are hidden, not destroyed, for later reuse: going from 3 banners to 1
  // deactivates marks 1 and 2.
  for (int i = count; i < static_cast<int>(marks_.size()); ++i)
    if (marks_[i] && marks_[i]->activeSelf()) marks_[i]->SetActive(false);
  visible_ = count;
}

}  // namespace bv
