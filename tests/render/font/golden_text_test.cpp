// A line of text in the fixture bitmap font and in a system font, rendered
// into a memory image and compared with stored pictures. Set
// SILVA_UPDATE_GOLDEN=1 to rewrite the pictures after an intended change.

#include <gtest/gtest.h>

#include <cstdlib>

#include "font_test_support.h"
#include "render/graphics/Graphics.h"
#include "render/font/ImageFont.h"
#include "render/font/SysFont.h"

namespace Orvo {
namespace {

using test::FakeFontServices;

const std::string kDataDir = std::string(SILVA_TEST_DATA_DIR) + "/font/";

bool UpdateGoldens() {
  const char* flag = std::getenv("SILVA_UPDATE_GOLDEN");
  return flag != nullptr && std::string(flag) == "1";
}

// Zero tolerance: every pixel must match.
void ExpectMatchesGolden(MemoryImage& image, const std::string& goldenName) {
  const std::string path = kDataDir + goldenName;
  if (UpdateGoldens()) test::WritePam(path, image);
  std::unique_ptr<MemoryImage> golden = test::ReadPam(path);
  ASSERT_NE(golden, nullptr) << "missing golden picture " << path;
  ASSERT_EQ(golden->GetWidth(), image.GetWidth());
  ASSERT_EQ(golden->GetHeight(), image.GetHeight());
  const uint32_t* want = golden->GetBits();
  const uint32_t* got = image.GetBits();
  int differing = 0;
  for (size_t p = 0; p < image.GetPixelCount(); ++p) {
    if (want[p] != got[p]) {
      if (differing < 5) {
        ADD_FAILURE() << "pixel (" << p % image.GetWidth() << ", " << p / image.GetWidth() << "): " << std::hex
                      << got[p] << " instead of " << want[p];
      }
      ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
  if (differing != 0) test::WritePam(std::string(SILVA_BINARY_DIR) + "/" + goldenName, image);
}

std::unique_ptr<MemoryImage> Background(int32_t width, int32_t height) {
  auto image = std::make_unique<MemoryImage>();
  image->Create(width, height);
  uint32_t* bits = image->GetBits();
  for (size_t p = 0; p < image->GetPixelCount(); ++p) bits[p] = 0xFF203050u;
  image->BitsChanged();
  return image;
}

TEST(GoldenText, BitmapFontLine) {
  FakeFontServices services;
  ImageFont font(&services, kDataDir + "test_font.txt");
  ASSERT_TRUE(font.IsLoaded()) << (services.errors.empty() ? "" : services.errors[0]);
  EXPECT_TRUE(services.errors.empty());
  const std::wstring text = L"Hello Silvaquen!";

  std::unique_ptr<MemoryImage> image = Background(104, 14);
  Graphics g(image.get());
  g.SetFont(&font);
  g.SetColor(RgbaColor(255, 230, 120, 255));
  g.DrawString(text, 3, 10);
  // The width drawn is the width measured.
  int32_t drawn = 0;
  Graphics measure(nullptr);
  font.DrawStringLayered(&measure, 0, 0, text, gColorWhite, IntRect(), nullptr, &drawn);
  EXPECT_EQ(drawn, font.StringWidth(text));
  ExpectMatchesGolden(*image, "golden_bitmap_text.pam");
}

TEST(GoldenText, SystemFontLine) {
  // The golden picture was made with Liberation Sans Regular (Debian package
  // fonts-liberation) through FreeType; "Arial" is pinned to it.
  SysFont font("Arial", 12, false, false, false);
  ASSERT_NE(font.GetFontFile().find("LiberationSans-Regular"), std::string::npos)
      << "the golden picture needs Liberation Sans, got " << font.GetFontFile();
  std::unique_ptr<MemoryImage> image = Background(150, 24);
  Graphics g(image.get());
  g.SetFont(&font);
  g.SetColor(RgbaColor(255, 230, 120, 255));
  g.DrawString(L"Hello Silvaquen!", 4, 18);
  ExpectMatchesGolden(*image, "golden_system_text.pam");
}

}  // namespace
}  // namespace Orvo
