/*
 * Builds complete files in memory and stores them. The Put helpers append integers in a fixed byte
 * order, and the encoders use them for header fields before the pixels or samples follow. GIF
 * codes go through GifCodeWriter, which collects the whole bit stream before Finish cuts it into
 * blocks; JPEG 2000 is left to OpenJPEG, whose callbacks write into an OutputStream. Pixels are
 * read as 0xAARRGGBB words, top row first. WriteText and WriteUtf16Text both end in WriteBytes.
 */
#include "tools/makedemo/FileWriters.h"

#include <openjpeg.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace demo {

namespace {

void PutLe16(Bytes& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutLe32(Bytes& out, uint32_t v) {
  PutLe16(out, v & 0xFFFFu);
  PutLe16(out, v >> 16);
}

void PutBe32(Bytes& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void PutText(Bytes& out, const char* text) { out.insert(out.end(), text, text + std::strlen(text)); }

// Each channel is cut down to a level 0..5 by truncation, so only 255 reaches 5. 0xFF8000 gives
// levels 5, 2 and 0, index 5 * 36 + 2 * 6 = 192, which the palette in EncodeGif turns back into
// 255, 102, 0.
uint32_t CubeIndex(uint32_t argb) {
  const uint32_t r = ((argb >> 16) & 0xFF) * 5 / 255;
  const uint32_t g = ((argb >> 8) & 0xFF) * 5 / 255;
  const uint32_t b = (argb & 0xFF) * 5 / 255;
  return r * 36 + g * 6 + b;
}

// Packs variable-width codes least significant bit first into 255-byte
// sub-blocks.
class GifCodeWriter {
 public:
  // Fewer than 8 bits are left over between calls, so a 9-bit code fits the buffer. A code must
  // have no bits above its width, or they would spill into the next one. Code 256 emits byte 0x00
  // and leaves one set bit; 216 after it then emits 0xB1.
  void Put(uint32_t code, int bits) {
    buffer_ |= code << count_;
    count_ += bits;
    while (count_ >= 8) {
      bytes_.push_back(static_cast<uint8_t>(buffer_));
      buffer_ >>= 8;
      count_ -= 8;
    }
  }
  void Finish(Bytes& out) {
    // Pads the last partial byte with zero bits. Each block then starts with its length, and a
    // zero length ends the data: 600 bytes become blocks of 255, 255 and 90.
    if (count_ > 0) bytes_.push_back(static_cast<uint8_t>(buffer_));
    for (size_t i = 0; i < bytes_.size(); i += 255) {
      const size_t n = std::min<size_t>(255, bytes_.size() - i);
      out.push_back(static_cast<uint8_t>(n));
      out.insert(out.end(), bytes_.begin() + static_cast<long>(i), bytes_.begin() + static_cast<long>(i + n));
    }
    out.push_back(0);
  }

 private:
  Bytes bytes_;
  uint32_t buffer_ = 0;
  int count_ = 0;
};

struct OutputStream {
  Bytes bytes;
  size_t position = 0;
};

// Overwrites at position and grows the vector only past its end, since the encoder may seek back
// to fill in a length it learns later.
OPJ_SIZE_T StreamWrite(void* buffer, OPJ_SIZE_T size, void* user) {
  auto* out = static_cast<OutputStream*>(user);
  if (out->position + size > out->bytes.size()) out->bytes.resize(out->position + size);
  std::memcpy(out->bytes.data() + out->position, buffer, size);
  out->position += size;
  return size;
}

OPJ_OFF_T StreamSkip(OPJ_OFF_T count, void* user) {
  auto* out = static_cast<OutputStream*>(user);
  out->position = static_cast<size_t>(static_cast<OPJ_OFF_T>(out->position) + count);
  if (out->position > out->bytes.size()) out->bytes.resize(out->position);
  return count;
}

OPJ_BOOL StreamSeek(OPJ_OFF_T offset, void* user) {
  auto* out = static_cast<OutputStream*>(user);
  out->position = static_cast<size_t>(offset);
  if (out->position > out->bytes.size()) out->bytes.resize(out->position);
  return OPJ_TRUE;
}

void Quiet(const char*, void*) {}

// The bias gives each magnitude a set bit at 7 or above, and the clip keeps the sum within 15
// bits. The highest set bit gives the exponent, the four bits below it the mantissa, and all bits
// are inverted at the end. Sample 1000 becomes 1132: top bit 10, exponent 3, mantissa 1, so 0x31
// is stored as 0xCE; 0 is stored as 0xFF.
uint8_t MuLaw(int16_t sample) {
  constexpr int kBias = 0x84;
  constexpr int kClip = 32635;
  int value = sample;
  const int sign = value < 0 ? 0x80 : 0;
  if (value < 0) value = -value;
  if (value > kClip) value = kClip;
  value += kBias;
  int exponent = 7;
  for (int mask = 0x4000; (value & mask) == 0 && exponent > 0; mask >>= 1) --exponent;
  const int mantissa = (value >> (exponent + 3)) & 0x0F;
  return static_cast<uint8_t>(~(sign | exponent << 4 | mantissa));
}

Bytes EncodeWav(const std::vector<int16_t>& samples, uint32_t rate, int bits) {
  const uint32_t bytesPerSample = static_cast<uint32_t>(bits / 8);
  const uint32_t dataSize = static_cast<uint32_t>(samples.size()) * bytesPerSample;
  Bytes out;
  PutText(out, "RIFF");
  // The size counts what follows this field: 36 more header bytes, the samples and the pad byte,
  // while the data chunk's own size leaves the pad out. Three 8-bit samples give 40 here and 3
  // there, in a file of 48 bytes.
  PutLe32(out, 36 + dataSize + (dataSize & 1));
  PutText(out, "WAVEfmt ");
  PutLe32(out, 16);
  PutLe16(out, 1);  // PCM
  PutLe16(out, 1);  // mono
  PutLe32(out, rate);
  PutLe32(out, rate * bytesPerSample);
  PutLe16(out, bytesPerSample);
  PutLe16(out, static_cast<uint32_t>(bits));
  PutText(out, "data");
  PutLe32(out, dataSize);
  for (int16_t s : samples) {
    // 8-bit WAV is unsigned with silence at 128, so the high byte -128..127 is moved to 0..255.
    if (bits == 16)
      PutLe16(out, static_cast<uint16_t>(s));
    else
      out.push_back(static_cast<uint8_t>((s >> 8) + 128));
  }
  if (dataSize & 1) out.push_back(0);
  return out;
}

}  // namespace

Bytes EncodeTga(const ImageLib::Image& image) {
  Bytes out(18, 0);
  out[2] = 2;  // uncompressed true colour
  out[12] = static_cast<uint8_t>(image.mWidth);
  out[13] = static_cast<uint8_t>(image.mWidth >> 8);
  out[14] = static_cast<uint8_t>(image.mHeight);
  out[15] = static_cast<uint8_t>(image.mHeight >> 8);
  out[16] = 32;
  out[17] = 8;  // eight alpha bits, bottom-up rows
  for (int y = image.mHeight - 1; y >= 0; --y) {
    for (int x = 0; x < image.mWidth; ++x) {
      const uint32_t p = image.mBits[static_cast<size_t>(y) * image.mWidth + x];
      out.push_back(static_cast<uint8_t>(p));
      out.push_back(static_cast<uint8_t>(p >> 8));
      out.push_back(static_cast<uint8_t>(p >> 16));
      out.push_back(static_cast<uint8_t>(p >> 24));
    }
  }
  return out;
}

Bytes EncodeGif(const ImageLib::Image& image) {
  constexpr uint32_t kTransparent = 216;
  Bytes out;
  PutText(out, "GIF89a");
  PutLe16(out, static_cast<uint32_t>(image.mWidth));
  PutLe16(out, static_cast<uint32_t>(image.mHeight));
  out.push_back(0xF7);  // global colour table of 256 entries
  out.push_back(0);
  out.push_back(0);
  // The inverse of CubeIndex: 51 is the step between the six levels. Entries 216 to 255 are black
  // fillers, the first of them serving as the transparent index.
  for (uint32_t i = 0; i < 256; ++i) {
    if (i < 216) {
      out.push_back(static_cast<uint8_t>(i / 36 * 51));
      out.push_back(static_cast<uint8_t>(i / 6 % 6 * 51));
      out.push_back(static_cast<uint8_t>(i % 6 * 51));
    } else {
      out.insert(out.end(), {0, 0, 0});
    }
  }
  // Graphic control extension naming the transparent index.
  out.insert(out.end(), {0x21, 0xF9, 4, 0x01, 0, 0, static_cast<uint8_t>(kTransparent), 0});
  out.push_back(0x2C);
  PutLe16(out, 0);
  PutLe16(out, 0);
  PutLe16(out, static_cast<uint32_t>(image.mWidth));
  PutLe16(out, static_cast<uint32_t>(image.mHeight));
  out.push_back(0);
  out.push_back(8);  // minimum code size
  GifCodeWriter codes;
  constexpr uint32_t kClear = 256;
  constexpr uint32_t kEnd = 257;
  codes.Put(kClear, 9);
  int sinceClear = 0;
  const size_t count = static_cast<size_t>(image.mWidth) * image.mHeight;
  for (size_t i = 0; i < count; ++i) {
    const uint32_t p = image.mBits[i];
    // Each literal adds a table entry; 254 of them keep codes at 9 bits.
    if (sinceClear == 254) {
      codes.Put(kClear, 9);
      sinceClear = 0;
    }
    // Pixels go out as single palette codes and not as table strings, so the LZW data is valid but
    // not compressed.
    codes.Put((p >> 24) < 128 ? kTransparent : CubeIndex(p), 9);
    ++sinceClear;
  }
  codes.Put(kEnd, 9);
  codes.Finish(out);
  out.push_back(0x3B);
  return out;
}

Bytes EncodeJpeg2000(const ImageLib::Image& image, bool jp2File) {
  opj_image_cmptparm_t parts[3];
  std::memset(parts, 0, sizeof parts);
  for (auto& part : parts) {
    part.dx = part.dy = 1;
    part.w = static_cast<OPJ_UINT32>(image.mWidth);
    part.h = static_cast<OPJ_UINT32>(image.mHeight);
    part.prec = 8;
    part.sgnd = 0;
  }
  opj_image_t* picture = opj_image_create(3, parts, OPJ_CLRSPC_SRGB);
  if (picture == nullptr) return {};
  picture->x1 = static_cast<OPJ_UINT32>(image.mWidth);
  picture->y1 = static_cast<OPJ_UINT32>(image.mHeight);
  const size_t count = static_cast<size_t>(image.mWidth) * image.mHeight;
  // Splits each word into the red, green and blue planes; alpha is dropped.
  for (size_t i = 0; i < count; ++i) {
    const uint32_t p = image.mBits[i];
    picture->comps[0].data[i] = static_cast<OPJ_INT32>((p >> 16) & 0xFF);
    picture->comps[1].data[i] = static_cast<OPJ_INT32>((p >> 8) & 0xFF);
    picture->comps[2].data[i] = static_cast<OPJ_INT32>(p & 0xFF);
  }
  opj_cparameters_t params;
  opj_set_default_encoder_parameters(&params);
  params.tcp_numlayers = 1;
  params.tcp_rates[0] = 0;  // lossless
  params.cp_disto_alloc = 1;
  params.numresolution = 4;
  params.tcp_mct = 1;
  opj_codec_t* codec = opj_create_compress(jp2File ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
  OutputStream output;
  bool ok = false;
  if (codec != nullptr) {
    opj_set_error_handler(codec, Quiet, nullptr);
    opj_set_warning_handler(codec, Quiet, nullptr);
    opj_set_info_handler(codec, Quiet, nullptr);
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE);
    if (stream != nullptr) {
      opj_stream_set_user_data(stream, &output, nullptr);
      opj_stream_set_write_function(stream, StreamWrite);
      opj_stream_set_skip_function(stream, StreamSkip);
      opj_stream_set_seek_function(stream, StreamSeek);
      // The steps must run in this order, and the first failure stops the rest. The handles are
      // released either way, the stream before the codec.
      ok = opj_setup_encoder(codec, &params, picture) && opj_start_compress(codec, picture, stream) &&
           opj_encode(codec, stream) && opj_end_compress(codec, stream);
      opj_stream_destroy(stream);
    }
    opj_destroy_codec(codec);
  }
  opj_image_destroy(picture);
  if (!ok) return {};
  return output.bytes;
}

Bytes EncodeWav16(const std::vector<int16_t>& samples, uint32_t rate) { return EncodeWav(samples, rate, 16); }

Bytes EncodeWav8(const std::vector<int16_t>& samples, uint32_t rate) { return EncodeWav(samples, rate, 8); }

Bytes EncodeAuMuLaw(const std::vector<int16_t>& samples, uint32_t rate) {
  Bytes out;
  PutText(out, ".snd");
  PutBe32(out, 24);  // data offset
  PutBe32(out, static_cast<uint32_t>(samples.size()));
  PutBe32(out, 1);  // 8-bit mu-law
  PutBe32(out, rate);
  PutBe32(out, 1);  // mono
  for (int16_t s : samples) out.push_back(MuLaw(s));
  return out;
}

bool WriteBytes(const std::string& path, const Bytes& bytes) {
  const std::filesystem::path target(path);
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path());
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  // One item of the full size, so a short write counts as failure. fwrite returns 0 for an empty
  // buffer, hence the separate case.
  const bool written = bytes.empty() || std::fwrite(bytes.data(), bytes.size(), 1, file) == 1;
  // fclose comes first so that the file is closed even after a failed write, and its result
  // catches errors in flushing buffered data.
  return std::fclose(file) == 0 && written;
}

bool WriteText(const std::string& path, const std::string& text) {
  return WriteBytes(path, Bytes(text.begin(), text.end()));
}

// The whole text is converted before the file is opened, so false for bad input leaves an existing
// file as it was.
bool WriteUtf16Text(const std::string& path, const std::string& utf8Text) {
  Bytes out = {0xFF, 0xFE};
  auto unit = [&out](uint32_t code) {
    out.push_back(static_cast<uint8_t>(code & 0xFF));
    out.push_back(static_cast<uint8_t>(code >> 8));
  };
  for (size_t i = 0; i < utf8Text.size();) {
    const uint8_t lead = static_cast<uint8_t>(utf8Text[i]);
    // The continuation bytes that follow, and the smallest code their count
    // may carry (anything less is an overlong form).
    const size_t extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : 3;
    const uint32_t least = extra == 0 ? 0 : extra == 1 ? 0x80 : 0x800;
    // extra is 3 for four-byte leads and also for a stray continuation byte; both are refused, as
    // is a sequence cut off by the end of the text.
    if (extra == 3 || i + extra >= utf8Text.size()) return false;
    uint32_t code = extra == 0 ? lead : lead & (extra == 1 ? 0x1F : 0x0F);
    for (size_t k = 1; k <= extra; ++k) {
      const uint8_t next = static_cast<uint8_t>(utf8Text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      // Adds six bits per continuation byte: C3 A9 starts with 3 and becomes 3 << 6 | 0x29 = 0xE9.
      code = code << 6 | (next & 0x3F);
    }
    if (code < least || (code >= 0xD800 && code <= 0xDFFF)) return false;
    if (code == '\n') unit('\r');
    unit(code);
    i += extra + 1;
  }
  return WriteBytes(path, out);
}

}  // namespace demo
