/*
 * Runs the Arena scene with the simulated ad network and mediation SDKs and checks that each
 * banner or MREC on show gets one mark, clear of the game's three buttons. The test walks one life
 * cycle in order: nothing shown, four ads loaded and shown, one mark destroyed, all ads hidden. It
 * only tells the SDKs what to show or hide; the marks follow on the next frame, so a Frames(1)
 * comes before each check.
 */
#include <gtest/gtest.h>

#include "platform/sdk/SimulatedAdNetworkSdk.h"
#include "platform/sdk/SimulatedMediationSdk.h"
#include "platform/sdk/card/AdBannerSystem.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/RuntimeFixture.h"

namespace bv {
namespace {

// The comparisons are strict, so rectangles that only share an edge do not overlap: x 0 with width
// 10 against x 10 fails on 10 < 10.
bool Overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class AdBannerTest : public test::RuntimeFixture {};

TEST_F(AdBannerTest, VisibleBannersAndMrecsAreMarkedAtTheirAnchorsClearOfTheOnScreenControlsAndHiddenAgain) {
  LoadScene("Arena");
  auto& banners = *world().Service<AdBannerSystem>();
  Frames(2);
  EXPECT_EQ(banners.visibleMarks(), 0);
  EXPECT_EQ(world().FindObject("AdBanners"), nullptr) << "nothing is made before a banner shows";

  auto& network = *world().Service<SimulatedAdNetworkSdk>();
  auto& mediation = *world().Service<SimulatedMediationSdk>();
  mediation.Initialise();
  Seconds(1);
  // Every bottom anchor at once: the corners are where the controls are.
  std::vector<AdHandle> handles;
  for (BannerAnchor a : {BannerAnchor::Bottom, BannerAnchor::BottomLeft, BannerAnchor::BottomRight}) {
    handles.push_back(network.CreateBanner("banner", BannerSize::AnchoredAdaptive(320), a));
    network.Load(handles.back());
  }
  mediation.CreateMrec("mrec", ScreenPosition::BottomLeft);
  Seconds(1);
  for (AdHandle h : handles) network.Show(h);
  mediation.ShowMrec("mrec");
  Frames(1);
  // Three banners and one MREC make 4; the banner and the MREC that share the bottom left corner
  // each have their own mark.
  EXPECT_EQ(banners.visibleMarks(), 4);
  runtime->ui().Layout(world());

  std::vector<ScreenRect> controls;
  for (const char* name : {"left_button", "right_button", "jump_button"}) {
    SceneObject* button = world().FindObject(name);
    ASSERT_NE(button, nullptr) << name;
    controls.push_back(button->GetComponent<UiRect>()->screenRect());
  }
  SceneObject* root = world().FindObject("AdBanners");
  ASSERT_NE(root, nullptr);
  int marks = 0;
  for (SceneObject* mark : root->children()) {
    // Hidden marks stay as children of the root, so the child count alone would not tell how many
    // are on show.
    if (!mark->activeInHierarchy()) continue;
    ++marks;
    const ScreenRect r = mark->GetComponent<UiRect>()->screenRect();
    EXPECT_GT(r.width, 0);
    for (const ScreenRect& c : controls) EXPECT_FALSE(Overlap(r, c)) << "a mark covers a control";
  }
  EXPECT_EQ(marks, 4);

  // The SDKs' answers are unchanged, yet a mark destroyed under them is made again.
  world().DestroyImmediate(root->children().front());
  Frames(1);
  int shown = 0;
  for (SceneObject* mark : root->children()) shown += mark->activeInHierarchy() ? 1 : 0;
  EXPECT_EQ(shown, 4);

  for (AdHandle h : handles) network.HideBanner(h);
  mediation.HideMrec("mrec");
  Frames(1);
  EXPECT_EQ(banners.visibleMarks(), 0);
  // activeSelf asks the mark itself, so switching off only the root would not pass.
  for (SceneObject* mark : root->children()) EXPECT_FALSE(mark->activeSelf());
}

}  // namespace
}  // namespace bv
