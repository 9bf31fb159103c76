// The ring puzzle's room ("game_circle_puzzle"): a round stone mechanism
// set in a temple wall, four rings of carved tokens around a golden sun.
// Each ring carries one gilded star among its runes; the sun turns the ring
// with the empty socket, the two bronze levers on the socket's line push
// the hole inwards or outwards, and the stars must all come to rest on the
// left, where the lantern hangs. The dial in the corner resets the rings.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/util/Format.h"
#include "tools/makedemo/Noise.h"
#include "tools/makedemo/rooms/RoomList.h"

namespace demo {

namespace {

// Paints the pictures of the ring puzzle, computes its sounds sample by sample and writes the
// scene text that refers to them. The painters share one centre, one table of radii and one token
// size with the scene, so the grooves in the wall picture line up with the objects laid over them.
// CirclePuzzleRoom calls the painters and sound makers first and then assembles the scene, whose
// texture names must match the picture names it registered.
constexpr double kRingsRoomPi = 3.14159265358979323846;
constexpr int kRingsX = 512;
constexpr int kRingsY = 384;
// Neighbouring rings lie 55 px apart, so 44 px tokens keep 11 px between them. On the innermost
// ring eight places are about 73 px apart, and its tokens stay 18 px clear of the 110 px sun.
constexpr int kRingRadius[4] = {95, 150, 205, 260};
constexpr int kToken = 44;

WidePicture PaintTempleWall() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y) {
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      const double grain = Fractal(x / 7.0, y / 7.0, 4, 701);
      const double row = std::floor(y / 64.0);
      // Odd rows shift by 64 px, half a 128 px block. fmod keeps the sign of its first argument,
      // so the added 1000 keeps bx from going negative for x down to -1000. In row 0 a joint falls
      // at x = 24, in row 1 at x = 88.
      const double bx = std::fmod(x + (static_cast<int>(row) % 2) * 64 + 1000.0, 128), by = std::fmod(y, 64.0);
      const double joint = 1 - SmoothStep(1.5, 4, std::min({bx, 128 - bx, by, 64 - by}));
      Color c = Scale(Color{0.56, 0.50, 0.40}, 0.65 + 0.45 * grain);
      c = Mix(c, Color{0.22, 0.18, 0.14}, 0.75 * joint);
      canvas.At(x, y) = c;
    }
  }
  ClipToPlayArea(canvas);
  // The mechanism's round bed, the grooves the rings run in, and a mark of
  // gold on the left where the stars belong.
  canvas.FillDisc(kRingsX + 6, kRingsY + 8, 300, Color{0.08, 0.06, 0.05}, 0.6);
  canvas.FillDisc(kRingsX, kRingsY, 295, Color{0.36, 0.31, 0.26}, 1);
  // The discs are opaque, so the rings go from the outermost inwards; the other way round each
  // larger disc would cover the smaller grooves. Each pass leaves a dark band 48 px wide, room for
  // a 44 px token, and the next rim (205 + 26 = 231) fits inside the stone just laid (260 - 24 =
  // 236).
  for (int j = 3; j >= 0; --j) {
    canvas.FillDisc(kRingsX, kRingsY, kRingRadius[j] + 26, Color{0.30, 0.26, 0.22}, 1);
    canvas.FillDisc(kRingsX, kRingsY, kRingRadius[j] + 24, Color{0.18, 0.15, 0.12}, 1);
    canvas.FillDisc(kRingsX, kRingsY, kRingRadius[j] - 24, Color{0.34, 0.29, 0.24}, 1);
  }
  // About 27 px in radius against a token's 22, so a gold rim still shows around a token resting
  // here.
  for (int j = 0; j < 4; ++j)
    canvas.FillDisc(kRingsX - kRingRadius[j], kRingsY, kToken * 0.62, Color{0.85, 0.66, 0.25}, 0.35);
  // A lantern on the wall at the left.
  canvas.FillRect(150, 330, 10, 40, Color{0.15, 0.12, 0.10}, 1);
  canvas.FillDisc(155, 395, 26, Color{1.0, 0.80, 0.40}, 0.9);
  // The faint discs add up: the middle lies under all eight and gains about a third of the halo
  // colour, the outermost band only 5 percent.
  for (int i = 8; i >= 1; --i) canvas.FillDisc(155, 395, 26 + i * 9, Color{1.0, 0.85, 0.5}, 0.05);
  return SplitWide(canvas);
}

