/*
 * Pins down how ReadImage turns a name into a file and how it merges a separate alpha file. The
 * fixture writes small pictures into a scratch folder, and the tests load them and compare width
 * or pixels. The JPEG 2000 codec and the alpha colour are global state, so the fixture sets the
 * one before each test and restores the other after it.
 */
#include <gtest/gtest.h>

#include <map>

#include "imagefile_fixtures.h"
#include "render/image/files/ImageLib.h"

namespace imagefile_test {
namespace {

class ReadImageTest : public ::testing::Test {
 protected:
  void SetUp() override { ImageLib::LoadJpeg2000Codec(); }
  void TearDown() override { ImageLib::gAlphaImageColor = 0xFFFFFF; }

  // Each format's fixture has its own width, so the width tells which file loaded.
  static int WidthOf(const std::string& ext) {
    static const std::map<std::string, int> widths = {{".png", 1}, {".tga", 2}, {".jpg", 3},
                                                      {".gif", 4}, {".j2k", 5}, {".jp2", 6}};
    // An extension missing from the table throws here, so a new format needs an entry of its own.
    return widths.at(ext);
  }

  void MakeFile(const std::string& pathNoExt, const std::string& ext) {
    const int w = WidthOf(ext);
    const std::string path = pathNoExt + ext;
    // WritePng does not create folders, unlike WriteBytes, so it is done here for all formats.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (ext == ".png") {
      WritePng(path, {w, 1, 8, 6, false, Bytes(static_cast<size_t>(w) * 4, 0x80), {}, {}});
    } else if (ext == ".tga") {
      WriteBytes(path, MakeTga(w, 1, 24, 0x20, Bytes(static_cast<size_t>(w) * 3, 0x40)));
    } else if (ext == ".jpg") {
      WriteBytes(path, MakeJpeg(w, 1, 3, Bytes(static_cast<size_t>(w) * 3, 0x40)));
    } else if (ext == ".gif") {
      GifSpec g;
      g.width = w;
      g.globalTable = {0x102030, 0x405060, 0, 0};
      // Every pixel uses index 1. The spare table entries bring the count to 4, a power of two as
      // the format demands.
      g.data = GifLzw(Bytes(static_cast<size_t>(w), 1), 2);
      WriteBytes(path, MakeGif(g));
    } else {
      // Both remaining extensions end up here: ".jp2" gets the full file format and ".j2k" the
      // bare code stream.
      WriteBytes(path, MakeJpeg2000(w, 1, 3, Bytes(static_cast<size_t>(w) * 3, 0x40), ext == ".jp2"));
    }
  }

  ScratchDir mDir;
};

TEST_F(ReadImageTest, FormatsAreTriedInOrderOnTheBaseName) {
  struct Case {
    std::vector<std::string> present;
    std::string asked;  // appended to the base path
    std::string expected;  // extension of the file that loads; empty: none
  };
  const Case cases[] = {
      {{".jpg"}, "", ".jpg"},
      {{".png", ".jpg"}, "", ".png"},
      {{".tga", ".jpg"}, "", ".tga"},
      {{".gif", ".j2k", ".jp2"}, "", ".gif"},
      {{".j2k", ".jp2"}, "", ".j2k"},
      {{".jp2"}, "", ".jp2"},
      // PNG is tried only for ".png" or no extension.
      {{".png"}, ".gif", ""},
      {{".jpg"}, ".gif", ".jpg"},
      {{".png", ".jpg"}, ".gif", ".jpg"},
      {{".png"}, ".PnG", ".png"},
      {{".tga", ".jpg"}, ".png", ".tga"},
      // ".jpg", ".tga" and unknown extensions look only for ".tga" and ".jpg".
      {{".gif"}, ".jpg", ""},
      {{".png"}, ".tga", ""},
      {{".tga"}, ".jpg", ".tga"},
      {{".jpg"}, ".bmp", ".jpg"},
      {{".png", ".gif", ".j2k"}, ".bmp", ""},
      {{".j2k"}, ".jp2", ""},
      {{".jp2"}, ".JP2", ".jp2"},
      {{".gif"}, ".gif", ".gif"},
      {{}, "", ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case has a numbered folder of its own, so files from earlier cases cannot be picked up.
    const std::string base = mDir.Path("case" + std::to_string(n++) + "/pic");
    for (const std::string& ext : c.present) MakeFile(base, ext);
    std::unique_ptr<ImageLib::Image> image = ImageLib::ReadImage(base + c.asked, false);
    if (c.expected.empty()) {
      // The case that names no files has no folder either, so a missing folder must give null as
      // well.
      EXPECT_EQ(image, nullptr) << base << c.asked;
    } else {
      ASSERT_NE(image, nullptr) << base << c.asked;
      EXPECT_EQ(image->GetWidth(), WidthOf(c.expected)) << base << c.asked;
    }
  }
}

// If the dot in "v1.0" counted, the name would seem to have an unknown extension, and the PNG
// would not be tried.
TEST_F(ReadImageTest, DotInFolderNameIsNoExtension) {
  const std::string base = mDir.Path("v1.0/pic");
  MakeFile(base, ".png");
  std::unique_ptr<ImageLib::Image> image = ImageLib::ReadImage(base, false);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetWidth(), WidthOf(".png"));
}

TEST_F(ReadImageTest, JpegTwoThousandNeedsTheCodecSwitchedOn) {
  const std::string base = mDir.Path("pic");
  MakeFile(base, ".j2k");
  // The same file is asked for with the codec off and then on, so only the switch can explain the
  // difference.
  ImageLib::FreeJpeg2000Codec();
  EXPECT_EQ(ImageLib::ReadImage(base, false), nullptr);
  ASSERT_TRUE(ImageLib::LoadJpeg2000Codec());
  EXPECT_NE(ImageLib::ReadImage(base, false), nullptr);
}

// RGBA bytes of one row, from 0xAARRGGBB words.
Bytes RgbaRow(const std::vector<uint32_t>& argb) {
  Bytes row;
  for (uint32_t p : argb) {
    // PNG wants red, green, blue, alpha: 0x80445566 becomes 44 55 66 80.
    row.insert(row.end(), {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
                           static_cast<uint8_t>(p >> 24)});
  }
  return row;
}

void WriteRowPng(const std::string& path, const std::vector<uint32_t>& argb) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder);
  // One row high, with one pixel for each word, so the vector's length is the width.
  WritePng(path, {static_cast<int>(argb.size()), 1, 8, 6, false, RgbaRow(argb), {}, {}});
}

