#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/render/SpriteLibrary.h"
#include "platform/render/backend/WindowBackend.h"
#include "tests/platform/render/RenderTestSupport.h"

namespace bv {
namespace {

// Without a display SDL's dummy video driver gives a window that only the software renderer can
// draw into: the fallback path, with reads before Present and a screenshot asked between frames.
TEST(RenderWindowBackend, DrawsReadsBackAndTakesScreenshotsOnTheDummyDriver) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  std::string error;
  auto window = WindowBackend::Create({"test", 320, 200, false, false}, &error);
  if (!window) GTEST_SKIP() << "no window: " << error;
  EXPECT_EQ(window->width(), 320);
  EXPECT_EQ(window->height(), 200);
  EXPECT_FALSE(window->rendererName().empty());

  SpriteLibrary sprites;
  auto sprite = sprites.Load(test::kContent, "sprites/test/square.svg");
  window->Clear(Color::Black());
  window->DrawSprite(*sprite, {10, 20, 50, 50}, {{0, 1, 0, 1}});
  window->FillRect({200, 100, 20, 20}, {0, 0, 1, 1});
  PixelBuffer pixels;
  ASSERT_TRUE(window->ReadPixels(pixels)) << window->lastError();
  EXPECT_EQ(pixels.At(35, 45), test::kGreen);
  EXPECT_EQ(pixels.At(210, 110), test::kBlue);
  EXPECT_EQ(pixels.At(100, 100), test::kBlack);

  std::string path = testing::TempDir() + "render_window_shot.png";
  std::filesystem::remove(path);
  window->Present();
  EXPECT_TRUE(window->SaveScreenshot(path));
  EXPECT_FALSE(std::filesystem::exists(path)) << "between frames it waits for the next frame";
  window->Clear({1, 0, 0, 1});
  window->Present();
  EXPECT_TRUE(std::filesystem::exists(path));
  window->ToggleFullscreen();  // must not fail or crash without a display
}

}  // namespace
}  // namespace bv
