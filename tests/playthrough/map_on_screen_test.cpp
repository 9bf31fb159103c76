// The map as the game draws it (the recorded play-through cut in the hall).
// Every place visited and each selected in turn: no part of one place (its
// picture with the round view and the short name, its hover ring) lies
// under a part of another, nor under the selected place's ring, full name
// or TRAVEL button, nor under CLOSE; the full name stays on the parchment
// and the ring off the place's own name, and its letters stand out from
// the parchment. Each part is found as the pixels it changes when it alone
// is drawn over the bare map.
// Then a walk: the player's figure stands on the place the player is in,
// and in the gallery and its rooms on the hall they are reached from, in
// the first map of a run as in a later one; the task's star stands on the
// place where the current task waits.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/devaids/Screenshot.h"
#include "app/widgets/WidgetManager.h"
#include "core/util/StringUtils.h"
#include "frontend/dialogs/DialogCatalogue.h"
#include "frontend/dialogs/DialogHost.h"
#include "frontend/gamedialogs/MapDialog.h"
#include "gameplay/screen/Game.h"
#include "gameplay/tasks/Task.h"
#include "gameplay/tasks/TaskList.h"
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

using Pixels = std::vector<std::pair<int32_t, int32_t>>;

// The pixels where two pictures of one size differ.
Pixels Changed(const ImageLib::Image& a, const ImageLib::Image& b) {
  Pixels changed;
  for (int y = 0; y < a.GetHeight(); ++y) {
    for (int x = 0; x < a.GetWidth(); ++x) {
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(a.GetWidth()) + static_cast<size_t>(x);
      if ((a.GetBits()[i] & 0xFFFFFF) != (b.GetBits()[i] & 0xFFFFFF)) changed.emplace_back(x, y);
    }
  }
  return changed;
}

