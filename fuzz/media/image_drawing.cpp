// Software drawing on memory images with rectangles, positions, angles and
// colours taken from arbitrary bytes, as scene data would give them: nothing
// may be read or written outside the two images.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/math/Matrix3x3.h"
#include "raster/Raster.h"
#include "render/image/memory/MemoryImage.h"

namespace {

// Turns a fuzz input into a short drawing session on two small images. Reader hands out the bytes
// front to back and yields zeros once they run out, so even an empty input gives a complete run.
// FillImage builds the destination first and then the source from the same Reader, after which
// four operations are decoded and drawn onto the destination. Since each value depends on the
// bytes read before it, adding, dropping or reordering a read changes what a saved input means.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
  uint8_t Byte() { return mAt < mSize ? mData[mAt++] : 0; }
  int32_t Small() { return static_cast<int8_t>(Byte()); }
  int32_t Wide() {
    // Gathered unsigned, first byte highest, so shifting into the top bit cannot overflow a signed
    // value: FF FF FF FE becomes -2.
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | Byte();
    return static_cast<int32_t>(v);
  }
  // Mostly small values, now and then the extremes.
  int32_t Coordinate() { return (Byte() & 7) == 0 ? Wide() : Small(); }
  float Real() {
    // One selector value in sixteen takes four raw bytes as the float's bit pattern, which lets
    // infinities, NaNs and denormals through.
    if ((Byte() & 15) == 0) {
      const uint32_t bits = static_cast<uint32_t>(Wide());
      float f;
      std::memcpy(&f, &bits, sizeof f);
      return f;
    }
    // Quarter steps from -32 to 31.75; the byte FE is -2 and gives -0.5.
    return static_cast<float>(Small()) / 4.0f;
  }
  // Braced lists read their values in order, whatever the compiler.
  Orvo::IntRect Rect() { return Orvo::IntRect{Coordinate(), Coordinate(), Coordinate(), Coordinate()}; }
  struct Line {
    double x1, y1, x2, y2;
  };
  Line ReadLine() { return Line{Real(), Real(), Real(), Real()}; }

 private:
  const uint8_t* mData;
  size_t mSize;
  size_t mAt = 0;
};

void FillImage(Orvo::MemoryImage& image, Reader& in) {
  // Sides run from 1 to 8, so the image is never empty and small coordinates often cross its
  // edges.
  const int32_t width = 1 + (in.Byte() & 7);
  const int32_t height = 1 + (in.Byte() & 7);
  image.Create(width, height);
  uint32_t* bits = image.GetBits();
  const uint8_t style = in.Byte();
  for (size_t i = 0; i < image.GetPixelCount(); ++i) {
    // Bit 0 wins over bit 1: opaque, else fully transparent, else alpha from the input. The first
    // two cases consume no alpha byte.
    const uint32_t alpha = (style & 1) ? 0xFF : ((style & 2) ? 0 : in.Byte());
    const uint32_t red = in.Byte();
    const uint32_t green = in.Byte();
    const uint32_t blue = in.Byte();
    bits[i] = alpha << 24 | red << 16 | green << 8 | blue;
  }
  // The pixels were written through the raw pointer, so the image is told before the palette
  // conversion works from them.
  image.BitsChanged();
  if (style & 4) image.ConvertToPalette();
  if (style & 8) image.SetAlphaFlags(false, false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A static initialiser, so the filler setup runs once per process and before the first triangle
  // is drawn.
  static const bool ready = (Orvo::InitTriangleFillers(), true);
  (void)ready;
  Reader in(data, size);
  Orvo::MemoryImage dest(nullptr);
  Orvo::MemoryImage source(nullptr);
  FillImage(dest, in);
  FillImage(source, in);

  for (int op = 0; op < 4; ++op) {
    // The first and last fields are signed reads from -128 to 127, so they can be negative.
    const Orvo::RgbaColor color =
        (in.Byte() & 1) ? Orvo::gColorWhite : Orvo::RgbaColor{in.Small(), in.Byte(), in.Byte(), in.Small()};
    const int32_t mode = in.Byte() % 3;
    switch (in.Byte() % 10) {
      case 0:
        dest.FillRect(in.Rect(), color, mode);
        break;
      case 1: {
        const auto l = in.ReadLine();
        dest.DrawLine(l.x1, l.y1, l.x2, l.y2, color, mode);
        break;
      }
      case 2: {
        const auto l = in.ReadLine();
        dest.DrawLineAA(l.x1, l.y1, l.x2, l.y2, color, mode);
        break;
      }
      case 3: {
        const int32_t x = in.Coordinate(), y = in.Coordinate();
        dest.Blit(&source, x, y, in.Rect(), color, mode);
        break;
      }
      case 4: {
        // Values go into locals first because C++ leaves the evaluation order of call arguments
        // open; reading them inside the call could decode one input differently per compiler.
        const float x = in.Real(), y = in.Real();
        const Orvo::IntRect rect = in.Rect();
        const Orvo::IntRect clip = in.Rect();
        const double angle = in.Real();
        const float cx = in.Real(), cy = in.Real();
        dest.BlitRotated(&source, x, y, rect, clip, color, mode, angle, cx, cy);
        break;
      }
      case 5: {
        const Orvo::IntRect to = in.Rect();
        const Orvo::IntRect from = in.Rect();
        const Orvo::IntRect clip = in.Rect();
        const bool fast = in.Byte() & 1;
        dest.StretchBlit(&source, to, from, clip, color, mode, fast);
        break;
      }
      case 6: {
        Orvo::Matrix3x3 m;
        for (auto& row : m.m) {
          for (float& v : row) v = in.Real();
        }
        // All nine cells are read, then the bottom row is overwritten with 0, 0, 1, which keeps
        // the transform affine.
        m.m[2][0] = 0;
        m.m[2][1] = 0;
        m.m[2][2] = 1;
        const float x = in.Real(), y = in.Real();
        const Orvo::IntRect clip = in.Rect();
        const Orvo::IntRect rect = in.Rect();
        const bool linear = in.Byte() & 1;
        dest.BlitMatrix(&source, x, y, m, clip, color, mode, rect, linear);
        break;
      }
      case 7: {
        // Six vertices make the two triangles passed below; the two counts must change together.
        Orvo::TexVertex v[6];
        for (Orvo::TexVertex& t : v) {
          t = Orvo::TexVertex{in.Real(), in.Real(), in.Real(), in.Real(), 0u};
          t.color = (in.Byte() & 1) ? 0u : 0x80FF8000u;
        }
        const Orvo::IntRect clip = in.Rect();
        const float tx = in.Real(), ty = in.Real();
        const bool linear = in.Byte() & 1;
        dest.DrawTriangles(&source, v, 2, clip, color, mode, tx, ty, linear);
        break;
      }
      case 8: {
        Orvo::ScanSpan spans[2] = {{in.Small(), in.Small(), in.Small()}, {in.Small(), in.Small(), in.Small()}};
        // Sixteen bytes are the 4 by 4 mask whose size is passed below.
        uint8_t coverage[16];
        for (uint8_t& c : coverage) c = in.Byte();
        const int32_t cx = in.Small(), cy = in.Small();
        dest.FillScanLinesWithCoverage(spans, 2, color, mode, coverage, cx, cy, 4, 4);
        break;
      }
      default:
        dest.ClearRect(in.Rect());
        break;
    }
  }
  // The word just past the last pixel, index 64 in an 8 by 8 image, must still hold its guard
  // value after the four operations.
  if (dest.GetBits()[dest.GetPixelCount()] != Orvo::MemoryImage::kGuardWord) std::abort();
  return 0;
}
