// Plays the riddles: the pairs still on the shelf answered in order, 2k
// then 2k + 1, without waiting for the chalk (a pair is right while its
// riddle is asked, written or not); a pair that a selection left before
// the solver spoiled is clicked once more.

#include "core/util/Format.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo::mgtest {

namespace {

// Shown and not fading out.
bool Stands(MiniGamePlayer& host, int i) {
  const SceneObject* object = host.Find(FormatString("object%d", i));
  return object != nullptr && object->IsEffectivelyVisible() && object->mCurrentEffect == nullptr;
}

}  // namespace

bool SolveRiddles(MiniGamePlayer& host, std::string* why) {
  if (!host.RunUntil([&] { return host.Status() != kMiniGameIdle; }, 100)) {
    *why = "the game never became active";
    return false;
  }
  for (int k = 0; k < 8 && host.Status() == kMiniGameActive; ++k) {
    for (int attempt = 0; attempt < 3 && Stands(host, 2 * k); ++attempt) {
      for (int i : {2 * k, 2 * k + 1}) {
        const SceneObject* object = host.Find(FormatString("object%d", i));
        if (object == nullptr) {
          *why = FormatString("no object%d", i);
          return false;
        }
        // The first of a pair at its left edge, the second at its right:
        // neighbours may overlap.
        const SceneQuad quad = object->GetWorldQuad();
        const float x = i % 2 == 0 ? quad.mCorners[0].mX + 4 : quad.mCorners[1].mX - 4;
        host.Click(x, MiniGamePlayer::CentreOf(*object).mY);
        host.Tick();
      }
    }
  }
  if (!host.RunUntil([&] { return IsSolved(host); }, 100)) *why = "every pair was clicked and the game was not won";
  return IsSolved(host);
}

}  // namespace Orvo::mgtest