// The luminance of an sRGB pixel, 0 (black) .. 1 (white).
double Luminance(uint32_t pixel) {
  const auto linear = [](uint32_t channel) {
    const double c = static_cast<double>(channel & 0xFF) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(pixel >> 16) + 0.7152 * linear(pixel >> 8) + 0.0722 * linear(pixel);
}

// How well letters read on what lies under them: the contrast ratio (1 .. 21)
// of the letters' face, the colour most of the pixels they change take (a
// shadow blends, the face is one colour), to the mean of what those pixels
// showed without them.
double LetterContrast(const ImageLib::Image& with, const ImageLib::Image& without, const Pixels& pixels) {
  if (pixels.empty()) return 0;
  std::map<uint32_t, int32_t> colours;
  double under = 0;
  for (const auto& [x, y] : pixels) {
    const size_t i = static_cast<size_t>(y) * static_cast<size_t>(with.GetWidth()) + static_cast<size_t>(x);
    ++colours[with.GetBits()[i] & 0xFFFFFF];
    under += Luminance(without.GetBits()[i]);
  }
  under /= static_cast<double>(pixels.size());
  const auto face = std::max_element(colours.begin(), colours.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
  const double letters = Luminance(face->first);
  return (std::max(letters, under) + 0.05) / (std::min(letters, under) + 0.05);
}

// Draws the screen as it stands now.
class Shooter {
 public:
  Shooter(GameApp& app, fs::path folder) : mApp(app), mFolder(std::move(folder)) {}
  std::unique_ptr<ImageLib::Image> Shot() {
    mApp.mWidgetManager->MarkAllDirty();
    mApp.DrawFrame();
    mLast = WriteScreenshot(mApp.mDisplay.get(), mFolder.string() + "/");
    return ImageLib::ReadImage(mLast, false);
  }
  const std::string& Last() const { return mLast; }
  // The pixels the object draws: those that change when it is hidden.
  Pixels DrawnBy(SceneObject* object, double* contrast = nullptr) {
    if (object == nullptr || !object->IsEffectivelyVisible()) return {};
    const std::unique_ptr<ImageLib::Image> with = Shot();
    object->SetVisible(false);
    const std::unique_ptr<ImageLib::Image> without = Shot();
    object->SetVisible(true);
    if (with == nullptr || without == nullptr) return {};
    Pixels drawn = Changed(*with, *without);
    if (contrast != nullptr) *contrast = LetterContrast(*with, *without, drawn);
    return drawn;
  }

 private:
  GameApp& mApp;
  fs::path mFolder;
  std::string mLast;
};

// A footprint: the pixels a part covers, as a set over the screen.
class Footprint {
 public:
  Footprint() = default;
  Footprint(const Pixels& pixels, int32_t width) {
    for (const auto& [x, y] : pixels) mSet.push_back(y * width + x);
    std::sort(mSet.begin(), mSet.end());
  }
  int32_t Size() const { return static_cast<int32_t>(mSet.size()); }
  int32_t Common(const Footprint& other) const {
    std::vector<int32_t> both;
    std::set_intersection(mSet.begin(), mSet.end(), other.mSet.begin(), other.mSet.end(), std::back_inserter(both));
    return static_cast<int32_t>(both.size());
  }

 private:
  std::vector<int32_t> mSet;
};

// Every place the map draws visited, travel allowed; the gate, the story's
// last place, left out when asked (it is not visited until the end).
void VisitEveryPlace(cGame& game, SceneObject& top, bool butTheGate) {
  for (int32_t i = 0;; ++i) {
    SceneObject* location = top.FindObject("location" + std::to_string(i));
    if (location == nullptr) break;
    if (top.FindObject("pict" + std::to_string(i)) == nullptr) continue;
    const std::string name = GetProperty(*location, "_sLocationName");
    if (butTheGate && name == "story_gate") continue;
    game.mVisitedLocations.push_back({name, 0});
  }
  game.mMapStage = 1;
}

SceneObject* TopOf(cGame& game) {
  SceneObject* top = game.GetRoot();
  while (top->mParent != nullptr) top = top->mParent;
  return top;
}

cDlgMap* OpenedMap() { return dynamic_cast<cDlgMap*>(GetDialogHost()->GetDialog(kDialogMap)); }

// The place whose round view holds the middle of the pixels; "" when there
// are none or they lie on no place.
std::string PlaceUnder(const cDlgMap& map, const Pixels& pixels) {
  if (pixels.size() < 50) return "";
  double x = 0, y = 0;
  for (const auto& [px, py] : pixels) {
    x += px;
    y += py;
  }
  x /= static_cast<double>(pixels.size());
  y /= static_cast<double>(pixels.size());
  for (const MapLocation& place : map.GetLocations()) {
    if (place.zone == nullptr || place.picture == nullptr) continue;
    const ScenePoint centre = place.zone->GetWorldOrigin();
    if (std::hypot(x - centre.mX, y - centre.mY) < 55.0) return place.name;
  }
  return "";
}

class MapOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    mContent = fs::path(SILVA_SOURCE_DIR) / "demo";
    std::string error;
    ASSERT_TRUE(playthrough::CutInHall(mContent, &mHall, &error)) << error;
    mTag = std::to_string(getpid());
    mHome = fs::path(testing::TempDir()) / ("silva_map_screen_" + mTag);
    mFrames = fs::path(testing::TempDir()) / ("silva_map_frames_" + mTag);
    mFile = fs::path(testing::TempDir()) / ("silva_map_screen_" + mTag + ".dmo");
    mKept = fs::path(SILVA_BINARY_DIR) / "test_scratch";
    std::error_code ignored;
    fs::create_directories(mKept, ignored);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove(mFile, ignored);
    fs::remove_all(mHome, ignored);
    fs::remove_all(mFrames, ignored);
  }

  // Replays the cut in the hall and runs each step at its update (counted
  // from the cut).
  playthrough::GameReplayOutcome Play(const std::vector<std::pair<int32_t, std::function<void(GameApp&)>>>& steps) {
    const int32_t end = mHall.now + steps.back().first + 10;
    playthrough::WriteHallCut(mHall, {{end, playthrough::At(DemoCommand::Close)}}, mFile);
    return playthrough::ReplayGame(mContent, mHome, mFile, false, [&](GameApp& app) {
      if (gGame == nullptr || GetDialogHost() == nullptr) return;
      for (const auto& [at, step] : steps) {
        if (app.mUpdateCount == mHall.now + at) step(app);
      }
    });
  }

  fs::path mContent, mHome, mFrames, mFile, mKept;
  std::string mTag;
  playthrough::HallCut mHall;
};

