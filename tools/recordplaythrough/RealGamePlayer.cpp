// The solvers' moves made on the real game through the recorded demo.

#include "tools/recordplaythrough/RealGamePlayer.h"

#include <cmath>

#include "gameplay/screen/Game.h"
#include "platform/window/Messages.h"
#include "scene/host/AnimationCore.h"
#include "scene/model/SceneObject.h"

namespace silva_record {

namespace {

int32_t Pixel(float v) { return static_cast<int32_t>(std::lround(v)); }

}  // namespace

Orvo::SceneObject* RealGamePlayer::Find(const std::string& id) const {
  if (Orvo::gGame == nullptr || Orvo::gGame->mLocationHost == nullptr) return nullptr;
  return Orvo::gGame->mLocationHost->FindObject(id);
}

Orvo::SceneBaseGame* RealGamePlayer::Game() const {
  return Orvo::gGame != nullptr ? Orvo::mgtest::FindMiniGame(Orvo::gGame->GetLocationRoot()) : nullptr;
}

// The solvers look at the game right after a move of the mouse, as the
// harness hands it over at once; here it reaches the game when the next
// update runs, so each move runs that update.
void RealGamePlayer::MouseMove(float x, float y) {
  mDriver.Pointer(platform::WM_MOUSEMOVE, Pixel(x), Pixel(y));
  mDriver.Wait(1);
}

void RealGamePlayer::MouseDown(float x, float y, int32_t clickCount) {
  mDriver.Pointer(clickCount >= 2 ? platform::WM_LBUTTONDBLCLK : platform::WM_LBUTTONDOWN, Pixel(x),
                  Pixel(y));
  mDriver.Wait(1);
}

void RealGamePlayer::MouseUp(float x, float y, int32_t /*clickCount*/) {
  mDriver.Pointer(platform::WM_LBUTTONUP, Pixel(x), Pixel(y));
  mDriver.Wait(1);
}

void RealGamePlayer::PressButton(const std::string& name) {
  Orvo::SceneObject* button = Find(name);
  if (button == nullptr && Orvo::gGame != nullptr) button = Orvo::gGame->FindObject(name);
  if (button == nullptr) throw WalkError{"no button \"" + name + "\""};
  Click(CentreOf(*button).mX, CentreOf(*button).mY);
}

}  // namespace silva_record
