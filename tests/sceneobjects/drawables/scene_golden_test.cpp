// A scene file with one object of each drawable class (and a sound), loaded
// through the scene loader and the game's resource cache, drawn headless into
// memory (the 2D path) and through the software 3D device, and compared with
// stored pictures. Set SILVA_UPDATE_GOLDEN=1 to rewrite the pictures after an
// intended change; a differing picture is written beside the build.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "DrawablesTestSupport.h"
#include "render/font/ImageFont.h"
#include "render/graphics/Graphics.h"
#include "render/image/files/ImageLib.h"
#include "sceneobjects/drawables/SceneSprite.h"
#include "scene/files/AnimationContainer.h"
#include "scene/model/SceneRandom.h"
#include "scene/services/FrontEndServices.h"
#include "tests/render/d3d/d3d_fixture.h"
#include "tests/render/font/font_test_support.h"

namespace Orvo::test {
namespace {

// Draws one small scene by two routes and holds each result against its own stored picture, pixel
// by pixel. The fixture writes the scene and resource list to a scratch folder, supplies images,
// font and text from memory or test data, loads the scene and runs it for a fixed time. A test
// then only picks a target, draws and compares. The comparison is exact, so whatever feeds the
// drawing, such as the random seed, the tick count and the generated images, has to stay the same
// from run to run.
constexpr int32_t kWidth = 160;
constexpr int32_t kHeight = 120;
const std::string kGoldenDir = std::string(SILVA_TEST_DATA_DIR) + "/sceneobjects/";

// The group id matches the one in kResources and the scene size matches kWidth and kHeight. The
// title shares quad and position with the panel and comes after it in the list. The gem uses cell
// 1 of its sheet, the second one.
const char kScene[] = R"(<body resource_group_id="golden" scene_size="160,120">
<object id="root">
 <childs>
  <object type="polygon" id="panel">
   <animation id="still"><key frame="0" quad="0; 0; 150; 0; 150; 36; 0; 36" position="5; 4" color="40, 80, 160, 200"/></animation>
  </object>
  <object type="text" id="title" font="FONT_TEST" text="TITLE" text_align="0" iVerticalAlign="0">
   <animation id="still"><key frame="0" quad="0; 0; 150; 0; 150; 36; 0; 36" position="5; 4"/></animation>
  </object>
  <object type="sprite" id="gem" texture="GEMS">
   <animation id="spin"><key frame="0" quad="-16; -16; 16; -16; 16; 16; -16; 16" position="36; 76" texture_cell="1; 0" angle="0.4"/></animation>
  </object>
  <object type="sprite" id="beyond" texture="GEMS">
   <animation id="still"><key frame="0" quad="-8; -8; 8; -8; 8; 8; -8; 8" position="72; 100" texture_cell="2; 0"/></animation>
  </object>
  <object type="sound" id="chime" sound="SOUND_CHIME">
   <animation id="ring"><key frame="0" sound_cmd="1"/><key frame="10" sound_cmd="0"/></animation>
  </object>
  <object type="warp" id="flag" texture="FLAG" _iNumX="4" _iNumY="3" _vAmpl="2, 3" _iPeriodX="900" _bLockLeft="1">
   <animation id="still"><key frame="0" quad="-30; -20; 30; -20; 30; 20; -30; 20" position="115; 78"/></animation>
  </object>
 </childs>
</object>
</body>
)";

// The image and font paths are keys into the cache host's maps, so they must match the names SetUp
// registers. Two columns split the 64-pixel wide gem sheet into cells of 32.
const char kResources[] = R"(<ResourceList><Resources id="golden">
<Image id="GEMS" path="gems.png" cols="2"/>
<Image id="FLAG" path="flag.png"/>
<Font id="FONT_TEST" path="test_font.txt"/>
</Resources></ResourceList>
)";

bool UpdateGoldens() {
  const char* flag = std::getenv("SILVA_UPDATE_GOLDEN");
  return flag != nullptr && std::string(flag) == "1";
}

