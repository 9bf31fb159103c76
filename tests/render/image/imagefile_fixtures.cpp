/*
 * Makes image files for the tests, partly by hand (GIF, TGA) and partly through libpng, libjpeg
 * and OpenJPEG. GIF data goes from pixel indices through GifLzw, which chooses codes and widths,
 * to GifPackCodes, which packs the bits into sub-blocks; MakeGif then puts the headers around
 * them. JPEG has one shared encoder behind two entry points, and JPEG 2000 writes through
 * callbacks into a growing vector. The makers return bytes for WriteBytes to store, while WritePng
 * writes straight to a path.
 */
#include "imagefile_fixtures.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <stdexcept>

#include <jpeglib.h>
#include <openjpeg.h>
#include <png.h>

namespace imagefile_test {

// This is a high-water mark that never falls. Compare a reading before with one after, and
// remember that an earlier, larger peak hides a later, smaller one.
uint64_t PeakResidentBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<uint64_t>(usage.ru_maxrss) * 1024;  // kilobytes on Linux
}

ScratchDir::ScratchDir() {
  std::random_device rd;
  const auto base = std::filesystem::temp_directory_path();
  for (;;) {
    mRoot = base / ("silva_imagefile_" + std::to_string(rd()));
    // Returns false when the folder already exists, so the loop draws another number and never
    // shares a folder. Other errors throw and so end the loop.
    if (std::filesystem::create_directory(mRoot)) break;
  }
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  // The error_code form keeps a failed removal from throwing out of the destructor, which would
  // end the program.
  std::filesystem::remove_all(mRoot, ec);
}

std::string ScratchDir::Path(const std::string& name) const { return (mRoot / name).string(); }

void WriteBytes(const std::string& path, const Bytes& bytes) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  // A bare file name has an empty parent path, and there is no folder to create for it.
  if (!folder.empty()) std::filesystem::create_directories(folder);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open also ends up here, because the stream stays in its failed state through the
  // write.
  if (!out) throw std::runtime_error("cannot write " + path);
}

// A file that cannot be opened gives an empty vector, not an error.
Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<uint32_t> Pixels(const ImageLib::Image& image) {
  // The cast comes before the multiplication, so the product is worked out in size_t and not in
  // int.
  return std::vector<uint32_t>(image.mBits, image.mBits + static_cast<size_t>(image.mWidth) * image.mHeight);
}

// --- GIF ---

Bytes GifPackCodes(const std::vector<std::pair<int, int>>& codes) {
  Bytes packed;
  uint32_t acc = 0;
  int bits = 0;
  for (const auto& [code, width] : codes) {
    // The new code goes above the bits still waiting. At most 7 bits wait, so codes of up to 12
    // bits fit the 32-bit accumulator. Each code must fit its width, or it would spill into the
    // next one. The pairs (4,3), (1,3), (5,3) add up to 0x14C: byte 0x4C goes out and one bit
    // waits.
    acc |= static_cast<uint32_t>(code) << bits;
    bits += width;
    while (bits >= 8) {
      packed.push_back(static_cast<uint8_t>(acc));
      acc >>= 8;
      bits -= 8;
    }
  }
  // The last partial byte is filled up with zero bits.
  if (bits > 0) packed.push_back(static_cast<uint8_t>(acc));
  Bytes blocks;
  // The length byte can say at most 255, so 300 packed bytes become blocks of 255 and 45.
  for (size_t i = 0; i < packed.size(); i += 255) {
    const size_t n = std::min<size_t>(255, packed.size() - i);
    blocks.push_back(static_cast<uint8_t>(n));
    blocks.insert(blocks.end(), packed.begin() + static_cast<std::ptrdiff_t>(i),
                  packed.begin() + static_cast<std::ptrdiff_t>(i + n));
  }
  blocks.push_back(0);
  return blocks;
}

