#include "app/SceneServices.h"
#include "render/graphics/Graphics.h"
#include "tests/app/window/AppWindowFixture.h"

namespace Orvo::test {
namespace {

using namespace platform;

TEST_F(AppWindowFixture, WindowedScreenSizeFollowsTheDesktop) {
  struct Case {
    int32_t desktopW, desktopH, width, height;
  };
  const Case cases[] = {
      {1280, 1024, 1024, 768}, {1920, 1080, 1280, 768}, {1024, 768, 1024, 768}, {1280, 800, 1280, 768}};
  for (const Case& c : cases) {
    app.mDesktopWidth = c.desktopW;
    app.mDesktopHeight = c.desktopH;
    app.SwitchScreenMode(true, false, true);
    EXPECT_EQ(app.mWidth, c.width) << c.desktopW << "x" << c.desktopH;
    EXPECT_EQ(app.mHeight, c.height);
    EXPECT_EQ(window.GetStyle().mClientWidth, c.width);
    EXPECT_EQ(app.IsDesktopWiderThan4By3(), c.width == 1280);
  }
}

TEST_F(AppWindowFixture, WindowIsCentredAndSetAtTheGoldenCut) {
  app.SwitchScreenMode(true, false, true);
  const WindowStyle& s = window.GetStyle();
  // Outer size 1288 x 796 on a 1920 x 1040 work area.
  EXPECT_EQ(s.mClientX, (1920 - 1288) / 2 + 4);
  EXPECT_EQ(s.mClientY, static_cast<int32_t>((1040 - 796) * 0.382) + 24);
  EXPECT_FALSE(s.mFullScreen);
  EXPECT_EQ(window.mShowCommands, (std::vector<ShowCommand>{SW_SHOWNORMAL}));
  EXPECT_GT(window.mRaiseCount, 0);
}

TEST_F(AppWindowFixture, PreferredPositionIsKeptInsideTheWorkArea) {
  window.mWorkArea = ScreenRect{0, 30, 1920, 1010};
  struct Case {
    int32_t px, py, clientX, clientY;
  };
  const Case cases[] = {
      {100, 100, 104, 124},
      {-40, 0, 4 + 4, 34 + 24},
      {5000, 5000, 1920 - 4 - 1288 + 4, 1040 - 4 - 796 + 24},
  };
  for (const Case& c : cases) {
    app.mPreferredX = c.px;
    app.mPreferredY = c.py;
    app.SwitchScreenMode(true, false, true);
    EXPECT_EQ(window.GetStyle().mClientX, c.clientX) << c.px;
    EXPECT_EQ(window.GetStyle().mClientY, c.clientY) << c.py;
  }
}

// Full screen on a 16:9 desktop with the 3D path: a window that covers the
// desktop shows the 1280 x 768 picture with bars left and right; a window
// left at its own size (no window manager granted the desktop's) has the
// picture's shape, and the picture fills it: no bars, nothing laid out for
// a desktop the window does not cover.
TEST_F(AppWindowFixture, FullScreenIsLaidOutForTheWindowAsItReallyIs) {
  const struct {
    const char* what;
    bool refused;
    IntRect presented;
    int32_t displayWidth, displayHeight;
  } cases[] = {
      {"granted the desktop", false, IntRect(60, 0, 1800, 1080), 1920, 1080},
      {"refused the desktop", true, IntRect(0, 0, 1280, 768), 1280, 768},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    window.mRefusesFullScreenSize = c.refused;
    app.SwitchScreenMode(true, false, true);
    app.SwitchScreenMode(false, true, true);
    ASSERT_FALSE(app.mWindowed);
    ASSERT_TRUE(app.mDisplay->Is3DPath());
    int32_t w = 0, h = 0;
    window.GetClientSize(&w, &h);
    EXPECT_EQ(w, c.displayWidth);
    EXPECT_EQ(h, c.displayHeight);
    EXPECT_EQ(app.mDisplay->GetPresentationRect(), c.presented);
    EXPECT_EQ(app.mDisplay->GetDisplayWidth(), c.displayWidth);
    EXPECT_EQ(app.mDisplay->GetDisplayHeight(), c.displayHeight);
  }
}

class CountingSceneServices : public SceneServices {
 public:
  void RefitLoadedScenes() override { ++mRefits; }
  int32_t mRefits = 0;
};

TEST_F(AppWindowFixture, ModeChangesRefitTheScenes) {
  CountingSceneServices hooks;
  SetSceneServices(&hooks);
  app.SwitchScreenMode(true, false, true);
  app.SwitchScreenModeTo(false);
  app.SwitchScreenModeTo(false);  // no change: nothing to refit
  SetSceneServices(nullptr);
  EXPECT_EQ(hooks.mRefits, 2);
}

TEST_F(AppWindowFixture, KillAllDialogsGoesThroughTheListInOrder) {
  // Dialogs are only compared, never used, by the table's bookkeeping here.
  static char first, second, third;
  auto* a = reinterpret_cast<Dialog*>(&first);
  auto* b = reinterpret_cast<Dialog*>(&second);
  auto* c = reinterpret_cast<Dialog*>(&third);
  app.mDialogMap = {{5, a}, {2, b}, {9, c}};
  app.mDialogList = {c, a, b};
  app.KillAllDialogs();
  EXPECT_EQ(app.mKilled, (std::vector<std::pair<int32_t, bool>>{{9, true}, {5, true}, {2, true}}));
  EXPECT_TRUE(app.mDialogList.empty());
  // A dialog the table does not know cannot hold the loop.
  app.mDialogList = {a};
  app.KillAllDialogs();
  EXPECT_TRUE(app.mDialogList.empty());
}

TEST_F(AppWindowFixture, UrlOpeningShowsTheWindowWithoutTakingTheFocus) {
  app.mUrlOpenPending = true;
  const int32_t raises = window.mRaiseCount;
  app.SwitchScreenMode(true, false, true);
  EXPECT_EQ(window.mShowCommands, (std::vector<ShowCommand>{SW_SHOWNOACTIVATE}));
  EXPECT_EQ(window.mRaiseCount, raises);
}

TEST_F(AppWindowFixture, DisplayStartGivesTheWidgetsTheScreen) {
  app.SwitchScreenMode(true, false, true);
  ASSERT_NE(app.mDisplay, nullptr);
  EXPECT_EQ(app.mWidgetManager->mImage, static_cast<MemoryImage*>(app.mDisplay->GetScreenImage()));
  EXPECT_EQ(app.mScreenRect, IntRect(0, 0, 1280, 768));
  EXPECT_EQ(app.mWidgetManager->mScreenRect, IntRect(0, 0, 1280, 768));
  EXPECT_EQ(app.mRefreshRate, 60);
  app.SetDrawToVideoMemory(true);
  EXPECT_TRUE(app.mDrawToVideoMemory);
  EXPECT_TRUE(app.mDisplay->IsDrawToVideoMemory());
  EXPECT_EQ(app.mWidgetManager->mImage, static_cast<MemoryImage*>(app.mDisplay->GetScreenImage()));
}

// Leaving full screen for a window the work area cannot hold with its frame
// (1280 x 800 with a panel of 24: 1280 x 776 less the frame) is refused as at
// the start: full screen stays, and so does the refusal.
TEST_F(AppWindowFixture, AWindowTheWorkAreaCannotHoldIsRefused) {
  app.mDesktopWidth = 1280;
  app.mDesktopHeight = 800;
  app.SwitchScreenMode(false, false, true);
  ASSERT_FALSE(app.mWindowed);
  window.mWorkArea = ScreenRect{0, 0, 1280, 776};
  app.SwitchScreenModeTo(true);
  EXPECT_FALSE(app.mWindowed);
  EXPECT_TRUE(window.GetStyle().mFullScreen);
  EXPECT_TRUE(app.mWindowedRefused);
  // A work area that holds it takes the window.
  app.mWindowedRefused = false;
  window.mWorkArea = ScreenRect{0, 0, 1920, 1040};
  app.mDesktopWidth = 1920;
  app.mDesktopHeight = 1080;
  app.SwitchScreenModeTo(true);
  EXPECT_TRUE(app.mWindowed);
  EXPECT_FALSE(window.GetStyle().mFullScreen);
}

TEST_F(AppWindowFixture, FailedFullScreenFallsBackToAWindowForGood) {
  app.SwitchScreenMode(true, false, true);
  // Releasing the old surfaces gives up the cooperative level first.
  Device().InjectFault(DisplayCall::kSetCooperativeLevel, platform::kDisplayGenericError, 1, 1);
  app.SwitchScreenModeTo(false);
  EXPECT_TRUE(app.mFullScreenRefused);
  EXPECT_TRUE(app.mWindowed);
  EXPECT_TRUE(app.mPhysWindowed);
  EXPECT_FALSE(window.GetStyle().mFullScreen);
  EXPECT_TRUE(app.mDisplay->IsReady());
  EXPECT_TRUE(app.mErrors.empty());
  // From now on every switch stays windowed.
  const int32_t opens = window.GetOpenCount();
  app.SwitchScreenModeTo(false);
  EXPECT_TRUE(app.mWindowed);
  EXPECT_EQ(window.GetOpenCount(), opens);
}

TEST_F(AppWindowFixture, FailedWindowGoesFullScreen) {
  app.SwitchScreenMode(true, false, true);
  // A desktop depth a window cannot draw on.
  Device().InjectFault(DisplayCall::kCreatePrimary, platform::kDisplayInvalidPixelFormat);
  app.ReapplyScreenMode();
  EXPECT_TRUE(app.mWindowedRefused);
  EXPECT_FALSE(app.mWindowed);
  EXPECT_TRUE(window.GetStyle().mFullScreen);
  EXPECT_TRUE(app.mErrors.empty());
}

TEST_F(AppWindowFixture, BothModesRefusedEndsWithTheColourDepthMessage) {
  app.SwitchScreenMode(true, false, true);
  Device().InjectFault(DisplayCall::kCreatePrimary, platform::kDisplayInvalidPixelFormat, 100);
  Device().InjectFault(DisplayCall::kSetCooperativeLevel, platform::kDisplayGenericError, 100);
  EXPECT_EXIT(
      {
        app.ReapplyScreenMode();
        std::_Exit(3);
      },
      ::testing::ExitedWithCode(1), "error: Please set your desktop color depth to 16 bit.");
}

TEST_F(AppWindowFixture, ThreeDFailureFallsBackToTheFlatPath) {
  app.SwitchScreenMode(true, false, true);
  app.Set3DAcceleration(true, true);
  EXPECT_TRUE(app.mDisplay->Is3DPath());
  EXPECT_TRUE(app.mAccelChanged);
  EXPECT_TRUE(app.mErrors.empty());
  app.Set3DAcceleration(false, true);
  // A 3D device that cannot be made: switching on fails and switches back off.
  app.mDisplay->Get3DSystem()->GetFaults().Inject(platform::Soft3DCall::kCreateDevice, -1, 100);
  app.Set3DAcceleration(true, true);
  EXPECT_FALSE(app.mDisplay->Is3DPath());
  EXPECT_EQ(app.mErrors, (std::vector<std::wstring>{L"aResult != DDInterface::RESULT_OK"}));
  EXPECT_TRUE(app.mDisplay->IsReady());
  EXPECT_EQ(app.mWidgetManager->mImage, static_cast<MemoryImage*>(app.mDisplay->GetScreenImage()));
  // A window made on the 3D path leaves it without a message.
  app.mErrors.clear();
  app.mDisplay->Set3DPath(true);
  app.ReapplyScreenMode();
  EXPECT_FALSE(app.mDisplay->Is3DPath());
  EXPECT_TRUE(app.mErrors.empty());
  EXPECT_TRUE(app.mDisplay->IsReady());
}

TEST_F(AppWindowFixture, DirectDrawFailureExits) {
  app.SwitchScreenMode(true, false, true);
  Device().InjectFault(DisplayCall::kCreate, platform::kDisplayGenericError);
  EXPECT_EXIT(
      {
        app.ReapplyScreenMode();
        std::_Exit(3);
      },
      ::testing::ExitedWithCode(1),
      "error: Failed to initialize DirectDraw: RESULT_DD_CREATE_FAIL DirectDrawCreateEx: ");
}


// A widget painted one colour all over, which notes where it is clicked.
class PaintedWidget : public Widget {
 public:
  void Draw(Graphics* g) override {
    g->SetColor(RgbaColor(255, 0, 0));
    g->FillRect(0, 0, mWidth, mHeight);
  }
  void MouseButtonDown(int32_t x, int32_t y, int32_t, int32_t) override { mClicks.emplace_back(x, y); }
  std::vector<std::pair<int32_t, int32_t>> mClicks;
};

// Full screen on a 16:9 desktop with the 3D path (its picture scaled onto a
// desktop-sized display with bars): the screens draw into the whole picture
// from its corner, and a click at a picture pixel reaches what is drawn
// there. Centring the picture of the desktop-sized display in the 1280 x 768
// one moved everything drawn 320 x 156 right and down, cut off, while the
// pointer stayed where it was.
TEST_F(AppWindowFixture, FullScreenScreensDrawWhereThePointerPoints) {
  app.SwitchScreenMode(true, false, true);
  app.SwitchScreenMode(false, true, true);
  ASSERT_TRUE(app.mDisplay->IsAspectAdjusted());
  PaintedWidget painted;
  painted.Resize(100, 60, 40, 30);
  app.mWidgetManager->AddChild(&painted);
  app.mWidgetManager->MarkAllDirty();
  app.mWidgetManager->DrawScreen();
  const platform::DisplaySurface& picture = *app.mDisplay->GetDrawSurface();
  const struct {
    int32_t x, y;
    bool red;
  } probes[] = {{100, 60, true}, {139, 89, true}, {99, 60, false}, {140, 89, false}, {100, 90, false}};
  for (const auto& p : probes)
    EXPECT_EQ(picture.ReadPixelXrgb(p.x, p.y) == 0xFFFF0000u, p.red) << p.x << "," << p.y;

  Send(Msg(WM_MOUSEMOVE, 0, MakePointLParam(110, 70)));
  Send(Msg(WM_LBUTTONDOWN, MK_LBUTTON, MakePointLParam(110, 70)));
  Send(Msg(WM_LBUTTONUP, 0, MakePointLParam(110, 70)));
  Drain();
  EXPECT_EQ(painted.mClicks, (std::vector<std::pair<int32_t, int32_t>>{{10, 10}}));
  app.mWidgetManager->RemoveChild(&painted);
}

// The window manager sizes the full-screen window again after the display
// started (a late configure): the display is laid out anew for the new
// size, as a start at that size lays it out, so the picture keeps the place
// the pointer's mapping gives it.
TEST_F(AppWindowFixture, ALateResizeOfTheFullScreenWindowLaysThePictureOutAgain) {
  const struct {
    int32_t width, height;
    IntRect presented;
  } sizes[] = {
      {2560, 1080, IntRect(380, 0, 1800, 1080)},  // 21:9: wider bars
      {1920, 1200, IntRect(0, 0, 1280, 768)},     // 16:10: the window's own letterbox
      {1920, 1080, IntRect(60, 0, 1800, 1080)},
  };
  app.SwitchScreenMode(true, false, true);
  app.SwitchScreenMode(false, true, true);
  for (const auto& s : sizes) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    const int32_t starts = app.mDisplay->GetStartCount();
    window.mDesktopWidth = s.width;
    window.mDesktopHeight = s.height;
    Send(Msg(WM_SIZE, SIZE_RESTORED, MakePointLParam(s.width, s.height)));
    EXPECT_EQ(app.mDisplay->GetStartCount(), starts + 1);
    EXPECT_EQ(app.mDisplay->GetPresentationRect(), s.presented);
    EXPECT_EQ(app.mWidgetManager->mImage, app.mDisplay->GetScreenImage());
    // The same size again changes nothing.
    Send(Msg(WM_SIZE, SIZE_RESTORED, MakePointLParam(s.width, s.height)));
    EXPECT_EQ(app.mDisplay->GetStartCount(), starts + 1);
  }
}

// Alt+Enter puts the pointer over the picture's pixel it was over (over a
// bar: the nearest), not at its old place relative to the window, both out
// of full screen and into it.
TEST_F(AppWindowFixture, LeavingFullScreenKeepsThePointerOverItsPixel) {
  const struct {
    const char* what;
    bool inside;
    int32_t x, y;
    int32_t sets, keptX, keptY;
  } cases[] = {
      {"over the picture", true, 640, 384, 1, 640, 384},
      {"over the left bar", true, -40, 300, 1, 0, 300},
      {"over the right bar", true, 1300, 767, 1, 1279, 767},
      {"off the window", false, 640, 384, 0, 640, 384},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    app.SwitchScreenMode(false, false, true);
    window.mPointerSets = 0;
    window.mPointerInside = c.inside;
    window.mPointerX = c.x;
    window.mPointerY = c.y;
    app.SwitchScreenModeTo(true);
    ASSERT_TRUE(app.mWindowed);
    EXPECT_EQ(window.mPointerSets, c.sets);
    EXPECT_EQ(window.mPointerX, c.keptX);
    EXPECT_EQ(window.mPointerY, c.keptY);
  }
  window.mPointerSets = 0;
  window.mPointerInside = true;
  window.mPointerX = 300;
  window.mPointerY = 200;
  app.SwitchScreenModeTo(false);
  ASSERT_FALSE(app.mWindowed);
  EXPECT_EQ(window.mPointerSets, 1) << "into full screen";
  EXPECT_EQ(window.mPointerX, 300);
  EXPECT_EQ(window.mPointerY, 200);
}

}  // namespace
}  // namespace Orvo::test
