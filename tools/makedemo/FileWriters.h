#pragma once

// Writers for the file formats the game reads that the image layer cannot
// write itself: TGA, GIF, JPEG 2000 (both kinds), WAV and AU. Each returns
// the file's bytes; the same input gives the same bytes on every run.

#include <cstdint>
#include <string>
#include <vector>

#include "render/image/files/ImageLib.h"

namespace demo {

using Bytes = std::vector<uint8_t>;

// Uncompressed 32-bit BGRA, rows bottom to top as most TGA files are.
Bytes EncodeTga(const ImageLib::Image& image);
// GIF89a of the 6 x 6 x 6 colour cube; pixels with alpha below 128 become
// the transparent index. LZW codes stay 9 bits wide: a clear code is sent
// before the table would grow.
Bytes EncodeGif(const ImageLib::Image& image);
// Lossless RGB JPEG 2000: a raw code stream (j2k) or a JP2 file.
Bytes EncodeJpeg2000(const ImageLib::Image& image, bool jp2File);

// 16-bit signed mono samples.
Bytes EncodeWav16(const std::vector<int16_t>& samples, uint32_t rate);
// 8-bit unsigned mono samples.
Bytes EncodeWav8(const std::vector<int16_t>& samples, uint32_t rate);
// Sun AU, 8-bit mu-law, mono.
Bytes EncodeAuMuLaw(const std::vector<int16_t>& samples, uint32_t rate);

bool WriteBytes(const std::string& path, const Bytes& bytes);
bool WriteText(const std::string& path, const std::string& text);
// UTF-8 text as UTF-16LE with a byte-order mark and CR LF line ends (font
// descriptors, the text table). False for text that is not valid UTF-8 or
// holds a character beyond the Basic Multilingual Plane, which our readers
// take one unit at a time.
bool WriteUtf16Text(const std::string& path, const std::string& utf8Text);

}  // namespace demo