// Each entry in dict maps a known string's code plus the next index to a new code. Indices must be
// below 1 << minCodeSize, as higher values are control codes. With minCodeSize 2, the indices {1,
// 1, 1} give 4 (clear), 1, 6 (the entry just made for the pair 1, 1) and 5 (end).
Bytes GifLzw(const Bytes& indices, int minCodeSize, bool deferredClear) {
  const int clear = 1 << minCodeSize;
  const int end = clear + 1;
  std::vector<std::pair<int, int>> codes;
  std::map<std::pair<int, int>, int> dict;
  int nextEnc = clear + 2;
  // The decoder's view, mirrored so each code goes out at the width it reads.
  int decNext = clear + 2;
  int decWidth = minCodeSize + 1;
  bool firstSinceClear = true;

  auto emitClear = [&] {
    // The clear code itself still goes out at the old width, since the reader resets only after
    // reading it.
    codes.emplace_back(clear, decWidth);
    dict.clear();
    nextEnc = clear + 2;
    decNext = clear + 2;
    decWidth = minCodeSize + 1;
    firstSinceClear = true;
  };
  auto emit = [&](int code) {
    codes.emplace_back(code, decWidth);
    // The first code after a clear adds no entry on the reading side, as there is no previous code
    // to extend. With minCodeSize 2, decNext starts at 6; the second code makes it 7 and the third
    // 8, which is 1 << 3, so the fourth code goes out 4 bits wide. The width stops at 12.
    if (!firstSinceClear && decNext < 4096) {
      ++decNext;
      if (decNext == (1 << decWidth) && decWidth < 12) ++decWidth;
    }
    firstSinceClear = false;
  };

  emitClear();
  if (!indices.empty()) {
    int w = indices[0];
    for (size_t i = 1; i < indices.size(); ++i) {
      const int c = indices[i];
      auto it = dict.find({w, c});
      if (it != dict.end()) {
        w = it->second;
        continue;
      }
      emit(w);
      // Codes end at 4095. Once the table is full, either a clear starts it again or, with
      // deferredClear, the old entries stay in use and no new ones are made. Index c is in neither
      // the code just sent nor the old table, so it starts the next string.
      if (nextEnc < 4096) {
        dict[{w, c}] = nextEnc++;
      } else if (!deferredClear) {
        emitClear();
      }
      w = c;
    }
    // The loop always leaves its last string pending, even for a single index.
    emit(w);
  }
  // Added directly and not through emit, because the end code makes no table entry.
  codes.emplace_back(end, decWidth);
  return GifPackCodes(codes);
}

namespace {
// Low byte first, and only the low 16 bits: 300 becomes 0x2C, 0x01.
void PutWord(Bytes& b, int v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}

// Table size bits for a table of n entries (n a power of two, 2..256).
int TableBits(size_t n) {
  // The format reads the size back as 2 << bits, so 4 entries give 1 and 256 give 7.
  int bits = 0;
  while ((size_t{2} << bits) < n) ++bits;
  return bits;
}

void PutTable(Bytes& b, const std::vector<uint32_t>& table) {
  for (uint32_t c : table) {
    b.push_back(static_cast<uint8_t>(c >> 16));
    b.push_back(static_cast<uint8_t>(c >> 8));
    b.push_back(static_cast<uint8_t>(c));
  }
}
}  // namespace

// Writes a single frame that covers the whole screen. The image data is put in as given, without
// any check against the size or the tables.
Bytes MakeGif(const GifSpec& shape) {
  Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
  PutWord(b, shape.width);
  PutWord(b, shape.height);
  // The top bit says that a table follows and the low three bits give its size: 4 entries make
  // 0x81.
  b.push_back(shape.globalTable.empty() ? 0 : static_cast<uint8_t>(0x80 | TableBits(shape.globalTable.size())));
  b.push_back(0);
  b.push_back(0);
  PutTable(b, shape.globalTable);
  // A comment and an application block, which the reader skips.
  const char comment[] = "made by a test";
  b.push_back('!');
  b.push_back(0xFE);
  // The array's closing zero is not part of the comment, hence the - 1.
  b.push_back(sizeof comment - 1);
  b.insert(b.end(), comment, comment + sizeof comment - 1);
  b.push_back(0);
  const char app[] = "NETSCAPE2.0";
  b.push_back('!');
  b.push_back(0xFF);
  b.push_back(11);
  b.insert(b.end(), app, app + 11);
  b.insert(b.end(), {3, 1, 0, 0, 0});
  // Must come before the image descriptor, because a graphic control block applies to the image
  // after it. The 1 in its flags turns the transparent index on.
  if (shape.transparent >= 0) {
    b.insert(b.end(), {'!', 0xF9, 4, 1, 0, 0, static_cast<uint8_t>(shape.transparent), 0});
  }
  b.push_back(',');
  PutWord(b, 0);
  PutWord(b, 0);
  PutWord(b, shape.width);
  PutWord(b, shape.height);
  // This only sets the flag. The rows in data must already be in interlaced order.
  uint8_t flags = shape.interlaced ? 0x40 : 0;
  if (!shape.localTable.empty()) flags |= static_cast<uint8_t>(0x80 | TableBits(shape.localTable.size()));
  b.push_back(flags);
  PutTable(b, shape.localTable);
  b.push_back(static_cast<uint8_t>(shape.minCodeSize));
  b.insert(b.end(), shape.data.begin(), shape.data.end());
  b.push_back(';');
  return b;
}

