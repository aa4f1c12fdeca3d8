// The game's sprites as SDL_image draws them: every file under content/sprites renders with
// visible pixels, stays inside what its SVG renderer understands, tiles where it is meant to, and
// every outfit is a full set of the same parts. With BRENVOLT_CONTACT_SHEET=/some/file.png the
// contact-sheet test also writes every sprite, the rigged figures, every outfit on the rig and a
// mock level for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/SpriteLibrary.h"
#include "platform/render/backend/OffscreenBackend.h"

namespace bv {
namespace {

namespace fs = std::filesystem;

const std::string kContent = BRENVOLT_SOURCE_CONTENT;

// "sprites/..." paths of every game sprite (the render tests' own fixtures excluded).
std::vector<std::string> GameSprites() {
  // The paths come out sorted because directory iteration has no fixed order; sorting keeps test
  // output and the cells of the contact sheet in the same order from run to run. The generic form
  // uses forward slashes on every platform, which the "test/" prefix check relies on.
  std::vector<std::string> out;
  fs::path root = fs::path(kContent) / "sprites";
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".svg") continue;
    std::string rel = fs::relative(entry.path(), root).generic_string();
    if (rel.rfind("test/", 0) == 0) continue;
    out.push_back("sprites/" + rel);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string ReadText(const std::string& file) {
  // A file that cannot be opened gives an empty string rather than an error; the size test then
  // finds no "<svg" tag and reports the file as not an SVG.
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The opening tags of `element` ("<svg", "<linearGradient") in the text.
std::vector<std::string> Tags(const std::string& text, const std::string& element) {
  // This is a plain text scan, not an XML parse: a tag runs from the element name to the next '>',
  // so a '>' inside an attribute value would cut it short. An unfinished last tag ends the scan.
  // Closing tags do not match, since they begin with "</".
  std::vector<std::string> out;
  for (size_t at = text.find(element); at != std::string::npos; at = text.find(element, at + 1)) {
    size_t end = text.find('>', at);
    if (end == std::string::npos) break;
    out.push_back(text.substr(at, end - at + 1));
  }
  return out;
}

// An attribute's value in a tag; empty when it is absent.
std::string Attribute(const std::string& tag, const std::string& name) {
  // The leading space and the trailing =" make the name match whole, so asking for "width" does
  // not pick up stroke-width. Only double-quoted attributes with a space before them are found;
  // anything else reads as absent.
  std::string key = " " + name + "=\"";
  size_t at = tag.find(key);
  if (at == std::string::npos) return {};
  at += key.size();
  size_t end = tag.find('"', at);
  return end == std::string::npos ? std::string() : tag.substr(at, end - at);
}

SpriteHandle LoadOrFail(SpriteLibrary& sprites, const std::string& path) {
  std::string error;
  SpriteHandle s = sprites.Load(kContent, path, {}, &error);
  // The check is non-fatal and the handle is returned either way, so one bad sprite is reported by
  // path and a looping test can skip it and still examine the rest.
  EXPECT_TRUE(s && s->valid()) << path << ": " << error;
  return s;
}

// The sprite alone at `scale` on a transparent surface of its drawn size.
PixelBuffer DrawAlone(const Sprite& sprite, float scale) {
  PixelBuffer pixels;
  // Sizes are rounded to whole pixels and never fall below 1, so a very thin sprite still gets a
  // surface: 100 px at 0.6 gives 60, while 0.4 px would round to 0 and becomes 1. The sprite is
  // then stretched to exactly that surface.
  int w = std::max(1, static_cast<int>(std::lround(sprite.pixelSize().x * scale)));
  int h = std::max(1, static_cast<int>(std::lround(sprite.pixelSize().y * scale)));
  std::string error;
  auto backend = OffscreenBackend::Create(w, h, &error);
  EXPECT_TRUE(backend) << error;
  // A fatal gtest assertion needs a function returning void, so this one records the failure with
  // EXPECT and leaves early by hand.
  if (!backend) return pixels;
  backend->Clear(Color::Clear());
  EXPECT_TRUE(backend->DrawSprite(sprite, {0, 0, static_cast<float>(w), static_cast<float>(h)}, {}))
      << sprite.path() << " at scale " << scale;
  backend->Present();
  EXPECT_TRUE(backend->ReadPixels(pixels)) << backend->lastError();
  return pixels;
}

double CoveredFraction(const PixelBuffer& p) {
  // An empty buffer counts as nothing covered, which avoids dividing zero by zero and makes the
  // coverage check fail as it should.
  if (p.width == 0 || p.height == 0) return 0;
  size_t covered = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) covered += p.At(x, y).a > 16;
  // Pixels with alpha 16 or less are not counted, so a faint haze does not pass for a drawn shape.
  // The width is widened to double before the multiplication, so the area is not computed in int.
  return static_cast<double>(covered) / (static_cast<double>(p.width) * p.height);
}

TEST(ContentSprites, EveryGameSpriteRendersAtItsSizeAndAtPhoneScale) {
  SpriteLibrary library;
  std::vector<std::string> sprites = GameSprites();
  // Without this floor an empty or misplaced folder would give the loop nothing to do and the test
  // would pass.
  ASSERT_GT(sprites.size(), 40u) << "the game's sprite set is missing";
  for (const std::string& path : sprites) {
    SCOPED_TRACE(path);
    std::vector<std::string> root = Tags(ReadText(kContent + "/" + path), "<svg");
    ASSERT_FALSE(root.empty()) << "not an SVG";
    std::string width = Attribute(root[0], "width"), height = Attribute(root[0], "height");
    ASSERT_FALSE(width.empty() || height.empty()) << "needs a width and height in pixels";
    // The comparison is textual: width "100" and height "50" need exactly "0 0 100 50". That makes
    // one drawing unit one pixel, so coordinates inside the SVG can be read as pixels of the
    // sprite.
    EXPECT_EQ(Attribute(root[0], "viewBox"), "0 0 " + width + " " + height);
    SpriteHandle sprite = LoadOrFail(library, path);
    if (!sprite || !sprite->valid()) continue;
    EXPECT_EQ(sprite->pixelSize().x, std::stof(width));
    EXPECT_EQ(sprite->pixelSize().y, std::stof(height));
    // Natural size, and the size a phone shows a 100 px unit at (about 60 px).
    for (float scale : {1.f, 0.6f}) {
      // The limit is a share of the area: a 100 by 100 sprite needs more than 200 visible pixels
      // at scale 1, and more than 72 of its 3600 at scale 0.6.
      double covered = CoveredFraction(DrawAlone(*sprite, scale));
      EXPECT_GT(covered, 0.02) << "almost nothing drawn at scale " << scale;
    }
  }
}

// What nanosvg (inside SDL_image) ignores or misdraws would silently drop parts of a sprite.
TEST(ContentSprites, UseOnlyWhatTheSvgRendererDraws) {
  // Tokens are searched for anywhere in the file, so one inside an XML comment fails too.
  // "clipPath" has no bracket and therefore matches wherever the word occurs, and "<text" also
  // catches longer names that start the same way.
  const char* unsupported[] = {"<filter", "<text",  "<mask",  "clipPath", "<use",
                               "<image",  "<style", "style=", "<pattern", "<foreignObject"};
  for (const std::string& path : GameSprites()) {
    SCOPED_TRACE(path);
    std::string text = ReadText(kContent + "/" + path);
    for (const char* token : unsupported) EXPECT_EQ(text.find(token), std::string::npos) << token;
    std::vector<std::string> gradients = Tags(text, "<linearGradient");
    for (const std::string& tag : Tags(text, "<radialGradient")) gradients.push_back(tag);
    for (const std::string& tag : gradients) {
      // Gradients in user space may use plain numbers. For the others each listed attribute must
      // be absent or end in a percent sign: "50%" passes, "0.5" fails.
      if (Attribute(tag, "gradientUnits") == "userSpaceOnUse") continue;
      for (const char* name : {"x1", "y1", "x2", "y2", "cx", "cy", "r"}) {
        std::string v = Attribute(tag, name);
        EXPECT_TRUE(v.empty() || v.back() == '%') << "bare-number gradient is ignored: " << tag;
      }
    }
  }
}

// Left and right columns (and top and bottom rows for blocks that stack) must meet their copy.
TEST(ContentSprites, RepeatingPiecesMeetTheirNeighbours) {
  SpriteLibrary library;
  struct Case {
    const char* path;
    bool vertical;
  };
  const Case cases[] = {
      {"sprites/tiles/ground_grass.svg", false},   {"sprites/tiles/ground_grass_4x1.svg", false},
      {"sprites/tiles/ground_soil.svg", true},     {"sprites/tiles/wall_stone.svg", true},
      {"sprites/tiles/wall_stone_top.svg", false}, {"sprites/tiles/monkeybar_bar.svg", false},
      {"sprites/tiles/spikes.svg", false},         {"sprites/tiles/tile_slow.svg", false},
      {"sprites/background/hills_far.svg", false}, {"sprites/background/hills_near.svg", false},
  };
  auto close = [](Rgba8 a, Rgba8 b) {
    // The four channel differences are added up, alpha included, so small shifts from antialiasing
    // pass: 14 in each channel makes 56 and is close, 15 in each makes 60 and is not.
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) + std::abs(a.a - b.a) < 60;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    SpriteHandle sprite = LoadOrFail(library, c.path);
    if (!sprite || !sprite->valid()) continue;
    PixelBuffer p = DrawAlone(*sprite, 1);
    int mismatched = 0;
    // When two copies stand side by side, the last column of one touches the first column of the
    // next, so those two are compared row by row within a single drawing.
    for (int y = 0; y < p.height; ++y) mismatched += !close(p.At(0, y), p.At(p.width - 1, y));
    // Integer division sets the allowance at one row in fifty: a 100 px high sprite may differ in
    // 2 rows, one under 50 px in none.
    EXPECT_LE(mismatched, p.height / 50) << "left and right edges differ in " << mismatched << " rows";
    if (!c.vertical) continue;
    mismatched = 0;
    for (int x = 0; x < p.width; ++x) mismatched += !close(p.At(x, 0), p.At(x, p.height - 1));
    EXPECT_LE(mismatched, p.width / 50) << "top and bottom edges differ in " << mismatched << " columns";
  }
}

// An outfit swaps the sprites of one figure, part by part, so every outfit needs every part at
// the size the figure's pivots were set for.
int OutfitCount() {
  // Outfits are counted from 0 up to the first number with no head sprite, so the numbering must
  // have no gaps: with 0 to 3 and 5 present the answer is 4, and outfit 5 would be neither checked
  // nor drawn.
  int outfits = 0;
  while (fs::exists(kContent + "/sprites/character/outfit" + std::to_string(outfits) + "_head.svg")) ++outfits;
  return outfits;
}

TEST(ContentSprites, EveryOutfitIsAFullSetOfTheSameParts) {
  SpriteLibrary library;
  const char* parts[] = {"head", "torso", "upperarm", "forearm", "thigh", "shin", "foot"};
  const int outfits = OutfitCount();
  ASSERT_GE(outfits, 8);
  for (const char* part : parts) {
    // Outfit 0 is the reference the others are measured against, so changing the size of one of
    // its parts means changing that part in every outfit.
    SpriteHandle base = LoadOrFail(library, std::string("sprites/character/outfit0_") + part + ".svg");
    for (int i = 1; i < outfits; ++i) {
      std::string path = "sprites/character/outfit" + std::to_string(i) + "_" + part + ".svg";
      SCOPED_TRACE(path);
      SpriteHandle s = LoadOrFail(library, path);
      if (!s || !base) continue;
      EXPECT_EQ(s->pixelSize(), base->pixelSize());
    }
  }
}

// ---------------------------------------------------------------- contact sheet (on request)

class Sheet {
 public:
  // A constructor cannot return a failure, so it records one and leaves the backend null. Test the
  // sheet with its bool conversion before drawing, since the drawing methods use the backend
  // unchecked.
  Sheet(int w, int h) {
    std::string error;
    backend_ = OffscreenBackend::Create(w, h, &error);
    EXPECT_TRUE(backend_) << error;
  }
  OffscreenBackend* operator->() { return backend_.get(); }
  explicit operator bool() const { return backend_ != nullptr; }

