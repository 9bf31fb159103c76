// The game screen's life and its per-update step: construction and binding
// of the interface objects, destruction, the update, drawing, the fades of
// the inventory panel, hint button and skip bar, and the random highlight.

#include "gameplay/screen/Game.h"

#include <cmath>
#include <numbers>

#include "app/AppBase.h"
#include "core/util/Format.h"
#include "core/util/StringUtils.h"
#include "gameplay/modes/Interface.h"
#include "gameplay/screen/GameSceneObjects.h"
#include "gameplay/screen/InstalledDialogServices.h"
#include "render/font/Font.h"
#include "render/graphics/Graphics.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/model/SceneObject.h"
#include "scene/model/SceneRandom.h"
#include "scene/particles/ParticleSystem.h"
#include "scene/script/SceneEvent.h"
#include "scene/script/conditions/ConditionClick.h"
#include "scene/services/FrontEndServices.h"
#include "scene/services/GameLookups.h"
#include "scene/state/SceneStateManager.h"
#include "sceneobjects/drawables/SceneSprite.h"

namespace Orvo {

// Runs the game screen around two scenes, the interface under mRoot and the current location in
// mLocationHost. An update first clears the requests that hold for one update, lets the play mode
// and both scenes raise them again, and then moves the skip bar, hint button and inventory panel
// accordingly. The two blocks keep a level and a home position, from which alpha and height
// follow. Interface objects are found by id and may be null. Construction records the homes before
// it resumes a game or starts a new one; destruction saves before modes and hosts go.
cGame* gGame = nullptr;
bool gDebugMode = false;
bool gPauseMenuOpen = false;

namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;
// The hint and skip blocks rise this far into place.
constexpr float kBlockRise = 150.0f;
// With a step of 10 the counter reaches 200 after 20 updates; the 21st sets it back to 0 and tries
// a highlight.
constexpr int32_t kHighlightPeriod = 200;
constexpr int32_t kHighlightStep = 10;
constexpr int32_t kHardDifficulty = 1;

// One step of a block that fades in while rising (wanted) or out while
// sinking; true when the level changed.
bool StepBlockLevel(bool wanted, SceneObject* block, int32_t* level) {
  // A full fade takes 50 updates, 500 in steps of 10. At either limit the result is false, so the
  // caller leaves the block alone.
  if (wanted) {
    if (*level >= cGame::kButtonLevelMax) return false;
    // Needed on the way up because the block was hidden when its level last reached 0.
    if (block != nullptr) block->SetVisible(true);
    *level = std::min(*level + 10, cGame::kButtonLevelMax);
    return true;
  }
  if (*level <= 0) return false;
  *level = std::max(*level - 10, 0);
  // Hidden only at level 0, so that the sinking stays visible to its end.
  if (*level == 0 && block != nullptr) block->SetVisible(false);
  return true;
}

// Level 0 gives alpha 0 and 150 units below home, level 250 alpha 127 and about 44 units below,
// level 500 alpha 255 at home. The factor 0.002 is 1 / kButtonLevelMax and has to change with it.
void PlaceBlock(SceneObject* block, int32_t level, float homeX, float homeY) {
  if (block == nullptr) return;
  block->SetAlpha(level * 255 / cGame::kButtonLevelMax);
  const float rise = 1.0f - std::sin(static_cast<float>(level) * 0.002f * kHalfPi);
  block->mBaseTransform.mPosition = {homeX, homeY + rise * kBlockRise};
  block->UpdateTransformTree();
}

}  // namespace