// --- TGA ---

Bytes MakeTga(int width, int height, int depth, uint8_t descriptor, const Bytes& pixels, const Bytes& colorMap) {
  Bytes b(18, 0);
  b[1] = colorMap.empty() ? 0 : 1;
  // All three types are uncompressed: 1 is colour-mapped, 2 true colour and 3 grey.
  b[2] = colorMap.empty() ? (depth == 8 ? 3 : 2) : 1;
  b[12] = static_cast<uint8_t>(width);
  b[13] = static_cast<uint8_t>(width >> 8);
  b[14] = static_cast<uint8_t>(height);
  b[15] = static_cast<uint8_t>(height >> 8);
  b[16] = static_cast<uint8_t>(depth);
  b[17] = descriptor;
  b.reserve(b.size() + colorMap.size() + pixels.size());
  for (uint8_t v : colorMap) b.push_back(v);
  for (uint8_t v : pixels) b.push_back(v);
  return b;
}

// --- PNG ---

void WritePng(const std::string& path, const PngSpec& shape) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) throw std::runtime_error("cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(shape.width), static_cast<png_uint_32>(shape.height), shape.bitDepth,
               shape.colorType, shape.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  // An incomplete triplet at the end is dropped.
  for (size_t i = 0; i + 2 < shape.palette.size(); i += 3) {
    palette.push_back({shape.palette[i], shape.palette[i + 1], shape.palette[i + 2]});
  }
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  if (!shape.transparency.empty()) {
    png_set_tRNS(png, info, shape.transparency.data(), static_cast<int>(shape.transparency.size()), nullptr);
  }
  // Writes the chunks that come before the pixels, so palette and transparency must be set by now.
  png_write_info(png, info);
  // The row length comes from the buffer, not from depth and colour type: 24 bytes over 2 rows
  // give 12 each. The height must therefore not be zero.
  const size_t rowBytes = shape.rows.size() / static_cast<size_t>(shape.height);
  std::vector<png_bytep> rows;
  for (int y = 0; y < shape.height; ++y) {
    rows.push_back(const_cast<png_bytep>(shape.rows.data() + static_cast<size_t>(y) * rowBytes));
  }
  // Takes all the rows at once, because for an interlaced file it goes over them several times
  // itself.
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

bool ReadPngIndependently(const std::string& path, int& width, int& height, std::vector<uint32_t>& argb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_BGRA;  // B, G, R, A bytes: the little-endian word 0xAARRGGBB
  // The size depends on the format, so this must follow the line that sets it. It is in bytes,
  // four to a pixel.
  argb.assign(PNG_IMAGE_SIZE(image) / 4, 0);
  if (!png_image_finish_read(&image, nullptr, argb.data(), 0, nullptr)) return false;
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return true;
}

// --- JPEG ---

namespace {

Bytes EncodeJpeg(int width, int height, int components, const Bytes& samples, const JpegCoding& coding,
                 int quality) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  // The library allocates and enlarges this buffer itself, so it is copied and then released with
  // free.
  jpeg_mem_dest(&cinfo, &out, &outSize);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = components;
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
  // Needs in_color_space to be set, and overwrites the coding settings, so quality, progression,
  // restarts and sampling all come after it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  if (coding.progressive) jpeg_simple_progression(&cinfo);
  cinfo.restart_in_rows = coding.restartRows;
  if (components == 3) {
    cinfo.comp_info[0].h_samp_factor = coding.hSampling;
    cinfo.comp_info[0].v_samp_factor = coding.vSampling;
  }
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(samples.data() + static_cast<size_t>(cinfo.next_scanline) *
                                                             static_cast<size_t>(width * components));
    // Advances next_scanline, which is what ends the loop.
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  // Only after this do out and outSize describe the complete file.
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  Bytes result(out, out + outSize);
  std::free(out);
  return result;
}

}  // namespace

Bytes MakeJpeg(int width, int height, int components, const Bytes& samples, int quality) {
  return EncodeJpeg(width, height, components, samples, JpegCoding{}, quality);
}

