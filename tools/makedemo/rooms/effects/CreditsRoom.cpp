// The credits location ("credits"): a night sky, a roll of credit lines of
// this project that scrolls up from below the screen and starts again, and
// the credits object whose first click completes the game and returns to the
// menu (the title screen until the menu exists). The lines are scene texts
// of the text table, so the roll is a plain key-frame animation.

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tools/makedemo/Noise.h"
#include "tools/makedemo/rooms/RoomList.h"

namespace demo {

namespace {

// The credit lines by text key, top to bottom; an empty text is a gap.
const std::vector<std::pair<std::string, std::string>> kCreditLines = {
    {"TXT_CREDITS_TITLE", "Silvaquen"},
    {"TXT_CREDITS_KIND", "A hidden-object adventure"},
    {"", ""},
    {"TXT_CREDITS_ENGINE", "Engine, game and tools in C++20"},
    {"TXT_CREDITS_RASTER", "Every pixel through our own rasteriser"},
    {"", ""},
    {"TXT_CREDITS_ART", "Pictures, fonts and sounds painted by code"},
    {"TXT_CREDITS_MAKEDEMO", "in tools/makedemo, alike on every run"},
    {"", ""},
    {"TXT_CREDITS_TESTS", "Built with CMake, tested with GoogleTest"},
    {"", ""},
    {"TXT_CREDITS_THANKS", "Thank you for playing"},
    {"TXT_CREDITS_CLICK", "Click to return"},
};

constexpr int kLineHeight = 44;
constexpr int kRollFrames = 150;  // 30 s at the default 0.2 s a frame

WidePicture PaintNightSky() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y)
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      const double t = y / 768.0;
      Color sky = Mix(Color{0.03, 0.04, 0.12}, Color{0.16, 0.12, 0.28}, t);
      sky = Mix(sky, Color{0.30, 0.22, 0.40}, 0.25 * Fractal(x / 160.0, y / 90.0, 3, 401) * t);
      const double hill = 640 + 40 * std::sin(x / 170.0) + 18 * std::sin(x / 53.0 + 1.0);
      if (y > hill) sky = Mix(Color{0.02, 0.03, 0.05}, Color{0.06, 0.07, 0.10}, Fractal(x / 30.0, y / 30.0, 2, 403));
      canvas.At(x, y) = sky;
    }
  ClipToPlayArea(canvas);
  Random random(0xC4ED175u);
  for (int i = 0; i < 140; ++i) {
    const double x = random.Range(0, 1024), y = random.Range(0, 600), r = random.Range(0.6, 1.8);
    canvas.FillDisc(x, y, r, Color{0.95, 0.93, 0.85}, random.Range(0.4, 0.9));
  }
  return SplitWide(canvas);
}

// The lines on a roll that runs from just below the screen until the last
// line has left at the top, then again.
std::string CreditRoll() {
  const int height = static_cast<int>(kCreditLines.size()) * kLineHeight;
  std::string text = "  <object type=\"dummy\" id=\"credits_roll\"><animation id=\"scroll\" loop=\"1\">"
                     "<key frame=\"0\" position=\"512;788\"/><key frame=\"" +
                     std::to_string(kRollFrames) + "\" position=\"512;" + std::to_string(-height - 20) +
                     "\"/></animation>\n   <childs>\n";
  for (size_t i = 0; i < kCreditLines.size(); ++i) {
    if (kCreditLines[i].first.empty()) continue;
    text += "    <object type=\"text\" id=\"line_" + std::to_string(i) + "\" font=\"FONT_GENERAL\" text=\"" +
            kCreditLines[i].first + "\" text_align=\"0\">" +
            RoomStill(0, static_cast<int>(i) * kLineHeight, 800, 40) + "</object>\n";
  }
  return text + "   </childs>\n  </object>\n";
}

}  // namespace

Room CreditsRoom() {
  Room room;
  room.location = "credits";
  room.title = "CREDITS";
  AddBackground(room.pictures, "IMAGE_CREDITS_BACK", "night.jpg", PaintNightSky());
  for (const auto& [key, line] : kCreditLines)
    if (!key.empty()) room.texts.push_back({key, line});
  room.scene = RoomScene(room.location,
                         "  <object type=\"sprite\" id=\"background\" texture=\"IMAGE_CREDITS_BACK\">" +
                             RoomStill(512, 384, 1024, 768) + "</object>\n" + CreditRoll() +
                             "  <object type=\"on_init\" id=\"start_roll\">\n   <childs><object type=\"play_animation\" "
                             "id=\"play_roll\" _sObjName=\"credits_roll\"/></childs>\n  </object>\n"
                             "  <object type=\"minigame\" game_type=\"game_credits\" id=\"credits_end\" "
                             "_bHideInventory=\"false\" _bAutoBorder=\"0\">" +
                             RoomStill(0, 0, 0, 0) + "</object>\n",
                         /*backToHub=*/false);
  // The gate leads here once the gallery is done; the gallery has no door.
  room.hasDoor = false;
  return room;
}

}  // namespace demo
