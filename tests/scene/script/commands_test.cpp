// The named commands of "execute_script": what each one asks of the game
// screen, the profile or the scene, and what happens without a game screen.

#include <string>
#include <vector>

#include "ScriptTestSupport.h"

namespace Orvo::testing {
namespace {

using Attributes = std::vector<std::pair<std::string, std::string>>;

// One action type serves all the commands; the property "_sScriptName" selects which one runs.
constexpr int32_t kExecuteScript = 46;

class CommandsTest : public ScriptTest {
 protected:
  CommandsTest() {
    // Installed before the objects are made, and cleared again by the base fixture.
    SetGameScreen(&game);
    SetFrontEndServices(&profile);
    root = Make(0, "root");
    door = Make(0, "door", root);
  }
  ~CommandsTest() override { delete root; }

  // Runs the command from a script of the door (the context).
  bool Run(const std::string& command, Attributes attributes, SceneObject* context = nullptr) {
    // The attributes were taken by value, so adding the command's name leaves the caller's row as
    // it was.
    attributes.push_back({"_sScriptName", command});
    SceneObject* action = Make(kExecuteScript, "exec", root, attributes);
    // A null context means door here, so this helper cannot run a command without any context.
    const bool result = action->Execute(context != nullptr ? context : door);
    delete action;
    return result;
  }

