// At the gate, shut or open, the panel's buttons act as buttons: MAP,
// JOURNAL and MENU each open their dialog and the player stays at the gate;
// only a click on the courtyard goes back to the workshop (shut) or through
// to the credits (open). Played from the recorded play-through cut in the
// hall, every press through the window's input.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/dialogs/DialogCatalogue.h"
#include "frontend/dialogs/DialogHost.h"
#include "gameplay/screen/Game.h"
#include "scene/model/SceneObject.h"
#include "scene/script/conditions/ConditionCheckVar.h"
#include "scene/state/SceneStateManager.h"
#include "tests/playthrough/HallCutPlay.h"

namespace Orvo {
namespace gate_panel_test {

using playthrough::ClickAt;
using playthrough::ClickOn;
using playthrough::HallStep;

constexpr int32_t kWalk = 420;   // fade out, load, fade in
constexpr int32_t kFadeIn = 150;  // a dialog is up and takes clicks
constexpr int32_t kFadeOut = 150;

// One press of a panel button and what followed.
struct ButtonSeen {
  std::string gate;  // "shut" or "open"
  std::string button;
  bool opened = false;     // its dialog was up
  std::string stayedAt;    // the location while it was up
  bool moving = false;     // a location change ran
  bool closed = false;     // its close button took it away again
};

class GatePanel : public playthrough::HallCutPlay {};

TEST_F(GatePanel, PanelButtonsOpenTheirDialogsAndOnlyTheCourtyardMovesOn) {
  const struct {
    const char* button;
    int32_t dialog;
    const char* close;
  } buttons[] = {{"btnMap", kDialogMap, "btnCloseMap"},
                 {"btnBook", kDialogBook, "btnClose"},
                 {"btnMenu", kDialogGameMenu, "btnContinue"}};
  std::vector<ButtonSeen> seen;
  std::vector<std::string> movedTo;
  int32_t puzzleRooms = 0;
  std::vector<HallStep> steps;
  int32_t t = 10;
  const auto then = [&](int32_t wait, std::function<void(GameApp&)> what) {
    steps.emplace_back(t, std::move(what));
    t += wait;
  };
  const auto toGate = [](GameApp&) { gGame->ChangeLocation("story_gate", "story_gate", false, 0.0f, 0.0f); };
  const auto pressButtons = [&](const char* gate) {
    for (const auto& b : buttons) {
      then(kFadeIn, [&, gate, b](GameApp& app) {
        ButtonSeen s;
        s.gate = gate;
        s.button = b.button;
        seen.push_back(s);
        ClickOn(app, b.button);
      });
      then(kFadeOut, [&, b](GameApp& app) {
        ButtonSeen& s = seen.back();
        s.opened = GetDialogHost()->GetDialog(b.dialog) != nullptr;
        s.stayedAt = gGame->GetLocationName();
        s.moving = gGame->IsLocationTransitionRunning();
        if (s.opened) ClickOn(app, b.close);
      });
      then(10, [&, b](GameApp&) { seen.back().closed = GetDialogHost()->GetDialog(b.dialog) == nullptr; });
    }
  };
  // A click on the courtyard, clear of the door, the notice and the panel.
  const auto courtyard = [](GameApp& app) { ClickAt(app, 800, 450); };
  const auto where = [&](GameApp&) { movedTo.push_back(gGame->GetLocationName()); };

  then(kWalk, toGate);
  pressButtons("shut");
  then(1, [&](GameApp&) {
    // The count of won puzzles the gate waits for: the whole gallery.
    auto* opens = dynamic_cast<ConditionCheckVar*>(gGame->GetLocationRoot()->FindObject("gallery_done"));
    if (opens != nullptr) puzzleRooms = opens->GetValue();
  });
  then(kWalk, courtyard);
  then(10, where);
  then(1, [&](GameApp&) { gSceneStateManager->SetIntVar("story_hub_won", puzzleRooms); });
  then(kWalk, toGate);
  pressButtons("open");
  then(kWalk, courtyard);
  then(10, where);

  ASSERT_TRUE(Play(steps).started);
  EXPECT_GT(puzzleRooms, 0) << "the gate's count of the gallery's puzzles was not found";
  ASSERT_EQ(seen.size(), 2 * std::size(buttons));
  for (const ButtonSeen& s : seen) {
    SCOPED_TRACE(s.button + " at the " + s.gate + " gate");
    EXPECT_TRUE(s.opened) << "its dialog did not open";
    EXPECT_EQ(s.stayedAt, "story_gate");
    EXPECT_FALSE(s.moving) << "the press moved the player on";
    EXPECT_TRUE(s.closed) << "the dialog did not close";
  }
  EXPECT_EQ(movedTo, (std::vector<std::string>{"story_workshop", "credits"}))
      << "a click on the courtyard goes back from the shut gate and through the open one";
}

}  // namespace gate_panel_test
}  // namespace Orvo
