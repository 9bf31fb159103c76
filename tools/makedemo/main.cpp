// makedemo: writes the game's demo content from code.
//   makedemo <demo folder> <archive folder>
// Loose files go below the demo folder; the files meant for main.pak go
// below the archive folder, for makepak to pack. Every byte depends only on
// this program, so two runs give the same files.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tools/makedemo/pictures/BitmapFonts.h"
#include "tools/makedemo/FileWriters.h"
#include "tools/makedemo/frontend/FrontEndPictures.h"
#include "tools/makedemo/frontend/FrontEndContent.h"
#include "tools/makedemo/GalleryPictures.h"
#include "tools/makedemo/GameData.h"
#include "tools/makedemo/frontend/GameDialogsContent.h"
#include "tools/makedemo/pictures/LocationPictures.h"
#include "tools/makedemo/Manifest.h"
#include "tools/makedemo/frontend/MenuContent.h"
#include "tools/makedemo/IntroWalkDemo.h"
#include "tools/makedemo/pictures/TitlePicture.h"
#include "tools/makedemo/WidePicture.h"
#include "tools/makedemo/rooms/Hub.h"
#include "tools/makedemo/sounds/LifeSounds.h"
#include "tools/makedemo/story/Story.h"
#include "tools/makedemo/story/StoryLife.h"
#include "tools/makedemo/story/StoryPictures.h"
#include "tools/makedemo/story/StoryPlaces.h"
#include "tools/makedemo/WideScene.h"
#include "tools/makedemo/sounds/Tones.h"

namespace {

bool gOk = true;

void Check(bool ok, const std::string& path) {
  if (!ok) {
    std::fprintf(stderr, "makedemo: cannot write %s\n", path.c_str());
    gOk = false;
  }
}

void Png(const std::string& path, const demo::Picture& picture) {
  Check(picture && ImageLib::WritePngFile(path, *picture), path);
}

void Jpeg(const std::string& path, const demo::Picture& picture) {
  Check(picture && ImageLib::WriteJpegFile(path, *picture), path);
}

// A scene-wide picture as its play area at the path and its side strips
// beside it (WidePicture.h).
void JpegWide(const std::string& path, const demo::Picture& wide) {
  const demo::WidePicture split = wide ? demo::SplitWide(*wide) : demo::WidePicture{};
  Jpeg(path, split.play);
  Jpeg(demo::SidesFile(path), split.sides);
}

void Bytes(const std::string& path, const demo::Bytes& bytes) { Check(!bytes.empty() && demo::WriteBytes(path, bytes), path); }

void Folder(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: makedemo <demo folder> <archive folder>\n");
    return 2;
  }
  const std::string loose = std::string(argv[1]) + "/";
  const std::string packed = std::string(argv[2]) + "/";
  for (const char* sub : {"data", "data/fx", "images/gallery", "images/interface", "images/items", "images/intro_main", "images/intro_hall", "sounds", "sounds/game", "fonts"}) Folder(loose + sub);
  for (const char* sub : {"images/loading", "fonts"}) Folder(packed + sub);

  // The "Loading" group, packed.
  Jpeg(packed + "images/loading/title.jpg", demo::PaintTitlePicture(1024, 768));
  demo::DescriptorFont font = demo::MakeDescriptorFont(3, "default.png");
  Png(packed + "fonts/default.png", font.atlas);
  Check(demo::WriteUtf16Text(packed + "fonts/default.txt", font.descriptor), packed + "fonts/default.txt");

  // The "Game" group, loose.
  const std::string gallery = loose + "images/gallery/";
  Png(gallery + "gem.png", demo::PaintGem(96));
  Jpeg(gallery + "sunset.jpg", demo::PaintTitlePicture(256, 192));
  Bytes(gallery + "shell.tga", demo::EncodeTga(*demo::PaintShell(64)));
  Bytes(gallery + "flower.gif", demo::EncodeGif(*demo::PaintFlower(64)));
  Bytes(gallery + "stone.j2k", demo::EncodeJpeg2000(*demo::PaintStone(64), false));
  Bytes(gallery + "moss.jp2", demo::EncodeJpeg2000(*demo::PaintMoss(64), true));
  Jpeg(gallery + "leaf.jpg", demo::PaintLeaf(80));
  Png(gallery + "_leaf.png", demo::LeafAlpha(80));
  Jpeg(gallery + "moon.jpg", demo::PaintMoon(72));
  Png(gallery + "moon_alpha.png", demo::MoonAlpha(72));
  Png(gallery + "coin.png", demo::PaintCoinStrip(48, 8));
  Jpeg(gallery + "lantern.jpg", demo::PaintLanternGrid(64, 3, 2));
  Png(gallery + "lantern_alpha.png", demo::LanternCelAlpha(64));

