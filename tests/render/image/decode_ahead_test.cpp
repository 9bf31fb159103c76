// Pictures decoded ahead on worker threads against the same names read
// without them: the same pixels whether a worker or the asking thread made
// them, whether asked once, twice, from two threads or not at all, with the
// "_" alpha file merged on the asking thread.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "render/image/files/DecodeAhead.h"
#include "render/image/files/ImageLib.h"
#include "tests/render/image/imagefile_fixtures.h"

namespace ImageLib {
namespace {

using imagefile_test::Bytes;
using imagefile_test::ScratchDir;

// The pixels, or one word 0xDEADBEEF for no picture.
std::vector<uint32_t> Read(const std::string& name) {
  std::unique_ptr<Image> image = ReadImage(name, true);
  if (!image) return {0xDEADBEEFu};
  std::vector<uint32_t> out = imagefile_test::Pixels(*image);
  out.push_back(static_cast<uint32_t>(image->GetWidth()));
  return out;
}

class DecodeAheadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Bytes grey(30 * 20);
    for (size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<uint8_t>(i * 7);
    Bytes rgb(30 * 20 * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 13 + 5);
    imagefile_test::WriteBytes(dir.Path("plain.jpg"), imagefile_test::MakeJpeg(30, 20, 3, rgb));
    imagefile_test::WriteBytes(dir.Path("masked.jpg"), imagefile_test::MakeJpeg(30, 20, 3, rgb));
    imagefile_test::WritePng(dir.Path("_masked.png"), {30, 20, 8, 0, false, grey, {}, {}});
    imagefile_test::WritePng(dir.Path("_alphaonly.png"), {30, 20, 8, 0, false, grey, {}, {}});
    names = {dir.Path("plain.jpg"), dir.Path("masked.jpg"), dir.Path("alphaonly.png"), dir.Path("absent.png")};
    for (const std::string& name : names) expected.push_back(Read(name));
  }

  ScratchDir dir;
  std::vector<std::string> names;
  std::vector<std::vector<uint32_t>> expected;
};

TEST_F(DecodeAheadTest, PicturesAreThoseReadWithoutIt) {
  for (const unsigned workers : {0u, 1u, 3u}) {
    DecodeAhead ahead(names, workers);
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(Read(names[i]), expected[i]) << workers << " " << names[i];
    // Taken once: a second read decodes again, to the same pixels.
    EXPECT_EQ(Read(names[1]), expected[1]) << workers;
  }
}

TEST_F(DecodeAheadTest, TwoThreadsAskingForOneNameGetTheSamePicture) {
  for (const unsigned workers : {0u, 2u}) {
    DecodeAhead ahead(names, workers);
    std::vector<uint32_t> other;
    std::thread second([&] { other = Read(names[1]); });
    const std::vector<uint32_t> mine = Read(names[1]);
    second.join();
    EXPECT_EQ(mine, expected[1]) << workers;
    EXPECT_EQ(other, expected[1]) << workers;
  }
}

TEST_F(DecodeAheadTest, UnaskedPicturesGoWithTheBatchAndLaterReadsDecode) {
  { DecodeAhead ahead(names, 2); }
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(Read(names[i]), expected[i]) << names[i];
  // Two live batches: each name is taken from whichever holds it.
  DecodeAhead first({names[0]}, 1);
  DecodeAhead second({names[1], names[0]}, 1);
  EXPECT_EQ(Read(names[0]), expected[0]);
  EXPECT_EQ(Read(names[0]), expected[0]);
  EXPECT_EQ(Read(names[1]), expected[1]);
}

TEST_F(DecodeAheadTest, OnlyMergedReadsTakeFromIt) {
  DecodeAhead ahead(names, 0);
  // The alpha picture alone, as ReadImage without merging reads it.
  std::unique_ptr<Image> bare = ReadImage(dir.Path("masked.jpg"), false);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->GetBits()[0] >> 24, 0xFFu) << "no alpha merged in";
  EXPECT_EQ(Read(names[1]), expected[1]);
}

}  // namespace
}  // namespace ImageLib
