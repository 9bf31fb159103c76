// The moves every mini-game player makes of its primitives: clicks, drags,
// clicks on an object's centre and waits for a condition.

#include "tests/minigames/harness/MiniGamePlayer.h"

#include "scene/model/SceneObject.h"

namespace Orvo::mgtest {

// Searches a scene tree for its mini-game and builds compound mouse moves and waits from the
// player's virtual primitives. The search goes depth first, and an object whose type id fits but
// whose cast fails still has its children searched. Click and ClickObject run no tick, so the
// caller must tick before the game's updates can act on them; Drag ticks after each move.
SceneBaseGame* FindMiniGame(SceneObject* object) {
  if (object == nullptr) return nullptr;
  if (object->mTypeId >= SceneBaseGame::kTypeId && object->mTypeId <= 100)
    if (auto* game = dynamic_cast<SceneBaseGame*>(object)) return game;
  for (SceneObject* c = object->FirstChild(); c != nullptr; c = c->NextSibling())
    if (SceneBaseGame* game = FindMiniGame(c)) return game;
  return nullptr;
}

MiniGameStatus MiniGamePlayer::Status() const {
  const SceneBaseGame* game = Game();
  return game != nullptr ? game->GetStatus() : kMiniGameIdle;
}

bool MiniGamePlayer::RunUntil(const std::function<bool()>& done, int32_t limit) {
  for (int32_t i = 0; i < limit; ++i) {
    if (done()) return true;
    Tick();
  }
  // The last tick may have met the condition, so a limit of 0 still checks once.
  return done();
}

void MiniGamePlayer::Click(float x, float y) {
  MouseMove(x, y);
  MouseDown(x, y);
  MouseUp(x, y);
}

void MiniGamePlayer::Drag(const ScenePoint& from, const ScenePoint& to, int32_t steps) {
  MouseMove(from.mX, from.mY);
  MouseDown(from.mX, from.mY);
  // With no steps the loop would release at the target without ever moving there.
  const int32_t n = steps > 0 ? steps : 1;
  for (int32_t i = 1; i <= n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    MouseMove(from.mX + (to.mX - from.mX) * t, from.mY + (to.mY - from.mY) * t);
    Tick();
  }
  MouseUp(to.mX, to.mY);
}

ScenePoint MiniGamePlayer::CentreOf(const SceneObject& object) { return QuadCentre(object.GetWorldQuad()); }

bool MiniGamePlayer::ClickObject(const std::string& id) {
  SceneObject* object = Find(id);
  if (object == nullptr) return false;
  const ScenePoint centre = CentreOf(*object);
  Click(centre.mX, centre.mY);
  return true;
}

}  // namespace Orvo::mgtest
