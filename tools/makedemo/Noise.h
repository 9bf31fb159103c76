#pragma once

// Deterministic noise for the demo pictures and sounds: an integer hash of
// lattice points (unsigned arithmetic, so it wraps the same everywhere),
// smooth value noise and its fractal sum.

#include <cstdint>

namespace demo {

uint32_t Hash2(int32_t x, int32_t y, uint32_t seed);
// 0..1 at lattice points, smoothly interpolated between them.
double ValueNoise(double x, double y, uint32_t seed);
// Sum of octaves, each at twice the frequency and half the amplitude; 0..1.
double Fractal(double x, double y, int octaves, uint32_t seed);

// A small linear congruential generator for placing things.
class Random {
 public:
  explicit Random(uint32_t seed) : state_(seed) {}
  uint32_t Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
  }
  // Uniform in [low, high).
  double Range(double low, double high) { return low + (high - low) * (Next() & 0xFFFFFFu) / 16777216.0; }

 private:
  uint32_t state_;
};

}  // namespace demo
