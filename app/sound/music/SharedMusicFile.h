#pragma once

// One music file opened once through the pak file layer and shared by the
// songs of every id that names it. Each song decodes through a reader of its
// own, at its own position; the readers take turns on the one open file, as
// the loading thread and the audio thread may read at the same time.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "app/sound/readers/SoundByteStream.h"

struct PakFile;

namespace Orvo {

class SharedMusicFile : public std::enable_shared_from_this<SharedMusicFile> {
 public:
  // Null when the file cannot be opened.
  static std::shared_ptr<SharedMusicFile> Open(const std::string& fileName);
  ~SharedMusicFile();
  SharedMusicFile(const SharedMusicFile&) = delete;
  SharedMusicFile& operator=(const SharedMusicFile&) = delete;

  // A reader from the start of the file; it keeps the file open.
  std::unique_ptr<SoundByteStream> NewReader();
  // Up to bytes bytes from position; how many were read.
  size_t ReadAt(int64_t position, void* buffer, size_t bytes);
  int64_t Size() const { return mSize; }

 private:
  SharedMusicFile(PakFile* file, int64_t size) : mFile(file), mSize(size) {}

  std::mutex mMutex;
  PakFile* mFile;
  int64_t mSize;
};

// One file whichever separators its name was written with ("loc\music\a.ogg"
// and "loc/music/a.ogg").
bool SameMusicFile(const std::string& a, const std::string& b);

}  // namespace Orvo
