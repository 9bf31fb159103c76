// The locations' living objects: scene text, pictures, texts and tasks.

#include "tools/makedemo/story/StoryLife.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "tools/makedemo/Canvas.h"
#include "tools/makedemo/GameData.h"
#include "tools/makedemo/Noise.h"
#include "tools/makedemo/SceneMarkup.h"
#include "tools/makedemo/story/Story.h"
#include "tools/makedemo/story/StoryPictures.h"
#include "tools/makedemo/story/StoryPlaces.h"
#include "tools/makedemo/story/StoryScene.h"

namespace demo::story {

namespace {

constexpr double kPi = 3.14159265358979323846;

// ---- Pictures ----

// A swallow seen from above, heading right (the flock turns it).
Picture PaintBird() {
  Canvas canvas(28, 18);
  canvas.ClearTransparent();
  const Color ink{0.10, 0.09, 0.12};
  canvas.FillTriangle(4, 9, 24, 7, 24, 11, ink, 1);   // body to the beak
  canvas.FillTriangle(10, 9, 16, 0, 19, 9, ink, 1);   // left wing
  canvas.FillTriangle(10, 9, 16, 18, 19, 9, ink, 1);  // right wing
  canvas.FillTriangle(0, 5, 7, 9, 0, 13, ink, 1);     // forked tail
  return canvas.ToImage();
}

Picture PaintLeaf() { return PaintItem(Item::kLeaf, 22, 16, Color{0.62, 0.46, 0.16}, 0.4); }

// An oval pool of dark water with a soft rim.
Picture PaintPond(int w, int h) {
  Canvas canvas(w, h);
  canvas.ClearTransparent();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h / 2.0) / (h / 2.0);
      const double r = std::hypot(dx, dy);
      if (r >= 1) continue;
      const Color deep = Mix(Color{0.10, 0.22, 0.26}, Color{0.22, 0.40, 0.42}, dy * 0.5 + 0.5);
      canvas.Blend(x, y, Mix(deep, Color{0.30, 0.26, 0.16}, SmoothStep(0.8, 1.0, r)), Clamp01((1 - r) * 12));
    }
  return canvas.ToImage();
}

// The water's colour with pale wave crests, seamless both ways: scrolled
// over the pool, whose picture gives only the shape.
Picture PaintRipples(int size) {
  Canvas canvas(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double u = 2 * kPi * x / size, v = 2 * kPi * y / size;
      const double wave = std::sin(3 * v + std::sin(2 * u)) * 0.5 + 0.5;
      const Color water = Mix(Color{0.10, 0.24, 0.28}, Color{0.18, 0.36, 0.40}, std::sin(u + v) * 0.5 + 0.5);
      canvas.At(x, y) = Mix(water, Color{0.78, 0.88, 0.90}, std::pow(wave, 8));
    }
  return canvas.ToImage();
}

// A pale, glowing figure: a head and a fading trail.
Picture PaintWisp(int w, int h) {
  Canvas canvas(w, h);
  canvas.ClearTransparent();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double head = std::hypot((x - w / 2.0) / (w * 0.3), (y - h * 0.28) / (w * 0.3));
      const double trail = std::fabs(x - w / 2.0 - 6 * std::sin(y * 0.12)) / (w * 0.28 * (1 - y / double(h)) + 1);
      const double glow = std::max(Clamp01(1 - head), y > h * 0.28 ? Clamp01(1 - trail) * (1 - y / double(h)) : 0.0);
      canvas.Blend(x, y, Mix(Color{0.55, 0.70, 0.95}, Color{0.95, 0.98, 1.0}, glow), glow * 0.85);
    }
  return canvas.ToImage();
}

// A red velvet curtain in folds, its rod along the top.
Picture PaintCurtain(int w, int h) {
  Canvas canvas(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double fold = 0.5 + 0.5 * std::cos(2 * kPi * x / (w / 4.5));
      canvas.At(x, y) = Scale(Color{0.56, 0.10, 0.12}, 0.55 + 0.5 * fold);
    }
  canvas.FillRect(0, 0, w, 8, Color{0.62, 0.50, 0.26}, 1);
  return canvas.ToImage();
}

