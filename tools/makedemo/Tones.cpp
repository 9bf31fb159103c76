/*
 * Synthesises the demo's sounds sample by sample at the caller's rate. Each function computes a
 * waveform in doubles, shapes it with Envelope and converts it with ToSample as the last step.
 */
#include "tools/makedemo/Tones.h"

#include <cmath>

#include "tools/makedemo/Noise.h"

namespace demo {

namespace {

constexpr double kPi = 3.14159265358979323846;

int16_t ToSample(double v) {
  // Clamping comes before the scaling, so the result stays within -32000..32000 and fits 16 bits.
  if (v > 1) v = 1;
  if (v < -1) v = -1;
  return static_cast<int16_t>(std::lround(v * 32000));
}

// A short fade at both ends keeps the edges from clicking.
double Envelope(size_t i, size_t count, uint32_t rate) {
  // The rise takes 4 ms and the fall 10 ms: 88.2 and 220.5 samples at 22050 Hz. The first sample
  // is therefore exactly zero.
  const double attack = std::min(1.0, i / (0.004 * rate));
  const double release = std::min(1.0, (count - i) / (0.01 * rate));
  return attack * release;
}

}  // namespace

std::vector<int16_t> Chime(uint32_t rate) {
  const size_t count = static_cast<size_t>(rate * 1.2);
  // Partials of a small bell: frequency ratio, level, decay rate.
  const double partials[][3] = {{1.0, 0.5, 3.0}, {2.76, 0.25, 5.0}, {5.40, 0.12, 8.0}, {8.93, 0.06, 12.0}};
  std::vector<int16_t> samples(count);
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    double v = 0;
    // The ratios multiply 880 Hz, so the second partial sounds at 2428.8 Hz. The levels add up to
    // 0.93, which keeps the sum below the clamp.
    for (const auto& p : partials) v += p[1] * std::exp(-p[2] * t) * std::sin(2 * kPi * 880.0 * p[0] * t);
    samples[i] = ToSample(v * Envelope(i, count, rate));
  }
  return samples;
}

std::vector<int16_t> Click(uint32_t rate) {
  const size_t count = static_cast<size_t>(rate * 0.08);
  std::vector<int16_t> samples(count);
  // A fixed seed makes the click the same on each run.
  Random random(7);
  double low = 0;
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    // A one-pole low-pass: low moves 35% of the way to each new random value, which dulls the
    // noise.
    low += (random.Range(-1, 1) - low) * 0.35;
    const double tone = std::sin(2 * kPi * 1500 * t) * 0.4;
    samples[i] = ToSample((low * 0.8 + tone) * std::exp(-t * 60) * Envelope(i, count, rate));
  }
  return samples;
}

std::vector<int16_t> Arpeggio(uint32_t rate) {
  const double notes[] = {523.25, 659.25, 783.99, 1046.50};
  const double step = 0.16;
  // Four steps and a tail make 1.14 s; the last note starts at 0.48 s and has 0.66 s to ring.
  const size_t count = static_cast<size_t>(rate * (step * 4 + 0.5));
  std::vector<double> mix(count, 0.0);
  for (int n = 0; n < 4; ++n) {
    const size_t start = static_cast<size_t>(rate * step * n);
    // Each note rings to the end over the later ones, so they are summed as doubles and clamped
    // once afterwards.
    for (size_t i = start; i < count; ++i) {
      const double t = static_cast<double>(i - start) / rate;
      // A plucked string: a fundamental and two overtones that fade faster.
      const double f = notes[n];
      mix[i] += std::exp(-t * 4) * (0.30 * std::sin(2 * kPi * f * t) + 0.10 * std::exp(-t * 6) * std::sin(4 * kPi * f * t) +
                                    0.05 * std::exp(-t * 10) * std::sin(6 * kPi * f * t));
    }
  }
  std::vector<int16_t> samples(count);
  for (size_t i = 0; i < count; ++i) samples[i] = ToSample(mix[i] * Envelope(i, count, rate));
  return samples;
}

}  // namespace demo
