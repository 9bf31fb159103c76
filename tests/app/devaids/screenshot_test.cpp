/*
 * Checks how screenshots are numbered and that the saved PNG shows what is on the draw surface.
 * The numbering test uses plain text files with image names, since only the names count. The
 * writing test fills a real surface with raw pixel values, takes two shots and reads the first one
 * back, once for each pixel format.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/devaids/Screenshot.h"
#include "render/image/files/ImageLib.h"
#include "tests/app/devaids/DevAidsTestSupport.h"
#include "tests/render/display/display_fixture.h"

namespace Orvo {
namespace {

namespace fs = std::filesystem;
using devaids_test::ScratchFolder;
using devaids_test::WriteText;

TEST(Screenshot, NumberFollowsTheLargestNumberedImage) {
  struct Case {
    const char* mName;
    std::vector<const char*> mFiles;
    int32_t mNext;
  };
  // The next number is the largest one found plus one, never below 1. The digits are read up to
  // the first other character, so image7x.png counts as 7 and gives 8. The extension may be in
  // either case, but IMAGE40.PNG is passed over because of its upper-case prefix.
  const Case cases[] = {
      {"empty folder", {}, 1},
      {"gaps are not filled", {"image3.png", "image10.png"}, 11},
      {"other names are ignored", {"imageX.png", "shot.png", "image12.jpg", "IMAGE40.PNG"}, 1},
      {"a negative number does not lower the start", {"image-5.png"}, 1},
      {"digits before other text count", {"image7x.png", "image2.png"}, 8},
      {"the extension's case does not matter", {"image4.PNG"}, 5},
  };
  for (const Case& c : cases) {
    ScratchFolder folder("screenshot_numbers");
    for (const char* file : c.mFiles) WriteText(folder.Path() / file, "x");
    EXPECT_EQ(NextScreenshotNumber(folder.AsDataFolder()), c.mNext) << c.mName;
  }
  // A folder that cannot be listed counts as empty and does not raise an error.
  EXPECT_EQ(NextScreenshotNumber("/nonexistent/devaids/folder/"), 1);
}

TEST(Screenshot, WithoutDriverOrDrawSurfaceNothingIsWritten) {
  ScratchFolder folder("screenshot_none");
  EXPECT_EQ(WriteScreenshot(nullptr, folder.AsDataFolder()), "");
  test::DisplayFixture display;  // never started: no draw surface
  EXPECT_EQ(WriteScreenshot(display.driver.get(), folder.AsDataFolder()), "");
  // Not even the folder for the screenshots may be created when there is nothing to save.
  EXPECT_FALSE(fs::exists(folder.Path() / "_screenshots"));
}

TEST(Screenshot, WritesTheScreenAsNumberedPngFiles) {
  // Raw pixels of a yellow screen with a blue block, and what they read as.
  struct Case {
    const char* mName;
    platform::SurfaceFormat mFormat;
    uint32_t mYellow;
    uint32_t mBlue;
  };
  // The colours are chosen to survive 16 bits: 0xFFE0 has red 31 and green 63, which shifted up to
  // eight bits are 0xF8 and 0xFC. Both formats therefore read back as the same values.
  const Case cases[] = {{"32-bit", platform::SurfaceFormat::Xrgb8888(), 0x00F8FC00u, 0x000000F8u},
                        {"16-bit", platform::SurfaceFormat::Rgb565(), 0xFFE0u, 0x001Fu}};
  for (const Case& c : cases) {
    ScratchFolder folder("screenshot_write");
    test::DisplayFixture display(c.mFormat, 64, 48);
    ASSERT_EQ(display.Start(), RESULT_OK) << c.mName;
    platform::DisplaySurface* drawSurface = display.driver->GetDrawSurface();
    ASSERT_NE(drawSurface, nullptr);
    drawSurface->FillRaw(nullptr, c.mYellow);
    // Left, top, right, bottom, with the last two outside the block: it covers columns 10 to 14
    // and rows 20 to 23.
    const platform::SurfaceRect block{10, 20, 15, 24};
    drawSurface->FillRaw(&block, c.mBlue);

    // Two shots in a row show that the second finds the first one's file and takes the next
    // number.
    const std::string first = WriteScreenshot(display.driver.get(), folder.AsDataFolder());
    const std::string second = WriteScreenshot(display.driver.get(), folder.AsDataFolder());
    EXPECT_EQ(fs::path(first), folder.Path() / "_screenshots" / "image1.png") << c.mName;
    EXPECT_EQ(fs::path(second), folder.Path() / "_screenshots" / "image2.png") << c.mName;
    EXPECT_EQ(display.driver->GetDrawSurface(), drawSurface) << "the driver gets its draw surface back";

    const std::unique_ptr<ImageLib::Image> shot = ImageLib::ReadPngImage(first);
    ASSERT_NE(shot, nullptr) << c.mName;
    ASSERT_EQ(shot->GetWidth(), 64);
    ASSERT_EQ(shot->GetHeight(), 48);
    // The raw pixel has no alpha, and the saved one must be opaque.
    EXPECT_EQ(shot->GetBits()[0], 0xFFF8FC00u) << c.mName;
    // The first and last pixel inside the block, then the one just below it, which is yellow
    // again. An error of one in the row or column handling would show here.
    EXPECT_EQ(shot->GetBits()[20 * 64 + 10], 0xFF0000F8u) << c.mName;
    EXPECT_EQ(shot->GetBits()[23 * 64 + 14], 0xFF0000F8u) << c.mName;
    EXPECT_EQ(shot->GetBits()[24 * 64 + 14], 0xFFF8FC00u) << c.mName;
    display.driver->ReleaseSurfaces();
  }
}

}  // namespace
}  // namespace Orvo