  Bytes(loose + "sounds/chime.wav", demo::EncodeWav16(demo::Chime(22050), 22050));
  Bytes(loose + "sounds/click.wav", demo::EncodeWav8(demo::Click(11025), 11025));
  Bytes(loose + "sounds/harp.au", demo::EncodeAuMuLaw(demo::Arpeggio(8000), 8000));
  const std::pair<const char*, std::vector<int16_t> (*)(uint32_t)> gameSounds[] = {
      {"ispy_item", demo::FoundSparkle},   {"inventory_take", demo::PickUpPop}, {"itemtake", demo::InventoryKnock},
      {"mergeitems", demo::MergeChord},    {"btn_hint", demo::HintShimmer},     {"btn_book", demo::PageRustle}};
  for (const auto& [name, make] : gameSounds) {
    Bytes(loose + "sounds/game/" + name + ".wav", demo::EncodeWav16(make(22050), 22050));
  }
  // The story locations' own sounds.
  const std::pair<const char*, std::vector<int16_t> (*)(uint32_t)> lifeSounds[] = {
      {"birdsong", demo::Birdsong}, {"trickle", demo::Trickle}, {"creak", demo::Creak}, {"whisper", demo::Whisper}};
  for (const auto& [name, make] : lifeSounds) {
    Bytes(loose + "sounds/game/" + name + ".wav", demo::EncodeWav16(make(22050), 22050));
  }
  for (int line = 0; line < 3; ++line) {
    Bytes(loose + "sounds/game/murmur" + std::to_string(line) + ".wav", demo::EncodeWav16(demo::Murmur(22050, line), 22050));
  }

