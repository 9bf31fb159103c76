#pragma once
// Codes and constants of the demo stream: the recording of everything that
// drives the program from outside, each event stamped with the update step in
// which it happened. Demo files store these numbers, so they never change.
#include <cstdint>

namespace Orvo {

// Input messages: kind bit 1, then a 1-bit code.
enum class DemoMessage : int32_t {
  MouseMove = 0,    // dx, dy: 6 bits signed each
  MouseButton = 1,  // down: 1 bit; button: 3 bits signed (click count)
};

// Commands: kind bit 0, then a 5-bit code. Codes not listed are never written.
enum class DemoCommand : int32_t {
  MousePosition = 0,   // x, y: 12 bits each
  Activate = 1,        // active: 1 bit
  Minimize = 2,        // minimised: byte
  KeyDown = 3,         // virtual key: 8 bits
  KeyUp = 4,           // virtual key: 8 bits
  KeyChar = 5,         // wide: 1 bit; character: 16 bits (8 when not wide)
  Close = 6,
  MouseEnter = 7,
  MouseLeave = 8,
  LoadingDone = 9,
  RegistryRead = 11,   // result: 1 bit; when 1: type, length (32 bits each), bytes
  RegistryWrite = 12,  // result: 1 bit
  TransferResult = 17, // transfer id: 32 bits; state: byte; text: string
  DataBlock = 18,      // length: 32 bits; bytes
  MouseWheel = 21,     // steps: 8 bits signed
  DisplayState = 23,   // windowed: byte; refresh rate: byte
  Filler = 31,         // bridges gaps of more than 15 updates; ends a crashed recording
};

inline constexpr uint32_t kDemoMagic = 0x42BEEF78u;
inline constexpr uint32_t kDemoFileVersion = 2;
// Version 3 adds the size the recording was drawn at; it is written only for
// a size other than 1024 x 768, which every file without one was made at, so
// those files stay as they were.
inline constexpr uint32_t kDemoFileVersionDrawSize = 3;
// Version 1 has no marker block. Files of any other version are refused.
inline constexpr uint32_t kDemoFileVersionNoMarkers = 1;
constexpr bool IsKnownDemoFileVersion(uint32_t version) {
  return version >= kDemoFileVersionNoMarkers && version <= kDemoFileVersionDrawSize;
}
inline constexpr int32_t kDemoDefaultDrawWidth = 1024;
inline constexpr int32_t kDemoDefaultDrawHeight = 768;
// The time field holds 0 to 15 updates since the previous event.
inline constexpr int32_t kDemoTimeBits = 4;
inline constexpr int32_t kDemoMaxTimeStep = 15;
inline constexpr int32_t kDemoCommandBits = 5;
// A pointer that moved this far on an axis is recorded as an absolute position.
inline constexpr int32_t kDemoAbsoluteMoveDistance = 32;
// The version text is read back up to this many bytes.
inline constexpr int32_t kDemoMaxVersionText = 255;

}  // namespace Orvo
