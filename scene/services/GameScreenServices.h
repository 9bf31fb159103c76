#pragma once

// What the scene engine's scripts ask of the in-game screen, which lives in a
// library above this one (gameplay/): tasks, the click registry, the carried
// item, sounds, balloons, inventory edits, locations, play modes, the journal,
// tutorials and hint flags. The game screen installs itself while it exists;
// without one GetGameScreen() is null and the scripts skip these calls, as
// they do for any operation left at its do-nothing default here.

#include <cstdint>
#include <string>

namespace Orvo {

class ConditionClick;
class InterListener;
class SceneObject;
struct InventoryItem;

class GameScreenServices {
 public:
  virtual ~GameScreenServices() = default;

  // ---- Tasks ----
  // A fired condition's "_sTask", with the condition's path.
  virtual void CompleteTask(const std::string& taskId, const std::string& conditionPath) {
    (void)taskId;
    (void)conditionPath;
  }
  virtual void ReactivateTask(const std::string& taskId) { (void)taskId; }
  virtual void ForceCompleteTask(const std::string& taskId) { (void)taskId; }

  // ---- Clicks and the carried item ----
  // A click condition offers itself; the screen later runs the best one.
  virtual void RegisterClickCondition(ConditionClick& condition) { (void)condition; }
  virtual void UseCarriedItem() {}
  // Keeps the current press from dropping the carried item.
  virtual void MarkCarriedItemUsedThisClick() {}
  virtual void PutItemOnMouse(const InventoryItem& item) { (void)item; }
  virtual void DropCarriedItem() {}
  virtual void DeleteCarriedItem() {}

  // ---- Inventory ----
  virtual bool PutToInventory(const InventoryItem& item) {
    (void)item;
    return false;
  }
  virtual bool ShowInventoryItem(const std::string& name, bool show) {
    (void)name;
    (void)show;
    return false;
  }
  virtual void DeleteInventoryItem(const std::string& name) { (void)name; }
  virtual bool ReplaceInventoryItem(const std::string& name, const std::string& newName, const std::string& imageId,
                                    const std::string& helpTextId) {
    (void)name;
    (void)newName;
    (void)imageId;
    (void)helpTextId;
    return false;
  }
  virtual void SetItemMark(const std::string& name) { (void)name; }
  virtual void ClearItemMark() {}
  // (x, y): a point of the scene the action lives in.
  virtual void PlayItemBurst(float x, float y) {
    (void)x;
    (void)y;
  }

  // ---- Sounds ----
  // -1 when the name is no sound, 0 when no instance was free.
  virtual int32_t PlaySound(const std::string& soundId, float volume, bool resumeAfterPause, bool loop) {
    (void)soundId;
    (void)volume;
    (void)resumeAfterPause;
    (void)loop;
    return 0;
  }
  virtual void StopSound(const std::string& soundId) { (void)soundId; }

  // ---- Balloons ----
  // quad: the polygon the balloon points at, or null.
  virtual bool ShowDialogBalloon(const std::string& textPrefix, SceneObject* quad) {
    (void)textPrefix;
    (void)quad;
    return false;
  }
  virtual bool ShowMonolog(const std::string& textId) {
    (void)textId;
    return false;
  }

  // ---- Locations, play modes, journal and map ----
  // The scene file of the location now shown; empty before the first.
  virtual std::string GetLocationName() const { return std::string(); }
  virtual void ChangeLocation(const std::string& location, const std::string& scene, bool notScale, float x, float y) {
    (void)location;
    (void)scene;
    (void)notScale;
    (void)x;
    (void)y;
  }
  virtual void BlockLocation(const std::string& location) { (void)location; }
  virtual void ChangeInterface(const std::string& type, const std::string& phase, const std::string& param1,
                               const std::string& param2, const std::string& param3, bool force) {
    (void)type;
    (void)phase;
    (void)param1;
    (void)param2;
    (void)param3;
    (void)force;
  }
  virtual void AddJournalPage(const std::string& pageName, const std::string& phaseText, float x, float y,
                              const std::string& numberText, const std::string& showDustText) {
    (void)pageName;
    (void)phaseText;
    (void)x;
    (void)y;
    (void)numberText;
    (void)showDustText;
  }
  virtual void SetShowDust(bool on) { (void)on; }
  virtual void OpenMap() {}

  // ---- Tutorials and hints ----
  virtual std::string GetTutorial() const { return std::string(); }
  virtual void SetTutorial(const std::string& id, bool force) {
    (void)id;
    (void)force;
  }
  // Clears the hint charge pause; when the profile shows tutorials the hint
  // also becomes ready at the next charging step.
  virtual void EnableHintCharge() {}
  virtual void SetHintButtonShown(bool shown) { (void)shown; }
  // Save and fade out to the main menu at the next update.
  virtual void RequestSaveAndQuit() {}

  // ---- Controls ----
  // Where controls made at run time inside the game's scenes report (the
  // tutorial balloon's check box); null leaves them silent.
  virtual InterListener* GetInterListener() { return nullptr; }
};

// Not owned; null while there is no game screen.
void SetGameScreen(GameScreenServices* screen);
GameScreenServices* GetGameScreen();

}  // namespace Orvo
