#pragma once

// A game screen for the tests: installed while it lives, it answers the
// current tutorial and writes down the sounds it is asked to play and stop.

#include <string>
#include <vector>

#include "core/util/Format.h"
#include "scene/services/GameScreenServices.h"

namespace Orvo::testing {

class FakeGame : public GameScreenServices {
 public:
  FakeGame() { SetGameScreen(this); }
  ~FakeGame() override { SetGameScreen(nullptr); }
  std::string GetTutorial() const override { return mTutorial; }
  int32_t PlaySound(const std::string& id, float volume, bool resume, bool loop) override {
    mCalls.push_back("play " + id + " " + FormatString("%.3f", volume) + (resume ? " resume" : "") +
                     (loop ? " loop" : ""));
    return 1;
  }
  void StopSound(const std::string& id) override { mCalls.push_back("stop " + id); }

  std::string mTutorial;
  std::vector<std::string> mCalls;
};

}  // namespace Orvo::testing
