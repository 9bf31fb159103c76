// The application object's demo: a scripted run recorded, written, read back
// and replayed; the effect of every event in playback; pacing and the end of
// the stream; values that pass through the stream; the player's controls.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/AppBase.h"
#include "app/demo/DemoDialog.h"
#include "app/demo/DemoEvents.h"
#include "app/demo/DemoFile.h"
#include "app/http/HttpTransfer.h"
#include "app/window/MainWindowLogic.h"
#include "app/settings/Registry.h"
#include "app/widgets/WidgetManager.h"
#include "render/graphics/Graphics.h"
#include "render/image/memory/MemoryImage.h"
#include "tests/platform/TempFolder.h"
#include "tests/app/demo/demo_test_messages.h"
#include "tests/app/widgets/WidgetFakes.h"

namespace Orvo {
namespace {

using platform::Message;
namespace fs = std::filesystem;

using platform_test::TempFolder;

using demo_test::Plain;
using demo_test::Pointer;

// An application whose shut-down writes one setting, as the real one does.
class ScriptApp : public OrvoAppBase {
 public:
  // Drawn at the size start-up chooses on a 4:3 desktop, which a recording
  // keeps and its replay takes.
  ScriptApp() {
    mWidth = 1024;
    mHeight = 768;
  }
  // The first call does the work and later ones return at the guard, so a single registry write is
  // recorded or replayed. The base class shuts down first and the write comes after it.
  // RecordScript records the close message before calling this, so the stream holds the close and
  // then the write, and playback meets them in that order.
  void Shutdown() override {
    if (mShutdown) return;
    OrvoAppBase::Shutdown();
    if (mRecordingDemo) RecordRegistryWrite(true);
    if (mPlayingDemo) mShutdownWriteResult = ReplayRegistryWrite();
  }
  // Starts false and is set only by a shut-down during playback. The recording stores a successful
  // write, so finding true here after a replay proves that the write event was reached and taken
  // from the stream.
  bool mShutdownWriteResult = false;
};

// A widget tree of one full-screen widget that logs every call it gets.
struct Tree {
  // The widget keeps a pointer to mLog, so mLog has to stay declared before mWidget: members are
  // built in declaration order and destroyed in reverse. The app is held by reference and must
  // outlive the tree, which is why the users of this struct declare the app first.
  explicit Tree(OrvoAppBase& app) : mApp(app), mWidget("w", &mLog) {
    app.mWidgetManager->Resize(IntRect(0, 0, 800, 600), IntRect(0, 0, 800, 600));
    mWidget.Resize(0, 0, 800, 600);
    app.mWidgetManager->AddChild(&mWidget);
  }
  // Takes the widget out of the manager before the widget itself is destroyed; otherwise the app,
  // which lives longer, would be left with a dangling child.
  ~Tree() { mApp.mWidgetManager->RemoveChild(&mWidget); }
  OrvoAppBase& mApp;
  std::vector<std::string> mLog;
  test::RecordingWidget mWidget;
};

// What the game does by itself at some updates: the same in both runs, with
// values from outside that the demo must reproduce.
struct GameSide {
  std::vector<std::string> mSeen;
  // Called right after the update count goes up, in both runs. The live run supplies the outside
  // values and hands them to the demo; the playback run starts from other values and must receive
  // the recorded ones. Both append the same kind of line to mSeen, so comparing the two logs
  // compares the values.
  void AtUpdate(OrvoAppBase& app, int32_t update, bool live) {
    if (update == 4) {
      uint8_t data[8] = {};
      // In playback, length goes in as the room in data, 8 bytes, and comes back as the size of
      // the recorded value, 4. The log line therefore shows the returned size and not the
      // capacity.
      uint32_t type = 0, length = sizeof data;
      bool ok = false;
      if (live) {
        const uint8_t stored[4] = {85, 0, 0, 0};
        ok = true;
        type = 4;
        length = 4;
        std::copy(stored, stored + 4, data);
        app.RecordRegistryRead(ok, type, data, length);
      } else {
        ok = app.ReplayRegistryRead(&type, data, &length);
      }
      mSeen.push_back("registry " + std::to_string(ok) + " " + std::to_string(type) + " " +
                      std::to_string(length) + " " + std::to_string(data[0]));
    }
    if (update == 9) {
      // The playback run starts with a different string and with false, so its log line can match
      // the recorded one only if both sync calls overwrite their argument. In the live run they
      // leave the value as it is, which gives "synced GeForce 2 MX 1".
      std::string value = live ? "GeForce 2 MX" : "this machine";
      app.SyncDemoString(value);
      bool flag = live;
      app.SyncDemoBool(flag);
      mSeen.push_back("synced " + value + " " + std::to_string(flag));
    }
  }
};

// Plain copies of the end state, so that two runs can be compared after their app and widget tree
// are gone.
struct RunResult {
  std::vector<std::string> mWidgetLog;
  std::vector<std::string> mGameLog;
  int32_t mMouseX = 0, mMouseY = 0;
  int32_t mLastMouseX = 0, mLastMouseY = 0;
  bool mMouseInWindow = false;
  int32_t mUpdateCount = 0;
  bool mKeyADown = false;
  bool mShutdown = false;
};

// Maps an update to the messages that arrive during it. Messages with the same key keep the order
// written here, so at update 2 the move comes before the press. The steps cover short moves (10
// right, 5 up at update 2), long ones (190 right at update 3) and a quiet stretch up to update 40
// that is longer than the 15 updates one time field can hold. The close at 50 has to stay, because
// the recording loop ends on nothing else.
const std::multimap<int32_t, Message>& Script() {
  static const std::multimap<int32_t, Message> script = {
      {0, Pointer(platform::WM_MOUSEMOVE, 100, 100)},
      {2, Pointer(platform::WM_MOUSEMOVE, 110, 95)},
      {2, Pointer(platform::WM_LBUTTONDOWN, 110, 95)},
      {3, Pointer(platform::WM_MOUSEMOVE, 300, 200)},
      {3, Pointer(platform::WM_LBUTTONUP, 300, 200)},
      {5, Plain(platform::WM_KEYDOWN, 'A')},
      {5, Plain(platform::WM_CHAR, 'a')},
      {6, Plain(platform::WM_KEYDOWN, 'A')},
      {40, Plain(platform::WM_MOUSEWHEEL, platform::MakeWheelWParam(-240))},
      {41, Pointer(platform::WM_RBUTTONDBLCLK, 301, 200)},
      {41, Pointer(platform::WM_RBUTTONUP, 301, 200)},
      {45, Pointer(platform::WM_LBUTTONDOWN, 10, 50)},
      // A captured drag off the window's left edge.
      {46, Pointer(platform::WM_MOUSEMOVE, -100, 50)},
      {47, Pointer(platform::WM_LBUTTONUP, -100, 50)},
      {50, Plain(platform::WM_CLOSE, 0)},
  };
  return script;
}

// Reads the state after the run is over but while the app still exists, and does so identically
// for the recording and the replay. A new piece of state to compare needs a field in RunResult, a
// line here and an expectation in the test.
RunResult Collect(ScriptApp& app, Tree& tree, GameSide& game) {
  RunResult r;
  r.mWidgetLog = tree.mLog;
  r.mGameLog = game.mSeen;
  r.mMouseX = app.mDemoMouseX;
  r.mMouseY = app.mDemoMouseY;
  r.mLastMouseX = app.mWidgetManager->mLastMouseX;
  r.mLastMouseY = app.mWidgetManager->mLastMouseY;
  r.mMouseInWindow = app.mMouseInWindow;
  r.mUpdateCount = app.mUpdateCount;
  r.mKeyADown = app.mWidgetManager->IsKeyDown('A');
  r.mShutdown = app.mShutdown;
  return r;
}

// Plays the part of the window and the main loop for a live run. The messages of an update are
// handled before the count goes up and the game side acts just after it, so the registry value of
// update 4 enters the stream before any message of update 4. PlayScript keeps the same order;
// changing one of the loops alone would put the stream out of step.
RunResult RecordScript(const std::string& path) {
  ScriptApp app;
  app.mProductVersion = "1.2";
  app.mRandomSeed = 0xDEC0DE;
  app.mDemoGameSeed = 77;
  app.mDemoFileName = path;
  app.mRecordingDemo = true;
  Tree tree(app);
  GameSide game;
  ScreenModeRefusals refusals;
  while (!app.mShutdown) {
    const auto [first, last] = Script().equal_range(app.mUpdateCount);
    for (auto it = first; it != last && !app.mShutdown; ++it) {
      // What the window side does with a queued message: record, then handle.
      const Message& m = it->second;
      // Recording comes before handling so that whatever the handling records follows its cause in
      // the stream: the mouse entry after the first move, and the registry write of Shutdown after
      // the close.
      app.RecordDemoMessage(m);
      if (m.mMessage == platform::WM_CLOSE) {
        app.Shutdown();
        continue;
      }
      const InputDispatch d = DispatchInputMessage(app.mWidgetManager.get(), m, app.mMouseInWindow, refusals,
                                                   &app.mKeysHeldBack);
      if (d.mMouseEntered) {
        app.RecordMouseEnteredOrLeft(true);
        app.mMouseInWindow = true;
      }
    }
    // Leaves before the count goes up, so a close at update 50 ends the run with a count of 50.
    // PlayScript expects that number as the demo length.
    if (app.mShutdown) break;
    ++app.mUpdateCount;
    game.AtUpdate(app, app.mUpdateCount, true);
  }
  // Written after the shut-down, so that the registry write recorded there is in the file too.
  app.WriteDemoFile();
  return Collect(app, tree, game);
}

// Replays the file with a fresh app. Only the version, the file name and the playing flag are set
// by hand; the seeds and the length must come out of the header, which is read before the first
// event is processed.
RunResult PlayScript(const std::string& path) {
  ScriptApp app;
  app.mProductVersion = "1.2";
  app.mDemoFileName = path;
  app.mPlayingDemo = true;
  std::string error;
  EXPECT_TRUE(app.ReadDemoHeader(&error)) << error;
  EXPECT_EQ(app.mRandomSeed, 0xDEC0DEu);
  EXPECT_EQ(app.mDemoGameSeed, 77u);
  EXPECT_EQ(app.mDemoLength, 50);
  Tree tree(app);
  GameSide game;
  // The limit of 1000 keeps a replay that misses its close from looping for ever. A good run ends
  // at update 50, far below it.
  for (int guard = 0; guard < 1000; ++guard) {
    app.ProcessDemoEvents();
    // The main loop's pacing: no update while an event of this update is pending.
    if (app.mShutdown || app.mUpdateCount == app.mLastDemoEventUpdate) break;
    ++app.mUpdateCount;
    game.AtUpdate(app, app.mUpdateCount, false);
  }
  EXPECT_TRUE(app.mShutdownWriteResult);
  return Collect(app, tree, game);
}

TEST(AppDemo, ScriptedRunReplaysTheSameCallsAndEndsInTheSameState) {
  TempFolder folder;
  const std::string path = folder / "scripted.dmo";
  const RunResult recorded = RecordScript(path);
  const RunResult played = PlayScript(path);

  // The recording saw what it should, so the comparison means something.
  ASSERT_FALSE(recorded.mWidgetLog.empty());
  // The numbers are success 1, type 4, length 4 and first byte 85, followed by the string and the
  // flag of the live run. Fixed expectations here keep two equally wrong logs from passing as a
  // match.
  EXPECT_EQ(recorded.mGameLog,
            (std::vector<std::string>{"registry 1 4 4 85", "synced GeForce 2 MX 1"}));
  EXPECT_EQ(recorded.mMouseX, -100);

  EXPECT_EQ(played.mWidgetLog, recorded.mWidgetLog);
  EXPECT_EQ(played.mGameLog, recorded.mGameLog);
  EXPECT_EQ(played.mMouseX, recorded.mMouseX);
  EXPECT_EQ(played.mMouseY, recorded.mMouseY);
  EXPECT_EQ(played.mLastMouseX, recorded.mLastMouseX);
  EXPECT_EQ(played.mLastMouseY, recorded.mLastMouseY);
  EXPECT_EQ(played.mMouseInWindow, recorded.mMouseInWindow);
  EXPECT_EQ(played.mUpdateCount, recorded.mUpdateCount);
  EXPECT_EQ(played.mKeyADown, recorded.mKeyADown);
  // Checked against true rather than against the recording: the replay loop can also end by
  // running out of events or guard steps, and this tells a real close from those.
  EXPECT_TRUE(played.mShutdown);
  fs::remove(path);
}

// A playback app over a stream built by hand.
struct Player {
  // The tree is built from the app, so app must stay declared before tree. Reading starts at the
  // first bit while Add keeps appending at the end; the same buffer serves as the hand-made
  // recording and as the playback source.
  Player() : tree(app) {
    app.mPlayingDemo = true;
    app.mDemoBuffer.RewindRead();
  }
  // Appends an event at an update.
  void Add(int32_t update, const DemoEvent& e) {
    WriteDemoTimeField(app.mDemoBuffer, update, writeLast, writeCount);
    WriteDemoEventBody(app.mDemoBuffer, e);
  }
  // Runs as the main loop would until no update may run, or until the
  // events of update target have been performed.
  void Run(int32_t target = 100000) {
    for (;;) {
      app.ProcessDemoEvents();
      if (app.mShutdown || app.mUpdateCount == app.mLastDemoEventUpdate || app.mUpdateCount >= target) return;
      ++app.mUpdateCount;
    }
  }
  ScriptApp app;
  Tree tree;
  int32_t writeLast = 0, writeCount = 0;
};

DemoEvent Cmd(DemoCommand code, bool flag = false, int32_t value = 0) {
  DemoEvent e = DemoEvent::Command(code);
  e.mFlag = flag;
  e.mValue = value;
  return e;
}

TEST(AppDemo, EveryCommandHasItsEffectInPlayback) {
  Player p;
  // Set to the opposite of what the display and minimise events ask for, so that the checks below
  // see a change and not a starting value.
  p.app.mWindowed = true;
  p.app.mMinimized = false;
  p.Add(1, Cmd(DemoCommand::MouseEnter));
  DemoEvent position = Cmd(DemoCommand::MousePosition);
  position.mX = 5;
  position.mY = 6;
  p.Add(1, position);
  p.Add(2, Cmd(DemoCommand::Minimize, true));
  p.Add(3, Cmd(DemoCommand::Minimize, false));
  p.Add(4, Cmd(DemoCommand::Activate, false));
  p.Add(5, Cmd(DemoCommand::LoadingDone));
  p.Add(6, Cmd(DemoCommand::DisplayState, false, 75));
  // The flag selects the 16-bit form of the character. 0x20AC is 8364 in decimal, the number
  // expected in the widget log; this event has no entry among the checks and shows up only there.
  p.Add(7, Cmd(DemoCommand::KeyChar, true, 0x20AC));
  p.Add(8, Cmd(DemoCommand::MouseLeave));
  struct Check {
    int32_t update;
    std::function<void(ScriptApp&)> check;
  };
  // The entries must stay in ascending order of update, since the player runs forward and cannot
  // return to an earlier state.
  const std::vector<Check> checks = {
      {1, [](ScriptApp& a) { EXPECT_TRUE(a.mMouseInWindow); }},
      {2, [](ScriptApp& a) {
         EXPECT_TRUE(a.mMinimized);
         EXPECT_TRUE(a.IsMuted());
         // Minimising mutes, and so does the focus it takes away.
         EXPECT_EQ(a.GetAutoMuteCount(), 2);
       }},
      {3, [](ScriptApp& a) {
         EXPECT_FALSE(a.mMinimized);
         EXPECT_FALSE(a.IsMuted());
       }},
      {4, [](ScriptApp& a) { EXPECT_FALSE(a.mActive); }},
      {5, [](ScriptApp& a) { EXPECT_TRUE(a.mDemoLoadingDone); }},
      {6, [](ScriptApp& a) {
         EXPECT_FALSE(a.mWindowed);
         EXPECT_EQ(a.mRefreshRate, 75);
       }},
      {8, [](ScriptApp& a) { EXPECT_FALSE(a.mMouseInWindow); }},
  };
  for (const Check& c : checks) {
    SCOPED_TRACE(c.update);
    p.Run(c.update);
    // Makes sure playback really got to this update. Had it stopped early, the check would be
    // judging the state of another update.
    ASSERT_EQ(p.app.mUpdateCount, c.update);
    c.check(p.app);
  }
  // The full list also proves what is missing: minimising, losing focus, the end of loading and
  // the display change send the widget no logged call.
  EXPECT_EQ(p.tree.mLog, (std::vector<std::string>{"w:enter", "w:move 5,6", "w:char 8364", "w:leave"}));
}

TEST(AppDemo, UpdatesStopAtThePendingEventAndAfterTheStreamEnds) {
  Player p;
  p.Add(0, Cmd(DemoCommand::KeyDown, false, 'X'));
  p.Add(3, Cmd(DemoCommand::KeyUp, false, 'X'));
  // The header of the event at 3 is read while performing update 0's events.
  p.app.ProcessDemoEvents();
  EXPECT_EQ(p.app.mLastDemoEventUpdate, 3);
  EXPECT_EQ(p.tree.mLog, (std::vector<std::string>{"w:keydown 88"}));
  // The count goes from 0 to 3 here. The pending event at 3 does not hold back updates 1 to 3; it
  // holds back update 4 until it has been performed.
  p.Run();
  // Update 3's event was performed and nothing is left: no update runs after it.
  EXPECT_EQ(p.app.mUpdateCount, 3);
  EXPECT_EQ(p.tree.mLog, (std::vector<std::string>{"w:keydown 88", "w:keyup 88"}));
  // A second run must change nothing. The last event's update still equals the count, so the
  // player goes on refusing updates once the stream is used up.
  p.Run();
  EXPECT_EQ(p.app.mUpdateCount, 3);
}

TEST(AppDemo, ARecordingCutByACrashStopsAtItsFillerWithoutPhantomEvents) {
  for (int32_t keyUpdate : {0, 1, 7}) {  // leaves different numbers of padding bits
    SCOPED_TRACE(keyUpdate);
    Player p;
    p.Add(keyUpdate, Cmd(DemoCommand::KeyDown, false, 'K'));
    // Twenty updates is more than one time field holds, so two fillers end up in the stream. For
    // the key at 7 they stand at 22 (15 later) and 27 (5 more). Fillers move time on without an
    // effect of their own, which is why the count below reaches keyUpdate + 20 while the log has
    // just the key.
    p.Add(keyUpdate + 20, Cmd(DemoCommand::Filler));
    p.app.mDemoBuffer.SetData(p.app.mDemoBuffer.GetData(), p.app.mDemoBuffer.GetDataLength());  // whole bytes, as read from a file
    p.Run();
    EXPECT_EQ(p.app.mUpdateCount, keyUpdate + 20);
    EXPECT_EQ(p.tree.mLog, (std::vector<std::string>{"w:keydown 75"}));
    EXPECT_EQ(p.app.mWidgetManager->mLastMouseX, 0);
  }
}

TEST(AppDemo, ABrokenLengthEndsPlaybackWithoutReadingPastTheStream) {
  Player p;
  p.Add(1, Cmd(DemoCommand::KeyDown, false, 'Q'));
  // Builds the head of a data block by hand: time field, kind bit 0 for a command, 5-bit code,
  // then a length of 2147483647 bytes that the stream cannot hold. WriteDemoEventBody would write
  // the true length of its bytes. Passing the player's own counters keeps the time of the next Add
  // right.
  WriteDemoTimeField(p.app.mDemoBuffer, 2, p.writeLast, p.writeCount);
  p.app.mDemoBuffer.WriteBits(0, 1);
  p.app.mDemoBuffer.WriteBits(static_cast<uint32_t>(DemoCommand::DataBlock), 5);
  p.app.mDemoBuffer.WriteLong(0x7FFFFFFF);
  // This key up must not be performed. With an impossible length there is no telling where the
  // next event starts, so playback gives up the rest of the stream at update 2 instead of
  // guessing.
  p.Add(3, Cmd(DemoCommand::KeyUp, false, 'Q'));
  p.Run();
  EXPECT_EQ(p.app.mUpdateCount, 2);
  EXPECT_EQ(p.tree.mLog, (std::vector<std::string>{"w:keydown 81"}));
  EXPECT_TRUE(p.app.mDemoBuffer.AtEnd());
  p.Run();
  EXPECT_EQ(p.app.mUpdateCount, 2);
}

TEST(AppDemo, RegistryValuesComeFromTheStream) {
  Player p;
  const uint8_t six[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
  auto read = [](uint32_t type, std::vector<uint8_t> bytes) {
    DemoEvent e = Cmd(DemoCommand::RegistryRead, true);
    e.mNumber = type;
    e.mBytes = std::move(bytes);
    return e;
  };
  // The order of these five events is the order of the calls below: a long read, a failed read, a
  // failed write, a second good read and a key that belongs to the player. A call that takes too
  // much or too little shows up in the one after it.
  p.Add(0, read(1, {six, six + 6}));
  p.Add(0, Cmd(DemoCommand::RegistryRead, false));
  p.Add(0, Cmd(DemoCommand::RegistryWrite, false));
  p.Add(0, read(4, {1, 0, 0, 0}));
  p.Add(0, Cmd(DemoCommand::KeyDown, false, 'Z'));

  // A buffer shorter than the value gets what fits, and the stream stays in step.
  uint8_t small[4] = {};
  uint32_t type = 0, length = sizeof small;
  // The value has 6 bytes and the buffer 4, so "abcd" arrives and length comes back as 4. The two
  // bytes that do not fit must still be skipped, or the next event would start in the middle of
  // the value.
  EXPECT_TRUE(p.app.ReplayRegistryRead(&type, small, &length));
  EXPECT_EQ(type, 1u);
  EXPECT_EQ(length, 4u);
  EXPECT_EQ(std::string(small, small + 4), "abcd");
  // Length is room on the way in and size on the way out, so it is set again before the next read.
  length = sizeof small;
  EXPECT_FALSE(p.app.ReplayRegistryRead(&type, small, &length));
  EXPECT_FALSE(p.app.ReplayRegistryWrite());
  // The pending event is a read, not a write: it stays for its reader.
  EXPECT_FALSE(p.app.ReplayRegistryWrite());
  uint8_t four[4] = {};
  length = sizeof four;
  EXPECT_TRUE(p.app.ReplayRegistryRead(&type, four, &length));
  EXPECT_EQ(four[0], 1);
  // Not a registry event: left for the player.
  EXPECT_FALSE(p.app.ReplayRegistryRead(&type, four, &length));
  // The failed read above must have left the key event pending: the player now performs it, and
  // 'Z' is logged as 90.
  p.app.ProcessDemoEvents();
  EXPECT_EQ(p.tree.mLog, (std::vector<std::string>{"w:keydown 90"}));

  // After the user closed the window: reads fail and writes succeed, without the stream.
  Player closed;
  // The recorded write failed, so a result of true can only come from the closed flag. The read
  // position of 0 at the end confirms that neither call touched the stream.
  closed.Add(0, Cmd(DemoCommand::RegistryWrite, false));
  closed.app.mDemoClosed = true;
  EXPECT_TRUE(closed.app.ReplayRegistryWrite());
  EXPECT_FALSE(closed.app.ReplayRegistryRead(&type, four, &length));
  EXPECT_EQ(closed.app.mDemoBuffer.mReadBitPos, 0);
}

TEST(AppDemo, RegistryEventsAreRecordedWithTheirValues) {
  ScriptApp app;
  app.mRecordingDemo = true;
  app.mUpdateCount = 2;
  const uint8_t value[3] = {7, 8, 9};
  app.RecordRegistryRead(true, 3, value, 3);
  // The caller passes the same type and bytes as before, but for a failed read only the failure is
  // stored, so the event comes back without bytes.
  app.RecordRegistryRead(false, 3, value, 3);
  app.RecordRegistryWrite(true);
  Buffer& s = app.mDemoBuffer;
  int32_t last = 0;
  std::vector<DemoEvent> events;
  // Time fields add up in last as the events are read. The three events were recorded at update 2,
  // so their distances are 2, 0 and 0 and last ends at 2.
  while (DemoHeaderFits(s)) {
    DemoEvent e;
    ReadDemoEventStart(s, last, e);
    ASSERT_TRUE(ReadDemoEventPayload(s, e));
    events.push_back(e);
  }
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(last, 2);
  EXPECT_TRUE(events[0].mFlag);
  EXPECT_EQ(events[0].mNumber, 3u);
  EXPECT_EQ(events[0].mBytes, (std::vector<uint8_t>{7, 8, 9}));
  EXPECT_FALSE(events[1].mFlag);
  EXPECT_TRUE(events[1].mBytes.empty());
  EXPECT_TRUE(events[2].Is(DemoCommand::RegistryWrite));
  EXPECT_TRUE(events[2].mFlag);

  // Nothing is recorded when not recording.
  ScriptApp off;
  off.RecordRegistryWrite(true);
  off.RecordDemoMessage(Plain(platform::WM_KEYDOWN, 'A'));
  EXPECT_EQ(off.mDemoBuffer.GetDataLength(), 0u);
}

TEST(AppDemo, TransferResultsPassThroughTheStream) {
  ScriptApp rec;
  rec.mRecordingDemo = true;
  // The text of a transfer still in progress is not kept: playback returns the result with an
  // empty string. Only the finished transfer below brings its body back.
  rec.mDemoTransferLink.RecordTransferResult(5, kHttpInProgress, "partial");
  rec.mUpdateCount = 1;
  rec.mDemoTransferLink.RecordTransferResult(5, kHttpDone, "body");
  const Buffer recorded = rec.mDemoBuffer;

  ScriptApp play;
  play.mPlayingDemo = true;
  play.mDemoBuffer.SetData(recorded.GetData(), recorded.GetDataLength());
  EXPECT_TRUE(play.mDemoTransferLink.IsPlayingDemo());
  std::int32_t result = -1;
  std::string content;
  // A refusal must not use up the event. Asking for transfer 6 fails, and the very next call for
  // transfer 5 still finds its result.
  EXPECT_FALSE(play.mDemoTransferLink.TakeTransferResult(6, result, content));  // another transfer's
  ASSERT_TRUE(play.mDemoTransferLink.TakeTransferResult(5, result, content));
  EXPECT_EQ(result, kHttpInProgress);
  EXPECT_EQ(content, "");
  EXPECT_FALSE(play.mDemoTransferLink.TakeTransferResult(5, result, content));  // due at update 1
  play.mUpdateCount = 1;
  ASSERT_TRUE(play.mDemoTransferLink.TakeTransferResult(5, result, content));
  EXPECT_EQ(result, kHttpDone);
  EXPECT_EQ(content, "body");
}

// Opened in binary mode because a text stream may translate newline bytes on some platforms, which
// would alter the file image.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(AppDemo, ReadDemoHeaderReportsEachRefusal) {
  TempFolder folder;
  const fs::path dir = folder.Path();
  const std::string path = (dir / "header.dmo").string();
  DemoFileHeader header;
  header.mVersionText = "1.2";
  header.mMarkers = {{"cave", 300}};
  header.mDemoLength = 900;
  header.mRandomSeed = 31337;
  Buffer stream;
  // The stream is exactly one byte long, so cutting the last byte of the built file leaves a
  // header with no events after it, the "empty stream" case.
  stream.WriteByte(0x5A);
  const std::vector<uint8_t> good = BuildDemoFile(header, stream);

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool write;
    std::string error;
  };
  std::vector<uint8_t> badMagic = good;
  badMagic[0] ^= 1;
  std::vector<uint8_t> noStream(good.begin(), good.end() - 1);
  std::vector<uint8_t> tooManyMarkers = good;
  // The count sits at byte 16 + 2 + 3 + 4 = 25. The 3 is the length of "1.2", so a longer version
  // text would move it. The file holds one marker and now claims two.
  tooManyMarkers[4 * 4 + 2 + 3 + 4] = 2;  // the marker count
  // Laid out as version 3, with a size a screen mode draws at.
  DemoFileHeader wide = header;
  wide.mDrawWidth = 1280;
  std::vector<uint8_t> unknownVersion = BuildDemoFile(wide, stream);
  // Proves that byte 4 holds the layout version before the next line overwrites it. Without this a
  // change of layout could have the test damage some other byte and still see a refusal.
  ASSERT_EQ(unknownVersion[4], 3);
  unknownVersion[4] = 99;
  // A size no screen mode draws at: the screens were never laid out for it.
  DemoFileHeader odd = header;
  odd.mDrawWidth = 1100;
  odd.mDrawHeight = 700;
  const std::vector<Case> cases = {
      {"size no screen mode draws at", BuildDemoFile(odd, stream), true, "Invalid demo file."},
      {"missing", {}, false, "Demo file not found: " + path},
      {"bad magic", badMagic, true, "Invalid demo file."},
      {"empty stream", noStream, true, "Invalid demo file."},
      {"too many markers", tooManyMarkers, true, "Invalid demo file."},
      {"version 99", unknownVersion, true, "Invalid demo file."},
  };
  // Every case removes the previous file and uses a new app, so neither leftover bytes nor state
  // from an earlier header can decide the result. A case with write set to false leaves the path
  // empty, which gives the "not found" error.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(path);
    if (c.write) WriteBytes(path, c.bytes);
    ScriptApp app;
    app.mProductVersion = "1.2";
    app.mDemoFileName = path;
    std::string error;
    EXPECT_FALSE(app.ReadDemoHeader(&error));
    EXPECT_EQ(error, c.error);
  }
  WriteBytes(path, good);
  ScriptApp other;
  other.mProductVersion = "1.3";
  other.mDemoFileName = path;
  std::string error;
  EXPECT_FALSE(other.ReadDemoHeader(&error));
  // The message names the version stored in the file, 1.2, and not that of the running program,
  // 1.3.
  EXPECT_EQ(error, "This demo file appears to be for '1.2'");

