// The splash screen: its pictures from the highest number down, each with
// its fade in, hold and fade out counted in 10 ms updates; a gap or an
// unreadable picture ending the sequence; one request for the loading screen
// at the end; and where a picture is drawn in windows of several sizes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/screens/SplashMenu.h"
#include "tests/frontend/screens/ScreensTestSupport.h"

namespace Orvo::screens_test {
namespace {

class SplashTest : public ::testing::Test {
 protected:
  void SetUp() override { folder.Write("data/splash.xml", SceneFile("splash", "")); }
  void Picture(int number) { folder.Write("loc/en/splash" + std::to_string(number) + ".jpg", "picture"); }
  std::string Requested(int number) const { return "loc\\en\\splash" + std::to_string(number) + ".jpg"; }

  ScratchCurrentFolder folder{"splash"};
  FixedSizeImages images{1280, 720};
  SceneEngine engine{&images};
  RecordingFrontEnd frontEnd;
};

// "<update>: <phase> <picture number>" at every change of phase or picture.
std::vector<std::string> RunSequence(cSplashMenu& splash, const FixedSizeImages& images, int updates) {
  std::vector<std::string> changes;
  SplashPhase phase = splash.mPhase;
  MemoryImage* current = splash.mCurrentImage;
  for (int update = 1; update <= updates; ++update) {
    splash.Update();
    if (splash.mPhase == phase && splash.mCurrentImage == current) continue;
    phase = splash.mPhase;
    current = splash.mCurrentImage;
    changes.push_back(std::to_string(update) + ": " + std::to_string(phase) + " " +
                      (current != nullptr ? images.made.at(current).substr(13, 1) : "none"));
  }
  return changes;
}

TEST_F(SplashTest, ShowsTwoOneZeroWithTheirTimingThenAsksOnceForTheLoadingScreen) {
  for (int number : {0, 1, 2}) Picture(number);
  cSplashMenu splash("splash", "splash", &images);
  EXPECT_EQ(images.requested, std::vector<std::string>{Requested(2)});
  EXPECT_EQ(splash.mPhase, kSplashFadeIn);
  EXPECT_EQ(splash.GetPictureAlpha(), 0);

  // Fade in 2000 ms, hold 500 ms, fade out 2000 ms; a phase ends at the first
  // update that finds its timer beyond its length. The next picture is read
  // when the current one is fully in.
  const std::vector<std::string> changes = RunSequence(splash, images, 1400);
  EXPECT_EQ(changes, (std::vector<std::string>{"202: 1 2", "253: 2 2", "454: 0 1", "655: 1 1", "706: 2 1",
                                               "907: 0 0", "1108: 1 0", "1159: 2 0", "1360: 0 none"}));
  EXPECT_EQ(images.requested, (std::vector<std::string>{Requested(2), Requested(1), Requested(0)}));
  EXPECT_EQ(frontEnd.fades, std::vector<int32_t>{2});
  splash.Update();
  EXPECT_EQ(frontEnd.fades, std::vector<int32_t>{2});
}

TEST_F(SplashTest, AlphaRisesHoldsAndFalls) {
  Picture(0);
  cSplashMenu splash("splash", "splash", &images);
  struct Case {
    SplashPhase phase;
    int32_t timer;
    int32_t alpha;
  };
  for (const Case& c : {Case{kSplashFadeIn, 0, 0}, Case{kSplashFadeIn, 1000, 127}, Case{kSplashFadeIn, 2000, 255},
                        Case{kSplashFadeIn, 2010, 255}, Case{kSplashHold, 300, 255}, Case{kSplashFadeOut, 10, 253},
                        Case{kSplashFadeOut, 1000, 127}, Case{kSplashFadeOut, 2000, 0}, Case{kSplashFadeOut, 2010, 0}}) {
    splash.mPhase = c.phase;
    splash.mTimer = c.timer;
    EXPECT_EQ(splash.GetPictureAlpha(), c.alpha) << c.phase << " " << c.timer;
  }
}

TEST_F(SplashTest, AGapEndsTheSequence) {
  for (int number : {0, 1, 3}) Picture(number);
  cSplashMenu splash("splash", "splash", &images);
  const std::vector<std::string> changes = RunSequence(splash, images, 500);
  EXPECT_EQ(changes, (std::vector<std::string>{"202: 1 3", "253: 2 3", "454: 0 none"}));
  EXPECT_EQ(images.requested, std::vector<std::string>{Requested(3)});
  EXPECT_EQ(frontEnd.fades, std::vector<int32_t>{2});
}

TEST_F(SplashTest, AnUnreadablePictureEndsTheSequence) {
  for (int number : {0, 1}) Picture(number);
  images.unreadable.insert("splash0.jpg");
  cSplashMenu splash("splash", "splash", &images);
  const std::vector<std::string> changes = RunSequence(splash, images, 500);
  EXPECT_EQ(changes.back(), "454: 0 none");
  EXPECT_EQ(images.requested, (std::vector<std::string>{Requested(1), Requested(0)}));
}

TEST_F(SplashTest, OnlyNumbersFiveToZeroAreLookedFor) {
  Picture(6);
  {
    cSplashMenu splash("splash", "splash", &images);
    EXPECT_EQ(splash.mCurrentImage, nullptr);
    splash.Update();
    splash.Update();
    EXPECT_EQ(frontEnd.fades, std::vector<int32_t>{2});
  }
  Picture(5);
  cSplashMenu splash("splash", "splash", &images);
  EXPECT_EQ(images.requested, std::vector<std::string>{Requested(5)});
}

TEST(SplashPictureRectTest, NarrowWindowsShrinkFromTheDesignWidthWideOnesCentreUnscaled) {
  struct Case {
    int32_t imageWidth, imageHeight, windowWidth, windowHeight;
    int32_t x, y, width, height;
  };
  for (const Case& c : {
           Case{1280, 720, 1024, 768, -128, 24, 1280, 720},  // not narrower: unscaled, cropped at the sides
           Case{1024, 768, 1366, 768, 137, -25, 1092, 819},  // narrower: W x size / 1280
           Case{800, 600, 1024, 768, 192, 144, 640, 480},
           Case{1024, 768, 1024, 768, 0, 0, 1024, 768},
       }) {
    const IntRect rect = SplashPictureRect(c.imageWidth, c.imageHeight, c.windowWidth, c.windowHeight);
    EXPECT_EQ(rect.mX, c.x) << c.imageWidth << " in " << c.windowWidth;
    EXPECT_EQ(rect.mY, c.y) << c.imageWidth << " in " << c.windowWidth;
    EXPECT_EQ(rect.mWidth, c.width) << c.imageWidth << " in " << c.windowWidth;
    EXPECT_EQ(rect.mHeight, c.height) << c.imageWidth << " in " << c.windowWidth;
  }
}

}  // namespace
}  // namespace Orvo::screens_test
