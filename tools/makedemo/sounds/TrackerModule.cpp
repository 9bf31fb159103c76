#include "tools/makedemo/sounds/TrackerModule.h"

#include <array>
#include <cmath>
#include <string>

namespace demo {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kChannels = 4;
constexpr int kRows = 64;

// Amiga periods from C-1 to B-3, the three octaves the format knows.
constexpr std::array<uint16_t, 36> kPeriods = {
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,  // octave 1
    428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,  // octave 2
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,  // octave 3
};

struct Sample {
  std::string name;
  std::vector<int8_t> data;  // even length
  uint8_t volume = 64;
  bool loops = false;  // the whole sample repeats
};

int8_t Clip(double v) { return static_cast<int8_t>(std::lround(std::fmax(-127.0, std::fmin(127.0, v)))); }

// One cycle of 64 samples, played looped: the note's pitch comes from the
// period alone.
std::vector<int8_t> Cycle(double (*wave)(double)) {
  std::vector<int8_t> out(64);
  for (size_t i = 0; i < out.size(); ++i) out[i] = Clip(100.0 * wave(2.0 * kPi * i / 64.0));
  return out;
}

std::vector<Sample> MakeSamples() {
  std::vector<Sample> samples;
  samples.push_back({"flute", Cycle([](double p) { return std::sin(p) * 0.85 + std::sin(3 * p) * 0.15; }), 40, true});
  samples.push_back({"bass", Cycle([](double p) { return std::sin(p) * 0.6 + std::sin(2 * p) * 0.3 + std::sin(3 * p) * 0.1; }),
                     52, true});
  samples.push_back({"chord", Cycle([](double p) { return std::sin(p) * 0.7 + std::sin(2 * p) * 0.2 + std::sin(4 * p) * 0.1; }),
                     26, true});
  // A kick: a sine falling from 140 to 45 Hz, played at C-2 (8287 Hz).
  Sample kick{"kick", std::vector<int8_t>(1800), 60, false};
  double phase = 0.0;
  for (size_t i = 0; i < kick.data.size(); ++i) {
    const double t = i / 8287.0;
    phase += 2.0 * kPi * (45.0 + 95.0 * std::exp(-t * 30.0)) / 8287.0;
    kick.data[i] = Clip(120.0 * std::sin(phase) * std::exp(-t * 9.0));
  }
  samples.push_back(kick);
  // A closed hat: decaying noise from a fixed generator.
  Sample hat{"hat", std::vector<int8_t>(700), 30, false};
  uint32_t noise = 12345;
  for (size_t i = 0; i < hat.data.size(); ++i) {
    noise = noise * 1103515245u + 12345u;
    hat.data[i] = Clip((static_cast<int>((noise >> 16) & 0xFF) - 128) * std::exp(-static_cast<double>(i) / 120.0));
  }
  samples.push_back(hat);
  return samples;
}

struct Cell {
  int note = -1;  // index into kPeriods
  int sample = 0;  // 1-based, 0 keeps the channel's
  int effect = 0;
  int param = 0;
};

using Pattern = std::array<std::array<Cell, kChannels>, kRows>;

// Semitones from C-1 of the chords' roots and their kinds: A minor, F, C, G.
struct Chord {
  int root;
  bool minor;
};
constexpr std::array<Chord, 4> kChords = {{{9, true}, {5, false}, {0, false}, {7, false}}};

// The melody, one note (or -1 for none) every four rows, per chord; two
// phrases, an answer to each other.
constexpr std::array<std::array<int, 16>, 2> kMelody = {{
    {33, -1, 31, 28, 29, -1, 28, 24, 28, -1, 26, 24, 26, -1, -1, 31},
    {28, 29, 31, -1, 33, -1, 29, 28, 24, 26, 28, -1, 31, -1, 26, -1},
}};

Pattern MakePattern(int index) {
  Pattern p{};
  for (int row = 0; row < kRows; ++row) {
    const Chord& chord = kChords[row / 16];
    // Chords: one held note, arpeggiated by effect 0 every row.
    Cell& pad = p[row][2];
    if (row % 16 == 0) {
      pad.note = 12 + chord.root;
      pad.sample = 3;
    }
    pad.effect = 0;
    pad.param = chord.minor ? 0x37 : 0x47;
    // Bass on the beat and the off-beat, the fifth between.
    if (row % 8 == 0) p[row][1] = {chord.root, 2, 0, 0};
    if (row % 8 == 6 && index > 0) p[row][1] = {chord.root + 7, 2, 0, 0};
    // Drums from the second pattern on; the last one ends in a fill.
    if (index > 0) {
      if (row % 8 == 0) p[row][3] = {12, 4, 0, 0};
      if (row % 8 == 4) p[row][3] = {24, 5, 0, 0};
      if (index == 3 && row >= 56 && row % 2 == 0) p[row][3] = {row % 4 == 0 ? 12 : 26, row % 4 == 0 ? 4 : 5, 0, 0};
    }
    // The flute from the second pattern on.
    if (index > 0 && row % 4 == 0) {
      const int note = kMelody[(index - 1) % 2][row / 4];
      if (note >= 0) p[row][0] = {note, 1, 0, 0};
    }
  }
  return p;
}

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v & 0xFF));
}

void PutText(std::vector<uint8_t>& out, const std::string& text, size_t size) {
  for (size_t i = 0; i < size; ++i) out.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}

}  // namespace

std::vector<uint8_t> WriteTrackerModule() {
  const std::vector<Sample> samples = MakeSamples();
  std::vector<uint8_t> out;
  PutText(out, "silvaquen menu", 20);
  for (size_t i = 0; i < 31; ++i) {
    if (i >= samples.size()) {
      PutText(out, "", 22);
      Put16(out, 0);
      out.push_back(0);
      out.push_back(0);
      Put16(out, 0);
      Put16(out, 1);
      continue;
    }
    const Sample& s = samples[i];
    const uint32_t words = static_cast<uint32_t>(s.data.size() / 2);
    PutText(out, s.name, 22);
    Put16(out, words);
    out.push_back(0);  // fine tune
    out.push_back(s.volume);
    Put16(out, 0);                  // repeat start
    Put16(out, s.loops ? words : 1);  // repeat length; 1 is none
  }
  const std::array<uint8_t, 4> orders = {0, 1, 2, 3};
  out.push_back(static_cast<uint8_t>(orders.size()));
  out.push_back(0);  // restart position
  for (size_t i = 0; i < 128; ++i) out.push_back(i < orders.size() ? orders[i] : 0);
  PutText(out, "M.K.", 4);
  for (int index = 0; index < 4; ++index) {
    const Pattern p = MakePattern(index);
    for (const auto& row : p) {
      for (const Cell& c : row) {
        const uint32_t period = c.note >= 0 ? kPeriods[static_cast<size_t>(c.note)] : 0;
        out.push_back(static_cast<uint8_t>((c.sample & 0xF0) | (period >> 8)));
        out.push_back(static_cast<uint8_t>(period & 0xFF));
        out.push_back(static_cast<uint8_t>(((c.sample & 0x0F) << 4) | (c.effect & 0x0F)));
        out.push_back(static_cast<uint8_t>(c.param));
      }
    }
  }
  for (const Sample& s : samples) {
    for (int8_t v : s.data) out.push_back(static_cast<uint8_t>(v));
  }
  return out;
}

}  // namespace demo
