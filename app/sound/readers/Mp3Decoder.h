#pragma once

// A small owner of one mpg123 decoder that reads from a SoundByteStream,
// producing signed 16-bit samples at the file's own rate and channel count.

#include <mpg123.h>

#include <cstddef>
#include <cstdint>

#include "app/sound/readers/SoundByteStream.h"

namespace Orvo {

class Mp3Decoder {
 public:
  // The stream must outlive the decoder.
  explicit Mp3Decoder(SoundByteStream& stream);
  ~Mp3Decoder();
  Mp3Decoder(const Mp3Decoder&) = delete;
  Mp3Decoder& operator=(const Mp3Decoder&) = delete;

  // False when the stream is not MPEG audio of one or two channels.
  bool IsOpen() const { return mOpen; }
  uint32_t Channels() const { return mChannels; }
  uint32_t SampleRate() const { return mRate; }
  // Decoded bytes, 0 at the end or on an error.
  size_t Read(uint8_t* out, size_t bytes);
  bool SeekFrame(uint64_t frame);

 private:
  mpg123_handle* mHandle = nullptr;
  bool mOpen = false;
  uint32_t mChannels = 0;
  uint32_t mRate = 0;
};

}  // namespace Orvo
