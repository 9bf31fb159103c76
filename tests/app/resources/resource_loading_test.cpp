// Loading groups and single resources, from loose files and from an archive,
// deleting them again and the throwing getters.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "app/resources/ResourceManager.h"
#include "core/pak/PakArchiveWriter.h"
#include "core/pak/PakInterface.h"
#include "ResourceTestSupport.h"

namespace Orvo {
namespace {

using testing::FakeResourceHost;
using testing::ScratchFolder;
using testing::WritePng;
using testing::WriteText;

// Each SetDefaults holds for the elements after it: "grid" is read from img/grid and gets the id
// IMG_grid, "beep" comes from snd/beep as SND_beep. The attribute nopal has no value and stands
// once between others and once first, so both places have to parse.
const char* kManifest =
    "<ResourceManifest>\n"
    "<Resources id=\"game\">\n"
    "<SetDefaults path=\"img\" idprefix=\"IMG_\"/>\n"
    "<Image path=\"grid\" cols=\"2\" rows=\"2\" alphagrid=\"cel\" nopal anim=\"loop\"/>\n"
    "<Image nopal path=\"solid\" alphaimage=\"mask\"/>\n"
    "<SetDefaults path=\"snd\" idprefix=\"SND_\"/>\n"
    "<Sound path=\"beep\" volume=\"0.25\" pan=\"100\"/>\n"
    "<Sound path=\"!program\" id=\"made\"/>\n"
    "</Resources>\n"
    "</ResourceManifest>\n";

// Writes the manifest and the files it names, with paths relative to the current folder, so a
// ScratchFolder must exist before the call.
void WriteContent() {
  WriteText("data.xml", kManifest);
  WritePng("img/grid.png", 8, 6, 0xFF112233);
  // The grid is 8 by 6 with 2 columns and 2 rows, so one cel is 4 by 3, the size this alpha
  // picture needs. The 0x40 in its lowest byte comes out as the alpha of the loaded pixels.
  WritePng("img/cel.png", 4, 3, 0xFF000040);
  WritePng("img/solid.png", 5, 5, 0xFF445566);
  // An alphaimage covers the whole picture, so it has the 5 by 5 size of solid.png; a different
  // size is an error, as the alpha_size case below shows.
  WritePng("img/mask.png", 5, 5, 0xFF000080);
  WriteText("snd/beep.wav", "RIFF");
}

// Both loading tests end here, so loose files and the archive must give the same pixels and
// sounds. The getters throw when a resource is not loaded, which fails the calling test. A failing
// ASSERT returns from this helper but does not stop its caller.
void CheckLoaded(ResourceManager& manager, FakeResourceHost& host) {
  SharedImageHandle grid = manager.GetImageThrow("IMG_grid");
  MemoryImage* image = grid.AsMemoryImage();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetCelColumns(), 2);
  EXPECT_EQ(image->GetCelRows(), 2);
  ASSERT_NE(image->GetAnimation(), nullptr);
  // The manifest's anim="loop" is stored as type 3.
  EXPECT_EQ(image->GetAnimation()->mType, 3);
  EXPECT_EQ(image->GetBits()[0], 0x40112233u);  // alpha from the cel picture
  // Index 47 is the last pixel and lies in the bottom right cel, so the cel picture's alpha must
  // have reached that cel too and not just the first.
  EXPECT_EQ(image->GetBits()[8 * 6 - 1], 0x40112233u);
  SharedImageHandle solid = manager.GetImageThrow("IMG_solid");
  // Index 12 is row 2, column 2, the centre of the 5 by 5 picture. The colour stays 445566 and the
  // mask's low byte 0x80 replaces the alpha FF.
  EXPECT_EQ(solid.AsMemoryImage()->GetBits()[12], 0x80445566u);
  int id = manager.GetSoundThrow("SND_beep");
  // The host keeps volumes and pans by sound id; at() throws if the manager never passed one on
  // for this id. 0.25 is exact in binary, so comparing with EXPECT_EQ is sound.
  EXPECT_EQ(host.sounds.volumes.at(static_cast<unsigned>(id)), 0.25);
  EXPECT_EQ(host.sounds.pans.at(static_cast<unsigned>(id)), 100);
  EXPECT_EQ(manager.GetSoundId("SND_made"), -1);  // made by the program, never loaded
}

TEST(ResourceLoading, WholeGroupFromLooseFilesCaseInsensitiveName) {
  ScratchFolder folder("loose");
  WriteContent();
  FakeResourceHost host;
  ResourceManager manager(&host);
  ASSERT_TRUE(manager.ParseManifest("data.xml")) << manager.GetErrorText();
  // The group is declared as "game"; loading finds it under another case.
  ASSERT_TRUE(manager.LoadResources("Game")) << manager.GetErrorText();
  EXPECT_TRUE(manager.IsGroupLoaded("Game"));
  CheckLoaded(manager, host);

  // Deleting compares group names exactly.
  manager.DeleteGroup("Game");
  // "Game" matched no group for deletion, although the same spelling loaded it, so the sound is
  // still there.
  EXPECT_NE(manager.GetSoundId("SND_beep"), -1);
  manager.DeleteGroup("game");
  EXPECT_EQ(manager.GetSoundId("SND_beep"), -1);
  // Deleting must also release the sounds in the host, not just forget the ids in the records.
  EXPECT_TRUE(host.sounds.loaded.empty());
  EXPECT_THROW(manager.GetImageThrow("IMG_grid"), ResourceManagerException);
}

// Loads the same picture once for 2D and once for 3D drawing, then compares the pixels of the two
// passes.
TEST(ResourceLoading, APaletteOnlyWhereDrawingGoesThroughIt) {
  // Four colours fit a palette; the 3D path draws from the pixels, so it
  // keeps them as read, and they are the palette's pixels.
  ScratchFolder folder("palette");
  WriteText("data.xml",
            "<ResourceManifest><Resources id=\"g\"><Image path=\"few\" id=\"IMG_few\"/></Resources>"
            "</ResourceManifest>");
  WritePng("few.png", 6, 4, 0xFF102030);
  // Index 0 holds the 2D pixels and index 1 the accelerated ones. They are copies, because the
  // manager and its images end with each pass of the loop.
  std::vector<uint32_t> pixels[2];
  for (const bool accelerated : {false, true}) {
    FakeResourceHost host;
    // Set before the load, since the choice of a palette is made by the time LoadResources()
    // returns.
    host.accelerated = accelerated;
    ResourceManager manager(&host);
    ASSERT_TRUE(manager.ParseManifest("data.xml")) << manager.GetErrorText();
    ASSERT_TRUE(manager.LoadResources("g")) << manager.GetErrorText();
    SharedImageHandle handle = manager.GetImageThrow("IMG_few");
    MemoryImage* image = handle.AsMemoryImage();
    ASSERT_NE(image, nullptr);
    // A palette is expected exactly when the host is not accelerated.
    EXPECT_EQ(image->GetPalette() != nullptr, !accelerated) << accelerated;
    const uint32_t* bits = image->GetBits();
    ASSERT_NE(bits, nullptr);
    pixels[accelerated ? 1 : 0].assign(bits, bits + image->GetWidth() * image->GetHeight());
  }
  EXPECT_EQ(pixels[1], pixels[0]);
}

// Packs the test content into an archive, removes the loose files and loads the group step by step
// with LoadNextResource().
TEST(ResourceLoading, OneAtATimeFromArchive) {
  ScratchFolder folder("archive");
  WriteContent();
  std::vector<PakWriterEntry> entries;
  for (const char* name : {"data.xml", "img\\grid.png", "img\\cel.png", "img\\solid.png", "img\\mask.png",
                           "snd\\beep.wav"}) {
    // Archive entries are named with backslashes, while the loose file is opened with forward
    // slashes: "img\grid.png" is read from img/grid.png.
    std::string loose = name;
    for (char& ch : loose)
      if (ch == '\\') ch = '/';
    std::ifstream in(loose, std::ios::binary);
    PakWriterEntry entry;
    entry.name = name;
    entry.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    entries.push_back(std::move(entry));
    // Closed before the removal, because Windows does not delete a file that is open in this way.
    in.close();
    // With the loose file gone, a later load can succeed only from the archive.
    std::filesystem::remove(loose);
  }
  std::vector<uint8_t> archive;
  ASSERT_TRUE(BuildPakArchive(entries, archive));
  {
    // The inner block closes the stream, so the archive is completely on disk before AddArchive()
    // opens it.
    std::ofstream out("main.pak", std::ios::binary);
    out.write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
  }
  ASSERT_TRUE(gPakInterface.AddArchive((folder.Path() / "main.pak").string().c_str()));

  FakeResourceHost host;
  ResourceManager manager(&host);
  ASSERT_TRUE(manager.ParseManifest("data.xml")) << manager.GetErrorText();
  EXPECT_FALSE(manager.LoadNextResource());  // no group started
  manager.StartLoadResources("GAME");
  int steps = 0;
  while (manager.LoadNextResource()) ++steps;
  // LoadNextResource() returns false both at the end of the group and on a failure, so the loop
  // alone does not tell them apart; HadError() does.
  EXPECT_FALSE(manager.HadError()) << manager.GetErrorText();
  // The steps are grid, solid and beep. The two alpha pictures load along with their images, and
  // the "!program" sound is no step.
  EXPECT_EQ(steps, 3);
  CheckLoaded(manager, host);
  // A second pass over loaded records loads nothing.
  manager.StartLoadResources("game");
  EXPECT_FALSE(manager.LoadNextResource());
  EXPECT_EQ(host.loads, 2);
}

// Each case puts one failing element before a good image in the same group. The load must stop at
// the first failure, report it and leave the group unloaded.
TEST(ResourceLoading, FailuresAreRecordedAndKept) {
  // The name serves as folder name and as failure message; body is the failing element alone, and
  // error is the exact text expected.
  struct Case {
    const char* name;
    std::string body;
    std::string error;
  };
  const Case cases[] = {
      {"missing_image", "<Image path=\"none\"/>", "Failed to load image: none"},
      {"missing_sound", "<Sound path=\"none\"/>", "Failed to load sound: none"},
      {"alpha_size", "<Image path=\"a\" alphaimage=\"b\"/>", "AlphaImage size mismatch between a and b"},
      {"grid_size", "<Image path=\"a\" cols=\"2\" alphagrid=\"a\"/>", "GridAlphaImage size mismatch between a and a"},
      {"missing_alpha", "<Image path=\"a\" alphaimage=\"none\"/>", "Failed to load image: none"},
  };
  for (const Case& c : cases) {
    ScratchFolder folder(c.name);
    // The sizes make the mismatches: a is 4 by 4 and b is 3 by 4, so b cannot be the alpha of a.
    // In grid_size, two columns make cels of 2 by 4, which the 4 by 4 picture does not fit.
    WritePng("a.png", 4, 4, 0xFF000000);
    WritePng("b.png", 3, 4, 0xFF000000);
    WriteText("m.xml", "<ResourceManifest><Resources id=\"g\">" + c.body + "<Image path=\"b\"/></Resources></ResourceManifest>");
    FakeResourceHost host;
    ResourceManager manager(&host);
    ASSERT_TRUE(manager.ParseManifest("m.xml")) << c.name << manager.GetErrorText();
    EXPECT_FALSE(manager.LoadResources("g")) << c.name;
    EXPECT_EQ(manager.GetErrorText(), c.error) << c.name;
    EXPECT_FALSE(manager.IsGroupLoaded("g"));
    // The failing record holds no image, so it is not taken for loaded.
    for (const auto& [id, res] : manager.GetImageMap())
      EXPECT_EQ(static_cast<ResourceManager::ImageRes*>(res.get())->mImage.GetImage(), nullptr) << c.name << id;
    EXPECT_FALSE(manager.LoadNextResource()) << c.name;  // stays stopped until the next start
    // The getter keeps the older error in what it throws.
    try {
      // "b" is declared but was not reached by the load, so the getter has to throw. The text must
      // be that of the first failure, not one about b.
      manager.GetImageThrow("b");
      ADD_FAILURE() << c.name;
    } catch (const ResourceManagerException& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
}

TEST(ResourceLoading, OutOfSoundIdsAndUnknownGetters) {
  ScratchFolder folder("sound_ids");
  WriteText("s.wav", "RIFF");
  WriteText("m.xml", "<ResourceManifest><Resources id=\"g\"><Sound path=\"s\"/></Resources></ResourceManifest>");
  FakeResourceHost host;
  // The host has no free sound id to give. The sound file exists, so the failure comes from the
  // ids and not from a missing file.
  host.sounds.freeLimit = 0;
  ResourceManager manager(&host);
  ASSERT_TRUE(manager.ParseManifest("m.xml"));
  EXPECT_FALSE(manager.LoadResources("g"));
  EXPECT_EQ(manager.GetErrorText(), "Out of free sound ids");
  manager.StartLoadResources("unknown");  // an undeclared group is empty
  EXPECT_FALSE(manager.LoadNextResource());
  // Starting a load clears the recorded error and the stop, even for a group without resources.
  EXPECT_FALSE(manager.HadError());
  EXPECT_THROW(manager.GetSoundThrow("s"), ResourceManagerException);
  // With the older error cleared, the getter records a message of its own. The sound is declared
  // but not loaded, and that counts as not found.
  EXPECT_EQ(manager.GetErrorText(), "Sound resource not found: s");
  // The getter's error does not block this load: LoadResources() starts afresh, and an empty group
  // succeeds.
  EXPECT_TRUE(manager.LoadResources("unknown"));
}

}  // namespace
}  // namespace Orvo
