// The story's content as the game reads it: each location's searches hold
// the objects their play modes need, in the numbers the story tells; the
// things to find sit among clutter of their own colours, partly covered;
// every exit leads to a scene of the game; the gallery's rooms count their
// wins towards the gate; the workshop's two key halves combine in the
// inventory. Read from the real demo folder with the engine's readers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/pak/PakInterface.h"
#include "frontend/text/TextTable.h"
#include "gameplay/inventory/SceneInventory.h"
#include "render/image/files/ImageLib.h"
#include "scene/factory/SceneTypeIds.h"
#include "scene/files/AnimationContainer.h"
#include "scene/model/SceneObject.h"
#include "scene/script/SceneEvent.h"
#include "scene/script/conditions/ConditionCheckVar.h"
#include "sceneobjects/SceneObjectMakers.h"
#include "tests/playthrough/InDemoFolderTest.h"
#include "sceneobjects/drawables/SceneSprite.h"

namespace Orvo {
namespace {

void ForEach(SceneObject& object, const std::function<void(SceneObject&)>& visit) {
  visit(object);
  for (SceneObject* child = object.FirstChild(); child != nullptr; child = child->NextSibling()) ForEach(*child, visit);
}

class StoryContentTest : public DemoScenesTest {
 protected:
  // The objects of the scene in walk order (root first, depth first).
  static std::vector<SceneObject*> Objects(AnimationContainer& scene) {
    std::vector<SceneObject*> all;
    ForEach(scene.GetRoot(), [&](SceneObject& object) { all.push_back(&object); });
    return all;
  }

