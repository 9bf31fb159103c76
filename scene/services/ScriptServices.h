#pragma once

// What the scene engine's scripts (conditions and actions) ask of the
// in-game screen, which lives in a library above this one (gameplay/):
// tasks, the click registry, inventory edits, dialog balloons, locations,
// play modes, the journal and map, tutorials and the hint button. Every call
// has a do-nothing default; GetScriptServices() is null while no game screen
// is installed, and the callers then skip the call.

#include <cstdint>
#include <string>

namespace Orvo {

class ConditionClick;
class SceneObject;
struct InventoryItem;

class ScriptServices {
 public:
  virtual ~ScriptServices() = default;

  // ---- Tasks ----
  // A fired condition's "_sTask", with the condition's path.
  virtual void CompleteTask(const std::string& /*taskId*/, const std::string& /*conditionPath*/) {}
  virtual void ReactivateTask(const std::string& /*taskId*/) {}
  virtual void ForceCompleteTask(const std::string& /*taskId*/) {}

  // ---- Clicks ----
  // A click condition offers itself; the screen later runs the best one.
  virtual void RegisterClickCondition(ConditionClick& /*condition*/) {}

  // ---- Inventory ----
  virtual bool PutToInventory(const InventoryItem& /*item*/) { return false; }
  virtual bool ShowInventoryItem(const std::string& /*name*/, bool /*show*/) { return false; }
  virtual void DeleteInventoryItem(const std::string& /*name*/) {}
  virtual bool ReplaceInventoryItem(const std::string& /*name*/, const std::string& /*newName*/,
                                    const std::string& /*imageId*/, const std::string& /*helpTextId*/) {
    return false;
  }
  virtual void SetItemMark(const std::string& /*name*/) {}
  virtual void ClearItemMark() {}
  // (x, y): a point of the scene the action lives in.
  virtual void PlayItemBurst(float /*x*/, float /*y*/) {}

  // ---- Balloons ----
  // quad: the polygon the balloon points at, or null.
  virtual bool ShowDialogBalloon(const std::string& /*textPrefix*/, SceneObject* /*quad*/) { return false; }

  // ---- Locations, play modes, journal and map ----
  // The scene file of the location now shown; empty before the first.
  virtual std::string GetLocationName() const { return std::string(); }
  virtual void ChangeLocation(const std::string& /*location*/, const std::string& /*scene*/, bool /*notScale*/,
                              float /*x*/, float /*y*/) {}
  virtual void BlockLocation(const std::string& /*location*/) {}
  virtual void ChangeInterface(const std::string& /*type*/, const std::string& /*phase*/, const std::string& /*param1*/,
                               const std::string& /*param2*/, const std::string& /*param3*/, bool /*force*/) {}
  virtual void AddJournalPage(const std::string& /*pageName*/, const std::string& /*phaseText*/, float /*x*/,
                              float /*y*/, const std::string& /*numberText*/, const std::string& /*showDustText*/) {}
  virtual void SetShowDust(bool /*on*/) {}
  virtual void OpenMap() {}

  // ---- Tutorials and hints ----
  // The current tutorial id; empty when none.
  virtual std::string GetTutorial() const { return std::string(); }
  virtual void SetTutorial(const std::string& /*id*/, bool /*force*/) {}
  // Clears the hint charge pause; when the profile shows tutorials the hint
  // also becomes ready at the next charging step.
  virtual void EnableHintCharge() {}
  virtual void SetHintButtonShown(bool /*shown*/) {}
  // Save and fade out to the main menu at the next update.
  virtual void RequestSaveAndQuit() {}
};

// The installed game screen's script services; null while there is none.
ScriptServices* GetScriptServices();

}  // namespace Orvo
