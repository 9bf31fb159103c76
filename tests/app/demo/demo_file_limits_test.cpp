// A -play= file is outside input: a FIFO, a device or a file far larger
// than any recording is refused as an invalid demo at once, instead of
// stalling the start or reading until memory runs out.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/AppBase.h"
#include "app/demo/DemoFile.h"
#include "tests/platform/FifoRescue.h"
#include "tests/platform/TempFolder.h"

namespace Orvo {
namespace {

using platform_test::TempFolder;

// A valid header followed by zero bytes up to size.
void WriteDemoOfSize(const std::string& path, size_t size) {
  DemoFileHeader header;
  header.mVersionText = "1.0";
  header.mDemoLength = 10;
  Buffer stream;
  stream.WriteByte(0);
  const std::vector<uint8_t> bytes = BuildDemoFile(header, stream);
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0);
}

TEST(DemoFileLimits, OnlyRegularFilesOfADemosSizeArePlayed) {
  struct Case {
    const char* label;
    enum { kFifo, kDevice, kHuge, kLargest } kind;
    bool valid;
  };
  const Case cases[] = {
      {"fifo", Case::kFifo, false},
      {"endless device", Case::kDevice, false},
      {"larger than any demo", Case::kHuge, false},
      {"largest demo", Case::kLargest, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder tmp;
    std::string path = tmp / "play.dmo";
    std::optional<platform_test::FifoRescue> rescue;
    switch (c.kind) {
      case Case::kFifo:
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        rescue.emplace(std::vector<std::string>{path});
        break;
      case Case::kDevice:
        path = "/dev/zero";
        break;
      case Case::kHuge:
        WriteDemoOfSize(path, kMaxDemoFileSize + 1);
        break;
      case Case::kLargest:
        WriteDemoOfSize(path, kMaxDemoFileSize);
        break;
    }
    OrvoAppBase app;
    app.mProductVersion = "1.0";
    app.mDemoFileName = path;
    std::string error;
    EXPECT_EQ(app.ReadDemoHeader(&error), c.valid) << error;
    EXPECT_EQ(error, c.valid ? "" : "Invalid demo file.");
    Buffer copy;
    EXPECT_EQ(app.ReadCrashDemoFile(copy), c.valid);
    if (rescue) {
      EXPECT_FALSE(rescue->Finish()) << "the open waited for a writer";
    }
  }
}

}  // namespace
}  // namespace Orvo
