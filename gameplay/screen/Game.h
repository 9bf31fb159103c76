#pragma once

// The in-game screen and the controller of the game being played. It hosts
// the interface scene ("interface", root "Root") through its cMenu part and
// the current location scene in a second host that it replaces at every
// location change; it owns the nine play modes, the journal pages, the
// visited locations, the remembered sounds and its own particles, and is the
// one object through which scripts, scene objects, mini-games and dialogs
// act on the game (gGame; GameScreenServices for the scene engine and
// PlayModeHost for the play modes). It owns the hint bar; the front end's
// dialogs plug in through its ScreenDialogServices.
//
// Its operations are spread over one file per concern (all in this folder):
//   Game.h / Game.cpp   the class; construction, destruction, update,
//                       drawing, fades of the panel, hint button and skip
//                       bar, random highlight
//   GameLocations.cpp   location changes, the fade, loading a location
//   GameCarriedItem.cpp the item on the mouse, inventory routing, the
//                       landing of the journal's flights
//   GameServices.cpp    balloons, sounds, inventory edits, journal,
//                       tutorials, tasks, dialogs and interface buttons
//   GameModes.cpp       play-mode switching and the hint registry
//   GameHints.cpp       the hint of the hint button (the task's help
//                       balloon, or the play mode's hint)
//   GameMouse.cpp       mouse input and the click registry
//   GameKeyboard.h/.cpp key releases, typed characters and the debug keys
//                       (with the debug keyword setting)
//   GameObjectServices.cpp what clickable objects, flying items and
//                       mini-games read and write of the screen
//   GameProgress.cpp    the progress file
//   GameTasks.cpp       the task list: loading, ticks, first visits
//   GameInventoryAccess.h/.cpp  the reach into the inventory modes' cells
//   GameSceneObjects.h/.cpp     the scene object classes driven by id
//   GameRecords.h       remembered sounds, journal pages, visited locations
//   ScreenDialogServices.h  the front end's dialogs the screen opens
//   InstalledDialogServices.h/.cpp  the dialog services every new screen
//                       takes, and the debug keyword read with them
//   ClickRegistry.h/.cpp the click conditions of one press, by priority
//   HintRegistry.h/.cpp  the hidden objects hints may point at
// Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/hints/HintAvatarList.h"
#include "gameplay/hints/HintBar.h"
#include "gameplay/inventory/InventoryHost.h"
#include "gameplay/modes/InterfaceTable.h"
#include "gameplay/modes/PlayModeHost.h"
#include "gameplay/screen/ClickRegistry.h"
#include "gameplay/screen/GameRecords.h"
#include "gameplay/screen/HintRegistry.h"
#include "gameplay/screen/ScreenDialogServices.h"
#include "gameplay/tasks/TaskList.h"
#include "render/graphics/GraphicsQuad.h"
#include "render/image/Rect.h"
#include "scene/host/Menu.h"
#include "scene/particles/ParticleSystem.h"
#include "scene/services/GameScreenServices.h"
#include "scene/services/InventoryItem.h"
#include "sceneobjects/game/PulseGlow.h"

namespace Orvo {

enum class ProgressLoadResult;

class ConditionClick;
struct InventoryCell;
class MemoryImage;
class SceneFlyItem;
class SceneObject;
class SceneSprite;
class cInterface;

class cGame : public cMenu, public GameScreenServices, public PlayModeHost, public InventoryHost {
 public:
  // Bytes of the block the progress file carries unchanged.
  static constexpr size_t kReservedBlockSize = 195562;
  static constexpr int32_t kFadeMax = 1000;
  static constexpr int32_t kFadeStep = 10;
  static constexpr int32_t kButtonLevelMax = 500;
  static constexpr int32_t kPulseGlowCount = 200;