  ScriptApp app;
  app.mProductVersion = "1.2";
  app.mDemoFileName = path;
  ASSERT_TRUE(app.ReadDemoHeader(&error)) << error;
  EXPECT_EQ(app.mRandomSeed, 31337u);
  EXPECT_EQ(app.mDemoLength, 900);
  // The header above never set a draw size, so these are the values a file with the default size
  // yields.
  EXPECT_EQ(app.mDemoDrawWidth, 1024);
  EXPECT_EQ(app.mDemoDrawHeight, 768);
  EXPECT_EQ(app.mDemoMarkers, header.mMarkers);
  EXPECT_EQ(app.mDemoBuffer.GetDataLength(), 1u);

  Buffer crashCopy;
  // The buffer starts with a byte of its own, which the read must replace: the expected size is
  // that of the whole file, header included, and not one more.
  crashCopy.WriteByte(1);
  EXPECT_TRUE(app.ReadCrashDemoFile(crashCopy));
  EXPECT_EQ(crashCopy.GetDataLength(), good.size());
  fs::remove(path);
  EXPECT_FALSE(app.ReadCrashDemoFile(crashCopy));
}

TEST(AppDemo, CrashEndsTheRecordingWithAFillerAndWritesTheFile) {
  TempFolder folder;
  const std::string path = folder / "crash.dmo";
  fs::remove(path);
  {
    ScriptApp app;
    app.mProductVersion = "1.2";
    app.mDemoFileName = path;
    CrashTextBuffer<256> notRecording;
    EXPECT_FALSE(app.EndDemoAtCrash(notRecording));
    app.mRecordingDemo = true;
    app.mUpdateCount = 2;
    app.RecordDemoEvent(Cmd(DemoCommand::KeyDown, false, 'C'));
    app.mUpdateCount = 44;  // a quiet spell before the crash: fillers bridge it
    CrashTextBuffer<1024> attach;
    EXPECT_TRUE(app.EndDemoAtCrash(attach));
    EXPECT_EQ(attach.view(), path);
    app.StopDemo();  // as the crash handler does next
  }
  Player p;
  p.app.mProductVersion = "1.2";
  p.app.mDemoFileName = path;
  std::string error;
  ASSERT_TRUE(p.app.ReadDemoHeader(&error)) << error;
  // The last key is at update 2, yet the length is 44. From 2 the time fields run 15, 15 and 12,
  // with fillers at 17, 32 and 44, and so the replay goes on to the moment of the crash.
  EXPECT_EQ(p.app.mDemoLength, 44);
  p.Run();
  EXPECT_EQ(p.tree.mLog, (std::vector<std::string>{"w:keydown 67"}));
  EXPECT_EQ(p.app.mUpdateCount, 44);
  fs::remove(path);
}

