// The mini-game base: attributes, the status machine with the skip timer and
// the win sequence, activation, saved status, input and visibility. Set-up
// and drawing are in BaseGameSetup.cpp.

#include "sceneobjects/minigame/SceneBaseGame.h"

#include "core/util/StringUtils.h"
#include "scene/files/AnimationContainer.h"
#include "scene/host/AnimationCore.h"
#include "scene/model/SceneTextHelpers.h"
#include "scene/particles/ParticleSystem.h"
#include "scene/script/SceneEvent.h"
#include "scene/services/MiniGameServices.h"
#include "scene/services/PointerServices.h"
#include "scene/state/SceneStateManager.h"
#include "scene/util/DebugConsole.h"
#include "sceneobjects/controls/SceneButton.h"

namespace Orvo {

namespace {

// Moves a mini-game from idle through active and won to finished, one status test per update.
// While active it counts up the time until a skip is allowed; after a win it waits out the effect
// delay and then the win time before finishing. Status, skip time and the told-win mark are also
// written to properties, from which RestoreBase rebuilds them after a load. Buttons, presses, keys
// and visibility changes act on the same status, and the shared skip bar, skip button and hints
// are reached through MiniGameServices.
constexpr int32_t kKeyE = 69;
constexpr int32_t kKeyS = 83;
// Turns milliseconds into a fraction of the skip bar: 30 000 ms gives 0.5 and 60 000 ms a full
// bar.
constexpr float kPerSkipMs = 0.000016666667f;

bool IsOneOrTrue(const std::string& value) { return value == "1" || value == "true"; }
bool IsZeroOrFalse(const std::string& value) { return value == "0" || value == "false"; }

int32_t ParseWholeOrZero(const std::string& value) {
  int number = 0;
  ParseInt(value, &number);
  return number;
}

}  // namespace

SceneBaseGame::SceneBaseGame(AnimationCore* owner, bool init) : SceneSprite(owner, false) {
  if (init) InitObject();
}

SceneBaseGame::~SceneBaseGame() = default;

bool SceneBaseGame::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "_bModal") {
    // The mode is kept as a number, so a value such as "2" is stored as it is and not reduced to a
    // flag.
    mModal = IsOneOrTrue(value) ? 1 : IsZeroOrFalse(value) ? 0 : ParseWholeOrZero(value);
  } else if (name == "_sActivateVar") {
    mActivateVar = value;
  } else if (name == "_iActivateValue") {
    mActivateValue = ParseWholeOrZero(value);
  } else if (name == "_bClip") {
    // This flag and the ones below change in one direction only: "_bClip" can switch clipping on
    // but a later "0" does not switch it off. The name still counts as handled, so the base class
    // does not see it.
    if (IsOneOrTrue(value)) mClipChildren = true;
  } else if (name == "_bWinClose") {
    if (IsZeroOrFalse(value)) mCloseOnWin = false;
  } else if (name == "_iWinTime") {
    mWinTime = ParseWholeOrZero(value);
  } else if (name == "_iEffectTime") {
    mWinEffectDelay = ParseWholeOrZero(value);
  } else if (name == "_bWinEffect") {
    if (IsZeroOrFalse(value)) mWinEffect = false;
  } else if (name == "_bHideInventory") {
    if (IsZeroOrFalse(value)) mHideInventory = false;
  } else if (name == "_bBorderOnTop") {
    if (IsZeroOrFalse(value)) mBorderOnTop = false;
  } else {
    return SceneSprite::SetAttribute(name, value);
  }
  return true;
}

void SceneBaseGame::SetQuestionButtonState(int32_t state, bool transition) {
  // The cast gives null when there is no button or it is of another class, and the call then does
  // nothing. SetState takes the opposite sense of transition.
  if (auto* button = dynamic_cast<SceneButton*>(mQuestionButton)) button->SetState(state, !transition);
}

void SceneBaseGame::Update(float dt) {
  SceneSprite::Update(dt);
  // The order decides when a win is noticed: a win reached in StepGame is seen by UpdateBase in
  // the same update if the step comes first, otherwise one update later.
  if (mStepBeforeBase) {
    StepGame(dt);
    UpdateBase();
  } else {
    UpdateBase();
    StepGame(dt);
  }
}

