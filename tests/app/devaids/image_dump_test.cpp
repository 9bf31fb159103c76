/*
 * Runs the image dump against real folders on disk and checks what it leaves there: an HTML table
 * of images, a PNG and a JPEG thumbnail for each row, and the emptied _dump folder. Most tests
 * build small images whose byte counts can be worked out by hand, pass them through Dump and
 * compare the returned page. RowCells then cuts single rows out of that page. The folder must be
 * prepared before the dump is written, and Dump keeps that order. The remaining tests call the
 * thumbnail, measuring and folder functions directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/devaids/ImageDump.h"
#include "render/image/files/ImageLib.h"
#include "render/image/memory/MemoryImage.h"
#include "tests/app/devaids/DevAidsTestSupport.h"
#include "tests/render/display/display_fixture.h"

namespace Orvo {
namespace {

namespace fs = std::filesystem;
using devaids_test::ReadText;
using devaids_test::ScratchFolder;
using devaids_test::WriteText;

// The newline at the end is part of the text and is written through to the page, which is why
// kHeader has a line break before its closing bold tag. The two constants must be changed
// together.
const char* const kTime = "Mon Dec 14 09:30:00 2026\n";

const char* const kHeader =
    "<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT SIZE=+2><B>Mon Dec 14 09:30:00 2026\n</B></FONT><BR>\n";

// An image without a host, holding only opaque ARGB bits.
std::unique_ptr<MemoryImage> BitsImage(int32_t width, int32_t height, uint32_t color = 0xFF336699u) {
  auto image = std::make_unique<MemoryImage>(nullptr);
  // All pixels share one colour at four bytes each, so the expected sizes follow from the
  // dimensions: 10 x 10 gives 400 bytes and 5 x 5 gives 100.
  std::vector<uint32_t> bits(static_cast<size_t>(width) * static_cast<size_t>(height), color);
  image->SetBits(bits.data(), width, height, true);
  return image;
}

// The fourteen cell lines of row n ("<TR>" line excluded).
std::vector<std::string> RowCells(const std::string& html, int n) {
  size_t at = 0;
  // Runs n + 1 times, so that the position ends just behind the row mark of row n. The totals line
  // carries no such mark, so asking for a row past the last image gives an empty list.
  for (int i = 0; i <= n; ++i) {
    at = html.find("<TR>\n", at);
    if (at == std::string::npos) return {};
    // Five is the length of the row mark with its newline; the next search or the first cell
    // starts right after it.
    at += 5;
  }
  std::vector<std::string> cells;
  // Cells are split at newlines, so this depends on the dump writing one cell per line. A page
  // that ends early gives fewer than fourteen, which the callers check by size before they index
  // further.
  for (int i = 0; i < 14; ++i) {
    const size_t end = html.find('\n', at);
    if (end == std::string::npos) break;
    cells.push_back(html.substr(at, end - at));
    at = end + 1;
  }
  return cells;
}

// Prepares the folder, writes the dump and returns the page text. The check is an EXPECT because
// ASSERT macros need a function returning void, so a failed preparation is recorded and the
// writing is still tried.
std::string Dump(const ScratchFolder& folder, const std::vector<MemoryImage*>& images,
                 const TextureFigureReader& textures = nullptr) {
  EXPECT_TRUE(PrepareImageDumpFolder(folder.AsDataFolder()));
  WriteImageDump(folder.AsDataFolder(), images, textures, kTime);
  return ReadText(folder.Path() / "_dump" / "imagelist.html");
}

// The totals line has the same fourteen columns as an image row: the label, five sums, four blanks
// under the flags, three more sums and a blank under the path.
TEST(ImageDump, WithoutImagesWritesTheSkeletonWithZeroTotals) {
  ScratchFolder folder("dump_empty");
  EXPECT_EQ(Dump(folder, {}),
            std::string(kHeader) +
                "Total Image Allocation: 0 bytes<BR><TABLE BORDER=1 CELLSPACING=0 CELLPADDING=4><TD>Totals</TD>\n"
                "<TD>0</TD>\n<TD>0</TD>\n<TD>0</TD>\n<TD>0</TD>\n<TD>0</TD>\n"
                "<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n"
                "<TD>0</TD>\n<TD>0</TD>\n<TD>0</TD>\n"
                "<TD>&nbsp;</TD>\n"
                "</TABLE></CENTER></BODY></HTML>\n");
}

TEST(ImageDump, OneImageGivesOneRowItsFilesAndTheTotals) {
  ScratchFolder folder("dump_one");
  std::unique_ptr<MemoryImage> image = BitsImage(10, 10);
  // The backslash must come out unchanged in the last cell; the path is shown as stored and not
  // turned into a platform path.
  image->SetFilePath("images\\tree");
  const std::string nbsp = "<TD>&nbsp;</TD>\n";
  // Picture, size and mBits come first and the path last, which leaves ten of the fourteen cells
  // blank for an image that holds nothing but bits.
  std::string nbspTen;
  for (int i = 0; i < 10; ++i) nbspTen += nbsp;
  EXPECT_EQ(Dump(folder, {image.get()}),
            std::string(kHeader) +
                "Total Image Allocation: 400 bytes<BR><TABLE BORDER=1 CELLSPACING=0 CELLPADDING=4><TR>\n"
                "<TD><A HREF=img0000.png><IMG SRC=thumb0000.jpg WIDTH=64 HEIGHT=64></A></TD>\n"
                "<TD ALIGN=RIGHT>10 x 10<BR>400 bytes</TD>\n"
                "<TD>mBits<BR>400</TD>\n" +
                nbspTen +
                "<TD>images\\tree</TD>\n"
                "</TR>\n"
                "<TD>Totals</TD>\n"
                "<TD>400</TD>\n<TD>400</TD>\n<TD>0</TD>\n<TD>0</TD>\n<TD>0</TD>\n" +
                nbsp + nbsp + nbsp + nbsp +
                "<TD>0</TD>\n<TD>0</TD>\n<TD>0</TD>\n" + nbsp +
                "</TABLE></CENTER></BODY></HTML>\n");

  // Reads the written file back, so the test covers the picture's contents and not just its
  // presence.
  const std::unique_ptr<ImageLib::Image> png = ImageLib::ReadPngImage((folder.Path() / "_dump" / "img0000.png").string());
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->GetWidth(), 10);
  EXPECT_EQ(png->GetHeight(), 10);
  // Index 55 is column 5 of row 5 in an image 10 wide. PNG is lossless, so the colour has to match
  // exactly.
  EXPECT_EQ(png->GetBits()[55], 0xFF336699u);
  // JPEG is lossy, so only the size of the thumbnail is compared. It is 64 x 64 even though the
  // source is 10 x 10.
  const std::unique_ptr<ImageLib::Image> thumb =
      ImageLib::ReadJpegImage((folder.Path() / "_dump" / "thumb0000.jpg").string());
  ASSERT_NE(thumb, nullptr);
  EXPECT_EQ(thumb->GetWidth(), 64);
  EXPECT_EQ(thumb->GetHeight(), 64);
  EXPECT_TRUE(image->PeekBits() != nullptr) << "the listed image keeps its bits";
}

TEST(ImageDump, CellsShowEachBufferAndFlag) {
  ScratchFolder folder("dump_cells");
  // Palettised with native alpha and run-length alpha data; all four flags.
  std::unique_ptr<MemoryImage> palettised = BitsImage(10, 10, 0x80FF0000u);
  // The palette form accounts for the 1,124 bytes expected below: 100 pixels at one byte each plus
  // 256 colours at four bytes each.
  ASSERT_TRUE(palettised->ConvertToPalette());
  palettised->GetNativeAlphaData(DisplayPixelFormat());
  palettised->GetRLAlphaData();
  palettised->SetSurfaceBlitAllowed(true);
  palettised->SetAlphaFlags(true, true);
  // Textures of a named and of an unnamed format, read through a fake.
  std::unique_ptr<MemoryImage> textured = BitsImage(4, 4);
  std::unique_ptr<MemoryImage> oddTexture = BitsImage(2, 2);
  // Only the address of this variable matters: it gives the images a texture pointer that is not
  // null, while the figures come from the reader below.
  int token = 0;
  auto* grid = reinterpret_cast<TextureGrid*>(&token);  // never dereferenced
  textured->SetTextureData(grid);
  oddTexture->SetTextureData(grid);
  // Each entry holds a format number and a byte count. Format 4 is shown as R5G6B5, and format 3
  // stands for one without a name, which leaves that part of the cell blank.
  std::map<const MemoryImage*, TextureFigures> figures = {{textured.get(), {4, 2048}}, {oddTexture.get(), {3, 0}}};
  // The lookup throws for an image that is not in the map. The palettised image is missing from it
  // on purpose, so the test also fails if the reader is asked about an image without texture data.
  auto reader = [&](const MemoryImage& image) { return figures.at(&image); };

  // The images go in from smallest to largest, so the rows must come out in reverse: 2,248, then
  // 2,112, then 16 bytes.
  const std::string html = Dump(folder, {oddTexture.get(), textured.get(), palettised.get()}, reader);
  // Totals: palettised 1,124 + 1,024 + 100; textured 64 + 2,048; odd 16 + 0.
  const std::vector<std::string> first = RowCells(html, 0);
  ASSERT_EQ(first.size(), 14u);
  EXPECT_EQ(first[1], "<TD ALIGN=RIGHT>10 x 10<BR>2,248 bytes</TD>");
  // These are cells 2 to 13. The mBits cell is blank because the palettised image no longer holds
  // plain bits, and the run-length alpha takes one byte for each of the 100 pixels.
  const std::vector<std::string> expected = {
      "<TD>&nbsp;</TD>",      "<TD>Palletized<BR>1,124</TD>", "<TD>&nbsp;</TD>",       "<TD>&nbsp;</TD>",
      "<TD>Volatile</TD>",    "<TD>Forced</TD>",              "<TD>HasAlpha</TD>",     "<TD>HasTrans</TD>",
      "<TD>NativeAlpha<BR>1,024</TD>", "<TD>RLAlpha<BR>100</TD>", "<TD>&nbsp;</TD>", "<TD>&nbsp;</TD>"};
  EXPECT_EQ(std::vector<std::string>(first.begin() + 2, first.end()), expected);

  const std::vector<std::string> second = RowCells(html, 1);
  ASSERT_EQ(second.size(), 14u);
  // 4 x 4 pixels at four bytes are 64, and the reader adds 2,048, giving 2,112.
  EXPECT_EQ(second[1], "<TD ALIGN=RIGHT>4 x 4<BR>2,112 bytes</TD>");
  EXPECT_EQ(second[2], "<TD>mBits<BR>64</TD>");
  EXPECT_EQ(second[5], "<TD>Texture<BR>R5G6B5<BR>2,048</TD>");

  const std::vector<std::string> third = RowCells(html, 2);
  ASSERT_EQ(third.size(), 14u);
  // The cell depends on the texture pointer and not on the byte count; otherwise a count of 0
  // would leave it blank.
  EXPECT_EQ(third[5], "<TD>Texture<BR><BR>0</TD>") << "texture data of 0 bytes still shows";

  // 2,248 + 2,112 + 16 = 4,376. In the sums by column, mBits has 64 + 16 = 80, since the
  // palettised image adds nothing there.
  EXPECT_NE(html.find("Total Image Allocation: 4,376 bytes<BR>"), std::string::npos);
  EXPECT_NE(html.find("<TD>Totals</TD>\n<TD>4,376</TD>\n<TD>80</TD>\n<TD>1,124</TD>\n<TD>0</TD>\n<TD>2,048</TD>\n"
                      "<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n"
                      "<TD>1,024</TD>\n<TD>100</TD>\n<TD>0</TD>\n<TD>&nbsp;</TD>\n</TABLE>"),
            std::string::npos);
  // Writing the PNG and thumbnail needs the pixels of a palettised image, yet the dump must not
  // leave it converted: the palette is still there and no plain bits have appeared.
  EXPECT_NE(palettised->GetPalette(), nullptr) << "the listed image keeps its palette form";
  EXPECT_EQ(palettised->PeekBits(), nullptr);
  // Clears the made-up pointers before the images are destroyed, so that no destructor meets an
  // address that is not a texture grid.
  textured->SetTextureData(nullptr);
  oddTexture->SetTextureData(nullptr);
}

TEST(ImageDump, SurfaceImagesCountTheirSurface) {
  test::DisplayFixture display;
  ASSERT_EQ(display.Start(), RESULT_OK);
  // Declared after the fixture, so the image is destroyed before the driver it was given.
  DDImage image(display.driver.get());
  image.Create(8, 8);
  ASSERT_TRUE(image.GenerateSurface());
  // 8 x 8 pixels at four bytes each are 256. No texture reader is needed, as the image has no
  // texture data.
  EXPECT_EQ(MeasureImageMemory(image, nullptr).mSurface, 256);
}

TEST(ImageDump, LargestTotalFirstAndEqualTotalsInRegistryOrder) {
  ScratchFolder folder("dump_order");
  std::unique_ptr<MemoryImage> small = BitsImage(5, 5);
  // This image and the next both take 400 bytes and differ only in shape, so the size cell shows
  // which of the two came first.
  std::unique_ptr<MemoryImage> wide = BitsImage(20, 5);
  std::unique_ptr<MemoryImage> tall = BitsImage(5, 20);
  const std::string html = Dump(folder, {small.get(), wide.get(), tall.get()});
  EXPECT_EQ(RowCells(html, 0)[1], "<TD ALIGN=RIGHT>20 x 5<BR>400 bytes</TD>");
  EXPECT_EQ(RowCells(html, 1)[1], "<TD ALIGN=RIGHT>5 x 20<BR>400 bytes</TD>");
  EXPECT_EQ(RowCells(html, 2)[1], "<TD ALIGN=RIGHT>5 x 5<BR>100 bytes</TD>");
  // File numbers follow the sorted rows and not the order passed in: the 20 x 5 image was second
  // in the list but gets number 0000.
  EXPECT_EQ(ImageLib::ReadPngImage((folder.Path() / "_dump" / "img0000.png").string())->GetWidth(), 20);
  EXPECT_TRUE(fs::exists(folder.Path() / "_dump" / "thumb0002.jpg"));
}

TEST(ImageDump, EmptyImageGetsARowAndAThumbnailButNoPicture) {
  ScratchFolder folder("dump_empty_image");
  MemoryImage empty(nullptr);
  empty.Create(0, 0);
  std::unique_ptr<MemoryImage> other = BitsImage(3, 3);
  // The empty image is passed first but its 0 bytes sort behind the 36 of the other one, so it is
  // row 1 and its files carry the number 0001.
  const std::string html = Dump(folder, {&empty, other.get()});
  const std::vector<std::string> cells = RowCells(html, 1);
  ASSERT_EQ(cells.size(), 14u);
  // The row still links to img0001.png, although no such file is written for an image without
  // pixels.
  EXPECT_EQ(cells[0], "<TD><A HREF=img0001.png><IMG SRC=thumb0001.jpg WIDTH=64 HEIGHT=64></A></TD>");
  EXPECT_EQ(cells[1], "<TD ALIGN=RIGHT>0 x 0<BR>0 bytes</TD>");
  // Cells 6 to 9 hold the flags and are left out, so this test makes no statement about them.
  for (const size_t i : {2, 3, 4, 5, 10, 11, 12, 13}) EXPECT_EQ(cells[i], "<TD>&nbsp;</TD>") << i;
  EXPECT_TRUE(fs::exists(folder.Path() / "_dump" / "thumb0001.jpg"));
  EXPECT_FALSE(fs::exists(folder.Path() / "_dump" / "img0001.png"));
  EXPECT_TRUE(fs::exists(folder.Path() / "_dump" / "img0000.png"));
}

TEST(ImageDump, ThumbnailGivesEachSourcePixelABlock) {
  std::vector<uint32_t> bits(100);
  // Each pixel's value is its own index, so a thumbnail pixel tells which source pixel it was
  // taken from.
  for (uint32_t i = 0; i < 100; ++i) bits[i] = i;
  // The fill value is not a source index, so a place left unwritten would show up as a 101st key
  // in the map.
  std::vector<uint32_t> thumb(64 * 64, 0xDEADu);
  MakeDumpThumbnail(bits.data(), 10, 10, thumb.data());
  std::map<uint32_t, int> covered;
  for (const uint32_t p : thumb) ++covered[p];
  ASSERT_EQ(covered.size(), 100u);
  // 64 columns over 10 source pixels give widths of 6 or 7, and the same goes for the rows, so a
  // block covers 6 x 6, 6 x 7 or 7 x 7 pixels.
  for (const auto& [pixel, count] : covered) EXPECT_TRUE(count == 36 || count == 42 || count == 49) << pixel;
  // The four corners must map to the source's corners: 0, 9, 90 and 99. The last column, for
  // instance, is 63 * 10 / 64, which rounds down to 9.
  EXPECT_EQ(thumb[0], 0u);
  EXPECT_EQ(thumb[63], 9u);
  EXPECT_EQ(thumb[63 * 64], 90u);
  EXPECT_EQ(thumb[64 * 64 - 1], 99u);

  // Larger than the thumbnail: samples stay inside the source.
  std::vector<uint32_t> wide(300 * 2, 7u);
  MakeDumpThumbnail(wide.data(), 300, 2, thumb.data());
  for (const uint32_t p : thumb) ASSERT_EQ(p, 7u);

  // The buffer still holds the sevens of the call before, so the zeros prove that an empty source
  // clears the whole thumbnail without reading the null pointer.
  MakeDumpThumbnail(nullptr, 0, 0, thumb.data());
  for (const uint32_t p : thumb) ASSERT_EQ(p, 0u);
}

TEST(ImageDump, FolderIsEmptiedWithoutFollowingLinks) {
  ScratchFolder folder("dump_folder");
  const fs::path dump = folder.Path() / "_dump";
  fs::create_directories(dump / "old");
  WriteText(dump / "old" / "stale.png", "x");
  const fs::path outside = folder.Path() / "outside";
  fs::create_directories(outside);
  WriteText(outside / "keep.txt", "keep");
  // A link among the old contents: emptying the folder has to remove the link itself and leave
  // keep.txt behind it alone. This call throws where the platform refuses symbolic links, so the
  // test then fails.
  fs::create_directory_symlink(outside, dump / "link");

  EXPECT_TRUE(PrepareImageDumpFolder(folder.AsDataFolder()));
  EXPECT_TRUE(fs::is_directory(dump));
  EXPECT_TRUE(fs::is_empty(dump));
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));

  // The dump folder itself a link: the link goes, its target stays whole.
  fs::remove(dump);
  fs::create_directory_symlink(outside, dump);
  EXPECT_TRUE(PrepareImageDumpFolder(folder.AsDataFolder()));
  EXPECT_FALSE(fs::is_symlink(dump));
  EXPECT_TRUE(fs::is_directory(dump));
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));
}

TEST(ImageDump, FolderRefusesEmptyRelativeOrEscapingDataFolders) {
  ScratchFolder folder("dump_refuse");
  // The dump path is formed by appending to the data folder's text, so that text has to be
  // absolute and end in a separator.
  for (const std::string& base : {std::string(), std::string("relative/"), std::string("./"),
                                  folder.Path().string() /* no separator: "<folder>_dump" is outside */}) {
    EXPECT_FALSE(PrepareImageDumpFolder(base)) << base;
  }
  // The sibling folder that the missing separator would have produced must not have been created.
  EXPECT_FALSE(fs::exists(folder.Path().string() + "_dump"));
  // The parent step cancels "sub", so the path still ends up inside the data folder and is
  // accepted.
  EXPECT_TRUE(PrepareImageDumpFolder(folder.AsDataFolder() + "sub/../"));
  EXPECT_TRUE(fs::is_directory(folder.Path() / "_dump"));
}

}  // namespace
}  // namespace Orvo
