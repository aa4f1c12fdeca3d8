/*
 * Checks input scripts, JSON lists of timed events that are fed into Input as a source, and the
 * recorder that writes such a script from live input. Parsing either gives a script or a one-line
 * error naming the file and the event at fault. On playback, each BeginFrame is given the time
 * since the start, not the length of the frame, and releases the events that have fallen due. The
 * last test closes the circle: it records live input, loads the file and compares both runs frame
 * by frame.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputScript.h"

namespace {

using bv::Input;
using bv::InputScript;
using bv::Key;

// A caller that expects failure passes error; without it, a refused text fails the test and shows
// the reason. The result may be null either way.
std::unique_ptr<InputScript> Parse(const std::string& text, std::string* error = nullptr) {
  std::string e;
  auto s = InputScript::Parse(text, "level.json", e);
  if (error) *error = e;
  EXPECT_TRUE(s || error) << e;
  return s;
}

// Frame numbers (1-based, frames of 1/60 s) in which the key went down / up.
struct Trace {
  std::vector<int> down, up;
};

TEST(InputScript, FiresAtTheFirstFrameThatReachesItsTimeInFileOrder) {
  auto script = Parse(R"({"events":[
      {"t":0.5,"down":"Right"},
      {"t":1.5,"up":"right"},
      {"t":0.8,"tap":"Jump","hold":0.3},
      {"t":0.5,"up":"Right"},
      {"t":0.5,"down":"Right"},
      {"t":2.0,"press":"jump_button"},
      {"t":2.2,"release":"jump_button"}]})");
  // The list is not in order of time: the tap at 0.8 s stands before two events at 0.5 s. Playback
  // goes by time, and file order decides between equal times.
  ASSERT_TRUE(script);
  EXPECT_EQ(script->size(), 8u);  // the tap is a down and an up

  bv::Log log;
  Input input;  // systems outlive the world that calls them
  bv::World world(log);
  world.AddSystem(&input);
  // The input takes a plain pointer, so the script must stay alive while frames run.
  input.AddSource(script.get());
  world.time().setTimeScale(0);  // a paused game does not hold the script up

  Trace right, space;
  std::vector<std::pair<int, bool>> buttons;
  bool rightHeldAfter30 = false;
  // 140 frames reach past the last event at 2.2 s, which falls on frame 132.
  for (int f = 1; f <= 140; ++f) {
    world.Frame(1.0 / 60);
    if (input.GetKeyDown(Key::Right)) right.down.push_back(f);
    if (input.GetKeyUp(Key::Right)) right.up.push_back(f);
    if (input.GetKeyDown(Key::Space)) space.down.push_back(f);
    if (input.GetKeyUp(Key::Space)) space.up.push_back(f);
    if (f == 30) rightHeldAfter30 = input.GetKey(Key::Right);
    for (auto& b : input.screenButtonEvents()) {
      EXPECT_EQ(b.name, "jump_button");
      buttons.push_back({f, b.pressed});
    }
  }
  // Frame 30 is at 0.5 s: down, up, down in file order leaves Right held.
  EXPECT_EQ(right.down, (std::vector<int>{30}));
  // The up at 0.5 s falls on frame 30 and the one at 1.5 s on frame 90 (1.5 * 60). The latter is
  // written "right", so the case of key names does not matter.
  EXPECT_EQ(right.up, (std::vector<int>{30, 90}));
  EXPECT_TRUE(rightHeldAfter30);
  // The tap names "Jump", which acts on Space: down at 0.8 * 60 = 48, and up 0.3 s later at 1.1 *
  // 60 = 66.
  EXPECT_EQ(space.down, (std::vector<int>{48}));
  EXPECT_EQ(space.up, (std::vector<int>{66}));
  // A press at 2.0 s is frame 120 and a release at 2.2 s is frame 132.
  EXPECT_EQ(buttons, (std::vector<std::pair<int, bool>>{{120, true}, {132, false}}));
  EXPECT_TRUE(script->finished());
}

TEST(InputScript, TapHoldsByDefaultAndPointersDefaultToTheMouse) {
  auto script = Parse(R"({"events":[{"t":0,"tap":"space"},
      {"t":0,"pointer":"down","x":5,"y":6},{"t":0,"pointer":"move","id":2,"x":7,"y":8}]})");
  ASSERT_TRUE(script);
  Input input;
  input.AddSource(script.get());
  // The first frame is at 0.01 s, so all three events at 0 s are due in it.
  input.BeginFrame(0.01);
  EXPECT_TRUE(input.GetKey(Key::Space));
  ASSERT_EQ(input.pointerEvents().size(), 2u);
  // This event has no id and gets the mouse's; the next one keeps its own id of 2.
  EXPECT_EQ(input.pointerEvents()[0].pointerId, bv::kMousePointerId);
  EXPECT_EQ(input.pointerEvents()[1].pointerId, 2);
  // The hold counts from the tap's time in the script, 0 s, not from the frame at 0.01 s that
  // played it. Just short of the default hold the key is still down, and exactly at it the key
  // goes up.
  input.BeginFrame(InputScript::kDefaultTapHold - 0.001);
  EXPECT_TRUE(input.GetKey(Key::Space));
  input.BeginFrame(InputScript::kDefaultTapHold);
  EXPECT_TRUE(input.GetKeyUp(Key::Space));
}

TEST(InputScript, BadFilesAreRefusedWithFileEventAndFault) {
  // The message is only a part of the expected error, so a case can leave out the file name or the
  // end of the sentence.
  struct Case {
    const char* text;
    const char* message;
  };
  // Event numbers in the messages count from 0: in the case with two events the second one is at
  // fault, hence events[1].
  const Case cases[] = {
      {R"({"events":[)", "level.json: not valid JSON"},
      {R"([1,2])", "level.json: expected an object with an \"events\" list"},
      {R"({"events":[], "speed":2})", "level.json: unexpected field \"speed\""},
      {R"({"events":[{"down":"a"}]})", "level.json: events[0]: needs a number \"t\""},
      {R"({"events":[{"t":"soon","down":"a"}]})", "events[0]: \"t\" must be a number, found string"},
      {R"({"events":[{"t":1,"down":"a"},{"t":-1,"down":"a"}]})", "events[1]: \"t\" must be a time of 0 seconds"},
      {R"({"events":[{"t":1}]})", "events[0]: needs one of \"down\""},
      {R"({"events":[{"t":1,"down":"a","tap":"b"}]})", "events[0]: has both \"down\" and \"tap\""},
      {R"({"events":[{"t":1,"down":"Jmup"}]})", "events[0]: unknown key or button 'Jmup'"},
      {R"({"events":[{"t":1,"down":""}]})", "events[0]: \"down\" must be a non-empty string"},
      {R"({"events":[{"t":1,"down":"a","hold":1}]})", "events[0]: \"hold\" belongs to a \"tap\""},
      {R"({"events":[{"t":1,"tap":"a","hodl":1}]})", "events[0]: unexpected field \"hodl\""},
      {R"({"events":[{"t":1,"tap":"a","hold":-2}]})", "events[0]: \"hold\" must be 0 seconds or more"},
      {R"({"events":[{"t":1,"axis":"gamepad left z","value":1}]})", "events[0]: unknown axis 'gamepad left z'"},
      {R"({"events":[{"t":1,"axis":"gamepad left x","value":3}]})", "events[0]: \"value\" must lie in [-1, 1]"},
      {R"({"events":[{"t":1,"pointer":"click","x":1,"y":1}]})", "events[0]: \"pointer\" must be \"down\""},
      {R"({"events":[{"t":1,"pointer":"down","x":1}]})", "events[0]: needs a number \"y\""},
      {R"({"events":[{"t":1,"pointer":"down","id":-999,"x":1,"y":1}]})", "events[0]: \"id\" must be a whole number"},
      {R"({"events":[7]})", "events[0]: expected an object, found number"},
      {R"({"events":[{"t":1,"press":3}]})", "events[0]: \"press\" must be a non-empty string"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Parse(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.text << "\n  gave: " << error;
    // The error has to stay on one line, so that it can be logged or shown as it is.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(InputScript::Load("/nonexistent/input.json", error));
  EXPECT_EQ(error, "/nonexistent/input.json: cannot open the input file");
}

TEST(InputScript, EndlessFilesAreRefusedNotReadForEver) {
  // The process id in the name keeps test runs at the same time from colliding over the file.
  const std::string fifo = std::filesystem::temp_directory_path() / ("brenvolt-fifo-" + std::to_string(::getpid()));
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Reading /dev/zero never ends, and opening a fifo that nobody writes to blocks, so both must be
  // refused by their file type before any read.
  for (const std::string& path : {std::string("/dev/zero"), fifo}) {
    std::string error;
    EXPECT_FALSE(InputScript::Load(path, error));
    EXPECT_EQ(error, path + ": cannot read the input file (not a regular file)");
  }
  std::filesystem::remove(fifo);
}

// Every distinct screen button name is kept once and looked up in constant time: a script of
// 100,000 names took a quarter of a minute when each was searched among the ones before.
TEST(InputScript, ManyDistinctScreenButtonNamesPlayInTurn) {
  // 100,000 names at 1,000 a frame make 100 frames. Integer division gives the time: name b2500
  // gets t = 2.
  constexpr int kNames = 100000, kPerFrame = 1000;
  std::string text = R"({"events":[)";
  for (int i = 0; i < kNames; ++i)
    text += (i ? "," : "") + std::string(R"({"t":)") + std::to_string(i / kPerFrame) + R"(,"press":"b)" +
            std::to_string(i) + "\"}";
  text += "]}";
  auto script = Parse(text);
  ASSERT_TRUE(script);
  Input input;
  input.AddSource(script.get());
  size_t seen = 0;
  for (int frame = 0; frame < kNames / kPerFrame; ++frame) {
    // The frame number serves as the time in seconds, so each frame releases the names of one
    // second.
    input.BeginFrame(frame);
    ASSERT_EQ(input.screenButtonEvents().size(), static_cast<size_t>(kPerFrame));
    // The names seen so far give the next one's number: frame 2 must begin with b2000.
    EXPECT_EQ(input.screenButtonEvents()[0].name, "b" + std::to_string(seen));
    seen += input.screenButtonEvents().size();
  }
  EXPECT_EQ(seen, static_cast<size_t>(kNames));
}

// What a frame showed, in a form two runs can compare.
std::vector<std::string> Snapshot(const Input& input) {
  // The text holds copies, so it can be kept after the input moves on to its next frame. Numbers
  // carry the six decimals of std::to_string; smaller differences do not show.
  std::vector<std::string> out;
  for (const bv::InputEvent& e : input.frameEvents())
    out.push_back(std::to_string(static_cast<int>(e.type)) + " " + std::string(bv::KeyName(e.key)) + " " +
                  std::to_string(e.value) + " " + std::to_string(e.pointerId) + " " + std::to_string(e.position.x) +
                  "," + std::to_string(e.position.y) + " " + std::string(e.name));
  return out;
}

TEST(InputRecorder, ARecordingReplaysFrameForFrame) {
  auto path = std::filesystem::temp_directory_path() / ("bv_input_recording_" + std::to_string(::getpid()) + ".json");
  std::vector<std::vector<std::string>> live;
  {
    Input input;
    // It has to be listening before the first frame, or the start of the run would be missing from
    // the file.
    bv::InputRecorder recorder(path.string());
    input.AddListener(&recorder);
    for (int f = 1; f <= 40; ++f) {
      if (f == 3) input.FeedKey(Key::Right, true);
      // Down and up within one frame: the replay must bring back both, in this order.
      if (f == 5) input.FeedKey(Key::Space, true), input.FeedKey(Key::Space, false);
      if (f == 7) input.FeedGamepadAxis(bv::GamepadAxis::LeftX, -0.37f);
      if (f == 9) input.FeedPointer(bv::PointerEventType::Down, 0, {101.5f, 33.25f});
      if (f == 10) input.FeedPointer(bv::PointerEventType::Move, 0, {111.5f, 34.f});
      if (f == 12) input.FeedPointer(bv::PointerEventType::Up, 0, {111.5f, 34.f});
      if (f == 20) input.FeedScreenButton("pause_button", true);
      if (f == 21) input.FeedScreenButton("pause_button", false), input.FeedKey(Key::Right, false);
      input.BeginFrame(f / 60.0);
      live.push_back(Snapshot(input));
    }
    std::string error;
    ASSERT_TRUE(recorder.Save(error)) << error;
  }
  std::string error;
  auto script = InputScript::Load(path.string(), error);
  ASSERT_TRUE(script) << error;
  Input replay;
  replay.AddSource(script.get());
  for (int f = 1; f <= 40; ++f) {
    // The same times as in the live run, so each recorded event must fall due in the frame it came
    // from.
    replay.BeginFrame(f / 60.0);
    // Frames count from 1 here, while the list of live snapshots starts at 0.
    EXPECT_EQ(Snapshot(replay), live[static_cast<size_t>(f - 1)]) << "frame " << f;
  }
  std::filesystem::remove(path);

  // The folder does not exist: making the recorder is fine, and the fault is reported by Save.
  bv::InputRecorder unwritable("/nonexistent/dir/rec.json");
  EXPECT_FALSE(unwritable.Save(error));
  EXPECT_EQ(error, "/nonexistent/dir/rec.json: cannot write the input recording");
}

}  // namespace