// Without its panel the skip button cannot reach an active game: the
// content is at fault, and the log says which game. The effect scenes and
// the credits are never won and carry no panel.
void SceneBaseGame::LogMissingPanel() {
  if (mNoPanelLogged || mQuestionPanel != nullptr || mStatus != kMiniGameActive) return;
  // This is a range test, so it depends on the order of the type constants between these two.
  if (mTypeId >= kTypeGameDebris && mTypeId <= kTypeGameCredits) return;
  if (GetMiniGameServices() == nullptr || !IsEffectivelyVisible()) return;
  // Set only once the message is really due, so a game that is still hidden can report later.
  mNoPanelLogged = true;
  DebugLog("SceneBaseGame %s: no question panel \"%s_btnQuestion\"; the skip button cannot end this game", mId, mId);
}

void SceneBaseGame::UpdateBase() {
  // An object of the plain base type without a panel never changes status here; derived types go
  // on without one.
  if (mTypeId == kTypeMiniGameBase && mQuestionPanel == nullptr) return;
  MiniGameServices* game = GetMiniGameServices();
  switch (mStatus) {
    case kMiniGameIdle: {
      int32_t value = 0;
      if (gSceneStateManager != nullptr) gSceneStateManager->GetIntVar(mActivateVar, &value);
      // A game with no variable starts at its first update. Otherwise the value must reach the
      // threshold: with a threshold of 2, both 2 and 3 start it.
      if (mActivateVar.empty() || value >= mActivateValue) Activate(false);
      break;
    }
    case kMiniGameActive:
      LogMissingPanel();
      // The null test also covers CountSkipTime, which uses the services without a test of its
      // own.
      if (game != nullptr && (mHideInventory || mChargeSkipWithInventory)) CountSkipTime();
      if (IsWon()) Win();
      break;
    case kMiniGameWon:
      if (game != nullptr) game->SetHintAllowed(false);
      if (mWinEffectDelay > 0 && !mWinEffectDone) {
        mWinEffectTimer += 10;
        // The comparison is strict: a delay of 500 starts the effect on the 51st update, at 510.
        // The win timer only begins on the update after that.
        if (mWinEffectTimer > mWinEffectDelay) StartWinEffect();
      } else {
        mWinTimer += 10;
        if (mWinTimer > mWinTime) {
          // The win goes out before Finish, so listeners hear it ahead of the close event. It is
          // left out if OnGameSaving has already told it.
          if (!mWinTold) DispatchEvent(SceneEvent(EVENT_WIN, std::string()), false);
          Finish();
        }
      }
      break;
    default: break;
  }
}

void SceneBaseGame::CountSkipTime() {
  MiniGameServices& game = *GetMiniGameServices();
  game.CountSkipRequest();
  game.SetHintAllowed(false);
  game.SetMiniGameStatus(kMiniGameActive);
  // Once the time is full, only the ready mark and the bar are renewed; the button is switched on
  // just in the step that crosses the limit, further down.
  if (mSkipTime >= kSkipReadyTime) {
    game.SetSkipReady(true);
    game.SetSkipBar(1.0f);
    return;
  }
  mSkipTime += 10;
  // Written at every step, so that a game loaded again goes on from the time already earned.
  SetIntProperty("_iSkipTime", mSkipTime);
  if (mSkipTime >= kSkipReadyTime) {
    game.UpdateSkipHover();
    game.SetSkipButton(1, true, 255);
    game.SetSkipBar(1.0f);
    game.SetSkipReady(true);
  } else {
    game.SetSkipBar(static_cast<float>(mSkipTime) * kPerSkipMs);
  }
}

void SceneBaseGame::Activate(bool immediate) {
  mStatus = kMiniGameActive;
  SetProperty("GameStatus", "active");
  MiniGameServices* game = GetMiniGameServices();
  if (game != nullptr) {
    game->SetSkipBar(static_cast<float>(mSkipTime) * kPerSkipMs);
    game->SetSkipButton(0, false, 128);
  }
  // Without a panel the game is active all the same; only the hint lock and the question button
  // are left out.
  if (mQuestionPanel == nullptr) return;
  if (game != nullptr) game->SetHintAllowed(false);
  SetQuestionButtonState(1, true);
  mQuestionPanel->SetVisible(true);
  if (immediate) {
    mQuestionPanel->SetBaseColor(RgbaColor(255, 255, 255, 255));
  } else {
    mQuestionPanel->StartShowEffect();
  }
}

void SceneBaseGame::Win() {
  // The status changes before OnWin runs, so the game's hook already finds itself in the won
  // state.
  mStatus = kMiniGameWon;
  SetProperty("GameStatus", "win");
  mWinTold = false;
  // The saved mark goes with the flag; if it stayed from an earlier win, a load would restore it
  // and this win would not be told.
  RemoveProperty(*this, "_bWinTold");
  // A delay of 0 starts the effect at once; a positive one is left to UpdateBase.
  if (mWinEffectDelay == 0) StartWinEffect();
  mWinTimer = 0;
  OnWin();
  if (mQuestionPanel == nullptr) return;
  if (MiniGameServices* game = GetMiniGameServices()) {
    game->ResetSkipRequests();
    game->SetMiniGameStatus(kMiniGameWon);
  }
  SetQuestionButtonState(0, false);
  mQuestionPanel->StartHideEffect();
}

