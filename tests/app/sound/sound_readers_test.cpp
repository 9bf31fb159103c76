/*
 * Feeds sound files built in memory, and two fixtures from disk, to the WAV, AU, Ogg and MP3
 * readers and compares the format and bytes they put in a DecodedSound. WAV input goes through one
 * helper that wraps the bytes in a stream; the other tests build their own streams. Several tests
 * reuse one DecodedSound, so a later success must replace the earlier result. Malformed input is
 * judged by the false return alone.
 */
#include <gtest/gtest.h>

#include "app/sound/readers/SoundReaders.h"
#include "tests/app/sound/SoundTestSupport.h"

namespace Orvo {
namespace {

bool ReadWav(const std::vector<uint8_t>& file, DecodedSound& out, uint64_t sourceTime = 0) {
  MemoryByteStream in(file.data(), file.size());
  return ReadWavSound(in, [sourceTime](const std::string&) { return sourceTime; }, out);
}

TEST(SoundReadersTest, MuLawTable) {
  const struct {
    uint8_t code;
    int16_t sample;
  } cases[] = {{0xFF, 0},      {0x7F, 0},      {0xF0, 120},     {0x70, -120},  {0xE0, 368},
               {0xC0, 1856},   {0x81, 30592},  {0x01, -30592},  {0x80, 31616}, {0x00, -31616}};
  // The top bit carries the sign: 0xF0 gives 120 and 0x70 gives -120, while 0xFF and 0x7F both
  // give 0.
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeMuLaw(c.code), c.sample) << std::hex << int(c.code);
  }
  // Louder codes never give smaller magnitudes.
  for (int code = 0x81; code < 0xFF; ++code) {
    EXPECT_GE(DecodeMuLaw(static_cast<uint8_t>(code)), DecodeMuLaw(static_cast<uint8_t>(code + 1)));
  }
}

TEST(SoundReadersTest, WavFormatComesFromFmtAndDefaultsWithoutIt) {
  DecodedSound sound;
  ASSERT_TRUE(ReadWav(testing::WavFile({testing::FmtChunk(1, 2, 8000, 8), testing::DataChunk({1, 2, 3, 4})}), sound));
  EXPECT_EQ(sound.format.channels, 2);
  EXPECT_EQ(sound.format.samplesPerSecond, 8000u);
  EXPECT_EQ(sound.format.bitsPerSample, 8);
  EXPECT_EQ(sound.bytes, (std::vector<uint8_t>{1, 2, 3, 4}));
  // "fmt " after "data" is never reached: 1 channel, 22050, 16 bits.
  ASSERT_TRUE(ReadWav(testing::WavFile({testing::DataChunk({9, 9}), testing::FmtChunk(1, 2, 8000, 8)}), sound));
  // The earlier read left 2 channels, 8000 Hz and 8 bits in sound, so these values show that the
  // defaults are written anew.
  EXPECT_EQ(sound.format.channels, 1);
  EXPECT_EQ(sound.format.samplesPerSecond, 22050u);
  EXPECT_EQ(sound.format.bitsPerSample, 16);
}

TEST(SoundReadersTest, WavSkipsUnknownChunksAndRefusesOtherFormats) {
  std::vector<uint8_t> junk;
  testing::PutTag(junk, "LIST");
  // The odd size of 3 gets no pad byte here, so skipping the chunk must not depend on one.
  testing::PutU32(junk, 3);
  junk.insert(junk.end(), {7, 7, 7});
  DecodedSound sound;
  EXPECT_TRUE(ReadWav(testing::WavFile({junk, testing::FmtChunk(1, 1, 44100, 16), testing::DataChunk({1, 0})}), sound));
  EXPECT_FALSE(ReadWav(testing::WavFile({testing::FmtChunk(3, 1, 44100, 16), testing::DataChunk({1, 0})}), sound));
  EXPECT_FALSE(ReadWav(testing::WavFile({testing::FmtChunk(1, 6, 44100, 16), testing::DataChunk({})}), sound));
}

TEST(SoundReadersTest, WavRefusesTruncatedAndMalformedFiles) {
  const std::vector<uint8_t> good = testing::MonoWav({1, 2, 3, 4});
  DecodedSound sound;
  ASSERT_TRUE(ReadWav(good, sound));
  // The cuts leave nothing, the first tag alone, one byte less than the 12-byte RIFF header, that
  // header without chunks, 8 bytes more, and a file missing just its last byte.
  for (size_t cut : {size_t{0}, size_t{4}, size_t{11}, size_t{12}, size_t{20}, good.size() - 1}) {
    std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_FALSE(ReadWav(truncated, sound)) << "cut at " << cut;
  }
  std::vector<uint8_t> huge = good;
  huge[40] = huge[41] = huge[42] = huge[43] = 0xFF;  // data size 4 GB
  EXPECT_FALSE(ReadWav(huge, sound));
  std::vector<uint8_t> wrongMagic = good;
  wrongMagic[8] = 'X';
  EXPECT_FALSE(ReadWav(wrongMagic, sound));
}