  // Image id to file path, from the game's resource list.
  static std::map<std::string, std::string> ImagePaths() {
    std::ifstream file("data/resources.xml");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::map<std::string, std::string> paths;
    for (size_t at = text.find("<Image id=\""); at != std::string::npos; at = text.find("<Image id=\"", at + 1)) {
      const size_t idEnd = text.find('"', at + 11);
      const size_t path = text.find("path=\"", idEnd);
      std::string value = text.substr(path + 6, text.find('"', path + 6) - path - 6);
      for (char& c : value)
        if (c == '\\') c = '/';
      paths[text.substr(at + 11, idEnd - at - 11)] = value;
    }
    return paths;
  }
};

struct SearchCase {
  const char* location;
  const char* phase;
  const char* mode;  // the play mode the location's entry sets for it
  int count;
};

TEST_F(StoryContentTest, EverySearchHoldsWhatItsModeNeeds) {
  const SearchCase cases[] = {
      {"intro_main", "p1", "INT_I_SPY", 3},          {"story_garden", "p1", "INT_I_SPY_PARE", 4},
      {"story_garden", "p2", "INT_I_SPY_MASK", 5},   {"story_library", "p1", "INT_I_SPY_IDENT", 4},
      {"story_library", "p2", "INT_I_SPY_DOUBLE", 6}, {"story_workshop", "p1", "INT_KEY_ITEM", 2},
  };
  TextTable texts;
  ASSERT_TRUE(texts.Load("data\\data.txt"));
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(std::string(c.location) + " " + c.phase);
    AnimationContainer scene;
    ASSERT_TRUE(scene.Load(c.location, nullptr)) << scene.GetLoadError();
    std::vector<SceneObject*> found;
    bool modeSet = false;
    const std::string mode = c.mode;
    for (SceneObject* object : Objects(scene)) {
      if (GetProperty(*object, "_bISpy") == c.phase) found.push_back(object);
      if (GetProperty(*object, "_sInterfaceType") != c.mode || GetProperty(*object, "_sInterfacePhase") != c.phase)
        continue;
      modeSet = true;
      // This mode counts only through the text its switch names: without one
      // the panel says nothing of what is left.
      if (mode == "INT_I_SPY_IDENT") {
        SCOPED_TRACE(object->mId);
        EXPECT_NE(texts.GetText(GetProperty(*object, "_sParam1")).find(L"%d"), std::wstring::npos);
      }
    }
    EXPECT_TRUE(modeSet);
    ASSERT_EQ(static_cast<int>(found.size()), c.count);
    for (size_t i = 0; i < found.size(); ++i) {
      SceneObject& object = *found[i];
      SCOPED_TRACE(object.mId);
      // Pairs and masks show the object's icon on the panel.
      if (mode == "INT_I_SPY_PARE" || mode == "INT_I_SPY_MASK") {
        EXPECT_FALSE(GetProperty(object, "_imgIcon").empty());
      }
      // A pair is found by its own icon: numbered in walk order from 1.
      if (mode == "INT_I_SPY_PARE") {
        ASSERT_NE(object.FirstChild(), nullptr);
        EXPECT_EQ(GetProperty(*object.FirstChild(), "_sObjName"), "ispy" + std::to_string(i + 1));
      }
      if (mode == "INT_I_SPY_IDENT") {
        EXPECT_EQ(GetProperty(object, "_iSpyIndex"), "0");
      }
      if (mode == "INT_I_SPY_DOUBLE" && i % 2 == 1) {
        // Partners are neighbours in walk order and look alike.
        EXPECT_EQ(dynamic_cast<SceneSprite&>(object).mTextureName, dynamic_cast<SceneSprite&>(*found[i - 1]).mTextureName);
      }
    }
  }
}

// Every cursor a story object asks for (its own "_cursor", or one that a
// change_cursor action gives it) is a cursor object the loading screen's
// scene declares: a name without one draws no pointer at all while the
// system pointer is hidden.
TEST_F(StoryContentTest, EveryCursorAskedForIsDeclared) {
  AnimationContainer loading;
  ASSERT_TRUE(loading.Load("loading", nullptr)) << loading.GetLoadError();
  std::vector<std::string> declared;
  for (SceneObject* object : Objects(loading))
    if (object->IsCursorObject()) declared.push_back(object->mId);
  int asked = 0;
  for (const char* location : {"intro_main", "intro_hall", "story_garden", "story_library", "story_workshop",
                               "story_gate", "mg_hub"}) {
    AnimationContainer scene;
    ASSERT_TRUE(scene.Load(location, nullptr)) << scene.GetLoadError();
    for (SceneObject* object : Objects(scene)) {
      const std::string cursor = GetProperty(*object, "_cursor");
      if (cursor.empty()) continue;
      ++asked;
      EXPECT_NE(std::find(declared.begin(), declared.end(), cursor), declared.end())
          << location << ": " << object->mId << " asks for " << cursor;
    }
  }
  EXPECT_GT(asked, 0) << "no story object asks for a cursor: the check saw nothing";
}

// Every list of the story past the glade and the hall hides its things:
// each sits on ground of nearly its own colour, and some are partly
// covered by clutter lying over them.
TEST_F(StoryContentTest, ThingsHideAmongClutterOfTheirColour) {
  const std::map<std::string, std::string> paths = ImagePaths();
  const auto meanColour = [](const ImageLib::Image& image, int left, int top, int w, int h, double rgb[3]) {
    double sum[3] = {}, weight = 0;
    for (int y = std::max(0, top); y < std::min(image.GetHeight(), top + h); ++y)
      for (int x = std::max(0, left); x < std::min(image.GetWidth(), left + w); ++x) {
        const uint32_t p = image.GetBits()[y * image.GetWidth() + x];
        const double a = ((p >> 24) & 0xFF) / 255.0;
        for (int k = 0; k < 3; ++k) sum[k] += a * ((p >> (16 - 8 * k)) & 0xFF);
        weight += a;
      }
    for (int k = 0; k < 3; ++k) rgb[k] = weight > 0 ? sum[k] / weight : 0;
  };
  for (const char* location : {"story_garden", "story_library", "story_workshop"}) {
    SCOPED_TRACE(location);
    AnimationContainer scene;
    ASSERT_TRUE(scene.Load(location, nullptr)) << scene.GetLoadError();
    // Set up as a host sets a scene up, so the still keys place everything,
    // and fitted to a 4:3 desktop's window: the play area's pixels are the
    // window's.
    scene.Reload();
    scene.FitToWindow(1024, 768, false);
    scene.GetRoot().UpdateTransformTree();
    scene.GetRoot().PostLoadTree();
    scene.GetRoot().UpdateTree(0.01f);
    const std::vector<SceneObject*> objects = Objects(scene);
    const auto background =
        ImageLib::ReadImage(paths.at(dynamic_cast<SceneSprite&>(*scene.FindObject("background")).mTextureName), false);
    ASSERT_NE(background, nullptr);
    int covered = 0, things = 0;
    for (size_t i = 0; i < objects.size(); ++i) {
      SceneObject& object = *objects[i];
      if (GetProperty(object, "_bISpy").empty()) continue;
      ++things;
      SCOPED_TRACE(object.mId);
      const auto picture = ImageLib::ReadImage(paths.at(dynamic_cast<SceneSprite&>(object).mTextureName), false);
      ASSERT_NE(picture, nullptr);
      const SceneQuad quad = object.GetWorldQuad();
      const int w = static_cast<int>(quad.mCorners[1].mX - quad.mCorners[0].mX);
      const int h = static_cast<int>(quad.mCorners[3].mY - quad.mCorners[0].mY);
      const int x = static_cast<int>(quad.mCorners[0].mX), y = static_cast<int>(quad.mCorners[0].mY);
      // Of the thing's size and no larger than a hand's breadth.
      EXPECT_EQ(picture->GetWidth(), w);
      EXPECT_LE(std::max(w, h), 70);
      double thing[3], ground[3];
      meanColour(*picture, 0, 0, w, h, thing);
      meanColour(*background, x - w, y - h, 3 * w, 3 * h, ground);
      double distance = 0;
      for (int k = 0; k < 3; ++k) distance += std::fabs(thing[k] - ground[k]);
      EXPECT_LT(distance, 240.0) << thing[0] << " " << thing[1] << " " << thing[2] << " on " << ground[0] << " "
                                 << ground[1] << " " << ground[2];
      // A sprite later in the scene (drawn over it) overlapping its quad,
      // but not its centre, where the click goes.
      const FloatPoint centre{(quad.mCorners[0].mX + quad.mCorners[2].mX) / 2, (quad.mCorners[0].mY + quad.mCorners[2].mY) / 2};
      for (size_t j = i + 1; j < objects.size(); ++j) {
        auto* sprite = dynamic_cast<SceneSprite*>(objects[j]);
        if (sprite == nullptr || !GetProperty(*sprite, "_bISpy").empty() || !sprite->mBaseTransform.mVisible) continue;
        const SceneQuad over = sprite->GetWorldQuad();
        bool overlaps = false;
        for (const FloatPoint& corner : over.mCorners) overlaps = overlaps || quad.Contains(corner);
        for (const FloatPoint& corner : quad.mCorners) overlaps = overlaps || over.Contains(corner);
        if (overlaps) {
          EXPECT_FALSE(over.Contains(centre)) << sprite->mId;
          ++covered;
          break;
        }
      }
    }
    EXPECT_GE(things, 2);
    EXPECT_GE(covered, 2);
  }
}

// A click on an exit changes to a location whose scene the game has.
// The garden's spoon reads as a pin, a round head over a thin shaft. A click
// hits its picture where the alpha is not zero: that area holds everything
// within a few pixels of what is drawn, head, shaft and the gap between, as
// one piece.
TEST_F(StoryContentTest, TheGardenPinIsHitAllOverWhatIsSeen) {
  const auto pin = ImageLib::ReadImage(ImagePaths().at("IMAGE_GARDEN_SPOON"), false);
  ASSERT_NE(pin, nullptr);
  const int w = pin->GetWidth(), h = pin->GetHeight();
  const auto alpha = [&](int x, int y) { return pin->GetBits()[y * w + x] >> 24; };
  constexpr int kReach = 3;
  int far = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (alpha(x, y) < 128) continue;
      for (int dy = -kReach; dy <= kReach; ++dy)
        for (int dx = -kReach; dx <= kReach; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (dx * dx + dy * dy <= kReach * kReach && nx >= 0 && ny >= 0 && nx < w && ny < h && alpha(nx, ny) == 0) ++far;
        }
    }
  EXPECT_EQ(far, 0) << "pixels next to the drawn pin that a click misses";
  // One piece: a flood from the first hit pixel reaches every other.
  std::vector<bool> seen(static_cast<size_t>(w) * h);
  std::vector<std::pair<int, int>> todo;
  int hit = 0, reached = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (alpha(x, y) != 0 && hit++ == 0) todo.emplace_back(x, y);
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    if (x < 0 || y < 0 || x >= w || y >= h || seen[y * w + x] || alpha(x, y) == 0) continue;
    seen[y * w + x] = true;
    ++reached;
    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) todo.emplace_back(x + dx, y + dy);
  }
  EXPECT_GT(hit, 0);
  EXPECT_EQ(reached, hit) << "the pin's hit area falls apart";
}

