/*
 * Produces the front end's share of the demo: manifest text for its fonts, sounds and resource
 * groups, and the loose files those entries name. WriteFrontEndContent creates the folders, then
 * writes the music, particle pictures, screen pictures and scene files, gathering failures in one
 * flag. Ids, paths and sizes are repeated between the manifest text, the scene text and the write
 * calls, so a change to one has to be made in the others too.
 */
#include "tools/makedemo/frontend/FrontEndContent.h"

#include <cstdio>

#include "tools/makedemo/SceneMarkup.h"
#include <filesystem>
#include <set>
#include <string_view>

#include "frontend/init/ParticlePresetTable.h"
#include "frontend/loading/GameSoundIds.h"
#include "frontend/loading/MusicTracks.h"
#include "tools/makedemo/FileWriters.h"
#include "tools/makedemo/frontend/FrontEndPictures.h"
#include "tools/makedemo/frontend/MenuContent.h"
#include "tools/makedemo/sounds/MusicLoops.h"
#include "tools/makedemo/Noise.h"
#include "tools/makedemo/sounds/OggVorbisWriter.h"
#include "tools/makedemo/sounds/TrackerModule.h"
#include "tools/makedemo/WidePicture.h"
#include "tools/makedemo/WideScene.h"

namespace demo {

namespace {

// Given to both the synthesiser and the encoder; the two must agree or the loops would play at the
// wrong speed and pitch.
constexpr uint32_t kMusicRate = 22050;
constexpr float kMusicQuality = 0.0f;

// The sounds below "sounds\" an id is bound to: its own file where the
// game screen has one, else one picked by what the id is about.
std::string SoundFileFor(std::string_view id) {
  struct Own {
    const char* id;
    const char* file;
  };
  static constexpr Own kOwn[] = {{"SOUND_ISPY_ITEM", "game\\ispy_item"},
                                 {"SOUND_INVENTORY_TAKE", "game\\inventory_take"},
                                 {"SOUND_ITEMTAKE", "game\\itemtake"},
                                 {"SOUND_MERGEITEMS", "game\\mergeitems"},
                                 {"SOUND_BTN_HINT", "game\\btn_hint"},
                                 // The story locations' own sounds (sounds/LifeSounds.h).
                                 {"SOUND_GARDEN_SOUND", "game\\birdsong"},
                                 {"SOUND_LOC_11_FOUNTAIN_WATER", "game\\trickle"},
                                 {"SOUND_CREAK_LOOP", "game\\creak"},
                                 {"SOUND_GHOST_SOUND", "game\\whisper"},
                                 {"SOUND_INTR0_SHAMAN_0", "game\\murmur0"},
                                 {"SOUND_INTR0_SHAMAN_1", "game\\murmur1"},
                                 {"SOUND_INTR0_SHAMAN_2", "game\\murmur2"}};
  // Exact ids are tried before the word rules, because some of them contain a rule's word:
  // SOUND_BTN_HINT would otherwise match "BTN" and get the plain click.
  for (const Own& own : kOwn) {
    if (id == own.id) return own.file;
  }
  struct Rule {
    const char* word;
    const char* file;
  };
  // The first word found anywhere in the id wins, so the order of the rows matters: an id holding
  // both BTN and PAGE gets the click, not the page sound. "WIN_" keeps its underscore so that ids
  // with WIND pass it by and reach their own row.
  static constexpr Rule kRules[] = {
      {"CLK", "click"},         {"CLICK", "click"},      {"BTN", "click"},        {"SNAP", "click"},
      {"WIN_", "chime"},        {"WINMINIGAME", "chime"}, {"MAGIC", "chime"},     {"BELL", "chime"},
      {"CRYST", "chime"},       {"PAGE", "game\\btn_book"}, {"LEAVE", "game\\btn_book"},
      {"RUSTL", "game\\btn_book"}, {"PAPER", "game\\btn_book"}, {"TEXTILE", "game\\btn_book"},
      {"CLOTH", "game\\btn_book"}, {"WIND", "game\\btn_book"}, {"FLUTE", "harp"},   {"HARP", "harp"},
      {"MELLODY", "harp"},      {"MUSIC", "harp"},       {"BALLET", "harp"},
  };
  for (const Rule& rule : kRules) {
    if (id.find(rule.word) != std::string_view::npos) return rule.file;
  }
  static constexpr const char* kOthers[] = {"game\\itemtake", "chime", "click", "game\\inventory_take"};
  // An FNV-1a hash spreads the remaining ids over the four files. Written out here, it gives an id
  // the same sound on each build, which std::hash does not promise. The divisor below must match
  // the number of entries in kOthers.
  uint32_t hash = 2166136261u;
  for (char ch : id) hash = (hash ^ static_cast<uint8_t>(ch)) * 16777619u;
  return kOthers[hash % 4];
}


// The bar's size serves both the scene's quads and the painted pictures. The frame is 8 larger
// each way, so it shows 4 pixels around the fill; the bar's left end lies at 512 - 300 = 212.
constexpr int kBarWidth = 600;
constexpr int kBarHeight = 20;

// The root has no children, so WidenScene changes the scene size here and leaves the object as it
// is.
std::string SplashSceneText() {
  return R"(<body scene_size="1024,768">
<object id="splash"/>
</body>
)";
}

// The "back" sprite has to keep exactly this Still key, 1024 x 768 centred at (512, 384):
// WidenScene searches for that text to find the background's texture and add the side strips. The
// strips then use IMAGE_LOADING_BACK_SIDES, which the "loading" resource group must declare.
std::string LoadingSceneText() {
  return R"(<body resource_group_id="loading" scene_size="1024,768">
<object id="Loading">
 <childs>
  <object type="sprite" id="back" texture="IMAGE_LOADING_BACK">)" +
         Still(512, 384, 1024, 768) + R"(</object>
  <object type="sprite" id="bar_frame" texture="IMAGE_LOADING_FRAME">)" +
         Still(512, 600, kBarWidth + 8, kBarHeight + 8) + R"(</object>
  <object type="progress" id="bar" texture="IMAGE_LOADING_FILL">)" +
         BarFill(512 - kBarWidth / 2, 600, kBarWidth, kBarHeight) + R"(</object>
  <object type="sprite" id="loading_text" texture="IMAGE_LOADING_TEXT">)" +
         Still(512, 660, 240, 40) + R"(</object>
  <object type="button" id="btn" texture="IMAGE_LOADING_BUTTON" _bShow="0">)" +
         Still(512, 672, 320, 56) + R"(</object>
  <object type="sprite" id="cursor_regular" texture="IMAGE_CURSOR" _bCursor="1" _bShow="0"><animation id="still"><key frame="0" position="0;0" quad="0;0;32;0;32;32;0;32"/></animation></object>
  <object type="sprite" id="cursor_hand" texture="IMAGE_CURSOR_HAND" _bCursor="1" _bShow="0"><animation id="still"><key frame="0" position="0;0" quad="0;0;32;0;32;32;0;32"/></animation></object>
  <object type="sprite" id="cursor_look" texture="IMAGE_CURSOR_LOOK" _bCursor="1" _bShow="0"><animation id="still"><key frame="0" position="0;0" quad="0;0;32;0;32;32;0;32"/></animation></object>
 </childs>
