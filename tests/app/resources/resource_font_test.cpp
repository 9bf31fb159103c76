// Font resources: bitmap fonts from descriptors and from a glyph strip with a
// width file, system fonts, copies of other fonts ("!ref:") and tags.

#include <gtest/gtest.h>

#include "app/resources/ResourceManager.h"
#include "render/graphics/Graphics.h"
#include "render/font/ImageFont.h"
#include "render/font/SysFont.h"
#include "ResourceTestSupport.h"

namespace Orvo {
namespace {

using testing::FakeFontServices;
using testing::FakeResourceHost;
using testing::ScratchFolder;
using testing::WritePng;
using testing::WriteText;
using testing::WriteUtf16;

// Two glyphs a and b in a 6 x 4 atlas; the layer Glow shows only with the
// tag GLOW.
const char* kDescriptor =
    "Define Glyphs ('a' 'b');\n"
    "CreateHorzSpanRectList Rects (0, 0, 0, 4) (3 3);\n"
    "CreateLayer Main;\n"
    "LayerSetImage Main 'atlas.png';\n"
    "LayerSetImageMap Main Glyphs Rects;\n"
    "LayerSetCharWidths Main Glyphs (3 4);\n"
    "LayerSetAscent Main 3;\n"
    "CreateLayerFrom Glow Main;\n"
    "LayerRequireTags Glow ('GLOW');\n";

// The sizes fit the texts: the atlas is 6 wide for two rectangles of 3, and the strip is 7 wide
// for A with 3 and B with 4. The 2 in the width file is the width of a space.
void WriteFontFiles() {
  WriteUtf16("fonts/main.txt", kDescriptor);
  WritePng("fonts/atlas.png", 6, 4, 0xFFFFFFFF);
  WritePng("fonts/strip.png", 7, 5, 0xFFFFFFFF);
  WriteText("fonts/strip.txt", "2 4\nA 3\nB 4\n");
}

// The default path is put before a font's path but not before its image, so the tests write
// "main.txt" but "fonts\strip.png". Three lines precede the body, which makes its first line
// number 4 in error messages.
std::string FontManifest(const std::string& body) {
  return "<ResourceManifest>\n<Resources id=\"Fonts\">\n<SetDefaults path=\"fonts\\\"/>\n" + body +
         "</Resources>\n</ResourceManifest>\n";
}

// The order of members matters. The folder comes first, so it is current before WriteFontFiles
// runs and is removed last; the host comes before the font services and the manager, which both
// point to it and are destroyed earlier.
struct FontFixture {
  explicit FontFixture(const std::string& name) : folder(name), fonts(host), manager(&host) { WriteFontFiles(); }
  ScratchFolder folder;
  FakeResourceHost host;
  FakeFontServices fonts;
  ResourceManager manager;
};

TEST(ResourceFonts, EveryFormLoads) {
  FontFixture f("font_forms");
  WriteText("fonts.xml", FontManifest("<Font id=\"MAIN\" path=\"main.txt\"/>\n"
                                  "<Font id=\"SYS\" path=\"!sys:DejaVu Sans\" size=\"12\" bold shadow />\n"
                                  "<Font id=\"STRIP\" path=\"strip.txt\" image=\"fonts\\strip.png\"/>\n"
                                  "<Font id=\"COPY\" path=\"!ref:MAIN\" tags=\"GLOW, other\"/>\n"));
  ASSERT_TRUE(f.manager.ParseManifest("fonts.xml")) << f.manager.GetErrorText();
  ASSERT_TRUE(f.manager.LoadResources("Fonts")) << f.manager.GetErrorText();
  EXPECT_TRUE(f.fonts.errors.empty());

  auto* main = dynamic_cast<ImageFont*>(f.manager.GetFont("MAIN"));
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->IsLoaded());
  // The descriptor's character widths count, 3 + 4 = 7, and not the rectangles, which would give
  // 6.
  EXPECT_EQ(main->StringWidth(L"ab"), 7);
  EXPECT_EQ(main->GetActiveLayers().size(), 1u);  // no tag, no glow

