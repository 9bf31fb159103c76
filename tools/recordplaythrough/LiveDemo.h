#pragma once

// The demo stream of a recording made by driving the game: every event is
// kept with the update it belongs to, and fed at once into the stream the
// game is playing back, so the game reacts to exactly the events the file
// will hold. A played stream must always show the next event's header, or
// the playback ends as a stalled demo; while recording, the next event is
// not known yet, so the feed carries a filler one update ahead (fillers do
// nothing when played). The file leaves those fillers out: between two
// events it holds only the fillers a long gap needs, as any recording does.

#include <cstdint>
#include <utility>
#include <vector>

#include "app/demo/DemoEvents.h"
#include "app/demo/DemoFile.h"
#include "core/util/BitBuffer.h"

namespace silva_record {

class LiveDemo {
 public:
  // The events of update 0 that the start-up takes (registry values, the
  // hardware test's blocks, the display state) and the first update's filler:
  // the stream of the file the game is started with.
  explicit LiveDemo(const std::vector<Orvo::DemoEvent>& startUp);

  // The stream to start the playback with, and its length in bits (the
  // file rounds it up to whole bytes).
  const Orvo::Buffer& StartStream() const { return mFeedStart; }
  int32_t StartBits() const { return mFeedStart.mWriteBitPos; }

  // From now on the feed is the game's playback stream, whose read position
  // is somewhere in the start stream; its write end is put back to the
  // start stream's last bit.
  void Attach(Orvo::Buffer* playing);

  // An event of update `update` (the update the game is at: its events run
  // before the update does). Never earlier than an event already added.
  void Add(int32_t update, const Orvo::DemoEvent& event);
  // Before the game runs update `update`: a filler for the next one, so
  // the playback sees a header ahead of the events it has.
  void BeforeUpdate(int32_t update);

  // The whole file: the events without the feed's fillers, the header with
  // the fixed seeds and the length in updates.
  std::vector<uint8_t> File(uint32_t randomSeed, uint32_t gameSeed, int32_t length) const;
  const std::vector<std::pair<int32_t, Orvo::DemoEvent>>& Events() const { return mEvents; }

 private:
  void Feed(int32_t update, const Orvo::DemoEvent& event);

  std::vector<std::pair<int32_t, Orvo::DemoEvent>> mEvents;
  Orvo::Buffer mFeedStart;
  Orvo::Buffer* mFeed = nullptr;
  int32_t mFeedLast = 0;
  int32_t mFeedCount = 0;
};

}  // namespace silva_record