</object>
</body>
)";
}

}  // namespace

// These lines rely on their place in the manifest's "Loading" group: the fonts path is already set
// there, and FONT_DEFAULT, which FONT_TEXT refers to, is declared just before.
std::string FrontEndLoadingFonts() {
  return R"(    <!-- The game's two start-up fonts, bound before the first screen. -->
    <Font id="FONT_GENERAL" path="default.txt"/>
    <Font id="FONT_TEXT" path="!ref:FONT_DEFAULT"/>
)";
}

// The id prefix is set to empty because the ids already carry their full names. A file in ownFiles
// takes precedence over SoundFileFor, which returns some file for any id, so no id is left without
// a path.
std::string FrontEndGameSounds(const std::map<std::string, std::string>& ownFiles) {
  std::string text =
      "    <!-- Every sound id the game binds while it loads, each on one of the demo's sounds. -->\n"
      "    <SetDefaults path=\"sounds\\\" idprefix=\"\"/>\n";
  for (const char* id : Orvo::kGameSoundIds) {
    const auto own = ownFiles.find(id);
    text += "    <Sound id=\"" + std::string(id) + "\" path=\"" + (own != ownFiles.end() ? own->second : SoundFileFor(id)) +
            "\"/>\n";
  }
  return text;
}

// The strips' id and file must follow SidesId and SidesFile, since the scene text and the picture
// writer derive them that way. This "loading" group is separate from the manifest's "Loading",
// whose id differs in case.
std::string FrontEndResourceGroups() {
  return R"(  <Resources id="fx">
    <Image id="IMAGE_KROSHKI" path="images\fx\kroshki.png" preload="1"/>
    <Image id="IMAGE_ATTACK_4" path="images\fx\attack_4.png" preload="1"/>
    <Image id="IMAGE_ATTACK_2" path="images\fx\attack_2.png" preload="1"/>
    <Image id="IMAGE_DROP_BIG" path="images\fx\drop_big.png" preload="1"/>
    <Image id="IMAGE_DROP_SM" path="images\fx\drop_small.png" preload="1"/>
  </Resources>
  <Resources id="loading">
    <Image id="IMAGE_LOADING_BACK" path="images\loading\backdrop.jpg"/>
    <Image id="IMAGE_LOADING_BACK_SIDES" path="images\loading\backdrop_sides.jpg"/>
    <Image id="IMAGE_LOADING_FRAME" path="images\loading\bar_frame.png"/>
    <Image id="IMAGE_LOADING_FILL" path="images\loading\bar_fill.png"/>
    <Image id="IMAGE_LOADING_TEXT" path="images\loading\loading_text.png"/>
    <Image id="IMAGE_LOADING_BUTTON" path="images\loading\button.png" cols="4"/>
    <Image id="IMAGE_CURSOR" path="images\loading\cursor.png"/>
    <Image id="IMAGE_CURSOR_HAND" path="images\loading\cursor_hand.png" preload="1"/>
    <Image id="IMAGE_CURSOR_LOOK" path="images\loading\cursor_look.png" preload="1"/>
  </Resources>
)" + MenuResourceGroup();
}