  auto* sys = dynamic_cast<SysFont*>(f.manager.GetFont("SYS"));
  ASSERT_NE(sys, nullptr);
  EXPECT_TRUE(sys->GetShadow());
  // The manifest asks for bold, yet the font must not report double strike.
  EXPECT_FALSE(sys->GetDoubleStrike());
  EXPECT_FALSE(sys->GetFontFile().empty());
  // 96 is the pixels per inch that FakeFontServices reports.
  EXPECT_EQ(sys->GetPixelHeight(), SysFont::PointsToPixels(12, 96));

  // A strip font keeps its image in the record; widths from the file.
  auto* strip = dynamic_cast<ImageFont*>(f.manager.GetFont("STRIP"));
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->CharWidth(L'B'), 4);
  EXPECT_EQ(strip->CharWidth(L' '), 2);
  ASSERT_NE(f.manager.FindFont("STRIP")->mImage, nullptr);
  EXPECT_EQ(f.manager.FindFont("STRIP")->mImage->GetWidth(), 7);

  // The copy is a font of its own, with its tags applied.
  auto* copy = dynamic_cast<ImageFont*>(f.manager.GetFont("COPY"));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, main);
  // The list "GLOW, other" splits at the comma with the blank dropped, and the second tag is found
  // as OTHER.
  EXPECT_TRUE(copy->HasTag(L"GLOW"));
  EXPECT_TRUE(copy->HasTag(L"OTHER"));
  // GLOW satisfies what the Glow layer requires, so the copy shows two layers while the original,
  // without the tag, keeps one.
  EXPECT_EQ(copy->GetActiveLayers().size(), 2u);
  EXPECT_FALSE(main->HasTag(L"GLOW"));

  // Deleting the group frees the fonts and the strip image; the records
  // stay and load again.
  f.manager.DeleteGroup("Fonts");
  EXPECT_EQ(f.manager.GetFont("MAIN"), nullptr);
  EXPECT_EQ(f.manager.FindFont("STRIP")->mImage, nullptr);
  ASSERT_TRUE(f.manager.LoadResources("Fonts")) << f.manager.GetErrorText();
  EXPECT_NE(f.manager.GetFont("COPY"), nullptr);
}

// A reference is resolved while loading, in file order, and not while parsing: every manifest here
// parses, and those whose original is missing at that moment fail in LoadResources.
TEST(ResourceFonts, RefNeedsTheFontLoadedBeforeIt) {
  struct Case {
    const char* name;
    std::string body;
    bool loads;
  };
  const Case cases[] = {
      {"after", "<Font id=\"MAIN\" path=\"main.txt\"/><Font id=\"COPY\" path=\"!ref:MAIN\"/>", true},
      {"before", "<Font id=\"COPY\" path=\"!ref:MAIN\"/><Font id=\"MAIN\" path=\"main.txt\"/>", false},
      {"undeclared", "<Font id=\"COPY\" path=\"!ref:MAIN\"/>", false},
      // The id is matched exactly.
      {"other_case", "<Font id=\"MAIN\" path=\"main.txt\"/><Font id=\"COPY\" path=\"!ref:main\"/>", false},
  };
  for (const Case& c : cases) {
    // A fixture per case gives a fresh folder and manager, so neither a loaded MAIN nor an earlier
    // error reaches the next case.
    FontFixture f(std::string("ref_") + c.name);
    WriteText("fonts.xml", FontManifest(c.body));
    ASSERT_TRUE(f.manager.ParseManifest("fonts.xml")) << c.name;
    EXPECT_EQ(f.manager.LoadResources("Fonts"), c.loads) << c.name;
    if (!c.loads) {
      // Wrapping the literal in a string compares characters; two char pointers would compare
      // addresses. The message repeats the id as the reference spells it.
      const std::string wanted = c.name == std::string("other_case") ? "main" : "MAIN";
      EXPECT_EQ(f.manager.GetErrorText(), "Ref font not found: " + wanted) << c.name;
      EXPECT_EQ(f.manager.GetFont("COPY"), nullptr) << c.name;
    }
  }
}