// A wooden wheel with six spokes and an iron rim.
Picture PaintWheel(int size) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  const double c = size / 2.0, r = size / 2.0 - 2;
  canvas.FillDisc(c, c, r, Color{0.22, 0.20, 0.20}, 1);
  canvas.FillDisc(c, c, r - 6, Color{0.46, 0.30, 0.16}, 1);
  canvas.FillDisc(c, c, r - 14, Color{0.16, 0.11, 0.07}, 1);
  for (int k = 0; k < 6; ++k) {
    const double a = k * kPi / 3, s = 0.09;
    canvas.FillTriangle(c + std::cos(a - s) * 6, c + std::sin(a - s) * 6, c + std::cos(a) * (r - 8),
                        c + std::sin(a) * (r - 8), c + std::cos(a + s) * 6, c + std::sin(a + s) * 6,
                        Color{0.52, 0.35, 0.18}, 1);
  }
  canvas.FillDisc(c, c, 8, Color{0.30, 0.28, 0.28}, 1);
  return canvas.ToImage();
}

// A small tin oil can with a long spout.
Picture PaintOilCan(int w, int h) {
  Canvas canvas(w, h);
  canvas.ClearTransparent();
  const Color tin{0.62, 0.60, 0.52};
  canvas.FillRect(w * 0.15, h * 0.45, w * 0.55, h * 0.5, tin, 1);
  canvas.FillTriangle(w * 0.15, h * 0.45, w * 0.7, h * 0.45, w * 0.42, h * 0.25, Scale(tin, 0.85), 1);
  canvas.FillTriangle(w * 0.45, h * 0.32, w * 0.98, h * 0.02, w * 0.55, h * 0.42, Scale(tin, 0.7), 1);
  canvas.FillRect(w * 0.2, h * 0.62, w * 0.45, h * 0.08, Color{0.60, 0.16, 0.10}, 1);
  return canvas.ToImage();
}

// A golden ring of light, shown on the oiled wheel.
Picture PaintShine(int size) {
  Canvas canvas(size, size);
  canvas.ClearTransparent();
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double r = std::hypot(x - size / 2.0, y - size / 2.0) / (size / 2.0);
      const double ring = Clamp01(1 - std::fabs(r - 0.8) * 8);
      canvas.Blend(x, y, Color{1.0, 0.86, 0.40}, ring * 0.9);
    }
  return canvas.ToImage();
}

struct LifePicture {
  const char* id;
  const char* file;
  Picture (*paint)();
};

const LifePicture kPictures[] = {
    {"IMAGE_LIFE_BIRD", "bird.png", PaintBird},
    {"IMAGE_LIFE_LEAF", "leaf.png", PaintLeaf},
    {"IMAGE_LIFE_POND", "pond.png", [] { return PaintPond(place::kGardenPond.w, place::kGardenPond.h); }},
    {"IMAGE_LIFE_RIPPLES", "ripples.png", [] { return PaintRipples(64); }},
    {"IMAGE_LIFE_WISP", "wisp.png", [] { return PaintWisp(place::kLibraryWisp.w, place::kLibraryWisp.h); }},
    {"IMAGE_LIFE_CURTAIN", "curtain.png",
     [] { return PaintCurtain(place::kLibraryCurtain.w, place::kLibraryCurtain.h); }},
    {"IMAGE_LIFE_WHEEL", "wheel.png", [] { return PaintWheel(place::kWorkshopWheel.w); }},
    {"IMAGE_LIFE_OILCAN", "oilcan.png", [] { return PaintOilCan(place::kWorkshopOilCan.w, place::kWorkshopOilCan.h); }},
    {"IMAGE_LIFE_SHINE", "shine.png", [] { return PaintShine(place::kWorkshopWheel.w + 20); }},
};

// ---- Scene text ----

std::string Key(const Placement& p, const std::string& extra = std::string()) {
  return demo::Still(p.x, p.y, p.w, p.h, extra);
}

std::string Script(const std::string& id, const std::string& children) {
  return "  <object type=\"script\" id=\"" + id + "\"><childs>\n" + children + "  </childs></object>\n";
}

std::string Command(const std::string& id, const std::string& name, const std::string& arguments = std::string()) {
  return "<object type=\"execute_script\" id=\"" + id + "\" _sScriptName=\"" + name + "\"" + arguments + "/>";
}

