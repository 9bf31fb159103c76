// The angel's room ("game_angel"): a figure with a pair of scales on a
// cloud above the sea at dawn. A gust drifts in from the right and leans it
// left; clicks on the pale orb at its left push it right, until it leans
// 20 degrees.

#include <cmath>

#include "tools/makedemo/Noise.h"
#include "tools/makedemo/rooms/RoomList.h"

namespace demo {

namespace {

// Each pixel of the wide canvas gets its backdrop colour first; the cloud goes on top afterwards,
// so its discs have to come after the loop or the sky and sea would overwrite them.
WidePicture PaintDawn() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y) {
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      const double t = y / 768.0;
      // The fade is finished just below the waterline: t = 0.75 is y = 576, while the sea starts
      // at 561, so the sky is almost fully gold where the two meet.
      Color c = Mix(Color{0.30, 0.42, 0.70}, Color{0.98, 0.74, 0.52}, SmoothStep(0.1, 0.75, t));
      const double clouds = Fractal(x / 180.0, y / 60.0, 5, 301);
      // Noise below 0.55 leaves the sky bare. The factor (1 - t) thins the clouds on the way down:
      // at y = 384 the strongest blend is 0.55 * 0.5 = 0.275.
      c = Mix(c, Color{1.0, 0.92, 0.86}, 0.55 * SmoothStep(0.55, 0.8, clouds) * (1 - t));
      if (y > 560) {
        // Dividing x by 90 but y by only 6 stretches the noise into long flat streaks that read as
        // waves.
        const double wave = Fractal(x / 90.0, y / 6.0, 3, 303);
        // This replaces the sky colour instead of blending with it. The second term adds nearly
        // 0.1 of dawn light at the horizon and falls to almost nothing at the bottom row; 208 is
        // the sea's height, 768 - 560.
        c = Mix(Color{0.20, 0.30, 0.50}, Color{0.95, 0.70, 0.50}, 0.35 * wave + 0.1 * (768 - y) / 208.0);
      }
      canvas.At(x, y) = c;
    }
  }
  ClipToPlayArea(canvas);
  // The cloud the figure stands on.
  for (int i = 0; i < 9; ++i)
    canvas.FillDisc(520 + (i - 4) * 34, 612 + std::abs(i - 4) * 3, 46 - std::abs(i - 4) * 4, Color{0.99, 0.95, 0.92}, 0.95);
  return SplitWide(canvas);
}

// Robed, winged, arms out; the pivot is at the feet (bottom centre).
Picture PaintFigure(int width, int height) {
  Canvas canvas(width, height);
  canvas.ClearTransparent();
  const double cx = width / 2.0, h = height;
  // Side is -1, then 1, and multiplies each x offset, so the wings mirror each other about cx.
  for (int side = -1; side <= 1; side += 2) {
    canvas.FillTriangle(cx + side * 10, h * 0.30, cx + side * width * 0.48, h * 0.12, cx + side * width * 0.30, h * 0.62,
                        Color{0.96, 0.96, 1.0}, 0.85);
    // The smaller, darker inner wing goes over the pale outer one and leaves that one's edge
    // showing.
    canvas.FillTriangle(cx + side * 10, h * 0.34, cx + side * width * 0.40, h * 0.30, cx + side * width * 0.22, h * 0.66,
                        Color{0.82, 0.86, 0.96}, 0.9);
  }
  // The robe reaches the bottom edge of the picture, so the feet sit right on the pivot the scene
  // uses.
  canvas.FillTriangle(cx, h * 0.20, cx - width * 0.24, h, cx + width * 0.24, h, Color{0.98, 0.97, 0.94}, 1);
  canvas.FillTriangle(cx, h * 0.30, cx - width * 0.10, h, cx + width * 0.02, h, Color{0.86, 0.84, 0.80}, 0.7);
  // Arms reaching out to the scales' beam.
  canvas.FillRect(cx - width * 0.36, h * 0.31, width * 0.72, 6, Color{0.98, 0.90, 0.82}, 1);
  canvas.FillDisc(cx, h * 0.14, width * 0.09, Color{0.99, 0.88, 0.76}, 1);
  // Drawn after the head at low opacity, the halo tints the top of the head as well as the space
  // round it.
  canvas.FillDisc(cx, h * 0.07, width * 0.12, Color{1.0, 0.90, 0.45}, 0.35);
  return canvas.ToImage();
}

// The hanger starts at the top centre, which is the point the scene hangs the cup from.
Picture PaintCup(int width, int height) {
  Canvas canvas(width, height);
  canvas.ClearTransparent();
  canvas.FillRect(width * 0.48, 0, width * 0.04, height * 0.45, Color{0.55, 0.42, 0.20}, 1);
  canvas.FillTriangle(0, height * 0.45, width, height * 0.45, width * 0.5, height, Color{0.92, 0.74, 0.30}, 1);
  // The rim comes last to hide the joint of hanger and bowl: at height 40 it covers 16.8 to 20.8,
  // and they meet at 18.
  canvas.FillRect(0, height * 0.42, width, height * 0.1, Color{1.0, 0.88, 0.50}, 1);
  return canvas.ToImage();
}

Picture PaintBeam(int width, int height) {
  Canvas canvas(width, height);
  canvas.ClearTransparent();
  canvas.FillRect(0, height * 0.25, width, height * 0.5, Color{0.80, 0.62, 0.28}, 1);
  canvas.FillDisc(width / 2.0, height / 2.0, height * 0.5, Color{1.0, 0.85, 0.45}, 1);
  return canvas.ToImage();
}