// File order does not decide between groups: "Later" is declared first, fails while MAIN is not
// loaded, and succeeds once "First" has been loaded. The recorded error does not block the second
// attempt.
TEST(ResourceFonts, RefAcrossGroupsFollowsLoadOrder) {
  FontFixture f("ref_groups");
  WriteText("fonts.xml",
            "<ResourceManifest>\n"
            "<Resources id=\"Later\"><Font id=\"COPY\" path=\"!ref:MAIN\"/></Resources>\n"
            "<Resources id=\"First\"><Font id=\"MAIN\" path=\"fonts\\main.txt\"/></Resources>\n"
            "</ResourceManifest>\n");
  ASSERT_TRUE(f.manager.ParseManifest("fonts.xml")) << f.manager.GetErrorText();
  EXPECT_FALSE(f.manager.LoadResources("Later"));
  EXPECT_EQ(f.manager.GetErrorText(), "Ref font not found: MAIN");
  ASSERT_TRUE(f.manager.LoadResources("First"));
  ASSERT_TRUE(f.manager.LoadResources("Later")) << f.manager.GetErrorText();
  // Deleting the original leaves the copy usable.
  f.manager.DeleteGroup("First");
  ASSERT_NE(f.manager.GetFont("COPY"), nullptr);
  // Still 3 + 4 = 7, now that the original font has been deleted.
  EXPECT_EQ(f.manager.GetFont("COPY")->StringWidth(L"ab"), 7);
}

// A strip font's image hangs on the original's record and is dropped with its group, so a copy
// that relied on that record would lose its pixels. Drawing after the deletion shows that it does
// not.
TEST(ResourceFonts, CopyOfAStripFontOutlivesTheOriginal) {
  FontFixture f("ref_strip");
  WriteText("fonts.xml", "<ResourceManifest>\n"
                         "<Resources id=\"First\"><Font id=\"STRIP\" path=\"fonts\\strip.txt\" image=\"fonts\\strip.png\"/>"
                         "</Resources>\n"
                         "<Resources id=\"Later\"><Font id=\"COPY\" path=\"!ref:STRIP\"/></Resources>\n"
                         "</ResourceManifest>\n");
  ASSERT_TRUE(f.manager.ParseManifest("fonts.xml")) << f.manager.GetErrorText();
  ASSERT_TRUE(f.manager.LoadResources("First")) << f.manager.GetErrorText();
  ASSERT_TRUE(f.manager.LoadResources("Later")) << f.manager.GetErrorText();
  // The copy draws from the strip the original was built on.
  f.manager.DeleteGroup("First");
  Font* copy = f.manager.GetFont("COPY");
  ASSERT_NE(copy, nullptr);
  MemoryImage canvas;
  // At 16 pixels wide, indexes 0 to 15 are the top row, so the checks below read columns 0, 6 and
  // 7 of that row.
  canvas.Create(16, 8);
  {
    Graphics g(&canvas);
    g.SetFont(copy);
    g.SetColor(RgbaColor(255, 255, 255, 255));
    g.DrawString(L"AB", 0, 4);
  }
  // A covers columns 0 to 2 and B columns 3 to 6, so these two checks touch the first and last
  // column of the text.
  EXPECT_EQ(canvas.GetBits()[0] >> 24, 0xFFu);
  EXPECT_EQ(canvas.GetBits()[6] >> 24, 0xFFu);
  EXPECT_EQ(canvas.GetBits()[7] >> 24, 0u);  // past the strip's 7 columns
}

