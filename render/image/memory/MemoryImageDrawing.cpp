// Fills, lines and coverage spans drawn into a memory image's bits. Graphics
// clips before it calls these; they clip once more to the image so that no
// caller can write outside the bits.
#include <cmath>
#include <cstdlib>

#include "render/image/memory/MemoryImagePixels.h"

namespace Orvo {

using namespace pixels;

// The colour is stored directly when opaque and otherwise blended pixel by pixel with Over. The
// change is reported even when the rectangle misses the image.
void MemoryImage::FillRect(const IntRect& rect, const RgbaColor& color, int32_t) {
  const IntRect r = ClipToImage(rect, mWidth, mHeight);
  // Testing the width is enough, as ClipToImage returns an empty rectangle when either dimension
  // is empty.
  if (r.mWidth > 0) {
    const Color c(color);
    uint32_t* bits = GetBits();
    for (int32_t y = r.mY; y < r.mY + r.mHeight; ++y) {
      uint32_t* row = bits + static_cast<size_t>(y) * static_cast<size_t>(mWidth);
      // Storing keeps the exact colour; Over with weight 255 would turn 200 over black into 200 *
      // 255 / 256 = 199.
      if (c.a == 255) {
        std::fill(row + r.mX, row + r.mX + r.mWidth, c.Packed());
      } else {
        for (int32_t x = r.mX; x < r.mX + r.mWidth; ++x) Over(row[x], c.r, c.g, c.b, c.a);
      }
    }
  }
  BitsChanged();
}

void MemoryImage::ClearRect(const IntRect& rect) {
  const IntRect r = ClipToImage(rect, mWidth, mHeight);
  if (r.mWidth > 0) {
    uint32_t* bits = GetBits();
    for (int32_t y = r.mY; y < r.mY + r.mHeight; ++y) {
      uint32_t* row = bits + static_cast<size_t>(y) * static_cast<size_t>(mWidth);
      // Clearing replaces the pixels with transparent black, alpha included; nothing is blended.
      std::fill(row + r.mX, row + r.mX + r.mWidth, 0u);
    }
  }
  BitsChanged();
}

namespace {

// Horizontal and vertical lines of both line kinds are rectangle fills.
bool FillStraightLine(MemoryImage* image, double x1, double y1, double x2, double y2, const RgbaColor& color,
                      int32_t drawMode) {
  // Both ends are included and may come in either order: x from 7.9 to 3.2 gives a start of 3 and
  // a width of 5. A line whose ends coincide also lands here and fills a single pixel.
  if (y1 == y2) {
    const int32_t x = ToInt(std::min(x1, x2));
    // The difference of two int32_t values can need 33 bits, so it is taken in 64 and capped
    // before it becomes a rectangle size.
    const int64_t width = int64_t{ToInt(std::max(x1, x2))} - x + 1;
    image->FillRect(IntRect(x, ToInt(y1), static_cast<int32_t>(std::min<int64_t>(width, INT32_MAX)), 1), color,
                    drawMode);
    return true;
  }
  if (x1 == x2) {
    const int32_t y = ToInt(std::min(y1, y2));
    const int64_t height = int64_t{ToInt(std::max(y1, y2))} - y + 1;
    image->FillRect(IntRect(ToInt(x1), y, 1, static_cast<int32_t>(std::min<int64_t>(height, INT32_MAX))), color,
                    drawMode);
    return true;
  }
  return false;
}

}  // namespace

namespace {

bool AllFinite(double x1, double y1, double x2, double y2) {
  return std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2);
}

}  // namespace

