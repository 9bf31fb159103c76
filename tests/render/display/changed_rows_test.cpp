// A frame recorded and drawn into the screen only over the areas where it
// differs from the last gives, frame after frame, exactly the pixels of the
// same frames drawn whole into another screen: for every kind of drawing
// call, a sprite that moves, a glow that pulses, a background that stops
// covering a row, animations apart in rows or in columns, drawing that a
// later opaque fill hides, sources changed or freed in the middle of a frame.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/math/Matrix3x3.h"
#include "display_fixture.h"
#include "raster/Raster.h"
#include "render/image/FrameRecord.h"
#include "render/image/memory/MemoryImage.h"

namespace Orvo {

void PrintTo(const DrawArea& a, std::ostream* os) {
  *os << "rows " << a.mTop << ".." << a.mBottom << " columns " << a.mLeft << ".." << a.mRight;
}

namespace test {
namespace {

constexpr int32_t kW = 64;
constexpr int32_t kH = 48;

// The images frames draw from: an opaque background, a translucent sprite.
struct Sources {
  explicit Sources(DDInterface* display) : driver(display), background(display), sprite(display) {
    std::vector<uint32_t> bits(kW * kH);
    for (int32_t y = 0; y < kH; ++y)
      for (int32_t x = 0; x < kW; ++x) bits[y * kW + x] = 0xFF000000u | static_cast<uint32_t>((x * 4) << 16 | (y * 5) << 8 | ((x ^ y) * 3));
    background.SetBits(bits.data(), kW, kH, true);
    std::vector<uint32_t> s(12 * 10);
    for (size_t i = 0; i < s.size(); ++i) s[i] = ((i % 3 == 0 ? 0x80u : 0xE0u) << 24) | (0x40A0F0u ^ static_cast<uint32_t>(i * 0x10203u));
    sprite.SetBits(s.data(), 12, 10, true);
  }
  DDInterface* driver;
  DDImage background;
  DDImage sprite;
};

// One frame's drawing at frame n into an image standing for the screen.
using Frame = std::function<void(Image& into, Sources& s, int n)>;

void Background(Image& into, Sources& s) {
  into.Blit(&s.background, 0, 0, IntRect(0, 0, kW, kH), RgbaColor(255, 255, 255, 255), 0);
}

const IntRect kClip(0, 0, kW, kH);
const RgbaColor kWhite(255, 255, 255, 255);

struct Case {
  const char* name;
  Frame frame;
};

std::vector<Case> Cases() {
  return {
      {"a still background under a moving sprite",
       [](Image& into, Sources& s, int n) {
         Background(into, s);
         into.Blit(&s.sprite, 5 + n % 7, 3 + (n / 3) % 30, IntRect(0, 0, 12, 10), kWhite, 0);
       }},
      {"a pulsing translucent glow and additive fills",
       [](Image& into, Sources& s, int n) {
         Background(into, s);
         into.FillRect(IntRect(10, 30, 20, 6), RgbaColor(255, 240, 120, 40 + (n % 4) * 50), 0);
         into.FillRect(IntRect(2, 5, 30, 4), RgbaColor(30, 60, 90, 255), n % 2);
         into.ClearRect(IntRect(50, 40, 4, 4));
       }},
      {"float, stretched, matrix and mirrored blits",
       [](Image& into, Sources& s, int n) {
         Background(into, s);
         into.BlitFloat(&s.sprite, 3.25f + n * 0.5f, 7.75f, IntRect(0, 0, 12, 10), IntRect(0, 4, kW, 40), kWhite, 0);
         into.StretchBlit(&s.sprite, IntRect(30, 20 + n % 3, 25, 17), IntRect(0, 0, 12, 10), kClip, kWhite, 0,
                          n % 2 == 0);
         Matrix3x3 turn;
         turn.SetRotation(0.3f + 0.1f * static_cast<float>(n % 5));
         into.BlitMatrix(&s.sprite, 20.0f, 36.0f, turn, kClip, RgbaColor(255, 200, 255, 200), 0,
                         IntRect(0, 0, 12, 10), n % 2 == 1);
         into.BlitMirror(&s.sprite, 44, 2 + (n / 2) % 4, IntRect(0, 0, 12, 10), kWhite, 0);
         into.StretchBlitMirror(&s.sprite, IntRect(2, 38, 14, 8), IntRect(0, 0, 12, 10), kClip, kWhite, 0, true);
       }},
      {"triangles, scan lines, lines and outlines",
       [](Image& into, Sources& s, int n) {
         Background(into, s);
         const float d = static_cast<float>(n % 6);
         const TexVertex tri[6] = {{4, 10 + d, 0, 0, 0xFFFFFFFFu},  {30, 14, 1, 0, 0xC0FF8080u},
                                   {12, 40 - d, 0, 1, 0x80FFFFFFu}, {40, 5, 0, 0, 0xFFFFFFFFu},
                                   {60, 9, 1, 0, 0xFFFFFFFFu},      {50, 25, 1, 1, 0xFFFFFFFFu}};
         into.DrawTriangles(&s.sprite, tri, 2, IntRect(0, 2, kW, 44), kWhite, n % 2, 0.5f, 1.0f, true);
         const ScanSpan spans[3] = {{20 + n % 3, 3, 10}, {21 + n % 3, 4, 12}, {40, 30, 20}};
         into.FillScanLines(spans, 3, RgbaColor(10, 200, 30, 160), 0);
         into.DrawLine(2, 2 + n % 9, 60, 30, RgbaColor(255, 0, 0, 255), 0);
         into.DrawLineAA(5.5, 44, 58.25, 20.5 + n % 2, RgbaColor(0, 0, 255, 200), 0);
         into.DrawRect(IntRect(8, 12 + n % 4, 20, 9), RgbaColor(250, 250, 0, 255), 0);
       }},
      {"a background drawn as a textured quad, a sprite moving over it",
       [](Image& into, Sources& s, int n) {
         // Reaching past the frame, as a scene's picture does: the rasteriser
         // cuts it at the clip, which must stay where the whole frame has it.
         const TexVertex quad[6] = {{-0.5f, -0.5f, 0, 0, 0xFFFFFFFFu},       {kW + 0.7f, -0.5f, 1, 0, 0xFFFFFFFFu},
                                    {-0.5f, kH + 0.3f, 0, 1, 0xFFFFFFFFu},   {kW + 0.7f, -0.5f, 1, 0, 0xFFFFFFFFu},
                                    {kW + 0.7f, kH + 0.3f, 1, 1, 0xFFFFFFFFu}, {-0.5f, kH + 0.3f, 0, 1, 0xFFFFFFFFu}};
         into.FillRect(IntRect(0, 0, kW, kH), RgbaColor(0, 0, 0, 255), 0);
         into.DrawTriangles(&s.background, quad, 2, kClip, kWhite, 0, 0.0f, 0.0f, n % 4 == 3);
         into.Blit(&s.sprite, 9 + n % 5, 4 + (n * 7) % 33, IntRect(0, 0, 12, 10), kWhite, 0);
       }},
      {"no background: translucent drawing over its own picture",
       [](Image& into, Sources& s, int n) {
         into.FillRect(IntRect(0, 0, kW, 20), RgbaColor(200, 100, 50, 60), 0);
         into.Blit(&s.sprite, 40, 30 + n % 3, IntRect(0, 0, 12, 10), kWhite, 1);
       }},
      {"a source redrawn and a source freed within the frame",
       [](Image& into, Sources& s, int n) {
         Background(into, s);
         DDImage scratch(s.driver);
         std::vector<uint32_t> a(8 * 8, 0xFF00FF00u + static_cast<uint32_t>(n));
         scratch.SetBits(a.data(), 8, 8, true);
         into.Blit(&scratch, 4, 4, IntRect(0, 0, 8, 8), kWhite, 0);
         std::vector<uint32_t> b(8 * 8, 0x80FF0000u);
         scratch.SetBits(b.data(), 8, 8, true);
         into.Blit(&scratch, 20, 20, IntRect(0, 0, 8, 8), kWhite, 0);
         {
           auto temporary = std::make_unique<MemoryImage>();
           std::vector<uint32_t> c(6 * 6, 0xFF0000FFu);
           temporary->SetBits(c.data(), 6, 6, true);
           into.Blit(temporary.get(), 30 + n % 4, 10, IntRect(0, 0, 6, 6), kWhite, 0);
         }
         into.Blit(&s.sprite, 50, 36, IntRect(0, 0, 12, 10), kWhite, 0);
       }},
      // Blits come clipped to the target (Graphics clips them).
      {"two sprites on the same rows, far apart, at either edge",
       [](Image& into, Sources& s, int n) {
         Background(into, s);
         into.Blit(&s.sprite, n % 4, 12, IntRect(0, 0, 12, 10), kWhite, 0);
         into.Blit(&s.sprite, kW - 12 - n % 3, 14 + n % 2, IntRect(0, 0, 12, 10), kWhite, n % 2);
         into.Blit(&s.sprite, 26, 30, IntRect(0, 0, 12, 10), kWhite, 0);
       }},
      {"a moving glow beside uncuttable drawing: turned, float and two-colour",
       [](Image& into, Sources& s, int n) {
         Background(into, s);
         into.Blit(&s.sprite, 4 + n % 3, 20 + n % 5, IntRect(0, 0, 12, 10), RgbaColor(255, 255, 255, 160), 1);
         into.BlitFloat(&s.sprite, 12.5f, 22.25f, IntRect(0, 0, 12, 10), kClip, kWhite, 0);
         into.BlitRotated(&s.sprite, 40.0f, 4.0f, IntRect(0, 0, 12, 10), IntRect(36, 0, 20, 16), kWhite, 0, 0.5, 6.0f,
                          5.0f);
         const TwoColorVertex two[3] = {{30, 30, 0, 0, 0xFFFFFFFFu, 0xFF102030u},
                                        {44, 33, 1, 0, 0xC0FFFFFFu, 0xFF000000u},
                                        {33, 46, 0, 1, 0xFFFFFFFFu, 0xFF303030u}};
         into.DrawTrianglesTwoColors(&s.sprite, two, 1, kClip, kWhite, 0, 0.0f, 0.0f, false);
         into.Blit(&s.sprite, 36 + n % 4, 34, IntRect(0, 0, 12, 10), kWhite, 0);
       }},
      {"drawing that a later opaque fill hides, then the frame over it",
       [](Image& into, Sources& s, int n) {
         into.FillRect(IntRect(0, 0, kW, kH), RgbaColor(0, 0, 0, 255), 0);
         into.StretchBlit(&s.background, IntRect(0, 0, kW, kH), IntRect(0, 0, kW, kH), kClip, kWhite, 0, true);
         into.Blit(&s.sprite, n * 3 % 50, n % 30, IntRect(0, 0, 12, 10), kWhite, 0);
         // Some frames cover with one command more before the fill.
         if (n % 3 == 1) into.Blit(&s.sprite, 2, 2, IntRect(0, 0, 12, 10), kWhite, 0);
         into.FillRect(IntRect(0, 0, kW, kH), RgbaColor(0, 0, 0, 255), 0);
         const TexVertex quad[6] = {{0, 0, 0, 0, 0xFFFFFFFFu},   {kW, 0, 1, 0, 0xFFFFFFFFu},
                                    {0, kH, 0, 1, 0xFFFFFFFFu},  {kW, 0, 1, 0, 0xFFFFFFFFu},
                                    {kW, kH, 1, 1, 0xFFFFFFFFu}, {0, kH, 0, 1, 0xFFFFFFFFu}};
         into.DrawTriangles(&s.background, quad, 2, kClip, kWhite, 0, 0.0f, 0.0f, false);
         Matrix3x3 turn;
         turn.SetRotation(0.2f * static_cast<float>(n % 4));
         into.BlitMatrix(&s.sprite, 40.0f + static_cast<float>(n % 3), 12.0f, turn, kClip, kWhite, 0,
                         IntRect(0, 0, 12, 10), true);
       }},
      {"frames that change in many places, then stand still",
       [](Image& into, Sources& s, int n) {
         Background(into, s);
         const int k = n < 6 ? n : 6;
         for (int i = 0; i < 5; ++i)
           into.Blit(&s.sprite, 3 + i * 11, (k * 7 + i * 9) % 38, IntRect(0, 0, 12, 10), kWhite, 0);
       }},
  };
}

// The picture as the window shows it: the padding byte of a 32-bit pixel
// is no part of it (a blit of part of an opaque image fills it, a copy of
// the whole keeps the source's).
std::vector<uint32_t> Pixels(DDImage& image) {
  std::vector<uint32_t> out;
  const platform::DisplaySurface* surface = image.GetSurface();
  if (surface == nullptr) return out;
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x) out.push_back(surface->ReadPixelXrgb(x, y));
  return out;
}

TEST(ChangedRows, FramesDrawnOverTheirChangedRowsMatchFramesDrawnWhole) {
  // Triangles and matrix blits draw through the rasteriser.
  InitTriangleFillers();
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    // Two displays alike: one draws the frames whole, one over their changed rows.
    DisplayFixture wholeDisplay(platform::SurfaceFormat::Xrgb8888(), kW, kH);
    DisplayFixture rowsDisplay(platform::SurfaceFormat::Xrgb8888(), kW, kH);
    ASSERT_EQ(wholeDisplay.Start(), RESULT_OK) << wholeDisplay.driver->GetLastError();
    ASSERT_EQ(rowsDisplay.Start(), RESULT_OK) << rowsDisplay.driver->GetLastError();
    Sources wholeSources(wholeDisplay.driver.get());
    Sources sources(rowsDisplay.driver.get());
    DDImage& whole = *wholeDisplay.driver->GetScreenImage();
    DDImage* rowsScreen = rowsDisplay.driver->GetScreenImage();
    // Both start from the same picture.
    for (DDImage* screen : {rowsScreen, &whole}) screen->FillRect(IntRect(0, 0, kW, kH), RgbaColor(9, 9, 9, 255), 0);

    FrameRecord now(rowsScreen, kW, kH);
    FrameRecord last(rowsScreen, kW, kH);
    bool haveLast = false;
    int64_t pixelsDrawn = 0;
    for (int n = 0; n < 12; ++n) {
      c.frame(whole, wholeSources, n);
      now.Begin();
      c.frame(now, sources, n);
      now.End();
      if (!now.DrewDirectly()) {
        const DrawAreas areas = ChangedAreas(now, haveLast ? &last : nullptr, kW, kH, 4);
        for (size_t i = 0; i < areas.size(); ++i)
          for (size_t j = i + 1; j < areas.size(); ++j)
            ASSERT_FALSE(areas[i].mTop < areas[j].mBottom && areas[j].mTop < areas[i].mBottom &&
                         areas[i].mLeft < areas[j].mRight && areas[j].mLeft < areas[i].mRight)
                << "frame " << n << ": areas overlap";
        pixelsDrawn += CountPixels(areas);
        now.Replay(areas);
      }
      now.Swap(last);
      haveLast = true;
      const std::vector<uint32_t> drawnWhole = Pixels(whole);
      ASSERT_EQ(drawnWhole.size(), static_cast<size_t>(kW * kH));
      const std::vector<uint32_t> drawnRows = Pixels(*rowsScreen);
      for (size_t i = 0; i < drawnRows.size() && i < drawnWhole.size(); ++i) {
        if (drawnRows[i] != drawnWhole[i]) {
          ADD_FAILURE() << "frame " << n << " first differs at " << i % kW << "," << i / kW << ": " << std::hex
                        << drawnRows[i] << " drawn over changed areas, " << drawnWhole[i] << " drawn whole";
          break;
        }
      }
      ASSERT_EQ(drawnRows, drawnWhole) << "frame " << n;
    }
    if (std::string(c.name).find("stand still") != std::string::npos) {
      EXPECT_LT(pixelsDrawn, 12 * kW * kH) << "frames standing still draw less than whole frames";
    }
  }
}

// What the areas are made of: a changed command's rectangle now and in the
// last frame, all the width of rows no opaque command covers, nothing of what
// a later opaque fill hides; commands that cannot be cut widen the area to
// all of theirs, those cut only at rows to their columns.
TEST(ChangedRows, AreasOfChangedCommandsUncoveredRowsAndUncuttableDrawing) {
  DisplayFixture f(platform::SurfaceFormat::Xrgb8888(), kW, kH);
  ASSERT_EQ(f.Start(), RESULT_OK) << f.driver->GetLastError();
  Sources s(f.driver.get());
  FrameRecord a(f.driver->GetScreenImage(), kW, kH);
  FrameRecord b(f.driver->GetScreenImage(), kW, kH);
  auto record = [&](FrameRecord& r, int spriteY, const std::function<void(FrameRecord&)>& more) {
    r.Begin();
    Background(r, s);
    r.Blit(&s.sprite, 5, spriteY, IntRect(0, 0, 12, 10), kWhite, 0);
    if (more) more(r);
    r.End();
  };
  const auto line = [](FrameRecord& r) { r.DrawLine(0, 20, 10, 30, kWhite, 0); };
  const auto floatBlit = [&](FrameRecord& r) {
    r.BlitFloat(&s.sprite, 14.0f, 12.0f, IntRect(0, 0, 12, 10), kClip, kWhite, 0);
  };
  const auto hidden = [&](FrameRecord& r) {
    r.FillRect(IntRect(0, 0, kW, kH), RgbaColor(0, 0, 0, 255), 0);
    r.Blit(&s.sprite, 40, 30, IntRect(0, 0, 12, 10), kWhite, 0);
  };
  struct Expect {
    const char* what;
    int lastY;
    int nowY;
    std::function<void(FrameRecord&)> more;
    DrawAreas areas;
  };
  const Expect cases[] = {
      {"the same frame again changes nothing", 4, 4, nullptr, {}},
      {"where the sprite was and where it is, its columns only", 4, 30, nullptr, {{4, 14, 5, 17}, {30, 40, 5, 17}}},
      {"a line meeting the sprite: all its rows, a row either side, and its width", 30, 26, line, {{19, 40, 0, kW}}},
      {"a float blit cut only at rows: its columns over the sprite's rows", 10, 11, floatBlit, {{10, 21, 5, 28}}},
      {"a sprite that a later opaque fill hides changes nothing", 4, 20, hidden, {}},
  };
  for (const Expect& c : cases) {
    record(a, c.lastY, c.more);
    record(b, c.nowY, c.more);
    EXPECT_EQ(ChangedAreas(b, &a, kW, kH, 1), c.areas) << c.what;
  }
  EXPECT_EQ(ChangedAreas(b, nullptr, kW, kH, 1), (DrawAreas{{0, kH, 0, kW}})) << "without a last frame all of it";

  // Half a background: the rows below it are drawn over themselves.
  a.Begin();
  a.Blit(&s.background, 0, 0, IntRect(0, 0, kW, 24), kWhite, 0);
  a.FillRect(IntRect(0, 30, kW, 4), RgbaColor(0, 0, 0, 128), 0);
  a.End();
  EXPECT_EQ(ChangedAreas(a, &a, kW, kH, 1), (DrawAreas{{30, 34, 0, kW}}));
}

}  // namespace
}  // namespace test
}  // namespace Orvo
