#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ContentMemo.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "tests/platform/content/TempContent.h"
#include "tests/support/FakeBindContext.h"

namespace {

using FakeBind = bv::test::FakeBindContext;

// Settings name clips by content path, as in "sfx_jump": "audio/jump.wav".
TEST(AudioClip, ReadsContentPathsAndRejectsUnusableOnes) {
  bv::Log log;
  bv::World world(log);
  auto* source = world.CreateObject("speaker")->AddComponent<bv::AudioSource>();
  const bv::FieldInfo* field = bv::AudioSource::StaticType().FindField("clip");
  ASSERT_NE(field, nullptr);
  const std::string root = BRENVOLT_SOURCE_CONTENT;

  struct Case {
    nlohmann::json value;
    const char* error;  // nullptr: accepted
  };
  const Case cases[] = {
      {"audio/jump.wav", nullptr},
      {"audio/./music_menu.ogg", nullptr},
      {nullptr, nullptr},
      {"", nullptr},
      {"audio/nothing_here.wav", "audio clip 'audio/nothing_here.wav' not found in "},
      {"audio/jump.mp3", "audio clip 'audio/jump.mp3' is not a .wav or .ogg file"},
      {"../content/audio/jump.wav", "audio clip '../content/audio/jump.wav' points outside the content folder"},
      {"/etc/passwd.wav", "audio clip '/etc/passwd.wav' must be a path relative to the content folder"},
      {42, "expected an audio clip path, found number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.dump());
    FakeBind ctx(world, root);
    source->setClip(bv::AudioClip(root, "audio/coin.wav"));
    const bool ok = field->read(*source, c.value, ctx);
    if (!c.error) {
      EXPECT_TRUE(ok);
      EXPECT_TRUE(ctx.errors.empty());
      const bool none = c.value.is_null() || c.value == "";
      EXPECT_EQ(source->clip().empty(), none);
      if (!none) {
        EXPECT_EQ(field->write(*source), c.value);
      }
      continue;
    }
    EXPECT_FALSE(ok);
    ASSERT_EQ(ctx.errors.size(), 1u);
    EXPECT_EQ(ctx.errors[0].rfind(c.error, 0), 0u) << ctx.errors[0];
    EXPECT_EQ(source->clip().path(), "audio/coin.wav");  // a refused value leaves the setting alone
  }
}

// With a memo (the content library's), a clip that passed its check is taken as it was on later
// reads, even if its file has gone since (the device then fails to play it); a clip that failed is
// checked again, so it is found once its file is there. Clearing the memo checks afresh.
TEST(AudioClip, AClipThatPassedItsCheckIsRememberedAndOneThatFailedIsCheckedAgain) {
  bv::test::TempContent files;
  bv::Log log;
  bv::World world(log);
  auto* source = world.CreateObject("speaker")->AddComponent<bv::AudioSource>();
  const bv::FieldInfo* field = bv::AudioSource::StaticType().FindField("clip");
  ASSERT_NE(field, nullptr);
  bv::ContentMemo memo;
  auto read = [&](const char* path) {
    FakeBind ctx(world, files.root());
    ctx.memoStore = &memo;
    return field->read(*source, path, ctx) ? std::string() : ctx.errors.at(0);
  };
  const std::string missing = "audio clip 'audio/late.wav' not found in " + files.root();
  EXPECT_EQ(read("audio/late.wav"), missing);
  files.Write("audio/late.wav", "RIFF");
  EXPECT_EQ(read("audio/late.wav"), "");
  EXPECT_EQ(source->clip().file(), files.root() + "/audio/late.wav");
  files.Remove("audio/late.wav");
  EXPECT_EQ(read("audio/late.wav"), "");
  memo.Clear();
  EXPECT_EQ(read("audio/late.wav"), missing);
}

}  // namespace