  // The item on the mouse pointer.
  struct CarriedItem {
    bool carrying = false;
    SceneSprite* sprite = nullptr;        // of the interface scene; shows the item
    InventoryCell* sourceCell = nullptr;  // the cell it came from, or none
    SceneObject* object = nullptr;        // the item's scene object, or none
    std::string name;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    bool mouseReplace = false;  // the system cursor is hidden meanwhile
    bool notDrop = false;       // never used up by a use
    bool notFade = false;       // the object stays visible while carried
    bool usedThisClick = false;
    bool customShow = false;  // the scenes draw the item themselves
  };

  // With "interface" and "Root"; becomes gGame.
  cGame(const std::string& sceneName, const std::string& rootId);
  ~cGame() override;

  // ---- Widget ----
  void Update() override;
  void Draw(Graphics* g) override;
  void KeyChar(wchar_t character) override;
  void KeyDown(int32_t key) override;
  void KeyUp(int32_t key) override;
  void MouseMove(int32_t x, int32_t y) override;
  void MouseDown(int32_t x, int32_t y, int32_t clickCount) override;
  void MouseUp(int32_t x, int32_t y, int32_t clickCount) override;
  void MouseDrag(int32_t x, int32_t y) override;
  void MouseWheel(int32_t delta) override;
  // Shows the location's hidden exit zones while the exit-zone debug flag
  // is set, and hides again the ones it showed when it is clear.
  void ApplyExitZoneDebug();

  // ---- InterListener ----
  void OnButtonClick(const std::string& name) override;
  void OnControlUsed(SceneObject* /*control*/) override {}
  void OnCloseRequest(const std::string& /*name*/) override {}
  void OnCheckBoxChange(const std::string& name, bool checked) override;
  void OnFlyItemArrived(SceneFlyItem* item) override;

  // ---- The screen itself ----
  // base + "_" + the counter after it was incremented.
  std::string MakeUniqueName(const std::string& base) override;
  void CountSkipRequest() override { ++mSkipRequests; }
  void UpdateSkipHover() override;
  void HighlightRandomObject();
  bool IsHintChargePaused() const;
  bool IsDollShown() const;
  bool HitTestObject(SceneObject* object, float x, float y) const;
  void SlideInventoryIn();
  void SlideInventoryOut();
  void UpdateHintButton();
  // The current mode has a hint for the hint button to give.
  bool ModeHasHint() const;
  // The point lies on the hint button where it stands when offered, raised
  // or not.
  bool IsOnHintButtonPlace(float x, float y) const;
  void UpdateSkipBar();
  // The front end's dialogs; not owned, null for none.
  void SetDialogServices(ScreenDialogServices* services) { mDialogServices = services; }
  ScreenDialogServices* GetDialogServices() const { return mDialogServices; }
  // Charged by the updates, spent by the hint button, kept in the progress
  // file.
  HintBar& GetHintBar() { return mHintBar; }
  const HintBar& GetHintBar() const { return mHintBar; }
  cInterface* GetMode(int32_t index) const;
  cInterface* GetCurrentMode() const { return mCurrentMode; }
  int32_t GetCurrentModeIndex() const { return mCurrentModeIndex; }

  // ---- Locations ----
  void ChangeLocation(const std::string& location, const std::string& scene, bool notScale, float x, float y) override;
  void LoadLocation();
  // Forgets the location's objects: hovered object, hint targets and the
  // current mode's references (before the location's host is deleted).
  void ForgetLocationObjects();
  void BindLocationBalloons();
  void BlockLocation(const std::string& location) override;
  std::string GetLocationName() const override { return mLocationName; }
  // Advances the location transition by one update.
  void StepLocationFade();
  // True while a location balloon takes the press (modal text up).
  bool IsLocationBalloonUp() const;

