#include "render/image/files/Jpeg2000File.h"

#include <openjpeg.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "render/image/files/ImageFileLimits.h"
#include "render/image/files/ImageFileSource.h"

namespace ImageLib {

namespace {

std::atomic<bool> gJpeg2000Loaded{false};

struct MemoryStream {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

OPJ_SIZE_T StreamRead(void* buffer, OPJ_SIZE_T count, void* user) {
  auto* s = static_cast<MemoryStream*>(user);
  const size_t n = std::min<size_t>(count, s->size - s->pos);
  if (n == 0) return static_cast<OPJ_SIZE_T>(-1);
  std::memcpy(buffer, s->data + s->pos, n);
  s->pos += n;
  return n;
}

OPJ_OFF_T StreamSkip(OPJ_OFF_T count, void* user) {
  auto* s = static_cast<MemoryStream*>(user);
  if (count < 0) {
    const size_t back = std::min<size_t>(static_cast<size_t>(-count), s->pos);
    s->pos -= back;
    return -static_cast<OPJ_OFF_T>(back);
  }
  const size_t ahead = std::min<size_t>(static_cast<size_t>(count), s->size - s->pos);
  s->pos += ahead;
  return static_cast<OPJ_OFF_T>(ahead);
}

OPJ_BOOL StreamSeek(OPJ_OFF_T position, void* user) {
  auto* s = static_cast<MemoryStream*>(user);
  if (position < 0 || static_cast<uint64_t>(position) > s->size) return OPJ_FALSE;
  s->pos = static_cast<size_t>(position);
  return OPJ_TRUE;
}

void QuietMessage(const char* /*message*/, void* /*user*/) {}

bool DetectFormat(const uint8_t* data, size_t size, OPJ_CODEC_FORMAT& format) {
  static const uint8_t kJp2Box[] = {0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
  static const uint8_t kJ2kStart[] = {0xFF, 0x4F, 0xFF, 0x51};
  if (size >= sizeof kJp2Box && std::memcmp(data, kJp2Box, sizeof kJp2Box) == 0) {
    format = OPJ_CODEC_JP2;
    return true;
  }
  if (size >= sizeof kJ2kStart && std::memcmp(data, kJ2kStart, sizeof kJ2kStart) == 0) {
    format = OPJ_CODEC_J2K;
    return true;
  }
  return false;
}

// One component's sample for picture pixel (x, y), brought to 0..255.
int Sample(const opj_image_comp_t& c, uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
  const uint32_t cx = std::min<uint32_t>(static_cast<uint32_t>(uint64_t{x} * c.w / width), c.w - 1);
  const uint32_t cy = std::min<uint32_t>(static_cast<uint32_t>(uint64_t{y} * c.h / height), c.h - 1);
  int64_t v = c.data[static_cast<size_t>(cy) * c.w + cx];
  if (c.sgnd != 0) v += int64_t{1} << (c.prec - 1);
  if (c.prec > 8) v >>= (c.prec - 8);
  if (c.prec < 8) v <<= (8 - c.prec);
  return static_cast<int>(std::clamp<int64_t>(v, 0, 255));
}

bool ComponentUsable(const opj_image_comp_t& c) {
  return c.data != nullptr && c.w > 0 && c.h > 0 && c.prec >= 1 && c.prec <= 31;
}

std::unique_ptr<Image> ToImage(const opj_image_t& decoded) {
  if (decoded.x1 <= decoded.x0 || decoded.y1 <= decoded.y0) return nullptr;
  const uint32_t width = decoded.x1 - decoded.x0;
  const uint32_t height = decoded.y1 - decoded.y0;
  const bool color = decoded.numcomps >= 3;
  const uint32_t used = color ? 3 : 1;
  for (uint32_t i = 0; i < used; ++i) {
    if (!ComponentUsable(decoded.comps[i])) return nullptr;
  }
  std::unique_ptr<Image> image = Image::Create(static_cast<int>(width), static_cast<int>(height));
  if (!image) return nullptr;
  const bool ycc = color && decoded.color_space == OPJ_CLRSPC_SYCC;
  uint32_t* out = image->mBits;
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      int r = Sample(decoded.comps[0], x, y, width, height);
      int g = r;
      int b = r;
      if (color) {
        g = Sample(decoded.comps[1], x, y, width, height);
        b = Sample(decoded.comps[2], x, y, width, height);
        if (ycc) {
          const int luma = r;
          const int cb = g - 128;
          const int cr = b - 128;
          r = std::clamp(luma + ((91881 * cr) >> 16), 0, 255);
          g = std::clamp(luma - ((22554 * cb + 46802 * cr) >> 16), 0, 255);
          b = std::clamp(luma + ((116130 * cb) >> 16), 0, 255);
        }
      }
      *out++ = 0xFF000000u | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
               static_cast<uint32_t>(b);
    }
  }
  return image;
}

// Owns the OpenJPEG objects of one decode.
struct Jpeg2000Decode {
  opj_stream_t* stream = nullptr;
  opj_codec_t* codec = nullptr;
  opj_image_t* image = nullptr;
  ~Jpeg2000Decode() {
    if (image != nullptr) opj_image_destroy(image);
    if (codec != nullptr) opj_destroy_codec(codec);
    if (stream != nullptr) opj_stream_destroy(stream);
  }
};

constexpr uint32_t kMaxComponents = 4;

// The codec builds its per-tile state while it reads the header, before the
// size can be checked: a header claiming tens of thousands of tiles costs
// seconds and hundreds of megabytes. Pictures of the game have a few tiles.
constexpr uint64_t kMaxTiles = 4096;
// Every tile costs the codec its own state whatever its size, so a small
// picture cut into tiny tiles costs as much as a huge one: on average a tile
// must hold this many of the picture's pixels (a 32x32 square).
constexpr uint64_t kMinPixelsPerTile = 1024;

uint32_t BigEndian32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// Where the code stream starts: at once for a raw stream, in the first
// top-level "jp2c" box of a JP2 file. size when there is none.
size_t CodeStreamStart(const uint8_t* data, size_t size, OPJ_CODEC_FORMAT format) {
  if (format == OPJ_CODEC_J2K) return 0;
  size_t pos = 0;
  while (size - pos >= 8) {
    uint64_t length = BigEndian32(data + pos);
    size_t header = 8;
    if (length == 1) {
      if (size - pos < 16) return size;
      length = uint64_t{BigEndian32(data + pos + 8)} << 32 | BigEndian32(data + pos + 12);
      header = 16;
    } else if (length == 0) {
      length = size - pos;  // the last box runs to the end
    }
    if (std::memcmp(data + pos + 4, "jp2c", 4) == 0) return pos + header;
    if (length < header || length > size - pos) return size;
    pos += static_cast<size_t>(length);
  }
  return size;
}

// Checks the picture size, the tile count and the components that the SIZ
// marker segment (right after the stream's start marker) declares.
bool HeaderWithinLimits(const uint8_t* data, size_t size, OPJ_CODEC_FORMAT format) {
  const size_t start = CodeStreamStart(data, size, format);
  // SOC, SIZ, Lsiz, Rsiz, eight 32-bit sizes and offsets, Csiz.
  constexpr size_t kSizBytes = 2 + 2 + 2 + 2 + 8 * 4 + 2;
  if (start >= size || size - start < kSizBytes) return false;
  const uint8_t* p = data + start;
  if (p[0] != 0xFF || p[1] != 0x4F || p[2] != 0xFF || p[3] != 0x51) return false;
  const uint32_t xSize = BigEndian32(p + 8);
  const uint32_t ySize = BigEndian32(p + 12);
  const uint32_t xOffset = BigEndian32(p + 16);
  const uint32_t yOffset = BigEndian32(p + 20);
  const uint32_t xTile = BigEndian32(p + 24);
  const uint32_t yTile = BigEndian32(p + 28);
  const uint32_t xTileOffset = BigEndian32(p + 32);
  const uint32_t yTileOffset = BigEndian32(p + 36);
  const uint32_t components = uint32_t{p[40]} << 8 | p[41];
  if (xSize <= xOffset || ySize <= yOffset || xTile == 0 || yTile == 0) return false;
  if (xTileOffset > xOffset || yTileOffset > yOffset) return false;
  if (!ImageSizeAllowed(int64_t{xSize} - xOffset, int64_t{ySize} - yOffset)) return false;
  if (components < 1 || components > kMaxComponents) return false;
  const uint64_t across = (uint64_t{xSize} - xTileOffset + xTile - 1) / xTile;
  const uint64_t down = (uint64_t{ySize} - yTileOffset + yTile - 1) / yTile;
  const uint64_t tiles = across * down;
  const uint64_t pixels = (uint64_t{xSize} - xOffset) * (ySize - yOffset);
  return tiles <= kMaxTiles && tiles <= 1 + pixels / kMinPixelsPerTile;
}

}  // namespace

bool LoadJpeg2000Codec() {
  // The decoder is linked in; the switch keeps the start-up and shut-down
  // order of the application visible.
  const char* version = opj_version();
  const bool usable = version != nullptr && version[0] >= '2' && version[0] <= '9';
  gJpeg2000Loaded.store(usable);
  return usable;
}

void FreeJpeg2000Codec() { gJpeg2000Loaded.store(false); }

bool IsJpeg2000CodecLoaded() { return gJpeg2000Loaded.load(); }

std::unique_ptr<Image> DecodeJpeg2000(const uint8_t* data, size_t size) {
  if (!IsJpeg2000CodecLoaded() || data == nullptr) return nullptr;
  OPJ_CODEC_FORMAT format;
  if (!DetectFormat(data, size, format)) return nullptr;
  if (!HeaderWithinLimits(data, size, format)) return nullptr;

  MemoryStream memory{data, size, 0};
  Jpeg2000Decode d;
  // The whole file is in memory already; a buffer larger than it is waste.
  d.stream = opj_stream_create(std::min<size_t>(size, OPJ_J2K_STREAM_CHUNK_SIZE), OPJ_TRUE);
  if (d.stream == nullptr) return nullptr;
  opj_stream_set_user_data(d.stream, &memory, nullptr);
  opj_stream_set_user_data_length(d.stream, size);
  opj_stream_set_read_function(d.stream, StreamRead);
  opj_stream_set_skip_function(d.stream, StreamSkip);
  opj_stream_set_seek_function(d.stream, StreamSeek);

  d.codec = opj_create_decompress(format);
  if (d.codec == nullptr) return nullptr;
  opj_set_error_handler(d.codec, QuietMessage, nullptr);
  opj_set_warning_handler(d.codec, QuietMessage, nullptr);
  opj_set_info_handler(d.codec, QuietMessage, nullptr);
  opj_dparameters_t params;
  opj_set_default_decoder_parameters(&params);
  if (!opj_setup_decoder(d.codec, &params)) return nullptr;

  if (!opj_read_header(d.stream, d.codec, &d.image) || d.image == nullptr) return nullptr;
  if (d.image->x1 <= d.image->x0 || d.image->y1 <= d.image->y0) return nullptr;
  if (!ImageSizeAllowed(int64_t{d.image->x1} - d.image->x0, int64_t{d.image->y1} - d.image->y0)) return nullptr;
  if (d.image->numcomps < 1 || d.image->numcomps > kMaxComponents) return nullptr;
  if (!opj_decode(d.codec, d.stream, d.image) || !opj_end_decompress(d.codec, d.stream)) return nullptr;
  return ToImage(*d.image);
}

std::unique_ptr<Image> ReadJpeg2000Image(const std::string& path) {
  if (!IsJpeg2000CodecLoaded()) return nullptr;
  std::unique_ptr<ImageFileSource> source = ImageFileSource::Open(path);
  if (!source) return nullptr;
  std::vector<uint8_t> bytes;
  if (!ReadAllBytes(*source, bytes) || bytes.empty()) return nullptr;
  return DecodeJpeg2000(bytes.data(), bytes.size());
}

}  // namespace ImageLib