TEST_F(StoryContentTest, EveryWayLeadsToASceneOfTheGame) {
  int ways = 0;
  for (const auto& entry : std::filesystem::directory_iterator("data")) {
    const std::string scene = entry.path().stem().string();
    if (entry.path().extension() != ".xml" || scene == "resources" || scene == "task" || scene == "data") continue;
    AnimationContainer container;
    ASSERT_TRUE(container.Load(scene, nullptr)) << scene;
    for (SceneObject* object : Objects(container)) {
      const std::string target = GetProperty(*object, "_sLocationName");
      if (target.empty() || scene == "interface") continue;
      ++ways;
      const std::string location = target.substr(0, target.find('.'));
      EXPECT_EQ(target, location + "." + location) << scene << " " << object->mId;
      EXPECT_TRUE(std::filesystem::exists("data/" + location + ".xml")) << scene << " " << target;
    }
  }
  EXPECT_GE(ways, 50);
}

// Each puzzle room counts its game's first win towards the gate, and the
// gate opens (and the gallery's task completes) at the number of rooms that
// count. The gallery shows which rooms counted: each one's door has a seal,
// hidden until the room's variable is set when the gallery is entered.
TEST_F(StoryContentTest, GalleryPuzzlesOpenTheGate) {
  AnimationContainer hub;
  ASSERT_TRUE(hub.Load("mg_hub", nullptr));
  int counting = 0;
  for (const auto& entry : std::filesystem::directory_iterator("data")) {
    const std::string scene = entry.path().stem().string();
    if (scene.rfind("mg_", 0) != 0 || scene == "mg_hub") continue;
    AnimationContainer room;
    ASSERT_TRUE(room.Load(scene, nullptr)) << scene;
    SceneObject* count = room.FindObject("story_count_win");
    ASSERT_NE(count, nullptr) << scene;
    // Inside the room's game, where its win is told.
    EXPECT_TRUE(count->mParent->IsMiniGame()) << scene;
    EXPECT_EQ(GetProperty(*room.FindObject("story_first_win"), "_sVarName"), "story_won_" + scene);
    SceneObject* seal = hub.FindObject("solved_" + scene);
    ASSERT_NE(seal, nullptr) << scene;
    EXPECT_FALSE(seal->mBaseTransform.mVisible) << scene;
    auto* shows = dynamic_cast<ConditionCheckVar*>(hub.FindObject("seal_" + scene));
    ASSERT_NE(shows, nullptr) << scene;
    EXPECT_EQ(shows->GetVarName(), "story_won_" + scene);
    EXPECT_EQ(shows->GetValue(), 1);
    EXPECT_EQ(GetProperty(*hub.FindObject("show_seal_" + scene), "_sObjName"), "solved_" + scene);
    ++counting;
  }
  for (const char* other : {"credits", "effects"}) {
    AnimationContainer room;
    ASSERT_TRUE(room.Load(other, nullptr));
    EXPECT_EQ(room.FindObject("story_count_win"), nullptr) << other;
  }
  // The credits' first click ends the game and saves it there: only the open
  // gate leads to them, or a game saved in them could never come back.
  EXPECT_EQ(hub.FindObject("to_credits"), nullptr);
  AnimationContainer credits;
  ASSERT_TRUE(credits.Load("credits", nullptr));
  EXPECT_EQ(credits.FindObject("to_mg_hub"), nullptr);
  AnimationContainer gate;
  ASSERT_TRUE(gate.Load("story_gate", nullptr));
  auto* opens = dynamic_cast<ConditionCheckVar*>(gate.FindObject("gallery_done"));
  ASSERT_NE(opens, nullptr);
  EXPECT_EQ(opens->GetVarName(), "story_hub_won");
  EXPECT_EQ(opens->GetValue(), counting);
  // Back in the gallery with every puzzle counted, its task completes.
  auto* allWon = dynamic_cast<ConditionCheckVar*>(hub.FindObject("story_all_won"));
  ASSERT_NE(allWon, nullptr);
  EXPECT_EQ(allWon->GetVarName(), "story_hub_won");
  EXPECT_EQ(allWon->GetValue(), counting);
  EXPECT_EQ(GetProperty(*allWon, "_sTask"), "story_hub");
  EXPECT_GE(counting, 30);
}

