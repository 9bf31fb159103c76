// The locations' living sounds, synthesised.

#include "tools/makedemo/sounds/LifeSounds.h"

#include <algorithm>
#include <cmath>

#include "tools/makedemo/Noise.h"

namespace demo {

namespace {

// Each sound is built the same way: a buffer of doubles is filled sample by sample at the caller's
// rate, then Finish fades its ends and converts it to 16 bits. Gliding pitches advance a running
// phase by a step per sample, so a change of pitch never makes the wave jump. The noise comes from
// locally seeded generators, so adding or reordering a draw changes the samples that follow.
constexpr double kPi = 3.14159265358979323846;

// Soft ends so the loops do not click, then 16 bits.
std::vector<int16_t> Finish(const std::vector<double>& mix, uint32_t rate) {
  std::vector<int16_t> samples(mix.size());
  for (size_t i = 0; i < mix.size(); ++i) {
    // Fades in over 10 ms and out over 20 ms; at 44100 Hz that is 441 and 882 samples. The first
    // sample is exactly 0.
    const double edge = std::min({1.0, i / (0.01 * rate), (mix.size() - i) / (0.02 * rate)});
    samples[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i] * edge, -1.0, 1.0) * 32000));
  }
  return samples;
}

// Bell curve: 1 at `at`, about 0.37 one `width` away, and never quite 0.
double Bump(double t, double at, double width) { return std::exp(-std::pow((t - at) / width, 2)); }

}  // namespace

std::vector<int16_t> Birdsong(uint32_t rate) {
  std::vector<double> mix(static_cast<size_t>(rate * 1.6));
  const double starts[] = {0.05, 0.3, 0.52};
  double phase = 0;
  for (size_t i = 0; i < mix.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    double level = 0;
    double pitch = 0;
    for (double s : starts) {
      const double u = (t - s) / 0.16;
      if (u < 0 || u > 1) continue;
      // Plain assignment is enough because chirps of 0.16 s from these starts never overlap. The
      // level is 0 at both ends of a chirp, which hides the pitch dropping to 0 between them.
      level = std::sin(kPi * u);
      pitch = 3200 + 1400 * std::sin(kPi * u) - 600 * u;
    }
    phase += 2 * kPi * pitch / rate;
    mix[i] = 0.35 * level * level * std::sin(phase + 0.4 * std::sin(phase * 0.013));
  }
  return Finish(mix, rate);
}

std::vector<int16_t> Trickle(uint32_t rate) {
  std::vector<double> mix(static_cast<size_t>(rate * 2.0));
  Random random(41);
  double low = 0;
  double bubble = 0;
  double bubblePitch = 700;
  double bubbleAge = 1;
  for (size_t i = 0; i < mix.size(); ++i) {
    const double white = random.Range(-1, 1);
    low += (white - low) * 0.08;
    // Dividing by the rate keeps about nine bubbles a second at any sample rate. A new bubble cuts
    // off the previous one.
    if (random.Range(0, 1) < 9.0 / rate) {
      bubbleAge = 0;
      bubblePitch = random.Range(500, 1100);
    }
    bubbleAge += 1.0 / rate;
    bubble += 2 * kPi * bubblePitch * (1 + 2 * bubbleAge) / rate;
    mix[i] = 0.5 * low + 0.22 * std::exp(-bubbleAge * 40) * std::sin(bubble);
  }
  return Finish(mix, rate);
}

std::vector<int16_t> Creak(uint32_t rate) {
  std::vector<double> mix(static_cast<size_t>(rate * 1.2));
  double phase = 0;
  for (size_t i = 0; i < mix.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double swell = Bump(t, 0.22, 0.12) + 0.8 * Bump(t, 0.72, 0.14);
    const double pitch = 95 + 40 * std::sin(2 * kPi * 3.1 * t) + 25 * t;
    // Counted in cycles, not radians, so the fractional part below gives the sawtooth directly.
    phase += pitch / rate;
    const double saw = 2 * (phase - std::floor(phase)) - 1;
    mix[i] = 0.45 * swell * saw * (0.6 + 0.4 * std::sin(2 * kPi * 31 * t));
  }
  return Finish(mix, rate);
}

std::vector<int16_t> Whisper(uint32_t rate) {
  std::vector<double> mix(static_cast<size_t>(rate * 1.8));
  Random random(43);
  double low = 0;
  double band = 0;
  for (size_t i = 0; i < mix.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    low += (random.Range(-1, 1) - low) * 0.35;
    // A slower low-pass of `low`; subtracting it removes the rumble and leaves a breathy middle
    // band.
    band += (low - band) * 0.05;
    mix[i] = 0.8 * (low - band) * Bump(t, 0.8, 0.45) * (0.7 + 0.3 * std::sin(2 * kPi * 2.3 * t));
  }
  return Finish(mix, rate);
}

std::vector<int16_t> Murmur(uint32_t rate, int line) {
  std::vector<double> mix(static_cast<size_t>(rate * 1.4));
  Random random(static_cast<uint32_t>(51 + line));
  double syllables[5];
  for (double& s : syllables) s = random.Range(0.0, 1.0);
  double phase = 0;
  for (size_t i = 0; i < mix.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // At 1.3 s the division gives 5, past the array, so the index is held at 4; `within` is then
    // at least 0.26 and the tail stays silent.
    const int syllable = std::min(4, static_cast<int>(t / 0.26));
    const double within = t - syllable * 0.26;
    const double level = within < 0.22 ? std::sin(kPi * within / 0.22) : 0;
    // A falling speaking pitch, each syllable a little different.
    const double pitch = 150 + 30 * syllables[syllable] - 20 * t;
    phase += 2 * kPi * pitch / rate;
    // Vowel-like colour: the fundamental with two formant-ish partials.
    const double vowel = std::sin(phase) + 0.5 * std::sin(3 * phase + syllables[syllable]) +
                         0.3 * std::sin((5 + 2 * syllables[syllable]) * phase);
    mix[i] = 0.3 * level * vowel;
  }
  return Finish(mix, rate);
}

}  // namespace demo