  // ---- Carried item ----
  void PutItemOnMouse(const InventoryItem& item) override;
  void TakeItemFromCell(InventoryCell* cell) override;
  void UpdateCarriedSprite();
  void DropCarriedItem() override;
  void UseCarriedItem() override;
  void MarkCarriedItemUsedThisClick() override { mCarried.usedThisClick = true; }
  void DeleteCarriedItem() override;
  void ClearCarriedItem();
  void DeleteInventoryItem(const std::string& name) override;
  void RemoveFromCurrentInventory(const std::string& name);
  bool PutToInventory(const InventoryItem& item) override;
  // INT_I_SPY_PARE while current, else INT_QUEST.
  cInterface* GetCurrentInventory() const;

  // ---- Services for scripts and dialogs ----
  bool ShowDialogBalloon(const std::string& textPrefix, SceneObject* object) override;
  bool ShowMonolog(const std::string& textId) override;
  int32_t PlaySound(const std::string& name, float volume, bool resume, bool loop) override;
  void StopSound(const std::string& name) override;
  void StopAllSounds();
  void PauseSounds();
  void ResumeSounds();
  bool ShowInventoryItem(const std::string& name, bool show) override;
  bool ReplaceInventoryItem(const std::string& name, const std::string& newName, const std::string& imageId,
                            const std::string& helpTextId) override;
  void SetItemMark(const std::string& name) override;
  void ClearItemMark() override;
  // A point of the interface root's space.
  void PlayItemBurst(float x, float y) override;
  void AddJournalPage(const std::string& pageName, const std::string& phaseText, float x, float y,
                      const std::string& numberText, const std::string& showDustText) override;
  void SetBookNewPage(bool newPage);
  void SetShowDust(bool on) override { mShowDust = on ? 1 : 0; }
  std::string GetTutorial() const override { return mTutorialId; }
  void SetTutorial(const std::string& id, bool force) override;
  void AdvanceTutorial(const std::string& newId, const std::string& expectedId, bool force);
  void AdvanceTutorialExcept(const std::string& newId, const std::string& expectedId, const std::string& alternativeId,
                             bool force);
  void ApplyTipsSetting();
  void CompleteTask(const std::string& taskId, const std::string& conditionPath) override;
  void ReactivateTask(const std::string& taskId) override;
  void ForceCompleteTask(const std::string& taskId) override;
  void PrepareForDialog();
  void OpenGameMenu(bool suppress);
  void OpenMap() override;
  void EnableHintCharge() override;
  void SetHintButtonShown(bool shown) override { mHintButtonShown = shown; }
  void RequestSaveAndQuit() override;
  InterListener* GetInterListener() override { return this; }
  void SpendHint();
  // The current task's help balloon in INT_QUEST, the play mode's hint
  // elsewhere.
  void ShowHint();

  // ---- Play modes ----
  void ChangeInterface(const std::string& type, const std::string& phase, const std::string& param1,
                       const std::string& param2, const std::string& param3, bool force) override;
  bool IsModeBalloonPending() const;
  void BuildHintRegistry(int32_t modeIndex);

  // ---- Mouse ----
  void RegisterClickCondition(ConditionClick& condition) override;
  void RunClickRegistry();

  // ---- For clickable objects, flying items and mini-games ----
  std::string GetCarriedItemName() const override;
  bool GetLastPointer(ScenePoint* point) const override;
  bool GetCarriedItemWorldQuad(SceneQuad* quad) const override;
  bool HasContextCursor() const override { return mHoveredObject != nullptr; }
  void SetContextCursor(const std::string& cursor, SceneObject* object) override;
  int32_t GetPlayModeIndex() const override { return mCurrentModeIndex; }
  std::string GetPhaseName() const override { return mPhase; }
  cParticleSystem* GetParticleSystem() override { return &mParticles; }
  bool IsDebugMode() const override;
  void ResetSkipRequests() override { mSkipRequests = 0; }
  void SetSkipReady(bool ready) override { mSkipReady = ready; }
  void SetSkipBar(float value) override;
  void SetSkipButton(int32_t state, bool transition, int32_t alpha) override;
  void SetHintAllowed(bool allowed) override { mHintAllowed = allowed ? 1 : 0; }
  int32_t GetMiniGameStatus() const override { return mMiniGameStatus; }
  void SetMiniGameStatus(int32_t status) override { mMiniGameStatus = status; }