void SceneBaseGame::StartWinEffect() {
  // Set before the ways out below, because UpdateBase waits for it when there is a delay: with the
  // effect switched off or no free emitter, the win must still reach its end.
  mWinEffectDone = true;
  if (!mWinEffect) return;
  PlaySoundByName("WINMINIGAME");
  MiniGameServices* game = GetMiniGameServices();
  cParticleSystem* system = game != nullptr ? game->GetParticleSystem() : nullptr;
  ParticlePreset* preset = FindParticlePreset("fall_spark0");
  ParticleEmitter* emitter = system != nullptr && preset != nullptr ? system->GetFreeEmitter() : nullptr;
  if (emitter == nullptr) return;
  const SceneQuad world = QuadToWorld(mGameArea);
  Matrix3x3 inverse;
  system->mTransform.Inverse(&inverse);
  // The emitter works in the particle system's space, so the area's corners go from world space
  // through the inverse of the system's transform. The minimum and maximum below keep the box
  // ordered even if that transform flips an axis.
  const FloatPoint a = inverse.TransformPoint(world.mCorners[0]);
  const FloatPoint b = inverse.TransformPoint(world.mCorners[2]);
  ParticleShape box;
  box.type = ParticleShape::kBox;
  box.f1 = std::min(a.mX, b.mX);
  box.f2 = std::min(a.mY, b.mY);
  box.f3 = std::max(a.mX, b.mX);
  box.f4 = std::max(a.mY, b.mY);
  ParticleShape fall;
  fall.SetLine(0.0f, 0.0f, 0.0f, 0.5f);
  const float width = world.mCorners[1].mX - world.mCorners[0].mX;
  const float height = world.mCorners[3].mY - world.mCorners[0].mY;
  // The second argument grows with the area in world units: 800 x 600 gives 480.
  emitter->Start(2000, width * 0.001f * height, preset, box, fall, 500, 500, 0);
}

void SceneBaseGame::SendClose() {
  DispatchEvent(SceneEvent(EVENT_CLOSE, mId), false);
  StartHideEffect();
}

void SceneBaseGame::Finish() {
  mStatus = kMiniGameFinished;
  if (MiniGameServices* game = GetMiniGameServices()) game->SetHintAllowed(true);
  SetProperty("GameStatus", "finish");
  // With closing switched off, the game stays on screen in its finished state and no close event
  // is sent.
  if (mCloseOnWin) SendClose();
}

// Every store of the location is a way out of it (a leave, the menu, a quit,
// the save after entering a location). A game left during its closing
// animation plays it again at the next visit, and only then would its win
// be told: a room left at once after its win or skip would not count until
// it was entered again and waited for. So the win is told now, once; the
// visit after still shows the closing animation and finishes.
void SceneBaseGame::OnGameSaving() {
  if (mStatus == kMiniGameWon && !mWinTold) {
    // The flag is set before the event goes out, so a save started by a listener cannot tell the
    // win twice.
    mWinTold = true;
    SetProperty("_bWinTold", "1");
    DispatchEvent(SceneEvent(EVENT_WIN, std::string()), false);
  }
  SceneSprite::OnGameSaving();
}

void SceneBaseGame::OnLoaded() {
  SceneSprite::OnLoaded();
  // A game that keeps its status skips the base values only; its own state is restored either way.
  if (!mKeepStatusOnLoad) RestoreBase();
  RestoreGame();
}

