// The gate ("story_gate", INT_QUEST: the panel and its buttons as anywhere
// else): a courtyard before a great door, shut until every puzzle of the
// gallery is won or skipped (the rooms count them in kHubWonVar). A click
// on the courtyard goes back to the workshop while it is shut, and through
// it to the credits, whose click ends the game, once it stands open.

#include <cmath>

#include "tools/makedemo/Noise.h"
#include "tools/makedemo/story/StoryLocations.h"
#include "tools/makedemo/story/StoryPlaces.h"

namespace demo::story {

namespace {

constexpr const char* kName = "story_gate";

WidePicture PaintCourtyard() {
  Canvas canvas = WideCanvas();
  for (int y = 0; y < 768; ++y) {
    for (int x = canvas.Left(); x < canvas.Right(); ++x) {
      Color c = Mix(Color{0.46, 0.56, 0.72}, Color{0.80, 0.80, 0.78}, y / 300.0);
      if (y > 120) {
        const double bx = std::fmod(x + (static_cast<int>(y / 40) % 2) * 40 + 1000.0, 80.0);
        const double by = std::fmod(y + 1000.0, 40.0);
        c = Scale(Color{0.58, 0.54, 0.48}, 0.75 + 0.4 * Fractal(x / 9.0, y / 9.0, 3, 1201));
        // Mortar on the play area's left edge runs as wide into the strip.
        const bool edgeJoint = x < 0 && x >= -3 && std::fmod((static_cast<int>(y / 40) % 2) * 40 + 1000.0, 80.0) < 3;
        if (bx < 3 || by < 3 || edgeJoint) c = Scale(c, 0.6);
      }
      if (y > 600) c = Mix(Color{0.40, 0.36, 0.30}, Color{0.52, 0.48, 0.40}, Fractal(x / 20.0, y / 20.0, 3, 1203));
      canvas.At(x, y) = c;
    }
  }
  return SplitWide(canvas);
}

// The door in its arch: shut (planks and a great lock) or open on a bright
// meadow.
Picture PaintGreatDoor(int w, int h, bool open) {
  Canvas canvas(w, h);
  canvas.ClearTransparent();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double dx = (x - w / 2.0) / (w / 2.0), dy = (y - w / 2.0) / (w / 2.0);
      const double r = y < w / 2 ? std::hypot(dx, dy) : std::fabs(dx);
      if (r > 1) continue;
      Color c;
      if (r > 0.86) {
        c = Scale(Color{0.50, 0.46, 0.40}, 0.7 + 0.5 * Fractal(x / 5.0, y / 5.0, 3, 1205));
      } else if (open) {
        c = Mix(Color{0.98, 0.94, 0.76}, Color{0.46, 0.70, 0.34}, SmoothStep(h * 0.55, h, y));
      } else {
        const double plank = std::fabs(std::fmod(x + 1000.0, w / 5.0) / (w / 5.0) - 0.5);
        c = Scale(Color{0.36, 0.22, 0.12}, 0.7 + 0.5 * Fractal(x / 3.0, y / 18.0, 3, 1207));
        c = Mix(c, Color{0.10, 0.07, 0.05}, 0.7 * SmoothStep(0.44, 0.5, plank));
      }
      canvas.Blend(x, y, c, Clamp01((1 - r) * w * 0.4));
    }
  if (!open) {
    canvas.FillRect(w / 2.0 - 22, h * 0.55, 44, 52, Color{0.62, 0.50, 0.26}, 1);
    canvas.FillDisc(w / 2.0, h * 0.55 + 20, 7, Color{0.05, 0.04, 0.03}, 1);
  }
  return canvas.ToImage();
}

}  // namespace

