// What the fitting and boards rooms of the gallery show a player, read from
// the real demo folder: the pictures must tell where each piece goes, since
// the rules texts send the player to them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "render/image/files/ImageLib.h"
#include "scene/files/AnimationContainer.h"
#include "scene/model/SceneGeometry.h"
#include "scene/model/SceneObject.h"
#include "sceneobjects/drawables/SceneSprite.h"
#include "tests/playthrough/InDemoFolderTest.h"

namespace Orvo {
namespace {

struct Rgb {
  double r, g, b;
};

Rgb PixelAt(const ImageLib::Image& image, int x, int y) {
  const uint32_t p = image.GetBits()[y * image.GetWidth() + x];
  return {static_cast<double>((p >> 16) & 0xFF), static_cast<double>((p >> 8) & 0xFF), static_cast<double>(p & 0xFF)};
}

double Distance(const Rgb& a, const Rgb& b) { return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b)); }

ScenePoint CentreOf(SceneObject& object) { return QuadCentre(object.GetWorldQuad()); }

class FittingRoomsContentTest : public DemoScenesTest {};

// Every colour tops two strings of beads, so a hook that showed only one
// colour left the player guessing between two hooks. Each hook must show
// its own string's colours, top to bottom, and no two hooks the same row.
TEST_F(FittingRoomsContentTest, EveryChapletHookShowsTheColoursOfItsOwnString) {
  AnimationContainer scene;
  ASSERT_TRUE(Load(scene, "mg_chaplet")) << scene.GetLoadError();
  std::unique_ptr<ImageLib::Image> wall = ImageLib::ReadImage("images\\mg_chaplet\\wall.jpg", false);
  ASSERT_NE(wall, nullptr);
  // The beads' own colour, as the wall paints it on a hook: a shade darker.
  std::vector<Rgb> beads;
  for (int c = 0;; ++c) {
    std::unique_ptr<ImageLib::Image> bead = ImageLib::ReadImage("images\\mg_chaplet\\bead" + std::to_string(c) + ".png", false);
    if (!bead) break;
    const Rgb own = PixelAt(*bead, bead->GetWidth() / 2, bead->GetHeight() / 2);
    beads.push_back({own.r * 0.8, own.g * 0.8, own.b * 0.8});
  }
  ASSERT_GE(beads.size(), 2u);
  auto beadOf = [&](const Rgb& colour) {
    int nearest = -1;
    for (size_t c = 0; c < beads.size(); ++c)
      if (Distance(colour, beads[c]) < 45.0 && (nearest < 0 || Distance(colour, beads[c]) < Distance(colour, beads[nearest])))
        nearest = static_cast<int>(c);
    return nearest;
  };

  std::vector<std::vector<int>> shown;
  for (int n = 1;; ++n) {
    SceneObject* detail = scene.FindObject("Detail" + std::to_string(n));
    if (detail == nullptr) break;
    SCOPED_TRACE("Detail" + std::to_string(n));
    SceneObject* finish = scene.FindObject("Det" + std::to_string(n) + "Finish");
    ASSERT_NE(finish, nullptr);
    // The string's colours, top to bottom, read from its beads' pictures as
    // the player sees them on the shelf.
    std::vector<int> string;
    float top = 0.0f, bottom = 0.0f;
    for (int k = 1;; ++k) {
      SceneObject* part = scene.FindObject("Det" + std::to_string(n) + "Part" + std::to_string(k));
      if (part == nullptr) break;
      const ScenePoint at = CentreOf(*part);
      auto* sprite = dynamic_cast<SceneSprite*>(part);
      ASSERT_NE(sprite, nullptr);
      const std::string& texture = sprite->mTextureName;
      ASSERT_EQ(texture.rfind("IMAGE_MG_CHAPLET_BEAD", 0), 0u) << texture;
      string.push_back(std::stoi(texture.substr(std::string("IMAGE_MG_CHAPLET_BEAD").size())));
      const float offset = at.mY - CentreOf(*detail).mY;
      if (k == 1) top = offset;
      bottom = offset;
    }
    ASSERT_FALSE(string.empty());
    // The hook lies where the string's top bead will hang; read its column
    // on the wall from just below the garland's cord to the lowest bead.
    const ScenePoint spot = CentreOf(*finish);
    const int x = static_cast<int>(std::lround(spot.mX));
    std::vector<int> seen;
    int run = 0, last = -1;
    for (int y = static_cast<int>(std::lround(spot.mY + top)) - 15; y <= static_cast<int>(std::lround(spot.mY + bottom)); ++y) {
      // The plaster on both sides of the hook: pale beads come close to it,
      // so a pixel is a bead's only when it is nearer that bead.
      const Rgb here = PixelAt(*wall, x, y);
      const Rgb left = PixelAt(*wall, x - 12, y), right = PixelAt(*wall, x + 12, y);
      const Rgb plaster = {(left.r + right.r) / 2, (left.g + right.g) / 2, (left.b + right.b) / 2};
      int bead = beadOf(here);
      if (bead >= 0 && Distance(here, beads[bead]) >= Distance(here, plaster)) bead = -1;
      run = bead == last ? run + 1 : 1;
      last = bead;
      if (bead >= 0 && run == 3 && (seen.empty() || seen.back() != bead)) seen.push_back(bead);
    }
    EXPECT_EQ(seen, string) << "the hook at (" << x << "," << spot.mY << ") does not show its string's colours";
    for (const std::vector<int>& other : shown) EXPECT_NE(seen, other) << "two hooks look the same";
    shown.push_back(seen);
  }
  EXPECT_GE(shown.size(), 2u);
}