// The expected texts show which path was used: a font path appears joined to the default folder
// with a forward slash, while an image path appears exactly as the manifest wrote it.
TEST(ResourceFonts, FailuresAreRecorded) {
  struct Case {
    const char* name;
    std::string body;
    std::string error;
  };
  const Case cases[] = {
      {"no_descriptor", "<Font path=\"none.txt\"/>", "Failed to load font: fonts/none.txt"},
      {"bad_descriptor", "<Font path=\"bad.txt\"/>", "Failed to load font: fonts/bad.txt"},
      {"no_image", "<Font path=\"strip.txt\" image=\"fonts\\none.png\"/>", "Failed to load image: fonts\\none.png"},
      {"no_width_file", "<Font path=\"none.txt\" image=\"fonts\\strip.png\"/>", "Failed to load font: fonts/none.txt"},
  };
  for (const Case& c : cases) {
    FontFixture f(std::string("font_fail_") + c.name);
    // The text is readable but sets the ascent of a layer that was never created, so it fails as a
    // descriptor and not as a missing file.
    WriteUtf16("fonts/bad.txt", "LayerSetAscent Nowhere 3;\n");
    WriteText("fonts.xml", FontManifest(c.body));
    ASSERT_TRUE(f.manager.ParseManifest("fonts.xml")) << c.name;
    EXPECT_FALSE(f.manager.LoadResources("Fonts")) << c.name;
    EXPECT_EQ(f.manager.GetErrorText(), c.error) << c.name;
    EXPECT_TRUE(f.manager.GetFontMap().begin()->second != nullptr);
    // The manifest gives these fonts no id, so the record is reached as the first in the map. A
    // failed load keeps the record and leaves its font null.
    EXPECT_EQ(f.manager.FindFont(f.manager.GetFontMap().begin()->first)->mFont, nullptr) << c.name;
  }
}

// An error stays recorded until StartLoadResources clears it, which is why the request for NONE
// still reports MAIN.
TEST(ResourceFonts, ThrowingGetterAndOneAtATime) {
  FontFixture f("font_getters");
  WriteText("fonts.xml", FontManifest("<Font id=\"MAIN\" path=\"main.txt\"/><Font id=\"SYS\" path=\"!sys:x\" size=\"9\"/>"));
  ASSERT_TRUE(f.manager.ParseManifest("fonts.xml"));
  try {
    f.manager.GetFontThrow("MAIN");  // declared, not loaded
    ADD_FAILURE();
  } catch (const ResourceManagerException& e) {
    EXPECT_STREQ(e.what(), "Font resource not found: MAIN");
  }
  // An older error stays what every later getter throws.
  EXPECT_THROW(f.manager.GetFontThrow("NONE"), ResourceManagerException);
  EXPECT_EQ(f.manager.GetErrorText(), "Font resource not found: MAIN");

  f.manager.StartLoadResources("fonts");  // group names ignore case when loading
  EXPECT_FALSE(f.manager.HadError());
  // Each successful call loads one font in file order, so MAIN is ready here while SYS is still
  // null.
  ASSERT_TRUE(f.manager.LoadNextResource());
  Font* main = f.manager.GetFontThrow("MAIN");
  EXPECT_EQ(f.manager.GetFont("SYS"), nullptr);
  ASSERT_TRUE(f.manager.LoadNextResource());
  // With both fonts loaded, false means that nothing is left to do.
  EXPECT_FALSE(f.manager.LoadNextResource());
  // A second pass skips what is loaded: the same font objects stay.
  f.manager.StartLoadResources("Fonts");
  EXPECT_FALSE(f.manager.LoadNextResource());
  EXPECT_EQ(f.manager.GetFontThrow("MAIN"), main);
  // An unknown face falls back to an installed one.
  EXPECT_FALSE(static_cast<SysFont*>(f.manager.GetFont("SYS"))->GetFontFile().empty());
}

TEST(ResourceFonts, TagListLimit) {
  FontFixture f("font_tags");
  // Exactly at the limit: 1023 characters pass for A, and the added "b" makes 1024 for B, which
  // fails.
  const std::string fits(1023, 'a');
  WriteText("fonts.xml", FontManifest("<Font id=\"A\" path=\"main.txt\" tags=\"" + fits + "\"/>\n<Font id=\"B\" path=\"main.txt\" tags=\"" +
                                  fits + "b\"/>\n"));
  EXPECT_FALSE(f.manager.ParseManifest("fonts.xml"));
  EXPECT_EQ(f.manager.GetErrorText(), "Font tag list longer than 1023 characters. on Line 5 in File 'fonts.xml'");
  // Records are added as the parser goes, so a failed parse keeps those before the faulty element;
  // B itself is not kept.
  EXPECT_NE(f.manager.FindFont("A"), nullptr);
  EXPECT_EQ(f.manager.FindFont("B"), nullptr);
}

}  // namespace
}  // namespace Orvo