// The key's halves combine either way round (the combination is offered
// to the interface scene, as the inventory offers it) and nothing else
// does; the chest wants the key they make.
TEST_F(StoryContentTest, KeyHalvesCombineIntoTheChestsKey) {
  AnimationContainer interface;
  ASSERT_TRUE(interface.Load("interface", nullptr));
  const struct {
    const char* onCell;
    const char* carried;
    bool combines;
  } cases[] = {{"story_key_bit", "story_key_bow", true},
               {"story_key_bow", "story_key_bit", true},
               {"story_key_bow", "story_key_bow", false},
               {"story_key_bit", "intro_gem", false}};
  for (const auto& c : cases) {
    SceneEvent combination(EVENT_COMBINATION, c.onCell, c.carried);
    EXPECT_EQ(interface.GetRoot().DispatchEvent(combination, false) != 0, c.combines) << c.onCell << " " << c.carried;
  }
  int makesKey = 0;
  for (SceneObject* object : Objects(interface))
    if (GetProperty(*object, "_sScriptName") == "replace_item") {
      EXPECT_EQ(GetProperty(*object, "_sNewInvName"), "story_key");
      ++makesKey;
    }
  EXPECT_EQ(makesKey, 2);
  AnimationContainer workshop;
  ASSERT_TRUE(workshop.Load("story_workshop", nullptr));
  ASSERT_NE(workshop.FindObject("open_chest"), nullptr);
  EXPECT_EQ(GetProperty(*workshop.FindObject("open_chest"), "_sObjName"), "story_key");
  // What goes into the inventory (the oil can is only lent to the mouse).
  std::vector<std::string> items;
  for (SceneObject* object : Objects(workshop))
    if (const std::string item = GetProperty(*object, "_sInvName");
        !item.empty() && object->mTypeId == kTypePutToInventar)
      items.push_back(item);
  EXPECT_EQ(items, (std::vector<std::string>{"story_key_bow", "story_key_bit"}));
}

}  // namespace
}  // namespace Orvo

