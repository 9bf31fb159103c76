// Presents that hand the presenter the draw or back surface itself, where
// copying it onto the primary would only show the same picture, and the
// partial presents that still go through the primary.

#include <gtest/gtest.h>

#include <vector>

#include "display_fixture.h"

namespace Orvo::test {
namespace {

// The headless window, noting which surface each present showed.
class InPlaceRecorder : public platform::PresenterHeadless {
 public:
  void Present(const platform::DisplaySurface& frame) override {
    mFrames.push_back(&frame);
    PresenterHeadless::Present(frame);
  }
  std::vector<const platform::DisplaySurface*> mFrames;
};

constexpr uint32_t kShownBlue = 0xFF0000FEu;
constexpr uint32_t kShownRed = 0xFFFE0000u;
constexpr uint32_t kShownGreen = 0xFF00FE00u;

void FillScreen(DisplayFixture& f, const IntRect& r, const RgbaColor& c) {
  f.driver->GetScreenImage()->FillRect(r, c, 0);
}

// After a whole blue frame was shown: a red square drawn and presented
// through the primary in a rectangle around it shows over the blue.
void PresentRedSquareOverBlue(DisplayFixture& f, const InPlaceRecorder& shown) {
  FillScreen(f, IntRect(10, 10, 5, 5), RgbaColor(255, 0, 0));
  const IntRect part(8, 8, 10, 10);
  ASSERT_TRUE(f.driver->Present(&part));
  EXPECT_EQ(shown.mFrames.back(), f.driver->GetPrimarySurface());
  EXPECT_EQ(shown.GetPixel(12, 12), kShownRed);
  EXPECT_EQ(shown.GetPixel(0, 0), kShownBlue);
  EXPECT_EQ(shown.GetPixel(63, 47), kShownBlue);
}

TEST(DisplayPresentInPlace, WholeFramesAreShownWithoutTheCopy) {
  for (const bool windowed : {true, false}) {
    SCOPED_TRACE(windowed);
    DisplayFixture f;
    InPlaceRecorder shown;
    f.device->SetPresenter(&shown);
    ASSERT_EQ(f.Start(windowed), RESULT_OK);
    FillScreen(f, IntRect(0, 0, 64, 48), RgbaColor(0, 0, 255));
    FillScreen(f, IntRect(10, 10, 5, 5), RgbaColor(255, 0, 0));
    ASSERT_TRUE(f.driver->Present(nullptr));
    // The draw surface is shown, windowed and full screen (not copied into
    // the back buffer first).
    ASSERT_EQ(shown.mFrames.size(), 1u);
    EXPECT_EQ(shown.mFrames[0], f.driver->GetDrawSurface());
    EXPECT_EQ(shown.GetPixel(12, 12), kShownRed);
    EXPECT_EQ(shown.GetPixel(0, 0), kShownBlue);
  }
}

TEST(DisplayPresentInPlace, ALockedSurfaceRefusesAsTheCopyDid) {
  for (const auto& [windowed, text] : {std::pair{true, "Redraw Windowed: DDERR_SURFACEBUSY"},
                                       std::pair{false, "Redraw FullScreen Flip: DDERR_SURFACEBUSY"}}) {
    DisplayFixture f;
    ASSERT_EQ(f.Start(windowed), RESULT_OK);
    platform::SurfaceLock lock;
    ASSERT_EQ(f.driver->GetDrawSurface()->Lock(lock), platform::kDisplayOk);
    EXPECT_FALSE(f.driver->Present(nullptr));
    EXPECT_EQ(f.driver->GetLastError(), text);
    EXPECT_EQ(f.presenter.GetFrameCount(), 0);
    f.driver->GetDrawSurface()->Unlock();
    EXPECT_TRUE(f.driver->Present(nullptr));
    EXPECT_EQ(f.presenter.GetFrameCount(), 1);
  }
}

// A partial present after a whole one shows the new rectangle over the
// picture the whole present showed, as when every present copied.
TEST(DisplayPresentInPlace, PartialPresentsKeepTheRestAsShown) {
  DisplayFixture f;
  InPlaceRecorder shown;
  f.device->SetPresenter(&shown);
  ASSERT_EQ(f.Start(), RESULT_OK);
  FillScreen(f, IntRect(0, 0, 64, 48), RgbaColor(0, 0, 255));
  ASSERT_TRUE(f.driver->Present(nullptr));
  PresentRedSquareOverBlue(f, shown);

  // Drawn outside the rectangle: not shown until a present covers it.
  FillScreen(f, IntRect(40, 30, 4, 4), RgbaColor(0, 255, 0));
  FillScreen(f, IntRect(20, 20, 2, 2), RgbaColor(255, 0, 0));
  const IntRect second(16, 16, 8, 8);
  ASSERT_TRUE(f.driver->Present(&second));
  EXPECT_EQ(shown.GetPixel(21, 21), kShownRed);
  EXPECT_EQ(shown.GetPixel(41, 31), kShownBlue);
  ASSERT_TRUE(f.driver->Present(nullptr));
  EXPECT_EQ(shown.mFrames.back(), f.driver->GetDrawSurface());
  EXPECT_EQ(shown.GetPixel(41, 31), kShownGreen);
  EXPECT_EQ(shown.GetPixel(12, 12), kShownRed);
}

// Full screen without flips (a popup is up) the primary is copied onto
// again: it first takes the picture the last flip showed.
TEST(DisplayPresentInPlace, CopiesAfterAFlipStartFromTheFlippedPicture) {
  DisplayFixture f;
  InPlaceRecorder shown;
  f.device->SetPresenter(&shown);
  ASSERT_EQ(f.Start(false), RESULT_OK);
  FillScreen(f, IntRect(0, 0, 64, 48), RgbaColor(0, 0, 255));
  ASSERT_TRUE(f.driver->Present(nullptr));
  EXPECT_EQ(shown.mFrames.back(), f.driver->GetDrawSurface());
  f.services.mFlipAllowed = false;
  PresentRedSquareOverBlue(f, shown);
}

// Full screen with flips, a partial present after a whole one shown in
// place: the back buffer takes the whole picture first, then the rectangle.
TEST(DisplayPresentInPlace, PartialFlipsAfterAWholeOneStartFromItsPicture) {
  DisplayFixture f;
  InPlaceRecorder shown;
  f.device->SetPresenter(&shown);
  ASSERT_EQ(f.Start(false), RESULT_OK);
  FillScreen(f, IntRect(0, 0, 64, 48), RgbaColor(0, 0, 255));
  ASSERT_TRUE(f.driver->Present(nullptr));
  FillScreen(f, IntRect(10, 10, 4, 4), RgbaColor(255, 0, 0));
  const IntRect part(8, 8, 8, 8);
  ASSERT_TRUE(f.driver->Present(&part));
  EXPECT_EQ(shown.mFrames.back(), f.driver->GetBackSurface());
  EXPECT_EQ(shown.GetPixel(11, 11), kShownRed);
  EXPECT_EQ(shown.GetPixel(40, 40), kShownBlue) << "the back buffer missed the whole frame shown before";
  // Later partial flips copy only their rectangle.
  FillScreen(f, IntRect(40, 40, 2, 2), RgbaColor(0, 255, 0));
  FillScreen(f, IntRect(20, 20, 2, 2), RgbaColor(0, 255, 0));
  const IntRect second(18, 18, 6, 6);
  ASSERT_TRUE(f.driver->Present(&second));
  EXPECT_EQ(shown.GetPixel(21, 21), kShownGreen);
  EXPECT_EQ(shown.GetPixel(40, 40), kShownBlue);
}

}  // namespace
}  // namespace Orvo::test
