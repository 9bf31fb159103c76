// What a player meets in every room and location of the bundled game: each
// puzzle room has its question panel with a rules text in the text table
// (without the panel the game could never be skipped), and no button the
// game screen lays over a scene (hint and skip, map, journal, menu, the
// question plaque) covers an exit or a piece of a puzzle. Read from the
// real demo folder with the engine's own readers.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/pak/PakInterface.h"
#include "core/util/Format.h"
#include "frontend/text/TextTable.h"
#include "gameplay/inventory/SceneInventory.h"
#include "render/image/files/ImageLib.h"
#include "scene/factory/SceneTypeIds.h"
#include "scene/files/AnimationContainer.h"
#include "scene/model/SceneGeometry.h"
#include "scene/model/SceneObject.h"
#include "sceneobjects/SceneObjectMakers.h"
#include "sceneobjects/drawables/SceneSprite.h"
#include "tests/playthrough/InDemoFolderTest.h"

namespace Orvo {
namespace {

void Walk(SceneObject& object, const std::function<void(SceneObject&)>& visit) {
  visit(object);
  for (SceneObject* child = object.FirstChild(); child != nullptr; child = child->NextSibling()) Walk(*child, visit);
}

// A mini-game with a puzzle: the effect scenes and the credits are games
// of the base without one.
bool IsPuzzle(const SceneObject& object) {
  return object.mTypeId >= kTypeMiniGameBase && object.mTypeId < kTypeGameDebris;
}

struct Box {
  std::string id;
  SceneQuad quad;
};

std::string Describe(const SceneQuad& q) {
  return "(" + std::to_string(static_cast<int>(q.mCorners[0].mX)) + "," + std::to_string(static_cast<int>(q.mCorners[0].mY)) +
         ")-(" + std::to_string(static_cast<int>(q.mCorners[2].mX)) + "," +
         std::to_string(static_cast<int>(q.mCorners[2].mY)) + ")";
}

class RoomRulesTest : public DemoScenesTest {
 protected:
  // Every scene a player walks through: the story's locations, the
  // gallery and its rooms.
  static std::vector<std::string> Scenes() {
    std::vector<std::string> scenes = {"intro_main", "intro_hall", "story_garden", "story_library", "story_workshop",
                                       "story_gate", "mg_hub", "effects"};
    for (const auto& entry : std::filesystem::directory_iterator("data")) {
      const std::string name = entry.path().stem().string();
      if (name.starts_with("mg_") && name != "mg_hub" && entry.path().extension() == ".xml") scenes.push_back(name);
    }
    return scenes;
  }
};

TEST_F(RoomRulesTest, EveryPuzzleRoomHasItsQuestionPanelWithARulesText) {
  TextTable texts;
  ASSERT_TRUE(texts.Load("data\\data.txt"));
  int puzzles = 0;
  for (const std::string& name : Scenes()) {
    SCOPED_TRACE(name);
    AnimationContainer scene;
    ASSERT_TRUE(Load(scene, name)) << scene.GetLoadError();
    Walk(scene.GetRoot(), [&](SceneObject& game) {
      if (!IsPuzzle(game)) return;
      ++puzzles;
      SceneObject* panel = game.FindObject(game.mId + "_btnQuestion");
      ASSERT_NE(panel, nullptr) << game.mId << " has no question panel: it could never be skipped";
      const std::string key = GetProperty(*panel, "hintID");
      ASSERT_FALSE(key.empty()) << panel->mId << " names no rules text";
      EXPECT_GE(texts.GetText(key).size(), 30u) << key << " is no rules text for a player";
      // The plaque is drawn and takes the click: a picture of some size.
      const SceneQuad quad = panel->GetWorldQuad();
      EXPECT_GT(quad.mCorners[2].mX - quad.mCorners[0].mX, 100.0f) << panel->mId;
    });
  }
  EXPECT_GE(puzzles, 40);
}

// The player finds the plaque in one place in every room: the top left
// corner, clear of the boards.
TEST_F(RoomRulesTest, EveryQuestionPlaqueStandsAtTheTopLeft) {
  int plaques = 0;
  for (const std::string& name : Scenes()) {
    SCOPED_TRACE(name);
    AnimationContainer scene;
    ASSERT_TRUE(Load(scene, name)) << scene.GetLoadError();
    Walk(scene.GetRoot(), [&](SceneObject& game) {
      if (!IsPuzzle(game)) return;
      SceneObject* panel = game.FindObject(game.mId + "_btnQuestion");
      if (panel == nullptr) return;
      ++plaques;
      const ScenePoint centre = QuadCentre(panel->GetWorldQuad());
      EXPECT_EQ(static_cast<int>(centre.mX), 118) << panel->mId << " stands at " << Describe(panel->GetWorldQuad());
      EXPECT_EQ(static_cast<int>(centre.mY), 28) << panel->mId << " stands at " << Describe(panel->GetWorldQuad());
    });
  }
  EXPECT_GE(plaques, 40);
}

// The game screen's buttons are drawn over every scene, and a room's way
// back over its room; a click on them never reaches what lies beneath. So
// no exit and no piece of a puzzle may lie under one.
TEST_F(RoomRulesTest, NoButtonOfTheGameScreenCoversAnExitOrAPiece) {
  AnimationContainer screen;
  ASSERT_TRUE(Load(screen, "interface"));
  std::vector<Box> buttons;
  for (const char* id : {"btnHint", "btn_skip", "btnMap", "btnBook", "btnMenu"}) {
    SceneObject* button = screen.FindObject(id);
    ASSERT_NE(button, nullptr) << id;
    buttons.push_back({id, button->GetWorldQuad()});
  }
  for (const std::string& name : Scenes()) {
    SCOPED_TRACE(name);
    AnimationContainer scene;
    ASSERT_TRUE(Load(scene, name)) << scene.GetLoadError();
    std::vector<Box> over = buttons;
    std::vector<Box> under;
    Walk(scene.GetRoot(), [&](SceneObject& object) {
      // An exit: the object whose click changes the location.
      if (object.mTypeId == kTypeOnClick && object.ContainsChangeLocation() && object.mParent != nullptr) {
        under.push_back({object.mParent->mId, object.mParent->GetWorldQuad()});
        // A room's way back lies over the room as the buttons do.
        if (object.mParent->mId == "to_mg_hub" && name != "intro_hall")
          over.push_back({"to_mg_hub", object.mParent->GetWorldQuad()});
      }
      if (!IsPuzzle(object)) return;
      const std::string panelId = object.mId + "_btnQuestion";
      if (SceneObject* panel = object.FindObject(panelId)) over.push_back({panelId, panel->GetWorldQuad()});
      // The puzzle's pieces and their homes: what the player clicks, drags
      // or aims at. Hidden templates and the frames over the whole board
      // are left out.
      Walk(object, [&](SceneObject& piece) {
        if (&piece == &object || piece.mId == panelId || !piece.IsEffectivelyVisible()) return;
        if (GetProperty(piece, "_VklBack") == "1") return;
        const SceneQuad quad = piece.GetWorldQuad();
        const float w = quad.mCorners[2].mX - quad.mCorners[0].mX;
        const float h = quad.mCorners[2].mY - quad.mCorners[0].mY;
        if (w < 4.0f || h < 4.0f || w * h > 300.0f * 300.0f) return;
        // A click zone the game moves onto its targets as it plays waits
        // at the origin.
        const ScenePoint centre = QuadCentre(quad);
        if (centre.mX == 0.0f && centre.mY == 0.0f) return;
        under.push_back({piece.mId, quad});
      });
    });
    for (const Box& button : over)
      for (const Box& thing : under)
        if (button.id != thing.id) {
          EXPECT_FALSE(QuadsOverlap(button.quad, thing.quad))
              << button.id << " " << Describe(button.quad) << " covers " << thing.id << " " << Describe(thing.quad);
        }
  }
}

// Controls a room's pictures leave unexplained: the rules text has to name
// them, or a player meets them by accident (the rings' dial deals the
// board anew) or never learns which does what.
TEST_F(RoomRulesTest, TheRulesNameTheControlsThePicturesDoNotExplain) {
  struct Named {
    const char* location;
    const char* key;
    std::vector<std::string> words;
  };
  const Named table[] = {
      {"mg_circle_puzzle", "MG_RULES_CIRCLE_PUZZLE", {"sun", "arrows", "dial"}},
      {"mg_circles", "MG_RULES_CIRCLES", {"upper", "top hoop", "lower", "left", "right hoop", "its number"}},
      {"mg_tubes", "MG_RULES_TUBES", {"button", "its number", "valves", "wrong one"}},
  };
  TextTable texts;
  ASSERT_TRUE(texts.Load("data\\data.txt"));
  for (const Named& row : table) {
    SCOPED_TRACE(row.location);
    // The rules texts are plain ASCII.
    const std::wstring wide = texts.GetText(row.key);
    const std::string text(wide.begin(), wide.end());
    for (const std::string& word : row.words) EXPECT_NE(text.find(word), std::string::npos) << "no \"" << word << "\" in: " << text;
  }
}

// Each of the tubes' pieces fits one gap only, and the player learns which
// from the number painted on piece and gap: six pieces, six pictures. The
// water shows in the laid pieces only when drawn after them.
TEST_F(RoomRulesTest, TheTubesPiecesLookApartAndTheWaterRunsOverThem) {
  AnimationContainer scene;
  ASSERT_TRUE(Load(scene, "mg_tubes")) << scene.GetLoadError();
  SceneObject* game = scene.FindObject("tubes_game");
  SceneObject* tubes = scene.FindObject("tubes");
  ASSERT_NE(game, nullptr);
  ASSERT_NE(tubes, nullptr);
  std::vector<std::string> pictures;
  for (int k = 1; k <= 6; ++k) {
    const auto* tube = dynamic_cast<const SceneSprite*>(scene.FindObject("tube" + std::to_string(k)));
    ASSERT_NE(tube, nullptr) << k;
    EXPECT_EQ(std::count(pictures.begin(), pictures.end(), tube->mTextureName), 0) << "tube" << k << " looks like another";
    pictures.push_back(tube->mTextureName);
  }
  // The game draws its children in order: every glow comes after the
  // container of the pieces.
  bool piecesDrawn = false;
  int glows = 0;
  for (SceneObject* child = game->FirstChild(); child != nullptr; child = child->NextSibling()) {
    if (child == tubes) piecesDrawn = true;
    if (child->mId.starts_with("glow")) {
      ++glows;
      EXPECT_TRUE(piecesDrawn) << child->mId << " is drawn under the pieces";
    }
  }
  EXPECT_EQ(glows, 6);
}

// A memory game is no game when what it hides shows through: every closed
// lid of the spice pots covers each pixel of its pot's spice.
TEST_F(RoomRulesTest, AClosedSpiceLidHidesItsSpice) {
  AnimationContainer scene;
  ASSERT_TRUE(Load(scene, "mg_spices")) << scene.GetLoadError();
  const std::unique_ptr<ImageLib::Image> lid = ImageLib::ReadImage("images/mg_spices/lid.png", false);
  ASSERT_NE(lid, nullptr);
  const auto opaque = [](const ImageLib::Image& image, int x, int y) {
    return x >= 0 && y >= 0 && x < image.GetWidth() && y < image.GetHeight() &&
           (image.GetBits()[static_cast<size_t>(y) * static_cast<size_t>(image.GetWidth()) + x] >> 24) != 0;
  };
  for (int pot = 0; pot < 14; ++pot) {
    SCOPED_TRACE(pot);
    SceneObject* spiceObject = scene.FindObject(FormatString("spice%i", pot));
    SceneObject* lidObject = scene.FindObject(FormatString("cover_closed%i", pot));
    ASSERT_NE(spiceObject, nullptr);
    ASSERT_NE(lidObject, nullptr);
    const std::unique_ptr<ImageLib::Image> spice =
        ImageLib::ReadImage(FormatString("images/mg_spices/spice%i.png", pot / 2), false);
    ASSERT_NE(spice, nullptr);
    // Both are drawn unscaled and upright, their pictures filling their quads.
    const ScenePoint spiceAt = spiceObject->GetWorldQuad().mCorners[0];
    const ScenePoint lidAt = lidObject->GetWorldQuad().mCorners[0];
    int shown = 0;
    for (int y = 0; y < spice->GetHeight(); ++y)
      for (int x = 0; x < spice->GetWidth(); ++x)
        if (opaque(*spice, x, y) && !opaque(*lid, static_cast<int>(spiceAt.mX - lidAt.mX) + x,
                                            static_cast<int>(spiceAt.mY - lidAt.mY) + y))
          ++shown;
    EXPECT_EQ(shown, 0) << "pixels of the spice show beside the closed lid";
  }
}

// The safe's number keys each show a quarter of an emblem; a quarter that
// is all dark ground looks like a key that does nothing.
TEST_F(RoomRulesTest, EveryQuarterOfASafeEmblemShowsSomeOfIt) {
  int quarters = 0;
  for (const auto& entry : std::filesystem::directory_iterator("images/mg_safe")) {
    const std::string name = entry.path().filename().string();
    if (name.find("part") == std::string::npos) continue;
    SCOPED_TRACE(name);
    ++quarters;
    const std::unique_ptr<ImageLib::Image> part = ImageLib::ReadImage(entry.path().string(), false);
    ASSERT_NE(part, nullptr);
    const size_t pixels = static_cast<size_t>(part->GetWidth()) * static_cast<size_t>(part->GetHeight());
    size_t lit = 0;
    for (size_t i = 0; i < pixels; ++i) {
      const uint32_t p = part->GetBits()[i];
      if (std::max({(p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff}) > 80) ++lit;
    }
    EXPECT_GE(lit * 20, pixels) << "less than a twentieth of the quarter shows its emblem";
  }
  EXPECT_EQ(quarters, 16);
}

}  // namespace
}  // namespace Orvo