std::string Play(const std::string& id, const std::string& object, const std::string& operation = std::string()) {
  return "<object type=\"play_animation\" id=\"" + id + "\" _sObjName=\"" + object + "\"" +
         (operation.empty() ? "" : " _sOperation=\"" + operation + "\"") + "/>";
}

// A looping ambience: the sound starts at the first key and again each pass.
std::string AmbientSound(const std::string& id, const std::string& sound, double volume, int frames) {
  char keys[300];
  std::snprintf(keys, sizeof keys,
                "<animation id=\"loop\" loop=\"1\" ftl=\"0.1\"><key frame=\"0\" sound_cmd=\"1\" sound_volume=\"%.2f\"/>"
                "<key frame=\"%d\" sound_volume=\"%.2f\"/></animation>",
                volume, frames, volume);
  return "  <object type=\"sound\" id=\"" + id + "\" sound=\"" + sound + "\">" + keys + "</object>\n";
}

// A particle system at the scene's origin, drawn where its objects stand.
std::string Particles(const std::string& id, int particles, int emitters) {
  return "  <object type=\"particle_system\" id=\"" + id + "\" _iNumPart=\"" + std::to_string(particles) +
         "\" _iNumEmitter=\"" + std::to_string(emitters) + "\">" + demo::Still(0, 0, 0, 0) + "</object>\n";
}

// The balloons' frame and font.
const char kBalloonLook[] =
    " font=\"FONT_BALOON\" text_align=\"0\" _imgBaloonPrefix=\"IMAGE_BALOON\" _iMarginX=\"18\" _iMarginY=\"12\"";

// The glade: swallows circle over the trees and scatter when the list is
// found; a new game's first lesson points at the list.
std::string GladeLife() {
  const std::string won = "intro_main_ISPY_WIN_p1";
  return Script("life_glade",
                "   <object type=\"on_init\" id=\"life_glade_enter\"><childs>" +
                    Play("sing_birds", "glade_birdsong") +
                    // Back in the glade the birds return to their trees.
                    CheckVar("birds_home", won, "~", 0, SetVisible("birds_stay", "birds_away", false)) +
                    CheckVar("birds_gone", won, "~", 1, SetVisible("birds_keep_away", "birds_away", true)) +
                    // After the opening, before the first find: the lesson.
                    CheckVar("lesson_due", kOpeningSeenVar, "~", 1,
                             CheckVar("lesson_not_done", won, "~", 0,
                                      "<object type=\"set_tutorial\" id=\"lesson_first_click\" "
                                      "_sTutorial=\"tut_first_click\"/>")) +
                    "</childs></object>\n"
                    "   <object type=\"on_win_mini_game\" id=\"life_list_found\" _sInterfacePhase=\"p1\"><childs>" +
                    SetVisible("birds_scatter", "birds_away", true) + "</childs></object>\n") +
         AmbientSound("glade_birdsong", "SOUND_GARDEN_SOUND", 0.35, 70) +
         "  <object type=\"horde_src\" id=\"glade_birds\" texture=\"IMAGE_LIFE_BIRD\" part_num=\"7\" speed_min=\"1.8\" "
         "speed_max=\"3.6\" angle_max=\"5\" target_period=\"700\" speed_period=\"900\">" +
         Key(place::kGladeBirds) + "</object>\n" +
         // Far off over the top right: the flock's home while it is shown.
         "  <object type=\"horde_control\" id=\"birds_away\" _sObjName=\"glade_birds\" _bShow=\"0\" speed_min=\"3\" "
         "speed_max=\"5\" angle_max=\"14\">" +
         demo::Still(1260, -160, 4, 4) + "</object>\n" + "  <object type=\"tutorial_baloon\" id=\"tut_first_click\"" +
         kBalloonLook + " _bShow=\"0\" _sShowTut=\"tut_first_click\" _sTextPrefix=\"TUT_FIRST_CLICK\" _bCycleText=\"0\" "
         "_bAutoFade=\"0\">" +
         Key(place::kGladeLesson) + "</object>\n";
}

