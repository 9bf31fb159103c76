// The demo's scenes on both desktop shapes, drawn as the game draws them at
// the window's size: a 4:3 desktop's 1024 x 768 window and a wide desktop's
// 1280 x 768 window show the same play area pixel for pixel (the wide one
// adds side art around it, nothing is stretched), a round thing stays round
// in both, the side art carries the scene on past the play area's edges
// with no seam, no mirrored copy of it and no shade cut off hard in it, a
// way out painted into a picture lies over what a click on it reaches, and
// nothing a player can click sits where the 4:3 window cuts the scene off.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/pak/PakInterface.h"
#include "gameplay/inventory/SceneInventory.h"
#include "minigames/RegisterMiniGames.h"
#include "raster/Raster.h"
#include "render/graphics/Graphics.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/factory/SceneTypeIds.h"
#include "scene/files/AnimationContainer.h"
#include "scene/model/SceneObject.h"
#include "scene/model/SceneRandom.h"
#include "scene/resources/ResourceCache.h"
#include "sceneobjects/SceneObjectMakers.h"
#include "tests/playthrough/DemoCacheHost.h"
#include "tools/makedemo/WideScene.h"
#include "tools/makedemo/story/StoryPlaces.h"

namespace Orvo {
namespace wide_window_test {

namespace fs = std::filesystem;

constexpr int32_t kHeight = 768;
// Nothing draws this colour: a pixel left with it is a pixel no scene covers.
constexpr uint32_t kUncovered = 0xFFFF00FFu;

struct Window {
  const char* name;
  int32_t width;
  bool wideDesktop;  // the window's size follows the desktop's shape
};
constexpr Window kFourByThree{"4:3 desktop, 1024 x 768 window", 1024, false};
constexpr Window kWide{"wide desktop, 1280 x 768 window", 1280, true};

struct Frame {
  int32_t width = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Where the pixels of two frames of one window differ: {left, top, right,
// bottom}, right and bottom excluded; empty (right <= left) when none do.
struct Box {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
};

Box Difference(const Frame& a, const Frame& b) {
  Box box{a.width, kHeight, 0, 0};
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < a.width; ++x)
      if (a.At(x, y) != b.At(x, y)) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
      }
  return box;
}

// The data folder's scenes, by name.
std::vector<std::string> DemoSceneNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator("data")) {
    const std::string file = entry.path().filename().string();
    if (entry.path().extension() != ".xml" || file == "data.xml" || file == "resources.xml" || file == "task.xml")
      continue;
    names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Brightness 0..765: the sum of the three channels.
int32_t Level(uint32_t pixel) {
  return static_cast<int32_t>(((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF));
}

// How a wide frame's side strips meet and relate to its play area, over
// the rows a scene covers at both seams' neighbourhoods.
struct SideMeasure {
  int32_t rows = 0;
  // The mean brightness step across each seam (127|128, 1151|1152), and
  // the picture's own step between neighbouring columns there: the median
  // of the mean steps of the other pairs, over the whole width or over the
  // pairs next to that seam, whichever is larger (a textured curtain steps
  // more than a plain sky).
  double seamStep[2] = {0, 0};
  double typicalStep[2] = {0, 0};
  // The correlation of each strip's column-to-column changes, next to its
  // seam, with the play area's mirrored across that seam (1 for a mirrored
  // copy at any brightness, near 0 for a picture of its own).
  double mirrorLikeness[2] = {0, 0};
  // A hard edge carried over the seam that fades out inside a strip (the
  // top of a shade cut off in it): the longest run of columns, from the
  // seam outward, where two neighbouring rows differ hard, among the runs
  // that end before the strip's far end with no hard step between columns
  // there (a line that turns a corner, steps to another row or meets
  // something else ends in an edge); and the row below it.
  int32_t strayEdge[2] = {0, 0};
  int32_t strayEdgeRow[2] = {0, 0};
};

constexpr int32_t kMirrorBand = 96;   // columns either side of a seam compared
constexpr int32_t kHardRowStep = 30;  // brightness between neighbouring rows: a hard edge
constexpr int32_t kFarEnd = 8;        // a strip's columns at its far end a run through it reaches

SideMeasure MeasureSides(const Frame& frame) {
  const int32_t seams[2] = {demo::kSideWidth, demo::kSideWidth + demo::kPlayWidth};
  std::vector<int32_t> rows;
  for (int32_t y = 0; y + 1 < kHeight; ++y) {
    bool covered = true;
    for (const int32_t seam : seams)
      for (int32_t x = seam - kMirrorBand - 1; x <= seam + kMirrorBand && covered; ++x)
        covered = frame.At(x, y) != kUncovered;
    if (covered) rows.push_back(y);
  }
  SideMeasure m;
  m.rows = static_cast<int32_t>(rows.size());
  if (rows.empty()) return m;
  // Mean step between column x and x + 1.
  const auto median = [](std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
  };
  std::vector<double> steps;
  std::vector<double> near[2];
  for (int32_t x = 0; x + 2 < frame.width; ++x) {
    double sum = 0;
    for (const int32_t y : rows) sum += std::abs(Level(frame.At(x + 1, y)) - Level(frame.At(x, y)));
    const double step = sum / static_cast<double>(rows.size());
    for (int side = 0; side < 2; ++side) {
      if (x + 1 == seams[side]) m.seamStep[side] = step;
      else if (std::abs(x + 1 - seams[side]) <= 16) near[side].push_back(step);
    }
    if (x + 1 != seams[0] && x + 1 != seams[1]) steps.push_back(step);
  }
  const double whole = median(steps);
  for (int side = 0; side < 2; ++side) m.typicalStep[side] = std::max(whole, median(near[side]));
  for (int side = 0; side < 2; ++side) {
    // The change from column to column walking away from the seam, in the
    // strip and in the play area: a mirror makes them equal up to a scale.
    const int32_t seam = seams[side];
    const int32_t outward = side == 0 ? -1 : 1;
    const int32_t stripFirst = side == 0 ? seam - 1 : seam;  // the strip's column at the seam
    const int32_t playFirst = side == 0 ? seam : seam - 1;
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0, n = 0;
    for (const int32_t y : rows) {
      for (int32_t d = 0; d + 1 < kMirrorBand; ++d) {
        const double a = Level(frame.At(stripFirst + outward * (d + 1), y)) - Level(frame.At(stripFirst + outward * d, y));
        const double b = Level(frame.At(playFirst - outward * (d + 1), y)) - Level(frame.At(playFirst - outward * d, y));
        sa += a;
        sb += b;
        saa += a * a;
        sbb += b * b;
        sab += a * b;
        n += 1;
      }
    }
    const double cov = sab / n - (sa / n) * (sb / n);
    const double va = saa / n - (sa / n) * (sa / n), vb = sbb / n - (sb / n) * (sb / n);
    m.mirrorLikeness[side] = va > 0 && vb > 0 ? cov / std::sqrt(va * vb) : 0;
  }
  for (int side = 0; side < 2; ++side) {
    // Outward from the seam; the window's last column may be left to the
    // clear colour.
    const int32_t first = side == 0 ? seams[0] - 1 : seams[1];
    const int32_t outward = side == 0 ? -1 : 1;
    const int32_t length = side == 0 ? seams[0] : frame.width - 1 - seams[1];
    for (int32_t y = 0; y + 2 < kHeight; ++y) {
      int32_t run = 0;
      for (; run < length; ++run) {
        const int32_t x = first + outward * run;
        const uint32_t a = frame.At(x, y), b = frame.At(x, y + 1);
        if (a == kUncovered || b == kUncovered || std::abs(Level(b) - Level(a)) < kHardRowStep) break;
      }
      // Where the run ends: a corner, or only a fade?
      bool cornered = false;
      for (int32_t d = run - 2; d <= run + 2 && !cornered; ++d) {
        const int32_t x = first + outward * d;
        if (x < 1 || x + 1 >= frame.width) continue;
        for (const int32_t row : {y, y + 1})
          cornered = cornered || std::abs(Level(frame.At(x + 1, row)) - Level(frame.At(x, row))) >= kHardRowStep;
      }
      if (!cornered && run < length - kFarEnd && run > m.strayEdge[side]) {
        m.strayEdge[side] = run;
        m.strayEdgeRow[side] = y + 1;
      }
    }
  }
  return m;
}

void ForEachObject(SceneObject& object, const std::function<void(SceneObject&)>& visit) {
  visit(object);
  for (SceneObject* child = object.FirstChild(); child != nullptr; child = child->NextSibling())
    ForEachObject(*child, visit);
}

// The demo folder is the game's folder: loose files below it, main.pak in it.
class WideWindowTest : public ::testing::Test {
 protected:
  WideWindowTest() : mSavedFolder(fs::current_path()) { fs::current_path(fs::path(SILVA_SOURCE_DIR) / "demo"); }
  ~WideWindowTest() override {
    gResourceCache = nullptr;
    fs::current_path(mSavedFolder);
  }

  void SetUp() override {
    ASSERT_TRUE(gPakInterface.AddArchive("main.pak"));
    RegisterSceneObjectClasses();
    RegisterInventoryObjectClass();
    RegisterMiniGames();
    gResourceCache = &mCache;
    mCache.LoadGroup("data\\resources.xml", "", true);  // the interface's preloaded pictures and fonts
    InitTriangleFillers();                              // sprites draw through the software rasteriser
  }

  // The scenes, the first one lowest, each fitted to the window by the
  // engine's rule and drawn into a frame of the window's size; hide names
  // objects left out of the picture.
  Frame Draw(const std::vector<std::string>& scenes, const Window& window, const std::string& hide = "") {
    MemoryImage canvas;
    canvas.Create(window.width, kHeight);
    Graphics g(&canvas);
    g.SetColor(RgbaColor(255, 0, 255));
    g.FillRect(0, 0, window.width, kHeight);
    // The same random draws for both windows: the living things that
    // place themselves by chance do so alike.
    gGameRandomSeed = kInitialRandomSeed;
    gEffectRandomSeed = kInitialRandomSeed;
    std::vector<std::unique_ptr<AnimationContainer>> loaded;
    for (const std::string& name : scenes) {
      auto scene = std::make_unique<AnimationContainer>();
      EXPECT_TRUE(scene->Load(name, nullptr)) << name << ": " << scene->GetLoadError();
      scene->Reload();
      scene->FitToWindow(window.width, kHeight, window.wideDesktop);
      SceneObject& root = scene->GetRoot();
      if (!hide.empty() && root.FindObject(hide) != nullptr) root.FindObject(hide)->SetVisible(false);
      root.UpdateColorTree();
      root.UpdateTransformTree();
      root.PostLoadTree();
      root.UpdateTree(0.01f);
      root.DrawTree(g);
      loaded.push_back(std::move(scene));
    }
    Frame frame;
    frame.width = window.width;
    frame.pixels.assign(canvas.GetBits(), canvas.GetBits() + canvas.GetPixelCount());
    return frame;
  }

  fs::path mSavedFolder;
  DemoCacheHost mHost;
  ResourceCache mCache{&mHost};
};

// The screens a player sees, each with what is drawn over it.
const std::vector<std::vector<std::string>> kScreens = {
    {"loading"},       {"menu"},           {"intro_main", "interface"}, {"story_workshop", "interface"},
    {"story_garden", "interface"}, {"mg_hub", "interface"}, {"mg_clock", "interface"}, {"credits"},
};

std::string Named(const std::vector<std::string>& scenes) {
  std::string name;
  for (const std::string& scene : scenes) name += (name.empty() ? "" : " + ") + scene;
  return name;
}

// The wide window shows the 4:3 window's picture unchanged in its middle
// (not stretched to the wider window), with side art left and right: no
// pixel of the wide window is left uncovered.
TEST_F(WideWindowTest, TheWideWindowShowsTheSamePlayAreaWithSideArtAroundIt) {
  for (const auto& screen : kScreens) {
    SCOPED_TRACE(Named(screen));
    const Frame narrow = Draw(screen, kFourByThree);
    const Frame wide = Draw(screen, kWide);
    int64_t differing = 0;
    int64_t uncovered = 0;
    Box firstDiffering{-1, -1, -1, -1};
    Box firstUncovered{-1, -1, -1, -1};
    // A picture as large as the window leaves the window's last column and
    // row to the clear colour in both windows: pictures of an even size are
    // drawn half a pixel up and left, pixel centres deciding what is covered.
    for (int32_t y = 0; y + 1 < kHeight; ++y) {
      for (int32_t x = 0; x + 1 < kWide.width; ++x) {
        if (wide.At(x, y) == kUncovered && uncovered++ == 0) firstUncovered = Box{x, y, x, y};
        const int32_t playX = x - demo::kSideWidth;
        if (playX >= 0 && playX + 1 < kFourByThree.width && wide.At(x, y) != narrow.At(playX, y) && differing++ == 0)
          firstDiffering = Box{x, y, x, y};
      }
    }
    EXPECT_EQ(differing, 0) << "pixels of the play area that differ between the two windows, the first at "
                            << firstDiffering.left << "," << firstDiffering.top;
    EXPECT_EQ(uncovered, 0) << "pixels of the wide window that no scene covers, the first at " << firstUncovered.left
                            << "," << firstUncovered.top;
  }
}

// Round things are drawn as wide as they are high in both windows, where
// the play area puts them: measured as the pixels that change when the
// thing is left out of the picture.
TEST_F(WideWindowTest, RoundThingsStayRoundInBothWindows) {
  const struct {
    const char* scene;
    const char* object;
    int32_t centreX, centreY;  // in the play area
  } things[] = {
      {"story_workshop", "workshop_wheel", demo::story::place::kWorkshopWheel.x, demo::story::place::kWorkshopWheel.y},
  };
  for (const auto& thing : things) {
    for (const Window& window : {kFourByThree, kWide}) {
      SCOPED_TRACE(std::string(thing.scene) + " " + thing.object + ", " + window.name);
      const Frame with = Draw({thing.scene}, window);
      const Frame without = Draw({thing.scene}, window, thing.object);
      const Box drawn = Difference(with, without);
      ASSERT_GT(drawn.Width(), 20);
      EXPECT_LE(std::abs(drawn.Width() - drawn.Height()), 2)
          << "drawn " << drawn.Width() << " x " << drawn.Height() << " at " << drawn.left << "," << drawn.top;
      const int32_t offset = (window.width - kFourByThree.width) / 2;
      EXPECT_NEAR((drawn.left + drawn.right) / 2, thing.centreX + offset, 2);
      EXPECT_NEAR((drawn.top + drawn.bottom) / 2, thing.centreY, 2);
    }
  }
}

// A wide desktop shows every scene's side strips all the time: they carry
// the scene's background on past the play area (sky, walls, floors) at the
// scene's own light. Measured on the drawn frame: the step across each seam
// is no larger than a few of the picture's ordinary steps between
// neighbouring columns (a strip dimmed or cut from another picture steps
// at its edge), and a strip's texture is not the play area's mirrored.
TEST_F(WideWindowTest, TheSideStripsContinueEachSceneWithoutASeamOrAMirror) {
  constexpr double kMostSteps = 4.0;
  constexpr double kMostLikeness = 0.5;
  std::vector<std::vector<std::string>> screens;
  for (const std::string& name : DemoSceneNames()) screens.push_back({name});
  // The panel and its strips over a location.
  screens.push_back({"intro_main", "interface"});
  int measured = 0;
  for (const auto& screen : screens) {
    SCOPED_TRACE(Named(screen));
    const SideMeasure m = MeasureSides(Draw(screen, kWide));
    // Scenes that cover no full rows at the seams (dialogs, effects) have
    // no strips to measure.
    if (m.rows < 100) continue;
    ++measured;
    for (int side = 0; side < 2; ++side)
      EXPECT_LE(m.seamStep[side], kMostSteps * std::max(m.typicalStep[side], 1.0))
          << (side == 0 ? "left" : "right") << " seam steps " << m.seamStep[side] << ", the picture's columns "
          << m.typicalStep[side] << " (" << m.rows << " rows)";
    EXPECT_LT(m.mirrorLikeness[0], kMostLikeness) << "the left strip mirrors the play area";
    EXPECT_LT(m.mirrorLikeness[1], kMostLikeness) << "the right strip mirrors the play area";
  }
  EXPECT_GT(measured, 50);
}

// A shade carried from the play area into a strip fades out there softly
// on every side: none keeps a hard edge while its body fades (a box whose
// top and foot stay sharp, cut off in the strip). Over the story's
// locations, whose backgrounds carry shades over the seams; the hall's and
// the rooms' lit walls have lines that fade with the light, which this
// cannot tell from a shade's edge.
TEST_F(WideWindowTest, NoShadeKeepsAHardEdgeWhereItFadesOutInAStrip) {
  constexpr int32_t kLongestStrayEdge = 24;
  int measured = 0;
  for (const std::string& name : DemoSceneNames()) {
    if (name.rfind("story_", 0) != 0) continue;
    SCOPED_TRACE(name);
    ++measured;
    const SideMeasure m = MeasureSides(Draw({name}, kWide));
    for (int side = 0; side < 2; ++side)
      EXPECT_LT(m.strayEdge[side], kLongestStrayEdge)
          << "a hard edge runs " << m.strayEdge[side] << " columns into the " << (side == 0 ? "left" : "right")
          << " strip above row " << m.strayEdgeRow[side] << " and fades out there";
  }
  EXPECT_GE(measured, 4);
}

// A way out painted into a scene's picture (the garden's gap in the hedge)
// lies wholly over the click area that leads there: a click on any of it
// goes through, and the side strips, where nothing can be clicked, show
// none of it. Measured on the wide frame: the columns whose band of rows
// across the way is much darker than the band's typical column.
TEST_F(WideWindowTest, APaintedWayOutLiesWithinItsClickArea) {
  const struct {
    const char* scene;
    const char* exit;
    int32_t top, bottom;  // the rows where the way darkens the picture around it
  } ways[] = {
      {"story_garden", "to_intro_main", 250, 300},  // the hedge, above the glints at its foot
  };
  constexpr double kDarkest = 0.75;  // of the band's median column: darker reads as an opening
  for (const auto& way : ways) {
    SCOPED_TRACE(std::string(way.scene) + " " + way.exit);
    AnimationContainer scene;
    ASSERT_TRUE(scene.Load(way.scene, nullptr)) << scene.GetLoadError();
    scene.Reload();
    scene.FitToWindow(kWide.width, kHeight, kWide.wideDesktop);
    scene.GetRoot().UpdateTransformTree();
    SceneObject* exit = scene.GetRoot().FindObject(way.exit);
    ASSERT_NE(exit, nullptr);
    ScenePoint min(1e9f, 1e9f);
    ScenePoint max(-1e9f, -1e9f);
    exit->AccumulateBounds(&min, &max);
    const Frame frame = Draw({way.scene}, kWide);
    std::vector<double> columns;
    for (int32_t x = 0; x + 1 < kWide.width; ++x) {
      double sum = 0;
      for (int32_t y = way.top; y < way.bottom; ++y) sum += Level(frame.At(x, y));
      columns.push_back(sum / (way.bottom - way.top));
    }
    std::vector<double> sorted = columns;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const double typical = sorted[sorted.size() / 2];
    int32_t dark = 0, outside = 0, inStrips = 0;
    int32_t firstOutside = -1, lastOutside = -1;
    for (int32_t x = 0; x < static_cast<int32_t>(columns.size()); ++x) {
      if (columns[x] >= kDarkest * typical) continue;
      ++dark;
      if (x >= min.mX && x + 1 <= max.mX) continue;
      if (outside++ == 0) firstOutside = x;
      lastOutside = x;
      if (x < demo::kSideWidth || x >= demo::kSideWidth + demo::kPlayWidth) ++inStrips;
    }
    EXPECT_GT(dark, 20) << "no way out painted";
    EXPECT_EQ(outside, 0) << "columns " << firstOutside << " .. " << lastOutside
                          << " look like the way out but lie outside its click area, x " << min.mX << " .. " << max.mX
                          << "; " << inStrips << " of them in a side strip";
  }
}

// Whatever a player can click stays inside the play area, which is all a
// 4:3 window shows of a scene: the side strips hold pictures only.
TEST_F(WideWindowTest, NothingClickableSitsInTheSideStrips) {
  int scenes = 0;
  for (const std::string& name : DemoSceneNames()) {
    SCOPED_TRACE(name);
    AnimationContainer scene;
    ASSERT_TRUE(scene.Load(name, nullptr)) << scene.GetLoadError();
    ++scenes;
    EXPECT_EQ(scene.GetSceneWidth(), static_cast<float>(demo::kSceneWidth));
    EXPECT_EQ(scene.GetSceneHeight(), static_cast<float>(kHeight));
    scene.Reload();
    scene.FitToWindow(kFourByThree.width, kHeight, kFourByThree.wideDesktop);
    SceneObject& root = scene.GetRoot();
    root.UpdateTransformTree();
    // What the scene shows as it is written: hidden pieces and dialogs wait
    // for the game to place them when it shows them.
    ForEachObject(root, [&](SceneObject& object) {
      for (const SceneObject* up = &object; up != nullptr; up = up->mParent)
        if (!up->mBaseTransform.mVisible || !up->GetVisibility()) return;
      bool clickable = false;
      switch (object.mTypeId) {
        case kTypeButton:
        case kTypeEdit:
        case kTypeCheckBox:
        case kTypeGameObject:
        case kTypeTextList:
        case kTypeInventory:
          clickable = true;
          break;
        default:
          for (SceneObject* child = object.FirstChild(); child != nullptr; child = child->NextSibling())
            clickable = clickable || child->mTypeId == kTypeOnClick || child->mTypeId == kTypeOnNoClick;
      }
      if (!clickable) return;
      ScenePoint min(1e9f, 1e9f);
      ScenePoint max(-1e9f, -1e9f);
      object.AccumulateBounds(&min, &max);
      EXPECT_GE(min.mX, 0.0f) << object.mId;
      EXPECT_LE(max.mX, static_cast<float>(kFourByThree.width)) << object.mId;
    });
  }
  EXPECT_GT(scenes, 40);
}

}  // namespace wide_window_test
}  // namespace Orvo
