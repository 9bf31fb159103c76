// The display driver on the OpenGL system: it is chosen when a context can
// be made, the hardware test runs on it, drawing on the card and drawing in
// software meet on the screen, frames are shown letterboxed by the card,
// a frame that repeats the last is neither drawn nor sent, and a lost
// context takes the display's path for a lost device.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gl/GlDevice.h"
#include "platform/gl/GlSystem.h"
#include "platform/gl/ProcessorRenderer.h"
#include "platform/window/WindowSdl.h"
#include "render/d3d/D3DInterface.h"
#include "render/d3d/D3DTester.h"
#include "render/display/DDImage.h"
#include "render/display/DDInterface.h"
#include "render/graphics/Graphics.h"
#include "tests/platform/gl/gl_context.h"
#include "tests/render/d3d/d3d_fixture.h"

namespace Orvo::test {
namespace {

// These tests are about the card's system: they ask for it by name, since
// the automatic choice passes over a renderer on the processor (as under
// xvfb-run).
class GlServices : public Fake3DServices {
 public:
  Device3DChoice GetDevice3DChoice() const override { return mChoice; }
  Device3DChoice mChoice = Device3DChoice::kOpenGl;
};

// A hidden main window and a display driver for it.
struct GlDisplay {
  GlDisplay() {
    platform::DisplayDeviceSettings settings;
    device = std::make_unique<platform::DisplayDevice>(settings, &presenter);
    services.mWidth = 64;
    services.mHeight = 48;
    platform::WindowStyle style;
    style.mTitle = "gl display test";
    style.mClientWidth = 320;
    style.mClientHeight = 240;
    opened = window.Open(style);
    driver = std::make_unique<DDInterface>(&services, device.get());
  }
  ~GlDisplay() {
    driver.reset();
    gLast3DError.clear();
    ResetTextureLimits();
    gTextureFormats = 0;
  }
  DisplayResult Start3D() {
    driver->Set3DPath(true);
    return driver->StartDisplay(&window, true);
  }
  platform::GlSystem* Gl() const { return dynamic_cast<platform::GlSystem*>(driver->Get3DSystem()); }
  uint32_t Pixel(int32_t x, int32_t y) const { return driver->GetDrawSurface()->ReadPixelXrgb(x, y) & 0xFFFFFFu; }