// The garden: leaves fall from the hedge and drift with the wind, dew
// glints along it, and a small pond ripples.
std::string GardenLife() {
  return Script("life_garden", "   <object type=\"on_init\" id=\"life_garden_enter\"><childs>" +
                                   Play("run_trickle", "garden_trickle") + "</childs></object>\n") +
         AmbientSound("garden_trickle", "SOUND_LOC_11_FOUNTAIN_WATER", 0.3, 40) + Particles("garden_fx", 240, 3) +
         "  <object type=\"water\" id=\"garden_pond\" texture=\"IMAGE_LIFE_POND\" _imgTexture2=\"IMAGE_LIFE_RIPPLES\" "
         "texture2_scale=\"3, 1.2\" texture2_vel=\"0.25, 0.05\">" +
         Key(place::kGardenPond) + "</object>\n" +
         "  <object type=\"emiter\" id=\"falling_leaves\" texture=\"IMAGE_LIFE_LEAF\" _objSystemName=\"garden_fx\" "
         "part_pos_type=\"box\" part_rate=\"3\" part_min_time=\"7000\" part_delta_time=\"2000\" part_vel0=\"0, 0.45\" "
         "part_vel_radius=\"0.25, 0.1\" part_start_rotate=\"0\" part_finish_rotate=\"540\" part_sin_period=\"1800\" "
         "part_sin_ampl=\"1.2\" part_finish_color=\"255, 255, 255, 0\" part_center_param=\"0.8\" ext_force=\"1\" "
         "sumulate_time=\"4000\">" +
         Key(place::kGardenLeaves) + "</object>\n" +
         "  <object type=\"force\" id=\"garden_wind\" _objSystemName=\"garden_fx\" _fForce=\"0.0015\" "
         "_fRadius=\"2000\">" +
         demo::Still(1100, 360, 4, 4) + "</object>\n" +
         // The glints of the dew: sparks along the foot of the hedge.
         "  <object type=\"spark\" id=\"dew_glints\"><childs>"
         "<object type=\"emiter\" id=\"glints\" texture=\"IMAGE_ROCKET_SPARK\" _objSystemName=\"garden_fx\" "
         "part_pos_type=\"box\" part_rate=\"5\" part_min_time=\"900\" part_delta_time=\"400\" part_start_scale=\"0.2\" "
         "part_center_scale=\"0.7\" part_finish_scale=\"0.1\" part_center_color=\"255, 250, 210, 255\" "
         "part_finish_color=\"255, 250, 210, 0\" part_center_param=\"0.4\">" +
         Key(place::kGardenGlints) + "</object></childs></object>\n";
}

// The shaft of light under the library's window, in scene coordinates.
std::string LightShaft() {
  const Placement& w = place::kLibraryCurtain;
  char quad[120];
  std::snprintf(quad, sizeof quad, "%d;%d;%d;%d;%d;%d;%d;%d", w.x - w.w / 2 + 10, w.y + w.h / 2, w.x + w.w / 2 - 10,
                w.y + w.h / 2, w.x - 60, 640, w.x - 300, 640);
  return quad;
}

