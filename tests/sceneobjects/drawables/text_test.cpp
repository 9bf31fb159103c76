// The text object: typewriter reveal by keys, the shown part for every begin
// index and length, vertical alignment, localized text keys, font binding
// and run-time text changes with and without fitting the box.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "DrawablesTestSupport.h"
#include "render/font/ImageFont.h"
#include "render/graphics/Graphics.h"
#include "scene/effects/SceneEffect.h"
#include "scene/particles/SliceEffectMesh.h"
#include "scene/services/FrontEndServices.h"
#include "sceneobjects/drawables/SceneText.h"
#include "tests/render/font/font_test_support.h"

namespace Orvo::test {
namespace {

const std::string kFontPath = std::string(SILVA_TEST_DATA_DIR) + "/font/test_font.txt";

class TableTexts : public FrontEndServices {
 public:
  TableTexts() { SetFrontEndServices(this); }
  ~TableTexts() override { SetFrontEndServices(nullptr); }
  std::wstring GetText(const std::string& key) override {
    auto found = texts.find(key);
    return found != texts.end() ? found->second : std::wstring();
  }
  std::map<std::string, std::wstring> texts;
};

// The fixture bitmap font in the game's cache as "FONT_TEST".
struct FontFixture {
  FontFixture() {
    cache.host.fonts["test_font.txt"] = [this] { return new ImageFont(&fontServices, kFontPath); };
    cache.Load("<Font id=\"FONT_TEST\" path=\"test_font.txt\"/>");
  }
  FakeFontServices fontServices;
  ScopedGameCache cache;
};

TEST(TextKey, RangeAttributesAndSteps) {
  SceneTextKey key;
  EXPECT_EQ(key.mBeginIndex, 0);
  EXPECT_EQ(key.mLength, -1);
  EXPECT_TRUE(key.SetAttribute("text_begin_index", "3"));
  EXPECT_TRUE(key.SetAttribute("text_length", "12"));
  EXPECT_EQ(key.mBeginIndex, 3);
  EXPECT_EQ(key.mLength, 12);
  EXPECT_FALSE(key.SetAttribute("text_length", "all"));
  EXPECT_EQ(key.mLength, 0);
  EXPECT_TRUE(key.SetAttribute("quad", "0 0 10 0 10 10 0 10"));
  SceneTextKey a, b, mid;
  a.mLength = 0;
  b.mLength = 40;
  b.mBeginIndex = 3;
  mid.Interpolate(a, b, 0.49f);
  EXPECT_EQ(mid.mLength, 19);
  EXPECT_EQ(mid.mBeginIndex, 1);
}

TEST(Text, TypewriterRevealsTwoCharactersPerFrame) {
  SceneText text(nullptr, true);
  text.mText = std::wstring(40, L'x');
  AddKey<SceneTextKey>(text, 0)->mLength = 0;
  AddKey<SceneTextKey>(text, 20)->mLength = 40;
  ShowFirstKey(text);
  EXPECT_TRUE(text.ShownText().empty());
  ASSERT_TRUE(text.mPlayer.Play(false));
  size_t shown = 0;
  for (int frame = 1; frame <= 20; ++frame) {
    Tick(text, 10);
    const size_t now = text.ShownText().size();
    // Two characters per frame, give or take the tick that ends a frame.
    EXPECT_NEAR(static_cast<double>(now), 2.0 * frame, 2.0) << "frame " << frame;
    EXPECT_GE(now, shown);
    shown = now;
  }
  Tick(text, 5);
  EXPECT_EQ(text.ShownText().size(), 40u);
}

TEST(Text, ShownPartForEveryBeginAndLength) {
  struct Case {
    int32_t begin, length;
    const wchar_t* want;
  };
  const Case cases[] = {
      {0, -1, L"abcdef"},  {0, 3, L"abc"},  {2, 3, L"cde"},   {4, 10, L"ef"}, {2, -1, L"cdef"},
      {9, -1, L"f"},        // begin beyond the end shows from the last character
      {9, 2, L""},          {0, 0, L""},    {3, -7, L"def"},  {-2, 2, L"ab"}, {-2, -1, L"abcdef"},
  };
  for (const Case& c : cases) {
    SceneText text(nullptr, true);
    text.mText = L"abcdef";
    text.mBeginIndex = c.begin;
    text.mLength = c.length;
    EXPECT_EQ(text.ShownText(), c.want) << c.begin << ", " << c.length;
  }
  SceneText empty(nullptr, true);
  empty.mLength = 3;
  EXPECT_TRUE(empty.ShownText().empty());
}

TEST(Text, VerticalAlignmentTable) {
  struct Case {
    int32_t align;
    float want;
  };
  // A box 100 pixels high and a text 40 pixels high; 7 was there before.
  const Case cases[] = {{-1, 0.0f}, {0, 30.0f}, {1, 60.0f}, {2, 7.0f}, {-5, 7.0f}};
  for (const Case& c : cases) {
    SceneText text(nullptr, true);
    text.mQuad.SetCentered(200, 100);
    text.mVerticalAlign = c.align;
    text.mVerticalOffset = 7.0f;
    text.UpdateVerticalOffset(120, 40);
    EXPECT_FLOAT_EQ(text.mVerticalOffset, c.want) << c.align;
  }
  // Odd remainders truncate toward zero, also when the text is the taller.
  SceneText text(nullptr, true);
  text.mQuad.SetCentered(10, 10.6f);
  text.mVerticalAlign = 0;
  text.UpdateVerticalOffset(0, 14);
  EXPECT_FLOAT_EQ(text.mVerticalOffset, -1.0f);
}

TEST(Text, AttributesAndLocalizedKeys) {
  TableTexts texts;
  texts.texts["MENU_PLAY"] = L"Play";
  SceneText text(nullptr, true);
  EXPECT_TRUE(text.SetAttribute("text", "MENU_PLAY"));
  EXPECT_EQ(text.mText, L"Play");
  EXPECT_TRUE(text.SetAttribute("text", "NO_SUCH_KEY"));
  EXPECT_EQ(text.mText, L"");
  struct IntCase {
    const char* name;
    int32_t SceneText::*field;
  };
  const IntCase ints[] = {{"text_align", &SceneText::mAlignment},
                          {"text_line_spacing", &SceneText::mLineSpacing},
                          {"iMaxWidth", &SceneText::mMaxWidth},
                          {"iVerticalAlign", &SceneText::mVerticalAlign},
                          {"iVerticalPos", &SceneText::mVerticalPos}};
  for (const IntCase& c : ints) {
    EXPECT_TRUE(text.SetAttribute(c.name, "12")) << c.name;
    EXPECT_EQ(text.*c.field, 12) << c.name;
    EXPECT_FALSE(text.SetAttribute(c.name, "twelve")) << c.name;
    EXPECT_EQ(text.*c.field, 0) << c.name;
  }
  EXPECT_TRUE(text.SetAttribute("font", "FONT_NONE"));
  text.ResolveResources();
  EXPECT_EQ(text.mFont, nullptr);
  EXPECT_FALSE(text.SetAttribute("colour", "1"));
}

TEST(Text, SetTextFitsOrKeepsTheBox) {
  FontFixture fonts;
  SceneText text(nullptr, true);
  text.SetAttribute("font", "FONT_TEST");
  text.ResolveResources();
  ASSERT_NE(text.mFont, nullptr);
  auto* first = AddKey<SceneTextKey>(text, 0);
  first->mQuad.SetCentered(300, 80);
  first->mLength = 0;
  ShowFirstKey(text);
  text.OnInit();
  const std::wstring line = L"Hello Silvaquen!";
  const int32_t width = text.mFont->StringWidth(line);
  ASSERT_GT(width, 0);

  // Fitted: one line as wide as the text, centred on the origin.
  text.SetText(line, true);
  int32_t w = 0, h = 0;
  text.Measure(line, &w, &h);
  EXPECT_EQ(w, width);
  EXPECT_GT(h, 0);
  EXPECT_FLOAT_EQ(text.mQuad.mCorners[0].mX, -width / 2.0f);
  EXPECT_FLOAT_EQ(text.mQuad.mCorners[2].mY, h / 2.0f);
  EXPECT_FLOAT_EQ(first->mQuad.mCorners[1].mX, width / 2.0f);
  EXPECT_EQ(first->mLength, static_cast<int32_t>(line.size()));
  EXPECT_EQ(text.ShownText(), line);

  // With a wrap width the box is that wide and as high as the wrapped text.
  text.mMaxWidth = 40;
  text.SetText(line, true);
  text.Measure(line, &w, &h);
  EXPECT_EQ(w, 40);
  EXPECT_FLOAT_EQ(text.mQuad.mCorners[1].mX - text.mQuad.mCorners[0].mX, 40.0f);
  EXPECT_FLOAT_EQ(text.mQuad.mCorners[2].mY - text.mQuad.mCorners[0].mY, static_cast<float>(h));

  // Not fitted: the scene file's box stays, whatever the text.
  text.SetText(L"Hi", false);
  EXPECT_FLOAT_EQ(text.mQuad.mCorners[0].mX, -150.0f);
  EXPECT_FLOAT_EQ(text.mQuad.mCorners[2].mY, 40.0f);
  EXPECT_EQ(text.ShownText(), L"Hi");
}

TEST(Text, WithoutAFontMeasuresNothingAndDrawsNothing) {
  SceneText text(nullptr, true);
  text.mText = L"Hello";
  int32_t w = 5, h = 5;
  text.Measure(text.mText, &w, &h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  auto target = MakeImage(4, 4, [](int32_t, int32_t) { return 0xFF000000u; });
  Graphics g(target.get());
  text.Draw(g);
  EXPECT_EQ(g.GetFont(), nullptr);
}

TEST(Text, DissolveCutsARenderingOfTheWholeTextInTheBox) {
  FontFixture fonts;
  SceneText text(nullptr, true);
  const SceneEffect* destroy = FindSceneEffect("destroy_text1");
  ASSERT_NE(destroy, nullptr);
  // Without a font there is nothing to render.
  AddKey<SceneTextKey>(text, 0)->mQuad.SetCentered(60, 20);
  ShowFirstKey(text);
  text.StartDissolve(destroy, nullptr);
  EXPECT_EQ(text.mEffectMesh, nullptr);

  text.SetAttribute("font", "FONT_TEST");
  text.ResolveResources();
  ASSERT_NE(text.mFont, nullptr);
  text.OnInit();
  text.SetText(L"Hello", false);
  // The key shows none of it; the dissolve still renders the whole text.
  text.mLength = 0;
  text.StartDissolve(destroy, nullptr);
  auto* mesh = dynamic_cast<SliceEffectMesh*>(text.mEffectMesh.get());
  ASSERT_NE(mesh, nullptr);
  mesh->SetProgress(0);
  const TexVertex* v = mesh->GetTriangles();
  // Corner 0 shows the image's top left, corner 2 its bottom right.
  EXPECT_FLOAT_EQ(v[0].u, 0.0f);
  EXPECT_FLOAT_EQ(v[0].v, 0.0f);
  EXPECT_FLOAT_EQ(v[14].u, 1.0f);
  EXPECT_FLOAT_EQ(v[14].v, 1.0f);
  // The text is drawn in white (grey where glyph edges blend) on a clear
  // image.
  mesh->SetThresholds(1, 1);
  RgbaColor mean;
  const std::array<FloatPoint, 4> whole = {FloatPoint{0, 0}, FloatPoint{1, 0}, FloatPoint{1, 1}, FloatPoint{0, 1}};
  ASSERT_TRUE(mesh->MeanOpaqueColour(whole, &mean));
  EXPECT_GT(mean.mRed, 0);
  EXPECT_EQ(mean.mGreen, mean.mRed);
  EXPECT_EQ(mean.mBlue, mean.mRed);
  mesh->SetThresholds(1, 100);
  EXPECT_FALSE(mesh->MeanOpaqueColour(whole, &mean)) << "around the letters the image stays clear";
  // The mesh owns the image: releasing it leaves nothing behind (checked by
  // the sanitizer build).
  text.mEffectMesh.reset();
}

}  // namespace
}  // namespace Orvo::test
