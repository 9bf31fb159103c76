// The game's drawn cursor goes with the pointer onto the picture and off it:
// each frame tells the scene overlay whether the pointer is over the
// picture, and a frame goes out when that changes, so no drawn arrow stays
// at the window's edge or on the picture's border while the system's
// pointer shows outside the window or over full screen's bars.
#include <vector>

#include "app/SceneServices.h"
#include "tests/app/window/AppWindowFixture.h"

namespace Orvo::test {
namespace {

using namespace platform;

// What each frame asks the scene overlay to draw.
class OverlayWatch : public SceneServices {
 public:
  struct Call {
    float x = 0;
    float y = 0;
    bool pointerOver = false;
  };
  bool DrawSceneOverlay(Graphics& /*g*/, float x, float y, bool pointerOver) override {
    mCalls.push_back(Call{x, y, pointerOver});
    // A drawn cursor: the picture under it is drawn anew before it moves.
    return pointerOver;
  }
  std::vector<Call> mCalls;
};

TEST_F(AppWindowFixture, TheDrawnCursorShowsOnlyWhileThePointerIsOverThePicture) {
  OpenWindowed();  // a 1280 x 768 picture
  app.mInMainLoop = true;
  OverlayWatch overlay;
  SetSceneServices(&overlay);

  // Each step: where the window has the pointer (client coordinates, as
  // the cursor thread hands them to the display), whether a pointer
  // message came, the timer's look, then a frame.
  const struct Step {
    const char* what;
    bool overWindow;
    int32_t x, y;
    bool pointerMessage;
    bool over;
  } steps[] = {
      {"moved onto the picture", true, 20, 20, true, true},
      {"out of the window: the pointer keeps its last place in it", false, 1279, 300, false, false},
      {"back in", true, 600, 300, true, true},
      {"full screen's bar left of the picture", true, -40, 300, true, false},
      {"back on the picture", true, 10, 300, true, true},
      {"the bar right of the picture", true, 1280, 300, true, false},
      {"the last pixel of the picture", true, 1279, 767, true, true},
      {"the bar under the picture", true, 600, 768, true, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    window.mPointerInside = s.overWindow;
    window.mPointerX = s.x;
    window.mPointerY = s.y;
    if (s.pointerMessage) Send(Msg(WM_MOUSEMOVE, 0, MakePointLParam(s.x, s.y)));
    Send(Msg(WM_TIMER, 100));
    Drain();
    app.mDisplay->SetCursorPos(s.x, s.y);
    const int32_t presents = app.mPresents;
    overlay.mCalls.clear();
    app.DrawFrame();
    ASSERT_FALSE(overlay.mCalls.empty()) << "no frame drawn";
    EXPECT_EQ(overlay.mCalls.back().pointerOver, s.over);
    EXPECT_EQ(overlay.mCalls.back().x, static_cast<float>(s.x));
    EXPECT_GT(app.mPresents, presents) << "the change never reached the window";
  }
  SetSceneServices(nullptr);
}

}  // namespace
}  // namespace Orvo::test