// The initializer of mHintAvatars takes the address of mParticles, which is declared earlier in
// the class. The screen publishes itself before it builds the modes, so that code reached from
// there on can find it.
cGame::cGame(const std::string& sceneName, const std::string& rootId)
    : cMenu(sceneName, rootId), mHintAvatars(&mParticles, mRoot) {
  if (gSceneStateManager != nullptr) gSceneStateManager->Clear();
  gGame = this;
  SetGameScreen(this);
  mParticles.Init(1000, 100);
  mParticles.mTransform = mRoot->mWorldMatrix;
  // The size equals ProgressRecord::kReservedSize; the two constants have to stay the same.
  mReservedBlock.assign(kReservedBlockSize, 0);

  // Construction follows the table's order, while each mode is stored under its own index.
  for (int32_t index : kInterfaceConstructionOrder) mModes[index] = MakeInterface(index, this);
  mCurrentMode = mModes[kInterfaceEmpty].get();
  // No mode has this index, so comparisons with kInterfaceQuest fail and GetMode returns null for
  // it, although mCurrentMode already points at the empty mode.
  mCurrentModeIndex = kInterfaceCount;
  for (auto& mode : mModes) mode->Deactivate();

  mRoot->PostLoadTree();
  BindInterfaceObjects();

  SceneObject* sprite = CreateObject("sprite", MakeUniqueName("itemPickUp"), mRoot, false, nullptr);
  mCarried.sprite = dynamic_cast<SceneSprite*>(sprite);
  // The pointer is in world coordinates, the sprite in those of its parent mRoot.
  if (sprite != nullptr) sprite->PlaceAt(mRoot->WorldToLocal(ScenePoint(mPointerX, mPointerY)));
  ClearCarriedItem();

  mHintButtonShown = false;
  mSkipHover = false;
  mHintButtonLevel = 0;
  mSkipLevel = 0;
  mSkipGlowAlpha = 0;
  if (mSkipBlock != nullptr) {
    mSkipBlock->SetVisible(false);
    mSkipBlock->SetAlpha(0);
    // Home is the position the scene gave the block; it must be read before PlaceBlock first moves
    // it.
    mSkipHomeX = mSkipBlock->mBaseTransform.mPosition.mX;
    mSkipHomeY = mSkipBlock->mBaseTransform.mPosition.mY;
  }
  mSkipReady = false;
  if (mHintButton != nullptr) {
    mHintHomeX = mHintButton->mBaseTransform.mPosition.mX;
    mHintHomeY = mHintButton->mBaseTransform.mPosition.mY;
    // Lowered, as the skip block, until an update wants it: a game resumed
    // where there is no hint (the credits) never shows it.
    mHintButton->SetVisible(false);
    PlaceBlock(mHintButton, 0, mHintHomeX, mHintHomeY);
  }

  mSparkImage = GetGameImageByName("IMAGE_ROCKET_SPARK");
  if (mSparkImage != nullptr) {
    mSparkQuad.SetCentered(static_cast<float>(mSparkImage->GetCelWidth()),
                           static_cast<float>(mSparkImage->GetCelHeight()));
    mSparkCel = mSparkImage->GetCelRect(0, 0);
  }
  mHintChargePaused = true;

  LoadTaskList();
  FrontEndServices& frontEnd = GetFrontEndServices();
  // Before the saved game is loaded, which restores the hint bar.
  mHintBar.Bind(GetRoot(), frontEnd.GetDifficulty() != 0 ? 120000 : 30000);
  mHintBar.Reset();
  // Set before the game is loaded, so that whatever the loading opens finds the dialogs.
  SetDialogServices(GetInstalledScreenDialogServices());

  ChangeInterface("INT_EMPTY", "", "", "", "", false);

  bool loaded = false;
  // A game in progress whose file cannot be loaded starts over at the intro, just as a new one
  // does.
  if (frontEnd.IsGameInProgress()) loaded = LoadGame(frontEnd.GetPlayerName());
  if (!loaded) ChangeLocation("intro_main", "intro_main", false, 0.0f, 0.0f);

  // Must follow the test above: set earlier, a new game would look like one to resume.
  frontEnd.SetGameInProgress();
  mModes[kInterfaceQuest]->Refresh();
  mCarried.usedThisClick = false;
  mWrongItemRemark = 0;
  mHighlightCounter = 0;
  gPauseMenuOpen = false;
  mDebugObjects = false;
  mDebugButtons = false;
  mItemsInFlight = 0;
  frontEnd.SaveProfiles();
}

// The save comes first, while the modes with the inventory and the location still exist.
cGame::~cGame() {
  ClearHintAvatars();
  SaveGame(GetFrontEndServices().GetPlayerName());
  StopAllSounds();
  if (gApp != nullptr && gApp->GetSoundManager() != nullptr) gApp->GetSoundManager()->StopAllSounds();
  // Clears the current mode's references too, so it has to run before the modes and the location's
  // host are deleted.
  ForgetLocationObjects();
  for (auto& mode : mModes) mode.reset();
  mCurrentMode = nullptr;
  mPreviousHost.reset();
  mLocationHost.reset();
  // Withdraws only its own registration; a screen that has registered since keeps its pointers.
  if (GetGameScreen() == this) SetGameScreen(nullptr);
  if (gGame == this) gGame = nullptr;
}