// Exact comparison, RGB only (the 3D target has no alpha).
void ExpectMatchesGolden(const uint32_t* pixels, const std::string& name) {
  auto picture = ImageLib::Image::Create(kWidth, kHeight);
  // A fatal assertion leaves only this helper, not the test that called it.
  ASSERT_NE(picture, nullptr);
  for (int32_t p = 0; p < kWidth * kHeight; ++p) picture->GetBits()[p] = 0xFF000000u | (pixels[p] & 0xFFFFFFu);
  const std::string path = kGoldenDir + name;
  // After writing, the run goes on to read the picture back and compare it, so an update also
  // checks the file just written.
  if (UpdateGoldens()) {
    std::filesystem::create_directories(kGoldenDir);
    ASSERT_TRUE(ImageLib::WritePngFile(path, *picture));
  }
  std::unique_ptr<ImageLib::Image> golden = ImageLib::ReadPngImage(path);
  ASSERT_NE(golden, nullptr) << "missing golden picture " << path;
  ASSERT_EQ(golden->GetWidth(), kWidth);
  ASSERT_EQ(golden->GetHeight(), kHeight);
  int differing = 0;
  for (int32_t p = 0; p < kWidth * kHeight; ++p) {
    const uint32_t want = golden->GetBits()[p] & 0xFFFFFFu;
    const uint32_t got = picture->GetBits()[p] & 0xFFFFFFu;
    // The count goes up only for a pixel that differs, since the right side of the condition is
    // skipped otherwise. Every difference is counted, but only the first five are printed.
    if (want != got && differing++ < 5)
      ADD_FAILURE() << "pixel (" << p % kWidth << ", " << p / kWidth << "): " << std::hex << got << " instead of "
                    << want;
  }
  EXPECT_EQ(differing, 0);
  if (differing != 0) ImageLib::WritePngFile(std::string(SILVA_BINARY_DIR) + "/" + name, *picture);
}

// Stands in as the front end's text source for as long as it lives: the constructor registers it
// and the destructor clears the registration. Any key other than TITLE gives an empty text.
class TitleText : public FrontEndServices {
 public:
  TitleText() { SetFrontEndServices(this); }
  ~TitleText() override { SetFrontEndServices(nullptr); }
  std::wstring GetText(const std::string& key) override { return key == "TITLE" ? L"Hello Silvaquen!" : L""; }
};

