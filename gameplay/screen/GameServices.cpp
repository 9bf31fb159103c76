// What scripts, scene objects, mini-games and dialogs ask of the game
// screen: the two speech balloons, remembered sounds, inventory edits and
// the item burst, journal pages and the journal button, tutorial steps,
// tasks, the dialogs opened from the game and the interface buttons.

#include <algorithm>
#include <cstdlib>
#include <numbers>

#include "app/AppBase.h"
#include "app/sound/SoundManager.h"
#include "gameplay/modes/Interface.h"
#include "gameplay/screen/Game.h"
#include "gameplay/screen/GameInventoryAccess.h"
#include "gameplay/screen/GameSceneObjects.h"
#include "scene/model/SceneObject.h"
#include "scene/model/SceneTextHelpers.h"
#include "scene/particles/ParticlePreset.h"
#include "scene/services/FrontEndServices.h"
#include "scene/services/GameLookups.h"
#include "scene/state/SceneStateManager.h"

namespace Orvo {

// ---- Balloons ------------------------------------------------------------------------

bool cGame::ShowDialogBalloon(const std::string& textPrefix, SceneObject* object) {
  // All three conditions are checked before anything is touched, so a false result leaves both
  // balloons as they were.
  if (object == nullptr || textPrefix.empty() || mMessageBalloon == nullptr) return false;
  BalloonFadeInAnew(mMessageBalloon);
  // The two arguments are in different spaces: the origin is the object's world position, while
  // the quad is in the object's own local space.
  BalloonShowAt(mMessageBalloon, textPrefix, object->GetWorldOrigin(), object->GetLocalQuad());
  if (mHelpBalloon != nullptr) mHelpBalloon->StartHideEffect();
  return true;
}

bool cGame::ShowMonolog(const std::string& textId) {
  if (textId.empty() || mMonologBalloon == nullptr) return false;
  // The id has two uses. If GetGameText finds a text for it, that text is shown directly; if the
  // result is empty, the id itself serves as the prefix of the balloon's texts.
  const std::wstring text = GetGameText(textId);
  // Asking again for the monolog already on screen counts as success but does not restart the
  // fade, so a script may repeat the call without making the balloon flicker.
  if (mMonologBalloon->IsEffectivelyVisible() && BalloonShows(mMonologBalloon, text, textId)) return true;
  BalloonFadeInAnew(mMonologBalloon);
  if (!text.empty()) {
    // The old prefix is emptied before the text is set, so the direct text has the last word and
    // an earlier prefix no longer matches in BalloonShows.
    BalloonSetTextPrefix(mMonologBalloon, "");
    BalloonSetText(mMonologBalloon, text);
  } else {
    BalloonSetTextPrefix(mMonologBalloon, textId);
  }
  // The quad is read after the text has been set, so any change of size the new text causes is
  // included when the two emitters are placed at its corners 3 and 2. Either emitter may be
  // absent.
  const SceneQuad quad = mMonologBalloon->GetLocalQuad();
  if (mMonologEmitters[0] != nullptr) mMonologEmitters[0]->PlaceAt(ScenePoint(quad.mCorners[3]));
  if (mMonologEmitters[1] != nullptr) mMonologEmitters[1]->PlaceAt(ScenePoint(quad.mCorners[2]));
  if (mHelpBalloon != nullptr) mHelpBalloon->StartHideEffect();
  return true;
}

// ---- Sounds --------------------------------------------------------------------------

namespace {

constexpr float kVolumeFloor = 0.001f;

void StartInstance(SoundInstance& instance, float volume, bool loop) {
  // A volume of 0.001 or less is not applied, and the instance keeps the volume it has. Passing 0
  // therefore means "leave the volume alone", not "play silently".
  if (volume > kVolumeFloor) instance.SetVolume(volume);
  instance.Play(loop, false);
}

}  // namespace

int32_t cGame::PlaySound(const std::string& name, float volume, bool resume, bool loop) {
  // A name has at most one record. The result is 1 when the sound plays or was already playing, 0
  // when the manager gives no instance, and -1 when there is no app or the name is unknown. A live
  // record keeps the volume and resume flag it was first stored with; a different volume passed
  // later serves only that start.
  auto record = std::find_if(mSounds.begin(), mSounds.end(), [&](const SoundRecord& r) { return r.name == name; });
  std::shared_ptr<SoundInstance> instance = record != mSounds.end() ? record->instance.lock() : nullptr;
  if (record != mSounds.end() && !instance) {
    // The sound manager took its instance back (its channels were emptied):
    // the sound is asked for afresh.
    mSounds.erase(record);
    // The erase invalidates the iterator. Setting it to end() also sends the call through the
    // creation branch below.
    record = mSounds.end();
  }
  if (record == mSounds.end()) {
    const int id = gApp != nullptr ? gApp->GetSoundIdByName(name) : -1;
    if (id < 0) return -1;
    SoundManager* manager = gApp->GetSoundManager();
    instance = manager != nullptr ? manager->GetSoundInstance(static_cast<unsigned>(id)).lock() : nullptr;
    if (!instance) return 0;
    mSounds.push_back(SoundRecord{instance, name, volume, resume});
  }
  // A sound that is still playing is not started over, so repeated calls do not cut it off.
  if (!instance->IsPlaying()) StartInstance(*instance, volume, loop);
  return 1;
}

void cGame::StopSound(const std::string& name) {
  auto record = std::find_if(mSounds.begin(), mSounds.end(), [&](const SoundRecord& r) { return r.name == name; });
  if (record == mSounds.end()) return;
  // The instance may already be gone, in which case there is nothing to stop or release, but the
  // record is erased all the same.
  if (const std::shared_ptr<SoundInstance> instance = record->instance.lock()) {
    if (instance->IsPlaying()) instance->Stop();
    instance->Release();
  }
  mSounds.erase(record);
}

void cGame::StopAllSounds() {
  for (SoundRecord& record : mSounds) {
    const std::shared_ptr<SoundInstance> instance = record.instance.lock();
    // Instances that have expired or were already released are skipped, so none is released twice.
    // The list is cleared only after the loop has visited every record.
    if (!instance || instance->IsReleased()) continue;
    instance->Stop();
    instance->Release();
  }
  mSounds.clear();
}

void cGame::PauseSounds() {
  for (SoundRecord& record : mSounds) {
    // The instances are stopped but not released and the records stay, because ResumeSounds needs
    // both. A sound without the resume flag stays silent until PlaySound asks for it again.
    if (const std::shared_ptr<SoundInstance> instance = record.instance.lock()) instance->Stop();
  }
}

void cGame::ResumeSounds() {
  for (SoundRecord& record : mSounds) {
    const std::shared_ptr<SoundInstance> instance = record.resume ? record.instance.lock() : nullptr;
    // The restart uses the recorded volume and always loops, whatever loop value PlaySound was
    // given, so the resume flag suits continuous sounds rather than single effects.
    if (instance && !instance->IsPlaying()) StartInstance(*instance, record.volume, true);
  }
}

void cGame::PlayModeSound(const std::string& soundId) {
  if (gApp == nullptr) return;
  // The lookup takes the name without its prefix. "SOUND_" has six characters, so "SOUND_click"
  // becomes "click", while "click" passes unchanged.
  const std::string name = soundId.starts_with("SOUND_") ? soundId.substr(6) : soundId;
  const int id = gApp->GetSoundIdByName(name);
  // This goes straight to the app and leaves no record in mSounds, so StopSound, PauseSounds and
  // ResumeSounds do not reach the sound.
  if (id >= 0) gApp->PlaySoundById(id);
}

// ---- Inventory for scripts -----------------------------------------------------------

bool cGame::ShowInventoryItem(const std::string& name, bool show) {
  if (mCurrentModeIndex != kInterfaceQuest) return false;
  mModes[kInterfaceQuest]->ShowItem(name, show);
  return true;
}

bool cGame::ReplaceInventoryItem(const std::string& name, const std::string& newName, const std::string& imageId,
                                 const std::string& helpTextId) {
  ScenePoint position;
  // The position is used only after a successful replacement, so a failed one plays no burst.
  if (!ReplaceInventoryCell(GetCurrentInventory(), name, newName, imageId, helpTextId, &position)) return false;
  PlayItemBurst(position.mX, position.mY);
  return true;
}

namespace {

bool HasItemMarks(int32_t modeIndex) { return modeIndex == kInterfaceQuest || modeIndex == kInterfacePare; }

}  // namespace

void cGame::SetItemMark(const std::string& name) {
  // The name is stored before the tests, so a mark requested in a mode without marks is still
  // known when ApplyTipsSetting later runs in a mode that has them.
  mMarkedItem = name;
  if (!GetFrontEndServices().GetShowTutorials() || !HasItemMarks(mCurrentModeIndex)) return;
  ShowInventoryItemMark(mCurrentMode, name);
}

void cGame::ClearItemMark() {
  // In a mode without marks nothing is hidden and the remembered name is kept as well.
  if (!HasItemMarks(mCurrentModeIndex)) return;
  HideInventoryItemMark(mCurrentMode);
  mMarkedItem.clear();
}

void cGame::PlayItemBurst(float x, float y) {
  ParticleShape still;
  still.type = ParticleShape::kPoint;
  ParticleShape at = still;
  at.f1 = x;
  at.f2 = y;
  constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
  const ParticleShape ring = ParticleShape::InitAlign(x, y, 1.0f, 0.0f, 0.1f, 3.0f, 0.0f, kTurn);
  const struct {
    const char* preset;
    int life;
    const ParticleShape* position;
  } kBursts[] = {{"bigbang_door_ray", 500, &at}, {"bigbang_door_spark0", 0, &ring}, {"bigbang_door_spark1", 0, &ring}};
  for (const auto& burst : kBursts) {
    ParticleEmitter* emitter = mParticles.GetFreeEmitter();
    // The bursts take emitters in table order, and the rest are dropped once none is free. With a
    // single free emitter only the ray appears.
    if (emitter == nullptr) return;
    emitter->Start(burst.life, 50.0f, FindParticlePreset(burst.preset), *burst.position, still, 1000, 500, 0);
  }
}

// ---- Journal ---------------------------------------------------------------------------

void cGame::AddJournalPage(const std::string& pageName, const std::string& phaseText, float x, float y,
                           const std::string& numberText, const std::string& showDustText) {
  bool known = false;
  // The loop does not stop at the match: it must also clear the current mark on every other page,
  // so that at most one page carries it.
  for (JournalPage& page : mJournalPages) {
    if (page.pageName == pageName) {
      AddPhase(&page.phases, phaseText);
      page.current = 1;
      known = true;
    } else {
      page.current = 0;
    }
  }

  SceneObject* fly = CreateObject("fly_item", MakeUniqueName("page_name"), mRoot, false, nullptr);
  if (fly != nullptr) {
    fly->SetInterListenerTree(this);
    fly->SetProperty("type", "fly_to_book");
    SceneObject* book = FindInterfaceObject("btnBook");
    // The flying item is created under mRoot, so both ends of its flight are converted from world
    // space to that parent's space. Without a book button the end equals the start.
    const ScenePoint from = mRoot->WorldToLocal(ScenePoint(x, y));
    const ScenePoint to = book != nullptr ? mRoot->WorldToLocal(book->GetWorldOrigin()) : from;
    LaunchFlyItem(fly, from, to);
    fly->PostLoadTree();
  }

  const int32_t number = std::atoi(numberText.c_str());
  const int32_t showDust = std::atoi(showDustText.c_str());
  // A known page has had its phase and current mark updated above, and the item has flown for it
  // too; its number and dust setting stay as first stored.
  if (known) return;
  JournalPage page{showDust, 1, number, pageName, std::string(), std::string()};
  AddPhase(&page.phases, phaseText);
  auto at = mJournalPages.end();
  // A numbered page goes directly behind the last page with a smaller number: with pages 1, 3 and
  // 5, page 4 stops at 3 and gives 1, 3, 4, 5. Text that is not a number makes atoi return 0, and
  // such a page goes to the end.
  if (number >= 1) {
    for (auto it = mJournalPages.begin(); it != mJournalPages.end(); ++it)
      if (it->number > 0 && it->number < number) at = std::next(it);
  }
  mJournalPages.insert(at, page);
}

void cGame::SetBookNewPage(bool newPage) {
  SceneObject* book = FindInterfaceObject("btnBook");
  SceneObject* bookNew = FindInterfaceObject("btnBookNewPage");
  // The two buttons replace each other, so if either is missing nothing is switched and no
  // variable is written.
  if (book == nullptr || bookNew == nullptr) return;
  if (newPage) {
    book->StartHideEffect();
    bookNew->SetVisible(true);
    bookNew->StartShowEffect();
    // Rewinding before playing makes the animation start from its beginning even if it was left
    // partway through earlier.
    bookNew->RewindAnimationTree(true);
    bookNew->PlayAnimationTree(true);
  } else if (!book->IsEffectivelyVisible()) {
    // Reached only while the plain button is not showing, so repeated calls do not restart its
    // fade.
    bookNew->StartHideEffect();
    book->SetVisible(true);
    book->StartShowEffect();
  }
  if (GetLocationRoot() != nullptr && gSceneStateManager != nullptr) {
    // The two variables are always written as opposites, 1 and 0 for a new page, and also when the
    // buttons did not need to change.
    gSceneStateManager->SetIntVar("install_btnBookNewPage", newPage ? 1 : 0);
    gSceneStateManager->SetIntVar("install_btnBook", newPage ? 0 : 1);
  }
}

// ---- Tutorial steps ---------------------------------------------------------------------

void cGame::SetTutorial(const std::string& id, bool force) {
  if (id == mTutorialId && !force) return;
  SceneObject* location = GetLocationRoot();
  // The old step must be hidden while mTutorialId still holds its id. Both the location and the
  // game screen's own tree may contain objects of a step, so each is told.
  if (!mTutorialId.empty()) {
    if (location != nullptr) location->HideTutorialTree(mTutorialId);
    mRoot->HideTutorialTree(mTutorialId);
  }
  // The id is stored even when tips are off. Progress thus goes on unseen, and ApplyTipsSetting
  // can show the right step once tips are turned on.
  mTutorialId = id;
  if (GetFrontEndServices().GetShowTutorials() && !mTutorialId.empty()) {
    if (location != nullptr) location->ShowTutorialTree(mTutorialId);
    mRoot->ShowTutorialTree(mTutorialId);
  }
}

void cGame::AdvanceTutorial(const std::string& newId, const std::string& expectedId, bool force) {
  if (GetFrontEndServices().GetShowTutorials()) {
    // With tips on, the player must be at the expected step; an empty expectedId accepts any. With
    // tips off, the steps are compared by number and may only go forward: from "tut12" a call for
    // "tut14" passes, as 12 is below 14, while one for "tut12" is refused.
    if (!expectedId.empty() && expectedId != mTutorialId) return;
  } else if (ParseTrailingNumber(mTutorialId) >= ParseTrailingNumber(newId)) {
    return;
  }
  SetTutorial(newId, force);
}

void cGame::AdvanceTutorialExcept(const std::string& newId, const std::string& expectedId,
                                  const std::string& alternativeId, bool force) {
  if (GetFrontEndServices().GetShowTutorials()) {
    // The call is refused only when both ids are given and the current step is neither of them.
    // Leaving one id empty lifts the check altogether.
    if (!expectedId.empty() && !alternativeId.empty() && mTutorialId != expectedId && mTutorialId != alternativeId)
      return;
  } else if (ParseTrailingNumber(mTutorialId) >= ParseTrailingNumber(newId)) {
    return;
  }
  SetTutorial(newId, force);
}

namespace {

// The first check box of every tutorial balloon below the object.
void SetTutorialCheckBoxes(SceneObject* object, bool checked) {
  if (object->mTypeId == kTypeTutorialBalloon) {
    for (SceneObject* child = object->FirstChild(); child != nullptr; child = child->NextSibling()) {
      if (child->mTypeId == kTypeCheckBox) {
        SetCheckBoxChecked(child, checked);
        // Only the first check box directly under a balloon is set; the recursion below still
        // descends into all children, so nested balloons are found too.
        break;
      }
    }
  }
  for (SceneObject* child = object->FirstChild(); child != nullptr; child = child->NextSibling())
    SetTutorialCheckBoxes(child, checked);
}

}  // namespace

void cGame::ApplyTipsSetting() {
  // The id is unchanged, so without force SetTutorial would return at once. Forced, it hides the
  // step and shows it again only if tips are on.
  SetTutorial(mTutorialId, true);
  const bool tips = GetFrontEndServices().GetShowTutorials();
  // A ticked box means tips are off, hence the negated value.
  SetTutorialCheckBoxes(mRoot, !tips);
  if (SceneObject* location = GetLocationRoot()) SetTutorialCheckBoxes(location, !tips);
  if (!HasItemMarks(mCurrentModeIndex)) return;
  if (tips) {
    ShowInventoryItemMark(mCurrentMode, mMarkedItem);
  } else {
    HideInventoryItemMark(mCurrentMode);
    mMarkedItem.clear();
  }
}

void cGame::OnCheckBoxChange(const std::string& name, bool checked) {
  if (!name.starts_with("tut_check_")) return;
  FrontEndServices& frontEnd = GetFrontEndServices();
  // Same inversion as in SetTutorialCheckBoxes: ticking the box turns tips off. The setting must
  // change before SetTutorial, which reads it.
  frontEnd.SetShowTutorials(!checked);
  SetTutorial(mTutorialId, true);
  if (frontEnd.GetShowTutorials()) {
    SetItemMark(mMarkedItem);
  } else if (HasItemMarks(mCurrentModeIndex)) {
    HideInventoryItemMark(mCurrentMode);
    mMarkedItem.clear();
  }
}

// ---- Hints ---------------------------------------------------------------------------------

void cGame::EnableHintCharge() {
  mHintChargePaused = false;
  if (GetFrontEndServices().GetShowTutorials()) mHintBar.ChargeNearlyFull();
}

void cGame::RequestSaveAndQuit() {
  GetFrontEndServices().SetGameCompleted();
  // Completion is reported at once, but saving and quitting are only requested through this flag.
  mSaveAndQuitRequest = true;
}

void cGame::SpendHint() {
  if (gApp != nullptr) gApp->PlaySoundByName("BTN_HINT");
  mHintBar.Spend();
}

// ---- Dialogs and interface buttons -------------------------------------------------------

void cGame::PrepareForDialog() {
  if (SceneObject* location = GetLocationRoot()) location->PauseTree();
  if (gSceneStateManager == nullptr) return;
  // The cursor is pushed before it is replaced, so what is kept is the game's cursor and not the
  // dialog's.
  gSceneStateManager->PushCursor();
  gSceneStateManager->SetTooltipText(L"");
  gSceneStateManager->SetCursor("cursor_regular", false);
  gSceneStateManager->ShowCursor(true);
}

void cGame::OpenGameMenu(bool suppress) {
  // These tests guard only this entry. OnButtonClick calls OpenPauseMenu directly and does not
  // pass through them.
  if (suppress || gPauseMenuOpen || mCurrentModeIndex == kInterfaceAnim) return;
  // Not over the journal, the map or the options: "continue" would resume
  // the location behind them.
  if (mDialogServices != nullptr && mDialogServices->IsDialogUp()) return;
  OpenPauseMenu();
}

void cGame::OpenPauseMenu() {
  // Only the pause menu stops the remembered sounds; PrepareForDialog does not, so they play on
  // under the map and the journal.
  PauseSounds();
  PrepareForDialog();
  if (mDialogServices != nullptr) mDialogServices->OpenDialog(*this, GameDialog::kPauseMenu);
  gPauseMenuOpen = true;
}

void cGame::OpenMap() {
  PrepareForDialog();
  if (mDialogServices != nullptr) mDialogServices->OpenDialog(*this, GameDialog::kMap);
}

void cGame::OnButtonClick(const std::string& name) {
  if (IsDollShown()) return;
  // Both scene trees hear of the click before the built-in action runs, for every button name.
  mRoot->ButtonClickedTree(name);
  if (SceneObject* location = GetLocationRoot()) location->ButtonClickedTree(name);
  if (name == "btnHint") {
    // A mode without a hint (the slides, the empty mode) keeps the charge.
    if (mHintBar.IsReady() && ModeHasHint()) {
      SpendHint();
      ShowHint();
    }
  } else if (name == "btnBook" || name == "btnBookNewPage") {
    DropCarriedItem();
    if (gApp != nullptr) gApp->PlaySoundByName("BTN_BOOK");
    // Opening the journal counts as seeing the new page, so the plain book button comes back.
    SetBookNewPage(false);
    PrepareForDialog();
    if (mDialogServices != nullptr) mDialogServices->OpenDialog(*this, GameDialog::kJournal);
    AdvanceTutorial("tut14", "tut12", false);
    // The book and map branches return, so the current mode is not told of those clicks. Hint,
    // menu and all other names go on to OnPanelButton.
    return;
  } else if (name == "btnMap") {
    if (SceneObject* map = FindInterfaceObject("btnMap")) {
      map->StopAnimationTree(true);
      map->RewindAnimationTree(true);
    }
    OpenMap();
    return;
  } else if (name == "btnMenu") {
    OpenPauseMenu();
  }
  if (mCurrentMode != nullptr) mCurrentMode->OnPanelButton(name);
}

}  // namespace Orvo
