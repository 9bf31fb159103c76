#pragma once

// The rooms of the mini-game hub, in the order of their doors, and the hub
// itself. One painter per room, each in its own file.

#include <vector>

#include "tools/makedemo/rooms/Room.h"

namespace demo {

using RoomPainter = Room (*)();

// Every room, in the order of the hub's doors.
const std::vector<RoomPainter>& RoomPainters();

// ---- The painters ----
Room AngelRoom();
Room PictureRoom();
Room ClockRoom();
Room CirclePuzzleRoom();
Room CirclesRoom();
Room CollapseRoom();
Room PutTheRightPlaceRoom();
Room Puzzle2Room();
Room SpiderRoom();
Room FlowersRoom();
Room AnimalsRoom();
Room PoisonsRoom();
Room SpicesRoom();
Room RiddlesRoom();
Room MusicRoom();
Room SafeRoom();
Room BagRoom();
Room CashDeskRoom();
Room EarthRoom();
Room KlaxonRoom();
Room PinBallRoom();
Room ScalesRoom();
Room RollersRoom();
Room ManCollectRoom();
Room CherryMoveRoom();
Room WiresRoom();
Room TubesRoom();
Room SeedRoom();
Room SequenceRoom();
Room Sequence2Room();
Room TheatreRoom();
Room StringRoom();
Room EffectsRoom();
Room CreditsRoom();
Room DominoRoom();
Room MedallionRoom();
Room GunPuzzleRoom();
Room PhotoPuzzleRoom();
Room PuzzleRoom();
Room ChapletRoom();
Room SkullRoom();
Room MaskRoom();

}  // namespace demo
