// The dialog host over the game's application object.

#include "frontend/app/GameDialogHost.h"

#include "frontend/app/GameApp.h"
#include "frontend/loading/GameSoundIds.h"
#include "gameplay/screen/Game.h"
#include "render/graphics/Graphics.h"
#include "scene/services/FrontEndServices.h"
#include "scene/state/SceneStateManager.h"

namespace Orvo {

namespace {
constexpr int32_t kCursorKindHidden = 12;
constexpr int32_t kCursorKindArrow = 0;
}  // namespace

void GameDialogHost::AddDialogWithId(int32_t id, Dialog* dialog) { mApp.AddDialogWithId(id, dialog); }

bool GameDialogHost::KillDialogById(int32_t id) { return mApp.KillDialogById(id); }

Dialog* GameDialogHost::GetDialog(int32_t id) { return mApp.GetDialog(id); }

int32_t GameDialogHost::GetAppWidth() { return mApp.GetAppWidth(); }

int32_t GameDialogHost::GetAppHeight() { return mApp.GetAppHeight(); }

// Each matrix goes as the address of its first element, in the order world, projection, view: the
// view matrix comes last.
void GameDialogHost::SetDrawingMatrices(Graphics& g) {
  g.SetImageMatrices(&mApp.mWorldMatrix.m[0][0], &mApp.mProjectionMatrix.m[0][0], &mApp.mViewMatrix.m[0][0]);
}

// One refusal is enough, since each leaves a single mode: with windowed refused only full screen
// remains, and the other way round. The options dialog hides its full-screen group on this answer.
bool GameDialogHost::IsWindowModeForced() { return mApp.mWindowedRefused || mApp.mFullScreenRefused; }

// The fixed arguments ask for 3D and leave an unchanged mode alone. The options dialog passes its
// box negated, so a ticked full-screen box arrives here as false.
void GameDialogHost::SwitchScreenMode(bool windowed) { mApp.SwitchScreenMode(windowed, true, false); }

void GameDialogHost::SetCustomCursor(bool on) {
  // The overlay draws the scene's cursor by this flag: left as it was, the
  // drawn cursor would show beside the system one, or neither would show.
  gUseCustomCursors = on;
  mApp.SetCursorKind(on ? kCursorKindHidden : kCursorKindArrow);
  mApp.SetCustomCursors(on);
  // The scene's cursor goes back to the regular one whether the drawn cursor was turned on or off.
  if (gSceneStateManager != nullptr) gSceneStateManager->SetCursor("cursor_regular", false);
}

void GameDialogHost::PlayClickSound() {
  // Looked up at each click rather than kept; a handle of 0 is taken as no sound, and the click is
  // then silent.
  const int32_t sound = GetGameSoundHandle(kSoundButtonClick);
  if (sound != 0) mApp.PlaySoundById(sound);
}

void GameDialogHost::SetSfxVolume(double volume) { mApp.SetSfxVolume(volume); }

void GameDialogHost::SetMusicVolume(double volume) { mApp.SetMusicVolume(volume); }

void GameDialogHost::SetAmbientVolume(double volume) { mApp.SetAmbientVolume(volume); }

void GameDialogHost::SwitchMusic(int32_t track) { mApp.SwitchMusic(track); }

void GameDialogHost::StartScreenFade(int32_t screen, int32_t parameter) { mApp.StartScreenFade(screen, parameter); }

// No fade counts as done, which is also the answer before GameApp has its screen switch. A fade in
// any state but kFadeDone, darkening included, is still running.
bool GameDialogHost::IsScreenFadeDone() {
  const CFade* fade = mApp.GetFade();
  return fade == nullptr || fade->mState == kFadeDone;
}

void GameDialogHost::ApplyTipsSetting() {
  if (gGame != nullptr) gGame->ApplyTipsSetting();
}

}  // namespace Orvo