  const Sprite& Get(const std::string& path) {
    // The map lookup inserts an empty handle the first time a path is asked for, and the load then
    // fills it. Figures draw the same parts many times, and later calls reuse the cached handle.
    auto& s = cache_[path];
    if (!s) s = LoadOrFail(library_, path);
    return *s;
  }
  // Top-left placement at `scale`.
  void At(const std::string& path, float x, float y, float scale = 1, float width = 0, float height = 0) {
    const Sprite& s = Get(path);
    // A positive width or height replaces the scaled size on that axis alone; zero means "use the
    // scale". The sky is stretched over a whole scene this way.
    float w = width > 0 ? width : s.pixelSize().x * scale, h = height > 0 ? height : s.pixelSize().y * scale;
    backend_->DrawSprite(s, {x, y, w, h}, {});
  }
  void Centred(const std::string& path, float cx, float cy, float scale = 1) {
    const Sprite& s = Get(path);
    At(path, cx - s.pixelSize().x * scale / 2, cy - s.pixelSize().y * scale / 2, scale);
  }

  // A body part with its pivot (pixels from the bottom-left) on `joint`, turned `degrees`
  // clockwise; returns where the part's next joint (pixels from the top-left) lands.
  Vector2 Part(const std::string& path, Vector2 joint, float degrees, Vector2 pivot, Vector2 next, float scale,
               Color tint = Color::White()) {
    const Sprite& s = Get(path);
    Vector2 size = s.pixelSize();
    // Pivots are measured up from the bottom edge, but the screen and `next` count down from the
    // top, so the pivot is flipped here before the two are combined.
    Vector2 pivotTopLeft{pivot.x, size.y - pivot.y};
    ScreenRect dest{joint.x - pivotTopLeft.x * scale, joint.y - pivotTopLeft.y * scale, size.x * scale, size.y * scale};
    DrawOptions o;
    o.rotation = degrees;
    // The backend is given the pivot as a fraction of the drawn rectangle, so the part turns about
    // the joint whatever the scale.
    o.pivot = {pivotTopLeft.x / size.x, pivotTopLeft.y / size.y};
    o.color = tint;
    backend_->DrawSprite(s, dest, o);
    // With y growing downwards this rotation is clockwise for positive angles. A next joint 10 px
    // below the pivot, turned 90 degrees, lands at joint.x - 10 and the same y; limbs with
    // negative angles therefore swing to the right.
    float a = degrees * 3.14159265f / 180, c = std::cos(a), sn = std::sin(a);
    Vector2 d = (next - pivotTopLeft) * scale;
    return {joint.x + d.x * c - d.y * sn, joint.y + d.x * sn + d.y * c};
  }

