// The surface's row-wise fast paths beside their per-pixel references: the
// row conversion to 0xFFRRGGBB, plain and stretched copies, and the content
// version that lets an unchanged frame skip the copy and the upload.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/window/DisplaySurface.h"
#include "platform/window/Presenter.h"
#include "platform/window/XrgbRows.h"

namespace {

using platform::DisplaySurface;
using platform::SurfaceFormat;
using platform::SurfaceMemory;
using platform::SurfaceRect;

// Every byte of the surface random, padding included.
void Scramble(DisplaySurface& s, uint32_t seed) {
  std::mt19937 rng(seed);
  platform::SurfaceLock lock;
  ASSERT_EQ(s.Lock(lock), platform::kDisplayOk);
  for (int32_t i = 0; i < lock.mPitch * lock.mHeight; ++i) lock.mBits[i] = static_cast<uint8_t>(rng());
  s.Unlock();
}

TEST(SurfaceRows, RowConversionMatchesThePerPixelReadForEveryLayout) {
  const SurfaceFormat formats[] = {
      SurfaceFormat::Xrgb8888(),
      SurfaceFormat::Rgb565(),
      SurfaceFormat::Rgb555(),
      {32, 0x000000FFu, 0x0000FF00u, 0x00FF0000u},  // blue and red swapped
      {32, 0x3FF00000u, 0x000FFC00u, 0x000003FFu},  // ten bits a channel
      {16, 0x0F00u, 0x00F0u, 0x000Fu},              // four
      {16, 0xE000u, 0x1C00u, 0x0300u},              // three, three, two
      {16, 0x8000u, 0x0000u, 0x0001u},              // one bit, and none
      {24, 0xFF0000u, 0xFF00u, 0xFFu},              // no 24-bit reads
  };
  for (const SurfaceFormat& f : formats) {
    SCOPED_TRACE(testing::Message() << f.mBitCount << " " << std::hex << f.mRedMask << " " << f.mGreenMask << " "
                                    << f.mBlueMask);
    DisplaySurface s(37, 5, f, SurfaceMemory::kSystem);
    Scramble(s, f.mRedMask ^ f.mBitCount);
    const platform::XrgbRows rows(f);
    std::vector<uint32_t> out(37);
    for (int32_t y = 0; y < 5; ++y) {
      rows.Convert(s.Row(y), out.data(), 37);
      for (int32_t x = 0; x < 37; ++x) ASSERT_EQ(out[x], s.ReadPixelXrgb(x, y)) << x << "," << y;
    }
  }
}

TEST(SurfaceRows, HeadlessPresentIsThePerPixelRead) {
  for (const SurfaceFormat& f : {SurfaceFormat::Xrgb8888(), SurfaceFormat::Rgb565()}) {
    DisplaySurface s(19, 7, f, SurfaceMemory::kSystem);
    Scramble(s, 5);
    platform::PresenterHeadless presenter;
    presenter.Present(s);
    for (int32_t y = 0; y < 7; ++y)
      for (int32_t x = 0; x < 19; ++x) ASSERT_EQ(presenter.GetPixel(x, y), s.ReadPixelXrgb(x, y));
  }
}

// Nearest sampling in 16.16 steps, pixel by pixel.
void ReferenceCopy(std::vector<uint32_t>& dest, int32_t destWidth, const SurfaceRect& d, const DisplaySurface& source,
                   const SurfaceRect& s, bool keyed, uint32_t key) {
  const uint32_t dw = d.mRight - d.mLeft, dh = d.mBottom - d.mTop;
  const uint32_t stepX = ((s.mRight - s.mLeft) << 16) / dw, stepY = ((s.mBottom - s.mTop) << 16) / dh;
  for (uint32_t row = 0; row < dh; ++row)
    for (uint32_t col = 0; col < dw; ++col) {
      const uint32_t v = source.ReadPixel(s.mLeft + static_cast<int32_t>((col * stepX) >> 16),
                                          s.mTop + static_cast<int32_t>((row * stepY) >> 16));
      if (keyed && v == key) continue;
      dest[(d.mTop + row) * destWidth + d.mLeft + col] = v;
    }
}

TEST(SurfaceRows, CopiesMatchThePerPixelReference) {
  struct Case {
    SurfaceRect dest, source;
    bool keyed;
  };
  const Case cases[] = {
      {{0, 0, 40, 30}, {0, 0, 40, 30}, false},   // whole surface
      {{3, 2, 20, 9}, {11, 7, 28, 14}, false},   // a piece, moved
      {{0, 0, 40, 30}, {5, 5, 15, 12}, false},   // stretched up
      {{1, 1, 9, 6}, {0, 0, 40, 30}, false},     // shrunk
      {{3, 2, 20, 9}, {11, 7, 28, 14}, true},    // keyed
      {{0, 0, 33, 17}, {2, 3, 13, 29}, true},    // keyed and stretched
  };
  for (const SurfaceFormat& f : {SurfaceFormat::Xrgb8888(), SurfaceFormat::Rgb565()}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << f.mBitCount << " " << c.dest.mLeft << "," << c.dest.mTop << " keyed "
                                      << c.keyed);
      DisplaySurface src(40, 30, f, SurfaceMemory::kSystem), dst(40, 30, f, SurfaceMemory::kSystem);
      Scramble(src, 1);
      Scramble(dst, 2);
      // A key that occurs: a quarter of the source pixels take it.
      const uint32_t key = src.ReadPixel(0, 0);
      for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = (y & 1); x < 40; x += 4) {
          const SurfaceRect one{x, y, x + 1, y + 1};
          src.FillRaw(&one, key);
        }
      src.SetColorKey(key);
      std::vector<uint32_t> expected(40 * 30);
      for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x) expected[y * 40 + x] = dst.ReadPixel(x, y);
      ReferenceCopy(expected, 40, c.dest, src, c.source, c.keyed, key);
      ASSERT_EQ(dst.Blt(&c.dest, src, &c.source, c.keyed), platform::kDisplayOk);
      for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x) ASSERT_EQ(dst.ReadPixel(x, y), expected[y * 40 + x]) << x << "," << y;
    }
  }
}