  // ---- PlayModeHost ----
  AnimationCore* GetInterfaceHost() override { return this; }
  // Null without a location.
  SceneObject* GetLocationRoot() override;
  bool IsLocationTransitionRunning() override { return mFadeState != 0; }
  void PlayModeSound(const std::string& soundId) override;
  void RemoveLandedFlight(SceneObject* flyItem) override;
  cInterface* GetInterface(int32_t index) override { return GetMode(index); }
  int32_t GetHintGroupCount() override { return static_cast<int32_t>(mHintRegistry.Size()); }
  int32_t FindHintGroupByObject(const SceneObject* object) override;
  int32_t FindHintGroupByName(const std::string& text) override;
  SceneObject* GetHintGroupFirstObject(int32_t group) override;
  void RemoveHintGroupByObject(const SceneObject* object) override { mHintRegistry.RemoveByObject(object); }
  void RemoveHintGroupByObjectId(const std::string& id) override { mHintRegistry.RemoveByObjectId(id); }
  void AddHintAvatarsForGroup(int32_t group) override;
  void AddHintAvatarAtObject(SceneObject* object) override;
  void AddHintMovableAvatar(const std::string& cellName, int32_t kind) override;

  // ---- InventoryHost ----
  void CountInventoryFlight(int32_t delta) override { mItemsInFlight += delta; }

  // ---- Hint avatars ----
  void TickHintAvatars() { mHintAvatars.Tick(); }
  void ClearHintAvatars() { mHintAvatars.Clear(); }

  // ---- Progress file (GameProgress.cpp) ----
  // The player's progress file; false when it cannot be written (the
  // player hears of the first failure of the screen).
  bool SaveGame(const std::string& playerName);
  // False for a missing, damaged or other-version file (a new game starts);
  // a damaged or other-version file is kept aside and the player told.
  bool LoadGame(const std::string& playerName);
  void KeepUnreadableSave(const std::string& playerName, const std::string& path, ProgressLoadResult result);

