#pragma once

// The game as the recorder runs it: the program's own application object
// playing back a demo whose events the recorder adds as it goes (LiveDemo),
// at fast forward on whatever display the process has. Run() starts it as
// the program does; the first step of its main loop hands the whole walk to
// the recorder, which advances the game an update at a time through Step().

#include <cstdint>
#include <functional>
#include <string>

#include "frontend/app/GameApp.h"

namespace silva_record {

class RecorderApp : public Orvo::GameApp {
 public:
  // commandLine replaces the process's; walk runs once the main loop is up.
  RecorderApp(std::string commandLine, std::function<void(RecorderApp&)> walk);

  void ParseCommandLine() override;
  bool StepUntilUpdated() override;

  // Runs the game until its update count has gone up by one (false once the
  // program shut down).
  bool StepOneUpdate();

 private:
  std::string mLine;
  std::function<void(RecorderApp&)> mWalk;
};

}  // namespace silva_record
