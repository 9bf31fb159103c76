// The registration of the game's particle presets: all 47 found by name with
// the settings of their rows, images shared by path, the one preset moved by
// attractors, and a preset whose image is missing registered without one and
// named in the debug log.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "frontend/init/GameParticlePresets.h"
#include "frontend/init/ParticlePresetTable.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/particles/ParticlePreset.h"
#include "scene/util/DebugConsole.h"

namespace Orvo::screens_test {
namespace {

// One 8 x 8 image per path or id, made on first use; the names in missing
// have none.
class StubPresetImages : public PresetImageLoader {
 public:
  // The "path " and "id " prefixes keep the two kinds of lookup apart in one map, and let a test
  // tell which of the two fetched a picture.
  Image* LoadByPath(const std::string& path) override { return Make("path " + path); }
  Image* FindById(const std::string& id) override { return Make("id " + id); }
  Image* Make(const std::string& key) {
    // This comes before the map is touched, so a refused key leaves no entry in images.
    if (missing.count(key) != 0) return nullptr;
    // operator[] makes an empty slot on the first request, and the null pointer in it says the
    // image is still to be made. Later requests for the same key get the same object, so equal
    // pointers in the tests mean an equal path or id.
    auto& image = images[key];
    if (!image) {
      image = std::make_unique<MemoryImage>();
      image->Create(8, 8);
    }
    // The map keeps ownership and callers get a bare pointer, so an image lives only as long as
    // this stub.
    return image.get();
  }
  std::map<std::string, std::unique_ptr<MemoryImage>> images;
  std::map<std::string, int> missing;
};

class ParticlePresetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The presets live in the global gParticlePresets, so whatever another test registered must go
    // before the size is compared with 47.
    ClearParticlePresets();
    gDebugConsole = &console;
  }
  void TearDown() override {
    // TearDown runs before the fixture's members are destroyed. The presets are dropped while the
    // images they point to still exist, and the global console pointer is reset before console
    // itself goes.
    ClearParticlePresets();
    gDebugConsole = nullptr;
  }
  DebugConsole console;
  StubPresetImages images;
};

// The text in what names the key being compared, since a failure here would otherwise show only
// this helper's line.
void ExpectSameKey(const ParticleKey& a, const ParticleKey& b, const std::string& what) {
  EXPECT_FLOAT_EQ(a.red, b.red) << what;
  EXPECT_FLOAT_EQ(a.green, b.green) << what;
  EXPECT_FLOAT_EQ(a.blue, b.blue) << what;
  EXPECT_FLOAT_EQ(a.alpha, b.alpha) << what;
  EXPECT_FLOAT_EQ(a.scaleX, b.scaleX) << what;
  EXPECT_FLOAT_EQ(a.scaleY, b.scaleY) << what;
  EXPECT_FLOAT_EQ(a.rotation, b.rotation) << what;
}

