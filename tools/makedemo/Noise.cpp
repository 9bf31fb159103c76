/*
 * Derives repeatable pseudo-random values from integer lattice points and blends them into smooth
 * noise. Fractal sums several ValueNoise layers, and ValueNoise mixes the four corner values of
 * the cell around a point. No state is kept, so equal arguments give equal results.
 */
#include "tools/makedemo/Noise.h"

#include <cmath>

namespace demo {

uint32_t Hash2(int32_t x, int32_t y, uint32_t seed) {
  uint32_t h = seed ^ 0x9E3779B9u;
  h ^= static_cast<uint32_t>(x) * 0x27D4EB2Du;
  h = (h ^ (h >> 15)) * 0x85EBCA6Bu;
  h ^= static_cast<uint32_t>(y) * 0x165667B1u;
  h = (h ^ (h >> 13)) * 0xC2B2AE35u;
  return h ^ (h >> 16);
}

namespace {

double Lattice(int32_t x, int32_t y, uint32_t seed) { return (Hash2(x, y, seed) & 0xFFFFu) / 65535.0; }

double Fade(double t) { return t * t * (3.0 - 2.0 * t); }

}  // namespace

double ValueNoise(double x, double y, uint32_t seed) {
  // Floor rather than a plain cast: -0.25 belongs to cell -1 with fraction 0.75, so cells stay
  // even across zero.
  const double fx = std::floor(x);
  const double fy = std::floor(y);
  const auto ix = static_cast<int32_t>(fx);
  const auto iy = static_cast<int32_t>(fy);
  const double tx = Fade(x - fx);
  const double ty = Fade(y - fy);
  const double top = Lattice(ix, iy, seed) + (Lattice(ix + 1, iy, seed) - Lattice(ix, iy, seed)) * tx;
  const double bottom =
      Lattice(ix, iy + 1, seed) + (Lattice(ix + 1, iy + 1, seed) - Lattice(ix, iy + 1, seed)) * tx;
  return top + (bottom - top) * ty;
}

double Fractal(double x, double y, int octaves, uint32_t seed) {
  double sum = 0;
  double amplitude = 1;
  double total = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += ValueNoise(x, y, seed + static_cast<uint32_t>(i) * 7919u) * amplitude;
    total += amplitude;
    x *= 2;
    y *= 2;
    amplitude *= 0.5;
  }
  // Dividing by the summed weights (1.75 for three octaves) keeps 0..1; octaves must be at least
  // 1.
  return sum / total;
}

}  // namespace demo