// The library: a wisp drifts by the shelves until the hero has spoken, a
// curtain moves in the draught, and the hero thinks aloud on arrival.
std::string LibraryLife() {
  return Script(
             "life_library",
             "   <object type=\"on_init\" id=\"life_library_enter\"><childs>" + Play("run_whisper", "library_whisper") +
                 CheckVar("lines_due", "library_lines_heard", "~", 0,
                          "<object type=\"set_visible\" id=\"show_lines\" _sObjName=\"hero_lines\" _bVisible=\"1\" "
                          "_sEffect=\"fade\"/>") +
                 CheckVar("wisp_gone_before", "library_wisp_gone", "~", 1, SetVisible("keep_wisp_gone", "library_wisp", false)) +
                 "</childs></object>\n"
                 // The hero's last line: the wisp is called over and vanishes.
                 "   <object type=\"on_finish_message\" id=\"lines_spoken\" _sDlgPref=\"D_LIBRARY\"><childs>" +
                 Command("call_wisp", "show_dlg_obj", " _sObjName=\"library_wisp\"") + "</childs></object>\n") +
         AmbientSound("library_whisper", "SOUND_GHOST_SOUND", 0.25, 90) +
         // Daylight falls from the high window across the floor.
         "  <object type=\"polygon\" id=\"window_light\"><animation id=\"still\"><key frame=\"0\" position=\"0;0\" "
         "quad=\"" + LightShaft() + "\" color=\"255, 236, 190, 34\"/></animation></object>\n" +
         "  <object type=\"warp\" id=\"library_curtain\" texture=\"IMAGE_LIFE_CURTAIN\" _iNumX=\"6\" _iNumY=\"6\" "
         "_iPeriodX=\"3000\" _iPhaseX=\"1500\" _vAmpl=\"0, 0\" _vAmplProgressX=\"0, 0\" _vAmplProgressY=\"1.2, 0.6\" "
         "_bLockUp=\"1\">" +
         Key(place::kLibraryCurtain) + "</object>\n" +
         // No jitter: a ghost's jitter draws on the effects' random numbers
         // while it is drawn, so the frames drawn would steer later effects
         // and a replay would depend on its frame rate.
         "  <object type=\"ghost\" id=\"library_wisp\" texture=\"IMAGE_LIFE_WISP\" _iNum=\"4\" _Period=\"2400\" "
         "_PeriodAmp=\"1700\" _vAmp=\"6, 4\" _vAmpBase=\"2, 2\" _PeriodOpacity=\"1300\" _OpacityDelta=\"-90\" "
         "color=\"255, 255, 255, 150\">" +
         Key(place::kLibraryWisp) +
         "\n   <childs><object type=\"on_click\" id=\"wisp_answers\" _bNoHint=\"1\"><childs>" +
         Command("wisp_sighs", "sound_impulse", " _sound_id=\"GHOST_SOUND\"") +
         "<object type=\"set_visible\" id=\"wisp_vanishes\" _sObjName=\"library_wisp\" _bVisible=\"0\" "
         "_sEffect=\"scale\"/>" +
         "</childs></object>"
         "<object type=\"on_finish_effect\" id=\"wisp_gone\" _sEffectName=\"scale_out\"><childs>" +
         SetVar("remember_wisp_gone", "library_wisp_gone", 1) + Monolog("tell_wisp_gone", "M_LIBRARY_WISP") +
         "</childs></object></childs>\n  </object>\n" +
         "  <object type=\"dialog_baloon\" id=\"hero_lines\"" + kBalloonLook +
         " _bShow=\"0\" _sTextPrefix=\"D_LIBRARY\" _sSoundPrefix=\"INTR0_SHAMAN\" _iNextDelay=\"3000\" "
         "_bCycleText=\"0\">" +
         Key(place::kLibraryLines) +
         "\n   <childs><object type=\"on_close_mini_game\" id=\"lines_closed\" _sObjName=\"hero_lines\"><childs>" +
         SetVar("remember_lines", "library_lines_heard", 1) + "</childs></object></childs>\n  </object>\n";
}