TEST(AppDemo, PlayerKeys) {
  ScriptApp app;
  app.mPlayingDemo = true;
  app.mDemoLength = 50000;
  app.mUpdateCount = 100;
  app.HandleDemoPlayerKey('+');
  // One step is a factor of 1.5. Two steps down from here give 1.0 and then 1 / 1.5, and '='
  // returns to normal speed. The comparison allows for rounding in those divisions.
  EXPECT_DOUBLE_EQ(app.mSpeed, 1.5);
  app.HandleDemoPlayerKey('-');
  app.HandleDemoPlayerKey('-');
  EXPECT_DOUBLE_EQ(app.mSpeed, 1.0 / 1.5);
  app.HandleDemoPlayerKey('=');
  EXPECT_DOUBLE_EQ(app.mSpeed, 1.0);
  app.HandleDemoPlayerKey('6');
  // A digit jumps to that many thousands of updates before the end: 50000 - 6 * 1000 = 44000. By
  // the same rule '0' is the end itself, 50000.
  EXPECT_EQ(app.mDemoJumpTarget, 44000);
  app.HandleDemoPlayerKey('0');
  EXPECT_EQ(app.mDemoJumpTarget, 50000);
  app.HandleDemoPlayerKey('n');
  // A single step is a jump to the next update, 100 + 1, with drawing requested for it.
  EXPECT_EQ(app.mDemoJumpTarget, 101);
  EXPECT_TRUE(app.mDemoStepDraw);
  app.HandleDemoPlayerKey('P');
  EXPECT_TRUE(app.mPaused);
  app.HandleDemoPlayerKey('p');
  EXPECT_FALSE(app.mPaused);
  app.HandleDemoPlayerKey('M');
  EXPECT_TRUE(app.mDemoFastForward);

  app.SetMusicVolume(0.5);
  app.SetSfxVolume(0.25);
  app.HandleDemoPlayerKey('s');
  // The first press silences both volumes and keeps the old values for the second press, which
  // restores them. The letter works in either case, as it does for the pause key.
  EXPECT_EQ(app.GetMusicVolume(), 0.0);
  EXPECT_EQ(app.GetSfxVolume(), 0.0);
  app.HandleDemoPlayerKey('S');
  EXPECT_EQ(app.GetMusicVolume(), 0.5);
  EXPECT_EQ(app.GetSfxVolume(), 0.25);

  ScriptApp live;
  live.HandleDemoPlayerKey('+');  // only while playing back
  EXPECT_DOUBLE_EQ(live.mSpeed, 1.0);
}

