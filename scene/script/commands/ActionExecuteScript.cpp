// The table of named script commands and what each one does.

#include "scene/script/commands/ActionExecuteScript.h"

#include <string_view>

#include "scene/model/SceneTextHelpers.h"
#include "scene/script/SceneEvent.h"
#include "scene/services/FrontEndServices.h"
#include "scene/services/MiniGameServices.h"
#include "scene/services/PointerServices.h"
#include "scene/services/SceneObjectServices.h"
#include "scene/services/ScriptServices.h"
#include "scene/util/ValueParsers.h"

namespace Orvo {

namespace {

using Command = void (*)(ActionExecuteScript& action, SceneObject* context);

// Maps the text in "_sScriptName" to a small function through a fixed table and runs it with the
// action and the context object. Each command reads its own arguments from the action's
// properties, then acts on a scene object found by FindTarget or on one of the service roles.
// Roles that exist only with a game screen are reached through WithGame, which skips the call for
// a null role, while the front-end and scene-object services are used directly. Execute reports
// success whatever the command did.
bool IsOne(const SceneObject& action, const char* name) { return GetProperty(action, name) == "1"; }

// Runs the call on one role of the game screen when a game screen exists.
template <typename Role, typename Call>
void WithGame(Role* role, Call call) {
  if (role != nullptr) call(*role);
}

void StopSound(ActionExecuteScript& action, SceneObject* context) {
  const std::string sound = GetProperty(action, "_sound_id");
  // FindTarget falls back to the context, so the game-wide stop is reached only when a named
  // object is missing or there is no context at all.
  if (SceneObject* target = action.FindTarget(context)) {
    target->StopLoopSound(sound);
  } else {
    WithGame(GetMiniGameServices(), [&](MiniGameServices& game) { game.StopSound(sound); });
  }
}

void PlaySound(ActionExecuteScript& action, SceneObject* context) {
  const std::string sound = GetProperty(action, "_sound_id");
  float volume = 0.0f;
  // Without "_sound_volume" the volume passed on is 0.0.
  if (action.HasProperty("_sound_volume")) ParseFloat(GetProperty(action, "_sound_volume"), &volume);
  if (SceneObject* target = action.FindTarget(context)) {
    // The presence of text decides, not its value: "_not_cycle" set to "0" also turns the cycle
    // off.
    const bool cycle = GetProperty(action, "_not_cycle").empty();
    target->StartLoopSound(sound, volume, cycle ? 1 : 0);
  } else {
    WithGame(GetMiniGameServices(), [&](MiniGameServices& game) { game.PlaySound(sound, volume, true, true); });
  }
}

void SoundImpulse(ActionExecuteScript& action, SceneObject*) { PlaySoundByName(GetProperty(action, "_sound_id")); }

void HintChargeEnable(ActionExecuteScript&, SceneObject*) {
  WithGame(GetScriptServices(), [](ScriptServices& game) { game.EnableHintCharge(); });
}

void ShowDialogObject(ActionExecuteScript& action, SceneObject* context) {
  SceneObject* target = action.FindTarget(context);
  // The context itself is refused, which also covers an action that names no object. Otherwise the
  // click would go straight back to the object this command was run for.
  if (target == nullptr || target == context) return;
  SceneEvent click(EVENT_CLICK);
  // An immediate click is decided by ConditionClick during the dispatch. Without the flag the
  // condition would only register with the game screen and wait for its choice.
  click.immediate = true;
  target->DispatchEvent(click, false);
}

void ShowDialog(ActionExecuteScript& action, SceneObject* context) {
  SceneObject* quad = nullptr;
  if (context != nullptr) {
    // The polygon is found by name: a context with the id "lamp" looks for "lamp_quad" in the
    // action's scene.
    quad = GetSceneRoot(action)->FindObject(context->mId + "_quad");
    // An object of that name that is not a polygon is dropped. The balloon is still shown, with a
    // null quad.
    if (quad != nullptr && !GetSceneObjectServices().IsPolygon(*quad)) quad = nullptr;
  }
  const std::string prefix = GetProperty(action, "_sDlgPref");
  WithGame(GetScriptServices(), [&](ScriptServices& game) { game.ShowDialogBalloon(prefix, quad); });
}

void ChangeCursor(ActionExecuteScript& action, SceneObject* context) {
  if (SceneObject* target = action.FindTarget(context)) target->SetProperty("_cursor", GetProperty(action, "_cursor"));
}

void DropMouseItem(ActionExecuteScript&, SceneObject*) {
  WithGame(GetPointerServices(), [](PointerServices& game) { game.DropCarriedItem(); });
}

void DeleteMouseItem(ActionExecuteScript&, SceneObject*) {
  WithGame(GetPointerServices(), [](PointerServices& game) { game.DeleteCarriedItem(); });
}

void ShowInventoryItem(ActionExecuteScript& action, SceneObject*) {
  WithGame(GetScriptServices(), [&](ScriptServices& game) {
    // IsOne accepts only "1", so "true" or an empty flag passes false here. The other commands
    // that use IsOne read their flags the same way.
    game.ShowInventoryItem(GetProperty(action, "_sItemName"), IsOne(action, "_bShowItem"));
  });
}

void ShowDustOldPage(ActionExecuteScript& action, SceneObject*) {
  WithGame(GetScriptServices(), [&](ScriptServices& game) { game.SetShowDust(IsOne(action, "_sStatus")); });
}

void DeleteItem(ActionExecuteScript& action, SceneObject*) {
  WithGame(GetScriptServices(),
           [&](ScriptServices& game) { game.DeleteInventoryItem(GetProperty(action, "_sItemName")); });
}

void ShowBigMap(ActionExecuteScript&, SceneObject*) {
  WithGame(GetScriptServices(), [](ScriptServices& game) { game.OpenMap(); });
}

void SkillArrival(ActionExecuteScript& action, SceneObject*) {
  // The burst is placed at the action's own world position, not at the context's.
  const ScenePoint at = action.GetWorldPosition();
  WithGame(GetScriptServices(), [&](ScriptServices& game) { game.PlayItemBurst(at.mX, at.mY); });
}

void ReplaceItem(ActionExecuteScript& action, SceneObject*) {
  WithGame(GetScriptServices(), [&](ScriptServices& game) {
    game.ReplaceInventoryItem(GetProperty(action, "_sOldInvName"), GetProperty(action, "_sNewInvName"),
                              GetProperty(action, "_imgInv"), GetProperty(action, "_sContexHelpID"));
  });
}

void HintShow(ActionExecuteScript& action, SceneObject*) {
  WithGame(GetMiniGameServices(), [&](MiniGameServices& game) { game.ShowMonolog(GetProperty(action, "hintID")); });
}

void Tutorial(ActionExecuteScript& action, SceneObject*) {
  // This goes to the front end and not through WithGame, so the setting changes even when no game
  // screen exists.
  GetFrontEndServices().SetShowTutorials(IsOne(action, "_bTutorial"));
}

void SetItemMark(ActionExecuteScript& action, SceneObject*) {
  WithGame(GetScriptServices(), [&](ScriptServices& game) { game.SetItemMark(GetProperty(action, "_sInvName")); });
}

void ClearItemMark(ActionExecuteScript&, SceneObject*) {
  WithGame(GetScriptServices(), [](ScriptServices& game) { game.ClearItemMark(); });
}

void ReactivateTask(ActionExecuteScript& action, SceneObject*) {
  WithGame(GetScriptServices(), [&](ScriptServices& game) { game.ReactivateTask(GetProperty(action, "task_name")); });
}

void ForceCompleteTask(ActionExecuteScript& action, SceneObject*) {
  WithGame(GetScriptServices(),
           [&](ScriptServices& game) { game.ForceCompleteTask(GetProperty(action, "task_name")); });
}

void BlockLocation(ActionExecuteScript& action, SceneObject*) {
  WithGame(GetScriptServices(), [&](ScriptServices& game) { game.BlockLocation(GetProperty(action, "loc_name")); });
}

void ShowHint(ActionExecuteScript& action, SceneObject*) {
  WithGame(GetScriptServices(), [&](ScriptServices& game) { game.SetHintButtonShown(IsOne(action, "_bEnable")); });
}

void FinishGame(ActionExecuteScript&, SceneObject*) {
  // Completion is recorded before the save and quit are requested, and it is recorded even without
  // a game screen.
  GetFrontEndServices().SetGameCompleted();
  WithGame(GetScriptServices(), [](ScriptServices& game) { game.RequestSaveAndQuit(); });
}

void ResetAnimation(ActionExecuteScript& action, SceneObject* context) {
  if (SceneObject* target = action.FindTarget(context)) {
    // The tree is stopped before it is rewound, so it is no longer playing when it is set back.
    target->StopAnimationTree(true);
    target->RewindAnimationTree(true);
  }
}

// The name is a view and owns no text, so it must point at storage that outlives the table, as the
// string literals below do.
struct NamedCommand {
  std::string_view name;
  Command run;
};

// A new command needs a function above and a row here. Names are matched exactly and the first
// match wins, so a second row with the same name would never run.
constexpr NamedCommand kCommands[] = {
    {"stop_sound", StopSound},
    {"play_sound", PlaySound},
    {"sound_impulse", SoundImpulse},
    {"hint_charge_enable", HintChargeEnable},
    {"show_dlg_obj", ShowDialogObject},
    {"show_dlg", ShowDialog},
    {"change_cursor", ChangeCursor},
    {"drop_mouse_item", DropMouseItem},
    {"delete_mouse_item", DeleteMouseItem},
    {"show_inv_item", ShowInventoryItem},
    {"show_dust_old_page", ShowDustOldPage},
    {"delete_item", DeleteItem},
    {"show_big_map", ShowBigMap},
    {"skill_arrival", SkillArrival},
    {"replace_item", ReplaceItem},
    {"hint_show", HintShow},
    {"tutorial", Tutorial},
    {"set_item_mark", SetItemMark},
    {"clear_item_mark", ClearItemMark},
    {"reactivate_task", ReactivateTask},
    {"force_complete_task", ForceCompleteTask},
    {"block_location", BlockLocation},
    {"show_hint", ShowHint},
    {"finish_game", FinishGame},
    {"reset_anim", ResetAnimation},
};

}  // namespace

std::vector<std::string_view> GetScriptCommandNames() {
  // The views point at the literals of the table, so they stay valid after the returned vector is
  // gone.
  std::vector<std::string_view> names;
  for (const NamedCommand& command : kCommands) names.push_back(command.name);
  return names;
}

SceneObject* ActionExecuteScript::FindTarget(SceneObject* fallback) {
  std::string id = GetProperty(*this, "_sObjName");
  if (id.empty()) id = GetProperty(*this, "obj");
  if (id.empty()) return fallback;
  // The id is looked up whole in the action's own scene; a "scene.object" name is not split here.
  // A missing object gives null and not the fallback, so a command aimed at it does not hit the
  // context by mistake.
  return GetSceneRoot(*this)->FindObject(id);
}

bool ActionExecuteScript::Execute(SceneObject* context) {
  const std::string name = GetProperty(*this, "_sScriptName");
  // A name that is not in the table runs nothing and leaves no sign, since the result is true
  // either way.
  for (const NamedCommand& command : kCommands) {
    if (command.name == name) {
      command.run(*this, context);
      break;
    }
  }
  return true;
}

}  // namespace Orvo
