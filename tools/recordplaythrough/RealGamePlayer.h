#pragma once

// The mini-game solvers' player over the real game: the location is the
// game screen's, a tick is one update of the program, and the mouse goes
// through the driver into the demo, so what a solver does is recorded as a
// player's input. Scene buttons are clicked where they show.

#include "tests/minigames/harness/MiniGamePlayer.h"
#include "tools/recordplaythrough/Driver.h"

namespace silva_record {

class RealGamePlayer : public Orvo::mgtest::MiniGamePlayer {
 public:
  explicit RealGamePlayer(Driver& driver) : mDriver(driver) {}

  Orvo::SceneObject* Find(const std::string& id) const override;
  Orvo::SceneBaseGame* Game() const override;
  void Tick(int32_t count = 1) override { mDriver.Wait(count); }
  void MouseMove(float x, float y) override;
  void MouseDown(float x, float y, int32_t clickCount = 1) override;
  void MouseUp(float x, float y, int32_t clickCount = 1) override;
  // The button of the location, else of the game screen's interface (the
  // skip button), clicked at its centre.
  void PressButton(const std::string& name) override;

 private:
  Driver& mDriver;
};

}  // namespace silva_record