TEST(AppDemo, JumpDialogTakesTheTimeAndRemembersIt) {
  TempFolder folder;
  const fs::path settings = folder / "settings.ini";
  fs::remove(settings);
  // Sends the settings to a file in the temporary folder before the dialog first stores its entry,
  // so the test leaves the user's own settings alone.
  UseRegistryFile(settings.string());
  ScriptApp app;
  app.mPlayingDemo = true;
  app.mRegistryKey = "DemoTest";
  app.mDemoLength = 20000;
  app.HandleDemoPlayerKey('j');
  ASSERT_TRUE(app.IsDemoDialogOpen());
  for (char c : std::string("1:30\r")) app.HandleDemoPlayerKey(c);
  EXPECT_FALSE(app.IsDemoDialogOpen());
  // The entry is the time left before the end. At 100 updates a second, 1:30 is 9000 updates, and
  // the jump goes 100 further back: 20000 - 9100 = 10900. The entry "9" further down follows the
  // same sum, 900 + 100 = 1000.
  EXPECT_EQ(app.mDemoJumpTarget, 20000 - 9100);

  // The entry comes back, selected: typing replaces it, Escape cancels.
  app.mDemoJumpTarget = 0;
  app.HandleDemoPlayerKey('J');
  auto* dialog = dynamic_cast<DemoJumpDialog*>(app.mDemoDialog.Get());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetText(), "1:30");
  EXPECT_TRUE(dialog->IsTextSelected());
  app.HandleDemoPlayerKey('7');
  EXPECT_EQ(dialog->GetText(), "7");
  app.HandleDemoPlayerKey(27);
  EXPECT_FALSE(app.IsDemoDialogOpen());
  EXPECT_EQ(app.mDemoJumpTarget, 0);

  // The player's other keys wait while a dialog is open; "Ok" by pointer.
  app.HandleDemoPlayerKey('j');
  // Without a dialog this digit would jump straight to 20000 - 9000 = 11000. The target staying 0
  // shows that the key went into the text field instead.
  app.HandleDemoPlayerKey('9');
  EXPECT_EQ(app.mDemoJumpTarget, 0);
  // The dialog opened by the last 'j' is a new one, so the pointer is fetched again; the earlier
  // one belonged to a dialog that has been closed.
  dialog = dynamic_cast<DemoJumpDialog*>(app.mDemoDialog.Get());
  ASSERT_NE(dialog, nullptr);
  // The rectangle is relative to the dialog, so the dialog's position is added to get window
  // coordinates, and 2 pixels more to land inside the button.
  const IntRect ok = dialog->OkRect();
  EXPECT_TRUE(app.HandleDemoDialogPointer(
      Pointer(platform::WM_LBUTTONDOWN, dialog->mX + ok.mX + 2, dialog->mY + ok.mY + 2)));
  EXPECT_FALSE(app.IsDemoDialogOpen());
  EXPECT_EQ(app.mDemoJumpTarget, 20000 - 1000);
  EXPECT_FALSE(app.HandleDemoDialogPointer(Pointer(platform::WM_LBUTTONDOWN, 1, 1)));
  // Stored as a string with its terminating zero, outside the demo stream.
  uint8_t stored[16] = {};
  uint32_t length = sizeof stored;
  uint32_t type = 0;
  ASSERT_TRUE(RegistryRead(GetRegistryStore(), "DemoTest", "DemoJumpTime", &type, stored, &length));
  EXPECT_EQ(type, REG_SZ);
  // Two bytes are expected, the digit and the zero. The explicit length 2 is needed because a
  // string built from the bare literal would stop at the zero.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(stored), length), std::string("9\0", 2));
  EXPECT_EQ(app.mDemoBuffer.GetDataLength(), 0u);
  CloseRegistryStore();  // saved and closed before the folder goes
}