// The skull's chips and gaps are told apart by their shapes alone: a chip
// lies on the cloth as its gap is cut (untilted, the same outline), and no
// two chips are so alike that a player could mistake one for another: at
// least a sixth of any two outlines differs.
TEST_F(FittingRoomsContentTest, EverySkullChipHasAShapeOfItsOwnThatItsGapRepeats) {
  AnimationContainer scene;
  ASSERT_TRUE(Load(scene, "mg_skull")) << scene.GetLoadError();
  // A picture's outline: which pixels are more than half opaque.
  auto outline = [](SceneObject& object) {
    auto* sprite = dynamic_cast<SceneSprite*>(&object);
    std::vector<bool> inside;
    if (sprite == nullptr) return inside;
    const std::string prefix = "IMAGE_MG_SKULL_";
    std::string file = sprite->mTextureName.substr(prefix.size());
    for (char& c : file) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::unique_ptr<ImageLib::Image> picture = ImageLib::ReadImage("images\\mg_skull\\" + file + ".png", false);
    if (!picture) return inside;
    for (int i = 0; i < picture->GetWidth() * picture->GetHeight(); ++i) inside.push_back((picture->GetBits()[i] >> 24) > 128);
    return inside;
  };
  // The share of the two outlines' union that only one of them covers.
  auto unlike = [](const std::vector<bool>& a, const std::vector<bool>& b) {
    if (a.size() != b.size()) return 1.0;
    int either = 0, one = 0;
    for (size_t i = 0; i < a.size(); ++i) {
      either += a[i] || b[i];
      one += a[i] != b[i];
    }
    return either == 0 ? 0.0 : static_cast<double>(one) / either;
  };

  std::vector<std::vector<bool>> chips;
  for (int i = 0;; ++i) {
    SceneObject* lying = scene.FindObject("SkullLayDetail" + std::to_string(i));
    if (lying == nullptr) break;
    SCOPED_TRACE("chip " + std::to_string(i));
    SceneObject* gap = scene.FindObject("SkullPosition" + std::to_string(i));
    ASSERT_NE(gap, nullptr);
    const SceneQuad quad = lying->GetWorldQuad();
    EXPECT_FLOAT_EQ(quad.mCorners[0].mY, quad.mCorners[1].mY) << "the chip lies tilted";
    chips.push_back(outline(*lying));
    ASSERT_FALSE(chips.back().empty());
    EXPECT_EQ(unlike(chips.back(), outline(*gap)), 0.0) << "the gap is not cut as its chip";
    // A dark gap shows only on light bone: not in an eye socket, not
    // beside the skull.
    auto* view = dynamic_cast<SceneSprite*>(gap->mParent);
    ASSERT_NE(view, nullptr);
    std::string file = view->mTextureName.substr(std::string("IMAGE_MG_SKULL_").size());
    for (char& c : file) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::unique_ptr<ImageLib::Image> bone = ImageLib::ReadImage("images\\mg_skull\\" + file + ".png", false);
    ASSERT_NE(bone, nullptr);
    const SceneQuad viewQuad = view->GetWorldQuad();
    const ScenePoint middle = CentreOf(*gap);
    const int x = static_cast<int>(middle.mX - viewQuad.mCorners[0].mX), y = static_cast<int>(middle.mY - viewQuad.mCorners[0].mY);
    ASSERT_TRUE(x >= 0 && y >= 0 && x < bone->GetWidth() && y < bone->GetHeight()) << "the gap lies off its side's picture";
    const uint32_t under = bone->GetBits()[y * bone->GetWidth() + x];
    EXPECT_GT(under >> 24, 128u) << "the gap lies beside the skull on " << file;
    EXPECT_GT((under >> 8) & 0xFF, 100u) << "the gap lies on a dark part of " << file;
  }
  ASSERT_GE(chips.size(), 2u);
  for (size_t i = 0; i < chips.size(); ++i)
    for (size_t j = i + 1; j < chips.size(); ++j)
      EXPECT_GT(unlike(chips[i], chips[j]), 1.0 / 6) << "chips " << i << " and " << j << " look alike";
}

