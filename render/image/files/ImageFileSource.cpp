/*
 * Feeds image decoders bytes from either a pak-layer file or a caller's memory block behind one
 * Read call. Open picks the file kind and hands ownership of the handle to the returned source.
 * ReadAllBytes drains either kind in pieces, for decoders that need the whole file at once.
 */
#include "render/image/files/ImageFileSource.h"

#include <algorithm>
#include <cstring>

#include "core/pak/PakFileApi.h"
#include "render/image/files/ImageFileLimits.h"

namespace ImageLib {

namespace {

// An archive entry or a loose file, through the pak-aware file layer.
class PakFileSource : public ImageFileSource {
 public:
  explicit PakFileSource(PakFile* file) : mFile(file) {}
  ~PakFileSource() override { PakFileClose(mFile); }
  PakFileSource(const PakFileSource&) = delete;
  PakFileSource& operator=(const PakFileSource&) = delete;
  size_t Read(void* buffer, size_t count) override { return PakFileRead(buffer, 1, count, mFile); }

 private:
  PakFile* mFile;
};

}  // namespace

std::unique_ptr<ImageFileSource> ImageFileSource::Open(const std::string& path) {
  PakFile* file = PakFileOpen(path.c_str(), "rb");
  if (file == nullptr) return nullptr;
  return std::make_unique<PakFileSource>(file);
}

size_t ImageMemorySource::Read(void* buffer, size_t count) {
  // mPosition never passes mSize, so the subtraction cannot wrap; at the end n is 0 and memcpy is
  // skipped.
  const size_t n = std::min(count, mSize - mPosition);
  if (n > 0) std::memcpy(buffer, mData + mPosition, n);
  mPosition += n;
  return n;
}

bool ReadAllBytes(ImageFileSource& source, std::vector<uint8_t>& out) {
  out.clear();
  constexpr size_t kPiece = 64 * 1024;
  for (;;) {
    const size_t old = out.size();
    if (old >= kMaxImageFileBytes) {
      // One more byte decides whether the file is too long.
      uint8_t probe;
      if (source.Read(&probe, 1) == 0) return true;
      out.clear();
      return false;
    }
    const size_t want = std::min<size_t>(kPiece, kMaxImageFileBytes - old);
    out.resize(old + want);
    const size_t got = source.Read(out.data() + old, want);
    out.resize(old + got);
    // A short read means the end: 100000 bytes arrive as 65536, then 34464 of 65536 wanted, and
    // the loop stops.
    if (got < want) return true;
  }
}

}  // namespace ImageLib
