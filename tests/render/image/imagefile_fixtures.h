#pragma once

// Helpers shared by the image-file tests: a scratch folder, files of given
// bytes, and fixture encoders (GIF, PNG, JPEG, JPEG 2000) written
// independently of the readers under test.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "render/image/files/ImageLib.h"

namespace imagefile_test {

using Bytes = std::vector<uint8_t>;

// A fresh folder below the system's temporary folder, removed afterwards.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::string Path(const std::string& name) const;

 private:
  std::filesystem::path mRoot;
};

void WriteBytes(const std::string& path, const Bytes& bytes);
Bytes ReadBytes(const std::string& path);

// The process's peak resident memory so far. A reader that allocated and
// cleared a forged size shows as a jump in it.
uint64_t PeakResidentBytes();

// Pixels of an image as a vector, for comparisons.
std::vector<uint32_t> Pixels(const ImageLib::Image& image);

// --- GIF ---
// LZW-encodes pixel indices as GIF image data (the sub-blocks and the zero
// terminator, without the minimum-code-size byte). With deferredClear the
// table is not reset when full.
Bytes GifLzw(const Bytes& indices, int minCodeSize, bool deferredClear = false);
// Packs raw (code, width) pairs least significant bit first into sub-blocks.
Bytes GifPackCodes(const std::vector<std::pair<int, int>>& codes);

struct GifSpec {
  int width = 1;
  int height = 1;
  std::vector<uint32_t> globalTable;  // 0xRRGGBB; empty: none
  std::vector<uint32_t> localTable;   // empty: none
  int transparent = -1;               // graphic control extension when >= 0
  bool interlaced = false;
  int minCodeSize = 2;
  Bytes data;  // image data as from GifLzw or GifPackCodes
};
Bytes MakeGif(const GifSpec& shape);

// --- TGA ---
Bytes MakeTga(int width, int height, int depth, uint8_t descriptor, const Bytes& pixels,
              const Bytes& colorMap = {});

// --- PNG (written through libpng's own API) ---
struct PngSpec {
  int width = 1;
  int height = 1;
  int bitDepth = 8;
  int colorType = 6;  // PNG_COLOR_TYPE_*
  bool interlaced = false;
  Bytes rows;            // packed row bytes, top to bottom
  Bytes palette;         // r, g, b triplets
  Bytes transparency;    // tRNS for palettes
};
void WritePng(const std::string& path, const PngSpec& shape);
// Decodes with libpng's simplified reader into 0xAARRGGBB words.
bool ReadPngIndependently(const std::string& path, int& width, int& height, std::vector<uint32_t>& argb);

// --- JPEG (written through libjpeg directly) ---
// components 1 (grey), 3 (RGB) or 4 (CMYK); samples interleaved.
Bytes MakeJpeg(int width, int height, int components, const Bytes& samples, int quality = 95);
// The coding choices a reader must follow: progressive scans, restart
// markers every so many MCU rows, and the first component's sampling
// factors (2 x 2 is 4:2:0, 2 x 1 is 4:2:2, 1 x 1 is 4:4:4).
struct JpegCoding {
  bool progressive = false;
  int restartRows = 0;
  int hSampling = 2;
  int vSampling = 2;
};
Bytes MakeJpegCoded(int width, int height, int components, const Bytes& samples, const JpegCoding& coding);

// --- JPEG 2000 (encoded with OpenJPEG) ---
// Lossless code stream (jp2 false) or JP2 file; components 1 or 3, 8 bits.
Bytes MakeJpeg2000(int width, int height, int components, const Bytes& samples, bool jp2);

}  // namespace imagefile_test
