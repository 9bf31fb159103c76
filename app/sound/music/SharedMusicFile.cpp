/*
 * Lets several decoders read one open pak file, each at its own position. A reader holds a
 * position and a shared pointer, and passes its reads to SharedMusicFile::ReadAt, which moves and
 * reads the file under a lock. The file closes when the last owner, be it a reader or another
 * holder, lets go.
 */
#include "app/sound/music/SharedMusicFile.h"

#include <algorithm>
#include <climits>

#include "core/pak/PakFileApi.h"
#include "core/pak/PakWholeFile.h"

namespace Orvo {

namespace {

class SharedMusicFileReader final : public SoundByteStream {
 public:
  explicit SharedMusicFileReader(std::shared_ptr<SharedMusicFile> file) : mFile(std::move(file)) {}
  size_t Read(void* buffer, size_t bytes) override {
    const size_t got = mFile->ReadAt(mPosition, buffer, bytes);
    // Advances by what was really read, so after a short read the next one continues at the first
    // missing byte.
    mPosition += static_cast<int64_t>(got);
    return got;
  }
  bool Seek(int64_t offset, int origin) override {
    const int64_t size = mFile->Size();
    int64_t base = 0;
    if (origin == 1) {
      base = mPosition;
    } else if (origin == 2) {
      base = size;
    } else if (origin != 0) {
      return false;
    }
    // Offsets come from file headers: keep the sum from overflowing.
    mPosition = offset > 0 && base > INT64_MAX - offset ? size : std::clamp<int64_t>(base + offset, 0, size);
    return true;
  }
  int64_t Tell() override { return mPosition; }
  int64_t Size() const override { return mFile->Size(); }

 private:
  std::shared_ptr<SharedMusicFile> mFile;
  int64_t mPosition = 0;
};

}  // namespace

std::shared_ptr<SharedMusicFile> SharedMusicFile::Open(const std::string& fileName) {
  long size = 0;
  PakFile* file = PakFileOpenSized(fileName.c_str(), &size);
  if (file == nullptr) {
    return nullptr;
  }
  // The constructor is private, which rules out make_shared. The object has to live in a
  // shared_ptr, because NewReader calls shared_from_this.
  return std::shared_ptr<SharedMusicFile>(new SharedMusicFile(file, size));
}

SharedMusicFile::~SharedMusicFile() { PakFileClose(mFile); }

std::unique_ptr<SoundByteStream> SharedMusicFile::NewReader() {
  return std::make_unique<SharedMusicFileReader>(shared_from_this());
}

size_t SharedMusicFile::ReadAt(int64_t position, void* buffer, size_t bytes) {
  // PakFileSeek takes a long, so a position beyond its range is refused here rather than cut off
  // by the cast below.
  if (position < 0 || position >= mSize || position > LONG_MAX) {
    return 0;
  }
  const size_t n = std::min<size_t>(bytes, static_cast<size_t>(mSize - position));
  // Seek and read have to happen under the same lock: another reader could otherwise move the file
  // position between them.
  std::lock_guard<std::mutex> lock(mMutex);
  if (n == 0 || PakFileSeek(mFile, static_cast<long>(position), 0) != 0) {
    return 0;
  }
  return PakFileRead(buffer, 1, n, mFile);
}

bool SameMusicFile(const std::string& a, const std::string& b) {
  // Letter case still counts: "a/b.ogg" matches "a\b.ogg" but not "A/b.ogg".
  const auto same = [](char x, char y) { return x == y || ((x == '/' || x == '\\') && (y == '/' || y == '\\')); };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), same);
}

}  // namespace Orvo
