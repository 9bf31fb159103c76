/*
 * Hands out image bytes in order, from an open file or a block of memory, through one Read call
 * whose short count marks the end. ReadAllBytes drains such a source into a vector, up to a fixed
 * size limit.
 */
#include "render/ImageFileSource.h"

#include <cstdio>
#include <cstring>

#include "render/ImageFileLimits.h"

namespace ImageLib {

namespace {

// Until the pak file layer is in, images are read as loose files.
class StdioSource : public ImageFileSource {
 public:
  // Takes over the open file, which must not be null; the destructor closes it.
  explicit StdioSource(std::FILE* file) : mFile(file) {}
  ~StdioSource() override { std::fclose(mFile); }
  size_t Read(void* buffer, size_t count) override { return std::fread(buffer, 1, count, mFile); }

 private:
  std::FILE* mFile;
};

}  // namespace

std::unique_ptr<ImageFileSource> ImageFileSource::Open(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return nullptr;
  return std::make_unique<StdioSource>(file);
}

size_t ImageMemorySource::Read(void* buffer, size_t count) {
  // mPosition never passes mSize, so the subtraction cannot wrap; at the end n is 0.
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
    // A source of exactly the limit succeeds, because the probe then reads nothing.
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
    if (got < want) return true;
  }
}

}  // namespace ImageLib
