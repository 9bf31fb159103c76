// Loads every group of the demo content's manifest (demo/data/data.xml)
// from the real demo folder: the "Loading" group out of main.pak, the rest
// from loose files, sounds decoded by the game's own readers.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/resources/ResourceManager.h"
#include "core/pak/PakInterface.h"
#include "core/util/StringUtils.h"
#include "core/xml/XmlParser.h"
#include "app/sound/readers/SoundReaders.h"
#include "render/graphics/Graphics.h"
#include "render/font/ImageFont.h"
#include "render/font/SysFont.h"
#include "ResourceTestSupport.h"

namespace Orvo {
namespace {

using testing::FakeFontServices;
using testing::FakeResourceHost;
using testing::FakeSoundManager;

// Decodes every sound the way the sound manager does (the name plus ".wav",
// else ".au"), keeping the decoded format.
class DecodingSoundManager : public FakeSoundManager {
 public:
  bool LoadSound(unsigned int id, const std::string& fileName) override {
    DecodedSound sound;
    if (auto in = PakByteStream::Open(fileName + ".wav")) {
      if (!ReadWavSound(*in, [](const std::string&) { return uint64_t{0}; }, sound)) return false;
    } else if (auto au = PakByteStream::Open(fileName + ".au")) {
      if (!ReadAuSound(*au, sound)) return false;
    } else {
      return false;
    }
    decoded[id] = sound.format;
    loaded[id] = fileName;
    return true;
  }
  std::map<unsigned int, platform::PcmFormat> decoded;
};

class DemoHost : public FakeResourceHost {
 public:
  SoundManager* GetSoundManager() override { return &decoding; }
  DecodingSoundManager decoding;
};

// The demo folder is the current one while a test runs, as it is the
// game's folder when it plays.
class DemoFolder {
 public:
  DemoFolder() : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(std::filesystem::path(SILVA_SOURCE_DIR) / "demo");
    ImageLib::LoadJpeg2000Codec();
  }
  ~DemoFolder() {
    ImageLib::FreeJpeg2000Codec();
    std::filesystem::current_path(old_);
  }

 private:
  std::filesystem::path old_;
};

// The ids of the manifest's Resources sections, in file order.
std::vector<std::string> GroupsOf(const std::string& manifest) {
  std::vector<std::string> groups;
  XMLParser parser;
  if (!parser.OpenFile(manifest)) return groups;
  XMLElement element;
  while (parser.NextElement(&element))
    if (element.type == TYPE_START && element.value == L"Resources")
      groups.push_back(WideToString(element.attributes[L"id"]));
  return groups;
}

MemoryImage* Picture(ResourceManager& manager, const std::string& id) {
  MemoryImage* image = manager.GetImageThrow(id).AsMemoryImage();
  EXPECT_NE(image, nullptr) << id;
  return image;
}

uint32_t AlphaAt(MemoryImage* image, int x, int y) { return image->GetBits()[y * image->GetWidth() + x] >> 24; }

TEST(ResourceDemo, EveryGroupOfTheDemoManifestLoads) {
  DemoFolder folder;
  ASSERT_TRUE(gPakInterface.AddArchive("main.pak"));
  DemoHost host;
  FakeFontServices fonts(host);
  ResourceManager manager(&host);
  ASSERT_TRUE(manager.ParseManifest("data/data.xml")) << manager.GetErrorText();
  const std::vector<std::string> groups = GroupsOf("data/data.xml");
  ASSERT_EQ(groups, (std::vector<std::string>{"Loading", "Game"}));
  for (const std::string& group : groups) {
    EXPECT_TRUE(manager.LoadResources(group)) << group << ": " << manager.GetErrorText();
  }
  EXPECT_TRUE(fonts.errors.empty()) << fonts.errors.front();

  // Nothing declared is left unloaded.
  for (const auto& [id, res] : manager.GetImageMap())
    EXPECT_NE(static_cast<ResourceManager::ImageRes*>(res.get())->mImage.GetImage(), nullptr) << id;
  for (const auto& [id, res] : manager.GetSoundMap()) EXPECT_GE(manager.GetSoundId(id), 0) << id;
  for (const auto& [id, res] : manager.GetFontMap()) EXPECT_NE(manager.GetFont(id), nullptr) << id;
  EXPECT_EQ(manager.GetImageMap().size(), 11u);
  // Three for the formats, the journal's page, and the 427 ids the game binds.
  EXPECT_EQ(manager.GetSoundMap().size(), 431u);
  // Four of the framework's, the game's two start-up fonts.
  EXPECT_EQ(manager.GetFontMap().size(), 6u);
}

TEST(ResourceDemo, LoadingGroupComesFromTheArchive) {
  DemoFolder folder;
  ASSERT_TRUE(gPakInterface.AddArchive("main.pak"));
  // Only the archive holds these files.
  for (const char* loose : {"images/loading/title.jpg", "fonts/default.txt", "fonts/default.png"})
    EXPECT_FALSE(std::filesystem::exists(loose)) << loose;
  DemoHost host;
  FakeFontServices fonts(host);
  ResourceManager manager(&host);
  ASSERT_TRUE(manager.ParseManifest("data/data.xml")) << manager.GetErrorText();
  ASSERT_TRUE(manager.LoadResources("Loading")) << manager.GetErrorText();

  MemoryImage* title = Picture(manager, "IMAGE_TITLE");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetWidth(), 1024);
  EXPECT_EQ(title->GetHeight(), 768);

