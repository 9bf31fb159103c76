// The mini-game classes by type id, and the seeding of our shuffle
// generator at start-up.

#include "minigames/RegisterMiniGames.h"

#include "minigames/memory/FlowersMiniGame.h"
#include "minigames/common/RandomSources.h"
#include "minigames/forces/AngelMiniGame.h"
#include "scene/factory/ObjectFactory.h"

namespace Orvo {

void RegisterMiniGames() {
  // One line per game, in type-id order.
  RegisterSceneObjectMaker(AngelMiniGame::kTypeId, &MakeSceneObject<AngelMiniGame>);
  RegisterSceneObjectMaker(FlowersMiniGame::kTypeId, &MakeSceneObject<FlowersMiniGame>);
}

void SeedMiniGameRandom(uint32_t frameworkSeed) { SeedCrtRandom(frameworkSeed); }

}  // namespace Orvo
