/*
 * Packs one picture of each kind into an archive, registers it and loads the pictures back through
 * ReadImage by name. The names differ from the stored ones in case and slash direction, and leave
 * out the extension.
 */
#include <gtest/gtest.h>

#include "core/pak/PakArchiveWriter.h"
#include "core/pak/PakFileApi.h"
#include "core/pak/PakInterface.h"
#include "imagefile_fixtures.h"
#include "render/image/files/ImageLib.h"

namespace imagefile_test {
namespace {

// Pictures inside an archive load by the same names as loose files; no
// loose copies exist here.
TEST(ImageFilePakTest, EveryFormatReadsFromTheArchive) {
  ASSERT_TRUE(ImageLib::LoadJpeg2000Codec());
  ScratchDir dir;
  WritePng(dir.Path("p.png"), {2, 1, 8, 6, false, {1, 2, 3, 4, 5, 6, 7, 8}, {}, {}});
  // The alpha file: blue bytes 0x40 and 0xC0.
  WritePng(dir.Path("alpha.png"), {2, 1, 8, 2, false, {0, 0, 0x40, 0, 0, 0xC0}, {}, {}});
  GifSpec gif;
  gif.width = 3;
  gif.globalTable = {0, 0xFF0000, 0x00FF00, 0x0000FF};
  gif.data = GifLzw({1, 2, 3}, 2);

  std::vector<PakWriterEntry> entries = {
      {"DATA\\IMG\\PIC.PNG", ReadBytes(dir.Path("p.png")), 0},
      {"DATA\\IMG\\_PIC.PNG", ReadBytes(dir.Path("alpha.png")), 0},
      {"data\\img\\shape.tga", MakeTga(4, 1, 24, 0x20, Bytes(12, 9)), 0},
      {"data\\img\\photo.jpg", MakeJpeg(5, 1, 3, Bytes(15, 100)), 0},
      {"data\\img\\anim.gif", MakeGif(gif), 0},
      {"data\\img\\deep.j2k", MakeJpeg2000(6, 1, 3, Bytes(18, 50), false), 0},
  };
  Bytes archive;
  ASSERT_TRUE(BuildPakArchive(entries, archive));
  WriteBytes(dir.Path("test.pak"), archive);

  // Constructing this makes it the interface that GetPakInterface returns, so it has to live until
  // the last read below.
  PakInterface pak;
  ASSERT_EQ(GetPakInterface(), &pak);
  ASSERT_TRUE(pak.AddArchive(dir.Path("test.pak").c_str()));

  std::unique_ptr<ImageLib::Image> image = ImageLib::ReadImage("data/img/pic", true);
  ASSERT_NE(image, nullptr);
  // The alpha bytes 4 and 8 of the picture give way to the blue bytes of the "_" entry, so
  // 0x04010203 becomes 0x40010203.
  EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{0x40010203, 0xC0050607}));

  // Every width is different, so a match shows that the right entry was decoded.
  const struct {
    const char* name;
    int width;
  } cases[] = {{"DATA\\IMG\\SHAPE", 4}, {"data\\img\\photo", 5}, {"data/img/anim", 3}, {"data/img/deep", 6}};
  for (const auto& c : cases) {
    image = ImageLib::ReadImage(c.name, false);
    ASSERT_NE(image, nullptr) << c.name;
    EXPECT_EQ(image->GetWidth(), c.width) << c.name;
  }
}

}  // namespace
}  // namespace imagefile_test
