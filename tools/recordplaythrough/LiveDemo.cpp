// The recording's demo stream: events kept by update, fed to the playing
// game with a filler ahead, written out without those fillers.

#include "tools/recordplaythrough/LiveDemo.h"

#include "core/util/ProductInfo.h"

namespace silva_record {

using Orvo::Buffer;
using Orvo::DemoCommand;
using Orvo::DemoEvent;

LiveDemo::LiveDemo(const std::vector<DemoEvent>& startUp) {
  mFeed = &mFeedStart;
  for (const DemoEvent& event : startUp) Add(0, event);
  Feed(1, DemoEvent::Command(DemoCommand::Filler));
}

void LiveDemo::Attach(Buffer* playing) {
  mFeed = playing;
  // The file padded the start stream to whole bytes; the next event goes
  // right after its last bit.
  mFeed->mWriteBitPos = mFeedStart.mWriteBitPos;
  mFeed->mDataBitLength = mFeedStart.mWriteBitPos;
}

void LiveDemo::Add(int32_t update, const DemoEvent& event) {
  mEvents.emplace_back(update, event);
  Feed(update, event);
}

void LiveDemo::BeforeUpdate(int32_t update) {
  if (mFeedLast <= update) Feed(update + 1, DemoEvent::Command(DemoCommand::Filler));
}

void LiveDemo::Feed(int32_t update, const DemoEvent& event) {
  Orvo::WriteDemoTimeField(*mFeed, update, mFeedLast, mFeedCount);
  Orvo::WriteDemoEventBody(*mFeed, event);
}

std::vector<uint8_t> LiveDemo::File(uint32_t randomSeed, uint32_t gameSeed, int32_t length) const {
  Buffer stream;
  int32_t last = 0;
  int32_t count = 0;
  for (const auto& [update, event] : mEvents) {
    Orvo::WriteDemoTimeField(stream, update, last, count);
    Orvo::WriteDemoEventBody(stream, event);
  }
  Orvo::DemoFileHeader header;
  header.mRandomSeed = randomSeed;
  header.mGameSeed = gameSeed;
  header.mVersionText = Orvo::kProductVersion;
  header.mDemoLength = length;
  return Orvo::BuildDemoFile(header, stream);
}

}  // namespace silva_record
