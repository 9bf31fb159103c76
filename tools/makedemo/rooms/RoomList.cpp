// The rooms of the mini-game hub: one line per room, in the order of the
// hub's doors.

#include "tools/makedemo/rooms/RoomList.h"

namespace demo {

// Hands out one static table of painter functions, built on the first call and shared by later
// ones. Getting the table paints nothing: a caller runs an entry to obtain its Room. A painter
// that is only declared in the header stays out of the hub until it has a line here, and moving a
// line moves its door.
const std::vector<RoomPainter>& RoomPainters() {
  static const std::vector<RoomPainter> painters = {
      &AngelRoom,
      &FlowersRoom,
      &AnimalsRoom,
      &BagRoom,
      &CashDeskRoom,
      &EarthRoom,
      &KlaxonRoom,
      &PinBallRoom,
      &ScalesRoom,
      &RollersRoom,
      &PoisonsRoom,
      &SpicesRoom,
      &EffectsRoom,
      &CreditsRoom,
      &PictureRoom,
      &ClockRoom,
      &CirclePuzzleRoom,
      &CirclesRoom,
      &ManCollectRoom,
      &CherryMoveRoom,
      &WiresRoom,
      &TubesRoom,
      &DominoRoom,
      &MedallionRoom,
      &GunPuzzleRoom,
      &PhotoPuzzleRoom,
      &RiddlesRoom,
      &MusicRoom,
      &SafeRoom,
      &SeedRoom,
      &SequenceRoom,
      &PuzzleRoom,
      &ChapletRoom,
      &SkullRoom,
      &MaskRoom,
      &CollapseRoom,
      &PutTheRightPlaceRoom,
      &Puzzle2Room,
      &SpiderRoom,
      &Sequence2Room,
      &TheatreRoom,
      &StringRoom,
  };
  return painters;
}

}  // namespace demo
