/*
 * Drives the application's debug keys without a user and checks what they change: speed, step
 * mode, statistics overlay, profiler, message boxes and written files. DevApp feeds modifiers
 * through the widget manager, hands the key to HandleDebugKey and collects the boxes, which the
 * tests then read beside the application's own fields. The profiler, the tweak registry and the
 * data folder outlive a single application object, so tests that touch them put them back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppBase.h"
#include "app/devaids/TweakRegistry.h"
#include "app/widgets/WidgetManager.h"
#include "core/debug/Profiler.h"
#include "core/util/StringUtils.h"
#include "render/d3d/D3DTextureGrid.h"
#include "render/image/files/ImageLib.h"
#include "render/image/memory/MemoryImage.h"
#include "tests/app/devaids/DevAidsTestSupport.h"
#include "tests/render/display/display_fixture.h"

namespace Orvo {
namespace {

namespace fs = std::filesystem;
using devaids_test::ReadText;
using devaids_test::ScratchFolder;

struct Box {
  std::string mText;
  std::string mCaption;
  uint32_t mFlags;
};

// An application whose message boxes are recorded instead of shown.
class DevApp : public OrvoAppBase {
 public:
  // Returns at once, so a key that opens a box cannot block the test run.
  int32_t MessageBoxNarrow(const std::string& text, const std::string& caption, uint32_t flags) override {
    mBoxes.push_back({text, caption, flags});
    return 1;
  }
  // Presses key with the modifiers held, as the demo player's key events do.
  bool Press(int32_t key, std::initializer_list<int32_t> modifiers = {}) {
    // Only the modifiers enter the widget manager's key state; the key itself goes straight to the
    // handler. They are released afterwards so that the next press starts without them.
    for (const int32_t m : modifiers) mWidgetManager->KeyDown(m);
    const bool result = HandleDebugKey(key);
    for (const int32_t m : modifiers) mWidgetManager->KeyUp(m);
    return result;
  }
  std::vector<Box> mBoxes;
};

constexpr int32_t kShift = platform::VK_SHIFT;
constexpr int32_t kCtrl = platform::VK_CONTROL;
constexpr int32_t kAlt = platform::VK_MENU;
constexpr int32_t kF2 = 0x71;
constexpr int32_t kF3 = 0x72;
constexpr int32_t kF8 = 0x77;
constexpr int32_t kF10 = 0x79;
constexpr int32_t kF11 = 0x7A;

// Points the per-user data folder at a scratch folder for one test.
class DataFolderScope {
 public:
  // The old folder is read in the initializer list, before the body replaces it.
  explicit DataFolderScope(const std::string& folder) : mOld(GetAppDataFolder()) { SetAppDataFolder(folder); }
  // Stores the saved string directly in the global, without going through SetAppDataFolder again.
  ~DataFolderScope() { gAppDataFolder = mOld; }
  DataFolderScope(const DataFolderScope&) = delete;
  DataFolderScope& operator=(const DataFolderScope&) = delete;

 private:
  std::string mOld;
};

TEST(LoadingProgress, FollowsTheLoadingFlagsAndCounters) {
  struct Case {
    bool mStarted;
    bool mCompleted;
    int32_t mCount;
    int32_t mDone;
    double mProgress;
  };
  // Completed wins over the counters, so 2 of 10 still gives 1.0, and a run that has not started
  // gives 0.0 even at 5 of 10. A task count of zero gives 0.0 instead of a division, and 9 of 4 is
  // capped at 1.0.
  const Case cases[] = {
      {false, false, 10, 5, 0.0},  {true, false, 0, 5, 0.0},   {true, false, 4, 0, 0.0},
      {true, false, 4, 1, 0.25},   {true, false, 4, 4, 1.0},   {true, false, 4, 9, 1.0},
      {false, true, 0, 0, 1.0},    {true, true, 10, 2, 1.0},
  };
  OrvoAppBase app;
  for (const Case& c : cases) {
    app.mLoadingStarted = c.mStarted;
    app.mLoadingCompleted = c.mCompleted;
    app.mLoadingTaskCount = c.mCount;
    app.mLoadingTasksDone = c.mDone;
    // Exact comparison works here because 0.0, 0.25 and 1.0 have exact double values.
    EXPECT_EQ(app.GetLoadingProgress(), c.mProgress)
        << c.mStarted << " " << c.mCompleted << " " << c.mCount << " " << c.mDone;
  }
}

TEST(AltKeys, OnlyEnterAndRAreKeptFromTheSystem) {
  OrvoAppBase app;
  for (const int32_t c : {int32_t{'R'}, int32_t{'r'}, int32_t{'\r'}}) EXPECT_TRUE(app.IsAltKeyHandled(c)) << c;
  // Several of these are near misses of 'R' (0x52): 0xD2 has one more bit set, 0x0152 has the same
  // low byte and 0x10052 the same low 16 bits. A handler that narrowed the code before comparing
  // would accept them.
  for (const int32_t c : {int32_t{'\n'}, int32_t{'t'}, int32_t{'S'}, int32_t{' '}, int32_t{0}, int32_t{0xD2},
                          int32_t{0x0152}, int32_t{-1}, int32_t{0x10052}}) {
    EXPECT_FALSE(app.IsAltKeyHandled(c)) << c;
  }
}

TEST(DebugKeys, ResultsOfTheKeyTable) {
  struct Case {
    int32_t mKey;
    std::vector<int32_t> mModifiers;
    bool mResult;
  };
  // The result does not tell whether a key did something: F2 and F3 act and still return false.
  // One application serves all rows, so the state left by one key carries over to the next.
  const Case cases[] = {
      {'R', {}, false},       {kF2, {}, false},        {kF3, {}, false},   {kF3, {kShift}, false},
      {kF8, {}, true},        {kF8, {kShift}, true},   {kF10, {}, true},   {kF10, {kCtrl}, true},
      {kF10, {kShift}, true}, {kF11, {}, true},        {'A', {}, false},   {0x7B, {}, false},
  };
  DevApp app;
  for (const Case& c : cases) {
    bool result = false;
    switch (c.mModifiers.size()) {
      case 0: result = app.Press(c.mKey); break;
      // An initializer list cannot be built from a vector at run time, so just the first modifier
      // is passed; no row has more than one.
      default: result = app.Press(c.mKey, {c.mModifiers[0]}); break;
    }
    EXPECT_EQ(result, c.mResult) << c.mKey;
  }
  // The single F2 row starts the profiler and leaves it running, which later tests would notice.
  if (IsProfilerActive()) ProfilerStop();
}

TEST(DebugKeys, F10ChangesSpeedAndStepMode) {
  DevApp app;
  // Ctrl+F10 goes to 0.25 from 0.5 as well as from 1.0, and from 0.25 back to 1.0.
  app.mSpeed = 0.5;
  app.Press(kF10, {kCtrl});
  EXPECT_EQ(app.mSpeed, 0.25);
  app.Press(kF10, {kCtrl});
  EXPECT_EQ(app.mSpeed, 1.0);
  app.Press(kF10, {kCtrl, kShift});
  EXPECT_EQ(app.mSpeed, 0.25) << "Ctrl wins over Shift";
  EXPECT_EQ(app.mStepMode, 0);

  app.Press(kF10);
  EXPECT_EQ(app.mStepMode, 1);
  // Gives the accumulator something to lose: leaving step mode must drop the collected time.
  app.mElapsedAcc = 35.0;
  app.Press(kF10, {kShift});
  EXPECT_EQ(app.mStepMode, 0);
  EXPECT_EQ(app.mElapsedAcc, 0.0);
}

TEST(DebugKeys, F3SwitchesTheStatisticsOverlayAndItsMode) {
  DevApp app;
  // The overlay's figure starts anew each time the overlay is (still) on.
  auto overlayCounting = [&app] {
    app.mFpsFrames = 17;
    app.mFpsShown = 60;
    app.mFpsRedrawNow = false;
  };
  // True only when all three values were reset; overlayCounting sets each of them to the opposite
  // first, so a missed reset shows.
  auto overlayReset = [&app] { return app.mFpsFrames == 0 && app.mFpsShown == 0 && app.mFpsRedrawNow; };
  overlayCounting();
  app.Press(kF3, {kShift});
  EXPECT_EQ(app.mStatisticsMode, 1);
  EXPECT_TRUE(app.mShowStatistics);
  EXPECT_TRUE(overlayReset());
  overlayCounting();
  app.Press(kF3, {kShift});
  EXPECT_EQ(app.mStatisticsMode, 0);
  EXPECT_TRUE(app.mShowStatistics);
  EXPECT_TRUE(overlayReset());

  // Plain F3 turns the overlay off and on and keeps the mode, while Shift+F3 changes the mode and
  // leaves the overlay on.
  overlayCounting();
  app.Press(kF3);
  EXPECT_FALSE(app.mShowStatistics);
  EXPECT_FALSE(overlayReset()) << "switching off resets nothing";
  app.Press(kF3);
  EXPECT_TRUE(app.mShowStatistics);
  EXPECT_EQ(app.mStatisticsMode, 0);
}

TEST(DebugKeys, F2RunsTheProfilerAndShowsItsReport) {
  // F2 toggles, so a profiler still running from another test would be stopped by the first press
  // instead of started.
  if (IsProfilerActive()) ProfilerStop();
  DevApp app;
  app.Press(kF2);
  EXPECT_TRUE(IsProfilerActive());
  EXPECT_TRUE(app.mBoxes.empty());
  app.Press(kF2);
  EXPECT_FALSE(IsProfilerActive());
  ASSERT_EQ(app.mBoxes.size(), 1u);
  EXPECT_EQ(app.mBoxes[0].mCaption, "Perf Results");
}

TEST(DebugKeys, F8ShowsVideoStatsOrSwitches3D) {
  DevApp app;
  MemoryImage image(&app);
  image.Create(4, 4);
  app.Press(kF8);
  ASSERT_EQ(app.mBoxes.size(), 1u);
  EXPECT_EQ(app.mBoxes[0].mCaption, "Video Stats");
  const std::string start = "3D-Mode is Off (3D is Unsupported on this system)\r\n\r\nNum Images: 1\r\nNum Sounds: 0\r\n";
  // Only the beginning is compared; the format lines further down are searched for separately.
  EXPECT_EQ(app.mBoxes[0].mText.substr(0, start.size()), start);
  EXPECT_NE(app.mBoxes[0].mText.find("A8R8G8B8: 0 - 0 KB\r\n"), std::string::npos);

  // The figures of an image's texture grid.
  TextureGrid grid;
  grid.mFormat = kTextureA8R8G8B8;
  // 8192 bytes are reported as 8 KB, both in the total and in the line of the grid's format.
  grid.mTextureMemory = 8192;
  image.SetTextureData(&grid);
  app.Press(kF8);
  // The grid is declared after the image and so is destroyed first. Detaching it before the
  // assertion keeps the image from holding a dead pointer even when the test returns early.
  image.SetTextureData(nullptr);
  ASSERT_EQ(app.mBoxes.size(), 2u);
  EXPECT_NE(app.mBoxes[1].mText.find("Texture Memory: 8 KB\r\nA8R8G8B8: 1 - 8 KB\r\n"), std::string::npos)
      << app.mBoxes[1].mText;
  app.mBoxes.clear();

  app.Press(kF8, {kShift});
  ASSERT_EQ(app.mBoxes.size(), 1u);
  EXPECT_EQ(app.mBoxes[0].mCaption, "Mode Switch");
  // Evaluated after the key press, so the expected text follows the mode the switch really ended
  // in.
  EXPECT_EQ(app.mBoxes[0].mText, app.Is3DAccelerated() ? "3D-Mode: ON" : "3D-Mode: OFF");
}

TEST(DebugKeys, AltRReloadsTweakableConstantsAndClearsKeysAfterABox) {
  DevApp app;
  EXPECT_FALSE(app.Press('R'));
  EXPECT_TRUE(app.mBoxes.empty()) << "R without Alt does nothing";

  // Q is held without a release, as when a box takes the focus; the box must clear it.
  app.mWidgetManager->KeyDown('Q');
  EXPECT_FALSE(app.Press('R', {kAlt}));
  // Nothing was saved since this program was built: the scan shows a box.
  ASSERT_EQ(app.mBoxes.size(), 1u);
  EXPECT_EQ(app.mBoxes[0].mCaption.substr(0, 6), "MODVAL");
  EXPECT_NE(app.mBoxes[0].mFlags, 0u) << "with an icon";
  EXPECT_FALSE(app.mWidgetManager->IsKeyDown('Q'));
  // The registry is shared and outlives app, so it must not keep a message box that belongs to
  // this test.
  GetTweakRegistry().SetMessageBox(nullptr);
}

TEST(DebugKeys, F11WritesTheScreenAndShiftF11DumpsTheImages) {
  ScratchFolder folder("dev_keys_f11");
  // Declared after the folder, so the old data folder is restored before the scratch folder is
  // deleted.
  DataFolderScope data(folder.AsDataFolder());
  DevApp app;
  EXPECT_TRUE(app.Press(kF11));
  EXPECT_FALSE(fs::exists(folder.Path() / "_screenshots")) << "no display, no screenshot";

  test::FakeDisplayServices services;
  platform::PresenterHeadless presenter;
  platform::DisplayDevice device(platform::DisplayDeviceSettings{}, &presenter);
  app.mDisplay = std::make_unique<DDInterface>(&services, &device);
  app.SetDisplay(app.mDisplay.get());
  ASSERT_EQ(app.mDisplay->StartDisplay(nullptr, true), RESULT_OK);
  app.mDisplay->GetDrawSurface()->FillRaw(nullptr, 0x00123456u);
  EXPECT_TRUE(app.Press(kF11));
  const std::unique_ptr<ImageLib::Image> shot =
      ImageLib::ReadPngImage((folder.Path() / "_screenshots" / "image1.png").string());
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->GetWidth(), services.mWidth);
  // The fill has a zero alpha byte, 0x00123456, but the saved picture is opaque.
  EXPECT_EQ(shot->GetBits()[0], 0xFF123456u);

  MemoryImage image(&app);
  // 6 * 7 pixels of 4 bytes are the 168 bytes expected in the list.
  std::vector<uint32_t> bits(6 * 7, 0xFF00FF00u);
  image.SetBits(bits.data(), 6, 7, true);
  image.SetFilePath("images\\leaf");
  // Counted after the image was made, so it is included and only leftovers of the dump would
  // change the number.
  const size_t registered = app.GetMemoryImages().size();
  EXPECT_TRUE(app.Press(kF11, {kShift}));
  const std::string html = ReadText(folder.Path() / "_dump" / "imagelist.html");
  EXPECT_NE(html.find("<TD ALIGN=RIGHT>6 x 7<BR>168 bytes</TD>"), std::string::npos) << html;
  EXPECT_NE(html.find("<TD>images\\leaf</TD>"), std::string::npos);
  EXPECT_TRUE(app.HasMemoryImage(&image));
  EXPECT_EQ(app.GetMemoryImages().size(), registered) << "the dump's copies are gone again";

  // The display goes before the device and services it uses.
  app.mDisplay->ReleaseSurfaces();
  // The application lets go of the display before the object is destroyed.
  app.SetDisplay(nullptr);
  app.mDisplay.reset();
}

}  // namespace
}  // namespace Orvo
