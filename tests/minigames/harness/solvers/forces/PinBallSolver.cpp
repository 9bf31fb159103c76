// Plays the pinball: for each setting of the knights in turn (every knight
// clicked 0 to 3 times) and a few pulls from the longest, pulls the ball
// down and lets go, then waits for the ball to come to a hole; the start
// hole resets the table for the next try.

#include <string>
#include <vector>

#include "core/util/Format.h"
#include "minigames/forces/PinBallMiniGame.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo::mgtest {

namespace {

// The screen point of a point of the game's space.
ScenePoint ToScreen(const SceneObject& game, const ScenePoint& p) {
  return game.mWorldMatrix.TransformPoint(FloatPoint{p.mX, p.mY});
}

}  // namespace

bool PinBallPull(MiniGamePlayer& host, float pull) {
  auto* game = dynamic_cast<PinBallMiniGame*>(host.Game());
  SceneObject* ball = host.Find("ball");
  if (game == nullptr || ball == nullptr || game->GetState() != kPinBallResting) return false;
  const ScenePoint start = game->GetStartPoint();
  const ScenePoint grip = ToScreen(*game, start);
  host.MouseMove(grip.mX, grip.mY);
  host.MouseDown(grip.mX, grip.mY);
  for (int step = 1; step <= 10; ++step) {
    const ScenePoint at = ToScreen(*game, ScenePoint(start.mX, start.mY + pull * step / 10.0f));
    host.MouseMove(at.mX, at.mY);
    host.Tick();
  }
  const ScenePoint at = ToScreen(*game, ScenePoint(start.mX, start.mY + pull));
  host.MouseUp(at.mX, at.mY);
  return game->GetState() == kPinBallLaunched;
}

bool SolvePinBall(MiniGamePlayer& host, std::string* why) {
  auto* game = dynamic_cast<PinBallMiniGame*>(host.Game());
  if (game == nullptr || host.Find("ball") == nullptr) {
    *why = "no pinball table with a ball";
    return false;
  }
  if (!host.RunUntil([&] { return host.Status() != kMiniGameIdle; }, 100)) {
    *why = "the game never became active";
    return false;
  }
  std::vector<SceneObject*> knights;
  for (int i = 0; SceneObject* knight = host.Find(FormatString("knight_%i", i)); ++i) knights.push_back(knight);
  std::vector<int> steps(knights.size(), 0);
  int settings = 1;
  for (size_t i = 0; i < knights.size() && settings < 256; ++i) settings *= 4;
  for (int setting = 0; setting < settings; ++setting) {
    // Each knight clicked until it shows its step of this setting.
    int code = setting;
    for (size_t i = 0; i < knights.size(); ++i, code /= 4) {
      while (steps[i] != code % 4) {
        host.ClickObject(knights[i]->mId);
        steps[i] = (steps[i] + 1) % 4;
      }
    }
    for (float pull : {99.0f, 80.0f, 60.0f, 40.0f}) {
      if (!PinBallPull(host, pull)) {
        *why = "the pull did not launch the ball";
        return false;
      }
      host.RunUntil([&] { return IsSolved(host) || game->GetState() == kPinBallResting; }, 3000);
      if (IsSolved(host)) return true;
      if (game->GetState() != kPinBallResting) {
        *why = FormatString("the ball never came to a hole (state %i)", static_cast<int>(game->GetState()));
        return false;
      }
    }
  }
  *why = "no setting of the knights sends the ball into the finish hole";
  return false;
}

}  // namespace Orvo::mgtest
