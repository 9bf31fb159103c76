#include "render/image/files/GifFile.h"

#include <array>
#include <cstring>

#include "render/image/files/ImageFileLimits.h"

namespace ImageLib {

namespace {

// Byte-wise reading of the file through a small buffer.
class GifByteReader {
 public:
  explicit GifByteReader(ImageFileSource& source) : mSource(source) {}

  bool Get(uint8_t& byte) {
    if (mPos == mLen) {
      mLen = mSource.Read(mBuffer, sizeof mBuffer);
      mPos = 0;
      if (mLen == 0) return false;
    }
    byte = mBuffer[mPos++];
    return true;
  }

  bool Read(uint8_t* out, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      if (!Get(out[i])) return false;
    }
    return true;
  }

 private:
  ImageFileSource& mSource;
  uint8_t mBuffer[4096];
  size_t mPos = 0;
  size_t mLen = 0;
};

uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// A count byte, then that many bytes. False when the file ends inside.
bool ReadGifSubBlock(GifByteReader& in, uint8_t (&data)[255], size_t& count) {
  uint8_t n;
  if (!in.Get(n)) return false;
  count = n;
  return in.Read(data, n);
}

// Every entry not given by the file stays 0, so no index can reach past the
// table; a file without any colour table decodes to transparent black.
using ColorTable = std::array<uint32_t, 256>;

bool ReadColorTable(GifByteReader& in, uint8_t flags, ColorTable& table) {
  const size_t entries = size_t{1} << ((flags & 7) + 1);
  uint8_t rgb[3 * 256];
  if (!in.Read(rgb, 3 * entries)) return false;
  for (size_t i = 0; i < entries; ++i) {
    table[i] = 0xFF000000u | (uint32_t{rgb[3 * i]} << 16) | (uint32_t{rgb[3 * i + 1]} << 8) | rgb[3 * i + 2];
  }
  return true;
}

// Places decoded indices: rows in order, or in the four interlace passes.
// Never writes past width x height.
class GifPixelWriter {
 public:
  GifPixelWriter(Image& image, const ColorTable& table, int transparent, bool interlaced)
      : mImage(image), mTable(table), mTransparent(transparent), mInterlaced(interlaced) {}

  bool Done() const { return mRow >= mImage.mHeight; }

  void Put(uint8_t index) {
    if (Done()) return;
    mImage.mBits[static_cast<size_t>(mRow) * static_cast<size_t>(mImage.mWidth) + static_cast<size_t>(mX)] =
        index == mTransparent ? 0u : mTable[index];
    if (++mX < mImage.mWidth) return;
    mX = 0;
    if (!mInterlaced) {
      ++mRow;
      return;
    }
    static constexpr int kStart[4] = {0, 4, 2, 1};
    static constexpr int kStep[4] = {8, 8, 4, 2};
    mRow += kStep[mPass];
    // A pass that would start below the last row is skipped.
    while (mRow >= mImage.mHeight && mPass < 3) mRow = kStart[++mPass];
  }

 private:
  Image& mImage;
  const ColorTable& mTable;
  int mTransparent;
  bool mInterlaced;
  int mX = 0;
  int mRow = 0;
  int mPass = 0;
};

// Codes of variable width, least significant bit first, from the data sub-blocks.
class GifCodeReader {
 public:
  explicit GifCodeReader(GifByteReader& in) : mIn(in) {}

  // -1 at the end of the sub-blocks.
  int Next(int width) {
    while (mBitCount < width) {
      if (mBlockPos == mBlockLen) {
        if (mEnded || !ReadGifSubBlock(mIn, mBlock, mBlockLen) || mBlockLen == 0) {
          mEnded = true;
          return -1;
        }
        mBlockPos = 0;
      }
      mBits |= uint32_t{mBlock[mBlockPos++]} << mBitCount;
      mBitCount += 8;
    }
    const int code = static_cast<int>(mBits & ((1u << width) - 1));
    mBits >>= width;
    mBitCount -= width;
    return code;
  }