void SceneBaseGame::RestoreBase() {
  const std::string saved = GetProperty(*this, "GameStatus");
  // Absent or unknown text reads as idle, so a game without a saved status waits for its
  // activation again.
  mStatus = saved == "win"      ? kMiniGameWon
            : saved == "active" ? kMiniGameActive
            : saved == "finish" ? kMiniGameFinished
                                : kMiniGameIdle;
  mSkipTime = GetIntProperty("_iSkipTime");
  mWinTold = mStatus == kMiniGameWon && GetProperty(*this, "_bWinTold") == "1";
  MiniGameServices* game = GetMiniGameServices();
  // If the services already report an active game, the shared bar and button are left as they are.
  // An idle game does not touch them either.
  if (game != nullptr && game->GetMiniGameStatus() != kMiniGameActive) {
    if (mStatus == kMiniGameActive) {
      game->SetMiniGameStatus(kMiniGameActive);
      if (mSkipTime < kSkipReadyTime) {
        game->SetSkipBar(static_cast<float>(mSkipTime) * kPerSkipMs);
        game->SetSkipButton(0, false, 128);
      } else {
        game->SetSkipButton(1, true, 255);
        game->SetSkipBar(1.0f);
        game->SetSkipReady(true);
      }
    } else if (mStatus != kMiniGameIdle) {
      game->SetMiniGameStatus(mStatus);
      game->SetSkipButton(0, false, 0);
      game->SetSkipBar(0.0f);
    }
  }
  if (mQuestionPanel == nullptr) return;
  const bool active = mStatus == kMiniGameActive;
  SetQuestionButtonState(active ? 1 : 0, active);
  mQuestionPanel->SetVisible(active);
}

bool SceneBaseGame::MouseDown(int32_t x, int32_t y, int32_t clickCount) {
  // The game's own pieces get the press first, so the closing rule below applies only to a press
  // they do not take.
  if (PressGame(x, y, clickCount)) return true;
  // While an effect runs, the press is neither used nor swallowed, so a second press cannot send
  // the close event again during the hide effect.
  if (mCurrentEffect != nullptr) return false;
  // A won game is left out because Finish closes it by itself at the end of the win sequence.
  if (IsInGameArea(x, y) || mManualClose || !IsModal() || mStatus == kMiniGameWon) return false;
  SendClose();
  return true;
}

bool SceneBaseGame::IsInGameArea(int32_t x, int32_t y) const {
  return mGameArea.Contains(WorldToLocal(ScenePoint(static_cast<float>(x), static_cast<float>(y))));
}

bool SceneBaseGame::MouseDownFallback(int32_t x, int32_t y, int32_t /*clickCount*/) {
  MiniGameServices* game = GetMiniGameServices();
  const PointerServices* pointer = GetPointerServices();
  // The help is shown only with an empty hand. With an item carried, the press on an idle game is
  // not taken and false is returned.
  if (mStatus == kMiniGameIdle && game != nullptr && pointer != nullptr && pointer->GetCarriedItemName().empty()) {
    if (IsInGameArea(x, y)) {
      game->ShowMonolog(GetProperty(*this, "_sActivateHelp"));
      return true;
    }
  }
  return mStatus == kMiniGameActive;
}

void SceneBaseGame::OnButtonClicked(const std::string& name) {
  if (mQuestionPanel == nullptr || mStatus != kMiniGameActive) return;
  if (name == "btn_skip") {
    Skip();
  } else if (mQuestionButton != nullptr && name == mQuestionButton->mId) {
    if (MiniGameServices* game = GetMiniGameServices()) game->ShowMonolog(GetProperty(*mQuestionPanel, "hintID"));
  }
}

void SceneBaseGame::KeyUp(int32_t keyCode) {
  const MiniGameServices* game = GetMiniGameServices();
  if (game == nullptr || !game->IsDebugMode()) return;
  if (keyCode == kKeyE && (mStatus == kMiniGameIdle || mStatus == kMiniGameActive)) Skip();
  // One millisecond short of the limit, so that the next counted step crosses it and switches the
  // button on; a full value would take the early return in CountSkipTime, which leaves the button
  // alone.
  if (keyCode == kKeyS && mStatus == kMiniGameActive && mSkipTime < kSkipReadyTime) mSkipTime = kSkipReadyTime - 1;
}

void SceneBaseGame::SetVisible(bool visible) {
  // Ignoring a repeated value keeps a second show from pushing the layer twice or loading the
  // state again.
  if (mBaseTransform.mVisible == visible) return;
  SceneSprite::SetVisible(visible);
  // Read after the base call, and it can differ from the argument: a game made visible under a
  // hidden parent is still not shown.
  const bool shown = IsEffectivelyVisible();
  if (IsModal()) {
    if (AnimationCore* host = GetOwner()) {
      if (shown) {
        host->PushLayer(this);
      } else {
        host->PopLayer(this);
      }
    }
    const AnimationContainer* container = GetContainer();
    // During a restore the container is already handling the state, so a change of visibility must
    // not load or save it in between.
    if (container == nullptr || !container->IsRestoring()) {
      if (shown) {
        LoadStateTree();
      } else {
        SaveStateTree();
      }
    }
  }
  // Sounds follow what is really shown, for modal and other games alike.
  if (shown) {
    StartLoopSoundsTree();
  } else {
    StopLoopSoundsTree();
  }
}

}  // namespace Orvo