// What one selected place showed.
struct PlaceSeen {
  std::string name;
  int32_t selected = 0;
  int32_t titlePixels = 0;
  int32_t titleOffParchment = 0;
  double titleContrast = 0;
  int32_t ringPixels = 0;
  int32_t ringOnName = 0;
  // Pixels its selected parts share with the other parts: "ring on Hall" and so on.
  std::map<std::string, int32_t> overlaps;
};

TEST_F(MapOnScreen, NoPartOfAPlaceFallsOnAnothersWithEachPlaceSelected) {
  std::vector<PlaceSeen> seen;
  int32_t drawnPlaces = -1;
  std::map<std::string, int32_t> staticOverlaps;  // between unselected places and CLOSE
  const auto look = [&](GameApp& app) {
    cDlgMap* map = OpenedMap();
    if (map == nullptr) return;
    SceneObject* top = TopOf(*gGame);
    SceneObject* back = top->FindObject("mapBack");
    SceneObject* title = top->FindObject("locFullname");
    SceneObject* travel = top->FindObject("changeLocBtn");
    SceneObject* close = top->FindObject("btnCloseMap");
    SceneObject* pin = top->FindObject("player");
    if (back == nullptr || title == nullptr || travel == nullptr || close == nullptr) return;
    Shooter shooter(app, mFrames);
    const int32_t width = app.mWidth;
    Rect parchment = ScreenBounds(*back);
    parchment.left += demo::kMapFrame;
    parchment.top += demo::kMapFrame;
    parchment.right -= demo::kMapFrame;
    parchment.bottom -= demo::kMapFrame;

    // The places the map draws (the gallery's record draws nothing).
    std::vector<const MapLocation*> places;
    for (const MapLocation& place : map->GetLocations()) {
      if (place.zone != nullptr && place.picture != nullptr && place.logo != nullptr) places.push_back(&place);
    }
    drawnPlaces = static_cast<int32_t>(places.size());
    // Everything that may be drawn over the bare map, each alone in turn.
    std::vector<SceneObject*> parts = {title, travel, close, pin};
    for (const MapLocation* place : places) {
      for (SceneObject* part : {place->picture, place->zone, place->logo, place->lock, place->taskIndicator})
        if (part != nullptr) parts.push_back(part);
    }
    std::map<SceneObject*, bool> shown;
    for (SceneObject* part : parts) shown[part] = part->mBaseTransform.mVisible;
    const auto alone = [&](std::vector<SceneObject*> drawn) {
      for (SceneObject* part : parts) part->SetVisible(false);
      const std::unique_ptr<ImageLib::Image> bare = shooter.Shot();
      for (SceneObject* part : drawn) part->SetVisible(true);
      const std::unique_ptr<ImageLib::Image> with = shooter.Shot();
      if (bare == nullptr || with == nullptr) return Footprint();
      return Footprint(Changed(*bare, *with), width);
    };
    const auto restore = [&]() {
      for (SceneObject* part : parts) part->SetVisible(shown[part]);
    };

    // Each place alone: its picture and its hover ring.
    std::vector<Footprint> placeAt;
    for (const MapLocation* place : places) placeAt.push_back(alone({place->picture, place->zone}));
    const Footprint closeAt = alone({close});
    restore();
    for (size_t i = 0; i < places.size(); ++i) {
      if (int32_t n = placeAt[i].Common(closeAt)) staticOverlaps[places[i]->name + " on CLOSE"] = n;
      for (size_t j = i + 1; j < places.size(); ++j) {
        if (int32_t n = placeAt[i].Common(placeAt[j])) staticOverlaps[places[i]->name + " on " + places[j]->name] = n;
      }
    }

    // The ribbon with the short name under each place's picture.
    std::vector<Rect> ribbons;
    for (const MapLocation* place : places) {
      const Rect picture = ScreenBounds(*place->picture);
      ribbons.push_back(Rect{picture.left, picture.top + demo::kPlaceRibbonTop, picture.right,
                             picture.top + demo::kPlaceRibbonTop + demo::kPlaceRibbonHeight});
    }
    for (size_t i = 0; i < places.size(); ++i) {
      const MapLocation& place = *places[i];
      PlaceSeen s;
      s.name = place.name;
      const ScenePoint centre = place.zone->GetWorldOrigin();
      const auto x = static_cast<int32_t>(centre.mX);
      const auto y = static_cast<int32_t>(centre.mY);
      map->MouseMove(x, y);
      map->MouseUp(x, y, 1);
      s.selected = map->GetSelected();
      for (SceneObject* part : parts) shown[part] = part->mBaseTransform.mVisible;
      shooter.Shot();
      fs::copy_file(shooter.Last(), mKept / ("map_" + s.name + ".png"), fs::copy_options::overwrite_existing);
      const Footprint ring = alone({place.logo});
      const Footprint name = alone({title});
      const Footprint button = alone({travel});
      restore();
      const Pixels titlePixels = shooter.DrawnBy(title, &s.titleContrast);
      for (const auto& [px, py] : titlePixels) {
        ++s.titlePixels;
        if (!parchment.Contains(px, py)) ++s.titleOffParchment;
      }
      for (const auto& [px, py] : shooter.DrawnBy(place.logo)) {
        ++s.ringPixels;
        if (ribbons[i].Contains(px, py)) ++s.ringOnName;
      }
      const std::pair<const char*, const Footprint*> selectedParts[] = {
          {"ring", &ring}, {"full name", &name}, {"TRAVEL", &button}};
      for (const auto& [partName, part] : selectedParts) {
        if (int32_t n = part->Common(closeAt)) s.overlaps[std::string(partName) + " on CLOSE"] = n;
        for (size_t j = 0; j < places.size(); ++j) {
          // The ring circles its own place by design.
          if (j == i && part == &ring) continue;
          if (int32_t n = part->Common(placeAt[j])) s.overlaps[std::string(partName) + " on " + places[j]->name] = n;
        }
      }
      if (int32_t n = name.Common(button)) s.overlaps["full name on TRAVEL"] = n;
      seen.push_back(s);
      // A click on the parchment away from every place closes the pop-up.
      map->MouseMove(parchment.left + 2, parchment.bottom - 2);
      map->MouseUp(parchment.left + 2, parchment.bottom - 2, 1);
    }
    GetDialogHost()->KillDialogById(kDialogMap);
  };
  // In the hall the map opens and fades in; once it is up it is looked at.
  const playthrough::GameReplayOutcome outcome = Play({{10,
                                                        [](GameApp&) {
                                                          VisitEveryPlace(*gGame, *TopOf(*gGame), false);
                                                          gGame->OpenMap();
                                                        }},
                                                       {80, look}});
  ASSERT_TRUE(outcome.started);
  ASSERT_GT(drawnPlaces, 1) << "the map did not open or draws no place";
  ASSERT_EQ(seen.size(), static_cast<size_t>(drawnPlaces));
  for (const auto& [what, pixels] : staticOverlaps) ADD_FAILURE() << what << ": " << pixels << " pixels";
  for (size_t i = 0; i < seen.size(); ++i) {
    const PlaceSeen& s = seen[i];
    SCOPED_TRACE(s.name);
    EXPECT_EQ(s.selected, static_cast<int32_t>(i) + 1) << "a click on the place did not select it";
    EXPECT_GT(s.titlePixels, 100) << "no full name drawn";
    EXPECT_EQ(s.titleOffParchment, 0) << "the full name runs off the parchment";
    // As the journal's ink reads on its parchment: a ratio of 4.5 to 1 is
    // the least that reads easily.
    EXPECT_GE(s.titleContrast, 4.5) << "the full name's letters fade into the parchment";
    EXPECT_GT(s.ringPixels, 100) << "no selection ring drawn";
    EXPECT_EQ(s.ringOnName, 0) << "the selection ring covers the place's name";
    for (const auto& [what, pixels] : s.overlaps) ADD_FAILURE() << what << ": " << pixels << " pixels";
  }
}

