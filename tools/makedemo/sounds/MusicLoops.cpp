#include "tools/makedemo/sounds/MusicLoops.h"

#include <algorithm>
#include <cmath>

#include "tools/makedemo/Noise.h"

namespace demo {

namespace {

constexpr double kPi = 3.14159265358979323846;

double NoteHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Four bars: I, vi, IV, V of a major key, as semitones above the root.
constexpr int kChords[4][3] = {{0, 4, 7}, {9, 12, 16}, {5, 9, 12}, {7, 11, 14}};

void AddTone(std::vector<double>& mix, uint32_t rate, size_t start, double seconds, double hz, double gain,
             double decay) {
  const size_t length = static_cast<size_t>(seconds * rate);
  for (size_t i = 0; i < length; ++i) {
    const size_t at = (start + i) % mix.size();  // a note running past the end wraps to the start
    const double t = static_cast<double>(i) / rate;
    const double attack = std::min(1.0, t * 200.0);
    const double release = std::min(1.0, (seconds - t) * 50.0);
    const double envelope = attack * release * std::exp(-t * decay);
    const double wave = std::sin(2 * kPi * hz * t) + 0.3 * std::sin(4 * kPi * hz * t);
    mix[at] += gain * envelope * wave;
  }
}

void ChordsAndMelody(std::vector<double>& mix, uint32_t rate, int root, uint32_t seed, double barSeconds,
                     bool lively) {
  const size_t bar = mix.size() / 4;
  for (int b = 0; b < 4; ++b) {
    // The pad swells and fades within its bar, so bars join without clicks.
    for (size_t i = 0; i < bar; ++i) {
      const double t = static_cast<double>(i) / rate;
      const double swell = std::pow(std::sin(kPi * static_cast<double>(i) / bar), 2);
      double sum = 0;
      for (int note : kChords[b]) {
        const double hz = NoteHz(root + note);
        sum += std::sin(2 * kPi * hz * t) + 0.5 * std::sin(2 * kPi * hz * 1.003 * t);
      }
      mix[b * bar + i] += 0.06 * swell * sum;
    }
    // Eighth notes of the chord, an octave up, in an order the seed picks.
    const int steps = lively ? 8 : 4;
    for (int s = 0; s < steps; ++s) {
      const int pick = static_cast<int>(Hash2(b * 16 + s, 3, seed) % 3);
      const double note = root + 12 + kChords[b][pick];
      AddTone(mix, rate, b * bar + static_cast<size_t>(s) * bar / steps, barSeconds / steps * 1.8, NoteHz(note),
              lively ? 0.16 : 0.12, lively ? 6.0 : 3.0);
    }
    // The bass: the root of the chord on the first and third beat.
    for (int beat : {0, 2}) {
      AddTone(mix, rate, b * bar + static_cast<size_t>(beat) * bar / 4, barSeconds / 2, NoteHz(root - 12 + kChords[b][0]),
              lively ? 0.22 : 0.14, 2.0);
    }
  }
}

void Ambience(std::vector<double>& mix, uint32_t rate, uint32_t seed) {
  // Wind: noise through a one-pole low-pass whose strength swells twice per
  // loop. The filter runs over the loop twice so the second pass starts
  // where the first ended.
  const size_t n = mix.size();
  double state = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < n; ++i) {
      const double white = (Hash2(static_cast<int32_t>(i), 7, seed) & 0xFFFF) / 32768.0 - 1.0;
      state += 0.03 * (white - state);
      if (pass == 1) mix[i] += 0.9 * state * (0.6 + 0.4 * std::sin(4 * kPi * static_cast<double>(i) / n));
    }
  }
  // Far birds: short falling chirps at places the seed picks.
  for (int c = 0; c < 6; ++c) {
    const size_t start = Hash2(c, 11, seed) % n;
    const double base = 2200.0 + (Hash2(c, 13, seed) % 1400);
    const size_t length = rate / 9;
    for (int twice = 0; twice < 2; ++twice) {
      for (size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double hz = base * (1.0 - 2.5 * t);
        const double envelope = std::sin(kPi * static_cast<double>(i) / length);
        mix[(start + twice * length * 3 / 2 + i) % n] += 0.08 * envelope * std::sin(2 * kPi * hz * t);
      }
    }
  }
}

}  // namespace

std::vector<int16_t> SynthMusicLoop(LoopKind kind, int root, uint32_t seed, uint32_t rate) {
  const double barSeconds = kind == LoopKind::kGame ? 2.0 : 2.5;
  std::vector<double> mix(static_cast<size_t>(barSeconds * 4 * rate), 0.0);
  if (kind == LoopKind::kAmbience) {
    Ambience(mix, rate, seed);
  } else {
    ChordsAndMelody(mix, rate, root, seed, barSeconds, kind == LoopKind::kGame);
  }
  double peak = 1e-9;
  for (double v : mix) peak = std::max(peak, std::fabs(v));
  const double scale = 0.7 * 32767.0 / peak;
  std::vector<int16_t> samples(mix.size());
  for (size_t i = 0; i < mix.size(); ++i) samples[i] = static_cast<int16_t>(std::lround(mix[i] * scale));
  return samples;
}

}  // namespace demo
