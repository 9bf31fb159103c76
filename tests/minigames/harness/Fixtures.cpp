// The table of mini-game fixtures.

#include "tests/minigames/harness/Fixtures.h"

namespace Orvo::mgtest {

const std::vector<MiniGameFixture>& MiniGameFixtures() {
  // One row per game, in type-id order.
  static const std::vector<MiniGameFixture> fixtures = {
      SpiderFixture(),
      AnimalsFixture(),
      MusicFixture(),
      ClockFixture(),
      PictureFixture(),
      PuzzleFixture(),
      KlaxonFixture(),
      CollapseFixture(),
      CashDeskFixture(),
      SafeFixture(),
      PoisonsFixture(),
      CirclePuzzleFixture(),
      CirclesFixture(),
      RiddlesFixture(),
      BagFixture(),
      EarthFixture(),
      AngelFixture(),
      PutTheRightPlaceFixture(),
      RollersFixture(),
      StringFixture(),
      SpicesFixture(),
      FlowersFixture(),
      ChapletFixture(),
      PinBallFixture(),
      ScalesFixture(),
      ManCollectFixture(),
      CherryMoveFixture(),
      WiresFixture(),
      TubesFixture(),
      SeedFixture(),
      SequenceFixture(),
      Sequence2Fixture(),
      TheatreFixture(),
      SkullFixture(),
      // The fuzz target plays the mask at its worst sizes: a brush of more
      // than 100 x 100 body pixels and a "mask_test" shorter than the body.
      MaskFixture(200, 100),
      Puzzle2Fixture(),
      DebrisFixture(),
      FeatherFixture(),
      SplashFixture(),
      DustFixture(),
      CreditsFixture(),
      DominoFixture(),
      MedallionFixture(),
      GunPuzzleFixture(),
      PhotoPuzzleFixture(),
  };
  return fixtures;
}

const MiniGameFixture* FindFixture(int32_t gameTypeId) {
  for (const MiniGameFixture& fixture : MiniGameFixtures())
    if (fixture.gameTypeId == gameTypeId) return &fixture;
  return nullptr;
}

}  // namespace Orvo::mgtest
