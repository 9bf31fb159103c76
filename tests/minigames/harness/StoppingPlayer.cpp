// Counting a solver's inputs and ticks, and stopping it at the chosen one.

#include "tests/minigames/harness/StoppingPlayer.h"

namespace Orvo::mgtest {

void StoppingPlayer::StopIfDue() {
  if (mStopped || mPoint.midPress) return;
  if (mInputs >= mPoint.afterInputs && mTicksSinceInput >= mPoint.ticksAfter) {
    mStopped = true;
    throw SolverStopped{};
  }
}

void StoppingPlayer::Tick(int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    StopIfDue();
    mHost.Tick();
    if (mInputs >= mPoint.afterInputs) ++mTicksSinceInput;
  }
}

void StoppingPlayer::MouseMove(float x, float y) {
  StopIfDue();
  if (mPressed && mPoint.midPress && !mStopped && mInputs == mPoint.afterInputs && ++mMovesInPress == 2) {
    mStopped = true;
    throw SolverStopped{};
  }
  mHost.MouseMove(x, y);
}

void StoppingPlayer::MouseDown(float x, float y, int32_t clickCount) {
  StopIfDue();
  mHost.MouseDown(x, y, clickCount);
  mPressed = true;
  mMovesInPress = 0;
}

void StoppingPlayer::MouseUp(float x, float y, int32_t clickCount) {
  StopIfDue();
  mHost.MouseUp(x, y, clickCount);
  mPressed = false;
  ++mInputs;
  mTicksSinceInput = 0;
}

// A scene button pressed is an input like a click.
void StoppingPlayer::PressButton(const std::string& name) {
  StopIfDue();
  mHost.PressButton(name);
  ++mInputs;
  mTicksSinceInput = 0;
}

}  // namespace Orvo::mgtest
