/*
 * Converts between the bytes of a demo file and a header with its event stream. ParseDemoFile
 * takes the fields in file order through a ByteReader, tests each before relying on it, and copies
 * whatever follows the header into the stream. Writing goes through one WriteHeader for two
 * purposes: with a ByteWriter that only counts it gives the header's size, with a real block it
 * fills it. BuildDemoFile uses both and appends the stream. A change to the layout has to be made
 * in WriteHeader and ParseDemoFile alike.
 */
#include "app/demo/DemoFile.h"

#include <algorithm>
#include <cstring>

#include "app/demo/DemoEvents.h"

namespace Orvo {

namespace {

// Little-endian reads from a byte range that never step past its end.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
  // mPos never passes mSize, so this can't wrap; the reads below depend on that.
  size_t Left() const { return mSize - mPos; }
  bool U32(uint32_t& out) {
    // A read that fails leaves the position and the output as they were.
    if (Left() < 4) return false;
    out = static_cast<uint32_t>(mData[mPos]) | static_cast<uint32_t>(mData[mPos + 1]) << 8 |
          static_cast<uint32_t>(mData[mPos + 2]) << 16 | static_cast<uint32_t>(mData[mPos + 3]) << 24;
    mPos += 4;
    return true;
  }
  bool U16(uint16_t& out) {
    if (Left() < 2) return false;
    out = static_cast<uint16_t>(mData[mPos] | mData[mPos + 1] << 8);
    mPos += 2;
    return true;
  }
  // Returns a pointer into the caller's bytes, not a copy, so it is good only as long as they are.
  // Null when fewer than n bytes are left.
  const uint8_t* Take(size_t n) {
    if (Left() < n) return nullptr;
    const uint8_t* p = mData + mPos;
    mPos += n;
    return p;
  }

 private:
  const uint8_t* mData;
  size_t mSize;
  size_t mPos = 0;
};

// Little-endian writes into a fixed block; remembers when it overflowed.
class ByteWriter {
 public:
  // A null out turns the writer into a counter, and capacity is then ignored.
  ByteWriter(uint8_t* out, size_t capacity) : mOut(out), mCapacity(capacity) {}
  void U32(uint32_t v) {
    // Lowest byte first: the magic 0x42BEEF78 is written as 78 EF BE 42.
    for (int i = 0; i < 4; ++i) Byte(static_cast<uint8_t>(v >> (8 * i)));
  }
  void U16(uint16_t v) {
    Byte(static_cast<uint8_t>(v));
    Byte(static_cast<uint8_t>(v >> 8));
  }
  void Bytes(const char* data, size_t n) {
    for (size_t i = 0; i < n; ++i) Byte(static_cast<uint8_t>(data[i]));
  }
  // 0 after an overflow, so a cut header can't pass for a whole one, though the block may already
  // hold its first bytes.
  size_t Size() const { return mOverflow ? 0 : mPos; }