TEST(SurfaceRows, OverlappingCopyWithinOneSurfaceReadsTheOldPixels) {
  DisplaySurface s(16, 8, SurfaceFormat::Xrgb8888(), SurfaceMemory::kSystem);
  Scramble(s, 9);
  std::vector<uint32_t> expected(16 * 8);
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 16; ++x) expected[y * 16 + x] = s.ReadPixel(x, y);
  const SurfaceRect from{0, 0, 12, 6}, to{3, 1, 15, 7};
  ReferenceCopy(expected, 16, to, s, from, false, 0);
  ASSERT_EQ(s.Blt(&to, s, &from, false), platform::kDisplayOk);
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 16; ++x) ASSERT_EQ(s.ReadPixel(x, y), expected[y * 16 + x]);
}

TEST(SurfaceRows, ContentVersionFollowsEveryChange) {
  DisplaySurface a(8, 8, SurfaceFormat::Xrgb8888(), SurfaceMemory::kSystem);
  DisplaySurface b(8, 8, SurfaceFormat::Xrgb8888(), SurfaceMemory::kSystem);
  EXPECT_NE(a.GetContentVersion(), b.GetContentVersion());
  a.FillRaw(nullptr, 0x112233u);
  ASSERT_EQ(b.Blt(nullptr, a, nullptr, false), platform::kDisplayOk);
  const uint64_t copied = b.GetContentVersion();
  EXPECT_EQ(b.ReadPixel(7, 7), 0x112233u);

  // The same copy again changes nothing, and says so.
  ASSERT_EQ(b.Blt(nullptr, a, nullptr, false), platform::kDisplayOk);
  EXPECT_EQ(b.GetContentVersion(), copied);

  // A changed source is copied anew.
  const SurfaceRect dot{2, 3, 3, 4};
  a.FillRaw(&dot, 0x445566u);
  ASSERT_EQ(b.Blt(nullptr, a, nullptr, false), platform::kDisplayOk);
  EXPECT_NE(b.GetContentVersion(), copied);
  EXPECT_EQ(b.ReadPixel(2, 3), 0x445566u);

  // So is an unchanged source onto a destination drawn on since, by fill
  // or under a lock; and a copy of another rectangle.
  const auto drawnOn = [&](auto draw) {
    ASSERT_EQ(b.Blt(nullptr, a, nullptr, false), platform::kDisplayOk);
    draw();
    ASSERT_EQ(b.Blt(nullptr, a, nullptr, false), platform::kDisplayOk);
    EXPECT_EQ(b.ReadPixel(0, 0), 0x112233u);
  };
  drawnOn([&] { b.FillRaw(nullptr, 0); });
  drawnOn([&] {
    platform::SurfaceLock lock;
    ASSERT_EQ(b.Lock(lock), platform::kDisplayOk);
    std::memset(lock.mBits, 0, static_cast<size_t>(lock.mPitch) * lock.mHeight);
    b.Unlock();
  });
  const SurfaceRect half{0, 0, 4, 8};
  b.FillRaw(nullptr, 0);
  ASSERT_EQ(b.Blt(&half, a, &half, false), platform::kDisplayOk);
  EXPECT_EQ(b.ReadPixel(0, 0), 0x112233u);
  EXPECT_EQ(b.ReadPixel(5, 0), 0u);
}

