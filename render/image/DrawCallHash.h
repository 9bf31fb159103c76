#pragma once

// What the two recordings of drawing calls share (SignatureImage, which
// folds a whole screen into one hash, and FrameRecord, which hashes each
// call apart): the kinds of call and the 64-bit FNV-1a hash their kinds and
// arguments are folded into.

#include <cstddef>
#include <cstdint>

namespace Orvo::drawcall {

constexpr uint64_t kHashStart = 14695981039346656037ull;
constexpr uint64_t kHashPrime = 1099511628211ull;

inline uint64_t HashBytes(uint64_t hash, const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * kHashPrime;
  return hash;
}

enum Kind {
  kFillPolygon = 1,
  kFillRect,
  kDrawRect,
  kClearRect,
  kDrawLine,
  kDrawLineAA,
  kFillScanLines,
  kFillScanLinesWithCoverage,
  kBlit,
  kBlitFloat,
  kBlitRotated,
  kStretchBlit,
  kBlitMatrix,
  kDrawTriangles,
  kDrawTrianglesTwoColors,
  kDrawTrianglesTwoTextures,
  kDrawTrianglesTwoColorsWrapped,
  kBlitMirror,
  kStretchBlitMirror,
  kBlitTwoTextures,
  kStretchBlitTwoTextures,
  kSetMatrices,
  kResetMatrices,
};

}  // namespace Orvo::drawcall