SceneObject* cGame::FindInterfaceObject(const std::string& id) { return FindObjectUnder(id, mRoot); }

void cGame::BindInterfaceObjects() {
  mFakePanel = FindInterfaceObject("inv_fake");
  mInterfaceMonolog = FindInterfaceObject("monolog_baloon");
  mInterfaceMessage = FindInterfaceObject("message_baloon");
  mInventoryRoot = FindInterfaceObject("inventory_root");
  mLockCheckBox = FindInterfaceObject("chkInvLock");
  // The panel starts locked, which makes StepPanel pin it open.
  SetCheckBoxChecked(mLockCheckBox, true);
  // Serves both as the travel in units and as the number of updates a full slide takes; 0 turns
  // sliding off.
  mSlideDistance = mInventoryRoot != nullptr ? mInventoryRoot->GetIntProperty("_inventoryMoveDist") : 0;
  mInventoryMask = FindInterfaceObject("inv_mask");
  mHelpBalloon = FindInterfaceObject("help_baloon");
  mDoll = FindInterfaceObject("voodoo_doll");
  mSkipBlock = FindInterfaceObject("skip");
  mSkipChargeBar = FindInterfaceObject("bar_skip");
  mSkipButton = FindInterfaceObject("btn_skip");
  mSkipGlow = FindInterfaceObject("spr_skip_select");
  mHintButton = FindInterfaceObject("hint");
  mPanelMode = 0;
  mSlideAngle = 0.0f;
  mMonologBalloon = nullptr;
  mMessageBalloon = nullptr;
  mPhaseWon = 0;
  mSkipRequests = 0;
  mHintAllowed = 1;
  mMiniGameStatus = 0;
}

// One counter serves all bases, so two names made from different bases differ in their numbers as
// well.
std::string cGame::MakeUniqueName(const std::string& base) {
  ++mUniqueNameCounter;
  return FormatString("%s_%u", base.c_str(), mUniqueNameCounter);
}

// The range test also covers kInterfaceCount, the index held before the first mode change.
cInterface* cGame::GetMode(int32_t index) const {
  return index >= 0 && index < kInterfaceCount ? mModes[index].get() : nullptr;
}

SceneObject* cGame::GetLocationRoot() { return mLocationHost != nullptr ? mLocationHost->GetRoot() : nullptr; }

// Update clears both the ready flag and the requests, so a hover needs them raised again since
// then.
void cGame::UpdateSkipHover() {
  mSkipHover = mSkipReady && mSkipRequests > 0 && ControlContainsPoint(mSkipButton, mPointerX, mPointerY);
}

// With tutorials switched off the bar charges even while the pause flag is set.
bool cGame::IsHintChargePaused() const { return GetFrontEndServices().GetShowTutorials() && mHintChargePaused; }

// A doll with an effect still running does not count as shown.
bool cGame::IsDollShown() const {
  return mDoll != nullptr && mDoll->IsEffectivelyVisible() && mDoll->mCurrentEffect == nullptr;
}

bool cGame::HitTestObject(SceneObject* object, float x, float y) const {
  if (object == nullptr) return false;
  // The quad decides first with the exact point; the object's own test then gets whole
  // coordinates, 12.7 becoming 12.
  if (!object->GetWorldQuad().Contains(FloatPoint{x, y})) return false;
  return object->HitTest(static_cast<int32_t>(x), static_cast<int32_t>(y));
}

// ---- Update -----------------------------------------------------------------------