  // The default font draws a line of text: its shadow and its white face.
  auto* font = dynamic_cast<ImageFont*>(manager.GetFontThrow("FONT_DEFAULT"));
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetActiveLayers().size(), 2u);
  const std::wstring line = L"Welcome to Silvaquen!";
  const int32_t width = font->StringWidth(line);
  EXPECT_GT(width, 200);
  MemoryImage canvas;
  canvas.Create(width + 8, font->GetHeight() + 8);
  {
    Graphics g(&canvas);
    g.SetFont(font);
    g.SetColor(RgbaColor(255, 255, 255, 255));
    g.DrawString(line, 0, font->GetAscent());
  }
  int white = 0, shadow = 0;
  for (size_t i = 0; i < canvas.GetPixelCount(); ++i) {
    const uint32_t p = canvas.GetBits()[i];
    if ((p >> 24) == 0xFF && (p & 0xFFFFFF) >= 0xF0F0F0) ++white;  // the face, colour rounding aside
    if ((p >> 24) == 0x99 && (p & 0xFFFFFF) == 0) ++shadow;        // 60 % black
  }
  EXPECT_GT(white, 500);
  EXPECT_GT(shadow, 100);

  auto* system = dynamic_cast<SysFont*>(manager.GetFontThrow("FONT_SYSTEM"));
  ASSERT_NE(system, nullptr);
  EXPECT_GT(system->StringWidth(line), 0);
}