TEST_F(ParticlePresetsTest, RegistersAll47WithTheirRows) {
  RegisterGameParticlePresets(images);
  for (const ParticlePresetRow& row : kParticlePresetRows) {
    const ParticlePreset* preset = FindParticlePreset(row.name);
    ASSERT_NE(preset, nullptr) << row.name;
    EXPECT_EQ(preset->flags, row.flags) << row.name;
    EXPECT_FLOAT_EQ(preset->damping, row.damping) << row.name;
    EXPECT_FLOAT_EQ(preset->gravity.mX, 0.0f) << row.name;
    EXPECT_FLOAT_EQ(preset->gravity.mY, row.gravityY) << row.name;
    // One value of the row, centerPoint, sets the centre of all three curves: colour, scale and
    // rotation.
    EXPECT_FLOAT_EQ(preset->colorCenter, row.centerPoint) << row.name;
    EXPECT_FLOAT_EQ(preset->scaleCenter, row.centerPoint) << row.name;
    EXPECT_FLOAT_EQ(preset->rotationCenter, row.centerPoint) << row.name;
    EXPECT_EQ(preset->timeScale, 1) << row.name;
    EXPECT_EQ(preset->rotationPeriod, -1) << row.name;
    EXPECT_EQ(preset->scalePeriod, -1) << row.name;
    EXPECT_NE(preset->image, nullptr) << row.name;
    // The row holds no such size: 8 is the width of the stub's image, so the source rectangle must
    // have been taken from the loaded picture.
    EXPECT_EQ(preset->sourceRect.mWidth, 8) << row.name;
  }
  // Each row was found by name above, so a total of 47 also means that nothing else is registered.
  EXPECT_EQ(gParticlePresets.size(), 47u);

  const ParticlePreset* firefly = FindParticlePreset("menu_firefly");
  EXPECT_EQ(firefly->flags, 0x117);
  EXPECT_FLOAT_EQ(firefly->centerKey.blue, 255.0f);
  EXPECT_FLOAT_EQ(firefly->finishKey.scaleY, 0.1f);
  for (const auto& [name, preset] : gParticlePresets) {
    // Comparing two truth values checks both directions: menu_firefly must have the flag and each
    // other preset must lack it.
    EXPECT_EQ((preset->flags & kParticleAttracted) != 0, name == "menu_firefly") << name;
  }

  // "help" has the values of "hint_spark1"; two stone presets share a picture.
  const ParticlePreset* help = FindParticlePreset("help");
  const ParticlePreset* spark = FindParticlePreset("hint_spark1");
  EXPECT_EQ(help->flags, spark->flags);
  EXPECT_EQ(help->image, spark->image);
  EXPECT_FLOAT_EQ(help->damping, spark->damping);
  EXPECT_FLOAT_EQ(help->colorCenter, spark->colorCenter);
  ExpectSameKey(help->startKey, spark->startKey, "start");
  ExpectSameKey(help->centerKey, spark->centerKey, "centre");
  ExpectSameKey(help->finishKey, spark->finishKey, "finish");
  // A quarter turn in radians, pi / 2.
  EXPECT_FLOAT_EQ(help->centerKey.rotation, 1.5707964f);
  EXPECT_EQ(FindParticlePreset("stone_debriss1")->image, FindParticlePreset("stone_debriss2")->image);
  EXPECT_NE(FindParticlePreset("stone_debriss0")->image, FindParticlePreset("stone_debriss1")->image);
  // The "id " key exists only if the picture was asked for by id; at() throws when it was never
  // made.
  EXPECT_EQ(FindParticlePreset("debris_body0")->image, images.images.at("id IMAGE_KROSHKI").get());
  EXPECT_EQ(console.GetLines().size(), 1u);  // the session line only
}

TEST_F(ParticlePresetsTest, APresetWithoutItsImageIsKeptImagelessAndNamed) {
  // The keys are written as Make() sees them, prefix included. Only their presence counts, not the
  // value 1.
  images.missing["path data\\fx\\firework_spark.tga"] = 1;
  images.missing["id IMAGE_DROP_SM"] = 1;
  RegisterGameParticlePresets(images);
  // Two missing pictures leave three presets without an image, so at least two of these share one.
  for (const char* name : {"menu_firefly", "destroy_mask", "wsplash1"}) {
    const ParticlePreset* preset = FindParticlePreset(name);
    ASSERT_NE(preset, nullptr) << name;
    EXPECT_EQ(preset->image, nullptr) << name;
    EXPECT_EQ(preset->sourceRect.mWidth, 0) << name;
  }
  // A preset with another picture is untouched: one failed load does not stop the registration of
  // the rest.
  EXPECT_NE(FindParticlePreset("destroy_spark")->image, nullptr);
  std::string log;
  // The console keeps wide text. Narrowing it character by character is enough for the ASCII names
  // searched below, and the added line end keeps a match from running across two lines.
  for (const auto& line : console.GetLines()) {
    for (wchar_t c : line.text) log += static_cast<char>(c);
    log += '\n';
  }
  EXPECT_NE(log.find("menu_firefly: image data\\fx\\firework_spark.tga not found"), std::string::npos) << log;
  EXPECT_NE(log.find("wsplash1: image IMAGE_DROP_SM not found"), std::string::npos) << log;
}

}  // namespace
}  // namespace Orvo::screens_test
