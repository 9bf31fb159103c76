// Builds the walk through the first two locations: the start-up events a recording of the game
// holds (the stored 3D choice, the hardware test's results, the display
// state), then clicks spaced so that each flight, fade and location change
// has finished before the next click, then the close of the window.

#include "tools/makedemo/IntroWalkDemo.h"

#include "app/demo/DemoEvents.h"
#include "app/demo/DemoFile.h"
#include "app/settings/Registry.h"
#include "core/util/BitBuffer.h"
#include "core/util/ProductInfo.h"
#include "tools/makedemo/GameData.h"

namespace demo {

namespace {

using Orvo::Buffer;
using Orvo::DemoCommand;
using Orvo::DemoEvent;
using Orvo::DemoMessage;

// Updates (10 ms each) to wait after each step of the play-through.
constexpr int32_t kSettle = 100;       // the first location fades in
constexpr int32_t kAfterFind = 150;    // a found object flies to its name
constexpr int32_t kAfterList = 250;    // the last one lands, the gem shows
constexpr int32_t kAfterTake = 200;    // the gem flies into the inventory
constexpr int32_t kAfterWalk = 400;    // fade out, the hall loads, fade in
constexpr int32_t kAfterLift = 50;     // the gem is on the mouse
constexpr int32_t kAfterUse = 200;     // the gem shows on the pedestal
// A press lasts a few updates, as a hand's click does.
constexpr int32_t kPressTime = 6;

// The fixed seeds of the recording, so two runs of the tool agree.
constexpr uint32_t kRandomSeed = 20261214u;
constexpr uint32_t kGameSeed = 1u;

class DemoWriter {
 public:
  void At(int32_t update, const DemoEvent& event) {
    Orvo::WriteDemoTimeField(mStream, update, mLastUpdate, mEventCount);
    Orvo::WriteDemoEventBody(mStream, event);
  }

  // Moves to the placement's centre, presses and releases the left button.
  int32_t Click(int32_t update, const Placement& target) {
    DemoEvent move = DemoEvent::Command(DemoCommand::MousePosition);
    move.mX = target.x;
    move.mY = target.y;
    At(update, move);
    At(update + 1, Button(true));
    At(update + 1 + kPressTime, Button(false));
    return update + 1 + kPressTime;
  }

  const Buffer& Stream() const { return mStream; }

 private:
  static DemoEvent Button(bool down) {
    DemoEvent e = DemoEvent::Message(DemoMessage::MouseButton);
    e.mFlag = down;
    e.mValue = 1;  // the left button, one click
    return e;
  }

  Buffer mStream;
  int32_t mLastUpdate = 0;
  int32_t mEventCount = 0;
};

// A data block as the hardware test syncs its results.
DemoEvent DataBlock(const Buffer& block) {
  DemoEvent e = DemoEvent::Command(DemoCommand::DataBlock);
  e.mBytes.assign(block.GetData(), block.GetData() + block.GetDataLength());
  return e;
}

void WriteStartUp(DemoWriter& demo) {
  // The stored choice "Is3D" = 0: drawing stays in software, the same pixels
  // on every machine.
  DemoEvent is3D = DemoEvent::Command(DemoCommand::RegistryRead);
  is3D.mFlag = true;
  is3D.mNumber = Orvo::REG_DWORD;
  is3D.mBytes = {0, 0, 0, 0};
  demo.At(0, is3D);
  // The hardware test: no failure, no warning, no new result.
  for (int i = 0; i < 2; ++i) {
    Buffer text;
    text.WriteString("");
    demo.At(0, DataBlock(text));
  }
  Buffer newResult;
  newResult.WriteBool(false);
  demo.At(0, DataBlock(newResult));
  DemoEvent display = DemoEvent::Command(DemoCommand::DisplayState);
  display.mFlag = true;  // windowed
  display.mValue = 60;
  demo.At(0, display);
  demo.At(0, DemoEvent::Command(DemoCommand::MouseEnter));
}

struct Script {
  Buffer stream;
  int32_t length = 0;
};

Script MakeScript() {
  DemoWriter demo;
  WriteStartUp(demo);
  int32_t t = kSettle;
  t = demo.Click(t, place::kShell) + kAfterFind;
  t = demo.Click(t, place::kFlower) + kAfterFind;
  t = demo.Click(t, place::kMushroom) + kAfterList;
  t = demo.Click(t, place::kGem) + kAfterTake;
  t = demo.Click(t, place::kArchToHall) + kAfterWalk;
  // The gem is the inventory's first item.
  t = demo.Click(t, InventoryCell(0)) + kAfterLift;
  t = demo.Click(t, place::kPedestal) + kAfterUse;
  demo.At(t, DemoEvent::Command(DemoCommand::Close));
  return {demo.Stream(), t};
}

}  // namespace

std::vector<uint8_t> IntroWalkDemoFile() {
  const Script script = MakeScript();
  Orvo::DemoFileHeader header;
  header.mRandomSeed = kRandomSeed;
  header.mGameSeed = kGameSeed;
  header.mVersionText = Orvo::kProductVersion;
  header.mDemoLength = script.length;
  return Orvo::BuildDemoFile(header, script.stream);
}

}  // namespace demo