  platform::WindowSdl window;
  bool opened = false;
  platform::PresenterHeadless presenter;
  GlServices services;
  std::unique_ptr<platform::DisplayDevice> device;
  std::unique_ptr<DDInterface> driver;
};

#define REQUIRE_GL(display)                                                                          \
  ASSERT_TRUE((display).opened) << NoGlMessage((display).window.GetError());                        \
  ASSERT_EQ((display).Start3D(), RESULT_OK) << (display).driver->GetLastError();                    \
  ASSERT_NE((display).Gl(), nullptr) << NoGlMessage((display).driver->Get3DSystemError())

TEST(GlDisplay, TheCardIsChosenAndTheHardwareTestPassesOnIt) {
  GlDisplay d;
  ASSERT_TRUE(d.opened) << NoGlMessage(d.window.GetError());
  d.services.mTest3D = true;
  d.services.mAutoEnable3D = true;
  ASSERT_EQ(d.driver->StartDisplay(&d.window, true), RESULT_OK) << d.driver->GetLastError();
  ASSERT_NE(d.Gl(), nullptr) << NoGlMessage(d.driver->Get3DSystemError());
  EXPECT_STREQ(d.driver->Get3DSystem()->GetKind(), "opengl");
  const D3DTester* test = d.driver->GetHardwareTester();
  ASSERT_NE(test, nullptr);
  EXPECT_EQ(test->GetFailureReason(), "");
  EXPECT_EQ(test->GetWarning(), "");
  EXPECT_TRUE(d.driver->Is3DPath());
}

TEST(GlDisplay, DrawingOnTheCardAndInSoftwareMeetOnTheScreen) {
  GlDisplay d;
  REQUIRE_GL(d);
  D3DInterface* d3d = d.driver->GetD3D();
  // Card, then software over part of it, then card again over part of that.
  d3d->FillRect(IntRect(0, 0, 64, 48), RgbaColor(255, 0, 0, 255), 0);
  platform::SurfaceRect middle{16, 0, 48, 48};
  ASSERT_EQ(d.driver->GetDrawSurface()->FillRaw(&middle, 0x0000FF00u), 0);
  d3d->FillRect(IntRect(32, 0, 32, 24), RgbaColor(0, 0, 255, 255), 0);
  EXPECT_EQ(d.Pixel(4, 30), 0xFF0000u);   // the card's first fill
  EXPECT_EQ(d.Pixel(20, 10), 0x00FF00u);  // software over it
  EXPECT_EQ(d.Pixel(40, 10), 0x0000FFu);  // the card over software
  EXPECT_EQ(d.Pixel(40, 30), 0x00FF00u);
  EXPECT_EQ(d.Pixel(60, 30), 0xFF0000u);
  // The screen image reads what the card drew, as a screenshot does.
  platform::SurfaceLock lock;
  ASSERT_EQ(d.driver->GetDrawSurface()->Lock(lock), 0);
  uint32_t pixel = 0;
  std::memcpy(&pixel, lock.mBits + 10 * lock.mPitch + 40 * 4, 4);
  d.driver->GetDrawSurface()->Unlock();
  EXPECT_EQ(pixel & 0xFFFFFFu, 0x0000FFu);
  EXPECT_TRUE(d.driver->Present(nullptr));
  EXPECT_EQ(d.driver->GetLastError(), "");
}

TEST(GlDisplay, TheFrameIsShownLetterboxedByTheCard) {
  GlDisplay d;
  d.services.mWidth = 64;
  d.services.mHeight = 64;
  REQUIRE_GL(d);
  d.driver->GetD3D()->FillRect(IntRect(0, 0, 64, 64), RgbaColor(0, 128, 255, 255), 0);
  d.driver->GetD3D()->FillRect(IntRect(0, 0, 64, 8), RgbaColor(255, 255, 0, 255), 0);
  d.driver->GetD3D()->EndScene();
  platform::GlSystem& gl = *d.Gl();
  // The renderer's half of the present, read back before the swap.
  ASSERT_TRUE(gl.GetRenderer().Present(*d.driver->GetDrawSurface(), platform::SurfaceRect{0, 0, 64, 64}, 320, 240));
  std::vector<uint8_t> window(320 * 240 * 4);
  gl.GetFunctions().ReadPixels(0, 0, 320, 240, GL_RGBA, GL_UNSIGNED_BYTE, window.data());
  // OpenGL counts the window's rows from the bottom.
  const auto at = [&](int32_t x, int32_t y) {
    const uint8_t* p = window.data() + (static_cast<size_t>(239 - y) * 320 + static_cast<size_t>(x)) * 4;
    return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
  };
  const platform::PresentRect box = platform::LetterboxRect(64, 64, 320, 240);
  EXPECT_EQ(box.mX, 40);
  EXPECT_EQ(at(box.mX - 5, 120), 0u);                   // the bar on the left
  EXPECT_EQ(at(box.mX + box.mWidth + 5, 120), 0u);      // and on the right
  EXPECT_EQ(at(160, 120), 0x0080FFu);                   // the frame
  EXPECT_EQ(at(160, 5), 0xFFFF00u);                     // its top rows at the top
  EXPECT_TRUE(d.driver->Present(nullptr));
}

// A frame drawn wholly on the card and shown goes to memory and back for
// nothing: no read-back, no target upload, and textures that did not change
// are not sent again. Only a software touch of the screen reads it back.
// (The sprites move: a frame that repeats the last is not drawn at all.)
TEST(GlDisplay, AFrameOnTheCardIsShownWithoutCopiesThroughMemory) {
  GlDisplay d;
  REQUIRE_GL(d);
  DDImage sprite(d.driver.get());
  std::vector<uint32_t> bits(16 * 16, 0x80FF8040u);
  sprite.SetBits(bits.data(), 16, 16, true);
  const auto frame = [&](int32_t shift) {
    Graphics g(d.driver->GetScreenImage());
    g.SetColor(RgbaColor(10, 20, 30, 255));
    g.FillRect(0, 0, 64, 48);
    for (int i = 0; i < 4; ++i) g.DrawImage(&sprite, i * 12 + shift, i * 8);
    ASSERT_TRUE(d.driver->Present(nullptr)) << d.driver->GetLastError();
  };
  frame(0);  // the sprite's texture goes to the card once
  const platform::GlRenderer& renderer = d.Gl()->GetRenderer();
  const platform::GlRenderer::Traffic before = renderer.GetTraffic();
  for (int i = 1; i < 4; ++i) frame(i);
  const platform::GlRenderer::Traffic& after = renderer.GetTraffic();
  EXPECT_EQ(after.mReadBacks, before.mReadBacks);
  EXPECT_EQ(after.mTargetUploads, before.mTargetUploads);
  EXPECT_EQ(after.mTextureUploads, before.mTextureUploads);
  EXPECT_GT(after.mDrawCalls, before.mDrawCalls);

  // Reading a pixel of the screen is asking: it reads the card's copy back once.
  EXPECT_EQ(d.Pixel(60, 2), 0x0A141Eu);
  EXPECT_EQ(renderer.GetTraffic().mReadBacks, before.mReadBacks + 1);
  EXPECT_EQ(d.Pixel(61, 3), 0x0A141Eu);
  EXPECT_EQ(renderer.GetTraffic().mReadBacks, before.mReadBacks + 1) << "memory is current until the card draws again";
}

// A present with nothing drawn since the window showed the frame sends no
// frame: no quad, no swap. Drawing again, or the window being uncovered,
// sends the next one.
TEST(GlDisplay, AFrameTheWindowShowsIsNotSentAgain) {
  GlDisplay d;
  REQUIRE_GL(d);
  const platform::GlSystem& gl = *d.Gl();
  d.driver->GetD3D()->FillRect(IntRect(0, 0, 64, 48), RgbaColor(255, 0, 0, 255), 0);
  ASSERT_TRUE(d.driver->Present(nullptr)) << d.driver->GetLastError();
  const uint64_t swaps = gl.GetSwaps();
  ASSERT_TRUE(d.driver->Present(nullptr)) << d.driver->GetLastError();
  EXPECT_EQ(gl.GetSwaps(), swaps);
  d.driver->GetD3D()->FillRect(IntRect(0, 0, 8, 8), RgbaColor(0, 255, 0, 255), 0);
  ASSERT_TRUE(d.driver->Present(nullptr)) << d.driver->GetLastError();
  EXPECT_EQ(gl.GetSwaps(), swaps + 1);
  // Software drawing into the frame counts as drawing.
  platform::SurfaceRect corner{0, 0, 4, 4};
  ASSERT_EQ(d.driver->GetDrawSurface()->FillRaw(&corner, 0x000000FFu), 0);
  ASSERT_TRUE(d.driver->Present(nullptr)) << d.driver->GetLastError();
  EXPECT_EQ(gl.GetSwaps(), swaps + 2);
  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  exposed.window.windowID = SDL_GetWindowID(d.window.GetSdlWindow());
  SDL_PushEvent(&exposed);
  ASSERT_TRUE(d.driver->Present(nullptr)) << d.driver->GetLastError();
  EXPECT_EQ(gl.GetSwaps(), swaps + 3) << "an uncovered window gets the frame again";
}

// A frame drawn again with nothing changed is neither drawn nor sent to the
// window; a moved vertex, another state, new texels in a texture (before
// the frame, or in its middle after drawing with the old ones), software
// drawing into the frame, a clear outside the scene or an uncovered window
// each bring the swap back, and a frame that blends over its own picture
// is drawn every time. After every frame the picture is the one a device
// drawing every scene makes.
TEST(GlDisplay, AFrameDrawnAgainUnchangedIsNeitherDrawnNorSent) {
  struct Step {
    const char* name;
    int32_t spriteX;
    int32_t drawMode;           // of the sprite: 0 blended, 1 additive
    uint32_t texel;             // the sprite's texels
    bool overlayOnly;           // no background: blends over the last picture
    bool expose;                // the window is uncovered before the frame
    bool swaps;                 // the frame goes to the window
    uint32_t laterTexel = 0;    // not 0: the sprite's texels at the end, drawn once more
    bool softwareFill = false;  // a fill in software between the sprite and the overlay
    bool clearFirst = false;    // the device clears the frame outside a scene first
  };
  const uint32_t texel = 0xC0FF8040u, otherTexel = 0xC04080FFu;
  const Step steps[] = {
      {"first frame", 10, 0, texel, false, false, true},
      {"drawn again, unchanged", 10, 0, texel, false, false, false},
      {"and again", 10, 0, texel, false, false, false},
      {"a vertex moved", 11, 0, texel, false, false, true},
      {"unchanged after the move", 11, 0, texel, false, false, false},
      {"another state", 11, 1, texel, false, false, true},
      {"unchanged after the state", 11, 1, texel, false, false, false},
      {"new texels", 11, 1, otherTexel, false, false, true},
      {"unchanged after the texels", 11, 1, otherTexel, false, false, false},
      {"software drawing in the middle", 11, 1, otherTexel, false, false, true, 0, true},
      {"drawn again without it", 11, 1, otherTexel, false, false, true},
      {"unchanged after the software drawing", 11, 1, otherTexel, false, false, false},
      {"the window uncovered", 11, 1, otherTexel, false, true, true},
      {"unchanged after uncovering", 11, 1, otherTexel, false, false, false},
      {"a clear outside the scene first", 11, 1, otherTexel, false, false, true, 0, false, true},
      {"new texels in the middle", 11, 1, otherTexel, false, false, true, texel},
      {"blending over its own picture", 11, 1, otherTexel, true, false, true},
      {"the same blending again", 11, 1, otherTexel, true, false, true},
      {"and again", 11, 1, otherTexel, true, false, true},
      {"the whole frame back", 11, 1, otherTexel, false, false, true},
  };
  // Runs the steps; pictures[i] is the frame after step i.
  const auto run = [&](bool skip, std::vector<std::vector<uint32_t>>& pictures) {
    GlDisplay d;
    REQUIRE_GL(d);
    if (!skip) {
      // The device is made anew on the same context, with the setting.
      d.Gl()->GetSettings().mSkipRepeatedScenes = false;
      ASSERT_EQ(d.driver->StartDisplay(&d.window, true), RESULT_OK) << d.driver->GetLastError();
      ASSERT_NE(d.Gl(), nullptr);
    }
    auto* device = dynamic_cast<platform::GlDevice*>(d.driver->GetD3D()->GetDevice());
    ASSERT_NE(device, nullptr);
    const platform::GlSystem& gl = *d.Gl();
    DDImage sprite(d.driver.get());
    uint32_t spriteTexel = 0;
    for (const Step& step : steps) {
      SCOPED_TRACE(std::string(skip ? "skipping: " : "reference: ") + step.name);
      if (step.texel != spriteTexel) {
        std::vector<uint32_t> bits(16 * 16, step.texel);
        bits[5] = 0xFF000000u;  // a texture not of one colour
        sprite.SetBits(bits.data(), 16, 16, true);
        spriteTexel = step.texel;
      }
      if (step.expose) {
        SDL_Event exposed{};
        exposed.type = SDL_WINDOWEVENT;
        exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
        exposed.window.windowID = SDL_GetWindowID(d.window.GetSdlWindow());
        SDL_PushEvent(&exposed);
      }
      if (step.clearFirst) {
        ASSERT_EQ(device->Clear(0xFF00FF00u, 1.0f, 0), 0);
      }
      const uint64_t swaps = gl.GetSwaps();
      {
        Graphics g(d.driver->GetScreenImage());
        if (!step.overlayOnly) {
          g.SetColor(RgbaColor(20, 40, 60, 255));
          g.FillRect(0, 0, 64, 48);
          g.SetDrawMode(step.drawMode);
          g.DrawImage(&sprite, step.spriteX, 8);
          g.SetDrawMode(0);
        }
        if (step.softwareFill) {
          const platform::SurfaceRect rect{30, 2, 40, 12};
          ASSERT_EQ(d.driver->GetDrawSurface()->FillRaw(&rect, 0x00FF00FFu), 0);
        }
        g.SetColor(RgbaColor(255, 255, 255, 96));
        g.FillRect(4, 30, 40, 10);
        if (step.laterTexel != 0) {
          std::vector<uint32_t> bits(16 * 16, step.laterTexel);
          sprite.SetBits(bits.data(), 16, 16, true);
          spriteTexel = step.laterTexel;
          g.DrawImage(&sprite, 40, 20);
        }
      }
      ASSERT_TRUE(d.driver->Present(nullptr)) << d.driver->GetLastError();
      if (skip) {
        EXPECT_EQ(gl.GetSwaps(), swaps + (step.swaps ? 1 : 0));
      }
      std::vector<uint32_t>& picture = pictures.emplace_back();
      for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 64; ++x) picture.push_back(d.Pixel(x, y));
    }
    if (skip) {
      // Compared: the first repeat after each change, and the blending
      // frame's, which then waits. Dropped: the repeats after a compared one.
      EXPECT_EQ(device->GetComparedScenes(), 6u);
      EXPECT_EQ(device->GetDroppedScenes(), 3u);
    } else {
      EXPECT_EQ(device->GetDroppedScenes(), 0u);
      EXPECT_EQ(device->GetComparedScenes(), 0u);
    }
  };
  std::vector<std::vector<uint32_t>> reference, skipping;
  run(false, reference);
  run(true, skipping);
  ASSERT_EQ(reference.size(), std::size(steps));
  ASSERT_EQ(skipping.size(), std::size(steps));
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(steps[i].name);
    EXPECT_TRUE(skipping[i] == reference[i]) << "the picture differs from the one drawn every frame";
    if (i == 0) continue;
    if (!steps[i].overlayOnly && !steps[i - 1].overlayOnly && steps[i].swaps) {
      // (Uncovering the window, or a clear the frame covers, shows nothing new.)
      EXPECT_TRUE(skipping[i] != skipping[i - 1] || steps[i].expose || steps[i].clearFirst)
          << "a change that shows nothing tests nothing";
    }
    if (steps[i].overlayOnly && steps[i - 1].overlayOnly) {
      EXPECT_TRUE(reference[i] != reference[i - 1]) << "the blending frame changes its own picture";
    }
  }
}

