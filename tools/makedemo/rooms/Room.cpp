// The helpers the room painters share: scene text of still keys and the way
// back to the hub, glyph text painted on a canvas, and a few synthesised
// sounds.

#include "tools/makedemo/rooms/Room.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/makedemo/Noise.h"
#include "tools/makedemo/PixelGlyphs.h"

namespace demo {

namespace {

// Turns a painter's few numbers into the text, glyph pictures and sample buffers a Room is made
// of. The scene helpers nest: RoomStill builds its corners through RoomPivotStill, and RoomScene
// wraps the finished children in the root object. The sound makers return samples at
// kRoomSoundRate, so Sequence can mix what RingingNote and Whoosh give. The functions keep no
// state between calls.
constexpr double kPi = 3.14159265358979323846;

// The clamp comes before the scaling, so the result stays within 30000 either way and fits
// int16_t.
int16_t ToSample(double v) { return static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 30000)); }

// Short fades at both ends keep the edges from clicking.
double Edges(size_t i, size_t count) {
  // The rise takes about 66 samples (0.003 * 22050) and starts at exactly 0.
  const double attack = std::min(1.0, i / (0.003 * kRoomSoundRate));
  // The fall takes about 220 samples. i must stay below count, as the subtraction is unsigned.
  const double release = std::min(1.0, (count - i) / (0.01 * kRoomSoundRate));
  return attack * release;
}

}  // namespace

void AddBackground(std::vector<RoomPicture>& pictures, const std::string& id, const std::string& file,
                   WidePicture picture) {
  pictures.push_back({id, file, std::move(picture.play)});
  pictures.push_back({SidesId(id), SidesFile(file), std::move(picture.sides)});
}

std::string RoomStill(int x, int y, int w, int h, const std::string& extra) {
  // Halving truncates, so the right and bottom sides take the odd pixel: w = 5 gives -2 to 3,
  // still 5 wide.
  std::string text = RoomPivotStill(x, y, -w / 2, -h / 2, w - w / 2, h - h / 2);
  // The first "/>" closes the key element, so extra lands among the key's attributes.
  if (!extra.empty()) text.insert(text.find("/>"), " " + extra);
  return text;
}

std::string RoomPivotStill(int x, int y, int left, int top, int right, int bottom) {
  // The fixed text takes 78 characters and ten ints at most 11 each, 188 in all, so 220 is enough.
  char text[220];
  std::snprintf(text, sizeof text,
                "<animation id=\"still\"><key frame=\"0\" position=\"%d;%d\" quad=\"%d;%d;%d;%d;%d;%d;%d;%d\"/>"
                "</animation>",
                x, y, left, top, right, top, right, bottom, left, bottom);
  return text;
}

std::string RoomScene(const std::string& location, const std::string& children, bool backToHub) {
  const std::string back =
      backToHub ? "  <object type=\"gameObject\" id=\"to_mg_hub\" texture=\"IMAGE_MG_BACK\">" + RoomStill(56, 610, 72, 72) +
                      "\n   <childs>\n    <object type=\"on_click\" id=\"go_hub\">\n     <childs><object "
                      "type=\"change_location\" id=\"back_to_hub\" _sLocationName=\"mg_hub.mg_hub\"/></childs>\n    "
                      "</object>\n   </childs>\n  </object>\n"
                : std::string();
  return "<body resource_group_id=\"" + location + "\" scene_size=\"1024,768\">\n<object id=\"" + location +
         "\">\n <childs>\n" + children + back + " </childs>\n</object>\n</body>\n";
}

double GlyphTextWidth(const std::string& text, double pixel) {
  // The last glyph has no gap after it, hence the -1: three glyphs of 5 columns at pixel 2 take (3
  // * 6 - 1) * 2 = 34.
  return text.empty() ? 0 : (static_cast<double>(text.size()) * (kGlyphColumns + 1) - 1) * pixel;
}

void DrawGlyphText(Canvas& canvas, const std::string& text, double x, double y, double pixel, const Color& color) {
  for (size_t i = 0; i < text.size(); ++i) {
    const std::vector<std::string> rows = GlyphRows(text[i]);
    const double left = x + static_cast<double>(i) * (kGlyphColumns + 1) * pixel;
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < rows[r].size(); ++c)
        if (rows[r][c] == '#') canvas.FillRect(left + c * pixel, y + r * pixel, pixel, pixel, color, 1);
  }
}

std::vector<int16_t> RingingNote(double frequency, double seconds, double decay) {
  const size_t count = static_cast<size_t>(kRoomSoundRate * seconds);
  // Each pair is a frequency ratio and a loudness. The loudnesses add up to 0.92, so the sum stays
  // within ToSample's range; the ratio also multiplies the decay, so higher partials die away
  // sooner.
  const double partials[][2] = {{1.0, 0.55}, {2.0, 0.22}, {3.01, 0.1}, {4.2, 0.05}};
  std::vector<int16_t> samples(count);
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRoomSoundRate;
    double v = 0;
    for (const auto& p : partials) v += p[1] * std::exp(-decay * p[0] * t) * std::sin(2 * kPi * frequency * p[0] * t);
    samples[i] = ToSample(v * Edges(i, count));
  }
  return samples;
}

std::vector<int16_t> Sequence(const std::vector<std::pair<double, std::vector<int16_t>>>& parts) {
  size_t length = 0;
  for (const auto& [start, samples] : parts)
    length = std::max(length, static_cast<size_t>(start * kRoomSoundRate) + samples.size());
  // Parts may overlap and are added together, so the sums need 32 bits until the clamp below.
  std::vector<int32_t> sum(length, 0);
  for (const auto& [start, samples] : parts) {
    // Start is truncated just as in the length pass, which keeps offset + i inside sum. It must
    // not be negative.
    const size_t offset = static_cast<size_t>(start * kRoomSoundRate);
    for (size_t i = 0; i < samples.size(); ++i) sum[offset + i] += samples[i];
  }
  std::vector<int16_t> out(length);
  for (size_t i = 0; i < length; ++i) out[i] = static_cast<int16_t>(std::clamp(sum[i], -32000, 32000));
  return out;
}

std::vector<int16_t> Whoosh(double seconds, double brightness, uint32_t seed) {
  const size_t count = static_cast<size_t>(kRoomSoundRate * seconds);
  std::vector<int16_t> samples(count);
  Random random(seed);
  double low = 0, band = 0;
  const double k = 0.02 + 0.3 * brightness;
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / static_cast<double>(count);
    // Two smoothing steps follow the noise, the second more slowly; their difference drops both
    // the hiss and the slow drift. A higher brightness raises k and lets more of the high end
    // through.
    low += (random.Range(-1, 1) - low) * k;
    band += (low - band) * k * 0.5;
    const double swell = std::sin(kPi * t) * std::sin(kPi * t);
    samples[i] = ToSample((low - band) * 2.2 * swell * Edges(i, count));
  }
  return samples;
}

}  // namespace demo
