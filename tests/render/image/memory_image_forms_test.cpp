/*
 * Exercises an image that can hold the same pixels in several forms: ARGB words, a palette with
 * indices, premultiplied data in the display's format, run lengths and textures. The tests move an
 * image from one form to another and check which forms exist afterwards and whether the pixels
 * survive. A fake services object plays the display and counts the calls it gets. It is declared
 * before the images, so it is destroyed after them and is still there when they unregister.
 */
#include <gtest/gtest.h>

#include <vector>

#include "memory_image_fake_services.h"
#include "render/image/memory/MemoryImage.h"

namespace Orvo {
namespace {

using testing::FakeImageServices;
using testing::Fill;

// Reading is not neutral. GetBits rebuilds the ARGB words if they are gone and drops a palette in
// doing so, so checks on PeekBits, GetPalette or GetIndices that concern the earlier state must
// come before this call.
std::vector<uint32_t> Pixels(MemoryImage& image) {
  const uint32_t* bits = image.GetBits();
  return std::vector<uint32_t>(bits, bits + image.GetPixelCount());
}

TEST(MemoryImageTest, RegistersForItsWholeLife) {
  FakeImageServices services;
  {
    MemoryImage a(&services);
    // A copy has to register under its own address and does not inherit the entry of its source,
    // hence two entries.
    MemoryImage b(a);
    EXPECT_EQ(services.registered.size(), 2u);
    EXPECT_TRUE(services.registered.count(&b));
  }
  EXPECT_TRUE(services.registered.empty());
  MemoryImage orphan(nullptr);  // no services installed: works without them
  orphan.Create(2, 2);
  EXPECT_NE(orphan.GetBits(), nullptr);
}

// The buffer is one word longer than the pixel count, and the guard sits at index width x height:
// 0 for an empty image, 6 for 3 x 2. GetBits is therefore not null even without pixels.
TEST(MemoryImageTest, BitsEndInTheGuardWord) {
  FakeImageServices services;
  MemoryImage image(&services);
  image.Create(0, 0);
  ASSERT_NE(image.GetBits(), nullptr);
  EXPECT_EQ(image.GetBits()[0], MemoryImage::kGuardWord);

  image.Create(3, 2);
  EXPECT_EQ(image.GetBits()[6], MemoryImage::kGuardWord);
  const uint32_t px[6] = {1, 2, 3, 4, 5, 6};
  image.SetBits(px, 3, 2, false);
  EXPECT_EQ(image.GetBits()[6], MemoryImage::kGuardWord);
  EXPECT_EQ(Pixels(image), std::vector<uint32_t>({1, 2, 3, 4, 5, 6}));
}

TEST(MemoryImageTest, NegativeSizesAreEmpty) {
  FakeImageServices services;
  MemoryImage image(&services);
  image.Create(-5, 7);
  EXPECT_EQ(image.GetWidth(), 0);
  EXPECT_EQ(image.GetPixelCount(), 0u);
  EXPECT_EQ(image.GetBits()[0], MemoryImage::kGuardWord);
  // One negative side is enough to make the image empty, and the null pointer is then accepted
  // because there is nothing to copy.
  image.SetBits(nullptr, 4, -1, true);
  EXPECT_EQ(image.GetPixelCount(), 0u);
}

TEST(MemoryImageTest, SetBitsWithItsOwnBitsChangesNothing) {
  FakeImageServices services;
  MemoryImage image(&services);
  Fill(image, 2, 1, {0xFF000000u, 0xFF000000u});
  // Fill leaves the bits marked as changed. Without this commit the last check could not tell
  // whether SetBits had set the mark.
  image.CommitBits();
  const int32_t counter = image.GetChangeCounter();
  image.SetBits(image.GetBits(), 2, 1, false);
  EXPECT_EQ(image.GetChangeCounter(), counter);
  EXPECT_FALSE(image.AreBitsChanged());
}

// The scan keeps two facts apart: a pixel with alpha 0 means transparency, one with alpha between
// 0 and 255 means alpha. The first picture has only 0x80 and so only the second flag; clearing
// pixel 0 adds the first.
TEST(MemoryImageTest, CommitScansAlphaUnlessFlagsAreExplicit) {
  FakeImageServices services;
  MemoryImage image(&services);
  Fill(image, 3, 1, {0xFF000000u, 0x80000000u, 0xFF000000u});
  image.CommitBits();
  EXPECT_FALSE(image.HasTransparency());
  EXPECT_TRUE(image.HasAlpha());

  image.GetBits()[0] = 0;
  // A write through the pointer is not noticed by the image, so the change has to be announced
  // before the commit.
  image.BitsChanged();
  image.CommitBits();
  EXPECT_TRUE(image.HasTransparency());

  // From here on the commit must leave the flags alone: both stay false although pixel 1 still has
  // alpha 0x80 and pixel 2 becomes fully transparent.
  image.SetAlphaFlags(false, false);
  image.GetBits()[2] = 0;
  image.BitsChanged();
  image.CommitBits();
  EXPECT_FALSE(image.HasTransparency());
  EXPECT_FALSE(image.HasAlpha());

  MemoryImage empty(&services);  // neither bits nor palette
  empty.BitsChanged();
  empty.CommitBits();
  EXPECT_TRUE(empty.HasTransparency());
  EXPECT_FALSE(empty.HasAlpha());
}

// Each byte tells how many pixels of the same kind follow in the row, itself included. There are
// three kinds: alpha 0, alpha 255 and anything between. In the second row alpha 0x01 and 0xFE
// differ but are both partial, so they form one run, 2 then 1.
TEST(MemoryImageTest, RunLengthAlphaCountsDownEachRun) {
  FakeImageServices services;
  MemoryImage image(&services);
  Fill(image, 6, 2,
       {0x00000000u, 0x00FFFFFFu, 0xFF000000u, 0xFF123456u, 0xFFFFFFFFu, 0x80000000u,  //
        0x01000000u, 0xFE000000u, 0x00000000u, 0xFF000000u, 0xFF000000u, 0x00000000u});
  const uint8_t* runs = image.GetRLAlphaData();
  EXPECT_EQ(std::vector<uint8_t>(runs, runs + 12), std::vector<uint8_t>({2, 1, 3, 2, 1, 1, 2, 1, 1, 2, 1, 1}));

  // In a picture one pixel wide, three equal pixels give 1, 1, 1 and not 3, 2, 1, because a run
  // ends with its row.
  MemoryImage narrow(&services);
  Fill(narrow, 1, 3, {0, 0, 0});
  const uint8_t* one = narrow.GetRLAlphaData();
  EXPECT_EQ(std::vector<uint8_t>(one, one + 3), std::vector<uint8_t>({1, 1, 1}));
}

// Pixel i has 300 - i pixels left in its run, which has to fit a byte. Pixel 44 has 256 left and
// is capped to 255, pixel 45 has exactly 255, and pixel 46 is the first to count down, with 254.
TEST(MemoryImageTest, RunLengthIsCappedAt255) {
  FakeImageServices services;
  MemoryImage image(&services);
  image.Create(300, 1);
  std::fill_n(image.GetBits(), 300, 0xFF000000u);
  image.BitsChanged();
  const uint8_t* runs = image.GetRLAlphaData();
  EXPECT_EQ(runs[0], 255);
  EXPECT_EQ(runs[44], 255);
  EXPECT_EQ(runs[45], 255);
  EXPECT_EQ(runs[46], 254);
  EXPECT_EQ(runs[299], 1);
}

// Only black or not black matters here: 0x010000 and 0x000100 are different colours but share the
// run 2, 1.
TEST(MemoryImageTest, RunLengthAdditiveSplitsBlackFromColoured) {
  FakeImageServices services;
  MemoryImage image(&services);
  Fill(image, 5, 1, {0xFF000000u, 0x00FFFFFFu, 0xFF010000u, 0xFF000100u, 0xFF000000u});
  const uint8_t* runs = image.GetRLAdditiveData(DisplayPixelFormat());
  // A transparent white pixel premultiplies to black.
  EXPECT_EQ(std::vector<uint8_t>(runs, runs + 5), std::vector<uint8_t>({2, 1, 2, 1, 1}));
}

TEST(MemoryImageTest, NativeAlphaDataPremultipliesIntoTheDisplayFormat) {
  FakeImageServices services;
  MemoryImage image(&services);
  Fill(image, 2, 1, {0x80FF8040u, 0xFFFFFFFFu});
  const uint32_t* native = image.GetNativeAlphaData(DisplayPixelFormat());
  // 255 x 129 >> 8 = 128, 128 x 129 >> 8 = 64, 64 x 129 >> 8 = 32
  EXPECT_EQ(native[0], 0x80804020u);
  EXPECT_EQ(native[1], 0xFFFFFFFFu);
  MemoryImage small(&services);
  Fill(small, 1, 1, {0xFFFFFFFFu});
  // White in 5-6-5 bits is 0xFFFF in the low half of the word, while the alpha stays in the top
  // byte.
  EXPECT_EQ(small.GetNativeAlphaData(DisplayPixelFormat::Rgb565())[0], 0xFF00FFFFu);
}

TEST(MemoryImageTest, ChangesDropTheCaches) {
  FakeImageServices services;
  MemoryImage image(&services);
  Fill(image, 2, 1, {0xFF000000u, 0});
  image.GetNativeAlphaData(DisplayPixelFormat());
  image.GetRLAlphaData();
  image.GetRLAdditiveData(DisplayPixelFormat());
  // The two forms made for a display format go, but the alpha runs, which are requested without a
  // format, stay.
  image.DeleteNativeData();
  EXPECT_FALSE(image.HasNativeAlphaData());
  EXPECT_FALSE(image.HasRLAdditiveData());
  EXPECT_TRUE(image.HasRLAlphaData());
  image.GetNativeAlphaData(DisplayPixelFormat());
  image.DeleteSWBuffers();
  EXPECT_FALSE(image.HasNativeAlphaData());
  EXPECT_FALSE(image.HasRLAlphaData());
  image.GetRLAlphaData();
  image.BitsChanged();
  EXPECT_FALSE(image.HasRLAlphaData());
}

// The index in the top byte makes all 256 words distinct, which just fills the palette. The low
// part reaches at most 255 x 7 = 1785 and never carries into the top byte.
TEST(MemoryImageTest, PaletteRoundTripsExactly) {
  FakeImageServices services;
  MemoryImage image(&services);
  image.Create(16, 16);
  for (uint32_t i = 0; i < 256; ++i) image.GetBits()[i] = 0x01000000u * i + i * 7;
  image.BitsChanged();
  const std::vector<uint32_t> before = Pixels(image);
  ASSERT_TRUE(image.ConvertToPalette());
  // Must be checked before Pixels, which brings the ARGB words back and removes palette and
  // indices.
  EXPECT_EQ(image.PeekBits(), nullptr);
  EXPECT_TRUE(image.GetPalettiseOption());
  EXPECT_EQ(Pixels(image), before);
  EXPECT_EQ(image.GetPalette(), nullptr);
  EXPECT_EQ(image.GetIndices(), nullptr);
}

// One colour too many: the conversion must fail without side effects, leaving the pixels, the
// option and the missing palette as they were.
TEST(MemoryImageTest, PaletteFailsAbove256Colours) {
  FakeImageServices services;
  MemoryImage image(&services);
  image.Create(257, 1);
  for (uint32_t i = 0; i < 257; ++i) image.GetBits()[i] = 0xFF000000u + i;
  image.BitsChanged();
  const std::vector<uint32_t> before = Pixels(image);
  EXPECT_FALSE(image.ConvertToPalette());
  EXPECT_FALSE(image.GetPalettiseOption());
  EXPECT_EQ(image.GetPalette(), nullptr);
  EXPECT_EQ(Pixels(image), before);
}

// With a palette present the purge can drop the ARGB words without loss. The half-transparent
// white shows it: through premultiplied data its channels would shrink to 255 x 129 >> 8 = 128,
// but it comes back as 0x80FFFFFF.
TEST(MemoryImageTest, PurgeIn2DKeepsThePaletteForm) {
  FakeImageServices services;
  MemoryImage image(&services);
  Fill(image, 2, 2, {0xFF0000FFu, 0x80FFFFFFu, 0xFF0000FFu, 0});
  ASSERT_TRUE(image.ConvertToPalette());
  image.PurgeBits();
  EXPECT_TRUE(image.GetPurgeBitsOption());
  EXPECT_NE(image.GetPalette(), nullptr);
  EXPECT_EQ(Pixels(image), std::vector<uint32_t>({0xFF0000FFu, 0x80FFFFFFu, 0xFF0000FFu, 0}));
}

// With no palette, the purge itself creates the native data before it drops the ARGB words, so
// that one form remains to rebuild from.
TEST(MemoryImageTest, PurgeIn2DKeepsNativeDataAndRebuildsBitsFromIt) {
  FakeImageServices services;
  MemoryImage image(&services);
  Fill(image, 3, 1, {0xFF102030u, 0x00000000u, 0xFFFFFFFFu});
  image.PurgeBits();
  EXPECT_EQ(image.PeekBits(), nullptr);
  EXPECT_TRUE(image.HasNativeAlphaData());
  // Opaque colours survive the round trip through 8-bit channels exactly.
  EXPECT_EQ(Pixels(image), std::vector<uint32_t>({0xFF102030u, 0, 0xFFFFFFFFu}));
}

// Without a display format no native data can be made, so the ARGB words are the only form and
// must not be dropped.
TEST(MemoryImageTest, PurgeWithoutADisplayKeepsTheBits) {
  FakeImageServices services;
  services.hasDisplay = false;
  MemoryImage image(&services);
  Fill(image, 1, 1, {0xFF123456u});
  image.PurgeBits();
  ASSERT_NE(image.PeekBits(), nullptr);
  EXPECT_EQ(image.PeekBits()[0], 0xFF123456u);
}

TEST(MemoryImageTest, PurgeOn3DPathNeedsTexturesAndReadsThemBack) {
  FakeImageServices services;
  services.accelerated = true;
  MemoryImage image(&services);
  Fill(image, 2, 1, {1, 2});
  image.PurgeBits();
  EXPECT_NE(image.PeekBits(), nullptr);  // no textures yet

  // Only a non-null marker: it is the address of the fake services and must never be dereferenced
  // as a grid.
  TextureGrid* fakeGrid = reinterpret_cast<TextureGrid*>(&services);
  image.SetTextureData(fakeGrid);
  image.PurgeBits();
  EXPECT_EQ(image.PeekBits(), nullptr);
  // The fake answers with one colour for the whole image. Getting that colour instead of 1 and 2
  // proves that the pixels were read from the textures.
  services.texturesReadable = true;
  services.textureColor = 0xFFABCDEFu;
  EXPECT_EQ(Pixels(image), std::vector<uint32_t>({0xFFABCDEFu, 0xFFABCDEFu}));
  // Taken away before the image is destroyed, because the pointer does not lead to a real grid.
  image.SetTextureData(nullptr);
}

// The old indices cover 2 pixels and the new image has 64, so a surviving palette would be read
// past its end. The new pixels start as zeros.
TEST(MemoryImageTest, CreateDropsAPaletteOfTheOldSize) {
  FakeImageServices services;
  MemoryImage image(&services);
  Fill(image, 2, 1, {5, 6});
  ASSERT_TRUE(image.ConvertToPalette());
  image.Create(8, 8);
  EXPECT_EQ(image.GetPalette(), nullptr);
  EXPECT_EQ(Pixels(image), std::vector<uint32_t>(64, 0u));
}

// The option is a lasting request: GetBits drops the palette but not the option, and ReInit
// converts again because of it.
TEST(MemoryImageTest, ReInitRepeatsPaletteAndPurge) {
  FakeImageServices services;
  MemoryImage image(&services);
  Fill(image, 2, 1, {0xFF000000u, 0xFFFFFFFFu});
  ASSERT_TRUE(image.ConvertToPalette());
  image.GetBits();  // back to ARGB, option still set
  EXPECT_EQ(image.GetPalette(), nullptr);
  image.ReInit();
  EXPECT_NE(image.GetPalette(), nullptr);
}

TEST(MemoryImageTest, CopyTakesEveryFormButTextures) {
  FakeImageServices services;
  MemoryImage source(&services);
  source.SetFilePath("a.png");
  source.SetCelColumns(2);
  Fill(source, 2, 2, {0xFF000001u, 0x80000002u, 0, 0xFF000004u});
  source.SetTextureOptions(5);
  source.GetRLAlphaData();
  // Set only to show that the copy does not take it over.
  source.SetTextureData(reinterpret_cast<TextureGrid*>(&services));

  MemoryImage copy(source);
  EXPECT_EQ(copy.GetTextureData(), nullptr);
  EXPECT_EQ(copy.GetTextureOptions(), 5u);
  EXPECT_EQ(copy.GetCelColumns(), 2);
  EXPECT_EQ(copy.GetFilePath(), "a.png");
  EXPECT_EQ(copy.GetChangeCounter(), source.GetChangeCounter());
  EXPECT_TRUE(copy.HasRLAlphaData());
  // The copy owns a separate buffer, complete with its guard word at index 2 x 2 = 4.
  ASSERT_NE(copy.PeekBits(), source.PeekBits());
  EXPECT_EQ(copy.PeekBits()[4], MemoryImage::kGuardWord);
  EXPECT_EQ(Pixels(copy), Pixels(source));
  source.SetTextureData(nullptr);

  // A palettised source gives a palettised copy without bits.
  ASSERT_TRUE(source.ConvertToPalette());
  MemoryImage paletteCopy(source);
  EXPECT_EQ(paletteCopy.PeekBits(), nullptr);
  EXPECT_NE(paletteCopy.GetPalette(), nullptr);
  EXPECT_EQ(Pixels(paletteCopy), Pixels(source));
}

// The copy needs ARGB words and has to derive them from the native data, but this must not leave
// such words behind in the source, which is const-like to the caller.
TEST(MemoryImageTest, CopyOfNativeOnlyImageLeavesTheSourceNativeOnly) {
  FakeImageServices services;
  MemoryImage source(&services);
  Fill(source, 2, 1, {0xFF112233u, 0xFF445566u});
  source.PurgeBits();
  ASSERT_EQ(source.PeekBits(), nullptr);
  MemoryImage copy(source);
  EXPECT_EQ(source.PeekBits(), nullptr);
  EXPECT_TRUE(source.HasNativeAlphaData());
  ASSERT_NE(copy.PeekBits(), nullptr);
  EXPECT_EQ(copy.PeekBits()[0], 0xFF112233u);
  EXPECT_EQ(copy.PeekBits()[1], 0xFF445566u);
}

TEST(MemoryImageTest, ImageWithoutAnyFormReadsAsTransparentBlack) {
  FakeImageServices services;
  MemoryImage image(&services);
  image.Create(2, 2);
  EXPECT_EQ(Pixels(image), std::vector<uint32_t>(4, 0u));
  image.GetBits()[0] = 7;
  image.Clear();
  EXPECT_EQ(Pixels(image), std::vector<uint32_t>(4, 0u));
}

// The release is requested even though this image never had textures. The fake also counts one
// when an image unregisters, so the count is read while the image is alive.
TEST(MemoryImageTest, DeleteExtraBuffersReleasesTextures) {
  FakeImageServices services;
  MemoryImage image(&services);
  image.DeleteExtraBuffers();
  EXPECT_EQ(services.releasedTextures, 1);
}

}  // namespace
}  // namespace Orvo
