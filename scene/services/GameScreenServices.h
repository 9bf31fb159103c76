#pragma once

// What the scene engine's scripts ask of the in-game screen, which lives in a
// library above this one (gameplay/): tasks, the click registry, the carried
// item, sounds, balloons, inventory edits, locations, play modes, the journal,
// tutorials and hint flags; and what the clickable objects, flying items and
// mini-games read and write of it (hover cursor, phase, particle system, skip
// button and bar, hint and mini-game flags of the current update). The game
// screen installs itself while it exists; without one GetGameScreen() is null
// and the callers skip these calls, as they do for any operation left at its
// do-nothing default here.

#include <cstdint>
#include <string>

namespace Orvo {

class AnimationCore;
class ConditionClick;
class InterListener;
class SceneObject;
class cParticleSystem;
struct InventoryItem;
struct SceneQuad;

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
  // The name of the item on the mouse; empty when none is carried.
  virtual std::string GetCarriedItemName() const { return std::string(); }
  // The carried item's sprite quad in world space; false when none.
  virtual bool GetCarriedItemWorldQuad(SceneQuad* quad) const {
    (void)quad;
    return false;
  }

  // ---- Hover ----
  // Whether a context cursor was chosen during the current pointer move
  // (the screen clears it before each move walk).
  virtual bool HasContextCursor() const { return false; }
  // The cursor name (possibly empty) and the object under the pointer.
  virtual void SetContextCursor(const std::string& cursor, SceneObject* object) {
    (void)cursor;
    (void)object;
  }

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

  // ---- Play mode and effects ----
  // Index of the current play mode (0: quest) and its phase name.
  virtual int32_t GetPlayModeIndex() const { return 0; }
  virtual std::string GetPhaseName() const { return std::string(); }
  // The screen's own particle system (flight tails, bursts, win sparks).
  virtual cParticleSystem* GetParticleSystem() { return nullptr; }
  // The developer debug mode.
  virtual bool IsDebugMode() const { return false; }

  // ---- Mini-games ----
  // The running mini-games re-assert these every update: the screen resets
  // them (requests 0, hint allowed, status 0, skip not ready) before the
  // location scene updates.
  virtual void CountSkipRequest() {}
  virtual void ResetSkipRequests() {}
  virtual void SetSkipReady(bool ready) { (void)ready; }
  // 0 .. 1.
  virtual void SetSkipBar(float value) { (void)value; }
  // The skip button's state (0 disabled, 1 normal), with or without its
  // transition, and the alpha of its white base colour.
  virtual void SetSkipButton(int32_t state, bool transition, int32_t alpha) {
    (void)state;
    (void)transition;
    (void)alpha;
  }
  virtual void UpdateSkipHover() {}
  virtual void SetHintAllowed(bool allowed) { (void)allowed; }
  // 0 none, 1 active, 2 won, 3 finished: the status of this update.
  virtual int32_t GetMiniGameStatus() const { return 0; }
  virtual void SetMiniGameStatus(int32_t status) { (void)status; }
  // The host of the interface scene (buttons made for mini-games live there);
  // null when none.
  virtual AnimationCore* GetInterfaceHost() { return nullptr; }

  // ---- Controls ----
  // Where controls made at run time inside the game's scenes report (the
  // tutorial balloon's check box, a mini-game's question button); null
  // leaves them silent.
  virtual InterListener* GetInterListener() { return nullptr; }
};

// Not owned; null while there is no game screen.
void SetGameScreen(GameScreenServices* screen);
GameScreenServices* GetGameScreen();

}  // namespace Orvo