 private:
  GifByteReader& mIn;
  uint8_t mBlock[255];
  size_t mBlockLen = 0;
  size_t mBlockPos = 0;
  bool mEnded = false;
  uint32_t mBits = 0;
  int mBitCount = 0;
};

constexpr int kMaxCodes = 4096;

void DecodeLzw(GifByteReader& in, int minCodeSize, GifPixelWriter& out) {
  std::array<uint16_t, kMaxCodes> prefix{};
  std::array<uint8_t, kMaxCodes> suffix{};
  std::array<uint8_t, kMaxCodes + 1> stack{};

  const int clear = 1 << minCodeSize;
  const int end = clear + 1;
  for (int i = 0; i < clear; ++i) suffix[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  int width = minCodeSize + 1;
  int next = clear + 2;
  int prev = -1;
  uint8_t firstChar = 0;
  GifCodeReader codes(in);

  while (!out.Done()) {
    const int code = codes.Next(width);
    if (code < 0 || code == end || code > next) return;
    if (code == clear) {
      width = minCodeSize + 1;
      next = clear + 2;
      prev = -1;
      continue;
    }
    if (prev < 0) {
      // Only a literal can stand without a previous code.
      if (code >= clear) return;
      firstChar = static_cast<uint8_t>(code);
      out.Put(firstChar);
      prev = code;
      continue;
    }
    size_t sp = 0;
    int cur = code;
    if (code == next) {  // not yet defined: the previous string plus its first character
      stack[sp++] = firstChar;
      cur = prev;
    }
    while (cur >= clear) {
      stack[sp++] = suffix[static_cast<size_t>(cur)];
      cur = prefix[static_cast<size_t>(cur)];
    }
    firstChar = static_cast<uint8_t>(cur);
    stack[sp++] = firstChar;
    while (sp > 0) out.Put(stack[--sp]);

    // A full table stops growing; decoding goes on until the next clear code.
    if (next < kMaxCodes) {
      prefix[static_cast<size_t>(next)] = static_cast<uint16_t>(prev);
      suffix[static_cast<size_t>(next)] = firstChar;
      ++next;
      if (next == (1 << width) && width < 12) ++width;
    }
    prev = code;
  }
}

}  // namespace

std::unique_ptr<Image> DecodeGif(ImageFileSource& source) {
  GifByteReader in(source);
  uint8_t header[13];
  if (!in.Read(header, 6)) return nullptr;
  if (std::memcmp(header, "GIF87", 5) != 0 && std::memcmp(header, "GIF89", 5) != 0) return nullptr;
  if (!in.Read(header + 6, 7)) return nullptr;

  const uint8_t screenFlags = header[10];
  ColorTable globalTable{};
  if ((screenFlags & 0x80) != 0 && !ReadColorTable(in, screenFlags, globalTable)) return nullptr;

  int transparent = -1;
  uint8_t data[255];
  size_t count = 0;
  for (;;) {
    uint8_t kind;
    if (!in.Get(kind) || kind == ';') return nullptr;
    if (kind == '!') {
      uint8_t label;
      if (!in.Get(label)) return nullptr;
      bool first = true;
      for (;;) {
        if (!ReadGifSubBlock(in, data, count)) return nullptr;
        if (count == 0) break;
        // Comments and application blocks (animation loops) are skipped.
        if (first && label == 0xF9 && count >= 4 && (data[0] & 1) != 0) transparent = data[3];
        first = false;
      }
    } else if (kind == ',') {
      break;
    }
  }

  uint8_t desc[9];
  if (!in.Read(desc, sizeof desc)) return nullptr;
  const int width = Word(desc + 4);
  const int height = Word(desc + 6);
  const uint8_t flags = desc[8];
  std::unique_ptr<Image> image = Image::Create(width, height);
  if (!image) return nullptr;

  ColorTable localTable{};
  const ColorTable* table = &globalTable;
  if ((flags & 0x80) != 0) {
    if (!ReadColorTable(in, flags, localTable)) return nullptr;
    table = &localTable;
  }

  uint8_t minCodeSize;
  if (!in.Get(minCodeSize)) return nullptr;
  // Beyond 8 bits a literal no longer fits a pixel index.
  if (minCodeSize < 1 || minCodeSize > 8) return nullptr;

  GifPixelWriter out(*image, *table, transparent, (flags & 0x40) != 0);
  DecodeLzw(in, minCodeSize, out);
  return image;
}

std::unique_ptr<Image> ReadGifImage(const std::string& path) {
  std::unique_ptr<ImageFileSource> source = ImageFileSource::Open(path);
  if (!source) return nullptr;
  return DecodeGif(*source);
}

}  // namespace ImageLib