// A carved token: a stone disc with a rune (a letter of our glyphs) or, for
// the main tokens, a gilded disc with a star.
Picture PaintToken(int index) {
  Canvas canvas(kToken, kToken);
  canvas.ClearTransparent();
  const double c = kToken / 2.0;
  if (index < 4) {
    canvas.FillDisc(c, c, c - 1, Color{0.55, 0.38, 0.10}, 1);
    canvas.FillDisc(c, c, c - 4, Color{0.95, 0.78, 0.30}, 1);
    for (int p = 0; p < 5; ++p) {
      // y grows downwards, so -pi/2 points the first ray up; the others follow in steps of 72
      // degrees.
      const double a = -kRingsRoomPi / 2 + p * 2 * kRingsRoomPi / 5;
      canvas.FillTriangle(c, c, c + std::cos(a - 0.6) * 7, c + std::sin(a - 0.6) * 7, c + std::cos(a) * 17,
                          c + std::sin(a) * 17, Color{0.70, 0.20, 0.08}, 1);
      canvas.FillTriangle(c, c, c + std::cos(a + 0.6) * 7, c + std::sin(a + 0.6) * 7, c + std::cos(a) * 17,
                          c + std::sin(a) * 17, Color{0.70, 0.20, 0.08}, 1);
    }
    return canvas.ToImage();
  }
  // The remainder runs from 0 to 4, which gives shades from 0.8 to 1.0. Token 4 has 148 % 5 = 3
  // and so 0.95.
  const double shade = 0.8 + 0.2 * ((index * 37) % 5) / 4.0;
  canvas.FillDisc(c, c, c - 1, Color{0.20, 0.18, 0.16}, 1);
  canvas.FillDisc(c, c, c - 3, Scale(Color{0.66, 0.62, 0.55}, shade), 1);
  // Index 4 becomes A and index 26 becomes W; beyond 29 the character would run past Z.
  const std::string rune(1, static_cast<char>('A' + (index - 4)));
  DrawGlyphText(canvas, rune, c - 2.5 * 3, c - 3.5 * 3, 3, Color{0.25, 0.20, 0.16});
  return canvas.ToImage();
}

Picture PaintSun(int size) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  const double c = size / 2.0;
  // The rays start at 0.55 of the radius, inside the 0.6 disc painted afterwards, which hides
  // their roots.
  for (int r = 0; r < 12; ++r) {
    const double a = r * kRingsRoomPi / 6;
    canvas.FillTriangle(c + std::cos(a - 0.22) * c * 0.55, c + std::sin(a - 0.22) * c * 0.55, c + std::cos(a + 0.22) * c * 0.55,
                        c + std::sin(a + 0.22) * c * 0.55, c + std::cos(a) * c * 0.98, c + std::sin(a) * c * 0.98,
                        Color{0.95, 0.70, 0.20}, 1);
  }
  canvas.FillDisc(c, c, c * 0.6, Color{1.0, 0.85, 0.35}, 1);
  canvas.FillDisc(c - c * 0.15, c - c * 0.15, c * 0.2, Color{1.0, 0.97, 0.8}, 0.6);
  return canvas.ToImage();
}

// A bronze lever knob with an arrow along the hole's line: inwards (to the
// right, towards the sun, as it stands at the start) or outwards.
Picture PaintLever(int size, bool inwards) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  const double c = size / 2.0;
  canvas.FillDisc(c, c, c - 1, Color{0.35, 0.22, 0.10}, 1);
  canvas.FillDisc(c - 1, c - 1, c - 4, Color{0.72, 0.48, 0.22}, 1);
  const double d = inwards ? 1 : -1;
  canvas.FillTriangle(c + d * c * 0.55, c, c - d * c * 0.15, c - c * 0.45, c - d * c * 0.15, c + c * 0.45,
                      Color{0.98, 0.90, 0.70}, 1);
  // The width is positive either way, so the left edge has to differ for each direction. The shaft
  // overlaps the arrowhead's base by 0.05 of the radius, leaving no gap.
  canvas.FillRect(inwards ? c - c * 0.55 : c + c * 0.1, c - c * 0.12, c * 0.45, c * 0.24, Color{0.98, 0.90, 0.70}, 1);
  return canvas.ToImage();
}