// loose is put in front of each relative path as it stands, so it must end with a separator. A
// failed write doesn't stop the run: the remaining files are still attempted, and the result is
// false if any of them failed.
bool WriteFrontEndContent(const std::string& loose) {
  bool ok = true;
  const auto check = [&ok](bool written, const std::string& path) {
    if (!written) {
      std::fprintf(stderr, "makedemo: cannot write %s\n", path.c_str());
      ok = false;
    }
  };
  const auto png = [&check](const std::string& path, const Picture& picture) {
    // An empty picture counts as a failed write; the test before && also keeps it from being
    // dereferenced.
    check(picture && ImageLib::WritePngFile(path, *picture), path);
  };
  const auto jpeg = [&check](const std::string& path, const Picture& picture) {
    check(picture && ImageLib::WriteJpegFile(path, *picture), path);
  };
  // Folder errors are dropped here because a missing folder shows up as a failed write of the
  // files meant for it.
  std::error_code ignored;
  for (const char* sub : {"loc/en", "loc/music", "data/fx", "data/images/interface", "images/fx", "images/loading",
                          "images/menu"}) {
    std::filesystem::create_directories(loose + sub, ignored);
  }

  check(WriteText(loose + "loc/loc.ini", "[main]\r\nloc=en\r\n"), loose + "loc/loc.ini");
  for (int number : {0, 1}) jpeg(loose + "loc/en/splash" + std::to_string(number) + ".jpg", PaintSplash(number, 1280, 768));

  // The music: one loop per distinct file of the table the game registers.
  // A file registered under several ids is made for the first of them.
  std::set<std::string> made;
  for (const Orvo::MusicRegistration& track : Orvo::kMusicRegistrations) {
    // The folder prefix is removed by length alone, so each path in the table must begin with it.
    const std::string name = std::string(track.path).substr(std::string_view("loc\\music\\").size());
    if (!made.insert(name).second) continue;
    const std::string path = loose + "loc/music/" + name;
    if (name.ends_with(".mod")) { check(WriteBytes(path, WriteTrackerModule()), path); continue; }
    LoopKind kind = LoopKind::kGame;
    if (name.rfind("amb-", 0) == 0) kind = LoopKind::kAmbience;
    // This comes after the default and the "amb-" prefix test; the two exact names select the menu
    // kind.
    if (name == "menu.ogg" || name == "intro.ogg") kind = LoopKind::kMenu;
    // The id picks one of seven roots, 55 to 61, so neighbouring tracks differ: id 9 gives 55 + 2
    // = 57. The id also goes into the seed.
    const int root = 55 + track.id % 7;
    const Bytes ogg = EncodeOggVorbis(SynthMusicLoop(kind, root, 1000u + static_cast<uint32_t>(track.id), kMusicRate),
                                      kMusicRate, kMusicQuality);
    // An empty encoder result is reported like a failed write, and no empty file is created.
    check(!ogg.empty() && WriteBytes(path, ogg), path);
  }

  // The presets' pictures by path (one of them as TGA too), and by id.
  for (const Orvo::ParticlePresetRow& row : Orvo::kParticlePresetRows) {
    // Only rows that name their picture by path are handled here; the pictures the "fx" group
    // declares by id are painted after this loop.
    if (row.imageSource != Orvo::kPresetImagePath) continue;
    const std::string path = row.image;
    // Without a backslash rfind gives npos, and adding 1 wraps to 0, which keeps the whole name.
    const std::string name = path.substr(path.rfind('\\') + 1);
    const std::string folder = path.rfind("data\\fx\\", 0) == 0 ? "data/fx/" : "data/images/interface/";
    const std::string stem = name.substr(0, name.find('.'));
    Picture picture = PaintParticleImage(stem, stem == "hint_cloud" ? 128 : 32);
    // A TGA row keeps its file name; the others are written as the stem plus ".png", whatever
    // extension the row gives.
    if (name.find(".tga") != std::string::npos) {
      check(picture && WriteBytes(loose + folder + name, EncodeTga(*picture)), loose + folder + name);
    } else {
      png(loose + folder + stem + ".png", picture);
    }
  }
  for (const char* name : {"kroshki", "attack_4", "attack_2", "drop_big"}) {
    png(loose + "images/fx/" + name + ".png", PaintParticleImage(name, 32));
  }
  // The manifest id is IMAGE_DROP_SM, but the file name spells the word out.
  png(loose + "images/fx/drop_small.png", PaintParticleImage("drop_small", 16));

  // The screens.
  // A scene-wide picture: its play area, and its side strips beside it.
  const auto jpegWide = [&jpeg](const std::string& path, const Picture& wide) {
    // The painter must deliver the full 1280 columns, although it is called with the play area's
    // size. SplitWide gives empty pictures for another width, and both writes below then count as
    // failed.
    const WidePicture split = wide ? SplitWide(*wide) : WidePicture{};
    jpeg(path, split.play);
    jpeg(SidesFile(path), split.sides);
  };
  jpegWide(loose + "images/loading/backdrop.jpg", PaintLoadingBackdrop(1024, 768));
  // Same size as the scene's bar_frame quad, 608 x 28, so the picture is shown unscaled.
  png(loose + "images/loading/bar_frame.png", PaintBarFrame(kBarWidth + 8, kBarHeight + 8));
  png(loose + "images/loading/bar_fill.png", PaintBarFill(kBarWidth, kBarHeight));
  png(loose + "images/loading/loading_text.png", PaintLettering("LOADING...", 4, 1.0, 0.93, 0.72));
  png(loose + "images/loading/button.png", PaintButtonStrip("CONTINUE", 320, 56));
  png(loose + "images/loading/cursor.png", PaintCursor(32));
  // Kept for good (preloaded): the cursor objects hold their pictures after
  // the loading screen has gone.
  png(loose + "images/loading/cursor_hand.png", PaintCursorWithSign(32, false));
  png(loose + "images/loading/cursor_look.png", PaintCursorWithSign(32, true));
  jpegWide(loose + "images/menu/backdrop.jpg", PaintMenuBackdrop(1024, 768));
  // Called outside any test of ok, so the menu pictures are written even after an earlier failure.
  if (!WriteMenuPictures(loose)) ok = false;
  // The splash and loading scenes use the default, which moves the children of the scene's one
  // root into a play area.
  const std::pair<const char*, std::string> scenes[] = {
      {"splash.xml", WidenScene(SplashSceneText())},
      {"loading.xml", WidenScene(LoadingSceneText())},
      // The main menu and each of its dialogs is a root of its own.
      {"menu.xml", WidenScene(MenuSceneText(), WidenRoots::kEachChildOfTheRoot)}};
  for (const auto& [name, text] : scenes) check(WriteText(loose + "data/" + name, text), loose + "data/" + name);
  return ok;
}

}  // namespace demo
