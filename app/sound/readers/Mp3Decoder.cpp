/*
 * Runs an mpg123 handle over a SoundByteStream through a read and a seek callback. The constructor
 * opens the stream, takes the format mpg123 finds and then restricts the output to it. mOpen is
 * set as the last step, so after an early return Read gives 0 and SeekFrame false, while the
 * destructor still frees the handle.
 */
#include "app/sound/readers/Mp3Decoder.h"

#include <sys/types.h>

#include <mutex>

namespace Orvo {

namespace {

mpg123_ssize_t Mp3ReadCallback(void* handle, void* buffer, size_t bytes) {
  return static_cast<mpg123_ssize_t>(static_cast<SoundByteStream*>(handle)->Read(buffer, bytes));
}

off_t Mp3SeekCallback(void* handle, off_t offset, int whence) {
  auto* stream = static_cast<SoundByteStream*>(handle);
  if (!stream->Seek(offset, whence)) {
    return -1;
  }
  // mpg123 expects the new position, as from lseek. Asking Tell matters because Seek clamps, so
  // the stream may stand elsewhere than the offset suggests.
  return static_cast<off_t>(stream->Tell());
}

}  // namespace

Mp3Decoder::Mp3Decoder(SoundByteStream& stream) {
  static std::once_flag once;
  // The library setup has to come before the first handle, and decoders may be created on more
  // than one thread.
  std::call_once(once, [] { mpg123_init(); });
  int error = MPG123_OK;
  mHandle = mpg123_new(nullptr, &error);
  if (mHandle == nullptr) {
    return;
  }
  mpg123_param(mHandle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  // Clears the accepted formats first, so that the loop below leaves 16-bit output as the sole
  // encoding, at the rates the library supports.
  mpg123_format_none(mHandle);
  const long* rates = nullptr;
  size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  for (size_t i = 0; i < rateCount; ++i) {
    mpg123_format(mHandle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  }
  // The callbacks must be in place before the handle is opened, as opening already reads. With no
  // cleanup callback, the stream stays with the caller.
  if (mpg123_replace_reader_handle(mHandle, Mp3ReadCallback, Mp3SeekCallback, nullptr) != MPG123_OK ||
      mpg123_open_handle(mHandle, &stream) != MPG123_OK) {
    return;
  }
  long rate = 0;
  int channels = 0;
  int encoding = 0;
  if (mpg123_getformat(mHandle, &rate, &channels, &encoding) != MPG123_OK || (channels != 1 && channels != 2) ||
      rate <= 0 || encoding != MPG123_ENC_SIGNED_16) {
    return;
  }
  // The format is fixed from here on: a later frame that differs is resampled
  // by no one, so it must not change what the caller was told.
  mpg123_format_none(mHandle);
  mpg123_format(mHandle, rate, channels, MPG123_ENC_SIGNED_16);
  mChannels = static_cast<uint32_t>(channels);
  mRate = static_cast<uint32_t>(rate);
  mOpen = true;
}

Mp3Decoder::~Mp3Decoder() {
  if (mHandle != nullptr) {
    mpg123_close(mHandle);
    mpg123_delete(mHandle);
  }
}

size_t Mp3Decoder::Read(uint8_t* out, size_t bytes) {
  if (!mOpen) {
    return 0;
  }
  size_t total = 0;
  while (total < bytes) {
    size_t done = 0;
    const int result = mpg123_read(mHandle, out + total, bytes - total, &done);
    // Added before the result is looked at, because the last bytes can arrive together with the
    // end-of-stream result.
    total += done;
    if (result == MPG123_NEW_FORMAT) {
      long rate = 0;
      int channels = 0;
      int encoding = 0;
      mpg123_getformat(mHandle, &rate, &channels, &encoding);
      // A format notice with the same rate and channels is no end, and decoding goes on. A real
      // change ends the output here, and the bytes before it are returned.
      if (static_cast<uint32_t>(channels) != mChannels || static_cast<uint32_t>(rate) != mRate) {
        break;
      }
      continue;
    }
    if (result != MPG123_OK || done == 0) {
      break;
    }
  }
  return total;
}

bool Mp3Decoder::SeekFrame(uint64_t frame) {
  return mOpen && mpg123_seek(mHandle, static_cast<off_t>(frame), SEEK_SET) >= 0;
}

}  // namespace Orvo