Picture PaintResetDial(int size) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  const double c = size / 2.0;
  canvas.FillDisc(c, c, c - 1, Color{0.20, 0.16, 0.12}, 1);
  canvas.FillDisc(c, c, c - 5, Color{0.60, 0.55, 0.48}, 1);
  for (int i = 0; i < 20; ++i) {
    const double a = -kRingsRoomPi * 0.25 + i * kRingsRoomPi * 1.5 / 20;
    canvas.FillDisc(c + std::cos(a) * c * 0.55, c + std::sin(a) * c * 0.55, 3, Color{0.25, 0.2, 0.15}, 1);
  }
  canvas.FillTriangle(c + c * 0.55, c - c * 0.25, c + c * 0.30, c - c * 0.60, c + c * 0.80, c - c * 0.55,
                      Color{0.25, 0.2, 0.15}, 1);
  return canvas.ToImage();
}

Picture PaintGlowRing(int size) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  const double c = size / 2.0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double r = std::hypot(x + 0.5 - c, y + 0.5 - c);
      // A bell curve around 0.85 of the half size: at 600 px it peaks 255 px from the centre,
      // close to the outer ring's 260.
      const double glow = std::exp(-std::pow((r - c * 0.85) / (c * 0.08), 2));
      if (glow > 0.01) canvas.Blend(x, y, Color{1.0, 0.88, 0.45}, glow * 0.8);
    }
  return canvas.ToImage();
}

// Clamping comes before the scaling, so the result stays within 30000 either way and fits 16 bits.
int16_t RingsSample(double v) { return static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 30000)); }

// Stone balls: one rolling into a socket, many rattling round a ring, and
// the deep rumble of the mechanism giving way.
std::vector<int16_t> BallSound(int balls, double seconds, uint32_t seed) {
  const size_t count = static_cast<size_t>(kRoomSoundRate * seconds);
  std::vector<int16_t> samples(count);
  Random random(seed);
  std::vector<double> starts;
  // Balls start within the first 70 percent, which leaves the last one time to ring out.
  for (int b = 0; b < balls; ++b) starts.push_back(random.Range(0, seconds * 0.7));
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRoomSoundRate;
    double v = 0;
    for (size_t b = 0; b < starts.size(); ++b) {
      const double u = t - starts[b];
      if (u < 0) continue;
      const double f = 700 + 90 * static_cast<double>(b % 7);
      v += std::exp(-u * 30) * 0.5 * std::sin(2 * kRingsRoomPi * f * u) + std::exp(-u * 300) * 0.3 * random.Range(-1, 1);
    }
    // Dividing by the root of the ball count keeps many balls from clipping, about 3.5 for twelve.
    // The last factor fades the final 20 ms to avoid a click.
    samples[i] = RingsSample(v / std::max(1.0, std::sqrt(balls * 1.0)) * std::min(1.0, (seconds - t) * 50));
  }
  return samples;
}

std::vector<int16_t> BigMechanism() {
  const size_t count = kRoomSoundRate * 3 / 2;
  std::vector<int16_t> samples(count);
  Random random(733);
  double low = 0;
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRoomSoundRate;
    low += (random.Range(-1, 1) - low) * 0.02;
    // The decay restarts every half second, giving three clunks. 70 Hz makes 35 whole cycles in
    // that time, so each clunk begins at a zero of the sine.
    const double clunk = std::exp(-std::fmod(t, 0.5) * 12) * std::sin(2 * kRingsRoomPi * 70 * t);
    // The 1.5 here is the length set by count above; change both together, or the fade-out misses
    // the end.
    samples[i] = RingsSample((2.5 * low + 0.6 * clunk) * std::min(1.0, (1.5 - t) * 10) * std::min(1.0, t * 100));
  }
  return samples;
}

}  // namespace

