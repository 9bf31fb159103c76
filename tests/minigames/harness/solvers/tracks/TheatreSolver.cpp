// Plays the theatre: character i belongs on post i. Each character off its
// post is lifted by a click on its centre and put down by a click on the
// post's centre; a character standing on that post is first lifted and put
// down far from every post, which sends it home. Then the cord is clicked
// and the show waited for.

#include "core/util/Format.h"
#include "minigames/tracks/TheatreMiniGame.h"
#include "scene/model/SceneObject.h"
#include "tests/minigames/harness/Solvers.h"

namespace Orvo::mgtest {

namespace {

bool OnPost(SceneObject* character, SceneObject* post) {
  return character->GetWorldOrigin().Distance(post->GetWorldOrigin()) < 1.0f;
}

// Lifted at its origin, put down at the point; then a pause before the
// next, as a player looks at what was done.
bool Carry(MiniGamePlayer& host, TheatreMiniGame& game, SceneObject* character, const ScenePoint& to) {
  const ScenePoint from = character->GetWorldOrigin();
  host.Click(from.mX, from.mY);
  if (game.GetHeld() < 0) return false;
  host.MouseMove(to.mX, to.mY);
  host.Click(to.mX, to.mY);
  host.Tick(20);
  return game.GetHeld() < 0;
}

}  // namespace

bool SolveTheatre(MiniGamePlayer& host, std::string* why) {
  if (!host.RunUntil([&] { return host.Status() != kMiniGameIdle; }, 100)) {
    *why = "the game never became active";
    return false;
  }
  auto* game = dynamic_cast<TheatreMiniGame*>(host.Game());
  if (game == nullptr) {
    *why = "no theatre game";
    return false;
  }
  // A show under way goes on; a right one is won once it has ended and the
  // cover is back over the door.
  host.RunUntil([&] { return !game->IsShowRunning(); }, 3000);
  if (game->IsCorrect()) host.RunUntil([&] { return host.Status() != kMiniGameActive; }, 300);
  if (host.Status() != kMiniGameActive) return IsSolved(host);
  const auto character = [&](int i) { return host.Find(FormatString("character%d", i)); };
  const auto post = [&](int i) { return host.Find(FormatString("post%d", i)); };
  // A point far from every post (the put-down test widens a post by 50
  // px of the screen): 150 px above the first one.
  const ScenePoint aside(host.CentreOf(*post(0)).mX, post(0)->GetWorldQuad().mCorners[0].mY - 150.0f);
  for (int i = 0; i < TheatreMiniGame::kCharacters; ++i) {
    if (character(i) == nullptr || post(i) == nullptr) {
      *why = FormatString("no character%d or post%d", i, i);
      return false;
    }
    if (OnPost(character(i), post(i))) continue;
    for (int j = 0; j < TheatreMiniGame::kCharacters; ++j) {
      if (j != i && OnPost(character(j), post(i)) && !Carry(host, *game, character(j), aside)) {
        *why = FormatString("could not lift character%d off post%d", j, i);
        return false;
      }
    }
    if (!Carry(host, *game, character(i), post(i)->GetWorldOrigin()) || !OnPost(character(i), post(i))) {
      *why = FormatString("could not put character%d on its post", i);
      return false;
    }
  }
  SceneObject* cord = host.Find("shnur_klick");
  if (cord == nullptr) {
    *why = "no cord";
    return false;
  }
  const ScenePoint pull = host.CentreOf(*cord);
  host.Click(pull.mX, pull.mY);
  if (!game->IsShowRunning()) {
    *why = "the cord did not start the show";
    return false;
  }
  if (!host.RunUntil([&] { return IsSolved(host); }, 3000)) *why = "the show ended without a win";
  return IsSolved(host);
}

}  // namespace Orvo::mgtest