// The mask's card must be reachable the plain way: each stencil laid on its
// place as it lies in its tray (a half turn of the cheeks' round patches
// could never be seen) and painted through in one colour. Under each
// stencil's holes the card shows one colour, and the pixels so painted
// match 95 % of the mask's own (the game counts its clear corners too).
TEST_F(FittingRoomsContentTest, TheMaskCardIsPaintedThroughTheStencilsAsTheyLie) {
  AnimationContainer scene;
  ASSERT_TRUE(Load(scene, "mg_mask")) << scene.GetLoadError();
  auto picture = [](SceneObject* object) -> std::unique_ptr<ImageLib::Image> {
    auto* sprite = dynamic_cast<SceneSprite*>(object);
    if (sprite == nullptr) return nullptr;
    std::string file = sprite->mTextureName.substr(std::string("IMAGE_MG_MASK_").size());
    for (char& c : file) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ImageLib::ReadImage("images\\mg_mask\\" + file + ".png", false);
  };
  SceneObject* body = scene.FindObject("body");
  ASSERT_NE(body, nullptr);
  std::unique_ptr<ImageLib::Image> bodyPicture = picture(body);
  std::unique_ptr<ImageLib::Image> card = picture(scene.FindObject("mask_test"));
  ASSERT_TRUE(bodyPicture && card);
  const int w = bodyPicture->GetWidth(), h = bodyPicture->GetHeight();
  ASSERT_EQ(card->GetWidth(), w);
  ASSERT_EQ(card->GetHeight(), h);
  const float left = body->GetWorldQuad().mCorners[0].mX, top = body->GetWorldQuad().mCorners[0].mY;

  // What the plain way paints: per pixel, the colour the card shows most
  // under the holes of the stencil that lies over it; clean elsewhere.
  std::vector<uint32_t> painted(static_cast<size_t>(w) * h, card->GetBits()[0] & 0x00FFFFFFu);
  for (int i = 0;; ++i) {
    SceneObject* place = scene.FindObject("pos_" + std::to_string(i) + "_0");
    if (place == nullptr) break;
    SCOPED_TRACE("stencil " + std::to_string(i));
    std::unique_ptr<ImageLib::Image> holes = picture(scene.FindObject("stencil_a_" + std::to_string(i)));
    ASSERT_NE(holes, nullptr);
    const ScenePoint middle = CentreOf(*place);
    std::vector<int> under;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if ((bodyPicture->GetBits()[y * w + x] >> 24) == 0) continue;
        const int sx = static_cast<int>(std::lround(left + x - middle.mX)) + holes->GetWidth() / 2;
        const int sy = static_cast<int>(std::lround(top + y - middle.mY)) + holes->GetHeight() / 2;
        if (sx < 0 || sy < 0 || sx >= holes->GetWidth() || sy >= holes->GetHeight()) continue;
        if ((holes->GetBits()[sy * holes->GetWidth() + sx] >> 24) >= 128) continue;
        under.push_back(y * w + x);
      }
    ASSERT_FALSE(under.empty()) << "no hole of the stencil lies over the mask";
    std::vector<std::pair<uint32_t, int>> colours;
    for (const int at : under) {
      const uint32_t c = card->GetBits()[at];
      auto it = std::find_if(colours.begin(), colours.end(), [&](const auto& e) { return e.first == c; });
      if (it == colours.end()) colours.push_back({c, 1});
      else ++it->second;
    }
    const auto most = *std::max_element(colours.begin(), colours.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_GE(most.second, static_cast<int>(under.size() * 95 / 100)) << "the card shows no single colour under the stencil's holes";
    for (const int at : under) painted[at] = most.first;
  }
  int matching = 0, counted = 0;
  for (int at = 0; at < w * h; ++at) {
    if ((bodyPicture->GetBits()[at] >> 24) == 0) continue;
    ++counted;
    matching += ((painted[at] ^ card->GetBits()[at]) & 0x00FFFFFFu) == 0 ? 1 : 0;
  }
  EXPECT_GE(matching, counted * 95 / 100) << matching << " of " << counted << " mask pixels";
}

}  // namespace
}  // namespace Orvo