TEST(GlDisplay, ALostContextTakesTheLostDevicePath) {
  GlDisplay d;
  REQUIRE_GL(d);
  platform::GlSystem* lost = d.Gl();
  d.driver->GetD3D()->FillRect(IntRect(0, 0, 64, 48), RgbaColor(255, 0, 0, 255), 0);
  lost->SimulateLoss();
  // Drawing while lost is no error of the 3D path; the present fails.
  d.driver->GetD3D()->FillRect(IntRect(0, 0, 64, 48), RgbaColor(0, 255, 0, 255), 0);
  EXPECT_FALSE(d.driver->Present(nullptr));
  EXPECT_NE(d.driver->GetLastError().find("DDERR_SURFACELOST"), std::string::npos) << d.driver->GetLastError();
  EXPECT_TRUE(d.driver->Is3DPath());
  // Starting again makes a new context and the 3D path draws again.
  ASSERT_EQ(d.driver->StartDisplay(&d.window, true), RESULT_OK) << d.driver->GetLastError();
  ASSERT_NE(d.Gl(), nullptr);
  d.driver->GetD3D()->FillRect(IntRect(0, 0, 64, 48), RgbaColor(0, 0, 255, 255), 0);
  EXPECT_EQ(d.Pixel(10, 10), 0x0000FFu);
  EXPECT_TRUE(d.driver->Present(nullptr));
}

