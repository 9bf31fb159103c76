// The game's resource cache: one load per path shared by ids and groups,
// reference counts across group loads and releases, permanent preloads,
// language-folder redirection, damaged list entries, and filling from a
// second thread while the first looks things up.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "scene/resources/ResourceList.h"
#include "scene/services/LanguageFolder.h"
#include "scene/util/DebugConsole.h"
#include "tests/scene/files/SceneFileTestSupport.h"

namespace Orvo {
namespace {

using testing::FakeCacheHost;
using testing::TempFolder;

class ResourceCacheTest : public ::testing::Test {
 protected:
  // Runs before each test on a fresh cache. Tests that build a cache of their own leave this call
  // out, and loading works there too.
  void SetUp() override { cache.Init(); }
  // The file name is fixed, so each call overwrites the list before it and returns the same path.
  // Tests rely on this to change a list on disk behind the cache's back.
  std::string List(const std::string& body) { return folder.Write("resources.xml", "<list>" + body + "</list>"); }

  TempFolder folder;
  FakeCacheHost host;
  // Keeps a pointer to the host, so it must stay declared after it: members are destroyed in
  // reverse order, and the cache goes first.
  ResourceCache cache{&host};
};

TEST_F(ResourceCacheTest, TwoGroupsShareOneLoadOfAPath) {
  const std::string list = List(
      "<Resources id=\"a\"><Image id=\"IMG_A\" path=\"data\\x.png\"/></Resources>"
      "<Resources id=\"b\"><Image id=\"IMG_B\" path=\"data\\x.png\"/></Resources>");
  // The first load reads the file. The second finds the path already held, raises its count and
  // adds its own pair of id and group.
  cache.LoadGroup(list, "a", false);
  cache.LoadGroup(list, "b", false);
  EXPECT_EQ(host.Loaded(), std::vector<std::string>{"data\\x.png"});
  ResourceEntryView entry = cache.ViewImageEntry("data\\x.png");
  EXPECT_EQ(entry.refCount, 2);
  EXPECT_EQ(entry.owners, (std::vector<ResourceOwner>{{"IMG_A", "a"}, {"IMG_B", "b"}}));
  ASSERT_NE(cache.GetImage("IMG_A"), nullptr);
  EXPECT_EQ(cache.GetImage("IMG_A"), cache.GetImage("IMG_B"));

  // Takes away the pair of IMG_A and group "a" and lowers the count from 2 to 1. The image stays
  // loaded for "b", but IMG_A no longer finds it.
  cache.ReleaseGroup("a");
  entry = cache.ViewImageEntry("data\\x.png");
  EXPECT_TRUE(entry.found);
  EXPECT_EQ(entry.refCount, 1);
  EXPECT_EQ(cache.GetImage("IMG_A"), nullptr);
  EXPECT_NE(cache.GetImage("IMG_B"), nullptr);

  cache.ReleaseGroup("b");
  // At count 0 the entry itself goes, not just its image.
  EXPECT_FALSE(cache.ViewImageEntry("data\\x.png").found);
  EXPECT_EQ(cache.GetImageEntryCount(), 0u);
}

// Every field of a list, for comparing the kept list with a fresh read.
std::string Describe(const ResourceListFile& list) {
  // The error text comes first, so a list that failed to parse differs from one that is merely
  // empty.
  std::string out = list.error;
  for (const ResourceListGroup& g : list.groups) {
    // A group without items still leaves its mark: "h" becomes "|h:", so a lost empty group shows
    // up in the comparison.
    out += "|" + g.id + ":";
    for (const ResourceListItem& i : g.items) {
      out += (i.kind == ResourceListItem::Kind::kImage ? " I " : " F ") + i.id + "," + i.path + "," +
             std::to_string(i.cols) + "x" + std::to_string(i.rows) + (i.preload ? ",p" : "");
    }
  }
  return out;
}

TEST_F(ResourceCacheTest, TheListIsReadOnceUntilFreeAll) {
  const std::string first =
      "<Resources id=\"g\"><Image id=\"IMG\" path=\"a.png\" cols=\"2\" rows=\"0\" preload=\"1\"/>"
      "<Font id=\"FONT\" path=\"f.txt\"/></Resources><Resources id=\"h\"/>";
  const std::string list = List(first);
  // Read directly from the file before the cache has touched it, to compare with what the cache
  // keeps.
  const std::string expected = Describe(ReadResourceList(list));
  // One image and one font: both kinds count.
  EXPECT_EQ(cache.CountResources(list, "g", false), 2);
  cache.LoadGroup(list, "g", false);
  EXPECT_EQ(Describe(*cache.GetResourceList(list)), expected) << "the kept list is the plain read";

  // Changed on disk after its first use: the counts and loads of this run
  // keep to the list they began with.
  List("<Resources id=\"g\"/>");
  EXPECT_EQ(cache.CountResources(list, "g", false), 2);
  EXPECT_EQ(Describe(*cache.GetResourceList(list)), expected);
  // FreeAll drops the kept list along with the entries. The next count reads the changed file,
  // where "g" is empty, and gives 0.
  cache.FreeAll();
  EXPECT_EQ(cache.CountResources(list, "g", false), 0);
}

TEST_F(ResourceCacheTest, LoadingAGroupTwiceNeedsTwoReleases) {
  const std::string list = List(
      "<Resources id=\"menu\"><Image id=\"IMG\" path=\"a.png\"/><Font id=\"FONT\" path=\"f.txt\"/></Resources>");
  cache.LoadGroup(list, "menu", false);
  cache.LoadGroup(list, "menu", false);
  // The second load reads nothing again; it raises both counts to 2.
  EXPECT_EQ(host.Loaded().size(), 2u);  // one image, one font
  EXPECT_EQ(cache.ViewImageEntry("a.png").refCount, 2);
  // The pair of IMG and "menu" is already there and isn't added twice, so the count and the number
  // of owners can differ.
  EXPECT_EQ(cache.ViewImageEntry("a.png").owners.size(), 1u);
  EXPECT_EQ(cache.ViewFontEntry("f.txt").refCount, 2);

  // One release removes the pairs but keeps the files loaded, not found by id.
  cache.ReleaseGroup("menu");
  EXPECT_EQ(cache.ViewImageEntry("a.png").refCount, 1);
  EXPECT_TRUE(cache.ViewImageEntry("a.png").owners.empty());
  EXPECT_EQ(cache.GetImage("IMG"), nullptr);
  EXPECT_EQ(cache.GetFont("FONT"), nullptr);
  EXPECT_TRUE(cache.ViewFontEntry("f.txt").found);
  // A further release finds no pair of the group and changes nothing.
  cache.ReleaseGroup("menu");
  EXPECT_EQ(cache.ViewImageEntry("a.png").refCount, 1);
}

TEST_F(ResourceCacheTest, PreloadedEntriesArePermanent) {
  // "p.png" and "p.txt" are preloads: "2x" counts as set, while "0" and a missing attribute do
  // not.
  const std::string list = List(
      "<Resources id=\"INTERFACE\"><Image id=\"IMG_P\" path=\"p.png\" preload=\"1\"/><Image id=\"IMG_N\" path=\"n.png\"/>"
      "</Resources><Resources id=\"Menu\"><Font id=\"FONT_P\" path=\"p.txt\" preload=\"2x\"/>"
      "<Image id=\"IMG_Z\" path=\"z.png\" preload=\"0\"/></Resources>");
  // With the preload flag on and an empty group name, the marked items of all groups are taken,
  // here one from each.
  EXPECT_EQ(cache.CountResources(list, "", true), 2);
  cache.LoadGroup(list, "", true);
  // In list order across the groups. "n.png" and "z.png" are left for a later load of their own
  // group.
  EXPECT_EQ(host.Loaded(), (std::vector<std::string>{"p.png", "p.txt"}));
  EXPECT_EQ(host.steps, 2);
  // Each under its own group's name.
  EXPECT_EQ(cache.ViewImageEntry("p.png").owners, (std::vector<ResourceOwner>{{"IMG_P", "INTERFACE"}}));
  EXPECT_EQ(cache.ViewFontEntry("p.txt").owners, (std::vector<ResourceOwner>{{"FONT_P", "Menu"}}));

  // Releasing a group leaves permanent entries in place and still found by id.
  cache.ReleaseGroup("INTERFACE");
  cache.ReleaseGroup("Menu");
  EXPECT_NE(cache.GetImage("IMG_P"), nullptr);
  EXPECT_NE(cache.GetFont("FONT_P"), nullptr);
  EXPECT_TRUE(cache.ViewImageEntry("p.png").permanent);

  // A later plain load of the group makes nothing less permanent.
  cache.LoadGroup(list, "INTERFACE", false);
  // The plain load brought in "n.png" as an ordinary entry, so this release removes it while
  // "p.png" stays.
  cache.ReleaseGroup("INTERFACE");
  EXPECT_NE(cache.GetImage("IMG_P"), nullptr);
  EXPECT_EQ(cache.GetImage("IMG_N"), nullptr);
}

TEST_F(ResourceCacheTest, LanguageFolderRedirection) {
  const std::string saved = gLanguageFolder;
  gLanguageFolder = "loc\\german\\";
  // Just a path that begins with "loc" and either slash is redirected, and case counts.
  // "loc/images/a.png" becomes the language folder plus "images/a.png", while "LOC/c.png" and
  // "data/loc/d.png" go to the host as listed.
  const std::string list = List(
      "<Resources id=\"g\"><Image id=\"A\" path=\"loc/images/a.png\"/><Image id=\"B\" path=\"loc\\b.png\"/>"
      "<Image id=\"C\" path=\"LOC/c.png\"/><Image id=\"D\" path=\"data/loc/d.png\"/><Font id=\"F\" path=\"loc\\f.txt\"/>"
      "</Resources>");
  cache.LoadGroup(list, "g", false);
  // The folder is a global that other tests share, so it is put back as soon as the load is over.
  gLanguageFolder = saved;
  // Separators after the prefix stay as written; fonts redirect themselves.
  EXPECT_EQ(host.Loaded(), (std::vector<std::string>{"loc\\german\\images/a.png", "loc\\german\\b.png",
                                                      "LOC/c.png", "data/loc/d.png", "loc\\f.txt"}));
  // The entry keeps the path as listed.
  EXPECT_TRUE(cache.ViewImageEntry("loc/images/a.png").found);
}

TEST_F(ResourceCacheTest, FirstLoadedEntryAnswersAnIdOfTwoGroups) {
  const std::string list = List(
      "<Resources id=\"one\"><Image id=\"SAME\" path=\"first.png\"/></Resources>"
      "<Resources id=\"two\"><Image id=\"SAME\" path=\"second.png\"/></Resources>");
  // Loaded in the opposite order to the list, to show that the order of loading decides and not
  // the order in the file.
  cache.LoadGroup(list, "two", false);
  cache.LoadGroup(list, "one", false);
  MemoryImage* second = cache.GetImage("SAME");
  ASSERT_NE(second, nullptr);
  cache.ReleaseGroup("two");
  // With the entry of "two" gone, the same id now finds the image of "one".
  MemoryImage* first = cache.GetImage("SAME");
  ASSERT_NE(first, nullptr);
  // The first image was made while the second was still alive, so their addresses must differ. The
  // released pointer is compared here and not followed.
  EXPECT_NE(first, second);
}

TEST_F(ResourceCacheTest, OnlyTheFirstGroupOfANameLoads) {
  const std::string list = List(
      "<Resources id=\"g\"><Image id=\"A\" path=\"a.png\"/></Resources>"
      "<Resources id=\"g\"><Image id=\"B\" path=\"b.png\"/></Resources><Resources id=\"G\"><Image id=\"C\" path=\"c.png\"/>"
      "</Resources>");
  // The second "g" is passed over, and "G" is another name because case counts.
  EXPECT_EQ(cache.CountResources(list, "g", false), 1);
  EXPECT_EQ(cache.CountResources(list, "nothing", false), 0);
  cache.LoadGroup(list, "g", false);
  EXPECT_EQ(host.Loaded(), std::vector<std::string>{"a.png"});
}

TEST_F(ResourceCacheTest, FontsTheFrameworkHoldsAreCountedButNotLoaded) {
  // Makes the host answer that the framework already holds this font.
  host.frameworkFont = "FONT_GENERAL";
  const std::string list = List(
      "<Resources id=\"g\"><Font id=\"FONT_GENERAL\" path=\"general.txt\"/><Font id=\"FONT_OWN\" path=\"own.txt\"/>"
      "<Sound id=\"S\" path=\"s.ogg\"/></Resources>");
  // Both fonts count, including the framework's own. The Sound element is of no kind the cache
  // takes and is left out.
  EXPECT_EQ(cache.CountResources(list, "g", false), 2);
  cache.LoadGroup(list, "g", false);
  EXPECT_EQ(host.Loaded(), std::vector<std::string>{"own.txt"});
  // The loading step is counted for the font that was loaded, not for the one the framework holds.
  EXPECT_EQ(host.steps, 1);
}

TEST_F(ResourceCacheTest, FailedLoadsKeepANullEntryAndAreNotRetried) {
  const std::string list = List(
      "<Resources id=\"a\"><Image id=\"M\" path=\"missing.png\"/></Resources>"
      "<Resources id=\"b\"><Image id=\"M2\" path=\"missing.png\"/></Resources>");
  cache.LoadGroup(list, "a", false);
  cache.LoadGroup(list, "b", false);
  // The entry with a null image marks the path as tried, so group "b" joins it and the host isn't
  // asked again.
  EXPECT_EQ(host.Loaded().size(), 1u);
  const ResourceEntryView entry = cache.ViewImageEntry("missing.png");
  EXPECT_TRUE(entry.found);
  EXPECT_FALSE(entry.loaded);
  // A failed load is counted like a good one, which keeps later releases in balance.
  EXPECT_EQ(entry.refCount, 2);
  EXPECT_EQ(cache.GetImage("M"), nullptr);
}

// Damaged entries of the list: each row is one "Image" element.
TEST_F(ResourceCacheTest, DamagedImageElements) {
  struct Case {
    const char* attributes;
    bool listed;
    int32_t cols, rows;
  };
  const std::string longPath = "data\\" + std::string(400, 'p') + ".png";
  // Counts are read from their leading digits: "5x" gives 5. Zero, negative, empty and wordy
  // values become 1, and a number too large for int32_t stops at 2147483647. An image with no path
  // or an empty one isn't listed at all.
  const Case cases[] = {
      {"path=\"a.png\" cols=\"3\" rows=\"2\"", true, 3, 2},
      {"path=\"a.png\"", true, 1, 1},
      {"path=\"a.png\" cols=\"0\" rows=\"0\"", true, 1, 1},
      {"path=\"a.png\" cols=\"many\" rows=\"\"", true, 1, 1},
      {"path=\"a.png\" cols=\"-4\" rows=\"5x\"", true, 1, 5},
      {"path=\"a.png\" cols=\"99999999999\"", true, 2147483647, 1},
      {"cols=\"2\"", false, 0, 0},
      {"path=\"\"", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    // A new cache for each row. The list is rewritten under the same path, and one cache would go
    // on using the list and the "a.png" entry of the first row.
    ResourceCache local(&host);
    const std::string list = List(std::string("<Resources id=\"g\"><Image id=\"I\" ") + c.attributes +
                                  "/></Resources>");
    EXPECT_EQ(local.CountResources(list, "g", false), c.listed ? 1 : 0);
    local.LoadGroup(list, "g", false);
    MemoryImage* image = local.GetImage("I");
    ASSERT_EQ(image != nullptr, c.listed);
    if (image == nullptr) continue;
    // The counts are kept as listed and not limited by the picture, which is 4 x 2 pixels in every
    // row.
    EXPECT_EQ(image->GetCelColumns(), c.cols);
    EXPECT_EQ(image->GetCelRows(), c.rows);
  }
  // A path far longer than any fixed buffer loads as written.
  const std::string list = List("<Resources id=\"g\"><Image id=\"L\" path=\"" + longPath + "\"/></Resources>");
  // The fixture's cache hasn't been used in this test yet, so it reads the list just written.
  cache.LoadGroup(list, "g", false);
  EXPECT_TRUE(cache.ViewImageEntry(longPath).loaded);
}

TEST_F(ResourceCacheTest, MissingOrBrokenListsLoadNothing) {
  // A list file that isn't there acts like an empty one: the count is 0 and the load below returns
  // without asking the host for anything.
  EXPECT_EQ(cache.CountResources(folder.Path("none.xml"), "g", false), 0);
  cache.LoadGroup(folder.Path("none.xml"), "g", true);
  const std::string empty = folder.Write("empty.xml", "");
  EXPECT_EQ(cache.CountResources(empty, "g", true), 0);

  // Stands in as the global console for the load alone. It is taken out again before the direct
  // read further down, so the last line is still the one the load wrote.
  DebugConsole console;
  DebugConsole* saved = gDebugConsole;
  gDebugConsole = &console;
  // The wrong closing tag stands on the fourth line. The image before it is complete, yet nothing
  // is loaded, because one error drops the whole list.
  const std::string broken =
      folder.Write("broken.xml", "<list>\n<Resources id=\"g\">\n<Image id=\"A\" path=\"a.png\"/>\n</Oops></list>");
  cache.LoadGroup(broken, "g", false);
  gDebugConsole = saved;
  EXPECT_TRUE(host.Loaded().empty());
  EXPECT_EQ(ReadResourceList(broken).groups.size(), 0u);
  const std::wstring logged = console.GetLines().back().text;
  // The message gives the file name with the line of the error in brackets. The text is narrowed
  // just for the failure output.
  EXPECT_NE(logged.find(L"broken.xml(4)"), std::wstring::npos) << std::string(logged.begin(), logged.end());
}

TEST_F(ResourceCacheTest, ImagesByPath) {
  // Loads without any list or group. The entry gets "_" as both id and group, so GetImage("_")
  // finds it as well.
  MemoryImage* side = cache.GetImageByPath("data\\images\\interface\\sides_down.jpg", false);
  ASSERT_NE(side, nullptr);
  // The second request returns the image already held.
  EXPECT_EQ(cache.GetImageByPath("data\\images\\interface\\sides_down.jpg", false), side);
  EXPECT_EQ(cache.ViewImageEntry("data\\images\\interface\\sides_down.jpg").owners,
            (std::vector<ResourceOwner>{{"_", "_"}}));
  EXPECT_EQ(cache.GetImage("_"), side);
  EXPECT_EQ(side->GetTextureOptions() & 8u, 8u);
  cache.ReleaseImage(side);  // whatever its count
  EXPECT_EQ(cache.GetImageEntryCount(), 0u);
  cache.ReleaseImage(nullptr);
  // An empty path gives null, and releasing null above does nothing.
  EXPECT_EQ(cache.GetImageByPath("", false), nullptr);
}

// The loading thread fills the cache while the main thread looks ids up.
// More than the reserved 1000 entries make the lists move in memory.
TEST_F(ResourceCacheTest, FillingFromAnotherThreadWhileLookingUp) {
  std::string body = "<Resources id=\"Game\">";
  for (int i = 0; i < 1500; ++i)
    body += "<Image id=\"I" + std::to_string(i) + "\" path=\"p" + std::to_string(i) + ".png\"/>";
  body += "<Font id=\"F\" path=\"f.txt\"/></Resources>";
  const std::string list = List(body);
  // Init isn't called here, so no room is set aside and the entry lists grow and move during the
  // 1500 image loads.
  ResourceCache unreserved(&host);
  std::atomic<bool> done{false};
  std::thread loader([&] {
    unreserved.LoadGroup(list, "Game", false);
    // Set after LoadGroup has returned, so the other thread keeps looking things up for as long as
    // the cache is being filled.
    done = true;
  });
  int found = 0;
  while (!done) {
    // How often this succeeds depends on timing, so the number isn't checked. What matters is that
    // lookups can run during the load.
    if (unreserved.GetImage("I1499") != nullptr) ++found;
    unreserved.GetFont("F");
    unreserved.GetImage("nothing");
  }
  // Joined before the checks, which need the finished cache, and before the objects the thread
  // uses go out of scope.
  loader.join();
  EXPECT_NE(unreserved.GetImage("I1499"), nullptr);
  EXPECT_EQ(unreserved.GetImageEntryCount(), 1500u);
  // One step for each of the 1500 images and one for the font.
  EXPECT_EQ(host.steps, 1501);
  (void)found;
}

// Four colours fit a palette; where drawing goes through the pixels (the 3D
// path) the image keeps them as read, and they are the palette's pixels.
class FewColourHost : public FakeCacheHost {
 public:
  explicit FewColourHost(bool palettes) : mPalettes(palettes) {}
  MemoryImage* LoadImageFile(const std::string& path) override {
    MemoryImage* image = FakeCacheHost::LoadImageFile(path);
    // Eight pixels for a 4 x 2 image in four different values, among them 0x80FFFFFF and
    // 0x00000000, so pixels that aren't opaque are covered too.
    const uint32_t colours[8] = {0xFF102030, 0xFF102030, 0x80FFFFFF, 0x00000000,
                                 0xFF405060, 0xFF405060, 0xFF102030, 0x80FFFFFF};
    image->SetBits(colours, 4, 2, true);
    return image;
  }
  // The answer decides whether loading gives the image a palette.
  bool DrawsThroughPalettes() override { return mPalettes; }

 private:
  bool mPalettes;
};

TEST(ResourceCachePalette, OnlyWherePicturesAreDrawnThroughIt) {
  std::vector<uint32_t> pixels[2];
  for (const bool palettes : {true, false}) {
    FewColourHost host(palettes);
    // Called without a cache, so the image belongs to the test and is deleted at the end of each
    // round.
    MemoryImage* image = LoadCacheImage("data\\few.png", &host);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetPalette() != nullptr, palettes) << palettes;
    const uint32_t* bits = image->GetBits();
    // Copied out because the image is deleted before the two rounds are compared. Slot 1 holds the
    // round with a palette, slot 0 the one without.
    pixels[palettes ? 1 : 0].assign(bits, bits + image->GetPixelCount());
    DeleteImage(image);
  }
  // The palette must not change a single pixel: both ways of loading give the same values.
  EXPECT_EQ(pixels[0], pixels[1]);
}

}  // namespace
}  // namespace Orvo
