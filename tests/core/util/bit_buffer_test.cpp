/*
 * Checks a buffer that packs fields bit by bit, lowest bit first, with no padding between them.
 * Writes and reads move separate cursors, so a buffer can be read back while its write position
 * stays put. The bytes do not record kinds or widths, so a reader has to ask for the fields in the
 * order and widths they were written. The tests fix the exact byte layout first, then cover signs,
 * the end of the data and foreign bytes given through SetData, and finish with random round trips.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/util/BitBuffer.h"

namespace Orvo {
namespace {

// An empty buffer gives a null data pointer, which becomes an empty vector here.
std::vector<uint8_t> Bytes(const Buffer& b) {
  const uint8_t* data = b.GetData();
  return data ? std::vector<uint8_t>(data, data + b.GetDataLength()) : std::vector<uint8_t>();
}

TEST(BufferTest, WrittenBytesTable) {
  const struct {
    const char* what;
    // Lambdas without captures convert to this plain function pointer; each is run on a fresh
    // buffer.
    void (*write)(Buffer&);
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"bits 5/3, 1/1, byte FF",
       [](Buffer& b) {
         // 5 is 101 and fills bits 0 to 2, and the 1 fills bit 3: together 0xD. The low half of
         // 0xFF goes above it, giving 0xFD, and the high half starts the next byte as 0x0F.
         b.WriteBits(5, 3);
         b.WriteBits(1, 1);
         b.WriteByte(0xFF);
       },
       {0xFD, 0x0F}},
      {"long 258", [](Buffer& b) { b.WriteLong(258); }, {0x02, 0x01, 0x00, 0x00}},
      {"short", [](Buffer& b) { b.WriteShort(0xBEEF); }, {0xEF, 0xBE}},
      {"string abc", [](Buffer& b) { b.WriteString("abc"); }, {0x03, 0x00, 0x61, 0x62, 0x63}},
      {"empty string", [](Buffer& b) { b.WriteString(""); }, {0x00, 0x00}},
      {"bools", [](Buffer& b) {
         // A bool takes a whole byte, not one bit.
         b.WriteBool(true);
         b.WriteBool(false);
       },
       {0x01, 0x00}},
      {"one bit then a long", [](Buffer& b) {
         // 33 bits in all: the long is shifted up by one, and its top bit falls into a fifth byte.
         b.WriteBits(1, 1);
         b.WriteLong(0xFFFFFFFF);
       },
       {0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
      {"-3 in 6 bits", [](Buffer& b) { b.WriteBits(static_cast<uint32_t>(-3), 6); }, {0x3D}},
      {"32 bits", [](Buffer& b) { b.WriteBits(0x12345678, 32); }, {0x78, 0x56, 0x34, 0x12}},
      {"bytes", [](Buffer& b) {
         const uint8_t raw[] = {9, 8, 7};
         // Four bits put the bytes off their boundaries: the 9 lands in the upper half of the
         // first byte (0x90), and the upper half of the 7, zero, needs a fourth byte.
         b.WriteBits(0, 4);
         b.WriteBytes(raw, 3);
       },
       {0x90, 0x80, 0x70, 0x00}},
  };
  for (const auto& c : cases) {
    Buffer b;
    c.write(b);
    EXPECT_EQ(Bytes(b), c.bytes) << c.what;
  }
}

TEST(BufferTest, ReadsBackTheBitExample) {
  Buffer b;
  b.WriteBits(5, 3);
  b.WriteBits(1, 1);
  b.WriteByte(0xFF);
  // 12 bits round up to two bytes.
  EXPECT_EQ(b.GetDataLength(), 2u);
  EXPECT_EQ(b.ReadBits(3, false), 5);
  EXPECT_EQ(b.ReadBits(1, false), 1);
  EXPECT_EQ(b.ReadByte(), 0xFF);
  EXPECT_EQ(b.mDataBitLength, 12);
  EXPECT_TRUE(b.AtEnd());
}

TEST(BufferTest, SignedReads) {
  Buffer b;
  b.WriteBits(static_cast<uint32_t>(-3), 6);
  EXPECT_EQ(b.ReadBits(6, true), -3);
  // Moves the read cursor alone, so the same six bits, 111101, are read again: -3 with a sign, 61
  // without.
  b.RewindRead();
  EXPECT_EQ(b.ReadBits(6, false), 61);
  b.RewindRead();
  EXPECT_EQ(b.ReadBits(3, true), -3);  // 101 -> sign-extended
  b.Clear();
  // The full width, where no bits are left above the value for the sign to fill.
  b.WriteBits(0x80000000u, 32);
  EXPECT_EQ(b.ReadBits(32, true), static_cast<int32_t>(0x80000000u));
}

TEST(BufferTest, ReadingPastTheEnd) {
  Buffer b;
  b.WriteBits(3, 3);
  b.ReadBits(3, false);
  EXPECT_TRUE(b.AtEnd());  // compared with the bits written, not whole bytes
  EXPECT_EQ(b.GetDataLength(), 1u);

  Buffer c;
  c.WriteByte(0xAB);
  c.ReadBits(4, false);
  EXPECT_EQ(c.ReadByte(), 0);  // half a byte left: 0 and no move
  EXPECT_EQ(c.mReadBitPos, 4);
  // Bit reads differ from byte reads here: they take what is left, the upper half of 0xAB, and
  // stop at bit 8 instead of moving on by the full eight bits.
  EXPECT_EQ(c.ReadBits(8, false), 0xA);  // the bits that exist, zeros above
  EXPECT_EQ(c.mReadBitPos, 8);
  EXPECT_EQ(c.ReadLong(), 0);
  EXPECT_EQ(c.ReadString(), "");

  Buffer empty;
  EXPECT_EQ(empty.GetData(), nullptr);
  EXPECT_EQ(empty.GetDataLength(), 0u);
  EXPECT_TRUE(empty.AtEnd());
  EXPECT_EQ(empty.ReadByte(), 0);
  EXPECT_EQ(empty.ReadBits(5, true), 0);
}

TEST(BufferTest, StringLengthsReadAsSigned) {
  Buffer b;
  // Read as a signed 16-bit length this is -32768, so the string is empty although bytes follow.
  b.WriteShort(0x8000);  // 32768
  b.WriteBytes("xyz", 3);
  EXPECT_EQ(b.ReadString(), "");
  Buffer c;
  const std::string big(40000, 'q');
  c.WriteString(big);  // cut to what a reader takes back
  EXPECT_EQ(c.GetDataLength(), 2u + 32767u);
  EXPECT_EQ(c.ReadString(), std::string(32767, 'q'));
  EXPECT_TRUE(c.AtEnd());
  Buffer d;
  d.WriteShort(5);  // longer than what follows: zeros, never past the bytes
  d.WriteBytes("ab", 2);
  // The explicit length 5 keeps the zeros, which would otherwise end the string after "ab".
  EXPECT_EQ(d.ReadString(), std::string("ab\0\0\0", 5));
}

TEST(BufferTest, SetDataIsForReading) {
  const uint8_t raw[] = {0x34, 0x12, 0x03, 0x00, 'a', 'b', 'c'};
  Buffer b;
  b.SetData(raw, sizeof(raw));
  EXPECT_EQ(b.mDataBitLength, 56);
  EXPECT_EQ(b.ReadShort(), 0x1234);
  EXPECT_EQ(b.ReadString(), "abc");
  EXPECT_TRUE(b.AtEnd());
  // Cursors stay where they were.
  b.SetData(raw, 2);
  EXPECT_EQ(b.mReadBitPos, 56);
  // The cursor, at 56, is beyond the 16 bits there are now; that too counts as the end.
  EXPECT_TRUE(b.AtEnd());
  b.RewindRead();
  EXPECT_EQ(b.ReadShort(), 0x1234);
  b.Clear();
  EXPECT_EQ(b.GetData(), nullptr);
  EXPECT_EQ(b.mReadBitPos, 0);
  EXPECT_EQ(b.mWriteBitPos, 0);
}

TEST(BufferTest, WritingAfterSetDataStaysInsideTheBytes) {
  Buffer b;
  for (int i = 0; i < 100; ++i) b.WriteByte(static_cast<uint8_t>(i));
  const uint8_t raw[] = {1, 2};
  b.SetData(raw, 2);  // the write cursor still stands at bit 800
  // The three bits 001 and the low five bits of 0xFF make 0xF9 at byte 100, and the other three
  // bits make 0x07. The cursor ends at 800 + 11 = 811 bits, hence 102 bytes.
  b.WriteBits(1, 3);
  b.WriteByte(0xFF);
  EXPECT_EQ(b.GetDataLength(), 102u);
  EXPECT_EQ(b.GetData()[0], 1);
  EXPECT_EQ(b.GetData()[100], 0xF9);
  EXPECT_EQ(b.GetData()[101], 0x07);
}

// Writes a random sequence of fields and reads it back; a failure prints the
// seed so that the case can be replayed alone.
TEST(BufferTest, RandomFieldsRoundTrip) {
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    std::mt19937 rng(seed);
    struct Field {
      int kind;
      uint32_t value;
      int bits;
      std::string text;
    };
    std::vector<Field> fields;
    Buffer b;
    const int count = static_cast<int>(rng() % 40);
    for (int i = 0; i < count; ++i) {
      // Braces evaluate from left to right, so the draws come in a fixed order and a seed gives
      // the same fields again. Widths run from 1 to 32.
      Field f{static_cast<int>(rng() % 6), static_cast<uint32_t>(rng()), static_cast<int>(rng() % 32) + 1, ""};
      switch (f.kind) {
        case 0: b.WriteBits(f.value, f.bits); break;
        case 1: b.WriteByte(static_cast<uint8_t>(f.value)); break;
        case 2: b.WriteBool(f.value & 1); break;
        case 3: b.WriteShort(static_cast<uint16_t>(f.value)); break;
        case 4: b.WriteLong(f.value); break;
        default:
          f.text.assign(f.value % 20, static_cast<char>('a' + f.value % 26));
          b.WriteString(f.text);
          break;
      }
      fields.push_back(f);
    }
    Buffer copy;
    // With no fields, or none that wrote anything, there are no bytes to hand over.
    if (b.GetData()) copy.SetData(b.GetData(), b.GetDataLength());
    for (Buffer* r : {&b, &copy}) {
      for (const Field& f : fields) {
        switch (f.kind) {
          case 0: {
            // Shifting a 32-bit value by 32 is undefined, so the full width gets its mask
            // directly.
            const uint32_t mask = f.bits == 32 ? 0xFFFFFFFFu : (1u << f.bits) - 1;
            ASSERT_EQ(static_cast<uint32_t>(r->ReadBits(f.bits, false)), f.value & mask) << "seed " << seed;
            break;
          }
          case 1: ASSERT_EQ(r->ReadByte(), static_cast<uint8_t>(f.value)) << "seed " << seed; break;
          case 2: ASSERT_EQ(r->ReadBool(), (f.value & 1) != 0) << "seed " << seed; break;
          case 3: ASSERT_EQ(r->ReadShort(), static_cast<uint16_t>(f.value)) << "seed " << seed; break;
          case 4: ASSERT_EQ(static_cast<uint32_t>(r->ReadLong()), f.value) << "seed " << seed; break;
          default: ASSERT_EQ(r->ReadString(), f.text) << "seed " << seed; break;
        }
      }
      // The copy knows whole bytes only: after a single 3-bit field it holds 8 bits, and its
      // reader is not at the end. So the end is checked on the original alone.
      if (r == &b) {
        ASSERT_TRUE(r->AtEnd()) << "seed " << seed;
      }
    }
  }
}

}  // namespace
}  // namespace Orvo
