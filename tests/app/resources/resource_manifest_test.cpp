// Reading manifests into records, and the errors that stop a read.

#include <gtest/gtest.h>

#include "app/resources/ResourceManager.h"
#include "ResourceTestSupport.h"

namespace Orvo {
namespace {

using testing::FakeResourceHost;
using testing::ScratchFolder;
using testing::WriteText;

std::string Manifest(const std::string& body) { return "<ResourceManifest>\n" + body + "</ResourceManifest>\n"; }

// Follows the defaults through one group: each SetDefaults changes just the attributes it names,
// and the others keep their last value.
TEST(ResourceManifest, SetDefaultsGivesPathAndIdPrefix) {
  ScratchFolder folder("defaults");
  // The second SetDefaults gives an id prefix alone, so "beep" still gets the path images/. The
  // later ones give paths alone, so the prefix S_ stays to the end. A default path may end in a
  // backslash or a slash; both give a single slash when joined.
  WriteText("m.xml", Manifest("<Resources id=\"Init\">\n<SetDefaults path=\"images\\\" idprefix=\"IMG_\"/>\n"
                              "<Image path=\"logo.png\"/>\n<Image path=\"x\\y.png\" id=\"Named\"/>\n"
                              "<SetDefaults idprefix=\"S_\"/>\n<Sound path=\"beep\"/>\n"
                              "<SetDefaults path=\"\"/>\n<Sound path=\"bare\"/>\n"
                              "<SetDefaults path=\"data/\"/>\n<Sound path=\"!program\" id=\"prog\"/>\n"
                              "<Sound path=\"hit\"/>\n</Resources>\n"));
  FakeResourceHost host;
  ResourceManager manager(&host);
  ASSERT_TRUE(manager.ParseManifest("m.xml")) << manager.GetErrorText();

  struct Row {
    const char* id;
    const char* path;
  };
  // Without an id, the file name less its extension is used, so logo.png becomes IMG_logo, while
  // the path keeps the extension. The prefix also goes before an id that is written out, and a
  // backslash inside the element's own path is left as it is.
  const Row images[] = {{"IMG_logo", "images/logo.png"}, {"IMG_Named", "images/x\\y.png"}};
  for (const Row& row : images) {
    auto* res = manager.FindImage(row.id);
    ASSERT_NE(res, nullptr) << row.id;
    EXPECT_EQ(res->mPath, row.path);
    EXPECT_EQ(res->mResGroup, "Init");
  }
  // An empty default path leaves relative paths relative.
  const Row sounds[] = {{"S_beep", "images/beep"}, {"S_bare", "bare"}, {"S_prog", "!program"}, {"S_hit", "data/hit"}};
  // "!program" is a marker and not a file, so no default path is put before it, though data/ is in
  // force there.
  for (const Row& row : sounds) {
    auto* res = manager.FindSound(row.id);
    ASSERT_NE(res, nullptr) << row.id;
    EXPECT_EQ(res->mPath, row.path);
  }
  EXPECT_TRUE(manager.FindSound("S_prog")->mFromProgram);
  // Counting by group leaves out the program's sound: beep, bare and hit make 3.
  EXPECT_EQ(manager.CountSoundResources("Init"), 3);
  // An empty name counts the sounds of all groups and includes the program's own.
  EXPECT_EQ(manager.CountSoundResources(""), 4);
  // Counting compares the case of group names, unlike loading, which accepts "Game" for "game".
  EXPECT_EQ(manager.CountSoundResources("init"), 0);
}

// Gives each image a different mix of attributes and reads the fields back through FindImage(); no
// picture is loaded, so none needs to exist.
TEST(ResourceManifest, ImageAttributesBecomeRecordFields) {
  ScratchFolder folder("image_attrs");
  WriteText("m.xml", Manifest("<Resources id=\"G\">\n"
                              "<Image id=\"a\" path=\"a\" nopal a4r4g4b4 ddsurface minsubdivide alphacolor=\"ff00ff\" "
                              "variant=\"v\" rows=\"0\" cols=\"4\" anim=\"once\" extra=\"1\"/>\n"
                              "<Image id=\"b\" path=\"b\" rows=\"2\" cols=\"3\" anim=\"Loop\" perframedelay=\"10,20,30\"/>\n"
                              "<Image id=\"c\" path=\"c\" anim=\"pingpong\" perframedelay=\"\" framemap=\"2,,1\"/>\n"
                              "<Image id=\"d\" path=\"d\" nobits2d nobits3d alphaimage=\"m\" alphagrid=\"g\"/>\n"
                              "<Image id=\"e\" path=\"e\" anim=\"once\" perframedelay=\"\"/>\n"
                              "<Image id=\"f\" path=\"f\" anim=\"pingpong\" rows=\"100000\" cols=\"-3\"/>\n"
                              "</Resources>\n"));
  FakeResourceHost host;
  ResourceManager manager(&host);
  ASSERT_TRUE(manager.ParseManifest("m.xml")) << manager.GetErrorText();
  auto* a = manager.FindImage("a");
  // Images are palettized unless nopal is given; image d, without it, has the flag set.
  EXPECT_FALSE(a->mPalletize);
  EXPECT_TRUE(a->mA4R4G4B4);
  EXPECT_FALSE(a->mA8R8G8B8);
  EXPECT_TRUE(a->mDDSurface);
  EXPECT_TRUE(a->mMinimizeSubdivisions);
  // The colour is read as hexadecimal digits without a prefix.
  EXPECT_EQ(a->mAlphaColor, 0xFF00FFu);
  EXPECT_EQ(a->mVariant, "v");
  EXPECT_EQ(a->mRows, 1);  // 0 would divide by zero when measuring cels
  EXPECT_EQ(a->mCols, 4);
  EXPECT_EQ(a->mAnimInfo.mType, 1);
  // One row of four columns gives four frames.
  EXPECT_EQ(a->mAnimInfo.mFrameCount, 4);
  // An unknown attribute is no error. It stays in the map under its wide-character name.
  EXPECT_EQ(a->mXMLAttributes.count(L"extra"), 1u);
  auto* b = manager.FindImage("b");
  // The animation name is matched without regard to case: "Loop" gives 3, as "loop" does. "once"
  // is 1 and "pingpong" is 2.
  EXPECT_EQ(b->mAnimInfo.mType, 3);
  // A grid of 2 rows and 3 columns gives 3 frames here, not 6, and the delay list has one entry
  // for each.
  EXPECT_EQ(b->mAnimInfo.mFrameCount, 3);
  EXPECT_EQ(b->mAnimInfo.mPerFrameDelays.size(), 3u);
  auto* c = manager.FindImage("c");
  // The empty entry in the frame map "2,,1" must not make the read fail.
  EXPECT_EQ(c->mAnimInfo.mType, 2);
  auto* d = manager.FindImage("d");
  EXPECT_TRUE(d->mPurgeBits);  // nobits2d on the 2D path
  EXPECT_TRUE(d->mPalletize);
  EXPECT_EQ(d->mAlphaImage, "m");
  EXPECT_EQ(d->mAlphaGridImage, "g");
  EXPECT_EQ(d->mRows, 1);
  // An empty list reads as one 0 (which the animation then takes as the
  // frame delay).
  auto* e = manager.FindImage("e");
  // ASSERT, because the next line reads element 0 and must not do so in an empty vector.
  ASSERT_EQ(e->mAnimInfo.mPerFrameDelays.size(), 1u);
  EXPECT_EQ(e->mAnimInfo.mPerFrameDelays[0], e->mAnimInfo.mFrameDelay);
  // A grid larger than any picture side is cut to that side (an animation
  // allocates per frame); a negative one is 1.
  auto* f = manager.FindImage("f");
  EXPECT_EQ(f->mRows, 16384);
  EXPECT_EQ(f->mCols, 1);
  // Pingpong plays forward and back without repeating the two end frames: 16384 forward and 16382
  // back make 32766.
  EXPECT_EQ(f->mAnimInfo.mFrameCount, 2 * 16384 - 2);
}

// Reads sounds and fonts back the same way. Neither the font files nor the sounds exist, so
// parsing alone must fill the records.
TEST(ResourceManifest, SoundAndFontAttributes) {
  ScratchFolder folder("sound_font");
  WriteText("m.xml", Manifest("<Resources id=\"G\">\n<Sound id=\"s\" path=\"s\" volume=\"0.5\" pan=\"-300\"/>\n"
                              "<Sound id=\"t\" path=\"t\"/>\n"
                              "<Font id=\"sys\" path=\"!sys:Arial\" bold shadow size=\"12\"/>\n"
                              "<Font id=\"img\" path=\"w.txt\" image=\"fonts\\f.png\" tags=\"a, b\"/>\n"
                              "</Resources>\n"));
  FakeResourceHost host;
  ResourceManager manager(&host);
  ASSERT_TRUE(manager.ParseManifest("m.xml")) << manager.GetErrorText();
  EXPECT_DOUBLE_EQ(manager.FindSound("s")->mVolume, 0.5);
  EXPECT_EQ(manager.FindSound("s")->mPanning, -300);
  // -1 marks a sound without a volume attribute, which keeps it apart from a volume of 0.
  EXPECT_DOUBLE_EQ(manager.FindSound("t")->mVolume, -1.0);
  auto* sys = manager.FindFont("sys");
  // The "!sys:" at the start of the path makes this a system font, which takes its size and style
  // from attributes; the other font names an image instead.
  EXPECT_TRUE(sys->mSysFont);
  EXPECT_EQ(sys->mSize, 12);
  EXPECT_TRUE(sys->mBold);
  EXPECT_TRUE(sys->mShadow);
  EXPECT_FALSE(sys->mItalic);
  auto* img = manager.FindFont("img");
  EXPECT_EQ(img->mImagePath, "fonts\\f.png");  // taken as written
  // The tags are stored as one string, with the comma and the space.
  EXPECT_EQ(img->mTags, "a, b");
}

// Each manifest has one mistake. The read must fail with exactly the expected text, including the
// line on which the mistake stands.
TEST(ResourceManifest, ErrorsStopTheRead) {
  // The text is the whole file rather than a body, so that the first two cases can do without the
  // root element.
  struct Case {
    const char* name;
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"empty", "", "Expecting ResourceManifest tag on Line 1 in File 'm.xml'"},
      {"wrong_root", "<Other>\n</Other>\n", "Expecting ResourceManifest tag on Line 1 in File 'm.xml'"},
      {"bad_section", Manifest("<Stuff/>\n"), "Invalid Section 'Stuff' on Line 2 in File 'm.xml'"},
      {"no_id", Manifest("<Resources>\n</Resources>\n"), "No id specified. on Line 2 in File 'm.xml'"},
      {"no_path", Manifest("<Resources id=\"a\">\n<Image id=\"x\"/>\n</Resources>\n"),
       "No path specified. on Line 3 in File 'm.xml'"},
      {"duplicate", Manifest("<Resources id=\"a\">\n<Image path=\"x\"/>\n\n<Image path=\"y\\x.png\"/>\n</Resources>\n"),
       "Resource already defined. on Line 5 in File 'm.xml'"},
      {"bad_anim", Manifest("<Resources id=\"a\">\n<Image path=\"x\" anim=\"bounce\"/>\n</Resources>\n"),
       "Invalid animation type. on Line 3 in File 'm.xml'"},
      {"sys_no_size", Manifest("<Resources id=\"a\">\n<Font path=\"!sys:Arial\"/>\n</Resources>\n"),
       "SysFont needs point size on Line 3 in File 'm.xml'"},
      {"sys_size_0", Manifest("<Resources id=\"a\">\n<Font path=\"!sys:Arial\" size=\"0\"/>\n</Resources>\n"),
       "SysFont needs point size on Line 3 in File 'm.xml'"},
      {"not_empty", Manifest("<Resources id=\"a\">\n<Image path=\"x\"><Image path=\"y\"/></Image>\n</Resources>\n"),
       "Unexpected element found. on Line 3 in File 'm.xml'"},
      {"bad_element", Manifest("<Resources id=\"a\">\n<Music path=\"x\"/>\n</Resources>\n"),
       "Invalid Section 'Music' on Line 3 in File 'm.xml'"},
  };
  for (const Case& c : cases) {
    ScratchFolder folder(c.name);
    WriteText("m.xml", c.text);
    FakeResourceHost host;
    // A new manager for each case: the first error is kept, so a shared one would go on reporting
    // the first case's text.
    ResourceManager manager(&host);
    EXPECT_FALSE(manager.ParseManifest("m.xml")) << c.name;
    EXPECT_TRUE(manager.HadError()) << c.name;
    EXPECT_EQ(manager.GetErrorText(), c.error) << c.name;
  }
}

TEST(ResourceManifest, MissingFileAndFirstErrorKept) {
  ScratchFolder folder("missing");
  FakeResourceHost host;
  ResourceManager manager(&host);
  EXPECT_FALSE(manager.ParseManifest("nothing.xml"));
  EXPECT_EQ(manager.GetErrorText(), "Resource file not found: nothing.xml");
  WriteText("m.xml", "");
  // On its own, this empty file would give "Expecting ResourceManifest tag". The call fails, but
  // the text of the earlier failure stays.
  EXPECT_FALSE(manager.ParseManifest("m.xml"));
  EXPECT_EQ(manager.GetErrorText(), "Resource file not found: nothing.xml");
}

// The middle image has an empty path, which stops the read there. A failed ParseManifest()
// therefore does not mean an empty manager: "one" was declared before the error and can be found,
// while "two" was not reached.
TEST(ResourceManifest, RecordsBeforeAnErrorStayDeclared) {
  ScratchFolder folder("partial");
  WriteText("m.xml", Manifest("<Resources id=\"a\">\n<Image path=\"one\"/>\n<Image path=\"\"/>\n"
                              "<Image path=\"two\"/>\n</Resources>\n"));
  FakeResourceHost host;
  ResourceManager manager(&host);
  EXPECT_FALSE(manager.ParseManifest("m.xml"));
  EXPECT_NE(manager.FindImage("one"), nullptr);
  EXPECT_EQ(manager.FindImage("two"), nullptr);
}

}  // namespace
}  // namespace Orvo
