#include "render/image/files/PngFile.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <new>

#include "platform/files/Paths.h"
#include "render/image/files/ImageFileLimits.h"

// libpng reports errors by longjmp back to the setjmp in the function that
// called it. Those functions therefore hold only raw pointers and plain
// values (no object with a destructor may be skipped by the jump), and every
// local changed after setjmp is volatile.

namespace ImageLib {

namespace {

constexpr png_alloc_size_t kMaxPngChunkBytes = 8u << 20;

[[noreturn]] void PngErrorExit(png_structp png, png_const_charp /*message*/) { png_longjmp(png, 1); }

void PngWarning(png_structp /*png*/, png_const_charp /*message*/) {}

void PngReadCallback(png_structp png, png_bytep data, size_t length) {
  auto* source = static_cast<ImageFileSource*>(png_get_io_ptr(png));
  if (source->Read(data, length) != length) png_error(png, "Read Error");
}

// Kept out of DecodePngRaw so that no smart pointer lives in its frame. Not
// cleared: png_read_image writes every row (every pass of an interlaced
// file), and a file that ends early gives no picture at all.
Image* NewPngImage(png_uint_32 width, png_uint_32 height) {
  return Image::CreateForOverwrite(static_cast<int>(width), static_cast<int>(height)).release();
}

Image* DecodePngRaw(ImageFileSource& source) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngErrorExit, PngWarning);
  if (png == nullptr) return nullptr;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return nullptr;
  }
  Image* volatile image = nullptr;
  png_bytep* volatile rows = nullptr;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    delete image;
    delete[] rows;
    return nullptr;
  }

  png_set_user_limits(png, static_cast<png_uint_32>(kMaxImageSide), static_cast<png_uint_32>(kMaxImageSide));
  // Of the side chunks only tRNS matters here. Every other ancillary chunk,
  // known or not, is skipped unread, so that a forged length (a 1 GiB pCAL
  // or sCAL in a 57-byte file) cannot make libpng allocate and clear it; a
  // length past the end of the file then fails as a short read.
  png_set_chunk_malloc_max(png, kMaxPngChunkBytes);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_set_read_fn(png, &source, PngReadCallback);
  png_read_info(png, info);

  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (!ImageSizeAllowed(width, height)) png_error(png, "Image too large");

  const int colorType = png_get_color_type(png, info);
  png_set_expand(png);
  png_set_strip_16(png);
  if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !png_get_valid(png, info, PNG_INFO_tRNS)) {
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  }
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);

  // Every transformation above must leave exactly one word per pixel.
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) png_error(png, "Unexpected row size");

  image = NewPngImage(width, height);
  if (image == nullptr) png_error(png, "Out of memory");
  rows = new (std::nothrow) png_bytep[height];
  if (rows == nullptr) png_error(png, "Out of memory");
  for (png_uint_32 y = 0; y < height; ++y) {
    rows[y] = reinterpret_cast<png_bytep>(image->mBits + static_cast<size_t>(y) * width);
  }
  png_read_image(png, rows);
  png_read_end(png, nullptr);

  png_destroy_read_struct(&png, &info, nullptr);
  delete[] rows;
  return image;
}

bool WritePngRaw(std::FILE* file, const Image& image) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngErrorExit, PngWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  if (image.mWidth <= 0 || image.mHeight <= 0 || image.mBits == nullptr) png_error(png, "Empty image");
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.mWidth), static_cast<png_uint_32>(image.mHeight), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color_8 sigBits{};
  sigBits.red = 8;
  sigBits.green = 8;
  sigBits.blue = 8;
  sigBits.alpha = 8;
  png_set_sBIT(png, info, &sigBits);
  png_write_info(png, info);
  // Little-endian 0xAARRGGBB words are B, G, R, A in memory.
  png_set_bgr(png);
  for (int y = 0; y < image.mHeight; ++y) {
    const uint32_t* row = image.mBits + static_cast<size_t>(y) * static_cast<size_t>(image.mWidth);
    png_write_row(png, reinterpret_cast<png_const_bytep>(row));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::unique_ptr<Image> DecodePng(ImageFileSource& source) { return std::unique_ptr<Image>(DecodePngRaw(source)); }

std::unique_ptr<Image> ReadPngImage(const std::string& path) {
  std::unique_ptr<ImageFileSource> source = ImageFileSource::Open(path);
  if (!source) return nullptr;
  return DecodePng(*source);
}

bool WritePngFile(const std::string& path, const Image& image) {
  std::FILE* file = std::fopen(platform::ToNativePath(path).c_str(), "wb");
  if (file == nullptr) return false;
  const bool ok = WritePngRaw(file, image);
  // A full disk shows up only when the buffered bytes are flushed.
  const bool closed = std::fclose(file) == 0;
  return ok && closed;
}

}  // namespace ImageLib