// The workshop: a wheel on the wall turns, driven by its controller, and
// squeaks until it is oiled from the can on the shelf; a key will not do.
std::string WorkshopLife() {
  char spin[400];
  std::snprintf(spin, sizeof spin,
                "<animation id=\"spin\" loop=\"1\" ftl=\"0.1\"><key frame=\"0\" position=\"%d;%d\" quad=\"%s\"/>"
                "<key frame=\"60\" position=\"%d;%d\" quad=\"%s\" angle=\"6.2831853\"/></animation>",
                place::kWorkshopWheel.x, place::kWorkshopWheel.y,
                demo::Quad(place::kWorkshopWheel.w, place::kWorkshopWheel.h).c_str(), place::kWorkshopWheel.x,
                place::kWorkshopWheel.y, demo::Quad(place::kWorkshopWheel.w, place::kWorkshopWheel.h).c_str());
  const Placement shine{place::kWorkshopWheel.x, place::kWorkshopWheel.y, place::kWorkshopWheel.w + 20,
                        place::kWorkshopWheel.h + 20};
  return Script("life_workshop",
                "   <object type=\"on_init\" id=\"life_workshop_enter\"><childs>" +
                    Play("drive_wheel", "wheel_drive", "play_single") +
                    CheckVar("still_squeaks", "workshop_wheel_oiled", "~", 0,
                             Command("squeak", "play_sound",
                                     " _sObjName=\"workshop_wheel\" _sound_id=\"CREAK_LOOP\" _sound_volume=\"0.5\"")) +
                    CheckVar("oiled_before", "workshop_wheel_oiled", "~", 1, SetVisible("can_used", "oil_can", false)) +
                    "</childs></object>\n") +
         Particles("workshop_fx", 200, 2) +
         // The controller's one key starts the wheel's turning.
         "  <object type=\"controller\" id=\"wheel_drive\"><animation id=\"drive\" ftl=\"0.1\"><key frame=\"0\" "
         "cntrl_cmd=\"1\" cntrl_object=\"workshop_wheel\"/></animation><childs>\n"
         "  <object type=\"gameObject\" id=\"workshop_wheel\" texture=\"IMAGE_LIFE_WHEEL\" _cursor=\"cursor_hand\">" +
         spin +
         "\n   <childs><object type=\"on_no_click\" id=\"wheel_wrong_item\" _sObjName=\"oil_can\"><childs>" +
         Monolog("tell_not_key", "M_WORKSHOP_WHEEL_KEY") + Command("give_back", "drop_mouse_item") +
         "</childs></object>"
         "<object type=\"on_click\" id=\"oil_wheel\" _sObjName=\"oil_can\"><childs>" +
         Command("can_empty", "delete_mouse_item") +
         Command("quiet", "stop_sound", " _sObjName=\"workshop_wheel\" _sound_id=\"CREAK_LOOP\"") +
         Command("wheel_halts", "reset_anim", " _sObjName=\"workshop_wheel\"") +
         Command("oil_glugs", "sound_impulse", " _sound_id=\"ITEMSUSE\"") +
         Command("wheel_looked_at", "change_cursor", " _sObjName=\"workshop_wheel\" _cursor=\"cursor_look\"") +
         SetVar("remember_oiled", "workshop_wheel_oiled", 1) +
         "<object type=\"set_visible\" id=\"shine_on\" _sObjName=\"wheel_shine\" _bVisible=\"1\" _sEffect=\"scale\"/>" +
         "<object type=\"finish_quest\" id=\"wheel_quest_done\"/>" +
         Command("wheel_task_done", "force_complete_task", " task_name=\"story_workshop_wheel\"") +
         Monolog("tell_oiled", "M_WORKSHOP_OILED") + "</childs></object></childs>\n  </object>\n" +
         "  </childs></object>\n" +
         "  <object type=\"sprite\" id=\"wheel_shine\" texture=\"IMAGE_LIFE_SHINE\" _bShow=\"0\">" + Key(shine) +
         "\n   <childs><object type=\"on_finish_effect\" id=\"shine_shown\" _sEffectName=\"scale_in\"><childs>"
         "<object type=\"set_visible\" id=\"shine_off\" _sObjName=\"wheel_shine\" _bVisible=\"0\" _sEffect=\"destroy\" "
         "_sObjDestroy=\"workshop_fx\"/>" +
         Play("wheel_runs_again", "wheel_drive", "play_single") + "</childs></object></childs>\n  </object>\n" +
         "  <object type=\"gameObject\" id=\"oil_can\" texture=\"IMAGE_LIFE_OILCAN\" _cursor=\"cursor_hand\">" +
         Key(place::kWorkshopOilCan) +
         "\n   <childs><object type=\"on_click\" id=\"take_can\" _bNoHint=\"1\"><childs>"
         "<object type=\"put_on_mouse\" id=\"can_in_hand\" _sInvName=\"oil_can\"/>"
         "<object type=\"add_quest\" id=\"wheel_quest\"/>" +
         Monolog("tell_can", "M_WORKSHOP_OILCAN") + "</childs></object></childs>\n  </object>\n";
}

// The gate: a notice by the door, and the burst that opens it.
std::string GateLife(int puzzleRooms) {
  return Script("life_gate", "   <object type=\"on_init\" id=\"life_gate_enter\"><childs>" +
                                 CheckVar("gate_is_open", kHubWonVar, "~", puzzleRooms,
                                          // The story's way back is closed: the old pages gather dust.
                                          Command("no_way_back", "block_location", " loc_name=\"story_opening\"") +
                                              Command("pages_grow_old", "show_dust_old_page", " _sStatus=\"1\"")) +
                                 "</childs></object>\n") +
         Particles("gate_fx", 400, 3) + "  <object type=\"scene_border\" id=\"gate_notice\" text=\"GATE_NOTICE\"" +
         kBalloonLook + ">" + Key(place::kGateNotice) + "</object>\n";
}

