// Pictures of puzzle pieces as a player meets them, read from the real demo
// folder: a carried chain piece takes a click on its middle (a sprite is hit
// only where its picture is not transparent), and the buttons that pair the
// theatre's puppets with their posts stand apart, one blob each, big enough
// to count.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "render/image/files/ImageLib.h"

namespace Orvo {
namespace {

std::unique_ptr<ImageLib::Image> ReadDemoPicture(const std::string& relative) {
  const std::filesystem::path path = std::filesystem::path(SILVA_SOURCE_DIR) / "demo" / "images" / relative;
  return ImageLib::ReadImage(path.string(), false);
}

uint32_t Alpha(uint32_t pixel) { return pixel >> 24; }

TEST(PiecePictures, EveryCarriedChainPieceIsSolidRoundItsMiddle) {
  // The couple statue, the birds' branch and the bronze statue, in both
  // chain rooms.
  for (const char* room : {"mg_sequence", "mg_sequence2"})
    for (const char* piece : {"element1.png", "element4.png", "element6.png"}) {
      const std::string name = std::string(room) + "/" + piece;
      SCOPED_TRACE(name);
      const auto picture = ReadDemoPicture(name);
      ASSERT_NE(picture, nullptr);
      const int cx = picture->GetWidth() / 2;
      const int cy = picture->GetHeight() / 2;
      for (int y = cy - 3; y <= cy + 3; ++y)
        for (int x = cx - 3; x <= cx + 3; ++x)
          EXPECT_NE(Alpha(picture->GetBits()[y * picture->GetWidth() + x]), 0u) << "clear at " << x << "," << y;
    }
}

// The light blobs in the lower part of a picture (four-way connected),
// counting those of at least `least` pixels.
int CountButtons(const ImageLib::Image& picture, int least) {
  const int w = picture.GetWidth();
  const int h = picture.GetHeight();
  const int top = h * 3 / 5;
  const auto light = [&](int x, int y) {
    const uint32_t p = picture.GetBits()[y * w + x];
    return Alpha(p) > 128 && ((p >> 16) & 0xFF) > 220 && ((p >> 8) & 0xFF) > 215 && (p & 0xFF) > 160;
  };
  std::vector<bool> seen(static_cast<size_t>(w) * h, false);
  int buttons = 0;
  for (int y = top; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (seen[y * w + x] || !light(x, y)) continue;
      int size = 0;
      std::vector<std::pair<int, int>> stack = {{x, y}};
      seen[y * w + x] = true;
      while (!stack.empty()) {
        const auto [px, py] = stack.back();
        stack.pop_back();
        ++size;
        const int next[4][2] = {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
        for (const auto& n : next) {
          if (n[0] < 0 || n[0] >= w || n[1] < top || n[1] >= h) continue;
          if (seen[n[1] * w + n[0]] || !light(n[0], n[1])) continue;
          seen[n[1] * w + n[0]] = true;
          stack.push_back({n[0], n[1]});
        }
      }
      if (size >= least) ++buttons;
    }
  return buttons;
}

TEST(PiecePictures, TheatrePuppetsAndPostsShowTheirButtonsOneByOne) {
  for (const char* kind : {"puppet", "post"})
    for (int i = 0; i < 7; ++i) {
      const std::string name = std::string("mg_theatre/") + kind + std::to_string(i) + ".png";
      SCOPED_TRACE(name);
      const auto picture = ReadDemoPicture(name);
      ASSERT_NE(picture, nullptr);
      // A button of about 6 px across; merged or tiny ones do not count.
      EXPECT_EQ(CountButtons(*picture, 15), i + 1);
    }
}

}  // namespace
}  // namespace Orvo
