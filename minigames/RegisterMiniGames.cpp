// The mini-game classes by type id, and the seeding of our shuffle
// generator at start-up.

#include "minigames/RegisterMiniGames.h"

#include "minigames/carry/DominoMiniGame.h"
#include "minigames/carry/GunPuzzleMiniGame.h"
#include "minigames/carry/MedallionMiniGame.h"
#include "minigames/carry/PhotoPuzzleMiniGame.h"
#include "minigames/boards/CollapseMiniGame.h"
#include "minigames/boards/Puzzle2MiniGame.h"
#include "minigames/boards/PutTheRightPlaceMiniGame.h"
#include "minigames/boards/SpiderMiniGame.h"
#include "minigames/credits/CreditsMiniGame.h"
#include "minigames/effects/DebrisMiniGame.h"
#include "minigames/effects/DustMiniGame.h"
#include "minigames/effects/FeatherMiniGame.h"
#include "minigames/effects/SplashMiniGame.h"
#include "minigames/memory/FlowersMiniGame.h"
#include "minigames/memory/MusicMiniGame.h"
#include "minigames/memory/PoisonsMiniGame.h"
#include "minigames/memory/SpicesMiniGame.h"
#include "minigames/memory/RiddlesMiniGame.h"
#include "minigames/memory/SafeMiniGame.h"
#include "minigames/common/RandomSources.h"
#include "minigames/common/RunWideValues.h"
#include "minigames/fitting/ChapletMiniGame.h"
#include "minigames/fitting/MaskMiniGame.h"
#include "minigames/fitting/PuzzleMiniGame.h"
#include "minigames/fitting/SkullMiniGame.h"
#include "minigames/forces/AngelMiniGame.h"
#include "minigames/reels/AnimalsMiniGame.h"
#include "minigames/reels/BagMiniGame.h"
#include "minigames/reels/CashDeskMiniGame.h"
#include "minigames/reels/EarthMiniGame.h"
#include "minigames/forces/KlaxonMiniGame.h"
#include "minigames/forces/PinBallMiniGame.h"
#include "minigames/forces/ScalesMiniGame.h"
#include "minigames/reels/RollersMiniGame.h"
#include "minigames/routes/CherryMoveMiniGame.h"
#include "minigames/routes/ManCollectMiniGame.h"
#include "minigames/routes/TubesMiniGame.h"
#include "minigames/carry/SeedMiniGame.h"
#include "minigames/routes/WiresMiniGame.h"
#include "minigames/tracks/Sequence2MiniGame.h"
#include "minigames/tracks/SequenceMiniGame.h"
#include "minigames/tracks/StringMiniGame.h"
#include "minigames/tracks/TheatreMiniGame.h"
#include "minigames/turning/CirclePuzzleMiniGame.h"
#include "minigames/turning/CirclesMiniGame.h"
#include "minigames/turning/ClockMiniGame.h"
#include "minigames/turning/PictureMiniGame.h"
#include "scene/factory/ObjectFactory.h"

