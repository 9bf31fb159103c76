/*
 * Computes sound effects sample by sample from decaying sines and filtered noise. Each sound sets
 * its length from the rate, evaluates its formula at t = i / rate seconds, and passes the result
 * through Envelope and then ToSample. Chime and Click do so directly, Arpeggio sums its notes in a
 * buffer of doubles first, and the later effects fill such a buffer and leave the last step to
 * Render. The noise generators are seeded with constants.
 */
#include "tools/makedemo/sounds/Tones.h"

#include <algorithm>
#include <cmath>

#include "tools/makedemo/Noise.h"

namespace demo {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Clamps before scaling, so overlapping notes that add up past 1 flatten instead of overflowing 16
// bits. Full level is 32000, a little under the limit of 32767.
int16_t ToSample(double v) {
  if (v > 1) v = 1;
  if (v < -1) v = -1;
  return static_cast<int16_t>(std::lround(v * 32000));
}

// A short fade at both ends keeps the edges from clicking.
double Envelope(size_t i, size_t count, uint32_t rate) {
  // At 44100 Hz the rise takes about 176 samples and sample 0 is silent. The fall takes the last
  // 441, ending at 1/441; callers keep i below count, so the unsigned subtraction can't wrap.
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
    // The ratios multiply 880 Hz, so the second partial lies at 2428.8 Hz. The levels add up to
    // 0.93, which keeps the sum clear of the clamp.
    for (const auto& p : partials) v += p[1] * std::exp(-p[2] * t) * std::sin(2 * kPi * 880.0 * p[0] * t);
    samples[i] = ToSample(v * Envelope(i, count, rate));
  }
  return samples;
}

std::vector<int16_t> Click(uint32_t rate) {
  const size_t count = static_cast<size_t>(rate * 0.08);
  std::vector<int16_t> samples(count);
  Random random(7);
  double low = 0;
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    // A one-pole low-pass: low moves 35% of the way to each new noise value, so it must persist
    // between samples.
    low += (random.Range(-1, 1) - low) * 0.35;
    const double tone = std::sin(2 * kPi * 1500 * t) * 0.4;
    samples[i] = ToSample((low * 0.8 + tone) * std::exp(-t * 60) * Envelope(i, count, rate));
  }
  return samples;
}

std::vector<int16_t> Arpeggio(uint32_t rate) {
  const double notes[] = {523.25, 659.25, 783.99, 1046.50};
  const double step = 0.16;
  // 1.14 s in all: the last note starts at 0.48 s and has 0.66 s left to ring.
  const size_t count = static_cast<size_t>(rate * (step * 4 + 0.5));
  std::vector<double> mix(count, 0.0);
  for (int n = 0; n < 4; ++n) {
    const size_t start = static_cast<size_t>(rate * step * n);
    // Runs to the end of the buffer, so earlier notes ring on under later ones.
    for (size_t i = start; i < count; ++i) {
      const double t = static_cast<double>(i - start) / rate;
      // A plucked string: a fundamental and two overtones that fade faster.
      const double f = notes[n];
      // The outer decay also applies to the overtones, which therefore fade at rates 10 and 14
      // against the fundamental's 4.
      mix[i] += std::exp(-t * 4) * (0.30 * std::sin(2 * kPi * f * t) + 0.10 * std::exp(-t * 6) * std::sin(4 * kPi * f * t) +
                                    0.05 * std::exp(-t * 10) * std::sin(6 * kPi * f * t));
    }
  }
  std::vector<int16_t> samples(count);
  for (size_t i = 0; i < count; ++i) samples[i] = ToSample(mix[i] * Envelope(i, count, rate));
  return samples;
}

}  // namespace demo