 private:
  void Byte(uint8_t b) {
    if (mOut == nullptr) {  // only counting
      ++mPos;
    } else if (mPos < mCapacity) {
      mOut[mPos++] = b;
    } else {
      mOverflow = true;
    }
  }
  uint8_t* mOut;
  size_t mCapacity;
  size_t mPos = 0;
  bool mOverflow = false;
};

// Marker names are strings of the bit buffer: the length is read as signed.
constexpr size_t kMaxMarkerName = 32767;

// The size count and the written text both use this limit, which keeps the length field and the
// bytes after it in step.
size_t VersionTextLength(const std::string& text) {
  return std::min(text.size(), static_cast<size_t>(kDemoMaxVersionText));
}

size_t MarkerNameLength(const std::string& name) { return std::min(name.size(), kMaxMarkerName); }

size_t MarkerBlockSize(const std::vector<DemoMarker>& markers) {
  // Starts with the 4 bytes of the count. One marker with a 5-letter name gives 4 + 2 + 5 + 4 =
  // 15.
  size_t size = 4;
  for (const DemoMarker& marker : markers) size += 2 + MarkerNameLength(marker.first) + 4;
  return size;
}

// Positions in the stream are 12-bit numbers: a larger picture could not be
// pointed at.
constexpr int32_t kMaxDrawSize = 1 << 12;

bool HasDefaultDrawSize(int32_t drawWidth, int32_t drawHeight) {
  return drawWidth == kDemoDefaultDrawWidth && drawHeight == kDemoDefaultDrawHeight;
}

// Writes the whole header through w (which may only count).
void WriteHeader(uint32_t randomSeed, uint32_t gameSeed, const std::string& versionText,
                 const std::vector<DemoMarker>& markers, int32_t drawWidth, int32_t drawHeight, int32_t demoLength,
                 ByteWriter& w) {
  // The draw size and the version that announces it are written together or not at all. At the
  // default size the fields are left out, and a reader gets the same numbers from DemoFileHeader's
  // defaults.
  const bool drawSize = !HasDefaultDrawSize(drawWidth, drawHeight);
  w.U32(kDemoMagic);
  w.U32(drawSize ? kDemoFileVersionDrawSize : kDemoFileVersion);
  w.U32(randomSeed);
  w.U32(gameSeed);
  const size_t textLength = VersionTextLength(versionText);
  w.U16(static_cast<uint16_t>(textLength));
  w.Bytes(versionText.data(), textLength);
  w.U32(static_cast<uint32_t>(MarkerBlockSize(markers)));
  w.U32(static_cast<uint32_t>(markers.size()));
  for (const DemoMarker& marker : markers) {
    const size_t nameLength = MarkerNameLength(marker.first);
    w.U16(static_cast<uint16_t>(nameLength));
    w.Bytes(marker.first.data(), nameLength);
    w.U32(static_cast<uint32_t>(marker.second));
  }
  if (drawSize) {
    w.U16(static_cast<uint16_t>(drawWidth));
    w.U16(static_cast<uint16_t>(drawHeight));
  }
  w.U32(static_cast<uint32_t>(demoLength));
}

// The header's mVersion isn't used: the version written follows from the draw size.
void WriteHeader(const DemoFileHeader& h, ByteWriter& w) {
  WriteHeader(h.mRandomSeed, h.mGameSeed, h.mVersionText, h.mMarkers, h.mDrawWidth, h.mDrawHeight, h.mDemoLength,
              w);
}

bool ReadMarkers(const uint8_t* block, size_t size, std::vector<DemoMarker>& markers) {
  Buffer buffer;
  buffer.SetData(block, size);
  if (DemoBytesLeft(buffer) < 4) return false;
  const uint32_t count = static_cast<uint32_t>(buffer.ReadLong());
  uint32_t read = 0;
  // The count is only a claim and nothing is reserved for it. If it says 3 and the block ends
  // after 2 markers, the loop stops there and the comparison below fails.
  while (read < count && !buffer.AtEnd()) {
    DemoMarker marker;
    if (!ReadCheckedDemoString(buffer, marker.first)) return false;
    if (DemoBytesLeft(buffer) < 4) return false;
    marker.second = buffer.ReadLong();
    markers.push_back(std::move(marker));
    ++read;
  }
  return read == count;
}

}  // namespace

