// A frame drawn again with nothing changed is not sent to the window again,
// on the 2D surface path and on the software 3D device, whatever the drawing
// touched on the way; a changed one is, and the window shows it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "display_fixture.h"
#include "platform/window/PresenterSdl.h"
#include "render/graphics/Graphics.h"
#include "render/image/memory/MemoryImage.h"

namespace Orvo::test {
namespace {

// A background, a translucent sprite and a fill: the kind of frame a still
// screen draws again and again.
void DrawFrame(DDImage* screen, MemoryImage* sprite, int32_t spriteX) {
  Graphics g(screen);
  g.SetColor(RgbaColor(20, 40, 60, 255));
  g.FillRect(0, 0, screen->GetWidth(), screen->GetHeight());
  g.DrawImage(sprite, spriteX, 8);
  g.SetColor(RgbaColor(255, 255, 255, 96));
  g.FillRect(4, 30, 40, 10);
}

TEST(DisplayUnchangedFrame, DrawnTwiceIsPresentedOnce) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver == nullptr || std::string(driver) != "dummy")
    GTEST_FAIL() << "runs on SDL's dummy video driver: SDL_VIDEODRIVER=dummy";
  struct Case {
    const char* name;
    bool threeD;
    int32_t windowWidth, windowHeight;  // the frame is 64 x 48
  };
  for (const Case& c : {Case{"2D path", false, 64, 48}, Case{"software 3D device", true, 64, 48},
                        Case{"2D path, letterboxed", false, 100, 48},
                        Case{"software 3D device, scaled", true, 128, 96}}) {
    SCOPED_TRACE(c.name);
    platform::PresenterSdl window;
    ASSERT_TRUE(window.Open("Silvaquen display test", c.windowWidth, c.windowHeight, false)) << window.GetError();
    DisplayFixture f;
    f.device->SetPresenter(&window);
    f.driver->Set3DPath(c.threeD);
    ASSERT_EQ(f.Start(), RESULT_OK) << f.driver->GetLastError();
    ASSERT_EQ(f.driver->Is3DPath(), c.threeD);
    DDImage sprite(f.driver.get());
    std::vector<uint32_t> bits(16 * 16, 0xC0FF8040u);
    sprite.SetBits(bits.data(), 16, 16, true);

    DrawFrame(f.driver->GetScreenImage(), &sprite, 10);
    ASSERT_TRUE(f.driver->Present(nullptr)) << f.driver->GetLastError();
    const uint64_t updates = window.GetWindowUpdates();
    std::vector<uint32_t> first;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(window.ReadWindowPixels(first, w, h));

    DrawFrame(f.driver->GetScreenImage(), &sprite, 10);
    ASSERT_TRUE(f.driver->Present(nullptr)) << f.driver->GetLastError();
    EXPECT_EQ(window.GetWindowUpdates(), updates) << "the same picture went to the window again";

    DrawFrame(f.driver->GetScreenImage(), &sprite, 11);
    ASSERT_TRUE(f.driver->Present(nullptr)) << f.driver->GetLastError();
    EXPECT_EQ(window.GetWindowUpdates(), updates + 1);
    std::vector<uint32_t> moved;
    ASSERT_TRUE(window.ReadWindowPixels(moved, w, h));
    EXPECT_TRUE(moved != first);
    // What the window shows is the frame as a first present shows it.
    platform::PresenterSdl fresh;
    ASSERT_TRUE(fresh.Open("Silvaquen display test", c.windowWidth, c.windowHeight, false)) << fresh.GetError();
    f.device->SetPresenter(&fresh);
    ASSERT_TRUE(f.driver->Present(nullptr)) << f.driver->GetLastError();
    std::vector<uint32_t> expected;
    ASSERT_TRUE(fresh.ReadWindowPixels(expected, w, h));
    EXPECT_TRUE(moved == expected);
  }
}

}  // namespace
}  // namespace Orvo::test