// Swirls of wind, white on nothing.
Picture PaintGust(int width, int height) {
  Canvas canvas(width, height);
  canvas.ClearTransparent();
  for (int line = 0; line < 4; ++line) {
    // The four lines start at 0.2, 0.4, 0.6 and 0.8 of the height, which leaves room for the sway
    // of 0.06 either way.
    const double y0 = height * (0.2 + 0.2 * line);
    for (int x = 0; x < width; ++x) {
      const double t = x / static_cast<double>(width);
      const double y = y0 + std::sin(t * 7 + line) * height * 0.06;
      // The half sine makes each stroke thin and faint at both ends, thickest in the middle:
      // radius 2.2 to 3.7, opacity 0.25 to 0.75. Using 3.14, just under pi, keeps the sine from
      // going negative.
      canvas.FillDisc(x, y, 2.2 + 1.5 * std::sin(t * 3.14), Color{1, 1, 1}, 0.25 + 0.5 * std::sin(t * 3.14));
    }
  }
  return canvas.ToImage();
}

Picture PaintOrb(int size) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  const double c = size / 2.0;
  // Ten faint discs share one centre, so the rim gets a single layer and the middle all ten, which
  // gives a soft glow.
  for (int i = 10; i >= 1; --i) canvas.FillDisc(c, c, size * 0.05 * i, Color{0.70, 0.85, 1.0}, 0.12);
  canvas.FillDisc(c - size * 0.08, c - size * 0.08, size * 0.10, Color{1, 1, 1}, 0.8);
  return canvas.ToImage();
}

}  // namespace

Room AngelRoom() {
  Room room;
  room.location = "mg_angel";
  room.title = "ANGEL";
  AddBackground(room.pictures, "IMAGE_MG_ANGEL_DAWN", "dawn.jpg", PaintDawn());
  // The sizes passed here are repeated in the scene's quads below, so change both together or the
  // pictures will be stretched.
  room.pictures.push_back({"IMAGE_MG_ANGEL_BODY", "body.png", PaintFigure(180, 300)});
  room.pictures.push_back({"IMAGE_MG_ANGEL_CUP", "cup.png", PaintCup(56, 40)});
  room.pictures.push_back({"IMAGE_MG_ANGEL_BEAM", "beam.png", PaintBeam(230, 12)});
  room.pictures.push_back({"IMAGE_MG_ANGEL_GUST", "gust.png", PaintGust(180, 110)});
  room.pictures.push_back({"IMAGE_MG_ANGEL_ORB", "orb.png", PaintOrb(120)});
  room.sounds.push_back(
      {"LOC_27_ANGEL", "push", Sequence({{0.0, Whoosh(0.45, 0.7, 311)}, {0.05, RingingNote(1174.66, 0.6, 5)}})});
  // Beam and cups are children of the body, placed from its pivot at the feet. The arms are
  // painted at 0.31 * 300 = 93 from the top, or 207 above the feet, hence the beam's y of -205.
  // The feet at y = 590 stand 24 below the top of the cloud's middle disc (612 - 46 = 566). The
  // gust's first and last keys have zero alpha, so its jump back to the start doesn't show.
  room.scene = RoomScene(room.location, R"(  <object type="sprite" id="background" texture="IMAGE_MG_ANGEL_DAWN">)" +
                                            RoomStill(512, 384, 1024, 768) + R"(</object>
  <object type="minigame" id="angel" game_type="game_angel" _bAutoBorder="0">)" + RoomStill(0, 0, 0, 0) + R"(
   <childs>
    <object type="sprite" id="angel_area" _VklBack="1">)" + RoomStill(512, 360, 800, 560) + R"(</object>
    <object type="sprite" id="evil_blow" texture="IMAGE_MG_ANGEL_GUST">
     <animation id="gust" loop="1" ftl="0.2"><key frame="0" position="930;250" quad="-90;-55;90;-55;90;55;-90;55" color="255,255,255,0"/><key frame="5" position="860;270" quad="-90;-55;90;-55;90;55;-90;55"/><key frame="15" position="720;300" quad="-90;-55;90;-55;90;55;-90;55" color="255,255,255,0"/></animation>
    </object>
    <object type="sprite" id="body" texture="IMAGE_MG_ANGEL_BODY">)" + RoomPivotStill(520, 590, -90, -300, 90, 0) + R"(
     <childs>
      <object type="sprite" id="stuff" texture="IMAGE_MG_ANGEL_BEAM">)" + RoomStill(0, -205, 230, 12) + R"(</object>
      <object type="sprite" id="cup_left" texture="IMAGE_MG_ANGEL_CUP">)" + RoomPivotStill(-108, -205, -28, 0, 28, 40) + R"(</object>
      <object type="sprite" id="cup_right" texture="IMAGE_MG_ANGEL_CUP">)" + RoomPivotStill(108, -205, -28, 0, 28, 40) + R"(</object>
     </childs>
    </object>
    <object type="sprite" id="zona_klik" texture="IMAGE_MG_ANGEL_ORB">)" + RoomStill(260, 400, 120, 120) + R"(</object>
    <object id="angel_btnQuestion"/>
    <object type="script" id="gust_start">
     <childs>
      <object type="on_init" id="on_enter"><childs><object type="play_animation" id="blow" _sObjName="evil_blow"/></childs></object>
     </childs>
    </object>
   </childs>
  </object>
)");
  return room;
}

}  // namespace demo