  demo::StripFont gold = demo::MakeStripFont(2, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ!?.,:-");
  Png(loose + "fonts/gold.png", gold.strip);
  Check(demo::WriteText(loose + "fonts/gold.txt", gold.widths), loose + "fonts/gold.txt");

  // The mini-game hub and its rooms, each from its painter in rooms/.
  demo::RoomTexts rooms;
  if (!demo::WriteMiniGameRooms(loose, &rooms)) gOk = false;

  Check(demo::WriteText(loose + "data/data.xml", demo::ManifestText(rooms.boundSoundFiles, rooms.otherSounds)), loose + "data/data.xml");

  // The game: its resource list, tasks, interface, first two locations and
  // the way into the mini-game hub.
  const std::string images = loose + "images/";
  JpegWide(images + "interface/panel.jpg", demo::PaintPanel(1024, 100));
  Png(images + "interface/panel_hit.png", demo::PaintHitArea(1024, 100));
  Png(images + "interface/arrow_left.png", demo::PaintArrow(40, true));
  Png(images + "interface/arrow_right.png", demo::PaintArrow(40, false));
  Png(images + "interface/hint.png", demo::PaintHintButton(64));
  Png(images + "interface/skip.png", demo::PaintSkipButton(64));
  Png(images + "interface/charge.png", demo::PaintBarFill(64, 8));
  Png(images + "interface/cinema_bar.png", demo::PaintCinemaBar(64, 100));
  Png(images + "interface/spark.png", demo::PaintSpark(16));
  Png(images + "interface/cells.png",
      demo::PaintInventoryCells(demo::place::kInventoryCellsPicture.w, demo::place::kInventoryCellsPicture.h,
                                demo::place::kInventoryArea.w, demo::place::kInventoryCells,
                                demo::place::kInventoryGap, demo::place::kArrowDistance));
  // The glows a flying item draws around itself, read by path.
  Png(loose + "data/fx/play1_glow.png", demo::PaintGlow(64, 0.6));
  Png(loose + "data/fx/play1_glow1.png", demo::PaintGlow(64, 0.4));
  // The speech balloons: their frame in nine pieces and their smaller font.
  for (int piece = 0; piece < 9; ++piece) {
    Png(images + "interface/baloon_" + demo::kBalloonPieceSuffixes[piece] + ".png",
        demo::PaintBalloonPiece(demo::kBalloonCorner, static_cast<demo::BalloonPiece>(piece)));
  }
  demo::DescriptorFont balloonFont = demo::MakeDescriptorFont(2, "baloon.png", "The balloons' font");
  Png(loose + "fonts/baloon.png", balloonFont.atlas);
  Check(demo::WriteUtf16Text(loose + "fonts/baloon.txt", balloonFont.descriptor), loose + "fonts/baloon.txt");
  // The journal's lines: dark ink on the light parchment.
  demo::DescriptorFont journalFont =
      demo::MakeDescriptorFont(3, "journal.png", "The journal's font", "(0.27, 0.17, 0.07, 1)");
  Png(loose + "fonts/journal.png", journalFont.atlas);
  Check(demo::WriteUtf16Text(loose + "fonts/journal.txt", journalFont.descriptor), loose + "fonts/journal.txt");
  // The map's full names: the balloons' letters (their atlas) in the
  // journal's dark ink, as they stand on the parchment too.
  demo::DescriptorFont mapFont = demo::MakeDescriptorFont(2, "baloon.png", "The map's font", "(0.27, 0.17, 0.07, 1)");
  Check(demo::WriteUtf16Text(loose + "fonts/map.txt", mapFont.descriptor), loose + "fonts/map.txt");
  Png(images + "items/gem.png", demo::PaintGem(48));
  JpegWide(images + "intro_main/glade.jpg", demo::PaintGlade(1024, 768));
  Png(images + "intro_main/shell.png", demo::PaintShell(48));
  Png(images + "intro_main/flower.png", demo::PaintFlower(48));
  Png(images + "intro_main/mushroom.png", demo::PaintMushroom(48));
  JpegWide(images + "intro_hall/hall.jpg", demo::PaintHall(1024, 768));
  Png(images + "intro_hall/to_hub.png", demo::PaintHallDoorToHub());
  // The glade's cover while the opening is due, and its gap to the garden.
  Jpeg(images + "intro_main/cover.jpg", demo::story::PaintCover(64, 48));
  Png(images + "intro_main/to_garden.png", demo::story::PaintHedgeGap(demo::story::place::kGladeToGarden.w,
                                                              demo::story::place::kGladeToGarden.h));
  // The story after the hall: the opening, the garden, the library, the
  // workshop and the gate (story/).
  demo::story::StoryTexts story;
  if (!demo::story::WriteStory(loose, rooms.puzzleRooms, &story)) gOk = false;
  // The game screen's buttons and its pause menu, journal and map.
  if (!demo::WriteGameDialogsPictures(loose)) gOk = false;
  const std::pair<const char*, std::string> files[] = {
      {"resources.xml", demo::ResourceListText(rooms.resourceGroups + story.resourceGroups)},
      {"task.xml", demo::TaskListText(story.tasks)},
      {"interface.xml", demo::InterfaceSceneText()}, {"intro_main.xml", demo::story::WithLife("intro_main", demo::IntroMainSceneText())},
      {"intro_hall.xml", demo::IntroHallSceneText()}};
  for (const auto& [name, text] : files) Check(demo::WriteText(loose + "data/" + name, demo::WidenScene(text)), loose + "data/" + name);
  Check(demo::WriteUtf16Text(loose + "data/data.txt", demo::TextTableText() + story.textRows + demo::MenuTextRows() + demo::GameDialogsTextRows() + rooms.textRows), loose + "data/data.txt");

  // The front end: language, splash, loading and menu screens, music, presets.
  if (!demo::WriteFrontEndContent(loose)) gOk = false;

  // The developers' walk through both locations (-playlocation), replayed
  // by the tests; the whole game's play-through is recorded by
  // tools/recordplaythrough after this.
  Bytes(loose + "intro_walk.dmo", demo::IntroWalkDemoFile());
  return gOk ? 0 : 1;
}
