// The map as the game draws it (the recorded play-through cut in the hall),
// every place visited and each selected in turn: the place's full name
// stands on the parchment (never on the frame or past the map) and on no
// place's short name, and the selection ring leaves the short name under
// the place's picture readable. Each part is found as the pixels that
// change when it alone is hidden.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/devaids/Screenshot.h"
#include "app/widgets/WidgetManager.h"
#include "core/util/StringUtils.h"
#include "frontend/dialogs/DialogCatalogue.h"
#include "frontend/dialogs/DialogHost.h"
#include "frontend/gamedialogs/MapDialog.h"
#include "gameplay/screen/Game.h"
#include "render/image/files/ImageLib.h"
#include "scene/model/SceneObject.h"
#include "tests/playthrough/GameReplay.h"
#include "tests/playthrough/HallCut.h"
#include "tools/makedemo/frontend/GameDialogsContent.h"

namespace Orvo {
namespace map_on_screen_test {

namespace fs = std::filesystem;

struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;  // exclusive
  int32_t bottom = 0;
  bool Contains(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
};

Rect ScreenBounds(const SceneObject& object) {
  const SceneQuad quad = object.QuadToWorld(object.GetLocalQuad());
  float minX = quad.mCorners[0].mX, maxX = minX, minY = quad.mCorners[0].mY, maxY = minY;
  for (const FloatPoint& p : quad.mCorners) {
    minX = std::min(minX, p.mX);
    maxX = std::max(maxX, p.mX);
    minY = std::min(minY, p.mY);
    maxY = std::max(maxY, p.mY);
  }
  return Rect{static_cast<int32_t>(minX), static_cast<int32_t>(minY), static_cast<int32_t>(maxX),
              static_cast<int32_t>(maxY)};
}

// The pixels where two pictures of one size differ.
std::vector<std::pair<int32_t, int32_t>> Changed(const ImageLib::Image& a, const ImageLib::Image& b) {
  std::vector<std::pair<int32_t, int32_t>> changed;
  for (int y = 0; y < a.GetHeight(); ++y) {
    for (int x = 0; x < a.GetWidth(); ++x) {
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(a.GetWidth()) + static_cast<size_t>(x);
      if ((a.GetBits()[i] & 0xFFFFFF) != (b.GetBits()[i] & 0xFFFFFF)) changed.emplace_back(x, y);
    }
  }
  return changed;
}

// What one selected place showed.
struct PlaceSeen {
  std::string name;
  int32_t selected = 0;
  int32_t titlePixels = 0;
  int32_t titleOffParchment = 0;
  int32_t titleOnNames = 0;  // on the short name of any place
  int32_t ringPixels = 0;
  int32_t ringOnName = 0;
};

TEST(MapOnScreen, EachPlacesFullNameStaysOnTheParchmentAndItsRingOffItsName) {
  const fs::path content = fs::path(SILVA_SOURCE_DIR) / "demo";
  playthrough::HallCut hall;
  std::string error;
  ASSERT_TRUE(playthrough::CutInHall(content, &hall, &error)) << error;
  const std::string tag = std::to_string(getpid());
  const fs::path home = fs::path(testing::TempDir()) / ("silva_map_screen_" + tag);
  const fs::path file = fs::path(testing::TempDir()) / ("silva_map_screen_" + tag + ".dmo");
  // In the hall the map opens (at the update opened) and fades in; once it
  // is up (at looked) each place is selected and drawn in turn.
  const int32_t opened = hall.now + 10;
  const int32_t looked = hall.now + 80;
  playthrough::WriteHallCut(hall, {{hall.now + 100, playthrough::At(DemoCommand::Close)}}, file);

  std::vector<PlaceSeen> seen;
  int32_t count = -1;
  const auto check = [&](GameApp& app) {
    cGame* game = gGame;
    if (game == nullptr || GetDialogHost() == nullptr) return;
    SceneObject* top = game->GetRoot();
    while (top->mParent != nullptr) top = top->mParent;
    if (app.mUpdateCount == opened) {
      // Every place of the map visited, travel allowed.
      for (int32_t i = 0;; ++i) {
        SceneObject* location = top->FindObject("location" + std::to_string(i));
        if (location == nullptr) break;
        game->mVisitedLocations.push_back({GetProperty(*location, "_sLocationName"), 0});
      }
      game->mMapStage = 1;
      game->OpenMap();
      return;
    }
    if (app.mUpdateCount != looked) return;
    auto* map = dynamic_cast<cDlgMap*>(GetDialogHost()->GetDialog(kDialogMap));
    if (map == nullptr) return;
    count = map->GetLocationCount();
    const std::string folder = (home.parent_path() / ("silva_map_frames_" + tag)).string() + "/";
    std::string lastShot;
    const auto shot = [&]() {
      app.mWidgetManager->MarkAllDirty();
      app.DrawFrame();
      lastShot = WriteScreenshot(app.mDisplay.get(), folder);
      return ImageLib::ReadImage(lastShot, false);
    };
    // Each place's picture is kept to look at.
    const fs::path kept = fs::path(SILVA_BINARY_DIR) / "test_scratch";
    std::error_code notKept;
    fs::create_directories(kept, notKept);
    SceneObject* back = top->FindObject("mapBack");
    SceneObject* title = top->FindObject("locFullname");
    if (back == nullptr || title == nullptr) return;
    Rect parchment = ScreenBounds(*back);
    parchment.left += demo::kMapFrame;
    parchment.top += demo::kMapFrame;
    parchment.right -= demo::kMapFrame;
    parchment.bottom -= demo::kMapFrame;
    // The ribbon with the short name under each place's picture.
    std::vector<Rect> ribbons;
    for (const MapLocation& place : map->GetLocations()) {
      if (place.picture == nullptr) continue;
      const Rect picture = ScreenBounds(*place.picture);
      ribbons.push_back(Rect{picture.left, picture.top + demo::kPlaceRibbonTop, picture.right,
                             picture.top + demo::kPlaceRibbonTop + demo::kPlaceRibbonHeight});
    }
    for (int32_t i = 0; i < count; ++i) {
      const MapLocation& place = map->GetLocations()[static_cast<size_t>(i)];
      PlaceSeen s;
      s.name = place.name;
      if (place.zone == nullptr || place.picture == nullptr || place.logo == nullptr) {
        seen.push_back(s);
        continue;
      }
      const ScenePoint centre = place.zone->GetWorldOrigin();
      const auto x = static_cast<int32_t>(centre.mX);
      const auto y = static_cast<int32_t>(centre.mY);
      map->MouseMove(x, y);
      map->MouseUp(x, y, 1);
      s.selected = map->GetSelected();
      const Rect picture = ScreenBounds(*place.picture);
      const Rect ribbon{picture.left, picture.top + demo::kPlaceRibbonTop, picture.right,
                        picture.top + demo::kPlaceRibbonTop + demo::kPlaceRibbonHeight};
      std::unique_ptr<ImageLib::Image> all = shot();
      fs::copy_file(lastShot, kept / ("map_" + s.name + ".png"), fs::copy_options::overwrite_existing, notKept);
      title->SetVisible(false);
      std::unique_ptr<ImageLib::Image> noTitle = shot();
      title->SetVisible(true);
      place.logo->SetVisible(false);
      std::unique_ptr<ImageLib::Image> noRing = shot();
      place.logo->SetVisible(true);
      if (all == nullptr || noTitle == nullptr || noRing == nullptr) {
        seen.push_back(s);
        continue;
      }
      for (const auto& [px, py] : Changed(*all, *noTitle)) {
        ++s.titlePixels;
        if (!parchment.Contains(px, py)) ++s.titleOffParchment;
        for (const Rect& name : ribbons) {
          if (name.Contains(px, py)) ++s.titleOnNames;
        }
      }
      for (const auto& [px, py] : Changed(*all, *noRing)) {
        ++s.ringPixels;
        if (ribbon.Contains(px, py)) ++s.ringOnName;
      }
      seen.push_back(s);
      // A click on the parchment away from every place closes the pop-up.
      map->MouseMove(parchment.left + 2, parchment.bottom - 2);
      map->MouseUp(parchment.left + 2, parchment.bottom - 2, 1);
    }
    GetDialogHost()->KillDialogById(kDialogMap);
  };
  const playthrough::GameReplayOutcome outcome = playthrough::ReplayGame(content, home, file, false, check);
  std::error_code ignored;
  fs::remove(file, ignored);
  fs::remove_all(home, ignored);
  fs::remove_all(home.parent_path() / ("silva_map_frames_" + tag), ignored);
  ASSERT_TRUE(outcome.started);
  ASSERT_GT(count, 0) << "the map did not open or declares no place";
  ASSERT_EQ(seen.size(), static_cast<size_t>(count));
  for (size_t i = 0; i < seen.size(); ++i) {
    const PlaceSeen& s = seen[i];
    SCOPED_TRACE(s.name);
    EXPECT_EQ(s.selected, static_cast<int32_t>(i) + 1) << "a click on the place did not select it";
    EXPECT_GT(s.titlePixels, 100) << "no full name drawn";
    EXPECT_EQ(s.titleOffParchment, 0) << "the full name runs off the parchment";
    EXPECT_EQ(s.titleOnNames, 0) << "the full name covers a place's name";
    EXPECT_GT(s.ringPixels, 100) << "no selection ring drawn";
    EXPECT_EQ(s.ringOnName, 0) << "the selection ring covers the place's name";
  }
}

}  // namespace map_on_screen_test
}  // namespace Orvo