TEST(SoundReadersTest, WavDescramblesWithItsXorChunk) {
  std::vector<uint8_t> xorChunk;
  testing::PutTag(xorChunk, "xor ");
  testing::PutU32(xorChunk, 1);
  xorChunk.push_back(0x5A);
  DecodedSound sound;
  // The key chunk stands before the data: 0x5A ^ 0x5A is 0x00, and 0x00 ^ 0x5A is 0x5A.
  ASSERT_TRUE(ReadWav(testing::WavFile({testing::FmtChunk(1, 1, 44100, 8), xorChunk, testing::DataChunk({0x5A, 0x00})}),
                      sound));
  EXPECT_EQ(sound.bytes, (std::vector<uint8_t>{0x00, 0x5A}));
}

// Builds an AU file: the magic and five big-endian fields, 24 bytes in all, then data at offset.
// The size field is written as given, not checked against data, so a test can claim more than it
// supplies.
std::vector<uint8_t> AuFile(uint32_t offset, uint32_t size, uint32_t encoding, uint32_t rate, uint32_t channels,
                            const std::vector<uint8_t>& data) {
  std::vector<uint8_t> f = {'.', 's', 'n', 'd'};
  for (uint32_t v : {offset, size, encoding, rate, channels}) {
    f.insert(f.end(), {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                       static_cast<uint8_t>(v)});
  }
  // Zeros fill the gap from byte 24 to offset; an offset below 24 would cut the header instead.
  f.resize(offset, 0);
  f.insert(f.end(), data.begin(), data.end());
  return f;
}

TEST(SoundReadersTest, AuDecodesMuLawAndCopiesLinear) {
  DecodedSound sound;
  // Offset 28 leaves four zero bytes after the header. Decoding from byte 24 would turn them into
  // samples of -31616, so the reader has to honour the offset.
  std::vector<uint8_t> file = AuFile(28, 3, 1, 8000, 1, {0xFF, 0xF0, 0x70});
  MemoryByteStream in(file.data(), file.size());
  ASSERT_TRUE(ReadAuSound(in, sound));
  EXPECT_EQ(sound.format.bitsPerSample, 16);
  EXPECT_EQ(sound.bytes, testing::Samples16({0, 120, -120}));

  file = AuFile(24, 2, 2, 8000, 2, {0x80, 0x01});
  MemoryByteStream linear(file.data(), file.size());
  ASSERT_TRUE(ReadAuSound(linear, sound));
  EXPECT_EQ(sound.format.bitsPerSample, 8);
  EXPECT_EQ(sound.format.channels, 2);
  EXPECT_EQ(sound.bytes, (std::vector<uint8_t>{0x80, 0x01}));

  file = AuFile(24, 2, 3, 8000, 1, {0, 0});
  MemoryByteStream other(file.data(), file.size());
  EXPECT_FALSE(ReadAuSound(other, sound)) << "encodings other than 1 and 2";
}

TEST(SoundReadersTest, AuSizesAreBoundedByTheFile) {
  // A header that claims 4 GB (or "unknown", all ones): only the bytes that
  // are there are decoded.
  DecodedSound sound;
  std::vector<uint8_t> file = AuFile(24, 0xFFFFFFFFu, 1, 8000, 1, {0xF0, 0xF0});
  MemoryByteStream in(file.data(), file.size());
  ASSERT_TRUE(ReadAuSound(in, sound));
  EXPECT_EQ(sound.bytes, testing::Samples16({120, 120}));

  file = AuFile(24, 0x80000001u, 1, 8000, 1, {0xF0});
  // Byte 7 is the low byte of the big-endian offset, so 24 becomes 255 in a 25-byte file.
  file[7] = 0xFF;  // data offset far beyond the file: nothing to decode
  MemoryByteStream far(file.data(), file.size());
  EXPECT_FALSE(ReadAuSound(far, sound));
}

TEST(SoundReadersTest, OggAndMp3FixturesDecode) {
  DecodedSound sound;
  const std::vector<uint8_t> ogg = testing::ReadFile(testing::FixturePath("tone.ogg"));
  MemoryByteStream oggIn(ogg.data(), ogg.size());
  ASSERT_TRUE(ReadOggSound(oggIn, sound));
  EXPECT_EQ(sound.format.channels, 1);
  EXPECT_EQ(sound.format.samplesPerSecond, 22050u);
  // 22050 / 4 is 5512.5, so 5512 whole samples of 2 bytes each.
  EXPECT_EQ(sound.bytes.size(), 2u * 5512u);  // a quarter second

  const std::vector<uint8_t> mp3 = testing::ReadFile(testing::FixturePath("tone.mp3"));
  MemoryByteStream mp3In(mp3.data(), mp3.size());
  ASSERT_TRUE(ReadMp3Sound(mp3In, sound));
  EXPECT_EQ(sound.format.samplesPerSecond, 22050u);
  // MP3 audio is coded in whole frames, so the decoded length may exceed the quarter second.
  EXPECT_GE(sound.bytes.size(), 2u * 5512u);

  // Truncated Ogg data never decodes to a full sound.
  MemoryByteStream cut(ogg.data(), ogg.size() / 2);
  EXPECT_FALSE(ReadOggSound(cut, sound));
  const std::vector<uint8_t> notOgg = testing::MonoWav({1, 2, 3});
  MemoryByteStream wav(notOgg.data(), notOgg.size());
  EXPECT_FALSE(ReadOggSound(wav, sound));
}

}  // namespace
}  // namespace Orvo
