// The byte buffer: its encoding, its growth steps, and reads and writes that
// stay inside the data however the data are damaged.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "scene/util/ByteBuffer.h"

namespace Orvo {
namespace {

// The position counts the bytes written so far, so this fits a buffer opened for writing. Spare
// capacity behind the position is left out.
std::vector<uint8_t> Contents(const ByteBuffer& buffer) {
  return std::vector<uint8_t>(buffer.GetData(), buffer.GetData() + buffer.GetPosition());
}

TEST(ByteBuffer, EncodesLittleEndianIntsAndCountedStrings) {
  ByteBuffer buffer;
  buffer.InitForWriting(0, true);
  buffer.WriteInt32(1);
  buffer.WriteInt32(-1);
  buffer.WriteString("");
  buffer.WriteString("abc");
  buffer.WriteByte(0xAB);
  const std::vector<uint8_t> expected = {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0,
                                         3, 0, 0, 0, 'a',  'b',  'c',  0xAB};
  EXPECT_EQ(Contents(buffer), expected);
  EXPECT_FALSE(buffer.Failed());

  ByteBuffer reader;
  // The reader borrows the writer's bytes, so the writer has to outlive it and must not grow
  // meanwhile. The length passed is the position, not the larger capacity.
  reader.InitForReading(buffer.GetData(), buffer.GetPosition(), false);
  int32_t one = 0, minusOne = 0;
  // Starting from "junk" shows that reading a zero count clears the string instead of leaving it
  // alone.
  std::string empty = "junk", abc;
  uint8_t byte = 0;
  EXPECT_TRUE(reader.ReadInt32(&one));
  EXPECT_TRUE(reader.ReadInt32(&minusOne));
  EXPECT_TRUE(reader.ReadString(&empty));
  EXPECT_TRUE(reader.ReadString(&abc));
  EXPECT_TRUE(reader.ReadByte(&byte));
  EXPECT_EQ(one, 1);
  EXPECT_EQ(minusOne, -1);
  EXPECT_EQ(empty, "");
  EXPECT_EQ(abc, "abc");
  EXPECT_EQ(byte, 0xAB);
  EXPECT_EQ(reader.GetRemaining(), 0);
  EXPECT_FALSE(reader.Failed());
  EXPECT_FALSE(reader.OwnsData());
}

// The new capacity is the size needed times 3 / 2, rounded down: 4 bytes give 6, and 3 more make
// 7, which gives 10.
TEST(ByteBuffer, GrowsByHalfAgainBeforeEachWrite) {
  ByteBuffer ints;
  ints.InitForWriting(0, true);
  ints.WriteInt32(7);
  EXPECT_EQ(ints.GetCapacity(), 6);

  ByteBuffer text;
  text.InitForWriting(0, true);
  text.WriteInt32(3);
  EXPECT_EQ(text.GetCapacity(), 6);
  text.WriteBytes("abc", 3, false);
  EXPECT_EQ(text.GetCapacity(), 10);

  ByteBuffer bytes;
  bytes.InitForWriting(0, true);
  std::vector<int32_t> capacities;
  for (int i = 0; i < 8; ++i) {
    bytes.WriteByte(static_cast<uint8_t>(i));
    capacities.push_back(bytes.GetCapacity());
  }
  // Growth starts as soon as the size needed reaches the capacity, not only when it passes it. The
  // third byte needs 3 of 3 and moves to 4, the fourth needs 4 of 4 and moves to 6, but the fifth
  // fits below 6 and changes nothing.
  EXPECT_EQ(capacities, (std::vector<int32_t>{1, 3, 4, 6, 6, 9, 9, 9}));
  EXPECT_EQ(Contents(bytes), (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(ByteBuffer, InitialisationStates) {
  ByteBuffer none;
  none.InitForWriting(0, false);
  // A size of 0 leaves the buffer without storage, so GetData may return null.
  EXPECT_EQ(none.GetData(), nullptr);
  EXPECT_EQ(none.GetCapacity(), 0);

  ByteBuffer sized;
  sized.InitForWriting(5, false);
  ASSERT_NE(sized.GetData(), nullptr);
  EXPECT_EQ(sized.GetData()[0], 0);
  EXPECT_TRUE(sized.OwnsData());
  sized.FreeData();
  EXPECT_EQ(sized.GetData(), nullptr);
  EXPECT_FALSE(sized.OwnsData());
}

TEST(ByteBuffer, TerminatedWriteStoresAnUncountedZero) {
  ByteBuffer buffer;
  buffer.InitForWriting(0, true);
  EXPECT_EQ(buffer.WriteBytes("xyz", 3, true), 3);
  EXPECT_EQ(buffer.GetData()[3], 0);
  // WriteBytes returns the position after the write, not the number of bytes it wrote: one more
  // byte after three gives 4.
  EXPECT_EQ(buffer.WriteBytes("w", 1, false), 4);  // the next write overwrites the zero
  EXPECT_EQ(std::memcmp(buffer.GetData(), "xyzw", 4), 0);

  // A fixed buffer filled exactly has no byte for the zero and keeps its bounds.
  ByteBuffer fixed;
  fixed.InitForWriting(3, false);
  // The missing zero is not reported as a failure, so data from a full fixed buffer must be read
  // by length and not as a C string.
  EXPECT_EQ(fixed.WriteBytes("xyz", 3, true), 3);
  EXPECT_FALSE(fixed.Failed());
}

// Each row is a damaged or short stream; every read stays inside it, yields
// zero or empty, and leaves the failure flag set.
TEST(ByteBuffer, TruncatedReads) {
  struct Case {
    const char* name;
    std::vector<uint8_t> data;
    enum { kInt, kString, kByte, kBytes } read;
    int32_t expectedInt;
  };
  const Case cases[] = {
      {"empty buffer, int", {}, Case::kInt, 0},
      {"three bytes of an int", {1, 2, 3}, Case::kInt, 0},
      {"empty buffer, byte", {}, Case::kByte, 0},
      {"string count cut short", {5, 0}, Case::kString, 0},
      {"string count beyond the data", {200, 0, 0, 0, 'a', 'b'}, Case::kString, 0},
      {"huge string count", {0xFF, 0xFF, 0xFF, 0x7F, 'a'}, Case::kString, 0},
      {"negative string count", {0xFE, 0xFF, 0xFF, 0xFF, 'a', 'b'}, Case::kString, 0},
      {"bytes beyond the data", {1, 2}, Case::kBytes, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteBuffer buffer;
    // The empty rows may pass a null pointer with size 0, so a read has to check the length before
    // it touches the data.
    buffer.InitForReading(c.data.data(), static_cast<int32_t>(c.data.size()), false);
    bool ok = true;
    switch (c.read) {
      case Case::kInt: {
        // The start value 99 proves that a failed read writes 0 and does not leave the caller's
        // old value in place.
        int32_t value = 99;
        ok = buffer.ReadInt32(&value);
        EXPECT_EQ(value, c.expectedInt);
        break;
      }
      case Case::kByte: {
        uint8_t value = 99;
        ok = buffer.ReadByte(&value);
        EXPECT_EQ(value, 0);
        break;
      }
      case Case::kString: {
        // The count must be compared with the bytes that remain. 0x7FFFFFFF added to the position
        // 4 would overflow an int32, and the bytes FE FF FF FF are -2, which a check for too large
        // a count alone would let through.
        std::string value = "old";
        ok = buffer.ReadString(&value);
        EXPECT_EQ(value, "");
        break;
      }
      case Case::kBytes: {
        uint8_t value[4] = {9, 9, 9, 9};
        ok = buffer.ReadBytes(value, 4);
        break;
      }
    }
    EXPECT_FALSE(ok);
    EXPECT_TRUE(buffer.Failed());
    EXPECT_LE(buffer.GetPosition(), buffer.GetCapacity());
    // The flag sticks: a later read that would fit fails too.
    int32_t after = 5;
    EXPECT_FALSE(buffer.ReadInt32(&after));
    EXPECT_EQ(after, 0);
  }
}

// ReadCount limits the stored count to the remaining bytes divided by bytesPerItem, so a loop
// driven by it stays bounded on damaged data. With 12 bytes left and 4 per item, 3 passes, while 4
// and 1000000000 both become 3 and set the failure flag. A negative count becomes 0, and 0 bytes
// per item switches the limit off, as in the row with 7.
TEST(ByteBuffer, ItemCountsAreCappedByTheRemainingBytes) {
  struct Case {
    int32_t stored;
    int32_t tail;  // bytes after the count
    int32_t bytesPerItem;
    int32_t expected;
    bool ok;
  };
  const Case cases[] = {
      {3, 12, 4, 3, true},         {1000000000, 12, 4, 3, false}, {4, 12, 4, 3, false},
      {-5, 12, 4, 0, false},       {0, 0, 8, 0, true},            {7, 7, 0, 7, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    ByteBuffer writer;
    writer.InitForWriting(0, true);
    writer.WriteInt32(c.stored);
    for (int32_t i = 0; i < c.tail; ++i) writer.WriteByte(0);
    ByteBuffer reader;
    reader.InitForReading(writer.GetData(), writer.GetPosition(), false);
    int32_t count = -1;
    EXPECT_EQ(reader.ReadCount(&count, c.bytesPerItem), c.ok);
    EXPECT_EQ(count, c.expected);
    EXPECT_EQ(reader.Failed(), !c.ok);
  }
}

TEST(ByteBuffer, FixedBuffersDropWritesThatDoNotFit) {
  ByteBuffer fixed;
  fixed.InitForWriting(6, false);
  fixed.WriteInt32(0x01020304);
  // The second int would need 4 + 4 = 8 of 6 bytes. No part of it is stored, so the position stays
  // at 4 and the contents end on a whole value.
  fixed.WriteInt32(5);  // two bytes of room: dropped whole
  EXPECT_TRUE(fixed.Failed());
  fixed.WriteByte(9);  // would fit, but the stream is already broken
  EXPECT_EQ(fixed.GetPosition(), 4);
  EXPECT_EQ(fixed.GetCapacity(), 6);
  EXPECT_EQ(Contents(fixed), (std::vector<uint8_t>{4, 3, 2, 1}));
}

TEST(ByteBuffer, WritesNeverChangeBorrowedBytes) {
  const uint8_t data[4] = {1, 2, 3, 4};
  ByteBuffer readOnly;
  readOnly.InitForReading(data, 4, false);
  readOnly.WriteByte(9);
  EXPECT_TRUE(readOnly.Failed());
  EXPECT_EQ(data[0], 1);

  ByteBuffer growable;
  // With true the buffer may be written, but by then it works on its own copy. The write lands at
  // position 0 and replaces the 1, the 2 behind it shows that the old bytes were carried over, and
  // the caller's array stays as it was.
  growable.InitForReading(data, 4, true);
  growable.WriteByte(9);
  EXPECT_FALSE(growable.Failed());
  EXPECT_TRUE(growable.OwnsData());
  EXPECT_EQ(growable.GetData()[0], 9);
  EXPECT_EQ(growable.GetData()[1], 2);
  EXPECT_EQ(data[0], 1);
}

}  // namespace
}  // namespace Orvo
