#pragma once

// Every scene type id in one place: the scene objects, the script conditions
// and actions, and the mini-games (0 .. 100). The name tables of
// ObjectTypeTables.cpp are built from these names, the object factory keys
// its makers by them, and the rest of the engine compares an object's
// mTypeId with them; a grep for a type finds its one definition here.

#include <cstdint>

namespace Orvo {

enum SceneTypeId : int32_t {
  // ---- Scene objects ----
  kTypeDummy = 0,  // a plain SceneObject
  kTypeSprite = 1,
  kTypeText = 2,
  kTypeTextList = 3,
  kTypePolygon = 4,
  kTypeSound = 5,
  kTypeController = 6,
  kTypeScript = 7,  // a plain SceneObject that holds conditions
  kTypeButton = 8,
  kTypeEdit = 9,
  kTypeCheckBox = 10,
  kTypeGameObject = 11,
  kTypeSpark = 12,  // a plain SceneObject
  kTypeProgress = 13,
  kTypeParticleSystem = 14,
  kTypeParticleEmitter = 15,
  kTypeParticleForce = 16,
  kTypeHorde = 17,
  kTypeHordeControl = 18,
  kTypeFlyItem = 19,
  kTypeBorder = 20,
  kTypeBalloon = 21,
  kTypeTutorialBalloon = 22,
  kTypeDialogBalloon = 23,
  kTypeWater = 24,
  kTypeGhost = 25,
  kTypeWarp = 26,
  kTypeInventory = 27,

  // ---- Script conditions (28 has no name) ----
  kTypeFirstCondition = 28,
  kTypeOnClick = 29,
  kTypeOnNoClick = 30,
  kTypeOnWinMiniGame = 31,
  kTypeOnCloseMiniGame = 32,
  kTypeOnSkipMiniGame = 33,
  kTypeOnCheckVar = 34,
  kTypeOnFinishAnimation = 35,
  kTypeOnInit = 36,
  kTypeOnFinishMessage = 37,
  kTypeOnFinishEffect = 38,
  kTypeOnCombination = 39,
  kTypeLastCondition = 39,

  // ---- Script actions (40 and 41 have no name) ----
  kTypeFirstAction = 41,
  kTypeAddQuest = 42,
  kTypeFinishQuest = 43,
  kTypeChangeLocation = 44,
  kTypePlayAnimation = 45,
  kTypeExecuteScript = 46,
  kTypePutToInventar = 47,
  kTypeSetVisible = 48,
  kTypeSetVar = 49,
  kTypePutOnMouse = 50,
  kTypeSetInterface = 51,
  kTypeAddPage = 52,
  kTypeSetTutorial = 53,
  kTypeLastAction = 53,

  // ---- Mini-games (54 has no name; 55 is the plain base, built for a
  // "game_type" no row names) ----
  kTypeMiniGameBase = 55,
  kTypeFirstMiniGame = 55,
  kTypeGameMedallion = 56,
  kTypeGameSpider = 57,
  kTypeGameAnimals = 58,
  kTypeGameMusic = 59,
  kTypeGameDomino = 60,
  kTypeGameWires = 61,
  kTypeGameClock = 62,
  kTypeGamePicture = 63,
  kTypeGamePuzzle = 64,
  kTypeGameKlaxon = 65,
  kTypeGameCollapse = 66,
  kTypeGameCashDesk = 67,
  kTypeGameSafe = 68,
  kTypeGamePoisons = 69,
  kTypeGameCirclePuzzle = 70,
  kTypeGameCherryMove = 71,
  kTypeGameTubes = 72,
  kTypeGameBag = 73,
  kTypeGameGunPuzzle = 74,
  kTypeGameManCollect = 75,
  kTypeGameTheatre = 76,
  kTypeGameCircles = 77,
  kTypeGameRiddles = 78,
  kTypeGameEarth = 79,
  kTypeGameAngel = 80,
  kTypeGamePutTheRightPlace = 81,
  kTypeGameSeed = 82,
  kTypeGameRollers = 83,
  kTypeGameString = 84,
  kTypeGameSpices = 85,
  kTypeGameFlowers = 86,
  kTypeGameChaplet = 87,
  kTypeGamePinBall = 88,
  kTypeGameScales = 89,
  kTypeGamePuzzle2 = 90,
  kTypeGameSequence = 91,
  kTypeGameSequence2 = 92,
  kTypeGameMask = 93,
  kTypeGameSkull = 94,
  kTypeGamePhotoPuzzle = 95,
  kTypeGameDebris = 96,
  kTypeGameFeather = 97,
  kTypeGameSplash = 98,
  kTypeGameDust = 99,
  kTypeGameCredits = 100,
  kTypeLastMiniGame = 100,

  kTypeLast = 100,
};

}  // namespace Orvo
