// The demo file: what is written, and how damaged or foreign files are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/demo/DemoFile.h"

namespace Orvo {
namespace {

// Appends v low byte first, so 0x42BEEF78 is stored as 78 EF BE 42. Shifting the value instead of
// copying its memory keeps the expected bytes the same on a host of any byte order.
void Put32(std::vector<uint8_t>& f, uint32_t v) {
  for (int i = 0; i < 4; ++i) f.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Same byte order as Put32: 300 (0x012C) becomes 2C 01.
void Put16(std::vector<uint8_t>& f, uint16_t v) {
  f.push_back(static_cast<uint8_t>(v));
  f.push_back(static_cast<uint8_t>(v >> 8));
}
void PutText(std::vector<uint8_t>& f, const std::string& s) { f.insert(f.end(), s.begin(), s.end()); }

// A file built by hand, field by field.
struct FileBuilder {
  // The fields are not tied to each other: changing version does not change the layout. A test
  // that wants a consistent file must also set hasMarkerBlock and drawSize, and one that wants a
  // contradictory file simply leaves them.
  uint32_t magic = kDemoMagic;
  uint32_t version = 2;
  std::string versionText = "1.0.3";
  // Holds the block's content including its marker count; Bytes() puts the length of the block in
  // front.
  std::vector<uint8_t> markerBlock;  // used for version 2
  bool hasMarkerBlock = true;
  std::vector<uint8_t> drawSize;  // version 3: width and height, 2 bytes each
  std::vector<uint8_t> stream = {0xAB};

  // Joins the fields in file order: magic, version, two seeds, counted version text, counted
  // marker block, draw size, demo length, stream. The optional parts add nothing when switched off
  // or empty, which is how one function yields all three layouts.
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> f;
    Put32(f, magic);
    Put32(f, version);
    // The two seeds, at offsets 8 to 15. Tests that compare whole files must overwrite them or set
    // the same values in their header.
    Put32(f, 0x11223344);
    Put32(f, 0x55667788);
    Put16(f, static_cast<uint16_t>(versionText.size()));
    PutText(f, versionText);
    if (hasMarkerBlock) {
      Put32(f, static_cast<uint32_t>(markerBlock.size()));
      f.insert(f.end(), markerBlock.begin(), markerBlock.end());
    }
    f.insert(f.end(), drawSize.begin(), drawSize.end());
    // The demo length that the parsing tests expect back; a reader that is misaligned by a skipped
    // or extra field would find another number here.
    Put32(f, 4321);
    f.insert(f.end(), stream.begin(), stream.end());
    return f;
  }
};

// Builds the content of a marker block: the count, then for each entry a 16-bit name length, the
// name and a 32-bit update. The count is passed apart from the entries so that a test can make it
// lie, as in a count of 3 with two entries.
std::vector<uint8_t> Markers(uint32_t count, const std::vector<std::pair<std::string, int32_t>>& entries) {
  std::vector<uint8_t> block;
  Put32(block, count);
  for (const auto& [name, update] : entries) {
    Put16(block, static_cast<uint16_t>(name.size()));
    PutText(block, name);
    Put32(block, static_cast<uint32_t>(update));
  }
  return block;
}

// The default product version equals the builder's default version text, because a file whose text
// differs from it is refused.
bool Parse(const std::vector<uint8_t>& file, DemoFileHeader& header, Buffer& stream, std::string& error,
           const std::string& productVersion = "1.0.3") {
  return ParseDemoFile(file.data(), file.size(), productVersion, header, stream, error);
}

TEST(DemoFile, WrittenLayoutIsExactAndReadsBack) {
  DemoFileHeader header;
  header.mRandomSeed = 0xCAFEF00D;
  header.mGameSeed = 7;
  header.mVersionText = "2.1";
  header.mMarkers = {{"intro", 150}, {"", 900}};
  header.mDemoLength = 1234;
  Buffer stream;
  stream.WriteBits(5, 3);  // a stream of 3 bits is stored as one byte

  const std::vector<uint8_t> file = BuildDemoFile(header, stream);
  std::vector<uint8_t> expected;
  // The magic is spelled out here rather than taken from kDemoMagic, so a changed constant fails
  // the test instead of changing both sides together.
  Put32(expected, 0x42BEEF78);
  Put32(expected, 2);
  Put32(expected, 0xCAFEF00D);
  Put32(expected, 7);
  Put16(expected, 3);
  PutText(expected, "2.1");
  // This block takes 21 bytes: 4 for the count, 2 + 5 + 4 for "intro" and 2 + 0 + 4 for the empty
  // name, which is a legal marker name.
  const std::vector<uint8_t> block = Markers(2, {{"intro", 150}, {"", 900}});
  Put32(expected, static_cast<uint32_t>(block.size()));
  expected.insert(expected.end(), block.begin(), block.end());
  Put32(expected, 1234);
  expected.push_back(5);
  EXPECT_EQ(file, expected);
  // The header size leaves out the stream, which is a single byte here.
  EXPECT_EQ(DemoFileHeaderSize(header), expected.size() - 1);

  DemoFileHeader read;
  Buffer readStream;
  std::string error;
  ASSERT_TRUE(Parse(file, read, readStream, error, "2.1")) << error;
  EXPECT_EQ(read.mVersion, 2);
  EXPECT_EQ(read.mRandomSeed, 0xCAFEF00Du);
  EXPECT_EQ(read.mGameSeed, 7u);
  EXPECT_EQ(read.mMarkers, header.mMarkers);
  EXPECT_EQ(read.mDemoLength, 1234);
  // The file does not store a bit count, so the 3 bits come back as one whole byte.
  EXPECT_EQ(readStream.GetDataLength(), 1u);
  EXPECT_EQ(readStream.mReadBitPos, 0);
  // 5 is 101 in three bits; it must come back as 5 and not be sign-extended to -3.
  EXPECT_EQ(readStream.ReadBits(3, false), 5);
}

// A recording keeps the size it was drawn at, so a replay points at the same
// pixels. 1024 x 768, the size of every file made before the size was kept,
// is written as those files were: version 2 without it.
TEST(DemoFile, DrawSizeIsKeptWhereItIsNotTheOldOne) {
  struct Case {
    int32_t width, height;
    uint32_t version;
  };
  // 4096 x 1 sits at the edge of what is accepted: a width of 4097 or a height of 0 is refused in
  // the test of damaged files.
  for (const Case c : {Case{1024, 768, 2}, Case{1280, 768, 3}, Case{4096, 1, 3}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    DemoFileHeader header;
    header.mVersionText = "1.0.3";
    header.mMarkers = {{"m", 5}};
    header.mDrawWidth = c.width;
    header.mDrawHeight = c.height;
    header.mDemoLength = 4321;
    Buffer stream;
    stream.WriteByte(0xAB);
    const std::vector<uint8_t> file = BuildDemoFile(header, stream);

    FileBuilder b;
    b.version = c.version;
    b.markerBlock = Markers(1, {{"m", 5}});
    // The size belongs to version 3 alone. For version 2 drawSize stays empty, so the demo length
    // directly follows the marker block.
    if (c.version == 3) {
      Put16(b.drawSize, static_cast<uint16_t>(c.width));
      Put16(b.drawSize, static_cast<uint16_t>(c.height));
    }
    std::vector<uint8_t> expected = b.Bytes();
    // The builder's seeds.
    std::fill(expected.begin() + 8, expected.begin() + 16, 0);
    EXPECT_EQ(file, expected);
    uint8_t composed[256];
    // Composing into a caller's block must report the same length as the built file without its
    // one stream byte.
    EXPECT_EQ(ComposeDemoFileHeader(header, composed, sizeof composed), file.size() - 1);

    DemoFileHeader read;
    Buffer readStream;
    std::string error;
    ASSERT_TRUE(Parse(file, read, readStream, error)) << error;
    EXPECT_EQ(read.mVersion, static_cast<int32_t>(c.version));
    EXPECT_EQ(read.mDrawWidth, c.width);
    EXPECT_EQ(read.mDrawHeight, c.height);
    EXPECT_EQ(read.mMarkers, header.mMarkers);
    EXPECT_EQ(read.mDemoLength, 4321);
    EXPECT_EQ(readStream.GetDataLength(), 1u);
  }
  // Files without the size were drawn at 1024 x 768.
  for (uint32_t version : {1u, 2u}) {
    FileBuilder b;
    b.version = version;
    b.hasMarkerBlock = version > 1;
    // Bytes() ignores this block for version 1, where hasMarkerBlock is false.
    b.markerBlock = Markers(0, {});
    DemoFileHeader read;
    Buffer stream;
    std::string error;
    ASSERT_TRUE(Parse(b.Bytes(), read, stream, error)) << error;
    EXPECT_EQ(read.mDrawWidth, 1024);
    EXPECT_EQ(read.mDrawHeight, 768);
  }
}

TEST(DemoFile, HeaderComposedInAFixedBlockFitsOrFails) {
  DemoFileHeader header;
  header.mVersionText = std::string(300, 'v');  // only 255 bytes are read back, so only 255 are written
  // Four 32-bit fields, the text length, 255 text bytes, the marker block's length, its count and
  // the demo length: 285 bytes in all, with no draw size.
  EXPECT_EQ(DemoFileHeaderSize(header), 4u * 4 + 2 + 255 + 4 + 4 + 4);
  uint8_t small[64];
  // A block that is too small gives 0 rather than a partial length, so a caller has to check for 0
  // before using the bytes.
  EXPECT_EQ(ComposeDemoFileHeader(header, small, sizeof small), 0u);
  uint8_t big[1024];
  EXPECT_EQ(ComposeDemoFileHeader(header, big, sizeof big), DemoFileHeaderSize(header));

  Buffer stream;
  stream.WriteByte(1);
  DemoFileHeader read;
  Buffer readStream;
  std::string error;
  // The product version still has 300 characters while the file holds 255, so the comparison has
  // to cut the product version to the same limit.
  EXPECT_TRUE(Parse(BuildDemoFile(header, stream), read, readStream, error, std::string(300, 'v'))) << error;
}

TEST(DemoFile, FileOfVersionOneHasNoMarkerBlock) {
  FileBuilder b;
  b.version = 1;
  b.hasMarkerBlock = false;
  // Three bytes, to show that everything after the demo length counts as stream.
  b.stream = {1, 2, 3};
  DemoFileHeader header;
  Buffer stream;
  std::string error;
  ASSERT_TRUE(Parse(b.Bytes(), header, stream, error)) << error;
  EXPECT_EQ(header.mVersion, 1);
  EXPECT_TRUE(header.mMarkers.empty());
  EXPECT_EQ(header.mDemoLength, 4321);
  EXPECT_EQ(stream.GetDataLength(), 3u);
}

// Versions 1 to 3 are the layouts the program writes or once wrote. Any
// other is refused whatever follows it: read as the nearest known layout
// (0 and the negative ones as 1, 4 and up as 3) its stream would be
// misaligned and played as some other run.
TEST(DemoFile, OnlyTheKnownVersionsAreRead) {
  // A whole file in each known layout; the third carries 1024 x 768.
  auto inLayout = [](uint32_t layout, uint32_t version) {
    FileBuilder b;
    b.version = version;
    b.hasMarkerBlock = layout > 1;
    b.markerBlock = Markers(1, {{"m", 5}});
    if (layout == 3) {
      Put16(b.drawSize, 1024);
      Put16(b.drawSize, 768);
    }
    b.stream = {0x12, 0x34};
    return b.Bytes();
  };
  // The values from 0x80000000 up are negative once held as int32_t: 0xFFFFFFFE is -2 and
  // 0xFFFFFFFF is -1. A check for only too large a version would let them through.
  const struct {
    uint32_t version;
    bool known;
  } cases[] = {
      {0, false},          {1, true},           {2, true},           {3, true},          {4, false},
      {99, false},         {0x7FFFFFFF, false}, {0x80000000, false}, {0xFFFFFFFE, false}, {0xFFFFFFFF, false},
  };
  for (const auto& c : cases) {
    for (uint32_t layout : {1u, 2u, 3u}) {
      SCOPED_TRACE("version " + std::to_string(c.version) + " in the layout of " + std::to_string(layout));
      if (c.known && layout != c.version) continue;  // no field tells a known version's layout from another's
      DemoFileHeader header;
      Buffer stream;
      std::string error;
      const bool read = Parse(inLayout(layout, c.version), header, stream, error);
      EXPECT_EQ(read, c.known) << error;
      if (c.known) {
        EXPECT_EQ(header.mVersion, static_cast<int32_t>(c.version));
        EXPECT_EQ(header.mDemoLength, 4321);
        // Guards the alignment: a version 3 file read as version 2 would take the draw size for
        // the demo length and leave 4 + 2 = 6 bytes as stream.
        EXPECT_EQ(stream.GetDataLength(), 2u);
      } else {
        EXPECT_EQ(error, "Invalid demo file.");
      }
    }
  }
}

TEST(DemoFile, DamagedOrForeignFilesAreRefused) {
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    std::string error;
  };
  // Starts from a valid version 2 file with an empty marker list and applies one change, so that
  // change is the only reason for the refusal.
  auto with = [](auto change) {
    FileBuilder b;
    b.markerBlock = Markers(0, {});
    change(b);
    return b.Bytes();
  };
  const std::string invalid = "Invalid demo file.";
  std::vector<Case> cases = {
      {"empty file", {}, invalid},
      {"bad magic", with([](FileBuilder& b) { b.magic = 0x42BEEF79; }), invalid},
      {"other version text", with([](FileBuilder& b) { b.versionText = "0.9"; }),
       "This demo file appears to be for '0.9'"},
      {"empty stream", with([](FileBuilder& b) { b.stream.clear(); }), invalid},
      {"empty stream of version 1",
       with([](FileBuilder& b) {
         b.version = 1;
         b.hasMarkerBlock = false;
         b.stream.clear();
       }),
       invalid},
      {"more markers counted than stored", with([](FileBuilder& b) { b.markerBlock = Markers(3, {{"a", 1}, {"b", 2}}); }),
       invalid},
      {"huge marker count", with([](FileBuilder& b) { b.markerBlock = Markers(0xFFFFFFFF, {{"a", 1}}); }), invalid},
      {"marker block without a count", with([](FileBuilder& b) { b.markerBlock = {1, 0}; }), invalid},
      {"marker name longer than the block",
       with([](FileBuilder& b) {
         // Writes a count of 1 with no entry, then adds the broken entry by hand: a name length of
         // 200 with only 3 bytes behind it.
         b.markerBlock = Markers(1, {});
         Put16(b.markerBlock, 200);
         PutText(b.markerBlock, "abc");
       }),
       invalid},
      {"marker update cut off",
       with([](FileBuilder& b) {
         b.markerBlock = Markers(1, {});
         Put16(b.markerBlock, 1);
         PutText(b.markerBlock, "a");
         // Only two of the update's four bytes, so the block ends inside the entry.
         Put16(b.markerBlock, 0);
       }),
       invalid},
  };
  // A draw size no stream position could point into.
  for (const auto& [width, height] : std::vector<std::pair<uint16_t, uint16_t>>{
           {0, 768}, {1280, 0}, {4097, 768}, {1280, 0xFFFF}}) {
    // The lambda can capture width and height by reference because with() runs it at once and
    // keeps only the resulting bytes.
    cases.push_back({"draw size", with([&](FileBuilder& b) {
                       b.version = 3;
                       Put16(b.drawSize, width);
                       Put16(b.drawSize, height);
                     }),
                     invalid});
  }
  // A marker block length that swallows the rest of the file, and one far beyond it.
  {
    std::vector<uint8_t> f = with([](FileBuilder&) {});
    // Offset of the marker block's length: four 32-bit fields, the text length and the five
    // characters of "1.0.3", which makes 23.
    const size_t at = 4 * 4 + 2 + 5;
    const uint32_t rest = static_cast<uint32_t>(f.size() - at - 4);
    // The file has 36 bytes, so rest is 9. A length of 5 leaves 4 bytes, enough for the demo
    // length but not for a stream; 8 and 9 cut into the demo length itself. 0xFFFFFFFF would wrap
    // to a small offset if added in 32 bits.
    for (uint32_t m : {rest - 4, rest - 1, rest, 0xFFFFFFFFu}) {
      std::vector<uint8_t> g = f;
      for (int i = 0; i < 4; ++i) g[at + i] = static_cast<uint8_t>(m >> (8 * i));
      cases.push_back({"marker block length", g, invalid});
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DemoFileHeader header;
    Buffer stream;
    std::string error;
    EXPECT_FALSE(Parse(c.file, header, stream, error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(DemoFile, EveryCutOfAGoodFileIsRefusedWithoutReadingPastIt) {
  FileBuilder b;
  b.version = 3;
  b.markerBlock = Markers(2, {{"one", 10}, {"two", 20}});
  Put16(b.drawSize, 1280);
  Put16(b.drawSize, 768);
  b.stream = {9};
  const std::vector<uint8_t> file = b.Bytes();
  // The whole file has 58 bytes, and the loop stops one short of it. The last cut, at 57, keeps a
  // complete header and loses only the single stream byte, which still has to be refused.
  for (size_t n = 0; n < file.size(); ++n) {
    SCOPED_TRACE(n);
    // A copy of exactly n bytes, so the address sanitizer sees any read past it.
    std::vector<uint8_t> cut(file.begin(), file.begin() + static_cast<long>(n));
    DemoFileHeader header;
    Buffer stream;
    std::string error;
    EXPECT_FALSE(ParseDemoFile(cut.data(), cut.size(), "1.0.3", header, stream, error));
    // A refusal must also give a reason, wherever the cut falls.
    EXPECT_FALSE(error.empty());
  }
}

TEST(DemoFile, VersionTextLengthAbove255CountsAs255) {
  // A foreign file claiming a 300-byte text: 255 bytes are taken and compared.
  FileBuilder b;
  b.version = 1;
  b.hasMarkerBlock = false;
  // The file really holds 255 text bytes with the demo length right behind them. A reader that
  // skipped the claimed 300 would run past the end, as only 5 bytes follow the text.
  b.versionText = std::string(255, 'x');
  std::vector<uint8_t> f = b.Bytes();
  // Offsets 16 and 17 are the text length, just after the four 32-bit fields; 300 is stored as 2C
  // 01.
  f[16] = 300 & 0xFF;
  f[17] = 300 >> 8;
  DemoFileHeader header;
  Buffer stream;
  std::string error;
  EXPECT_TRUE(Parse(f, header, stream, error, std::string(255, 'x'))) << error;
}

}  // namespace
}  // namespace Orvo