// Where the figure and the stars stand on one opened map.
struct MapSeen {
  std::string where;  // the location the game is in
  std::string pin;    // the place under the player's figure ("" none)
  std::string star;   // the place under the drawn star ("" none)
  int32_t stars = 0;  // stars drawn
};

TEST_F(MapOnScreen, TheFigureStandsWhereThePlayerIsOrCameFromAndTheStarWhereTheTaskWaits) {
  std::vector<MapSeen> seen;
  int32_t step = 0;
  const auto go = [](const std::string& location) {
    return [location](GameApp&) { gGame->ChangeLocation(location, location, false, 0.0f, 0.0f); };
  };
  const auto open = [](GameApp&) { gGame->OpenMap(); };
  const auto look = [&](GameApp& app) {
    cDlgMap* map = OpenedMap();
    MapSeen s;
    s.where = gGame->GetLocationName();
    if (map != nullptr) {
      Shooter shooter(app, mFrames);
      shooter.Shot();
      std::error_code notKept;
      fs::copy_file(shooter.Last(), mKept / ("map_walk_" + std::to_string(step++) + ".png"),
                    fs::copy_options::overwrite_existing, notKept);
      s.pin = PlaceUnder(*map, shooter.DrawnBy(TopOf(*gGame)->FindObject("player")));
      for (const MapLocation& place : map->GetLocations()) {
        const Pixels star = shooter.DrawnBy(place.taskIndicator);
        if (star.empty()) continue;
        ++s.stars;
        s.star = PlaceUnder(*map, star);
      }
      GetDialogHost()->KillDialogById(kDialogMap);
    }
    seen.push_back(s);
  };
  // Travel by the map: the place selected, then its TRAVEL button.
  const auto travelTo = [](const std::string& name) {
    return [name](GameApp&) {
      cDlgMap* map = OpenedMap();
      if (map == nullptr) return;
      for (const MapLocation& place : map->GetLocations()) {
        if (place.name != name || place.zone == nullptr) continue;
        const ScenePoint centre = place.zone->GetWorldOrigin();
        map->MouseMove(static_cast<int32_t>(centre.mX), static_cast<int32_t>(centre.mY));
        map->MouseUp(static_cast<int32_t>(centre.mX), static_cast<int32_t>(centre.mY), 1);
        SceneObject* button = TopOf(*gGame)->FindObject("changeLocBtn");
        if (button == nullptr) return;
        const ScenePoint at = button->GetWorldOrigin();
        map->MouseMove(static_cast<int32_t>(at.mX), static_cast<int32_t>(at.mY));
        map->MouseUp(static_cast<int32_t>(at.mX), static_cast<int32_t>(at.mY), 1);
      }
    };
  };
  // The story played up to the gate's way: every room won or skipped
  // completes the gallery's task, the last before it.
  const auto sealAll = [](GameApp&) {
    TaskList& tasks = gGame->mTaskList;
    for (int i = 0; i < 100; ++i) {
      const Task* current = tasks.GetCurrentTask();
      if (current == nullptr || current->id == "story_to_gate") break;
      tasks.CompleteTask(current->id);
      tasks.Tick();
    }
  };
  constexpr int32_t kWalk = 300;  // fade out, load, fade in
  constexpr int32_t kUp = 80;     // the map faded in
  int32_t t = 10;
  std::vector<std::pair<int32_t, std::function<void(GameApp&)>>> steps;
  const auto then = [&](int32_t wait, std::function<void(GameApp&)> what) {
    steps.emplace_back(t, std::move(what));
    t += wait;
  };
  then(1, [](GameApp&) { VisitEveryPlace(*gGame, *TopOf(*gGame), true); });
  // The run's first map, opened in the gallery: as after a restart there.
  then(kWalk, go("mg_hub"));
  then(kUp, open);
  then(10, look);
  then(kWalk, go("story_workshop"));
  then(kUp, open);
  then(10, look);
  then(kUp, open);
  then(kWalk, travelTo("intro_hall"));
  then(kWalk, go("mg_hub"));
  then(kWalk, go("mg_clock"));
  then(kUp, open);
  then(10, look);
  then(1, sealAll);
  then(kUp, open);
  then(10, look);
  then(kWalk, go("story_gate"));
  then(kUp, open);
  then(10, look);
  const playthrough::GameReplayOutcome outcome = Play(steps);
  ASSERT_TRUE(outcome.started);
  const MapSeen expected[] = {
      {"mg_hub", "intro_hall", "intro_hall", 1},  // the gallery's task waits in the hall
      {"story_workshop", "story_workshop", "intro_hall", 1},
      {"mg_clock", "intro_hall", "intro_hall", 1},      // a room, after travelling to the hall
      {"mg_clock", "intro_hall", "story_workshop", 1},  // every room sealed: the gate is behind the workshop
      {"story_gate", "story_gate", "story_gate", 1},
  };
  ASSERT_EQ(seen.size(), std::size(expected));
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE("map " + std::to_string(i) + " in " + expected[i].where);
    EXPECT_EQ(seen[i].where, expected[i].where);
    EXPECT_EQ(seen[i].pin, expected[i].pin) << "the player's figure";
    EXPECT_EQ(seen[i].stars, expected[i].stars);
    EXPECT_EQ(seen[i].star, expected[i].star) << "the task's star";
  }
}