namespace Orvo {
namespace {

// A new game enters the glade only to go on to the opening: while the
// opening is due the glade takes the cut-scene's mode, so nothing of the game
// screen (the list panel, its buttons) is drawn over the black before the
// opening; the list mode comes only once the opening has been seen.
TEST_F(StoryContentTest, TheGladeShowsNoPanelWhileTheOpeningIsDue) {
  AnimationContainer glade;
  ASSERT_TRUE(glade.Load("intro_main", nullptr)) << glade.GetLoadError();
  struct Case {
    const char* check;
    const char* mode;
  };
  for (const Case& c : {Case{"before_opening", "INT_ANIM"}, Case{"after_opening", "INT_I_SPY"}}) {
    SceneObject* check = glade.FindObject(c.check);
    ASSERT_NE(check, nullptr) << c.check;
    std::vector<std::string> modes;
    ForEach(*check, [&](SceneObject& o) {
      if (const std::string mode = GetProperty(o, "_sInterfaceType"); !mode.empty()) modes.push_back(mode);
    });
    EXPECT_EQ(modes, std::vector<std::string>{c.mode}) << c.check;
  }
  // No mode is set outside those two checks at the entry.
  SceneObject* entry = glade.FindObject("on_enter");
  ASSERT_NE(entry, nullptr);
  for (SceneObject* child = entry->FirstChild(); child != nullptr; child = child->NextSibling())
    EXPECT_TRUE(GetProperty(*child, "_sInterfaceType").empty()) << child->mId;
}

}  // namespace
}  // namespace Orvo