// The scene of kScene loaded from a folder of its own, its resources in the
// game's cache, after a few scene ticks.
class GoldenScene : public ::testing::Test {
 protected:
  void SetUp() override {
    cache.host.images["gems.png"] = MakeImage(64, 32, [](int32_t x, int32_t y) {
      // dx is taken within the 32-pixel cell, so both cells get a disc around their own centre;
      // beyond a squared distance of 220 the pixel is transparent.
      const int32_t dx = x % 32 - 16, dy = y - 16;
      if (dx * dx + dy * dy > 220) return 0x00000000u;
      // Only the second cell is shaded. Inside the disc dx + dy is at most 20, so at most 104 is
      // added to the low byte 0x60 (96); the sum of 200 does not carry into green.
      return x < 32 ? 0xFFE04030u : 0xFF30C060u + static_cast<uint32_t>((dx + dy + 32) * 2);
    });
    cache.host.images["flag.png"] = MakeImage(30, 20, [](int32_t x, int32_t y) {
      return ((x / 5 + y / 5) % 2 == 0) ? 0xFFF0D020u : 0xFF2030A0u;
    });
    // A new font is made on each request, reading the font file from the test data. The lambda
    // uses the fixture's font services, which are declared before the cache and so outlive it.
    cache.host.fonts["test_font.txt"] = [this] {
      return new ImageFont(&fontServices, std::string(SILVA_TEST_DATA_DIR) + "/font/test_font.txt");
    };
    std::filesystem::create_directories(folder / "data");
    WriteFile(folder / "data" / "golden.xml", kScene);
    WriteFile(folder / "data" / "resources.xml", kResources);
    // Load is given just the name "golden", so the working directory is what leads it to the data
    // folder written above.
    std::filesystem::current_path(folder);
    // Set before loading, so that random numbers drawn from this seed run the same way each time.
    gEffectRandomSeed = 125423;
    ASSERT_TRUE(container.Load("golden", nullptr)) << container.GetLoadError();
    container.Reload();
    SceneObject& root = container.GetRoot();
    root.UpdateColorTree();
    root.UpdateTransformTree();
    root.PostLoadTree();
    // 37 ticks of 0.01 s bring the scene to 0.37 s; another count could change what the moving
    // objects show in the stored pictures.
    for (int i = 0; i < 37; ++i) root.UpdateTree(0.01f);
  }
  // Leaves the folder before deleting it, as some platforms refuse to remove the current
  // directory. GoogleTest calls this even when an assertion in SetUp has failed.
  void TearDown() override {
    std::filesystem::current_path(savedFolder);
    std::filesystem::remove_all(folder);
  }
  static void WriteFile(const std::filesystem::path& path, const char* text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  void DrawScene(Graphics& g) {
    g.SetColor(RgbaColor(24, 28, 36));
    // Covers the whole target, so its earlier content does not show in the picture.
    g.FillRect(0, 0, kWidth, kHeight);
    container.GetRoot().DrawTree(g);
  }

  // Taken when the fixture is constructed, before SetUp changes the directory.
  std::filesystem::path savedFolder = std::filesystem::current_path();
  // One folder per test: ctest runs the tests of this fixture side by side,
  // and one test's clean-up must not take another's scene away.
  std::filesystem::path folder =
      std::filesystem::path(SILVA_BINARY_DIR) / "test_scratch" /
      (std::string("drawables_golden_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Members are destroyed in reverse order: the container goes first, while the cache, the font
  // services and the texts still exist.
  TitleText texts;
  FakeFontServices fontServices;
  ScopedGameCache cache;
  AnimationContainer container;
};

TEST_F(GoldenScene, EveryObjectIsLoaded) {
  const struct {
    const char* id;
    int32_t type;
  } objects[] = {{"panel", 4}, {"title", 2}, {"gem", 1}, {"beyond", 1}, {"chime", 5}, {"flag", 26}};
  for (const auto& o : objects) {
    SceneObject* object = container.FindObject(o.id);
    ASSERT_NE(object, nullptr) << o.id;
    EXPECT_EQ(object->mTypeId, o.type) << o.id;
  }
  // Cell 2 of a two-column sheet lies beyond the image: nothing of it shows.
  auto* beyond = dynamic_cast<SceneSprite*>(container.FindObject("beyond"));
  ASSERT_NE(beyond, nullptr);
  // The image was found, so the empty rectangle below comes from the cell and not from a missing
  // texture.
  ASSERT_NE(beyond->mImage, nullptr);
  EXPECT_EQ(beyond->mSourceRect, IntRect());
}

TEST_F(GoldenScene, DrawnInMemory) {
  auto target = MakeImage(kWidth, kHeight, [](int32_t, int32_t) { return 0xFF000000u; });
  Graphics g(target.get());
  DrawScene(g);
  ExpectMatchesGolden(target->GetBits(), "scene_2d.png");
}

TEST_F(GoldenScene, DrawnThroughTheSoftware3DDevice) {
  D3DFixture f(platform::SurfaceFormat::Xrgb8888(), kWidth, kHeight);
  ASSERT_EQ(f.Start3D(), RESULT_OK);
  {
    // The inner block ends the Graphics object's life before the frame is presented.
    Graphics g(f.Screen());
    DrawScene(g);
  }
  ASSERT_TRUE(f.driver->Present(nullptr));
  EXPECT_EQ(gLast3DError, "");
  const auto& frame = f.presenter.GetPixels();
  ASSERT_EQ(frame.size(), static_cast<size_t>(kWidth * kHeight));
  ExpectMatchesGolden(frame.data(), "scene_3d.png");
}

}  // namespace
}  // namespace Orvo::test