TEST(ResourceDemo, GameGroupHasEveryFormatAndFeature) {
  DemoFolder folder;
  ASSERT_TRUE(gPakInterface.AddArchive("main.pak"));
  DemoHost host;
  FakeFontServices fonts(host);
  ResourceManager manager(&host);
  ASSERT_TRUE(manager.ParseManifest("data/data.xml")) << manager.GetErrorText();
  ASSERT_TRUE(manager.LoadResources("Loading")) << manager.GetErrorText();
  ASSERT_TRUE(manager.LoadResources("Game")) << manager.GetErrorText();

  // Size, one pixel that must be transparent (or opaque where the picture
  // has none) and one that must be opaque.
  struct Row {
    const char* id;
    int width, height;
    int clearX, clearY;  // -1: the picture is opaque
    int solidX, solidY;
  };
  const Row rows[] = {
      {"IMAGE_GEM", 96, 96, 0, 0, 48, 48},        {"IMAGE_SUNSET", 256, 192, -1, -1, 0, 0},
      {"IMAGE_SHELL", 64, 64, 0, 0, 32, 32},      {"IMAGE_FLOWER", 64, 64, 0, 0, 32, 32},
      {"IMAGE_STONE", 64, 64, -1, -1, 0, 0},      {"IMAGE_MOSS", 64, 64, -1, -1, 63, 63},
      {"IMAGE_LEAF", 80, 80, 0, 0, 40, 40},       {"IMAGE_MOON", 72, 72, 36, 36, 10, 36},
      {"IMAGE_COIN", 384, 48, 192, 24, 24, 24},   {"IMAGE_LANTERN", 192, 128, 2, 2, 32, 50},
  };
  for (const Row& row : rows) {
    MemoryImage* image = Picture(manager, row.id);
    if (image == nullptr) continue;
    EXPECT_EQ(image->GetWidth(), row.width) << row.id;
    EXPECT_EQ(image->GetHeight(), row.height) << row.id;
    if (row.clearX >= 0)
      EXPECT_EQ(AlphaAt(image, row.clearX, row.clearY), 0u) << row.id;
    else
      EXPECT_FALSE(image->HasAlpha()) << row.id;
    EXPECT_EQ(AlphaAt(image, row.solidX, row.solidY), 255u) << row.id;
  }
  MemoryImage* coin = Picture(manager, "IMAGE_COIN");
  EXPECT_EQ(coin->GetCelColumns(), 8);
  ASSERT_NE(coin->GetAnimation(), nullptr);
  EXPECT_EQ(coin->GetAnimation()->mType, 3);
  // The lantern's one-cel alpha repeats into every cel.
  MemoryImage* lantern = Picture(manager, "IMAGE_LANTERN");
  EXPECT_EQ(lantern->GetCelColumns(), 3);
  EXPECT_EQ(lantern->GetCelRows(), 2);
  for (int cel = 0; cel < 6; ++cel) {
    const int x = cel % 3 * 64, y = cel / 3 * 64;
    EXPECT_EQ(AlphaAt(lantern, x + 2, y + 2), 0u) << cel;
    EXPECT_EQ(AlphaAt(lantern, x + 32, y + 50), 255u) << cel;
  }

  // WAV in 16 and 8 bits, AU in mu-law (decoded to 16 bits).
  struct SoundRow {
    const char* id;
    uint32_t rate;
    uint16_t bits;
  };
  for (const SoundRow& row : {SoundRow{"SOUND_CHIME", 22050, 16}, SoundRow{"SOUND_CLICK", 11025, 8},
                              SoundRow{"SOUND_HARP", 8000, 16}}) {
    const int id = manager.GetSoundThrow(row.id);
    const platform::PcmFormat& format = host.decoding.decoded.at(static_cast<unsigned>(id));
    EXPECT_EQ(format.samplesPerSecond, row.rate) << row.id;
    EXPECT_EQ(format.bitsPerSample, row.bits) << row.id;
    EXPECT_EQ(format.channels, 1) << row.id;
  }
  EXPECT_DOUBLE_EQ(host.decoding.volumes.at(static_cast<unsigned>(manager.GetSoundId("SOUND_CLICK"))), 0.7);
  EXPECT_EQ(host.decoding.pans.at(static_cast<unsigned>(manager.GetSoundId("SOUND_HARP"))), -500);

  auto* gold = dynamic_cast<ImageFont*>(manager.GetFontThrow("FONT_GOLD"));
  ASSERT_NE(gold, nullptr);
  EXPECT_GT(gold->StringWidth(L"SCORE: 100"), 0);
  auto* title = dynamic_cast<ImageFont*>(manager.GetFontThrow("FONT_TITLE"));
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->HasTag(L"GLOW"));
  EXPECT_EQ(title->GetActiveLayers().size(), 3u);
}

}  // namespace
}  // namespace Orvo