StoryLocation GateLocation(const StoryOptions& options) {
  StoryLocation l;
  l.name = kName;
  if (options.paint) {
    AddBackground(l.pictures, "IMAGE_GATE", "courtyard.jpg", PaintCourtyard());
    l.pictures.push_back({"IMAGE_GATE_SHUT", "door_shut.png", PaintGreatDoor(place::kGateDoor.w, place::kGateDoor.h, false)});
    l.pictures.push_back({"IMAGE_GATE_OPEN", "door_open.png", PaintGreatDoor(place::kGateDoor.w, place::kGateDoor.h, true)});
  }
  const std::string scripts =
      "  <object type=\"script\" id=\"start\"><childs>\n"
      "   <object type=\"on_init\" id=\"on_first_enter\" _iEnterCount=\"1\"><childs>" +
      Page(kName, "gate_title", 6, 512, 300) + Page(kName, "gate_arrive", 6, 512, 300) +
      "</childs></object>\n"
      // Coming here is the task of the way to the gate (reported again at
      // every entry, which changes nothing once it is done).
      "   <object type=\"on_init\" id=\"on_enter\" _sTask=\"story_to_gate\"><childs>" +
      SetMode("to_inventory", "INT_QUEST", "") +
      CheckVar("gallery_done", kHubWonVar, "~", options.puzzleRooms,
               SetVisible("hide_shut_door", "gate_door", false, "destroy_door", "gate_fx") +
                   SetVisible("no_way_back", "to_story_workshop", false) +
                   SetVisible("way_through", "to_credits", true) + Monolog("tell_open", "M_GATE_OPEN") +
                   Page(kName, "gate_open", 6, 512, 300)) +
      CheckVar("gallery_not_done", kHubWonVar, "!", options.puzzleRooms, Monolog("tell_shut", "M_GATE_SHUT")) +
      "</childs></object>\n  </childs></object>\n";
  l.scene = LocationScene(kName, "IMAGE_GATE",
                          // The open door stands under the shut one, which
                          // hides to open it.
                          scripts + Sprite("gate_open", "IMAGE_GATE_OPEN", place::kGateDoor) +
                              Sprite("gate_door", "IMAGE_GATE_SHUT", place::kGateDoor) +
                              // The courtyard is the way: back while the door
                              // is shut, through once it is open. The panel
                              // and its buttons take their own presses, as in
                              // every location.
                              Exit("story_workshop", place::kGateWay) +
                              Exit("credits", place::kGateWay, "", false, "story_through_gate"));
  l.texts = {{"T_STORY_HUB", "Win or skip every puzzle of the gallery"},
             {"H_STORY_HUB", "The gallery's door is in the hall, on the right."},
             {"T_STORY_TO_GATE", "Go to the great gate behind the workshop"},
             {"H_STORY_TO_GATE", "Every puzzle is solved: the gate behind the workshop stands open now."},
             {"T_STORY_THROUGH_GATE", "Go through the great gate"},
             {"H_STORY_THROUGH_GATE", "The gate stands open: click to step through."},
             // The notice beside the door tells what opens it: the hero
             // does not say it again.
             {"M_GATE_SHUT", "Shut fast, as the notice says. Click to go back."},
             {"M_GATE_OPEN", "The gate stands open. Click to step through."}};
  l.tasks =
      "      <task id=\"story_hub\" location_name=\"\" task_name=\"T_STORY_HUB\" help_name=\"H_STORY_HUB\" wait_task=\"\" type=\"sequence\" location_links=\"intro_hall\"/>\n"
      // The gate is reached through the workshop: until the player stands
      // there, the map's star shows the workshop.
      "      <task id=\"story_to_gate\" location_name=\"\" task_name=\"T_STORY_TO_GATE\" help_name=\"H_STORY_TO_GATE\" wait_task=\"\" type=\"sequence\" location_links=\"story_workshop\"/>\n"
      "      <task id=\"story_through_gate\" location_name=\"\" task_name=\"T_STORY_THROUGH_GATE\" help_name=\"H_STORY_THROUGH_GATE\" wait_task=\"\" type=\"sequence\" location_links=\"story_gate\"/>\n";
  l.journal = {{"gate_title", "The Gate"},
               {"gate_arrive", "A great door, locked by puzzles."},
               {"gate_open", "Every puzzle solved: the gate is open."}};
  l.map = {252, 262, "map_gate", "The Great Gate", true, "Gate"};
  return l;
}

}  // namespace demo::story