// The journal says what is new: opened by its NEW! button, each line
// written since it was last read carries a red "NEW" tag in the margin for
// a while; opened again, the lines read as before, without tags.
int32_t RedTagPixels(const ImageLib::Image& shot) {
  int32_t red = 0;
  for (int y = 0; y < shot.GetHeight(); ++y) {
    for (int x = 0; x < shot.GetWidth(); ++x) {
      const uint32_t p = shot.GetBits()[static_cast<size_t>(y) * static_cast<size_t>(shot.GetWidth()) + x];
      const int r = static_cast<int>((p >> 16) & 0xFF), g = static_cast<int>((p >> 8) & 0xFF),
                b = static_cast<int>(p & 0xFF);
      if (r > 140 && r > g + 80 && r > b + 80) ++red;
    }
  }
  return red;
}

TEST_F(MapOnScreen, TheJournalTagsTheLinesWrittenSinceItWasLastRead) {
  std::vector<int32_t> red;
  const auto look = [&](GameApp& app) {
    Shooter shooter(app, mFrames);
    const std::unique_ptr<ImageLib::Image> shot = shooter.Shot();
    std::error_code notKept;
    fs::copy_file(shooter.Last(), mKept / ("journal_" + std::to_string(red.size()) + ".png"),
                  fs::copy_options::overwrite_existing, notKept);
    red.push_back(shot != nullptr ? RedTagPixels(*shot) : -1);
  };
  const auto open = [](GameApp&) { gGame->OnButtonClick("btnBookNewPage"); };
  const auto shut = [](GameApp&) { GetDialogHost()->KillDialogById(kDialogBook); };
  // The hall's first entry wrote its page's first lines.
  const playthrough::GameReplayOutcome outcome =
      Play({{300, open}, {400, look}, {1600, look}, {1610, shut}, {1620, open}, {1720, look}, {1730, shut}});
  ASSERT_TRUE(outcome.started);
  ASSERT_EQ(red.size(), 3u);
  EXPECT_GT(red[0], 200) << "no NEW tag by the new lines";
  EXPECT_EQ(red[1], 0) << "the tags stay";
  EXPECT_EQ(red[2], 0) << "lines read before are tagged again";
}

}  // namespace map_on_screen_test
}  // namespace Orvo