TEST(AppDemo, MarkerListShowsLaterMarkersAndJumpsOnADoubleClick) {
  ScriptApp app;
  app.mPlayingDemo = true;
  app.mDemoLength = 10000;
  app.mUpdateCount = 500;
  app.mDemoMarkers = {{"start", 100}, {"bridge", 500}, {"cave", 2000}, {"end", 9000}};
  app.HandleDemoPlayerKey('l');
  auto* dialog = dynamic_cast<DemoMarkerDialog*>(app.mDemoDialog.Get());
  ASSERT_NE(dialog, nullptr);
  // The count is 500. The marker at 100 is past and the one at exactly 500 is left out as well, so
  // two of the four remain.
  ASSERT_EQ(dialog->GetItems().size(), 2u);
  // The time shown is what is left from the marker to the end: (10000 - 2000) / 100 = 80 seconds,
  // or 1:20. For the marker at 9000 it is 10 seconds.
  EXPECT_EQ(dialog->GetItems()[0].mText, "cave (00:01:20)");
  EXPECT_EQ(dialog->GetItems()[1].mText, "end (00:00:10)");

  const IntRect list = dialog->ListRect();
  const int32_t x = dialog->mX + list.mX + 5;
  const int32_t y = dialog->mY + list.mY + 2 + DemoDialog::kLineHeight + 3;  // the second line
  app.HandleDemoDialogPointer(Pointer(platform::WM_LBUTTONDOWN, x, y));
  EXPECT_TRUE(app.IsDemoDialogOpen());
  EXPECT_EQ(dialog->GetSelected(), 1);
  // A single press selects the line without jumping. The double click that follows goes to the
  // marker's own update, 9000, with nothing subtracted as the time dialog does.
  EXPECT_EQ(app.mDemoJumpTarget, 0);
  app.HandleDemoDialogPointer(Pointer(platform::WM_LBUTTONDBLCLK, x, y));
  EXPECT_FALSE(app.IsDemoDialogOpen());
  EXPECT_EQ(app.mDemoJumpTarget, 9000);

  // Enter jumps to the selected line; Escape closes without jumping.
  app.mDemoJumpTarget = 0;
  app.HandleDemoPlayerKey('L');
  dialog = dynamic_cast<DemoMarkerDialog*>(app.mDemoDialog.Get());
  ASSERT_NE(dialog, nullptr);
  // Aims at the first line this time, 4 pixels below the list's top, so Enter must give 2000. The
  // x position and the list rectangle are reused from the first dialog.
  app.HandleDemoDialogPointer(Pointer(platform::WM_LBUTTONDOWN, x, dialog->mY + list.mY + 4));
  app.HandleDemoPlayerKey('\r');
  EXPECT_EQ(app.mDemoJumpTarget, 2000);
  app.HandleDemoPlayerKey('L');
  app.HandleDemoPlayerKey(27);
  EXPECT_FALSE(app.IsDemoDialogOpen());
}

}  // namespace
}  // namespace Orvo