// A line with an end point at infinity or NaN (data) has no pixels to draw.
void MemoryImage::DrawLine(double x1, double y1, double x2, double y2, const RgbaColor& color, int32_t drawMode) {
  if (!AllFinite(x1, y1, x2, y2)) return;
  // Straight lines are handled before the mode check, so they are drawn whatever the mode; slanted
  // ones need mode 0 or 1.
  if (FillStraightLine(this, x1, y1, x2, y2, color, drawMode)) return;
  if (drawMode != 0 && drawMode != 1) return;

  const Color c(color);
  uint32_t* bits = GetBits();
  auto plot = [&](int64_t x, int64_t y) {
    // The walk below is limited only along the major axis, so pixels off the image are rejected
    // here.
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return;
    uint32_t& d = bits[static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x)];
    int32_t ch[3] = {static_cast<int32_t>(R(d)), static_cast<int32_t>(G(d)), static_cast<int32_t>(B(d))};
    const int32_t cc[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i) {
      if (drawMode == 1) {
        // Mode 1 adds the colour scaled by its alpha and stops at 255: 200 at alpha 128 adds 100.
        ch[i] = Saturate(ch[i] + c.a * cc[i] / 255);
      } else if (c.a == 255) {
        ch[i] = (cc[i] * 255 + 127) / 256;
      } else {
        // The rounding terms are part of the result: 200 at alpha 128 gives p = 100, and over 100
        // the kept part is 50, so 150 is stored.
        const int32_t p = ((c.a * cc[i] + 128) / 256 * 255 + 127) / 256;
        ch[i] = (ch[i] * (256 - c.a) + 127) / 256 + p;
      }
    }
    // Whatever alpha the pixel had, a slanted line leaves it opaque.
    d = Pack(255, static_cast<uint32_t>(ch[0]), static_cast<uint32_t>(ch[1]), static_cast<uint32_t>(ch[2]));
  };

  // Bresenham along the major axis, from the end with the smaller major
  // coordinate to the other, both ends included.
  const bool yMajor = std::fabs(x2 - x1) <= std::fabs(y2 - y1);
  double majorStart = yMajor ? y1 : x1, majorEnd = yMajor ? y2 : x2;
  double minorStart = yMajor ? x1 : y1, minorEnd = yMajor ? x2 : y2;
  // Both pairs are swapped together, so each minor coordinate stays with its end. A line given in
  // either direction covers the same pixels.
  if (majorStart > majorEnd) {
    std::swap(majorStart, majorEnd);
    std::swap(minorStart, minorEnd);
  }
  const double dMajor = majorEnd - majorStart;
  const double dMinor = std::fabs(minorEnd - minorStart);
  const int32_t minorStep = minorEnd >= minorStart ? 1 : -1;
  const int32_t minorLow = ToInt(std::min(minorStart, minorEnd));
  const int32_t minorHigh = ToInt(std::max(minorStart, minorEnd));

  int64_t minor = ToInt(minorStart);
  // From (0, 0) to (4, 2) the decision starts at 0 and then alternates between 4 and 0, plotting
  // (0,0), (1,0), (2,1), (3,1) and (4,2).
  double decision = 2 * dMinor - dMajor;
  // Mode 0 also takes in the fraction lost when the minor start was truncated, which can move the
  // first sideways step.
  if (drawMode == 0) decision += (static_cast<double>(minorStart) - static_cast<double>(minor)) * 2 * dMinor;
  const int64_t first = ToInt(majorStart);
  const int64_t last = std::min<int64_t>(ToInt(majorEnd), (yMajor ? mHeight : mWidth) - 1);
  int64_t major = first;
  // A start far before the image (data) is jumped over in closed form:
  // after the first few steps the decision value stays in a window of
  // width 2 x dMajor, which fixes how often the minor coordinate moved.
  constexpr int64_t kWalkBeforeImage = 4096;
  if (first < -kWalkBeforeImage && dMajor >= 1) {
    // Counts the steps from first to major -1; the loop then makes the step onto 0 itself.
    const double steps = static_cast<double>(-1 - first);
    // A step leaves the decision below 1 + 2 * dMinor and at least 2 * dMajor under that bound, so
    // just one count of moves fits. For dMajor 4, dMinor 2, a decision of 0 and 3 steps, floor(15
    // / 8) = 1 move, and the decision becomes 12 - 8 = 4, as when walked.
    const double moves =
        std::floor((decision + 2 * dMinor * steps - 1 + 2 * dMajor - 2 * dMinor) / (2 * dMajor));
    const double moved = static_cast<double>(minor) + minorStep * moves;
    // The minor coordinate only ever moves one way, so once past its end it cannot come back into
    // range.
    if (moved < minorLow || moved > minorHigh) {
      major = last + 1;  // the walk ends before the image
    } else {
      minor = static_cast<int64_t>(moved);
      decision += 2 * dMinor * steps - 2 * dMajor * moves;
      major = 0;  // the state after the step onto major -1
    }
  }
  for (; major <= last; ++major) {
    // The first pixel is plotted as it stands; a step is made only before the later ones.
    if (major != first) {
      if (decision < 1) {
        decision += 2 * dMinor;
      } else {
        minor += minorStep;
        decision += 2 * (dMinor - dMajor);
      }
      // Rounding may carry the walk one step beyond the end pixel's minor coordinate; the line
      // stops there.
      if (minor < minorLow || minor > minorHigh) break;
    }
    if (yMajor) {
      plot(minor, major);
    } else {
      plot(major, minor);
    }
  }
  BitsChanged();
}

