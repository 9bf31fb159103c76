#include <gtest/gtest.h>

#include <vector>

#include "memory_image_fake_host.h"
#include "render/image/memory/MemoryImage.h"

namespace Orvo {
namespace {

using testing::FakeImageHost;
using testing::Fill;

std::vector<uint32_t> Pixels(MemoryImage& image) {
  const uint32_t* bits = image.GetBits();
  return std::vector<uint32_t>(bits, bits + image.GetPixelCount());
}

TEST(MemoryImageTest, RegistersForItsWholeLife) {
  FakeImageHost host;
  {
    MemoryImage a(&host);
    MemoryImage b(a);
    EXPECT_EQ(host.registered.size(), 2u);
    EXPECT_TRUE(host.registered.count(&b));
  }
  EXPECT_TRUE(host.registered.empty());
  MemoryImage orphan(nullptr);  // no host installed: works without one
  orphan.Create(2, 2);
  EXPECT_NE(orphan.GetBits(), nullptr);
}

TEST(MemoryImageTest, BitsEndInTheGuardWord) {
  FakeImageHost host;
  MemoryImage image(&host);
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
  FakeImageHost host;
  MemoryImage image(&host);
  image.Create(-5, 7);
  EXPECT_EQ(image.GetWidth(), 0);
  EXPECT_EQ(image.GetPixelCount(), 0u);
  EXPECT_EQ(image.GetBits()[0], MemoryImage::kGuardWord);
  image.SetBits(nullptr, 4, -1, true);
  EXPECT_EQ(image.GetPixelCount(), 0u);
}

TEST(MemoryImageTest, SetBitsWithItsOwnBitsChangesNothing) {
  FakeImageHost host;
  MemoryImage image(&host);
  Fill(image, 2, 1, {0xFF000000u, 0xFF000000u});
  image.CommitBits();
  const int32_t counter = image.GetChangeCounter();
  image.SetBits(image.GetBits(), 2, 1, false);
  EXPECT_EQ(image.GetChangeCounter(), counter);
  EXPECT_FALSE(image.AreBitsChanged());
}

TEST(MemoryImageTest, CommitScansAlphaUnlessFlagsAreExplicit) {
  FakeImageHost host;
  MemoryImage image(&host);
  Fill(image, 3, 1, {0xFF000000u, 0x80000000u, 0xFF000000u});
  image.CommitBits();
  EXPECT_FALSE(image.HasTransparency());
  EXPECT_TRUE(image.HasAlpha());

  image.GetBits()[0] = 0;
  image.BitsChanged();
  image.CommitBits();
  EXPECT_TRUE(image.HasTransparency());

  image.SetAlphaFlags(false, false);
  image.GetBits()[2] = 0;
  image.BitsChanged();
  image.CommitBits();
  EXPECT_FALSE(image.HasTransparency());
  EXPECT_FALSE(image.HasAlpha());

  MemoryImage empty(&host);  // neither bits nor palette
  empty.BitsChanged();
  empty.CommitBits();
  EXPECT_TRUE(empty.HasTransparency());
  EXPECT_FALSE(empty.HasAlpha());
}

TEST(MemoryImageTest, RunLengthAlphaCountsDownEachRun) {
  FakeImageHost host;
  MemoryImage image(&host);
  Fill(image, 6, 2,
       {0x00000000u, 0x00FFFFFFu, 0xFF000000u, 0xFF123456u, 0xFFFFFFFFu, 0x80000000u,  //
        0x01000000u, 0xFE000000u, 0x00000000u, 0xFF000000u, 0xFF000000u, 0x00000000u});
  const uint8_t* runs = image.GetRLAlphaData();
  EXPECT_EQ(std::vector<uint8_t>(runs, runs + 12), std::vector<uint8_t>({2, 1, 3, 2, 1, 1, 2, 1, 1, 2, 1, 1}));

  MemoryImage narrow(&host);
  Fill(narrow, 1, 3, {0, 0, 0});
  const uint8_t* one = narrow.GetRLAlphaData();
  EXPECT_EQ(std::vector<uint8_t>(one, one + 3), std::vector<uint8_t>({1, 1, 1}));
}

TEST(MemoryImageTest, RunLengthIsCappedAt255) {
  FakeImageHost host;
  MemoryImage image(&host);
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

TEST(MemoryImageTest, RunLengthAdditiveSplitsBlackFromColoured) {
  FakeImageHost host;
  MemoryImage image(&host);
  Fill(image, 5, 1, {0xFF000000u, 0x00FFFFFFu, 0xFF010000u, 0xFF000100u, 0xFF000000u});
  const uint8_t* runs = image.GetRLAdditiveData(DisplayPixelFormat());
  // A transparent white pixel premultiplies to black.
  EXPECT_EQ(std::vector<uint8_t>(runs, runs + 5), std::vector<uint8_t>({2, 1, 2, 1, 1}));
}

TEST(MemoryImageTest, NativeAlphaDataPremultipliesIntoTheDisplayFormat) {
  FakeImageHost host;
  MemoryImage image(&host);
  Fill(image, 2, 1, {0x80FF8040u, 0xFFFFFFFFu});
  const uint32_t* native = image.GetNativeAlphaData(DisplayPixelFormat());
  // 255 x 129 >> 8 = 128, 128 x 129 >> 8 = 64, 64 x 129 >> 8 = 32
  EXPECT_EQ(native[0], 0x80804020u);
  EXPECT_EQ(native[1], 0xFFFFFFFFu);
  MemoryImage small(&host);
  Fill(small, 1, 1, {0xFFFFFFFFu});
  EXPECT_EQ(small.GetNativeAlphaData(DisplayPixelFormat::Rgb565())[0], 0xFF00FFFFu);
}

TEST(MemoryImageTest, ChangesDropTheCaches) {
  FakeImageHost host;
  MemoryImage image(&host);
  Fill(image, 2, 1, {0xFF000000u, 0});
  image.GetNativeAlphaData(DisplayPixelFormat());
  image.GetRLAlphaData();
  image.GetRLAdditiveData(DisplayPixelFormat());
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

TEST(MemoryImageTest, PaletteRoundTripsExactly) {
  FakeImageHost host;
  MemoryImage image(&host);
  image.Create(16, 16);
  for (uint32_t i = 0; i < 256; ++i) image.GetBits()[i] = 0x01000000u * i + i * 7;
  image.BitsChanged();
  const std::vector<uint32_t> before = Pixels(image);
  ASSERT_TRUE(image.ConvertToPalette());
  EXPECT_EQ(image.PeekBits(), nullptr);
  EXPECT_TRUE(image.GetPalettiseOption());
  EXPECT_EQ(Pixels(image), before);
  EXPECT_EQ(image.GetPalette(), nullptr);
  EXPECT_EQ(image.GetIndices(), nullptr);
}

TEST(MemoryImageTest, PaletteFailsAbove256Colours) {
  FakeImageHost host;
  MemoryImage image(&host);
  image.Create(257, 1);
  for (uint32_t i = 0; i < 257; ++i) image.GetBits()[i] = 0xFF000000u + i;
  image.BitsChanged();
  const std::vector<uint32_t> before = Pixels(image);
  EXPECT_FALSE(image.ConvertToPalette());
  EXPECT_FALSE(image.GetPalettiseOption());
  EXPECT_EQ(image.GetPalette(), nullptr);
  EXPECT_EQ(Pixels(image), before);
}

TEST(MemoryImageTest, PurgeIn2DKeepsThePaletteForm) {
  FakeImageHost host;
  MemoryImage image(&host);
  Fill(image, 2, 2, {0xFF0000FFu, 0x80FFFFFFu, 0xFF0000FFu, 0});
  ASSERT_TRUE(image.ConvertToPalette());
  image.PurgeBits();
  EXPECT_TRUE(image.GetPurgeBitsOption());
  EXPECT_NE(image.GetPalette(), nullptr);
  EXPECT_EQ(Pixels(image), std::vector<uint32_t>({0xFF0000FFu, 0x80FFFFFFu, 0xFF0000FFu, 0}));
}

TEST(MemoryImageTest, PurgeIn2DKeepsNativeDataAndRebuildsBitsFromIt) {
  FakeImageHost host;
  MemoryImage image(&host);
  Fill(image, 3, 1, {0xFF102030u, 0x00000000u, 0xFFFFFFFFu});
  image.PurgeBits();
  EXPECT_EQ(image.PeekBits(), nullptr);
  EXPECT_TRUE(image.HasNativeAlphaData());
  // Opaque colours survive the round trip through 8-bit channels exactly.
  EXPECT_EQ(Pixels(image), std::vector<uint32_t>({0xFF102030u, 0, 0xFFFFFFFFu}));
}

TEST(MemoryImageTest, PurgeWithoutADisplayKeepsTheBits) {
  FakeImageHost host;
  host.hasDisplay = false;
  MemoryImage image(&host);
  Fill(image, 1, 1, {0xFF123456u});
  image.PurgeBits();
  ASSERT_NE(image.PeekBits(), nullptr);
  EXPECT_EQ(image.PeekBits()[0], 0xFF123456u);
}

TEST(MemoryImageTest, PurgeOn3DPathNeedsTexturesAndReadsThemBack) {
  FakeImageHost host;
  host.accelerated = true;
  MemoryImage image(&host);
  Fill(image, 2, 1, {1, 2});
  image.PurgeBits();
  EXPECT_NE(image.PeekBits(), nullptr);  // no textures yet

  TextureGrid* fakeGrid = reinterpret_cast<TextureGrid*>(&host);
  image.SetTextureData(fakeGrid);
  image.PurgeBits();
  EXPECT_EQ(image.PeekBits(), nullptr);
  host.texturesReadable = true;
  host.textureColor = 0xFFABCDEFu;
  EXPECT_EQ(Pixels(image), std::vector<uint32_t>({0xFFABCDEFu, 0xFFABCDEFu}));
  image.SetTextureData(nullptr);
}

TEST(MemoryImageTest, CreateDropsAPaletteOfTheOldSize) {
  FakeImageHost host;
  MemoryImage image(&host);
  Fill(image, 2, 1, {5, 6});
  ASSERT_TRUE(image.ConvertToPalette());
  image.Create(8, 8);
  EXPECT_EQ(image.GetPalette(), nullptr);
  EXPECT_EQ(Pixels(image), std::vector<uint32_t>(64, 0u));
}

TEST(MemoryImageTest, ReInitRepeatsPaletteAndPurge) {
  FakeImageHost host;
  MemoryImage image(&host);
  Fill(image, 2, 1, {0xFF000000u, 0xFFFFFFFFu});
  ASSERT_TRUE(image.ConvertToPalette());
  image.GetBits();  // back to ARGB, option still set
  EXPECT_EQ(image.GetPalette(), nullptr);
  image.ReInit();
  EXPECT_NE(image.GetPalette(), nullptr);
}

TEST(MemoryImageTest, CopyTakesEveryFormButTextures) {
  FakeImageHost host;
  MemoryImage source(&host);
  source.SetFilePath("a.png");
  source.SetCelColumns(2);
  Fill(source, 2, 2, {0xFF000001u, 0x80000002u, 0, 0xFF000004u});
  source.SetTextureOptions(5);
  source.GetRLAlphaData();
  source.SetTextureData(reinterpret_cast<TextureGrid*>(&host));

  MemoryImage copy(source);
  EXPECT_EQ(copy.GetTextureData(), nullptr);
  EXPECT_EQ(copy.GetTextureOptions(), 5u);
  EXPECT_EQ(copy.GetCelColumns(), 2);
  EXPECT_EQ(copy.GetFilePath(), "a.png");
  EXPECT_EQ(copy.GetChangeCounter(), source.GetChangeCounter());
  EXPECT_TRUE(copy.HasRLAlphaData());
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

TEST(MemoryImageTest, CopyOfNativeOnlyImageLeavesTheSourceNativeOnly) {
  FakeImageHost host;
  MemoryImage source(&host);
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
  FakeImageHost host;
  MemoryImage image(&host);
  image.Create(2, 2);
  EXPECT_EQ(Pixels(image), std::vector<uint32_t>(4, 0u));
  image.GetBits()[0] = 7;
  image.Clear();
  EXPECT_EQ(Pixels(image), std::vector<uint32_t>(4, 0u));
}

TEST(MemoryImageTest, DeleteExtraBuffersReleasesTextures) {
  FakeImageHost host;
  MemoryImage image(&host);
  image.DeleteExtraBuffers();
  EXPECT_EQ(host.releasedTextures, 1);
}

}  // namespace
}  // namespace Orvo