  RecordingGameScreen game;
  RecordingProfile profile;
  SceneObject* root;
  SceneObject* door;
};

TEST_F(CommandsTest, CommandsThatCallTheGameScreen) {
  struct Row {
    const char* command;
    Attributes attributes;
    // The complete list expected from one run; an empty one means the command must call nothing.
    std::vector<std::string> calls;
  };
  // Command names are case-sensitive, so "Show_Big_Map" does nothing, like an unknown name.
  // "_bShowItem" given as "true" is passed on as 0, and an absent "_bEnable" also reads as 0. The
  // balloon gets null because the tree holds no "door_quad".
  const std::vector<Row> rows = {
      {"hint_charge_enable", {}, {"EnableHintCharge()"}},
      {"drop_mouse_item", {}, {"DropCarriedItem()"}},
      {"delete_mouse_item", {}, {"DeleteCarriedItem()"}},
      {"show_inv_item", {{"_sItemName", "key"}, {"_bShowItem", "1"}}, {"ShowInventoryItem(key,1)"}},
      {"show_inv_item", {{"_sItemName", "key"}, {"_bShowItem", "true"}}, {"ShowInventoryItem(key,0)"}},
      {"show_dust_old_page", {{"_sStatus", "1"}}, {"SetShowDust(1)"}},
      {"delete_item", {{"_sItemName", "rope"}}, {"DeleteInventoryItem(rope)"}},
      {"show_big_map", {}, {"OpenMap()"}},
      {"skill_arrival", {}, {"PlayItemBurst(0,0)"}},
      {"replace_item",
       {{"_sOldInvName", "a"}, {"_sNewInvName", "b"}, {"_imgInv", "I"}, {"_sContexHelpID", "H"}},
       {"ReplaceInventoryItem(a,b,I,H)"}},
      {"hint_show", {{"hintID", "HINT_7"}}, {"ShowMonolog(HINT_7)"}},
      {"set_item_mark", {{"_sInvName", "key"}}, {"SetItemMark(key)"}},
      {"clear_item_mark", {}, {"ClearItemMark()"}},
      {"reactivate_task", {{"task_name", "t1"}}, {"ReactivateTask(t1)"}},
      {"force_complete_task", {{"task_name", "t2"}}, {"ForceCompleteTask(t2)"}},
      {"block_location", {{"loc_name", "loc_9"}}, {"BlockLocation(loc_9)"}},
      {"show_hint", {{"_bEnable", "1"}}, {"SetHintButtonShown(1)"}},
      {"show_hint", {}, {"SetHintButtonShown(0)"}},
      {"show_dlg", {{"_sDlgPref", "DLG_DOOR"}}, {"ShowDialogBalloon(DLG_DOOR,null)"}},
      {"finish_game", {}, {"RequestSaveAndQuit()"}},
      {"no_such_command", {}, {}},
      {"Show_Big_Map", {}, {}},
  };
  for (const Row& row : rows) {
    game.calls.clear();
    // Unknown commands also return true, so a mistyped name shows only in the recorded calls.
    EXPECT_TRUE(Run(row.command, row.attributes)) << row.command;
    EXPECT_EQ(game.calls, row.calls) << row.command;
  }
}

TEST_F(CommandsTest, WithoutAGameScreenNothingIsCalledButTheProfileStillChanges) {
  // The recorder stays alive but is no longer installed, so a call that still reached it would
  // show in its list.
  SetGameScreen(nullptr);
  for (const char* command : {"show_big_map", "hint_show", "finish_game", "play_sound", "show_dlg"}) {
    // The name "missing" matches no object, which steers play_sound away from door's properties
    // and towards the absent game screen.
    EXPECT_TRUE(Run(command, {{"obj", "missing"}})) << command;
  }
  EXPECT_TRUE(game.calls.empty());
  // Set by finish_game, whose profile write does not depend on a game screen.
  EXPECT_TRUE(profile.gameCompleted);
}

TEST_F(CommandsTest, SoundsGoToTheTargetsLoopRecordsOrToTheGameScreen) {
  // With no object named, the loop is kept as two properties of door, whose names end in the
  // sound's id. The volume is stored as text with six decimals.
  EXPECT_TRUE(Run("play_sound", {{"_sound_id", "WIND"}}));
  EXPECT_EQ(GetProperty(*door, "LOOP_SND_WIND"), "1") << "the script's own object keeps the loop";
  EXPECT_EQ(GetProperty(*door, "LOOP_SND_VOL_WIND"), "0.000000") << "no volume given: 0";

  // With "_not_cycle" set, the stored volume is 0.002000 and not the 0.5 that was asked for.
  Run("play_sound", {{"_sound_id", "RAIN"}, {"_sound_volume", "0.5"}, {"_not_cycle", "1"}});
  EXPECT_EQ(GetProperty(*door, "LOOP_SND_VOL_RAIN"), "0.002000") << "not cycling";

  game.calls.clear();
  // "tower" does not exist, so the sound goes to the game screen with resume and loop both on, and
  // with the volume as given.
  Run("play_sound", {{"_sound_id", "BELL"}, {"obj", "tower"}, {"_sound_volume", "0.25"}});
  EXPECT_EQ(game.calls, (std::vector<std::string>{"PlaySound(BELL,0.25,1,1)"})) << "named object missing";

  game.calls.clear();
  // Stopping writes "0" over the record and leaves the property in place.
  Run("stop_sound", {{"_sound_id", "WIND"}});
  EXPECT_EQ(GetProperty(*door, "LOOP_SND_WIND"), "0");
  // The target may be named by "_sObjName" as well as by "obj"; a missing one sends the stop to
  // the game screen too.
  Run("stop_sound", {{"_sound_id", "BELL"}, {"_sObjName", "tower"}});
  EXPECT_EQ(game.calls.back(), "StopSound(BELL)");
}

TEST_F(CommandsTest, ShowDialogObjectClicksItsTargetAtOnceButNeverTheScriptsOwnObject) {
  // Builds npc with a click condition whose one action counts, so "talks" tells how often the
  // condition fired.
  SceneObject* npc = Make(0, "npc", root);
  SceneObject* click = Make(29, "on_click", npc);
  Make(49, "count", click, {{"_sVarName", "talks"}, {"_sOperation", "++"}});
  auto talks = [&] {
    int32_t v = 0;
    manager->GetIntVar("talks", &v);
    return v;
  };

  // The context is door and the target is npc, so the click runs within this call.
  Run("show_dlg_obj", {{"obj", "npc"}});
  EXPECT_EQ(talks(), 1) << "fired during the walk, not registered";
  // A condition that was merely registered would have logged "RegisterClickCondition()".
  EXPECT_TRUE(game.calls.empty());

  // Three ways to do nothing: the context named as the target, no name at all, and a name that
  // matches no object.
  Run("show_dlg_obj", {{"_sObjName", "npc"}}, npc);
  Run("show_dlg_obj", {}, npc);
  Run("show_dlg_obj", {{"obj", "nobody"}});
  EXPECT_EQ(talks(), 1);
}

TEST_F(CommandsTest, ShowDialogPointsAtTheContextsQuadOnlyWhenItIsAPolygon) {
  // The quad is found by the context's id plus "_quad". This one has type 4 and is passed on;
  // "chest_quad" below has type 0, so the name alone is not enough and null is sent.
  Make(4, "door_quad", root);
  Run("show_dlg", {{"_sDlgPref", "D"}});
  SceneObject* chest = Make(0, "chest", root);
  Make(0, "chest_quad", root);
  Run("show_dlg", {{"_sDlgPref", "C"}}, chest);
  EXPECT_EQ(game.calls, (std::vector<std::string>{"ShowDialogBalloon(D,door_quad)", "ShowDialogBalloon(C,null)"}));
}

TEST_F(CommandsTest, ProfileCursorAndAnimationCommands) {
  // Starts from true, so the first command has to change the flag and the second has to change it
  // back.
  profile.showTutorials = true;
  Run("tutorial", {{"_bTutorial", "0"}});
  EXPECT_FALSE(profile.showTutorials);
  Run("tutorial", {{"_bTutorial", "1"}});
  EXPECT_TRUE(profile.showTutorials);

  Run("change_cursor", {{"_cursor", "cursor_hand"}});
  EXPECT_EQ(GetProperty(*door, "_cursor"), "cursor_hand");
  // A named object that is missing does not fall back to the context, so door keeps its cursor.
  Run("change_cursor", {{"_cursor", "cursor_look"}, {"obj", "nobody"}});
  EXPECT_EQ(GetProperty(*door, "_cursor"), "cursor_hand");

  SceneAnimation* animation = door->AddAnimation("");
  animation->AddKey(0);
  animation->AddKey(10);
  door->PlayAnimationTree(true);
  door->UpdateTree(0.5f);
  // The animation must be under way with some time elapsed, or the two checks after the reset
  // would prove nothing.
  ASSERT_TRUE(door->mPlayer.IsRunning());
  // The context is root, so stopping door shows that the name was followed; the reset also puts
  // the time back to 0.
  Run("reset_anim", {{"_sObjName", "door"}}, root);
  EXPECT_FALSE(door->mPlayer.IsRunning());
  EXPECT_FLOAT_EQ(door->mPlayer.GetTotalTime(), 0.0f);
}

}  // namespace
}  // namespace Orvo::testing