bool ParseDemoFile(const uint8_t* data, size_t size, const std::string& productVersion, DemoFileHeader& header,
                   Buffer& stream, std::string& error) {
  // Starts from the defaults, so fields an older version lacks keep usable values. The stream is
  // touched only after every check has passed; a failed parse leaves it alone.
  header = DemoFileHeader();
  error.clear();
  ByteReader r(data, size);
  uint32_t magic = 0, version = 0;
  if (!r.U32(magic) || magic != kDemoMagic) {
    error = kInvalidDemoFile;
    return false;
  }
  uint16_t textLength = 0;
  if (!r.U32(version) || !r.U32(header.mRandomSeed) || !r.U32(header.mGameSeed) || !r.U16(textLength)) {
    error = kInvalidDemoFile;
    return false;
  }
  // Another version's fields lie elsewhere: read as one of ours they would
  // give a misaligned stream that plays on as something else.
  if (!IsKnownDemoFileVersion(version)) {
    error = kInvalidDemoFile;
    return false;
  }
  header.mVersion = static_cast<int32_t>(version);
  // Only 255 bytes of the text are taken back, however long it claims to be.
  const size_t takeText = std::min<size_t>(textLength, kDemoMaxVersionText);
  const uint8_t* text = r.Take(takeText);
  if (text == nullptr) {
    error = kInvalidDemoFile;
    return false;
  }
  header.mVersionText.assign(reinterpret_cast<const char*>(text), takeText);
  // The product's own text is cut the same way, or one longer than 255 bytes could never match its
  // recordings.
  if (header.mVersionText != productVersion.substr(0, kDemoMaxVersionText)) {
    error = "This demo file appears to be for '" + header.mVersionText + "'";
    return false;
  }
  if (header.mVersion > static_cast<int32_t>(kDemoFileVersionNoMarkers)) {
    uint32_t markerBytes = 0;
    // Equality is refused too, because the demo length and the events must still follow the block.
    if (!r.U32(markerBytes) || markerBytes >= r.Left()) {
      error = kInvalidDemoFile;
      return false;
    }
    const uint8_t* block = r.Take(markerBytes);
    if (block == nullptr || !ReadMarkers(block, markerBytes, header.mMarkers)) {
      header.mMarkers.clear();
      error = kInvalidDemoFile;
      return false;
    }
  }
  if (header.mVersion >= static_cast<int32_t>(kDemoFileVersionDrawSize)) {
    uint16_t width = 0, height = 0;
    // Zero is refused, and so is anything over 4096, the number of positions 12 bits can tell
    // apart.
    if (!r.U16(width) || !r.U16(height) || width == 0 || height == 0 || width > kMaxDrawSize ||
        height > kMaxDrawSize) {
      header.mMarkers.clear();
      error = kInvalidDemoFile;
      return false;
    }
    header.mDrawWidth = width;
    header.mDrawHeight = height;
  }
  uint32_t demoLength = 0;
  // At least one byte of events must follow; a header alone is not a valid demo.
  if (!r.U32(demoLength) || r.Left() < 1) {
    header.mMarkers.clear();
    error = kInvalidDemoFile;
    return false;
  }
  header.mDemoLength = static_cast<int32_t>(demoLength);
  // Kept in a variable because Take moves the position, and the arguments of a call are evaluated
  // in no fixed order.
  const size_t streamBytes = r.Left();
  stream.Clear();
  // The file stores whole bytes and no bit count, so the last byte's padding joins the stream;
  // DemoHeaderFits keeps it from being read as a command.
  stream.WriteBytes(r.Take(streamBytes), streamBytes);
  stream.RewindRead();
  return true;
}

size_t DemoFileHeaderSize(const DemoFileHeader& header) {
  // With no text, no markers and the default draw size this comes to 30 bytes; another draw size
  // adds 4.
  ByteWriter counter(nullptr, 0);
  WriteHeader(header, counter);
  return counter.Size();
}

size_t ComposeDemoFileHeader(uint32_t randomSeed, uint32_t gameSeed, const std::string& versionText,
                             const std::vector<DemoMarker>& markers, int32_t drawWidth, int32_t drawHeight,
                             int32_t demoLength, uint8_t* out, size_t capacity) {
  // Without this the writer would merely count and return a size for a header that was written
  // nowhere.
  if (out == nullptr) return 0;
  ByteWriter w(out, capacity);
  WriteHeader(randomSeed, gameSeed, versionText, markers, drawWidth, drawHeight, demoLength, w);
  return w.Size();
}

size_t ComposeDemoFileHeader(const DemoFileHeader& header, uint8_t* out, size_t capacity) {
  return ComposeDemoFileHeader(header.mRandomSeed, header.mGameSeed, header.mVersionText, header.mMarkers,
                               header.mDrawWidth, header.mDrawHeight, header.mDemoLength, out, capacity);
}

std::vector<uint8_t> BuildDemoFile(const DemoFileHeader& header, const Buffer& stream) {
  // Sized by the same WriteHeader that fills it, so the composing below can't overflow and its
  // result needs no check.
  std::vector<uint8_t> file(DemoFileHeaderSize(header));
  ComposeDemoFileHeader(header, file.data(), file.size());
  const uint8_t* bytes = stream.GetData();
  // A stream without data yields the header alone.
  if (bytes != nullptr) file.insert(file.end(), bytes, bytes + stream.GetDataLength());
  return file;
}

}  // namespace Orvo