Bytes MakeJpegCoded(int width, int height, int components, const Bytes& samples, const JpegCoding& coding) {
  return EncodeJpeg(width, height, components, samples, coding, 95);
}

// --- JPEG 2000 ---

namespace {
// A write position in a vector that belongs to the caller. It can lie before the end, so the
// encoder can go back and overwrite bytes it wrote earlier.
struct VectorStream {
  Bytes* out;
  size_t pos;
};

OPJ_SIZE_T VectorWrite(void* buffer, OPJ_SIZE_T count, void* user) {
  auto* s = static_cast<VectorStream*>(user);
  // Grows only when the write passes the end: 8 bytes at position 4 of 10 make the size 12. A
  // write inside the data keeps what follows it.
  if (s->pos + count > s->out->size()) s->out->resize(s->pos + count);
  std::copy_n(static_cast<const uint8_t*>(buffer), count, s->out->begin() + static_cast<std::ptrdiff_t>(s->pos));
  s->pos += count;
  return count;
}

OPJ_OFF_T VectorSkip(OPJ_OFF_T count, void* user) {
  auto* s = static_cast<VectorStream*>(user);
  // Added as signed values, so a negative count moves back. Moving past the end fills the gap with
  // zeros.
  s->pos = static_cast<size_t>(static_cast<OPJ_OFF_T>(s->pos) + count);
  if (s->pos > s->out->size()) s->out->resize(s->pos);
  return count;
}

OPJ_BOOL VectorSeek(OPJ_OFF_T position, void* user) {
  auto* s = static_cast<VectorStream*>(user);
  s->pos = static_cast<size_t>(position);
  if (s->pos > s->out->size()) s->out->resize(s->pos);
  return OPJ_TRUE;
}
}  // namespace

Bytes MakeJpeg2000(int width, int height, int components, const Bytes& samples, bool jp2) {
  std::vector<opj_image_cmptparm_t> params(static_cast<size_t>(components));
  for (auto& p : params) {
    p = {};
    p.dx = 1;
    p.dy = 1;
    p.w = static_cast<OPJ_UINT32>(width);
    p.h = static_cast<OPJ_UINT32>(height);
    p.prec = 8;
    p.sgnd = 0;
  }
  opj_image_t* image = opj_image_create(static_cast<OPJ_UINT32>(components), params.data(),
                                        components == 1 ? OPJ_CLRSPC_GRAY : OPJ_CLRSPC_SRGB);
  image->x0 = 0;
  image->y0 = 0;
  // Creating the image sets up the components but not this outer area, which the encoder also
  // needs.
  image->x1 = static_cast<OPJ_UINT32>(width);
  image->y1 = static_cast<OPJ_UINT32>(height);
  for (int c = 0; c < components; ++c) {
    // Turns interleaved samples into one plane per component: pixel 2, component 1 of 3 is sample
    // 2 * 3 + 1 = 7.
    for (int i = 0; i < width * height; ++i) image->comps[c].data[i] = samples[static_cast<size_t>(i * components + c)];
  }
  opj_cparameters_t cp;
  opj_set_default_encoder_parameters(&cp);
  // One resolution means no wavelet split, which suits pictures only a pixel high.
  cp.numresolution = 1;
  cp.tcp_numlayers = 1;
  // A rate of 0 asks for no loss.
  cp.tcp_rates[0] = 0;
  cp.cp_disto_alloc = 1;
  opj_codec_t* codec = opj_create_compress(jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
  opj_setup_encoder(codec, &cp, image);
  Bytes out;
  VectorStream vs{&out, 0};
  opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE);
  // No free function is given, because vs lives on this stack frame.
  opj_stream_set_user_data(stream, &vs, nullptr);
  opj_stream_set_write_function(stream, VectorWrite);
  opj_stream_set_skip_function(stream, VectorSkip);
  opj_stream_set_seek_function(stream, VectorSeek);
  // Stops at the first step that fails. The result is kept in ok so that the three objects are
  // released before the throw below.
  const bool ok = opj_start_compress(codec, image, stream) && opj_encode(codec, stream) &&
                  opj_end_compress(codec, stream);
  opj_stream_destroy(stream);
  opj_destroy_codec(codec);
  opj_image_destroy(image);
  if (!ok) throw std::runtime_error("JPEG 2000 fixture failed to encode");
  return out;
}

}  // namespace imagefile_test