  // ---- Fields, in their declared order ----
  uint32_t mUniqueNameCounter = 0;
  int32_t mFadeState = 0;  // 0 none, 1 darkening, 2 brightening
  int32_t mFadeLevel = 0;  // 0 .. kFadeMax
  std::unique_ptr<AnimationCore> mLocationHost;
  std::unique_ptr<AnimationCore> mPreviousHost;
  std::string mLocationName;
  std::string mSceneName;
  int32_t mCurrentModeIndex = kInterfaceCount;  // kInterfaceCount before the first change
  cInterface* mCurrentMode = nullptr;
  std::array<std::unique_ptr<cInterface>, kInterfaceCount> mModes;
  std::string mPhase;
  std::vector<std::string> mBalloonLocations;
  int32_t mShowDust = 0;
  std::vector<JournalPage> mJournalPages;
  std::vector<VisitedLocation> mVisitedLocations;  // in the order of first visit
  cParticleSystem mParticles;
  PulseGlowPool mPulseGlows{kPulseGlowCount};
  SceneObject* mFakePanel = nullptr;
  CarriedItem mCarried;
  float mPointerX = 0.0f;
  float mPointerY = 0.0f;
  // 0 until the opening map was closed once; then the map lets the player travel.
  int32_t mMapStage = 0;
  int32_t mPhaseWon = 0;
  SceneObject* mInterfaceMonolog = nullptr;
  SceneObject* mMonologBalloon = nullptr;
  SceneObject* mInterfaceMessage = nullptr;
  SceneObject* mMessageBalloon = nullptr;
  std::array<SceneObject*, 2> mMonologEmitters = {};
  std::vector<SoundRecord> mSounds;
  SceneObject* mHoveredObject = nullptr;
  std::string mHoveredCursor;
  bool mExitZoneDebug = false;
  TaskList mTaskList;
  SceneObject* mHelpBalloon = nullptr;
  HintRegistry mHintRegistry;
  SceneObject* mInventoryRoot = nullptr;
  SceneObject* mInventoryMask = nullptr;
  SceneObject* mDoll = nullptr;
  SceneObject* mLockCheckBox = nullptr;
  int32_t mSlideDistance = 0;
  int32_t mPanelMode = 0;  // 0 pinned open, 1 closed for the skip bar, 2 open while hovered
  float mSlideAngle = 0.0f;
  int32_t mItemsInFlight = 0;
  int32_t mSkipRequests = 0;
  int32_t mHintAllowed = 1;
  int32_t mMiniGameStatus = 0;
  std::string mTutorialId;
  std::string mMarkedItem;
  ClickRegistry mClickRegistry;
  int32_t mWrongItemRemark = 0;
  int32_t mHighlightCounter = 0;
  HintAvatarList mHintAvatars;
  bool mDebugObjects = false;
  bool mDebugButtons = false;
  std::vector<uint8_t> mReservedBlock;
  int32_t mHintButtonLevel = 0;
  bool mHintButtonShown = false;
  SceneObject* mHintButton = nullptr;
  int32_t mSkipLevel = 0;
  SceneObject* mSkipBlock = nullptr;
  SceneObject* mSkipChargeBar = nullptr;
  SceneObject* mSkipButton = nullptr;
  SceneObject* mSkipGlow = nullptr;
  bool mSkipReady = false;
  int32_t mSkipGlowAlpha = 0;
  bool mSkipHover = false;
  float mSkipHomeX = 0.0f;
  float mSkipHomeY = 0.0f;
  float mHintHomeX = 0.0f;
  float mHintHomeY = 0.0f;
  MemoryImage* mSparkImage = nullptr;  // not owned
  SceneQuad mSparkQuad{};
  IntRect mSparkCel;
  bool mHintChargePaused = true;
  bool mSaveFailureShown = false;  // the player was told that a save failed
  bool mSaveAndQuitRequest = false;
  // Set by a developer's start that did not load the player's save: the
  // game plays on and SaveGame leaves the file as it is.
  bool mKeepProgressFile = false;

 private:
  // The interface object of the id, or null.
  SceneObject* FindInterfaceObject(const std::string& id);
  void BindInterfaceObjects();
  void StepPanel();
  void DetectPhaseWin();
  void ApplyTutorialRules(bool helpWasVisible);
  // The scene's answer to a press that the interface did not take.
  void PressOnLocation(int32_t x, int32_t y, int32_t clickCount);
  void PressInSlideMode(int32_t x, int32_t y);
  void SetRegularCursor(const std::wstring& tooltip);
  // The regular cursor with the help text of the panel cell under the pointer.
  void ShowHelpTooltip(const std::string& help);
  void OpenPauseMenu();
  void ActivateTaskLocation(const std::string& location);
  // The task of a map link was seen: its new flag goes.
  void ReadTask(const std::string& taskId, const std::string& conditionPath);
  // The hint group of the index in the registry's order, or null.
  HintGroup* HintGroupAt(int32_t index);

  void CollectHighlightCandidates(SceneObject* object, std::vector<ConditionClick*>* out);
  // The INT_QUEST inventory has a cell of that name.
  bool QuestInventoryHolds(const std::string& name) const;
  void DrawOwnEffects(Graphics& g);
  void LoadTaskList();
  void TickTaskList();

  // The help balloon with the current task's text, framed by its emitters.
  void ShowTaskHint();

  ScreenDialogServices* mDialogServices = nullptr;
  HintBar mHintBar;
};

// The one game screen; null while there is none.
extern cGame* gGame;
// The game's debug mode.
extern bool gDebugMode;
// Set while the pause menu opened from the game screen is up.
extern bool gPauseMenuOpen;

}  // namespace Orvo
