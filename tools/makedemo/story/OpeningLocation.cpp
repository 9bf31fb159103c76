// The opening cut-scene ("story_opening", INT_ANIM): dusk over the forest,
// a will-o'-the-wisp drifting from the left towards the trees while the
// cover bars frame the picture and a balloon tells what the sleeper sees.
// When the wisp's flight ends, the game goes to the glade (kWaitOpening in
// StoryWalk waits it out); a click skips to the glade at once.

#include <cmath>

#include "tools/makedemo/Noise.h"
#include "tools/makedemo/pictures/LocationPictures.h"
#include "tools/makedemo/story/StoryLocations.h"
#include "tools/makedemo/story/StoryWalk.h"

namespace demo::story {

namespace {

constexpr const char* kName = "story_opening";

WidePicture PaintDusk() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y) {
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      Color c = Mix(Color{0.10, 0.10, 0.26}, Color{0.86, 0.52, 0.36}, SmoothStep(60, 520, y));
      c = Mix(c, Color{0.98, 0.80, 0.50}, 0.5 * std::exp(-std::pow((x - 700) / 260.0, 2) - std::pow((y - 470) / 90.0, 2)));
      const double hills = 470 + 60 * Fractal(x / 260.0, 0.5, 3, 801);
      if (y > hills) c = Mix(Color{0.12, 0.10, 0.16}, Color{0.20, 0.16, 0.20}, Fractal(x / 40.0, y / 40.0, 3, 803));
      const double forest = 540 + 40 * Fractal(x / 60.0, 1.5, 4, 805);
      if (y > forest) c = Mix(Color{0.04, 0.06, 0.05}, Color{0.09, 0.12, 0.08}, Fractal(x / 12.0, y / 12.0, 3, 807));
      canvas.At(x, y) = c;
    }
  }
  // Tree tops against the sky.
  Random random(809);
  for (int i = 0; i < 36; ++i) {
    const double x = random.Range(0, 1024), h = random.Range(80, 200), w = random.Range(24, 46);
    canvas.FillTriangle(x - w, 560, x + w, 560, x, 560 - h, Color{0.05, 0.07, 0.06}, 1);
  }
  // More of them in the side strips, each kept whole within its strip.
  Random sides(811);
  for (int i = 0; i < 10; ++i) {
    const double h = sides.Range(80, 200), w = sides.Range(24, 46);
    const double x = i % 2 == 0 ? sides.Range(-kSideWidth + w, -w) : sides.Range(kPlayWidth + w, kPlayWidth + kSideWidth - w);
    canvas.FillTriangle(x - w, 560, x + w, 560, x, 560 - h, Color{0.05, 0.07, 0.06}, 1);
  }
  return SplitWide(canvas);
}

}  // namespace

StoryLocation OpeningLocation(const StoryOptions& options) {
  StoryLocation l;
  l.name = kName;
  if (options.paint) {
    AddBackground(l.pictures, "IMAGE_OPENING", "dusk.jpg", PaintDusk());
    l.pictures.push_back({"IMAGE_OPENING_WISP", "wisp.png", PaintGlow(64, 1.6)});
  }
  // The flight: frames of kOpeningFrameTime seconds.
  char keys[600];
  std::snprintf(keys, sizeof keys,
                "<animation id=\"drift\" ftl=\"0.1\"><key frame=\"0\" position=\"80;560\" quad=\"-32;-32;32;-32;32;32;-32;32\"/>"
                "<key frame=\"%d\" position=\"380;420\" quad=\"-32;-32;32;-32;32;32;-32;32\"/>"
                "<key frame=\"%d\" position=\"640;470\" quad=\"-24;-24;24;-24;24;24;-24;24\"/>"
                "<key frame=\"%d\" position=\"760;500\" quad=\"-8;-8;8;-8;8;8;-8;8\"/></animation>",
                kOpeningFrames / 3, 2 * kOpeningFrames / 3, kOpeningFrames);
  const std::string wisp =
      "  <object type=\"sprite\" id=\"wisp\" texture=\"IMAGE_OPENING_WISP\">" + std::string(keys) +
      "\n   <childs><object type=\"on_finish_anim\" id=\"on_flight_end\" _sObjName=\"wisp\"><childs>"
      "<object type=\"change_location\" id=\"into_glade\" _sLocationName=\"intro_main.intro_main\"/>"
      "</childs></object></childs>\n  </object>\n";
  const std::string scripts =
      "  <object type=\"script\" id=\"start\"><childs>\n"
      "   <object type=\"on_init\" id=\"on_enter\"><childs>" +
      SetVar("no_skip_yet", "story_opening_skip_var", 0) + SetMode("to_cinema", "INT_ANIM", "") + SetVar("seen", kOpeningSeenVar, 1) +
      "<object type=\"play_animation\" id=\"fly_wisp\" _sObjName=\"wisp\"/>" + Monolog("tell_wisp", "M_OPENING") +
      "</childs></object>\n  </childs></object>\n";
  // A press in the cut-scene raises its "_skip_var": it skips to the glade.
  const std::string skip =
      "  <object type=\"on_check_var\" id=\"on_skip\" _sVarName=\"story_opening_skip_var\" _sOperation=\"!\" "
      "_iValue=\"0\"><childs>" + SetVar("take_skip", "story_opening_skip_var", 0) +
      "<object type=\"change_location\" id=\"skip_to_glade\" _sLocationName=\"intro_main.intro_main\"/></childs></object>\n";
  l.scene = LocationScene(kName, "IMAGE_OPENING", scripts + wisp + skip);
  l.texts = {{"M_OPENING", "A light drifts between the trees... I follow it into the forest."}};
  return l;
}

}  // namespace demo::story