TEST(GlDisplay, TheChoiceOfSystem) {
  struct Case {
    const char* name;
    Device3DChoice choice;
    bool window;
    const char* kind;  // null: no system
    DisplayResult result;
  };
  for (const Case& c : {Case{"forced software", Device3DChoice::kSoftware, true, "software", RESULT_OK},
                        Case{"auto without a window falls back", Device3DChoice::kAuto, false, "software", RESULT_OK},
                        Case{"forced OpenGL without a window", Device3DChoice::kOpenGl, false, nullptr, RESULT_3D_FAIL},
                        Case{"forced OpenGL with a window", Device3DChoice::kOpenGl, true, "opengl", RESULT_OK}}) {
    SCOPED_TRACE(c.name);
    GlDisplay d;
    ASSERT_TRUE(d.opened) << NoGlMessage(d.window.GetError());
    d.services.mChoice = c.choice;
    d.driver->Set3DPath(true);
    EXPECT_EQ(d.driver->StartDisplay(c.window ? &d.window : nullptr, true), c.result) << d.driver->GetLastError();
    if (c.kind == nullptr) {
      EXPECT_EQ(d.driver->Get3DSystem(), nullptr);
      EXPECT_EQ(d.driver->GetLastError(), "3D init error: no OpenGL: no window");
    } else {
      ASSERT_NE(d.driver->Get3DSystem(), nullptr) << d.driver->Get3DSystemError();
      EXPECT_STREQ(d.driver->Get3DSystem()->GetKind(), c.kind) << d.driver->Get3DSystemError();
    }
  }
}