Room CirclePuzzleRoom() {
  Room room;
  room.location = "mg_circle_puzzle";
  room.title = "RINGS";
  AddBackground(room.pictures, "IMAGE_MG_RINGS_WALL", "wall.jpg", PaintTempleWall());
  for (int t = 0; t < 27; ++t)
    room.pictures.push_back({Orvo::FormatString("IMAGE_MG_RINGS_TOKEN%d", t), Orvo::FormatString("token%d.png", t), PaintToken(t)});
  // The sizes passed to the painters from here on return as object sizes in the scene below, so
  // change them in pairs.
  room.pictures.push_back({"IMAGE_MG_RINGS_SUN", "sun.png", PaintSun(110)});
  room.pictures.push_back({"IMAGE_MG_RINGS_IN", "lever_in.png", PaintLever(48, true)});
  room.pictures.push_back({"IMAGE_MG_RINGS_OUT", "lever_out.png", PaintLever(48, false)});
  room.pictures.push_back({"IMAGE_MG_RINGS_RESET", "reset.png", PaintResetDial(64)});
  room.pictures.push_back({"IMAGE_MG_RINGS_GLOW", "glow.png", PaintGlowRing(600)});
  room.sounds.push_back({"LOC_12_BALL", "ball", BallSound(1, 0.5, 741)});
  room.sounds.push_back({"LOC_12_MANY_BALL", "many_balls", BallSound(12, 1.0, 743)});
  room.sounds.push_back({"LOC_12_BIG_MECH", "mechanism", BigMechanism()});

  std::string pieces;
  // The count must match the picture loop above, as symbol t takes texture t. Tokens start hidden
  // at 0, 0, with no place on a ring set here.
  for (int t = 0; t < 27; ++t)
    pieces += Orvo::FormatString("    <object type=\"sprite\" id=\"symbol%d\" texture=\"IMAGE_MG_RINGS_TOKEN%d\" _bShow=\"0\">", t, t) +
              RoomStill(0, 0, kToken, kToken) + "</object>\n";
  for (int j = 0; j < 4; ++j)
    pieces += Orvo::FormatString("    <object type=\"sprite\" id=\"circle%d\" _iNSymbols=\"8\" _iRadius=\"%d\">", j, kRingRadius[j]) +
              RoomStill(kRingsX, kRingsY, 0, 0) + "</object>\n";
  pieces += R"(    <object type="button" id="buttonSun" texture="IMAGE_MG_RINGS_SUN">)" + RoomStill(kRingsX, kRingsY, 110, 110) + "</object>\n";
  // The lever's inner edge lies 306 - 24 = 282 px from the centre, just where the outermost token
  // ends (260 + 22). The second lever stands 52 px further out, 4 px clear of this one.
  pieces += R"(    <object type="button" id="buttonLeft" texture="IMAGE_MG_RINGS_IN">)" + RoomStill(kRingsX - 306, kRingsY, 48, 48) + "</object>\n";
  pieces += R"(    <object type="button" id="buttonRight" texture="IMAGE_MG_RINGS_OUT">)" + RoomStill(kRingsX - 358, kRingsY, 48, 48) + "</object>\n";
  pieces += R"(    <object type="button" id="Vkl1game_restart" texture="IMAGE_MG_RINGS_RESET">)" + RoomStill(820, 660, 64, 64) + "</object>\n";
  // The keys spell out the centre and half of the 600 px glow as plain numbers, so they don't
  // follow kRingsX, kRingsY or the painted size. Only the alpha changes, from 0 to 255.
  pieces += R"(    <object type="sprite" id="animation" texture="IMAGE_MG_RINGS_GLOW">
     <animation id="shine" ftl="0.1"><key frame="0" position="512;384" quad="-300;-300;300;-300;300;300;-300;300" color="255,255,255,0"/><key frame="10" position="512;384" quad="-300;-300;300;-300;300;300;-300;300" color="255,255,255,255"/></animation>
    </object>
)";
  room.scene = RoomScene(room.location, R"(  <object type="sprite" id="background" texture="IMAGE_MG_RINGS_WALL">)" +
                                            RoomStill(512, 384, 1024, 768) + R"(</object>
  <object type="minigame" id="rings" game_type="game_circle_puzzle" _bAutoBorder="0">)" + RoomStill(0, 0, 0, 0) + R"(
   <childs>
    <object type="sprite" id="rings_area" _VklBack="1">)" + RoomStill(512, 384, 840, 740) + R"(</object>
)" + pieces + R"(    <object id="rings_btnQuestion"/>
   </childs>
  </object>
)");
  return room;
}

}  // namespace demo