TEST_F(ReadImageTest, AlphaFileOfTheSameSizeGivesTheAlpha) {
  WriteRowPng(mDir.Path("sub/pic.png"), {0xFF112233, 0x80445566, 0x00778899});
  // The blue byte of the "_" file counts; its other channels do not.
  WriteRowPng(mDir.Path("sub/_pic.png"), {0xFFFFFF00, 0x00000040, 0x12345699});
  std::unique_ptr<ImageLib::Image> image = ImageLib::ReadImage(mDir.Path("sub/pic.png"), true);
  ASSERT_NE(image, nullptr);
  // The second pixel's alpha 0x80 is replaced by 0x40, the blue byte of the other file, and its
  // colour 445566 stays. The first goes from opaque to 0 in the same way.
  EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{0x00112233, 0x40445566, 0x99778899}));

  // Without merging, the "_" file is not read.
  image = ImageLib::ReadImage(mDir.Path("sub/pic.png"), false);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{0xFF112233, 0x80445566, 0x00778899}));
}

TEST_F(ReadImageTest, AlphaFileOfAnotherSizeLeavesTheAlpha) {
  WriteRowPng(mDir.Path("pic.png"), {0xFF112233, 0x80445566});
  // Three pixels against two. Their blue is 0, so a merge by mistake would show as alpha 0.
  WriteRowPng(mDir.Path("_pic.png"), {0xFF000000, 0xFF000000, 0xFF000000});
  std::unique_ptr<ImageLib::Image> image = ImageLib::ReadImage(mDir.Path("pic.png"), true);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{0xFF112233, 0x80445566}));
}

TEST_F(ReadImageTest, OnlyTheAlphaFileGivesTheAlphaColourWithItsRamp) {
  // A grey ramp, asked for by its base name.
  WriteRowPng(mDir.Path("_ramp.png"), {0xFF000000, 0xFF404040, 0xFF808080, 0xFFFFFFFF});
  std::unique_ptr<ImageLib::Image> image = ImageLib::ReadImage(mDir.Path("ramp"), true);
  ASSERT_NE(image, nullptr);
  // Each pixel takes its alpha from the blue byte and its colour from gAlphaImageColor, white by
  // default: 0x40 gives 0x40FFFFFF.
  EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{0x00FFFFFF, 0x40FFFFFF, 0x80FFFFFF, 0xFFFFFFFF}));

  // The colour is applied during the load, so the file is read again to see the change.
  ImageLib::gAlphaImageColor = 0x123456;
  image = ImageLib::ReadImage(mDir.Path("ramp"), true);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{0x00123456, 0x40123456, 0x80123456, 0xFF123456}));
}

TEST_F(ReadImageTest, AlphaPathWithoutFolderStartsWithTheUnderscore) {
  const std::filesystem::path old = std::filesystem::current_path();
  // Bare names are looked up in the current folder, so the scratch folder has to become that one.
  std::filesystem::current_path(mDir.Path(""));
  WriteRowPng("_solo.png", {0xFF202020});
  std::unique_ptr<ImageLib::Image> image = ImageLib::ReadImage("solo.png", true);
  // Comes before the checks, because a failed ASSERT leaves the test at once and the process would
  // stay in a folder that is about to be deleted.
  std::filesystem::current_path(old);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{0x20FFFFFF}));
}

TEST_F(ReadImageTest, NothingFoundIsNull) {
  // With merging on, neither the picture nor its "_" file exists, and the result must still be
  // null.
  EXPECT_EQ(ImageLib::ReadImage(mDir.Path("missing"), true), nullptr);
  EXPECT_EQ(ImageLib::ReadImage(mDir.Path("missing.png"), false), nullptr);
}

}  // namespace
}  // namespace imagefile_test
