#pragma once
// The demo file ("*.dmo"): a header, then the bytes of the event stream.
// Numbers are little-endian.
//
//   magic 0x42BEEF78 (4), version (4), random seed (4), game seed (4),
//   version text: length (2) and bytes,
//   marker block (version 2 and later): byte length (4), then a count (4)
//     and per marker a name (2-byte length and bytes) and an update (4),
//   draw size (version 3): width (2), height (2),
//   demo length in updates (4), event stream to the end of the file.
//
// Reading checks every length and count against the bytes that remain, so a
// damaged file is refused rather than read past its end. Only versions 1 to 3
// are known: a file of any other is refused, not read as the nearest one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/demo/DemoCodes.h"
#include "core/util/BitBuffer.h"

namespace Orvo {

// A named position of the recording: name and update.
using DemoMarker = std::pair<std::string, int32_t>;

struct DemoFileHeader {
  int32_t mVersion = static_cast<int32_t>(kDemoFileVersion);
  uint32_t mRandomSeed = 0;
  uint32_t mGameSeed = 0;
  std::string mVersionText;
  std::vector<DemoMarker> mMarkers;
  // The size the program drew at: the pointer's positions in the stream are
  // pixels of that picture.
  int32_t mDrawWidth = kDemoDefaultDrawWidth;
  int32_t mDrawHeight = kDemoDefaultDrawHeight;
  int32_t mDemoLength = 0;
};

inline constexpr const char* kInvalidDemoFile = "Invalid demo file.";

// Hours of play take a few megabytes; anything far larger is not a demo.
inline constexpr size_t kMaxDemoFileSize = 64u << 20;

// Parses a whole file. On success the header is filled and the stream holds
// the event bytes with its read position at the start. On failure error is
// "Invalid demo file." or "This demo file appears to be for '<text>'". A
// draw size of 0 or beyond what a position in the stream can reach is
// invalid.
bool ParseDemoFile(const uint8_t* data, size_t size, const std::string& productVersion, DemoFileHeader& header,
                   Buffer& stream, std::string& error);

// The bytes of the header (everything before the stream). The version text
// is cut to the 255 bytes a reader takes back.
size_t DemoFileHeaderSize(const DemoFileHeader& header);
// Writes the header into out without allocating (the crash reporter composes
// the file this way); 0 when it does not fit into capacity.
size_t ComposeDemoFileHeader(uint32_t randomSeed, uint32_t gameSeed, const std::string& versionText,
                             const std::vector<DemoMarker>& markers, int32_t drawWidth, int32_t drawHeight,
                             int32_t demoLength, uint8_t* out, size_t capacity);
size_t ComposeDemoFileHeader(const DemoFileHeader& header, uint8_t* out, size_t capacity);
// Header and stream, as written to disk.
std::vector<uint8_t> BuildDemoFile(const DemoFileHeader& header, const Buffer& stream);

}  // namespace Orvo