void cGame::Update() {
  // Read before anything runs, so that ApplyTutorialRules can tell that the balloon vanished
  // during this update.
  const bool helpWasVisible = mHelpBalloon != nullptr && mHelpBalloon->IsEffectivelyVisible();
  // A scene that wants the skip bar has to ask again in every update; without a request
  // UpdateSkipBar starts to lower it.
  mSkipRequests = 0;
  mHintAllowed = 1;
  mMiniGameStatus = 0;
  mSkipReady = false;
  mParticles.mTransform = mRoot->mWorldMatrix;

  // Stands ahead of the pause test, so a location transition goes on under the pause menu.
  StepLocationFade();
  mCarried.usedThisClick = false;

  // While paused only the interface scene is updated; the location, the tasks and the hint charge
  // stand still.
  if (gPauseMenuOpen) {
    cMenu::Update();
    return;
  }
  // A request made during a transition waits until the fade is over, and is then carried out once.
  if (mFadeState == 0 && mSaveAndQuitRequest) {
    SaveGame(GetFrontEndServices().GetPlayerName());
    GetFrontEndServices().StartScreenFade(4, 0);
    mSaveAndQuitRequest = false;
  }
  // The mode and both scenes come before the skip bar and hint button, which read the requests
  // raised here.
  if (mCurrentMode != nullptr) mCurrentMode->Tick();
  if (mLocationHost != nullptr) mLocationHost->Update();
  cMenu::Update();
  TickTaskList();
  UpdateSkipBar();
  UpdateHintButton();
  TickHintAvatars();
  mHintBar.Tick(IsHintChargePaused());
  mParticles.Update();
  mPulseGlows.mTransform = mRoot->mWorldMatrix;
  mPulseGlows.Update();

  if (GetFrontEndServices().GetDifficulty() != kHardDifficulty) {
    if (mHighlightCounter < kHighlightPeriod) {
      mHighlightCounter += kHighlightStep;
    } else {
      mHighlightCounter = 0;
      HighlightRandomObject();
    }
  }
  DetectPhaseWin();
  StepPanel();
  ApplyTutorialRules(helpWasVisible);
}

void cGame::DetectPhaseWin() {
  SceneObject* location = GetLocationRoot();
  if (location == nullptr || mFadeState != 0 || mPhaseWon != 0 || mCurrentMode == nullptr) return;
  if (!mCurrentMode->IsCompleted()) return;
  // Set before the variable and the event, so that anything they trigger already finds the win
  // recorded and it is not reported twice.
  mPhaseWon = 1;
  // For location "loc2_1" and phase "a" the variable is "loc2_1_ISPY_WIN_a".
  if (gSceneStateManager != nullptr) gSceneStateManager->SetIntVar(mLocationName + "_ISPY_WIN_" + mPhase, 1);
  // The variable's own event may have changed the location.
  if (SceneObject* root = GetLocationRoot()) root->DispatchEvent(SceneEvent(EVENT_WIN, mPhase), false);
}

void cGame::StepPanel() {
  // Skip requests outrank the lock and the flying items. Without them the panel is pinned open
  // when locked, while items fly, or outside INT_QUEST.
  if (mSkipRequests > 0) {
    mPanelMode = 1;
  } else if (IsCheckBoxChecked(mLockCheckBox) || mItemsInFlight > 0 || mCurrentModeIndex != kInterfaceQuest) {
    mPanelMode = 0;
  } else {
    mPanelMode = 2;
  }
  // In mode 1 with the pointer over the mask, SlideInventoryIn returns at once, so the panel rests
  // where it is until the pointer leaves.
  if (HitTestObject(mInventoryMask, mPointerX, mPointerY) || mPanelMode == 0) {
    SlideInventoryIn();
  } else {
    SlideInventoryOut();
  }
}

void cGame::ApplyTutorialRules(bool helpWasVisible) {
  SceneObject* location = GetLocationRoot();
  if (!mTutorialId.empty() && location != nullptr && mLocationName == "loc2_1" &&
      (mTutorialId == "tut14" || mTutorialId == "tut15")) {
    SceneObject* entry = location->FindObject("vkl1");
    // The object has to exist and be out of sight; a scene without it leaves the tutorial as it
    // is.
    if (entry != nullptr && !entry->IsEffectivelyVisible()) SetTutorial("tut16", false);
  }
  FrontEndServices& frontEnd = GetFrontEndServices();
  // Fetched again because SetTutorial may have run in between.
  location = GetLocationRoot();
  // Holds only in the update in which the help balloon went out of sight; the current tutorial is
  // then shown in both scenes.
  if (helpWasVisible && mHelpBalloon != nullptr && !mHelpBalloon->IsEffectivelyVisible() && !mTutorialId.empty() &&
      frontEnd.GetShowTutorials()) {
    if (location != nullptr) location->ShowTutorialTree(mTutorialId);
    mRoot->ShowTutorialTree(mTutorialId);
  }
  if (mHelpBalloon != nullptr && location != nullptr && HasVisibleOfType(location, kTypeDialogBalloon))
    mHelpBalloon->StartHideEffect();
}

