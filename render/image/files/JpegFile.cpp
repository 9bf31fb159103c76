#include "render/image/files/JpegFile.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <cstddef>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>

#include "platform/files/Paths.h"
#include "render/image/files/ImageFileLimits.h"

// libjpeg reports errors through error_exit, which must not return; ours
// longjmps back to the setjmp in the function that started the work. Those
// functions hold only plain structs, raw pointers and values (nothing with a
// destructor may be skipped by the jump); locals changed after setjmp are
// volatile.

namespace ImageLib {

namespace {

struct JpegErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
  std::longjmp(err->jump, 1);
}

// Library messages are of no use to the player; a bad file just gives no image.
void JpegOutputMessage(j_common_ptr /*cinfo*/) {}

// A forged progressive file can hold thousands of scans, each a full pass.
constexpr int kMaxJpegScans = 1000;

void JpegProgress(j_common_ptr cinfo) {
  if (cinfo->is_decompressor) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxJpegScans) ERREXIT(cinfo, JERR_NOTIMPL);
  }
}

constexpr size_t kJpegReadPiece = 4096;

struct JpegPakSource {
  jpeg_source_mgr pub;
  ImageFileSource* file;
  bool anyRead;
  JOCTET buffer[kJpegReadPiece];
};

void JpegInitSource(j_decompress_ptr /*cinfo*/) {}
void JpegTermSource(j_decompress_ptr /*cinfo*/) {}

boolean JpegFillInput(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<JpegPakSource*>(cinfo->src);
  size_t n = src->file->Read(src->buffer, kJpegReadPiece);
  if (n == 0) {
    if (!src->anyRead) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    // A file cut short decodes as far as it goes.
    WARNMS(cinfo, JWRN_JPEG_EOF);
    src->buffer[0] = 0xFF;
    src->buffer[1] = JPEG_EOI;
    n = 2;
  }
  src->anyRead = true;
  src->pub.next_input_byte = src->buffer;
  src->pub.bytes_in_buffer = n;
  return TRUE;
}

void JpegSkipInput(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  auto* src = reinterpret_cast<JpegPakSource*>(cinfo->src);
  size_t left = static_cast<size_t>(count);
  while (left > src->pub.bytes_in_buffer) {
    left -= src->pub.bytes_in_buffer;
    JpegFillInput(cinfo);
  }
  src->pub.next_input_byte += left;
  src->pub.bytes_in_buffer -= left;
}

// Kept out of DecodeJpegRaw so that no smart pointer lives in its frame. Not
// cleared: every scan line is written (a file cut short included, the rest
// made up by the library) or no picture is returned.
Image* NewImage(JDIMENSION width, JDIMENSION height) {
  return Image::CreateForOverwrite(static_cast<int>(width), static_cast<int>(height)).release();
}

Image* DecodeJpegRaw(ImageFileSource& source) {
  jpeg_decompress_struct cinfo;
  JpegErrorManager err;
  jpeg_progress_mgr progress;
  JpegPakSource src;
  Image* volatile image = nullptr;

  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = JpegErrorExit;
  err.pub.output_message = JpegOutputMessage;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    delete image;
    return nullptr;
  }
  jpeg_create_decompress(&cinfo);
  progress.progress_monitor = JpegProgress;
  cinfo.progress = &progress;

  src.pub.init_source = JpegInitSource;
  src.pub.fill_input_buffer = JpegFillInput;
  src.pub.skip_input_data = JpegSkipInput;
  src.pub.resync_to_restart = jpeg_resync_to_restart;
  src.pub.term_source = JpegTermSource;
  src.pub.next_input_byte = nullptr;
  src.pub.bytes_in_buffer = 0;
  src.file = &source;
  src.anyRead = false;
  cinfo.src = &src.pub;

  jpeg_read_header(&cinfo, TRUE);
  // Four-component files would come out with wrong colours; refuse them.
  if (cinfo.num_components == 4 || cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
    ERREXIT(&cinfo, JERR_CONVERSION_NOTIMPL);
  }
  if (!ImageSizeAllowed(cinfo.image_width, cinfo.image_height)) ERREXIT(&cinfo, JERR_IMAGE_TOO_BIG);
  // Grey and colour alike arrive as B, G, R, 0xFF: the word 0xFFRRGGBB.
  cinfo.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&cinfo);
  if (cinfo.output_components != 4) ERREXIT(&cinfo, JERR_BAD_J_COLORSPACE);

  image = NewImage(cinfo.output_width, cinfo.output_height);
  if (image == nullptr) ERREXIT(&cinfo, JERR_IMAGE_TOO_BIG);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(image->mBits + static_cast<size_t>(cinfo.output_scanline) *
                                                                 static_cast<size_t>(cinfo.output_width));
    if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) ERREXIT(&cinfo, JERR_INPUT_EOF);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return image;
}

bool WriteJpegRaw(std::FILE* file, const Image& image) {
  jpeg_compress_struct cinfo;
  JpegErrorManager err;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = JpegErrorExit;
  err.pub.output_message = JpegOutputMessage;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  if (image.mWidth <= 0 || image.mHeight <= 0 || image.mBits == nullptr) ERREXIT(&cinfo, JERR_EMPTY_IMAGE);
  jpeg_stdio_dest(&cinfo, file);
  cinfo.image_width = static_cast<JDIMENSION>(image.mWidth);
  cinfo.image_height = static_cast<JDIMENSION>(image.mHeight);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 80, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  JSAMPARRAY rowBuffer = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                    cinfo.image_width * 3, 1);
  while (cinfo.next_scanline < cinfo.image_height) {
    const uint32_t* in = image.mBits + static_cast<size_t>(cinfo.next_scanline) * cinfo.image_width;
    JSAMPROW out = rowBuffer[0];
    for (JDIMENSION x = 0; x < cinfo.image_width; ++x) {
      out[3 * x] = static_cast<JSAMPLE>(in[x] >> 16);
      out[3 * x + 1] = static_cast<JSAMPLE>(in[x] >> 8);
      out[3 * x + 2] = static_cast<JSAMPLE>(in[x]);
    }
    jpeg_write_scanlines(&cinfo, rowBuffer, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

}  // namespace

std::unique_ptr<Image> DecodeJpeg(ImageFileSource& source) { return std::unique_ptr<Image>(DecodeJpegRaw(source)); }

std::unique_ptr<Image> ReadJpegImage(const std::string& path) {
  std::unique_ptr<ImageFileSource> source = ImageFileSource::Open(path);
  if (!source) return nullptr;
  return DecodeJpeg(*source);
}

bool WriteJpegFile(const std::string& path, const Image& image) {
  std::FILE* file = std::fopen(platform::ToNativePath(path).c_str(), "wb");
  if (file == nullptr) return false;
  const bool ok = WriteJpegRaw(file, image);
  const bool closed = std::fclose(file) == 0;
  return ok && closed;
}

}  // namespace ImageLib