 private:
  std::unique_ptr<OffscreenBackend> backend_;
  SpriteLibrary library_;
  std::map<std::string, SpriteHandle> cache_;
};

// Joint angles in degrees, clockwise on screen; a limb at 0 hangs straight down.
struct Pose {
  // Head, forearm and shin angles are added to those of the torso, upper arm and thigh. Upper
  // arms, thighs and feet are measured from the screen's vertical, so leaning the torso moves the
  // shoulder without turning the arms.
  float torso, head, backUpper, backFore, frontUpper, frontFore, backThigh, backShin, backFoot, frontThigh, frontShin,
      frontFoot;
};

// Pivots and next joints as content/sprites/README.md gives them.
void DrawFigure(Sheet& sheet, int outfit, Vector2 hip, const Pose& p, float scale) {
  std::string pre = "sprites/character/outfit" + std::to_string(outfit) + "_";
  const Color back{0.78f, 0.8f, 0.86f, 1};
  auto arm = [&](float upper, float fore, Vector2 shoulder, Color tint) {
    // The upper arm's returned joint is the elbow on which the forearm is placed. The forearm's
    // own result is dropped, so its last point has no effect; the same goes for the foot, torso
    // and head.
    Vector2 elbow = sheet.Part(pre + "upperarm.svg", shoulder, upper, {8, 30}, {8, 30}, scale, tint);
    sheet.Part(pre + "forearm.svg", elbow, upper + fore, {7, 33}, {7, 33}, scale, tint);
  };
  auto leg = [&](float thigh, float shin, float foot, Color tint) {
    // In kRun the back thigh at 35 and shin at 55 draw the shin at 90 degrees, while the foot
    // stays at its own 30.
    Vector2 knee = sheet.Part(pre + "thigh.svg", hip, thigh, {9, 31}, {9, 31}, scale, tint);
    Vector2 ankle = sheet.Part(pre + "shin.svg", knee, thigh + shin, {8, 32}, {8, 32}, scale, tint);
    sheet.Part(pre + "foot.svg", ankle, foot, {9, 11}, {9, 5}, scale, tint);
  };
  // Where the torso's joints land: draw it once to learn them, in the right order below.
  float a = p.torso * 3.14159265f / 180;
  auto torsoPoint = [&](Vector2 fromTopLeft) {
    // This repeats the rotation in Sheet::Part without drawing, because the back arm needs the
    // shoulder before the torso is painted. The 52 is the torso's pivot from the top and must
    // agree with the 10 from the bottom passed below, which holds for a torso 62 px high. Upright
    // at scale 1.4, the shoulder lands 40 * 1.4 = 56 px above the hip.
    Vector2 d = (fromTopLeft - Vector2{16, 52}) * scale;
    return Vector2{hip.x + d.x * std::cos(a) - d.y * std::sin(a), hip.y + d.x * std::sin(a) + d.y * std::cos(a)};
  };
  Vector2 shoulder = torsoPoint({16, 12}), neck = torsoPoint({16, 3});
  // Later parts cover earlier ones, so the order of these calls is the depth order. It is the same
  // back-to-front order that kParts lists for the player prefab.
  arm(p.backUpper, p.backFore, shoulder, back);
  leg(p.backThigh, p.backShin, p.backFoot, back);
  sheet.Part(pre + "torso.svg", hip, p.torso, {16, 10}, {16, 3}, scale);
  leg(p.frontThigh, p.frontShin, p.frontFoot, Color::White());
  sheet.Part(pre + "head.svg", neck, p.torso + p.head, {30, 6}, {30, 6}, scale);
  arm(p.frontUpper, p.frontFore, shoulder, Color::White());
}

// Values are matched to the fields of Pose by position and all are floats, so reordering the
// fields would still compile and quietly bend the wrong joints.
const Pose kStand{0, 0, 8, -6, -8, -10, 4, 0, 0, -4, 2, 0};
const Pose kRun{12, -8, 50, -70, -55, -80, 35, 55, 30, -50, 40, -20};
const Pose kHang{0, -5, 165, 5, 175, 0, 10, 20, 10, -15, 25, 0};

// "/tmp/sheet.png" + "_scene" is "/tmp/sheet_scene.png".
std::string Suffixed(std::string file, const std::string& suffix) {
  // A name without a lower-case ".png" ending, or consisting of nothing else, gets the suffix at
  // its very end.
  size_t at = file.size() > 4 && file.ends_with(".png") ? file.size() - 4 : file.size();
  return file.insert(at, suffix);
}

TEST(ContentSprites, ContactSheet) {
  const char* out = std::getenv("BRENVOLT_CONTACT_SHEET");
  if (!out || !*out) GTEST_SKIP() << "set BRENVOLT_CONTACT_SHEET=/path/sheet.png to write the sheet";
  std::vector<std::string> sprites = GameSprites();
  const int cell = 170, columns = 10;
  // Rounds up so that a part-filled last row is kept: 41 sprites give (41 + 9) / 10 = 5 rows.
  int rows = static_cast<int>((sprites.size() + columns - 1) / columns);
  int figuresTop = rows * cell;
  Sheet sheet(columns * cell, figuresTop + 280);
  ASSERT_TRUE(sheet);
  sheet->Clear(Color::FromBytes(0x6d, 0x7a, 0x8c));
  for (size_t i = 0; i < sprites.size(); ++i) {
    // The row uses integer division before the cast: sprite 23 goes to column 3, row 2, at x 510
    // and y 340.
    float x = static_cast<float>(i % columns) * cell, y = static_cast<float>(i / columns) * cell;
    sheet->FillRect({x + 2, y + 2, cell - 4.f, cell - 4.f}, Color::FromBytes(0x80, 0x8e, 0xa0));
    const Sprite& s = sheet.Get(sprites[i]);
    // The longer side is fitted to 154 px, leaving 8 px free on each side of the cell, but nothing
    // is enlarged beyond double: a 100 px sprite is drawn at 1.54, a 32 px one at 2.
    float scale = std::min(2.f, (cell - 16.f) / std::max(s.pixelSize().x, s.pixelSize().y));
    sheet.Centred(sprites[i], x + cell / 2.f, y + cell / 2.f, scale);
  }
  for (int outfit = 0; outfit < 3; ++outfit) {
    float x = 120.f + outfit * 560.f, hip = static_cast<float>(figuresTop) + 130;
    DrawFigure(sheet, outfit, {x, hip}, kStand, 1.4f);
    DrawFigure(sheet, outfit, {x + 170, hip}, kRun, 1.4f);
    DrawFigure(sheet, outfit, {x + 340, hip + 40}, kHang, 1.4f);
  }
  ASSERT_TRUE(sheet->SaveScreenshot(out)) << sheet->lastError();

  // A mock level at a phone-like 60 px per unit, to judge the pieces together.
  Sheet scene(1280, 720);
  ASSERT_TRUE(scene);
  const float u = 60, s = u / 100;
  // Nothing sorts the scene by depth, so the sky must come first and the figures last.
  scene.At("sprites/background/sky.svg", 0, 0, 1, 1280, 720);
  scene.At("sprites/background/cloud_0.svg", 120, 60, 0.9f);
  scene.At("sprites/background/cloud_1.svg", 620, 110, 0.7f);
  scene.At("sprites/background/cloud_2.svg", 980, 40, 0.8f);
  // The step equals a picture width of 2048 px at the same scale, so the copies meet edge to edge;
  // two of them, at -300 and about 1134, cover the 1280 px.
  for (float x = -300; x < 1280; x += 2048 * 0.7f) scene.At("sprites/background/hills_far.svg", x, 240, 0.7f);
  for (float x = -900; x < 1280; x += 2048 * 0.8f) scene.At("sprites/background/hills_near.svg", x, 330, 0.8f);
  // This is the y of the ground's top edge, 600. Since y grows downwards, subtracting n * u places
  // something n units above the ground.
  const float ground = 720 - 2 * u;
  for (int i = 0; i < 6; ++i) scene.At("sprites/tiles/ground_grass_4x1.svg", i * 4 * u, ground, s);
  for (int i = 0; i < 22; ++i) scene.At("sprites/tiles/ground_soil.svg", i * u, ground + u, s);
  for (int i = 0; i < 3; ++i) scene.At("sprites/tiles/wall_stone.svg", 13 * u, ground - (i + 1) * u, s);
  scene.At("sprites/tiles/wall_stone_top.svg", 13 * u, ground - 4 * u, s);
  for (int i = 0; i < 3; ++i) scene.At("sprites/tiles/spikes.svg", (9 + i) * u, ground - u / 2, s);
  scene.At("sprites/tiles/platform_wood.svg", 8 * u, ground - 3.2f * u, s);
  scene.At("sprites/tiles/bounce_pad.svg", 6 * u, ground - u / 2, s);
  for (int i = 0; i < 4; ++i) scene.At("sprites/tiles/monkeybar_bar.svg", (15 + i) * u, ground - 3 * u, s);
  scene.At("sprites/tiles/monkeybar_post.svg", 14.75f * u, ground - 3 * u, s);
  scene.At("sprites/tiles/monkeybar_post.svg", 18.95f * u, ground - 3 * u, s);
  scene.At("sprites/items/portal_start.svg", 0.6f * u, ground - 2 * u, s);
  scene.At("sprites/items/portal_end.svg", 19.6f * u, ground - 2 * u, s);
  scene.At("sprites/items/checkpoint_off.svg", 12.3f * u, ground - 1.5f * u, s);
  scene.At("sprites/items/checkpoint_on.svg", 4.6f * u, ground - 1.5f * u, s);
  scene.At("sprites/items/sign.svg", 3 * u, ground - 1.2f * u, s);
  for (int i = 0; i < 4; ++i)
    scene.At("sprites/items/coin_" + std::to_string(i) + ".svg", (8.3f + i * 0.7f) * u, ground - 4.3f * u, s);
  scene.At("sprites/items/magnet.svg", 16 * u, ground - 1.2f * u, s);
  scene.At("sprites/effects/dust_1.svg", 2.3f * u, ground - 0.5f * u, s);
  scene.At("sprites/effects/sparkle_1.svg", 10.6f * u, ground - 4.6f * u, s);
  DrawFigure(scene, 0, {2.8f * u, ground - 0.95f * u}, kRun, s);
  DrawFigure(scene, 1, {16.7f * u, ground - 1.95f * u}, kHang, s);
  DrawFigure(scene, 2, {9.5f * u, ground - 3.72f * u}, kStand, s);
  ASSERT_TRUE(scene->SaveScreenshot(Suffixed(out, "_scene"))) << scene->lastError();

  // The rig up close: joints that open or parts that sit wrong show here.
  Sheet rig(1500, 620);
  ASSERT_TRUE(rig);
  rig->Clear(Color::FromBytes(0xe8, 0xee, 0xf4));
  for (int outfit = 0; outfit < 3; ++outfit) {
    float x = 90.f + outfit * 500.f;
    // Three times natural size turns a one-pixel misfit at a joint into three pixels.
    DrawFigure(rig, outfit, {x, 330}, kStand, 3);
    DrawFigure(rig, outfit, {x + 230, 330}, kRun, 3);
  }
  ASSERT_TRUE(rig->SaveScreenshot(Suffixed(out, "_rig"))) << rig->lastError();

  // Every outfit of the shop side by side: standing, running and hanging, then running at phone
  // scale over the sky, where each must still read as its own character.
  const int outfits = OutfitCount();
  const float column = 250;
  // The width follows the number of outfits found, so a new outfit widens the sheet by one column;
  // eight make it 2040 px.
  Sheet dressed(static_cast<int>(outfits * column) + 40, 780);
  ASSERT_TRUE(dressed);
  dressed->Clear(Color::FromBytes(0xe8, 0xee, 0xf4));
  // The sky strip has to be painted before the loop, because the small running figures at the
  // bottom are drawn over it.
  dressed.At("sprites/background/sky.svg", 0, 600, 1, outfits * column + 40, 180);
  for (int outfit = 0; outfit < outfits; ++outfit) {
    float x = 90.f + outfit * column;
    DrawFigure(dressed, outfit, {x, 200}, kStand, 1.4f);
    DrawFigure(dressed, outfit, {x + 110, 200}, kRun, 1.4f);
    DrawFigure(dressed, outfit, {x + 55, 430}, kHang, 1.4f);
    DrawFigure(dressed, outfit, {x + 55, 735}, kRun, 0.69f);
  }
  ASSERT_TRUE(dressed->SaveScreenshot(Suffixed(out, "_outfits"))) << dressed->lastError();
}

}  // namespace
}  // namespace bv