// ---- Panel, hint button and skip bar ------------------------------------------------

namespace {

// Angle 0 puts the panel the full distance down, a quarter turn puts it in place. With distance
// 100, half of that turn leaves it about 71 units down.
void PlacePanel(SceneObject* panel, int32_t distance, float angle) {
  panel->mBaseTransform.mPosition = {0.0f, static_cast<float>(distance) * std::cos(angle)};
  panel->UpdateTransformTree();
}

}  // namespace

void cGame::SlideInventoryIn() {
  if (mPanelMode != 0 && mPanelMode != 2) return;
  // The step below divides by the distance, which is 0 when the inventory root is missing.
  if (mInventoryRoot == nullptr || mSlideDistance <= 0) return;
  mSlideAngle = std::min(mSlideAngle + kHalfPi / static_cast<float>(mSlideDistance), kHalfPi);
  PlacePanel(mInventoryRoot, mSlideDistance, mSlideAngle);
}

void cGame::SlideInventoryOut() {
  if (mPanelMode != 1 && mPanelMode != 2) return;
  if (mInventoryRoot == nullptr || mSlideDistance <= 0) return;
  // Takes back the same step as the slide in, so a slide can reverse midway without a jump.
  mSlideAngle = std::max(mSlideAngle - kHalfPi / static_cast<float>(mSlideDistance), 0.0f);
  PlacePanel(mInventoryRoot, mSlideDistance, mSlideAngle);
}

bool cGame::ModeHasHint() const { return mCurrentMode != nullptr && mCurrentMode->HasHint(); }

void cGame::UpdateHintButton() {
  // Not offered where pressing it could show nothing.
  const bool wanted = mHintButtonShown && mHintAllowed != 0 && ModeHasHint();
  if (StepBlockLevel(wanted, mHintButton, &mHintButtonLevel))
    PlaceBlock(mHintButton, mHintButtonLevel, mHintHomeX, mHintHomeY);
}

bool cGame::IsOnHintButtonPlace(float x, float y) const {
  if (mHintButton == nullptr || mHintButton->mParent == nullptr) return false;
  SceneObject* orb = mHintButton->FindObject("btnHint");
  if (orb == nullptr) return false;
  // A lowered block has sunk out of place: the point moves with it.
  const Matrix3x3& parent = mHintButton->mParent->mWorldMatrix;
  const FloatPoint now = parent.TransformPoint(mHintButton->mBaseTransform.mPosition);
  const FloatPoint home = parent.TransformPoint(FloatPoint{mHintHomeX, mHintHomeY});
  // With an untransformed parent, home y 500 and the block lowered to 650, a point at y 510 is
  // tested as 660.
  return orb->GetWorldQuad().Contains(FloatPoint{x + now.mX - home.mX, y + now.mY - home.mY});
}

void cGame::UpdateSkipBar() {
  // The glow needs 13 updates from 0 to 255, the last step being cut to 15.
  mSkipGlowAlpha = std::clamp(mSkipGlowAlpha + (mSkipHover ? 20 : -20), 0, 255);
  if (mSkipGlow != nullptr) mSkipGlow->SetAlpha(mSkipGlowAlpha);
  if (StepBlockLevel(mSkipRequests > 0, mSkipBlock, &mSkipLevel))
    PlaceBlock(mSkipBlock, mSkipLevel, mSkipHomeX, mSkipHomeY);
}

// ---- Random highlight -----------------------------------------------------------------

namespace {

// A sprite showing one of the frame pictures is no item to point at.
bool ShowsFramePicture(const SceneObject& object) {
  const auto* sprite = dynamic_cast<const SceneSprite*>(&object);
  // Objects that are no sprites, or have no image, pass as ordinary items.
  if (sprite == nullptr || sprite->mImage == nullptr) return false;
  const std::string& path = sprite->mImage->GetFilePath();
  return path == "data\\images\\interface\\ramka\\cross" || path == "data\\images\\interface\\ramka\\question";
}

}  // namespace