namespace Orvo {
namespace {

TEST(AppDemo, OpenDialogIsDrawnOverTheFrame) {
  ScriptApp app;
  app.mPlayingDemo = true;
  app.mDemoMarkers = {{"late", 10}};
  MemoryImage screen;
  screen.Create(400, 400);
  Graphics g(&screen);
  app.DrawDemoDialog(&g);  // none open: nothing drawn
  // Pixels are stored row by row, 400 to a row, so this is the point (20, 20).
  EXPECT_EQ(screen.GetBits()[20 * 400 + 20], 0u);
  app.HandleDemoPlayerKey('l');
  ASSERT_TRUE(app.IsDemoDialogOpen());
  app.DrawDemoDialog(&g);
  auto* dialog = dynamic_cast<DemoMarkerDialog*>(app.mDemoDialog.Get());
  ASSERT_NE(dialog, nullptr);
  const uint32_t* bits = screen.GetBits();
  // The caption bar, and the list's white inside.
  EXPECT_EQ(bits[(dialog->mY + 3) * 400 + dialog->mX + 150] & 0xFFFFFF, 0x0A246Au);
  const IntRect list = dialog->ListRect();
  // Samples 4 pixels above the list's lower edge, below the single entry, where the background
  // shows. The mask drops the top byte, leaving the colour alone to be compared.
  EXPECT_EQ(bits[(dialog->mY + list.mY + list.mHeight - 4) * 400 + dialog->mX + list.mX + 5] & 0xFFFFFF, 0xFFFFFFu);
}

}  // namespace
}  // namespace Orvo