namespace Orvo {
namespace {

// The cut-scenes' mode runs the interface's cover bars: they start hidden,
// the bottom one ends over the whole panel (so the wooden bar of the game
// screen is not seen under the opening), the top one ends at the top edge
// clear of the monolog balloon, and each reverse ends off the screen.
TEST_F(StoryContentTest, TheCutScenesBarsCoverThePanelAndGoAway) {
  AnimationContainer interface;
  ASSERT_TRUE(interface.Load("interface", nullptr)) << interface.GetLoadError();
  SceneObject* panel = interface.FindObject("panel");
  SceneObject* balloon = interface.FindObject("monolog_baloon");
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(balloon, nullptr);
  interface.GetRoot().FinishAnimationTree(true);  // every object at its place
  const SceneQuad panelQuad = panel->GetWorldQuad();
  const float balloonTop = balloon->GetWorldQuad().mCorners[0].mY;
  struct Case {
    const char* id;
    bool endsOnScreen;
  };
  for (const Case& c : {Case{"anim_cover_down", true}, Case{"anim_cover_up", true}, Case{"anim_cover_down_reverse", false},
                        Case{"anim_cover_up_reverse", false}}) {
    SceneObject* bar = interface.FindObject(c.id);
    ASSERT_NE(bar, nullptr) << c.id;
    EXPECT_FALSE(bar->IsEffectivelyVisible()) << c.id << " shows before any cut-scene";
    const SceneQuad end = bar->GetWorldQuad();
    const float top = end.mCorners[0].mY, bottom = end.mCorners[2].mY;
    EXPECT_LE(end.mCorners[0].mX, 0.f) << c.id;
    EXPECT_GE(end.mCorners[2].mX, 1024.f) << c.id;
    if (!c.endsOnScreen) {
      EXPECT_TRUE(bottom <= 0.f || top >= 768.f) << c.id << " ends at " << top << ".." << bottom;
    } else if (std::string(c.id) == "anim_cover_down") {
      EXPECT_LE(top, panelQuad.mCorners[0].mY) << c.id;
      EXPECT_GE(bottom, panelQuad.mCorners[2].mY) << c.id;
    } else {
      EXPECT_LE(top, 0.f) << c.id;
      EXPECT_LT(bottom, balloonTop) << c.id;
    }
  }
}

}  // namespace
}  // namespace Orvo