void MemoryImage::DrawLineAA(double x1, double y1, double x2, double y2, const RgbaColor& color, int32_t drawMode) {
  if (!AllFinite(x1, y1, x2, y2)) return;
  if (FillStraightLine(this, x1, y1, x2, y2, color, drawMode)) return;
  // Slanted lines are drawn in mode 0 only, but the other modes still report a change.
  if (drawMode != 0) {
    BitsChanged();
    return;
  }
  const Color c(color);
  uint32_t* bits = GetBits();
  auto plot = [&](int64_t x, int64_t y, int32_t weight) {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return;
    // The colour's alpha scales the coverage: alpha 127 turns a weight of 200 into 128 * 200 / 256
    // = 100.
    if (c.a < 255) weight = (c.a + 1) * weight / 256;
    Over(bits[static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x)], c.r, c.g, c.b, weight);
  };

  // Ordered by y, dy is positive from here on, since equal y values were handled as a straight
  // line; only dx can still be negative.
  if (y1 > y2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  const bool yMajor = std::fabs(dx) < dy;
  const double dMajor = yMajor ? dy : std::fabs(dx);
  const double dMinor = yMajor ? std::fabs(dx) : dy;
  // Along y the major axis grows; along x it follows the line.
  const int32_t majorStep = yMajor ? 1 : (dx >= 0 ? 1 : -1);
  const int32_t minorStep = yMajor ? (dx >= 0 ? 1 : -1) : 1;

  double intPart = 0;
  // The start value is the product of both fractions in 1/65536 units: (2.5, 3.5) gives 16384, and
  // a whole number in either coordinate gives 0.
  uint32_t acc = static_cast<uint32_t>(
      std::min(std::fabs(std::modf(x1, &intPart)) * std::fabs(std::modf(y1, &intPart)) * 65536.0, 65535.0));
  // Minor movement per major step with 16 fraction bits: a slope of 1 in 4 is 16384, and a
  // diagonal is exactly 65536.
  const uint32_t increment = static_cast<uint32_t>(std::min(dMinor / dMajor * 65536.0, 65536.0));
  int64_t major = yMajor ? ToInt(y1) : ToInt(x1);
  int64_t minor = yMajor ? ToInt(x1) : ToInt(y1);
  auto at = [&](int64_t maj, int64_t min, int32_t weight) {
    if (yMajor) {
      plot(min, maj, weight);
    } else {
      plot(maj, min, weight);
    }
  };

  uint32_t e = (acc >> 8) & 0xFF;
  // The start is a single pixel; only the steps between the ends spread their weight over two.
  at(major, minor, 255 - static_cast<int32_t>(e));
  const int64_t steps = ToInt(dMajor);
  // Only steps whose pixels can touch the image are walked; the accumulator
  // of any step follows in closed form.
  const int64_t majorLimit = (yMajor ? mHeight : mWidth) - 1;
  int64_t firstStep = 1;
  int64_t lastStep = steps - 1;
  if (majorStep > 0) {
    // A line starting at major -100 and growing begins at step 100, the first one on the image.
    firstStep = std::max<int64_t>(firstStep, -major);
    lastStep = std::min<int64_t>(lastStep, majorLimit - major);
  } else {
    firstStep = std::max<int64_t>(firstStep, major - majorLimit);
    lastStep = std::min<int64_t>(lastStep, major);
  }
  // The product is 64-bit, since up to 2^31 steps of up to 65536 would wrap in 32 bits.
  auto accAfter = [&](int64_t k) { return static_cast<uint64_t>(acc) + static_cast<uint64_t>(k) * increment; };
  const int64_t major0 = major;
  const int64_t minor0 = minor;
  for (int64_t k = firstStep; k <= lastStep; ++k) {
    const uint64_t total = accAfter(k);
    // The bits above 16 are the whole minor steps and the next 8 the share of the neighbour. With
    // acc 0, increment 16384 and k 6 the total is 98304: one step, e = 128, so the two pixels get
    // 127 and 128.
    const int64_t m = minor0 + minorStep * static_cast<int64_t>(total >> 16);
    e = static_cast<uint32_t>(total >> 8) & 0xFF;
    at(major0 + majorStep * k, m, 255 - static_cast<int32_t>(e));
    at(major0 + majorStep * k, m + minorStep, static_cast<int32_t>(e));
  }
  // The loop may have been cut short or skipped, so the weight of the end pixel is worked out from
  // the last inner step rather than from what the loop left in e.
  if (steps > 1) e = static_cast<uint32_t>(accAfter(steps - 1) >> 8) & 0xFF;
  at(ToInt(yMajor ? y2 : x2), ToInt(yMajor ? x2 : y2), 255 - static_cast<int32_t>(e));
  BitsChanged();
}

void MemoryImage::FillScanLinesWithCoverage(ScanSpan* spans, int32_t count, const RgbaColor& color, int32_t,
                                            const uint8_t* coverage, int32_t coverageX, int32_t coverageY,
                                            int32_t coveragePitch, int32_t coverageHeight) {
  const Color c(color);
  uint32_t* bits = count > 0 ? GetBits() : nullptr;
  for (int32_t s = 0; s < count; ++s) {
    const ScanSpan& span = spans[s];
    if (span.y < 0 || span.y >= mHeight) continue;
    const int64_t row = int64_t{span.y} - coverageY;
    // A coverageHeight of 0 or less sets no lower limit on the coverage rows.
    if (row < 0 || (coverageHeight > 0 && row >= coverageHeight)) continue;
    for (int64_t x = std::max<int64_t>(span.x, 0); x < std::min<int64_t>(int64_t{span.x} + span.width, mWidth); ++x) {
      const int64_t column = x - coverageX;
      // Without this test, a column outside the pitch would read a neighbouring row's coverage.
      if (column < 0 || column >= coveragePitch) continue;
      const int32_t k = coverage[row * coveragePitch + column];
      // Adding 1 lets full coverage keep the colour's alpha: 255 gives c.a itself, 127 with an
      // opaque colour gives 127, and 0 always gives 0 and is skipped.
      const int32_t a = c.a * (k + 1) / 256;
      if (a == 0) continue;
      Over(bits[static_cast<size_t>(span.y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x)], c.r, c.g, c.b, a);
    }
  }
  BitsChanged();
}

}  // namespace Orvo
