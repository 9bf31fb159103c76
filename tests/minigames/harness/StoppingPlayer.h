#pragma once

// A player that stops a solver at a chosen moment of its play: after its
// n-th input (a press and release, or a scene button), some ticks later, or in the middle of
// a press (between the press and its release, once the pointer moved). It
// forwards every call to the host until then; at that moment the next call
// throws SolverStopped, before it reaches the game, so the test can leave
// the location there and let a fresh solver finish from what comes back.

#include <cstdint>
#include <string>

#include "tests/minigames/harness/MiniGameHost.h"

namespace Orvo::mgtest {

struct StopPoint {
  std::string name;
  // Inputs completed before the stop.
  int32_t afterInputs = 1;
  // Ticks run after that input before the stop.
  int32_t ticksAfter = 0;
  // Stop inside the next press instead, at its second pointer move.
  bool midPress = false;
  // Ticks the caller runs once the solver stopped, before it leaves: the
  // moves made have settled (the player not letting go is not waiting).
  int32_t settleTicks = 0;
};

// Thrown out of the solver at the stop.
struct SolverStopped {};

class StoppingPlayer : public MiniGamePlayer {
 public:
  StoppingPlayer(MiniGameHost& host, StopPoint point) : mHost(host), mPoint(std::move(point)) {}

  SceneObject* Find(const std::string& id) const override { return mHost.Find(id); }
  SceneBaseGame* Game() const override { return mHost.Game(); }
  void Tick(int32_t count = 1) override;
  void MouseMove(float x, float y) override;
  void MouseDown(float x, float y, int32_t clickCount = 1) override;
  void MouseUp(float x, float y, int32_t clickCount = 1) override;
  void PressButton(const std::string& name) override;

  // The solver was stopped (else it ran to its end).
  bool Stopped() const { return mStopped; }

 private:
  void StopIfDue();

  MiniGameHost& mHost;
  StopPoint mPoint;
  int32_t mInputs = 0;
  int32_t mTicksSinceInput = 0;
  bool mPressed = false;
  int32_t mMovesInPress = 0;
  bool mStopped = false;
};

}  // namespace Orvo::mgtest