// The credits end the game the way the story's scripts end it (their
// empty mode turns the click into the skip variable), and the lessons end
// with the story: the player's tips go off. Entering sets the variable to
// 0 first: the click that ended the game left it at 1 in the save, and the
// rule, tested by every event, would end the credits again at their entry.
std::string CreditsLife() {
  return Script("life_credits",
                "   <object type=\"on_init\" id=\"on_enter\"><childs>" +
                    SetVar("no_press_yet", "credits_skip_var", 0) + "</childs></object>\n   " +
                    CheckVar("credits_clicked", "credits_skip_var", "~", 1,
                             Command("lessons_over", "tutorial", " _bTutorial=\"0\"") + Command("the_end", "finish_game")) +
                    "\n");
}

}  // namespace

std::string WithLife(const std::string& location, std::string scene, int puzzleRooms) {
  std::string life;
  if (location == "intro_main") life = GladeLife();
  if (location == "story_garden") life = GardenLife();
  if (location == "story_library") life = LibraryLife();
  if (location == "story_workshop") life = WorkshopLife();
  if (location == "story_gate") life = GateLife(puzzleRooms);
  if (location == "credits") life = CreditsLife();
  if (life.empty()) return scene;
  const size_t end = scene.rfind(" </childs>\n</object>\n</body>");
  if (end == std::string::npos) {
    std::fprintf(stderr, "makedemo: the scene of %s has no root children to add its life to\n", location.c_str());
    std::exit(1);
  }
  scene.insert(end, life);
  return scene;
}

std::string LifeResourceRows() {
  std::string rows;
  for (const LifePicture& picture : kPictures)
    rows += std::string("    <Image id=\"") + picture.id + "\" path=\"images\\life\\" + picture.file + "\" preload=\"1\"/>\n";
  return rows;
}

bool WriteLifePictures(const std::string& loose) {
  std::error_code ignored;
  std::filesystem::create_directories(loose + "images/life", ignored);
  bool ok = true;
  for (const LifePicture& picture : kPictures) {
    const std::string path = loose + "images/life/" + picture.file;
    const Picture painted = picture.paint();
    if (!painted || !ImageLib::WritePngFile(path, *painted)) {
      std::fprintf(stderr, "makedemo: cannot write %s\n", path.c_str());
      ok = false;
    }
  }
  return ok;
}

std::vector<std::pair<std::string, std::string>> LifeTexts() {
  return {{"TUT_FIRST_CLICK_0", "Click the things the list below names."},
          {"D_LIBRARY_0", "So many books... and something pale drifting between the shelves."},
          {"D_LIBRARY_1", "Hello? I only came for the scholar's quills, scattered everywhere."},
          {"D_LIBRARY_2", "Whoever you are, I mean no harm."},
          {"M_LIBRARY_WISP", "It was only a wisp of light, and it is gone."},
          {"M_WORKSHOP_OILCAN", "An oil can. That squeaking wheel could use a drop."},
          {"M_WORKSHOP_WHEEL_KEY", "A key will not quiet that wheel. Oil would."},
          {"M_WORKSHOP_OILED", "A drop of oil, and the wheel turns quietly."},
          {"T_STORY_WORKSHOP_WHEEL", "Quiet the squeaking wheel"},
          {"H_STORY_WORKSHOP_WHEEL", "There is an oil can on the bench."},
          {"GATE_NOTICE", "This gate opens for one who solved every puzzle of the gallery."}};
}

std::string WithLifeTasks(const std::string& location, std::string tasks) {
  if (location != "story_workshop") return tasks;
  // The wheel can be oiled once the key is made, before the chest opens.
  const size_t chest = tasks.find("      <task id=\"story_workshop_chest\"");
  if (chest == std::string::npos) {
    std::fprintf(stderr, "makedemo: the workshop has no chest task to put the wheel's before\n");
    std::exit(1);
  }
  tasks.insert(chest, "      <task id=\"story_workshop_wheel\" location_name=\"\" task_name=\"T_STORY_WORKSHOP_WHEEL\" "
         "help_name=\"H_STORY_WORKSHOP_WHEEL\" wait_task=\"\" type=\"sequence\" location_links=\"story_workshop\"/>\n");
  return tasks;
}

}  // namespace demo::story
