// Archive search patterns, whole-file reads that fail, and FIFOs or devices
// where the layer expects a file.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/pak/PakFileApi.h"
#include "core/pak/PakInterface.h"
#include "core/pak/PakWholeFile.h"
#include "PakTestSupport.h"
#include "tests/platform/FifoRescue.h"

namespace {

using PakSearchTest = ScratchFolderTest;

TEST_F(PakSearchTest, ArchivePatternsTakeOnlyTheFirstStar) {
  WriteArchive("main.pak", {{"DATA\\A.TXT", Bytes("a")},
                            {"DATA\\AB.TXT", Bytes("ab")},
                            {"DATA\\Q?.TXT", Bytes("q")},
                            {"DATA\\NOEXT", Bytes("n")}});
  PakInterface pak;
  ASSERT_TRUE(pak.AddArchive("main.pak"));
  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  };
  // The text before the first star must start the name and the text after it must end the name,
  // both taken literally but in any case. For "data\\*?.txt" the ending is "?.txt", which only
  // Q?.TXT has. A final "*.*" also takes names without a dot, such as NOEXT. Names come back in
  // order and without their folder.
  const Case cases[] = {
      {"data\\a.txt", {}},               // no star: loose files only
      {"data\\?.txt", {}},               // '?' is a plain character
      {"data\\*.t?t", {}},
      {"data\\*a*", {}},                 // the second star too
      {"data\\*?.txt", {"Q?.TXT"}},
      {"data\\*.txt", {"A.TXT", "AB.TXT", "Q?.TXT"}},
      {"data\\a*.*", {"A.TXT", "AB.TXT"}},
      {"data\\*", {"A.TXT", "AB.TXT", "NOEXT", "Q?.TXT"}},
      {"data\\*.*", {"A.TXT", "AB.TXT", "NOEXT", "Q?.TXT"}},
      {"data\\ab*ab.txt", {}},           // prefix and suffix may not overlap
  };
  for (const Case& c : cases) EXPECT_EQ(ListAll(pak, c.pattern), c.names) << c.pattern;
}

TEST_F(PakSearchTest, ReadWholeFileLeavesTheBufferWhenNothingOpens) {
  PakInterface pak;
  WriteArchive("main.pak", {{"EMPTY.DAT", {}}});
  ASSERT_TRUE(pak.AddArchive("main.pak"));
  WriteBytes("zero.dat", {});
  std::filesystem::create_directory("folder.dat");
  // A plain open of a FIFO for reading waits until a writer comes, so a call that does not turn it
  // down would hang here.
  ASSERT_EQ(mkfifo("fifo.dat", 0600), 0);
  struct Case {
    const char* name;
    bool opens;  // then the buffer is null, else it stays as it was
  };
  const Case cases[] = {
      {"missing.dat", false}, {"folder.dat", false}, {"fifo.dat", false}, {"empty.dat", true}, {"zero.dat", true},
  };
  for (const Case& c : cases) {
    unsigned char marker = 0;
    // The address of a local serves as the old value: it differs from null, so a pointer left
    // alone and a pointer set to null can be told apart. Nothing needs freeing in either case.
    unsigned char* buffer = &marker;
    EXPECT_EQ(ReadWholeFile(c.name, &buffer), 0u) << c.name;
    EXPECT_EQ(buffer, c.opens ? nullptr : &marker) << c.name;
  }
}

TEST_F(PakSearchTest, FifosAndDevicesAreNotFiles) {
  ASSERT_EQ(mkfifo("main.pak", 0600), 0);
  ASSERT_EQ(mkfifo("loose.txt", 0600), 0);
  // Must stand before the first call that might open one of the FIFOs and wait.
  platform_test::FifoRescue rescue({"main.pak", "loose.txt"});
  struct Case {
    const char* label;
    bool result;
  };
  PakInterface pak;
  // The calls run while this array is being built, in the order listed, so they fall between the
  // creation of rescue and its Finish. The results are checked after that.
  const Case cases[] = {
      {"fifo archive", pak.AddArchive("main.pak")},
      {"device archive", pak.AddArchive("/dev/zero")},
      {"fifo file", FileExists("loose.txt")},
      {"device file", FileExists("/dev/zero")},
  };
  EXPECT_FALSE(rescue.Finish()) << "an open waited for a writer";
  for (const Case& c : cases) EXPECT_FALSE(c.result) << c.label;
  // Writing to a device stays possible.
  PakFile* sink = PakFileOpen("/dev/null", "wb");
  EXPECT_NE(sink, nullptr);
  if (sink != nullptr) PakFileClose(sink);
}

}  // namespace