// The rows a reader learns were written since its last look: each kind of
// write counts its own rows, a whole lock all of them, writes far apart
// leave the rows between them unwritten, and a look by another reader (or
// a surface with a sync) says nothing is known.
TEST(SurfaceRows, WrittenRowsSinceTheReadersLastLook) {
  struct Case {
    const char* name;
    void (*write)(DisplaySurface&);
    bool known;
    int32_t top, bottom;
    std::vector<std::pair<int32_t, int32_t>> rows;  // each [from, to) written
  };
  const Case cases[] = {
      {"nothing", [](DisplaySurface&) {}, true, 40, 0, {}},
      {"a lock of rows",
       [](DisplaySurface& s) {
         platform::SurfaceLock lock;
         ASSERT_EQ(s.LockRows(lock, 5, 9), platform::kDisplayOk);
         s.Unlock();
       },
       true, 5, 9, {{5, 9}}},
      {"a whole lock",
       [](DisplaySurface& s) {
         platform::SurfaceLock lock;
         ASSERT_EQ(s.Lock(lock), platform::kDisplayOk);
         s.Unlock();
       },
       true, 0, 40, {{0, 40}}},
      {"two fills",
       [](DisplaySurface& s) {
         SurfaceRect a{0, 3, 4, 6}, b{2, 20, 9, 22};
         ASSERT_EQ(s.FillRaw(&a, 1), platform::kDisplayOk);
         ASSERT_EQ(s.FillRaw(&b, 2), platform::kDisplayOk);
       },
       true, 3, 22, {{3, 6}, {20, 22}}},
      {"a copy onto rows",
       [](DisplaySurface& s) {
         DisplaySurface source(8, 8, SurfaceFormat::Xrgb8888(), SurfaceMemory::kSystem);
         SurfaceRect to{1, 30, 9, 38};
         ASSERT_EQ(s.Blt(&to, source, nullptr, false), platform::kDisplayOk);
       },
       true, 30, 38, {{30, 38}}},
      {"another reader's look after a write",
       [](DisplaySurface& s) {
         SurfaceRect a{0, 3, 4, 6};
         ASSERT_EQ(s.FillRaw(&a, 1), platform::kDisplayOk);
         s.MarkRead();
       },
       false, 0, 40, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DisplaySurface surface(16, 40, SurfaceFormat::Xrgb8888(), SurfaceMemory::kSystem);
    Scramble(surface, 3);
    surface.MarkRead();
    const uint64_t looked = surface.GetContentVersion();
    c.write(surface);
    int32_t top = -1, bottom = -1;
    EXPECT_EQ(surface.WrittenRowsSince(looked, top, bottom), c.known);
    if (c.known && c.top < c.bottom) {
      EXPECT_EQ(top, c.top);
      EXPECT_EQ(bottom, c.bottom);
    } else if (c.known) {
      EXPECT_GE(top, bottom);
    }
    if (!c.known) continue;
    std::string written, expected;
    for (int32_t y = 0; y < 40; ++y) {
      written += surface.RowWrittenSinceRead(y) ? 'w' : '.';
      bool in = false;
      for (const auto& [from, to] : c.rows) in = in || (y >= from && y < to);
      expected += in ? 'w' : '.';
    }
    EXPECT_EQ(written, expected);
  }
}

}  // namespace
