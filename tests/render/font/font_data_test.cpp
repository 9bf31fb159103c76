/*
 * Feeds short font descriptors to FontData::Load and checks what comes out: the error reports, the
 * layer data and the character map. A descriptor is written into a scratch folder and loaded with
 * a FakeFontServices, which supplies images and records the errors shown; the same reports are
 * also kept inside the FontData. Load's return value and IsLoaded answer different questions: a
 * descriptor with a bad statement still makes Load return true, and IsLoaded then tells that the
 * font is unusable. FontData is reference counted, so the tests pair new with Retain and finish
 * with Release.
 */
#include <gtest/gtest.h>

#include "font_test_support.h"
#include "render/font/FontData.h"

namespace Orvo {
namespace {

using test::FakeFontServices;
using test::ScratchFolder;
using test::WriteDescriptor;

// The report text between the prefix and " on Line".
std::vector<std::string> Texts(const std::vector<std::string>& reports) {
  std::vector<std::string> out;
  for (const std::string& r : reports) {
    const size_t start = r.find("\r\n") + 2;
    const size_t end = r.find(" on Line ");
    // Without " on Line " the remainder of the report is kept whole.
    out.push_back(r.substr(start, end == std::string::npos ? std::string::npos : end - start));
  }
  return out;
}

struct LoadResult {
  bool loaded;
  std::vector<std::string> errors;
};

// One row of the table: a descriptor, the error texts in the order they are reported, and the
// state that IsLoaded must show afterwards.
struct ErrorCase {
  const char* name;
  std::wstring descriptor;
  // One statement can give two texts, as an unknown layer name does, so the whole list is compared
  // and not just its first entry.
  std::vector<std::string> errors;
  // True is expected just for the duplicate layer name: that one is reported without failing the
  // load.
  bool loaded;
};

TEST(FontDescriptorErrors, EveryCommandErrorWithItsText) {
  // These two prefixes let a case get as far as the check it is about: without layer A, the
  // statement under test would stop at "Undefined Layer" instead.
  const std::wstring layer = L"CreateLayer A;\n";
  const std::wstring withImage = layer + L"LayerSetImage A 'glyphs.png';\n";
  // The rectangle cases are measured against the 16 x 8 picture set up below: x 9 plus width 8 is
  // 17, one past 16, and y 1 plus height 8 is 9, one past 8. In the wrapping case x plus width
  // exceeds the 32-bit range, so a plain sum could come out negative and pass for a value inside
  // the picture.
  const ErrorCase cases[] = {
      {"unknown command", L"Frobnicate 1;", {"Unknown Command"}, false},
      {"commands are case-sensitive", L"createlayer A;", {"Unknown Command"}, false},
      {"too few parameters", L"CreateLayer;", {"Invalid Number of Parameters"}, false},
      {"too many parameters", layer + L"LayerSetAscent A 1 2;", {"Invalid Number of Parameters"}, false},
      {"a number that is not one", L"SetDefaultPointSize abc;", {"Invalid Paramater Type"}, false},
      {"a quoted number is not a number", L"SetDefaultPointSize '12';", {"Invalid Paramater Type"}, false},
      {"list sizes differ", layer + L"LayerSetCharWidths A ('a' 'b') (1);", {"List Size Mismatch"}, false},
      {"an unknown layer reports twice", L"LayerSetAscent Nope 3;", {"Undefined Layer", "Invalid Paramater Type"},
       false},
      {"a list is no layer name", L"LayerSetAscent (A) 3;", {"Invalid Paramater Type"}, false},
      {"layer names ignore case, a second one is reported and kept", L"CreateLayer Main;\nCreateLayer MAIN;",
       {"Layer Already Exists"}, true},
      {"an image that cannot be loaded", layer + L"LayerSetImage A 'missing.png';", {"Failed to Load Image"}, false},
      {"an image map needs an image", layer + L"LayerSetImageMap A ('x') ((0 0 1 1));", {"Layer image not set"},
       false},
      {"a rectangle one pixel past the right edge", withImage + L"LayerSetImageMap A ('x') ((9 0 8 8));",
       {"Image rectangle out of bounds"}, false},
      {"a rectangle one pixel past the bottom", withImage + L"LayerSetImageMap A ('x') ((0 1 8 8));",
       {"Image rectangle out of bounds"}, false},
      {"a negative rectangle origin", withImage + L"LayerSetImageMap A ('x') ((-1 0 2 2));",
       {"Image rectangle out of bounds"}, false},
      {"a rectangle whose right edge would wrap", withImage + L"LayerSetImageMap A ('x') ((2147483647 0 2147483647 1));",
       {"Image rectangle out of bounds"}, false},
      {"a rectangle that is not four numbers", withImage + L"LayerSetImageMap A ('x') ((0 0 1));",
       {"Invalid Paramater Type"}, false},
      {"draw mode 2", layer + L"LayerSetDrawMode A 2;", {"Invalid Paramater Type"}, false},
      {"draw mode -1", layer + L"LayerSetDrawMode A -1;", {"Invalid Paramater Type"}, false},
      {"a colour of three numbers", layer + L"LayerSetColorMult A (1, 0, 0);", {"Invalid Paramater Type"}, false},
      {"char map lists of two and three", L"SetCharMap ('a' 'b') ('c' 'd' 'e');", {"List Size Mismatch"}, false},
      {"a char map element of two characters", L"SetCharMap ('a' 'bc') ('x' 'y');", {"Invalid Paramater Type"},
       false},
      {"an offset of three values", layer + L"LayerSetOffset A (1 2 3);", {"Invalid Paramater Type"}, false},
      {"a kerning pair of three characters", layer + L"LayerSetKerningPairs A ('abc') (1);",
       {"Invalid Paramater Type"}, false},
      {"define of a literal name", L"Define 12 (1 2);", {"Invalid Paramater Type"}, false},
      {"a span list with a short rectangle", L"CreateHorzSpanRectList R (0 0 5) (1 2);", {"Invalid Paramater Type"},
       false},
      {"a copy of a missing layer", L"CreateLayerFrom B Nope;", {"Undefined Layer", "Invalid Paramater Type"},
       false},
      {"a later statement does not run after a failure", L"Bad;\nAlsoBad;", {"Unknown Command"}, false},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The folder path depends on the test name and so is the same for all rows; being local to the
    // loop body, the folder is removed before the next row creates it again.
    ScratchFolder folder;
    FakeFontServices services;
    // Just this file name yields an image. 'missing.png' is neither listed here nor on disk, which
    // is what makes its row fail to load.
    services.blankSizes["glyphs.png"] = {16, 8};
    const std::string path = WriteDescriptor(folder, "font.txt", c.descriptor);
    FontData* data = new FontData();
    data->Retain();
    // True even for the broken descriptors: the call was accepted, and the outcome is read from
    // IsLoaded on the next line.
    EXPECT_TRUE(data->Load(path, &services));
    EXPECT_EQ(data->IsLoaded(), c.loaded);
    EXPECT_EQ(Texts(services.errors), c.errors);
    // The host and the FontData must hold the same texts in the same order.
    EXPECT_EQ(Texts(data->GetReports()), c.errors);
    data->Release();
  }
}

TEST(FontDescriptorErrors, ReportCarriesPathLineAndStatement) {
  ScratchFolder folder;
  FakeFontServices services;
  const std::string path = WriteDescriptor(folder, "font.txt", L"# a comment\r\nCreateLayer A;\r\nLayerSetAscent B 3;");
  FontData* data = new FontData();
  data->Retain();
  data->Load(path, &services);
  // The unknown layer is reported twice, first as undefined and then as a bad parameter; the first
  // report is the one compared in full. It quotes the statement without its closing semicolon.
  ASSERT_EQ(services.errors.size(), 2u);
  EXPECT_EQ(services.errors[0],
            "Font Descriptor Error in " + path + "\r\nUndefined Layer on Line 3:\r\n\r\nLayerSetAscent B 3");
  data->Release();
}

TEST(FontDescriptor, ASecondLoadIsRefused) {
  ScratchFolder folder;
  FakeFontServices services;
  const std::string path = WriteDescriptor(folder, "font.txt", L"CreateLayer A;");
  FontData* data = new FontData();
  data->Retain();
  EXPECT_TRUE(data->Load(path, &services));
  EXPECT_TRUE(data->IsLoaded());
  // False means that the load was refused. The second descriptor is a valid one, so the refusal
  // comes from the object having been loaded already, and the layer count stays at 1 because B was
  // not added.
  EXPECT_FALSE(data->Load(WriteDescriptor(folder, "other.txt", L"CreateLayer B;"), &services));
  EXPECT_EQ(data->GetLayers().size(), 1u);
  data->Release();
}

TEST(FontDescriptorErrors, WithoutAHostNothingIsShownButTheReportIsKept) {
  ScratchFolder folder;
  const std::string path = WriteDescriptor(folder, "font.txt", L"Nonsense;");
  FontData* data = new FontData();
  data->Retain();
  // With a null host there is nobody to show the error to, so the report list is the one place
  // left to find it.
  data->Load(path, nullptr);
  EXPECT_FALSE(data->IsLoaded());
  ASSERT_EQ(data->GetReports().size(), 1u);
  EXPECT_NE(data->GetReports()[0].find("Unknown Command"), std::string::npos);
  data->Release();
}

TEST(FontDescriptor, CommandsFillTheLayers) {
  ScratchFolder folder;
  FakeFontServices services;
  // Just large enough in height: the glyph rectangles below start at y 10 and are 20 high, ending
  // exactly at 30. The last one ends at x 12 + 9 = 21, inside 40.
  services.blankSizes["glyphs.png"] = {40, 30};
  // The order of statements matters here. The list R and the name Chars are defined before the
  // image map uses them, the image is set before the map that is checked against it, and the copy
  // is made after Main is complete. The mix of quote styles, commas, hexadecimal numbers and
  // letter case is part of what is tested.
  const std::string path = WriteDescriptor(folder, "font.txt", LR"(
SetDefaultPointSize 0x10;
CreateHorzSpanRectList R (0, 10, 0, 20) (5, 7, 9);
Define Chars ('a' 'b' 'c');
CreateLayer Main;
LayerSetImage Main "glyphs.png";
LayerSetCharOffsets Main ('a') ((1 4));
LayerSetImageMap Main Chars R;
LayerSetCharWidths Main Chars (5 7 9);
LayerSetColorMult Main (1, 0, 0, 0.5);
LayerSetColorAdd Main 0xFF00;
LayerSetDrawMode Main 1;
LayerPointRange Main 10 20;
LayerRequireTags Main ('bold' 'Big');
LayerExcludeTags Main ('thin');
LayerSetKerningPairs Main ('ab' 'bc') (-2 3);
LayerSetCharOrders Main ('c') (5);
LayerSetBaseOrder Main -3;
LayerSetAscent Main 12;
LayerSetAscentPadding Main 2;
LayerSetLineSpacingOffset Main 4;
LayerSetSpacing Main 1;
LayerSetPointSize Main 14;
LayerSetOffset Main (-1, 2);
SetCharMap ('A' 'x') ('a' 'b');
CreateLayerFrom Copy main;
LayerSetHeight Copy 33;
)");
  FontData* data = new FontData();
  data->Retain();
  data->Load(path, &services);
  EXPECT_TRUE(services.errors.empty()) << (services.errors.empty() ? "" : services.errors[0]);
  ASSERT_TRUE(data->IsLoaded());
  // Written as 0x10 in the descriptor.
  EXPECT_EQ(data->GetDefaultPointSize(), 16);
  ASSERT_EQ(data->GetLayers().size(), 2u);
  const FontLayerSpec& main = data->GetLayers().front();
  EXPECT_EQ(main.mName, L"MAIN");
  // R starts at x 0, y 10 with height 20, and its widths 5, 7 and 9 are laid side by side: the
  // rectangles begin at x 0, then 5, then 5 + 7 = 12.
  EXPECT_EQ(main.FindGlyph(L'a')->mImageRect, IntRect(0, 10, 5, 20));
  EXPECT_EQ(main.FindGlyph(L'b')->mImageRect, IntRect(5, 10, 7, 20));
  EXPECT_EQ(main.FindGlyph(L'c')->mImageRect, IntRect(12, 10, 9, 20));
  EXPECT_EQ(main.FindGlyph(L'c')->mWidth, 9);
  EXPECT_EQ(main.FindGlyph(L'c')->mOrder, 5);
  EXPECT_EQ(main.mDefaultHeight, 24);  // offset 4 + height 20, set before the map
  // Colour parts given as fractions are scaled by 255 and cut, not rounded: 0.5 x 255 = 127.5
  // becomes 127.
  EXPECT_EQ(main.mColorMult, RgbaColor(255, 0, 0, 127));
  // The number 0xFF00 has nothing in its top byte, yet the colour comes out opaque.
  EXPECT_EQ(main.mColorAdd, RgbaColor(0, 255, 0, 255));
  EXPECT_EQ(main.mDrawMode, 1);
  EXPECT_EQ(main.mMinPointSize, 10);
  EXPECT_EQ(main.mMaxPointSize, 20);
  // Tags are stored in upper case, in the order given, whatever case the descriptor used.
  EXPECT_EQ(main.mRequiredTags, (std::vector<std::wstring>{L"BOLD", L"BIG"}));
  EXPECT_EQ(main.mExcludedTags, (std::vector<std::wstring>{L"THIN"}));
  // The offset is kept with the first character of a pair and looked up by the one that follows,
  // so the order counts: 'ab' gives -2, while 'ba' was not listed and gives 0.
  EXPECT_EQ(main.FindGlyph(L'a')->GetKerningOffset(L'b'), -2);
  EXPECT_EQ(main.FindGlyph(L'b')->GetKerningOffset(L'c'), 3);
  EXPECT_EQ(main.FindGlyph(L'b')->GetKerningOffset(L'a'), 0);
  EXPECT_EQ(main.mBaseOrder, -3);
  EXPECT_EQ(main.mAscent, 12);
  EXPECT_EQ(main.mAscentPadding, 2);
  EXPECT_EQ(main.mLineSpacingOffset, 4);
  EXPECT_EQ(main.mSpacing, 1);
  EXPECT_EQ(main.mPointSize, 14);
  EXPECT_EQ(main.mOffsetX, -1);
  EXPECT_EQ(main.mOffsetY, 2);
  const FontLayerSpec& copy = data->GetLayers().back();
  EXPECT_EQ(copy.mName, L"COPY");
  // The height was set on the copy after it was made, and the original must not see it: the two
  // layers have separate settings and glyphs but point at the same image.
  EXPECT_EQ(copy.mHeight, 33);
  EXPECT_EQ(main.mHeight, 0);
  EXPECT_EQ(copy.FindGlyph(L'b')->mImageRect, IntRect(5, 10, 7, 20));
  EXPECT_EQ(copy.mImage.GetImage(), main.mImage.GetImage());

  // 'a' appears in the map as a target and not as a source, and still maps to itself.
  EXPECT_EQ(data->MapChar(L'a'), L'a');
  EXPECT_EQ(data->MapChar(L'A'), L'a');
  EXPECT_EQ(data->MapChar(L'x'), L'b');
  EXPECT_EQ(data->MapChar(L'z'), 0);  // never named
  data->Release();
}

TEST(FontDescriptor, CharMapAppliesTheGoodPairsBeforeReportingABadOne) {
  ScratchFolder folder;
  FakeFontServices services;
  // The middle pair is the bad one, with two characters on its left side. The pairs on both sides
  // of it must work, so a bad element does not end the pass over the list.
  const std::string path = WriteDescriptor(folder, "font.txt", L"SetCharMap ('a' 'bc' 'd') ('x' 'y' 'z');");
  FontData* data = new FontData();
  data->Retain();
  data->Load(path, &services);
  EXPECT_EQ(data->MapChar(L'a'), L'x');
  EXPECT_EQ(data->MapChar(L'd'), L'z');
  EXPECT_EQ(Texts(services.errors), std::vector<std::string>{"Invalid Paramater Type"});
  data->Release();
}

TEST(FontDescriptor, RetainAndReleaseCount) {
  FontData* data = new FontData();
  data->Retain();
  data->Retain();
  // Two Retain calls give 2, so a new FontData starts at 0. That is why the other tests call
  // Retain right after new: it makes the final Release the one that deletes.
  EXPECT_EQ(data->GetRefCount(), 2);
  data->Release();
  EXPECT_EQ(data->GetRefCount(), 1);
  data->Release();  // deleted here; the sanitizer build would see a leak otherwise
}

}  // namespace
}  // namespace Orvo
