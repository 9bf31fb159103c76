/*
 * Maps Tremor's stdio-like callbacks to SoundByteStream calls. The source pointer is cast straight
 * back, so what is passed to ov_open_callbacks must be a SoundByteStream pointer.
 */
#include "app/sound/readers/OggCallbacks.h"

namespace Orvo {

namespace {

size_t ReadCallback(void* ptr, size_t size, size_t count, void* source) {
  if (source == nullptr || size == 0) {
    return 0;
  }
  // Like fread, the result counts whole items, not bytes; the check above keeps size 0 out of the
  // division.
  return static_cast<SoundByteStream*>(source)->Read(ptr, size * count) / size;
}

int SeekCallback(void* source, ogg_int64_t offset, int whence) {
  if (source == nullptr) {
    return -1;
  }
  return static_cast<SoundByteStream*>(source)->Seek(offset, whence) ? 0 : -1;
}

int CloseCallback(void*) { return 0; }

long TellCallback(void* source) {
  return source == nullptr ? -1 : static_cast<long>(static_cast<SoundByteStream*>(source)->Tell());
}

}  // namespace

// The argument is unused, as Tremor hands each callback the source pointer given at opening.
ov_callbacks OggCallbacksFor(SoundByteStream&) {
  ov_callbacks callbacks;
  callbacks.read_func = ReadCallback;
  callbacks.seek_func = SeekCallback;
  callbacks.close_func = CloseCallback;
  callbacks.tell_func = TellCallback;
  return callbacks;
}

}  // namespace Orvo
