#pragma once
// The events of the demo stream and their bits. Every event is a 4-bit time
// (updates since the previous event), a kind bit (1 input message, 0
// command), a code (1 bit for a message, 5 for a command) and the code's
// payload. Reading never trusts a length from the stream: a length that
// reaches past the stored bytes marks the stream as broken.
#include <cstdint>
#include <string>
#include <vector>

#include "app/demo/DemoCodes.h"
#include "core/util/BitBuffer.h"

namespace Orvo {

// One decoded event. Which payload fields are used depends on the code.
struct DemoEvent {
  bool mIsMessage = false;
  int32_t mCode = 0;
  // MouseMove: dx, dy. MousePosition: x, y.
  int32_t mX = 0;
  int32_t mY = 0;
  // MouseButton: down. Activate: active. Minimize: minimised. KeyChar: wide.
  // RegistryRead, RegistryWrite: the result. DisplayState: windowed.
  bool mFlag = false;
  // MouseButton: button (click count). KeyDown, KeyUp: key. KeyChar: the
  // character. MouseWheel: steps. DisplayState: refresh rate.
  // TransferResult: the state.
  int32_t mValue = 0;
  // RegistryRead: the value's type. TransferResult: the transfer id.
  uint32_t mNumber = 0;
  // TransferResult: the text.
  std::string mText;
  // RegistryRead: the value's bytes. DataBlock: the block.
  std::vector<uint8_t> mBytes;

  static DemoEvent Message(DemoMessage code) {
    DemoEvent e;
    e.mIsMessage = true;
    e.mCode = static_cast<int32_t>(code);
    return e;
  }
  static DemoEvent Command(DemoCommand code) {
    DemoEvent e;
    e.mCode = static_cast<int32_t>(code);
    return e;
  }
  bool Is(DemoMessage code) const { return mIsMessage && mCode == static_cast<int32_t>(code); }
  bool Is(DemoCommand code) const { return !mIsMessage && mCode == static_cast<int32_t>(code); }
  bool operator==(const DemoEvent&) const = default;
};

// Writes the time field of a new event at updateCount: filler events of time
// 15 first while the gap is longer than 15, then the gap. Counts the event
// (and every filler) in eventCount.
void WriteDemoTimeField(Buffer& stream, int32_t updateCount, int32_t& lastEventUpdate, int32_t& eventCount);

// Writes kind, code and payload (the time field comes first, written by the
// caller). Numbers are cut to their field widths.
void WriteDemoEventBody(Buffer& stream, const DemoEvent& event);

// Reads the time field, kind and code: lastEventUpdate advances by the time.
void ReadDemoEventStart(Buffer& stream, int32_t& lastEventUpdate, DemoEvent& event);

// Reads the payload of the event whose kind and code are set. False when a
// length in it reaches past the stream's bytes: the stream is broken there.
// A fixed-size field cut short by the end of the stream reads as zeros.
bool ReadDemoEventPayload(Buffer& stream, DemoEvent& event);

// Whether the next event's time, kind and code are all there. The zero bits
// that pad the stream's last byte never make a whole command header.
bool DemoHeaderFits(const Buffer& stream);

// Whole bytes left to read in the stream.
uint32_t DemoBytesLeft(const Buffer& stream);

// Reads a string (16-bit length, bytes) only when all of it is there; an
// empty string for a length of 0 or with the top bit set, as ReadString does.
bool ReadCheckedDemoString(Buffer& stream, std::string& out);

}  // namespace Orvo
