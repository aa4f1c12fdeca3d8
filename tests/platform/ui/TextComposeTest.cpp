// Numbers composed from glyphs rendered once are the pixels SDL_ttf renders for the whole string,
// in both weights of the display face and the fallback, at the sizes the interface uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/ui/backend/TtfTextRasterizer.h"
#include "tests/support/AllocationCounter.h"

namespace bv {
namespace {

TEST(TextCompose, ComposedNumbersAreThePixelsSdlTtfRenders) {
  TtfTextRasterizer composed, plain;
  plain.setComposing(false);
  std::vector<std::string> texts;
  for (int n = 0; n < 1200; n += 7) texts.push_back(std::to_string(n));
  for (const char* t : {"12 / 50", "45%", "-3", "+10", "1,234.5", "0:59", "111", "7 7", "  4"}) texts.push_back(t);
  struct Face {
    const char* name;
    bool display;
  };
  for (const Face face : {Face{"display", true}, Face{"fallback", false}}) {
    if (face.display) {
      composed.UseDisplayFonts(BRENVOLT_SOURCE_CONTENT "/fonts");
      plain.UseDisplayFonts(BRENVOLT_SOURCE_CONTENT "/fonts");
    } else {
      composed.UseDisplayFonts("");
      plain.UseDisplayFonts("");
    }
    const uint64_t before = composed.composedCount();
    for (int size : {9, 14, 21, 28, 36, 53, 80})
      for (bool bold : {false, true})
        for (const std::string& text : texts) {
          TextStyle style;
          style.pixelSize = size;
          style.bold = bold;
          TextBitmap a, b;
          std::string error;
          ASSERT_TRUE(composed.Render(text, style, a, &error)) << error;
          ASSERT_TRUE(plain.Render(text, style, b, &error)) << error;
          ASSERT_EQ(a.width, b.width) << face.name << " '" << text << "' at " << size << (bold ? " bold" : "");
          ASSERT_EQ(a.height, b.height) << face.name << " '" << text << "' at " << size;
          ASSERT_TRUE(a.rgba == b.rgba) << face.name << " '" << text << "' at " << size << (bold ? " bold" : "");
        }
    // Most strings take the composed path (a pair SDL_ttf kerns goes to SDL_ttf, and is still equal).
    EXPECT_GT(composed.composedCount() - before, 7u * 2u * texts.size() / 2) << face.name;
  }
}

// A counter that changes every frame: once the font has shown its first number, every other
// number is laid out from the glyphs it knows, into the bitmap's room, without an allocation.
TEST(TextCompose, AfterItsFirstNumberAFontComposesEveryOtherWithoutAllocating) {
  if (!test::AllocationCounter::available()) GTEST_SKIP() << "allocation counting is off in this build";
  TtfTextRasterizer rasterizer;
  rasterizer.UseDisplayFonts(BRENVOLT_SOURCE_CONTENT "/fonts");
  TextStyle style;
  style.pixelSize = 40;
  TextBitmap out;
  out.rgba.reserve(1 << 20);
  std::string error;
  ASSERT_TRUE(rasterizer.Render("0", style, out, &error)) << error;
  char text[16];
  size_t worst = 0;
  for (int n = 1; n < 10000; n += 13) {
    const int length = std::snprintf(text, sizeof text, "%d", n);
    test::AllocationCounter counter;
    ASSERT_TRUE(rasterizer.Render(std::string_view(text, static_cast<size_t>(length)), style, out, &error));
    worst = std::max(worst, counter.count());
  }
  EXPECT_EQ(worst, 0u);
}

TEST(TextCompose, WordsAndWrappedTextStayWithSdlTtf) {
  TtfTextRasterizer composed;
  composed.UseDisplayFonts(BRENVOLT_SOURCE_CONTENT "/fonts");
  TextStyle style;
  style.pixelSize = 24;
  TextBitmap out;
  std::string error;
  ASSERT_TRUE(composed.Render("LEVEL 3", style, out, &error)) << error;
  ASSERT_TRUE(composed.Render("12\n34", style, out, &error)) << error;
  style.wrapWidth = 200;
  ASSERT_TRUE(composed.Render("12 34", style, out, &error)) << error;
  EXPECT_EQ(composed.composedCount(), 0u);
}

}  // namespace
}  // namespace bv
