#pragma once

// Demo files written by code, as tools/makedemo writes the play-through: the
// start-up events a recording of the game holds, then clicks at placements
// of the demo content with waits between them, then the demo's end. The
// placements come from the tool's plan of the content, so a moved object
// moves its clicks too.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/demo/DemoEvents.h"
#include "app/demo/DemoFile.h"
#include "app/settings/Registry.h"
#include "core/util/BitBuffer.h"
#include "core/util/ProductInfo.h"
#include "platform/window/Messages.h"
#include "tools/makedemo/GameData.h"

namespace Orvo::playthrough {

class ScriptedDemo {
 public:
  // threeD is the stored choice "Is3D": false draws with 2D surfaces in
  // software, true on the 3D path (the device is the command line's or the
  // setting's, "-device3d=...").
  explicit ScriptedDemo(bool threeD = false) {
    // The stored choice "Is3D", the hardware test's results (no failure, no
    // warning, no new result) and the display state, as the recorder writes
    // them.
    DemoEvent is3D = DemoEvent::Command(DemoCommand::RegistryRead);
    is3D.mFlag = true;
    is3D.mNumber = REG_DWORD;
    is3D.mBytes = {static_cast<uint8_t>(threeD ? 1 : 0), 0, 0, 0};
    At(0, is3D);
    for (int i = 0; i < 2; ++i) {
      Buffer text;
      text.WriteString("");
      At(0, DataBlock(text));
    }
    Buffer newResult;
    newResult.WriteBool(false);
    At(0, DataBlock(newResult));
    DemoEvent display = DemoEvent::Command(DemoCommand::DisplayState);
    display.mFlag = true;
    display.mValue = 60;
    At(0, display);
    At(0, DemoEvent::Command(DemoCommand::MouseEnter));
  }

  // Waits the updates (10 ms each).
  ScriptedDemo& Wait(int32_t updates) {
    mNow += updates;
    return *this;
  }
  // Moves to the placement's centre and clicks with the left button, the
  // press lasting a few updates as a hand's does.
  ScriptedDemo& Click(const demo::Placement& target) {
    DemoEvent move = DemoEvent::Command(DemoCommand::MousePosition);
    move.mX = target.x;
    move.mY = target.y;
    At(mNow, move);
    At(mNow + 1, Button(true));
    At(mNow + 7, Button(false));
    mNow += 7;
    return *this;
  }
  // Moves the pointer to (x, y) without a click.
  ScriptedDemo& MoveTo(int32_t x, int32_t y) {
    DemoEvent move = DemoEvent::Command(DemoCommand::MousePosition);
    move.mX = x;
    move.mY = y;
    At(mNow, move);
    return *this;
  }
  // Presses and releases the screenshot key (F11): the replay writes the
  // screen as drawn at that update into the data folder's "_screenshots".
  ScriptedDemo& Screenshot() {
    DemoEvent key = DemoEvent::Command(DemoCommand::KeyDown);
    key.mValue = platform::VK_F11;
    At(mNow, key);
    key = DemoEvent::Command(DemoCommand::KeyUp);
    key.mValue = platform::VK_F11;
    At(mNow + 1, key);
    mNow += 1;
    return *this;
  }
  int32_t Now() const { return mNow; }

  // Ends the demo now (the window closes) and writes the file.
  void Write(const std::filesystem::path& path) {
    At(mNow, DemoEvent::Command(DemoCommand::Close));
    DemoFileHeader header;
    header.mRandomSeed = 20261214u;
    header.mGameSeed = 1u;
    header.mVersionText = kProductVersion;
    header.mDemoLength = mNow;
    const std::vector<uint8_t> file = BuildDemoFile(header, mStream);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                static_cast<std::streamsize>(file.size()));
  }

 private:
  void At(int32_t update, const DemoEvent& event) {
    WriteDemoTimeField(mStream, update, mLastUpdate, mEventCount);
    WriteDemoEventBody(mStream, event);
  }
  static DemoEvent Button(bool down) {
    DemoEvent e = DemoEvent::Message(DemoMessage::MouseButton);
    e.mFlag = down;
    e.mValue = 1;
    return e;
  }
  static DemoEvent DataBlock(const Buffer& block) {
    DemoEvent e = DemoEvent::Command(DemoCommand::DataBlock);
    e.mBytes.assign(block.GetData(), block.GetData() + block.GetDataLength());
    return e;
  }

  Buffer mStream;
  int32_t mLastUpdate = 0;
  int32_t mEventCount = 0;
  int32_t mNow = 0;
};

}  // namespace Orvo::playthrough
