/*
 * Tests ImageFont from loading to drawing: which layers become active for a tag set and point
 * size, how kerning, spacing and scale enter the widths, and which blits reach the target. Fonts
 * are built from a descriptor served by FakeFontServices, or from an image strip with a plain text
 * width file. Measuring and drawing are checked against each other, with RecordingImage listing
 * the draw calls in place of real pixels. The services or the strip are declared before the font,
 * so they are destroyed after it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "../graphics/recording_image.h"
#include "core/pak/PakArchiveWriter.h"
#include "core/pak/PakInterface.h"
#include "font_test_support.h"
#include "render/graphics/Graphics.h"
#include "render/font/ImageFont.h"

namespace Orvo {
namespace {

using test::FakeFontServices;
using test::RecordingImage;
using test::ScratchFolder;
using test::WriteDescriptor;

std::vector<std::wstring> ActiveNames(ImageFont& font) {
  // Comes before reading the list, so that the names reflect the tags and point size set just
  // before.
  font.Prepare();
  std::vector<std::wstring> names;
  for (const auto& layer : font.GetActiveLayers()) names.push_back(layer->mSpec->mName);
  return names;
}

// The layers differ in their conditions: Bold needs the tag that shuts Plain out, Ranged has both
// limits, and Open has -1 as its upper limit, which means none. Base has no condition and is
// active throughout.
const wchar_t kLayeredFont[] = LR"(
SetDefaultPointSize 12;
CreateLayer Base;
LayerSetCharWidths Base ('a') (10);
CreateLayer Bold;
LayerRequireTags Bold ('BOLD');
LayerSetCharWidths Bold ('a') (20);
CreateLayer Plain;
LayerExcludeTags Plain ('bold');
CreateLayer Ranged;
LayerPointRange Ranged 10 20;
CreateLayer Open;
LayerPointRange Open 15 -1;
)";

TEST(ImageFontLayers, SelectionByTagsAndPointRange) {
  ScratchFolder folder;
  FakeFontServices services;
  ImageFont font(&services, WriteDescriptor(folder, "font.txt", kLayeredFont));
  ASSERT_TRUE(font.IsLoaded());
  EXPECT_EQ(font.GetPointSize(), 12);
  // At size 12 Ranged (10 to 20) fits and Open (from 15) does not; without the bold tag Plain is
  // in and Bold is out. Layers keep the order of the descriptor.
  EXPECT_EQ(ActiveNames(font), (std::vector<std::wstring>{L"BASE", L"PLAIN", L"RANGED"}));
  EXPECT_EQ(font.CharWidth(L'a'), 10);

  EXPECT_TRUE(font.AddTag(L"bold"));
  EXPECT_TRUE(font.HasTag(L"bold"));
  // Tags ignore case, so this is a duplicate and the false result says that nothing was added.
  EXPECT_FALSE(font.AddTag(L"Bold"));
  EXPECT_EQ(ActiveNames(font), (std::vector<std::wstring>{L"BASE", L"BOLD", L"RANGED"}));
  EXPECT_EQ(font.CharWidth(L'a'), 20);  // the widest active layer
  // Taking the tag away brings Plain back, which the size table below relies on. A second removal
  // finds nothing and returns false.
  EXPECT_TRUE(font.RemoveTag(L"BOLD"));
  EXPECT_FALSE(font.RemoveTag(L"bold"));

  // Both limits are inclusive: Ranged is in at 10 and 20 and out at 9 and 21. The row for 5000
  // shows that Open has no upper end.
  const struct {
    int32_t pointSize;
    std::vector<std::wstring> names;
  } sizes[] = {
      {9, {L"BASE", L"PLAIN"}},
      {10, {L"BASE", L"PLAIN", L"RANGED"}},
      {20, {L"BASE", L"PLAIN", L"RANGED", L"OPEN"}},
      {21, {L"BASE", L"PLAIN", L"OPEN"}},
      {5000, {L"BASE", L"PLAIN", L"OPEN"}},
  };
  for (const auto& s : sizes) {
    SCOPED_TRACE(s.pointSize);
    font.SetPointSize(s.pointSize);
    EXPECT_EQ(ActiveNames(font), s.names);
  }
}

TEST(ImageFontLayers, DescriptorThatFailsGivesAnEmptyFont) {
  ScratchFolder folder;
  FakeFontServices services;
  // The first two statements are valid and would give 'a' a width of 5. The failure in the last
  // one must still leave a font that measures 0, not 15.
  ImageFont font(&services,
                 WriteDescriptor(folder, "font.txt", L"CreateLayer A;\nLayerSetCharWidths A ('a') (5);\nOops;"));
  EXPECT_FALSE(font.IsLoaded());
  EXPECT_EQ(font.StringWidth(L"aaa"), 0);
  RecordingImage dest(50, 50);
  Graphics g(&dest);
  // Starts at -1 so that the 0 checked below must have been written by the call.
  int32_t width = -1;
  font.DrawStringLayered(&g, 0, 10, L"aaa", gColorWhite, IntRect(), nullptr, &width);
  EXPECT_EQ(width, 0);
  EXPECT_TRUE(dest.calls.empty());
}

TEST(ImageFontLayers, LanguageFolderRedirection) {
  ScratchFolder folder;
  FakeFontServices services;
  std::filesystem::create_directories(folder.File("lang"));
  WriteDescriptor(folder, "lang/font.txt", L"CreateLayer A;");
  // The setting belongs to no font, so it stays in force for later tests until it is cleared at
  // the end. The checks in between are EXPECTs, which do not leave the test early and skip that
  // reset.
  SetFontLanguageFolder(folder.File("lang") + "/");
  {
    // "loc/" or "loc\" at the start is replaced by the language folder, giving the file written
    // above.
    ImageFont slash(&services, "loc/font.txt");
    ImageFont backslash(&services, "loc\\font.txt");
    ImageFont plain(&services, folder.File("lang/font.txt"));
    // Begins with the same three letters, but no separator follows them, so it is not redirected
    // and no such file is found.
    ImageFont other(&services, "local/font.txt");
    EXPECT_TRUE(slash.IsLoaded());
    EXPECT_TRUE(backslash.IsLoaded());
    EXPECT_TRUE(plain.IsLoaded());
    EXPECT_FALSE(other.IsLoaded());
  }
  SetFontLanguageFolder("");
}

// Two glyphs of 10 x 8 lie side by side in a 20 x 8 picture. The space has a width but no
// rectangle, and 'ab' is the one kerned pair, moved 3 closer.
const wchar_t kKernedFont[] = LR"(
CreateLayer Face;
LayerSetImage Face 'glyphs.png';
LayerSetImageMap Face ('a' 'b') ((0 0 10 8) (10 0 10 8));
LayerSetCharWidths Face ('a' 'b' ' ') (10 10 4);
LayerSetAscent Face 6;
LayerSetSpacing Face 1;
LayerSetKerningPairs Face ('ab') (-3);
)";

TEST(ImageFontKerning, WidthsAndDrawnPositionsAgree) {
  ScratchFolder folder;
  FakeFontServices services;
  services.blankSizes["glyphs.png"] = {20, 8};
  ImageFont font(&services, WriteDescriptor(folder, "font.txt", kKernedFont));
  ASSERT_TRUE(font.IsLoaded());
  // The second argument is the character before. Kerning and spacing are both added to the width
  // of the later character: 'b' after 'a' is 8, and 'a' after 'b', which has no kerning, is 11.
  EXPECT_EQ(font.CharWidthKern(L'b', L'a'), 10 - 3 + 1);
  EXPECT_EQ(font.CharWidthKern(L'a', L'b'), 10 + 1);
  // The first character has nothing before it and counts its bare width: 10 + 8 = 18.
  EXPECT_EQ(font.StringWidth(L"ab"), 18);
  // Just the first step is a kerned pair; 'bb' and 'ba' add the spacing of 1 alone, giving 40.
  EXPECT_EQ(font.StringWidth(L"abba"), 10 + 8 + 11 + 11);
  EXPECT_EQ(font.StringWidth(L"a?b"), 10 + 10);  // '?' is unknown: no width, and it parts the pair
  EXPECT_EQ(font.StringWidth(L""), 0);
  EXPECT_EQ(font.GetAscent(), 6);
  EXPECT_EQ(font.GetHeight(), 8);

  // The texts cover a kerned pair, unkerned pairs, a space without a picture and an unknown
  // character, the places where drawing and measuring could drift apart.
  for (const std::wstring text : {L"ab", L"abba", L"b a", L"a?b"}) {
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    RecordingImage dest(100, 50);
    Graphics g(&dest);
    std::vector<IntRect> rects;
    int32_t width = 0;
    font.DrawStringLayered(&g, 5, 20, text, gColorWhite, IntRect(), &rects, &width);
    EXPECT_EQ(width, font.StringWidth(text));
  }
  RecordingImage dest(100, 50);
  Graphics g(&dest);
  std::vector<IntRect> rects;
  font.DrawStringLayered(&g, 5, 20, L"ab", gColorWhite, IntRect(), &rects, nullptr);
  ASSERT_EQ(rects.size(), 2u);
  // The y given to the call is the baseline: 20 minus the ascent of 6 puts the top at 14.
  EXPECT_EQ(rects[0], IntRect(5, 14, 10, 8));
  // Starts at 5 + 10 - 3 + 1 = 13, the same advance that StringWidth counts.
  EXPECT_EQ(rects[1], IntRect(13, 14, 10, 8));
  EXPECT_EQ(dest.Calls("Blit").size(), 2u);
}

TEST(ImageFontScale, ScaleTwoDoublesTheAdvancesAndBuildsAnImage) {
  ScratchFolder folder;
  FakeFontServices services;
  services.blankSizes["glyphs.png"] = {20, 8};
  ImageFont font(&services, WriteDescriptor(folder, "font.txt", kKernedFont));
  Image* original = services.entries.begin()->second->mImage;
  font.Prepare();
  ASSERT_EQ(font.GetActiveLayers().size(), 1u);
  EXPECT_EQ(font.GetActiveLayers()[0]->mImage, original);  // scale 1: the layer image itself
  EXPECT_FALSE(font.GetActiveLayers()[0]->mOwnsImage);

  font.SetScale(2.0);
  // Twice the 18 of scale 1: 20 for 'a', then 20 + 2 x (-3 + 1) = 16 for 'b'.
  EXPECT_EQ(font.StringWidth(L"ab"), 36);
  const ActiveFontLayer& layer = *font.GetActiveLayers()[0];
  EXPECT_TRUE(layer.mOwnsImage);
  ASSERT_NE(layer.mImage, nullptr);
  // Glyphs 'a' and 'b' at 20 x 16, and the blank of no size.
  EXPECT_EQ(layer.mImage->GetWidth(), 40);
  // The scaled glyphs are packed in one row: two of width 20 make 40, and 'b' begins where 'a'
  // ends.
  EXPECT_EQ(layer.mImage->GetHeight(), 16);
  EXPECT_EQ(*layer.FindScaledRect(L'b'), IntRect(20, 0, 20, 16));
  EXPECT_EQ(font.GetAscent(), 12);

  // A copy of a prepared font copies the scaled image; it shares the data.
  std::unique_ptr<Font> copy(font.Duplicate());
  auto* imageCopy = static_cast<ImageFont*>(copy.get());
  EXPECT_EQ(imageCopy->GetFontData(), font.GetFontData());
  // The original and the copy each hold a reference to one FontData. The scaled image is
  // different: a layer that owns its image must not share the pointer with another owner.
  EXPECT_EQ(font.GetFontData()->GetRefCount(), 2);
  EXPECT_NE(imageCopy->GetActiveLayers()[0]->mImage, layer.mImage);
  EXPECT_EQ(imageCopy->StringWidth(L"ab"), 36);
}

TEST(ImageFontScale, PointSizeAgainstTheLayersPointSize) {
  ScratchFolder folder;
  FakeFontServices services;
  services.blankSizes["glyphs.png"] = {20, 8};
  ImageFont font(&services,
                 WriteDescriptor(folder, "font.txt",
                                 std::wstring(kKernedFont) + L"LayerSetPointSize Face 10;\nSetDefaultPointSize 15;"));
  // The descriptor's default size becomes the font's size. Against the layer's size of 10 that
  // gives a factor of 1.5.
  EXPECT_EQ(font.GetPointSize(), 15);
  EXPECT_EQ(font.CharWidth(L'a'), 15);                     // 10 x 1.5
  EXPECT_EQ(font.CharWidthKern(L'b', L'a'), 15 - 3);       // (int)((-3 + 1) x 1.5) = -3
}

TEST(ImageFontScale, HugeScaleBuildsNoImageAndDoesNotCrash) {
  ScratchFolder folder;
  FakeFontServices services;
  services.blankSizes["glyphs.png"] = {20, 8};
  ImageFont font(&services, WriteDescriptor(folder, "font.txt", kKernedFont));
  // A 10-pixel glyph would be 10^13 pixels wide, far beyond what a 32-bit size can hold.
  font.SetScale(1e12);
  // Just the sign is checked: the true width does not fit in int32_t, and it must not wrap to
  // something negative.
  EXPECT_GT(font.StringWidth(L"ab"), 0);
  EXPECT_EQ(font.GetActiveLayers()[0]->mImage, nullptr);
  RecordingImage dest(100, 50);
  Graphics g(&dest);
  font.DrawString(&g, 0, 0, L"ab", gColorWhite, IntRect());
  // Without a layer image, drawing leaves the target untouched.
  EXPECT_TRUE(dest.calls.empty());
}

TEST(ImageFontDrawing, LayersDrawByOrderAcrossTheString) {
  ScratchFolder folder;
  FakeFontServices services;
  services.blankSizes["glyphs.png"] = {20, 8};
  // Shadow takes over the glyphs and widths of Face. Its base order of -1 places it before Face,
  // although it comes later in the descriptor.
  ImageFont font(&services, WriteDescriptor(folder, "font.txt", std::wstring(kKernedFont) + LR"(
CreateLayerFrom Shadow Face;
LayerSetBaseOrder Shadow -1;
LayerSetColorMult Shadow (0, 0, 0, 0.5);
LayerSetOffset Shadow (1, 1);
LayerSetDrawMode Shadow 1;
)"));
  RecordingImage dest(100, 50);
  Graphics g(&dest);
  g.SetColor(RgbaColor(200, 100, 50, 255));
  g.SetDrawMode(0);
  font.DrawString(&g, 0, 10, L"aba", RgbaColor(200, 100, 50, 255), IntRect());
  const auto blits = dest.Calls("Blit");
  // Three characters in two layers.
  ASSERT_EQ(blits.size(), 6u);
  // The order holds across the whole string: the shadows of all three characters come first, then
  // the three faces, so no shadow covers a neighbouring glyph. The shadow multiplies the text
  // colour by 0 and halves its alpha, 255 x 0.5 cut to 127.
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(blits[k].color, RgbaColor(0, 0, 0, 127)) << k;  // every shadow first
    EXPECT_EQ(blits[k].drawMode, 1);
    EXPECT_EQ(blits[k + 3].color, RgbaColor(200, 100, 50, 255)) << k;
    EXPECT_EQ(blits[k + 3].drawMode, 0);
  }
  // Blits 0 and 3 are the same 'a' in both layers, apart by the Shadow offset of (1, 1).
  EXPECT_EQ(blits[0].x, blits[3].x + 1);
  EXPECT_EQ(blits[0].y, blits[3].y + 1);
  // The Graphics state is left as it was.
  EXPECT_EQ(g.GetColor(), RgbaColor(200, 100, 50, 255));
  // Shadow drew with mode 1, so 0 here shows that the caller's mode was put back.
  EXPECT_EQ(g.GetDrawMode(), 0);
  EXPECT_FALSE(g.GetColorizeImages());
}

TEST(ImageFontDrawing, TheCommandPoolLimitsOneString) {
  ScratchFolder folder;
  FakeFontServices services;
  services.blankSizes["glyphs.png"] = {20, 8};
  ImageFont font(&services, WriteDescriptor(folder, "font.txt", kKernedFont));
  RecordingImage dest(100, 50);
  Graphics g(&dest);
  int32_t width = 0;
  // 5000 characters are more than one call queues; the rest are neither drawn nor counted in the
  // width.
  font.DrawStringLayered(&g, 0, 10, std::wstring(5000, L'a'), gColorWhite, IntRect(), nullptr, &width);
  EXPECT_EQ(width, 4096 * 11);  // every queued glyph has a next character: advance 10, spacing 1
  // An upper limit and not an exact number, as most of these positions lie beyond the 100-pixel
  // target.
  EXPECT_LE(dest.Calls("Blit").size(), 4096u);
  // An empty string must overwrite the large width left by the call before.
  font.DrawStringLayered(&g, 0, 10, L"", gColorWhite, IntRect(), nullptr, &width);
  EXPECT_EQ(width, 0);
}

TEST(ImageFontPlainText, StripWithWidthFile) {
  ScratchFolder folder;
  MemoryImage strip;
  strip.Create(30, 10);
  {
    // The first line gives the width of the space and the ascent, the following ones a character
    // and its width. The inner block closes the file so that its contents are on disk when the
    // font reads it.
    std::ofstream out(folder.File("widths.txt"));
    out << "5 8\na 10\nb 20\n";
  }
  ImageFont font(&strip, folder.File("widths.txt"));
  ASSERT_TRUE(font.IsLoaded());
  // 10 + 20 + 5: this kind of font adds no spacing between characters.
  EXPECT_EQ(font.StringWidth(L"ab "), 35);
  EXPECT_EQ(font.StringWidth(L"AB"), 30);  // upper case drawn with the lower-case glyphs
  EXPECT_EQ(font.GetAscent(), 8);
  // Taken from the strip, which is 10 high, and not from the width file.
  EXPECT_EQ(font.GetHeight(), 10);
  const FontLayerSpec& layer = font.GetFontData()->GetLayers().front();
  // Glyphs are cut from the strip from left to right in the order of the file, so 'b' starts at
  // 10, after the width of 'a'.
  EXPECT_EQ(layer.FindGlyph(L'b')->mImageRect, IntRect(10, 0, 20, 10));

  ImageFont missing(&strip, folder.File("nowhere.txt"));
  EXPECT_FALSE(missing.IsLoaded());
  EXPECT_EQ(missing.StringWidth(L"a"), 0);
}

// The width file is found through the file layer, like the strip beside it:
// inside an archive as well as loose. An empty file is a font without glyphs.
TEST(ImageFontPlainText, WidthFileInsideAnArchive) {
  ScratchFolder folder;
  const std::string text = "5 8\na 10\n";
  std::vector<uint8_t> archive;
  ASSERT_TRUE(BuildPakArchive({{"fonts\\packed.txt", std::vector<uint8_t>(text.begin(), text.end()), 0},
                               {"fonts\\empty.txt", {}, 0}},
                              archive));
  {
    // Closed at the end of the block, before the archive is opened for reading.
    std::ofstream out(folder.File("fonts.pak"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
  }
  PakInterface pak;
  // The fonts below receive a file name and no reference to pak, so the archive has to be added
  // before they are made.
  ASSERT_TRUE(pak.AddArchive(folder.File("fonts.pak").c_str()));
  MemoryImage strip;
  strip.Create(10, 10);

  ImageFont packed(&strip, "fonts\\packed.txt");
  ASSERT_TRUE(packed.IsLoaded());
  // 10 + 5 + 10, with the widths read from the archive.
  EXPECT_EQ(packed.StringWidth(L"a a"), 25);
  EXPECT_EQ(packed.GetAscent(), 8);

  ImageFont empty(&strip, "fonts\\empty.txt");
  // Differs from a missing width file, which leaves the font not loaded: here the file was found
  // and merely holds no glyphs, so the text measures 0.
  EXPECT_TRUE(empty.IsLoaded());
  EXPECT_EQ(empty.StringWidth(L"a"), 0);
}

}  // namespace
}  // namespace Orvo
