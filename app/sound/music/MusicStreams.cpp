/*
 * Turns a byte stream and a file extension into a source that hands out interleaved 16-bit frames
 * on request. OpenMusicStream picks the decoder by extension, moves the stream into it and returns
 * the source once the decoder has accepted the data. The Ogg and MP3 sources keep the stream and
 * decode a piece in each Read, so file access goes on during playback. The WAV source holds
 * finished samples instead, and the stream is released when opening ends.
 */
#include "app/sound/music/MusicStreams.h"

#include <tremor/ivorbisfile.h>

#include <algorithm>
#include <cstring>

#include "app/sound/readers/Mp3Decoder.h"
#include "app/sound/readers/OggCallbacks.h"
#include "app/sound/readers/SoundReaders.h"

namespace Orvo {

namespace {

class OggMusicSource final : public platform::AudioStreamSource {
 public:
  explicit OggMusicSource(std::unique_ptr<SoundByteStream> file) : mFile(std::move(file)) {
    // Tremor keeps the raw stream pointer for later reads and seeks, so mFile has to stay alive
    // until ov_clear has run.
    if (ov_open_callbacks(mFile.get(), &mVorbis, nullptr, 0, OggCallbacksFor(*mFile)) < 0) {
      return;
    }
    // From here on the destructor has to call ov_clear. A failed open leaves nothing to clear.
    mOpen = true;
    const vorbis_info* info = ov_info(&mVorbis, -1);
    // Any other layout leaves mChannels at 0. IsUsable then gives false, while mOpen still makes
    // the destructor release the decoder.
    if (info != nullptr && info->channels >= 1 && info->channels <= 2 && info->rate > 0) {
      mChannels = static_cast<uint32_t>(info->channels);
      mRate = static_cast<uint32_t>(info->rate);
    }
  }
  ~OggMusicSource() override {
    if (mOpen) {
      ov_clear(&mVorbis);
    }
  }
  bool IsUsable() const { return mOpen && mChannels != 0; }
  uint32_t Channels() const override { return mChannels; }
  uint32_t SampleRate() const override { return mRate; }
  size_t Read(int16_t* out, size_t frames) override {
    // Two bytes per sample: 1024 stereo frames make 4 * 1024 = 4096 wanted bytes. The return
    // divides by this value, so Read needs a source that passed IsUsable.
    const size_t frameBytes = 2 * mChannels;
    auto* bytes = reinterpret_cast<char*>(out);
    size_t filled = 0;
    const size_t wanted = frames * frameBytes;
    // ov_read usually gives far less than it is asked for, so the loop goes on until the buffer is
    // full. At the end or on an error the frames decoded so far are still returned.
    while (filled < wanted) {
      int section = 0;
      const long got =
          ov_read(&mVorbis, bytes + filled, static_cast<int>(std::min<size_t>(wanted - filled, 65536)), &section);
      if (got <= 0) {
        break;
      }
      filled += static_cast<size_t>(got);
    }
    return filled / frameBytes;
  }
  bool SeekFrame(uint64_t frame) override { return ov_pcm_seek(&mVorbis, static_cast<ogg_int64_t>(frame)) == 0; }

 private:
  std::unique_ptr<SoundByteStream> mFile;
  OggVorbis_File mVorbis{};
  bool mOpen = false;
  uint32_t mChannels = 0;
  uint32_t mRate = 0;
};

class Mp3MusicSource final : public platform::AudioStreamSource {
 public:
  explicit Mp3MusicSource(std::unique_ptr<SoundByteStream> file) : mFile(std::move(file)), mDecoder(*mFile) {}
  bool IsUsable() const { return mDecoder.IsOpen(); }
  uint32_t Channels() const override { return mDecoder.Channels(); }
  uint32_t SampleRate() const override { return mDecoder.SampleRate(); }
  size_t Read(int16_t* out, size_t frames) override {
    const size_t frameBytes = 2 * mDecoder.Channels();
    return mDecoder.Read(reinterpret_cast<uint8_t*>(out), frames * frameBytes) / frameBytes;
  }
  bool SeekFrame(uint64_t frame) override { return mDecoder.SeekFrame(frame); }

 private:
  // Declared before mDecoder, so it is built first and destroyed last: the decoder holds a
  // reference to this stream.
  std::unique_ptr<SoundByteStream> mFile;
  Mp3Decoder mDecoder;
};

// WAV music is decoded whole when it is opened and played from memory.
class WavMusicSource final : public platform::AudioStreamSource {
 public:
  explicit WavMusicSource(DecodedSound sound) : mSound(std::move(sound)) {}
  uint32_t Channels() const override { return mSound.format.channels; }
  uint32_t SampleRate() const override { return mSound.format.samplesPerSecond; }
  size_t Read(int16_t* out, size_t frames) override {
    const uint32_t align = mSound.format.BlockAlign();
    const size_t total = mSound.bytes.size() / align;
    // The inner min keeps the subtraction from wrapping below zero. With 1000 frames in total, 900
    // played and 256 asked for, n is 100; at the end it is 0.
    const size_t n = std::min<size_t>(frames, total - std::min<size_t>(mFrame, total));
    const uint8_t* p = mSound.bytes.data() + mFrame * align;
    const size_t samples = n * mSound.format.channels;
    for (size_t i = 0; i < samples; ++i) {
      // 16-bit samples are put together from little-endian bytes. 8-bit ones are unsigned around
      // 128, so 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
      out[i] = mSound.format.bitsPerSample == 16
                   ? static_cast<int16_t>(static_cast<uint16_t>(p[2 * i] | (p[2 * i + 1] << 8)))
                   : static_cast<int16_t>((static_cast<int>(p[i]) - 128) * 256);
    }
    mFrame += n;
    return n;
  }
  bool SeekFrame(uint64_t frame) override {
    // A frame past the end lands on the end, where the next Read gives 0; the seek still counts as
    // done.
    mFrame = static_cast<size_t>(std::min<uint64_t>(frame, mSound.bytes.size() / mSound.format.BlockAlign()));
    return true;
  }

 private:
  DecodedSound mSound;
  size_t mFrame = 0;
};

}  // namespace

std::unique_ptr<platform::AudioStreamSource> OpenMusicStream(std::unique_ptr<SoundByteStream> file,
                                                             const std::string& extension) {
  if (!file) {
    return nullptr;
  }
  if (extension == "ogg") {
    auto source = std::make_unique<OggMusicSource>(std::move(file));
    return source->IsUsable() ? std::move(source) : nullptr;
  }
  if (extension == "mp3") {
    auto source = std::make_unique<Mp3MusicSource>(std::move(file));
    return source->IsUsable() ? std::move(source) : nullptr;
  }
  if (extension == "wav") {
    DecodedSound sound;
    if (!ReadWavSound(*file, nullptr, sound)) {
      return nullptr;
    }
    return std::make_unique<WavMusicSource>(std::move(sound));
  }
  return nullptr;
}

}  // namespace Orvo