namespace Orvo {

// Ties each mini-game class to its type id in the scene object factory, and prepares the random
// state the games share. Each registration hands over the id together with a pointer to the
// MakeSceneObject instance for that class, so the factory can build a game from an id without
// knowing the class. The registrations have to be in place before a scene asks the factory for one
// of these ids. Seeding is a separate step that belongs to the start of a run and does not depend
// on the registrations.
void RegisterMiniGames() {
  // One line per game, in type-id order.
  RegisterSceneObjectMaker(SpiderMiniGame::kTypeId, &MakeSceneObject<SpiderMiniGame>);
  // The class is named twice in each line, once for the id and once for the maker, and both must
  // agree. A line with two different classes would still compile, but the id would then build the
  // wrong game.
  RegisterSceneObjectMaker(AnimalsMiniGame::kTypeId, &MakeSceneObject<AnimalsMiniGame>);
  RegisterSceneObjectMaker(MusicMiniGame::kTypeId, &MakeSceneObject<MusicMiniGame>);
  RegisterSceneObjectMaker(ClockMiniGame::kTypeId, &MakeSceneObject<ClockMiniGame>);
  RegisterSceneObjectMaker(PictureMiniGame::kTypeId, &MakeSceneObject<PictureMiniGame>);
  // This is the puzzle from the fitting folder; Puzzle2MiniGame, further down, is a class of its
  // own from the boards folder with its own registration.
  RegisterSceneObjectMaker(PuzzleMiniGame::kTypeId, &MakeSceneObject<PuzzleMiniGame>);
  RegisterSceneObjectMaker(KlaxonMiniGame::kTypeId, &MakeSceneObject<KlaxonMiniGame>);
  RegisterSceneObjectMaker(CollapseMiniGame::kTypeId, &MakeSceneObject<CollapseMiniGame>);
  RegisterSceneObjectMaker(CashDeskMiniGame::kTypeId, &MakeSceneObject<CashDeskMiniGame>);
  RegisterSceneObjectMaker(CirclePuzzleMiniGame::kTypeId, &MakeSceneObject<CirclePuzzleMiniGame>);
  RegisterSceneObjectMaker(CirclesMiniGame::kTypeId, &MakeSceneObject<CirclesMiniGame>);
  RegisterSceneObjectMaker(BagMiniGame::kTypeId, &MakeSceneObject<BagMiniGame>);
  RegisterSceneObjectMaker(EarthMiniGame::kTypeId, &MakeSceneObject<EarthMiniGame>);
  RegisterSceneObjectMaker(AngelMiniGame::kTypeId, &MakeSceneObject<AngelMiniGame>);
  RegisterSceneObjectMaker(PutTheRightPlaceMiniGame::kTypeId, &MakeSceneObject<PutTheRightPlaceMiniGame>);
  RegisterSceneObjectMaker(RollersMiniGame::kTypeId, &MakeSceneObject<RollersMiniGame>);
  RegisterSceneObjectMaker(StringMiniGame::kTypeId, &MakeSceneObject<StringMiniGame>);
  RegisterSceneObjectMaker(FlowersMiniGame::kTypeId, &MakeSceneObject<FlowersMiniGame>);
  RegisterSceneObjectMaker(ChapletMiniGame::kTypeId, &MakeSceneObject<ChapletMiniGame>);
  RegisterSceneObjectMaker(PinBallMiniGame::kTypeId, &MakeSceneObject<PinBallMiniGame>);
  RegisterSceneObjectMaker(PoisonsMiniGame::kTypeId, &MakeSceneObject<PoisonsMiniGame>);
  RegisterSceneObjectMaker(SpicesMiniGame::kTypeId, &MakeSceneObject<SpicesMiniGame>);
  RegisterSceneObjectMaker(RiddlesMiniGame::kTypeId, &MakeSceneObject<RiddlesMiniGame>);
  RegisterSceneObjectMaker(SafeMiniGame::kTypeId, &MakeSceneObject<SafeMiniGame>);
  RegisterSceneObjectMaker(ScalesMiniGame::kTypeId, &MakeSceneObject<ScalesMiniGame>);
  RegisterSceneObjectMaker(ManCollectMiniGame::kTypeId, &MakeSceneObject<ManCollectMiniGame>);
  RegisterSceneObjectMaker(CherryMoveMiniGame::kTypeId, &MakeSceneObject<CherryMoveMiniGame>);
  RegisterSceneObjectMaker(WiresMiniGame::kTypeId, &MakeSceneObject<WiresMiniGame>);
  RegisterSceneObjectMaker(TubesMiniGame::kTypeId, &MakeSceneObject<TubesMiniGame>);
  // Instantiating a maker needs the full class definition and not just a forward declaration,
  // which is why the header of every game is included above. A new game needs both its include and
  // a line in this list.
  RegisterSceneObjectMaker(DominoMiniGame::kTypeId, &MakeSceneObject<DominoMiniGame>);
  RegisterSceneObjectMaker(MedallionMiniGame::kTypeId, &MakeSceneObject<MedallionMiniGame>);
  RegisterSceneObjectMaker(GunPuzzleMiniGame::kTypeId, &MakeSceneObject<GunPuzzleMiniGame>);
  RegisterSceneObjectMaker(PhotoPuzzleMiniGame::kTypeId, &MakeSceneObject<PhotoPuzzleMiniGame>);
  RegisterSceneObjectMaker(SeedMiniGame::kTypeId, &MakeSceneObject<SeedMiniGame>);
  RegisterSceneObjectMaker(SequenceMiniGame::kTypeId, &MakeSceneObject<SequenceMiniGame>);
  RegisterSceneObjectMaker(SkullMiniGame::kTypeId, &MakeSceneObject<SkullMiniGame>);
  RegisterSceneObjectMaker(MaskMiniGame::kTypeId, &MakeSceneObject<MaskMiniGame>);
  RegisterSceneObjectMaker(Puzzle2MiniGame::kTypeId, &MakeSceneObject<Puzzle2MiniGame>);
  // Registered apart from SequenceMiniGame, although both come from the tracks folder: each class
  // brings its own kTypeId and its own maker.
  RegisterSceneObjectMaker(Sequence2MiniGame::kTypeId, &MakeSceneObject<Sequence2MiniGame>);
  RegisterSceneObjectMaker(TheatreMiniGame::kTypeId, &MakeSceneObject<TheatreMiniGame>);
  // The four classes from the effects folder carry a "c" in front of their names but are
  // registered in the same way as the others.
  RegisterSceneObjectMaker(cDebrisMiniGame::kTypeId, &MakeSceneObject<cDebrisMiniGame>);
  RegisterSceneObjectMaker(cFeatherMiniGame::kTypeId, &MakeSceneObject<cFeatherMiniGame>);
  RegisterSceneObjectMaker(cSplashMiniGame::kTypeId, &MakeSceneObject<cSplashMiniGame>);
  RegisterSceneObjectMaker(cDustMiniGame::kTypeId, &MakeSceneObject<cDustMiniGame>);
  // The credits go through the same factory as the games, so a scene can hold them like any other
  // object.
  RegisterSceneObjectMaker(CreditsMiniGame::kTypeId, &MakeSceneObject<CreditsMiniGame>);
}

// Call this once for each new application, before a mini-game draws its first random number, or
// that draw comes from the earlier state. The seed and the run values belong together: to repeat a
// run, a demo needs the same random numbers and also the same once-per-run displays.
void SeedMiniGameRandom(uint32_t frameworkSeed) {
  // The caller chooses the seed, so passing the same value again starts the generator from the
  // same point and repeats its shuffles, as long as the draws come in the same order.
  SeedCrtRandom(frameworkSeed);
  // A new application is a new run: an earlier one in this process must not
  // have used up the once-per-run displays (they shift the clicks a demo
  // replays).
  ResetMiniGameRunValues();
}

}  // namespace Orvo