namespace demo {

namespace {

// A struck note: a fundamental and a faint octave, decaying exponentially.
double Bell(double t, double frequency, double decay) {
  // Callers delay a note by passing t minus its start. Without this check the exponential would
  // grow above 1 before the note begins.
  if (t < 0) return 0;
  return std::exp(-decay * t) * (0.6 * std::sin(2 * kPi * frequency * t) + 0.2 * std::sin(4 * kPi * frequency * t));
}

// Fades the ends of the whole mix, not those of single notes within it.
std::vector<int16_t> Render(const std::vector<double>& mix, uint32_t rate) {
  std::vector<int16_t> samples(mix.size());
  for (size_t i = 0; i < mix.size(); ++i) samples[i] = ToSample(mix[i] * Envelope(i, mix.size(), rate));
  return samples;
}

}  // namespace

std::vector<int16_t> FoundSparkle(uint32_t rate) {
  std::vector<double> mix(static_cast<size_t>(rate * 0.7));
  for (size_t i = 0; i < mix.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // The sparkle: very high partials that flicker and fade fast.
    const double glitter = 0.08 * std::exp(-9 * t) * std::sin(2 * kPi * 3520 * t) * std::sin(2 * kPi * 23 * t);
    // The second note enters 90 ms after the first, which is still ringing.
    mix[i] = 0.6 * (Bell(t, 1318.5, 6) + Bell(t - 0.09, 1975.5, 6)) + glitter;
  }
  return Render(mix, rate);
}

std::vector<int16_t> PickUpPop(uint32_t rate) {
  std::vector<double> mix(static_cast<size_t>(rate * 0.18));
  // Summed step by step because the pitch moves. Taking sin(2 * kPi * f * t) with the changing f
  // would overshoot: at 0.12 s it would sound at 900 + 0.12 * 5000 = 1500 Hz.
  double phase = 0;
  for (size_t i = 0; i < mix.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // The pitch sweeps up from 300 to 900 Hz as the pop fades.
    phase += 2 * kPi * (300 + 600 * std::min(1.0, t / 0.12)) / rate;
    mix[i] = 0.7 * std::exp(-22 * t) * std::sin(phase);
  }
  return Render(mix, rate);
}

std::vector<int16_t> InventoryKnock(uint32_t rate) {
  std::vector<double> mix(static_cast<size_t>(rate * 0.5));
  Random random(11);
  double low = 0;
  for (size_t i = 0; i < mix.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // A smaller step than in Click, so the noise comes out duller.
    low += (random.Range(-1, 1) - low) * 0.2;
    const double knock = std::exp(-70 * t) * (0.6 * low + 0.5 * std::sin(2 * kPi * 180 * t));
    mix[i] = knock + 0.5 * Bell(t - 0.03, 660, 7);
  }
  return Render(mix, rate);
}

std::vector<int16_t> MergeChord(uint32_t rate) {
  const double notes[] = {523.25, 659.25, 783.99, 1046.50};
  std::vector<double> mix(static_cast<size_t>(rate * 1.0));
  for (size_t i = 0; i < mix.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    double v = 0;
    // Starts at 0, 0.07, 0.14 and 0.21 s. A note peaks at no more than 0.3 * 0.8 = 0.24, so four
    // together stay below 1.
    for (int n = 0; n < 4; ++n) v += 0.3 * Bell(t - 0.07 * n, notes[n], 3.5);
    mix[i] = v;
  }
  return Render(mix, rate);
}

std::vector<int16_t> HintShimmer(uint32_t rate) {
  std::vector<double> mix(static_cast<size_t>(rate * 0.9));
  double phase = 0;
  for (size_t i = 0; i < mix.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // Rises one and a half octaves over the sound, from 700 to about 1980 Hz, by equal musical
    // steps in equal times.
    const double frequency = 700 * std::pow(2.0, 1.5 * t / 0.9);
    phase += 2 * kPi * frequency / rate;
    // A tremolo of 14 Hz makes the glide shimmer.
    const double tremolo = 0.65 + 0.35 * std::sin(2 * kPi * 14 * t);
    mix[i] = 0.45 * tremolo * std::sin(phase) * std::min(1.0, t / 0.1) * std::exp(-1.8 * t);
  }
  return Render(mix, rate);
}

std::vector<int16_t> PageRustle(uint32_t rate) {
  std::vector<double> mix(static_cast<size_t>(rate * 0.45));
  Random random(5);
  double low = 0;
  double band = 0;
  for (size_t i = 0; i < mix.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double white = random.Range(-1, 1);
    low += (white - low) * 0.5;
    // A second, slower low-pass over the first. Subtracting it from low below removes the rumble,
    // and low has already lost the hiss.
    band += (low - band) * 0.1;
    // Two strokes of the page: swells at 0.08 s and 0.25 s.
    const double strokes = std::exp(-std::pow((t - 0.08) / 0.05, 2)) + 0.7 * std::exp(-std::pow((t - 0.25) / 0.06, 2));
    mix[i] = 1.4 * (low - band) * strokes;
  }
  return Render(mix, rate);
}

}  // namespace demo