void cGame::CollectHighlightCandidates(SceneObject* object, std::vector<ConditionClick*>* out) {
  // An invisible object ends the search for its whole subtree.
  if (!object->IsEffectivelyVisible()) return;
  if (object->mTypeId == kTypeOnClick) {
    auto* click = dynamic_cast<ConditionClick*>(object);
    if (click != nullptr && !click->ContainsChangeLocation() && !click->IsNoHint() && !click->IsTutorialBlocked()) {
      const std::string& item = click->GetObjectName();
      // An empty name or "*" asks for no particular item; any other has to be in the quest
      // inventory, so that the player can already act on the place.
      const bool itemHeld = item.empty() || item == "*" || QuestInventoryHolds(item);
      SceneObject* context = click->GetScriptContext();
      if (itemHeld && context != nullptr && context->mTypeId == kTypeGameObject && !ShowsFramePicture(*context))
        out->push_back(click);
    }
  }
  for (SceneObject* child = object->FirstChild(); child != nullptr; child = child->NextSibling())
    CollectHighlightCandidates(child, out);
}

void cGame::HighlightRandomObject() {
  SceneObject* location = GetLocationRoot();
  if (location == nullptr || mCurrentModeIndex != kInterfaceQuest) return;
  // With layers present only the last one is searched, otherwise the whole location.
  SceneObject* start = mLocationHost->GetLayers().empty() ? location : mLocationHost->GetLayers().back();
  std::vector<ConditionClick*> candidates;
  CollectHighlightCandidates(start, &candidates);
  if (candidates.empty()) return;
  const int r = RandomNext15(gEffectRandomSeed);
  // Scales a 15-bit number to an index: with 5 candidates, 20000 gives 3 and the largest, 32767,
  // gives 4, so the index stays in range.
  const size_t chosen = candidates.size() * static_cast<size_t>(r) / 32768;
  StartSparkFlash(candidates[chosen]->GetScriptContext());
}

// ---- Drawing ------------------------------------------------------------------------

void cGame::Draw(Graphics* g) {
  const int32_t width = gApp != nullptr ? gApp->GetAppWidth() : mWidth;
  const int32_t height = gApp != nullptr ? gApp->GetAppHeight() : mHeight;
  g->SetDrawMode(0);
  g->SetColor(RgbaColor(0, 0, 0, 255));
  g->FillRect(0, 0, width, height);
  if (mPreviousHost != nullptr) mPreviousHost->Draw(*g);
  if (mLocationHost != nullptr) mLocationHost->Draw(*g);
  // During a transition the effects lie under the black and darken with the location, while the
  // interface drawn afterwards keeps its brightness. Otherwise they are drawn over the interface.
  if (mFadeState != 0) {
    DrawOwnEffects(*g);
    g->SetDrawMode(0);
    // Level 500 of 1000 gives alpha 127.
    g->SetColor(RgbaColor(0, 0, 0, static_cast<int32_t>(static_cast<float>(mFadeLevel) * 0.001f * 255.0f)));
    g->FillRect(0, 0, width, height);
  }
  cMenu::Draw(g);
  if (mFadeState == 0) DrawOwnEffects(*g);
  Font* font = GetGameFontByName("FONT_GENERAL");
  // Only the debug texts follow, so a missing font costs nothing else.
  if (font == nullptr) return;
  g->SetFont(font);
  g->SetColor(RgbaColor(255, 255, 255, 255));
  if (mExitZoneDebug) {
    const std::wstring text = L"You shall not pass";
    // Centred on x 550, whatever the text's width.
    g->DrawString(text, 550 - g->StringWidth(text) / 2, font->GetHeight());
  }
  if (gDebugMode) {
    g->DrawString(L"Debug mode", 20, 20);
    g->DrawString(StringToWide(mTutorialId), 20, 40);
  }
}

void cGame::DrawOwnEffects(Graphics& g) {
  mParticles.Draw(g);
  mPulseGlows.Draw(g);
}

}  // namespace Orvo
