// The demo's general font as the game loads it (the manifest's FONT_GENERAL,
// its descriptor and atlas from main.pak) writes every Cyrillic letter the
// player-name field takes, and its ASCII text keeps the widths it had before
// the Cyrillic glyphs joined the atlas.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/resources/ResourceManager.h"
#include "core/pak/PakInterface.h"
#include "render/font/ImageFont.h"
#include "tests/playthrough/DemoFontServices.h"
#include "tests/playthrough/InDemoFolderTest.h"

namespace Orvo {
namespace {

class DemoFontTest : public InDemoFolderTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gPakInterface.AddArchive("main.pak"));
    ResourceManager manifest(nullptr);
    ASSERT_TRUE(manifest.ParseManifest("data\\data.xml")) << manifest.GetErrorText();
    const ResourceManager::FontRes* general = manifest.FindFont("FONT_GENERAL");
    ASSERT_NE(general, nullptr);
    mFont = std::make_unique<ImageFont>(&mServices, general->mPath);
    ASSERT_TRUE(mFont->IsLoaded()) << mServices.mErrors;
    ASSERT_EQ(mServices.mErrors, "");
  }

  // The white face every other layer is made from a copy of.
  const FontLayerSpec* Face() const {
    for (const FontLayerSpec& layer : mFont->GetFontData()->GetLayers())
      if (layer.mName == L"FACE") return &layer;
    return nullptr;
  }

  DemoFontServices mServices;
  std::unique_ptr<ImageFont> mFont;
};

TEST_F(DemoFontTest, EveryCyrillicLetterOfTheNameFieldHasAGlyph) {
  const FontLayerSpec* face = Face();
  ASSERT_NE(face, nullptr);
  for (wchar_t letter = 0x410; letter <= 0x44F; ++letter) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<int>(letter));
    EXPECT_EQ(mFont->GetFontData()->MapChar(letter), letter);
    EXPECT_GT(mFont->CharWidth(letter), 0);
    const GlyphRecord* glyph = face->FindGlyph(letter);
    ASSERT_NE(glyph, nullptr);
    EXPECT_GT(glyph->mImageRect.mWidth, 0);
    EXPECT_GT(glyph->mImageRect.mHeight, 0);
  }
  EXPECT_GT(mFont->StringWidth(L"Жаня"), 0);
  // Five glyph pixels and one of spacing, at three screen pixels each.
  EXPECT_EQ(mFont->StringWidth(L"Жаня"), 4 * 18);
}

TEST_F(DemoFontTest, LatinTextKeepsItsWidthsAndLookAlikesMatchTheirLatinLetters) {
  // Measured before the Cyrillic glyphs were added.
  EXPECT_EQ(mFont->StringWidth(L"Silvaquen"), 150);
  EXPECT_EQ(mFont->StringWidth(L"Player 1: 0123456789!"), 327);
  EXPECT_EQ(mFont->StringWidth(L"АВЕКМНОРСТХ аеорсух"), mFont->StringWidth(L"ABEKMHOPCTX aeopcyx"));
}

}  // namespace
}  // namespace Orvo