// The automatic choice takes the card only where the renderer is one: on a
// renderer drawing on the processor it starts the software device, says why,
// and a later start does not make a context again to find out.
TEST(GlDisplay, TheAutomaticChoiceFollowsTheRenderer) {
  std::string renderer;
  {
    GlDisplay forced;
    REQUIRE_GL(forced);
    renderer = forced.Gl()->GetRendererName();
  }
  const bool onProcessor = platform::IsProcessorRenderer(renderer);
  GlDisplay d;
  d.services.mChoice = Device3DChoice::kAuto;
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(renderer + ", start " + std::to_string(start));
    ASSERT_EQ(d.Start3D(), RESULT_OK) << d.driver->GetLastError();
    ASSERT_NE(d.driver->Get3DSystem(), nullptr);
    EXPECT_STREQ(d.driver->Get3DSystem()->GetKind(), onProcessor ? "software" : "opengl");
    if (onProcessor) {
      EXPECT_NE(d.driver->Get3DSystemError().find(renderer), std::string::npos);
    }
    d.driver->GetD3D()->FillRect(IntRect(0, 0, 64, 48), RgbaColor(0, 0, 255, 255), 0);
    EXPECT_EQ(d.Pixel(10, 10), 0x0000FFu);
    EXPECT_TRUE(d.driver->Present(nullptr)) << d.driver->GetLastError();
  }
}

}  // namespace
}  // namespace Orvo::test
