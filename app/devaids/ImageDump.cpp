/*
 * Writes a browsable report of the memory held by a list of images. PrepareImageDumpFolder has to
 * succeed first, because WriteImageDump does not create the folder it writes to. WriteImageDump
 * measures the images, sorts them by total, and then makes one table row, one thumbnail and, for a
 * picture with pixels, one PNG for each. The same figures feed the rows and the Sums behind the
 * closing totals row, so the columns of both must stay in step.
 */
#include "app/devaids/ImageDump.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "core/util/StringUtils.h"
#include "platform/files/Paths.h"
#include "render/image/files/ImageLib.h"
#include "render/image/memory/MemoryImage.h"

namespace fs = std::filesystem;

namespace Orvo {
namespace {

// Side of the square thumbnail in pixels; it sizes the shared buffer, the sampling and the HTML
// attributes alike.
constexpr int32_t kThumbSize = 64;

// An ImageLib picture over pixels it does not own.
class BorrowedPicture {
 public:
  BorrowedPicture(uint32_t* bits, int32_t width, int32_t height) {
    mPicture.mBits = bits;
    mPicture.mWidth = width;
    mPicture.mHeight = height;
  }
  // Clears the pointer before mPicture is destroyed, so the picture cannot release pixels that
  // belong to the caller.
  ~BorrowedPicture() { mPicture.mBits = nullptr; }
  BorrowedPicture(const BorrowedPicture&) = delete;
  BorrowedPicture& operator=(const BorrowedPicture&) = delete;
  const ImageLib::Image& Get() const { return mPicture; }

 private:
  ImageLib::Image mPicture;
};

// A buffer of 0 bytes gives a blank cell without its label; 4096 bytes of "mBits" give
// "mBits<BR>4,096".
std::string ByteCell(const char* label, int64_t bytes) {
  return bytes != 0 ? std::string(label) + "<BR>" + NumberWithCommas(bytes) : std::string("&nbsp;");
}

std::string FlagCell(const char* word, bool set) { return set ? std::string(word) : std::string("&nbsp;"); }

// Running column sums for the totals row. A new byte figure needs a field here, a line in Add and
// a cell in both kinds of row.
struct Sums {
  int64_t mTotal = 0;
  int64_t mBits = 0;
  int64_t mPalette = 0;
  int64_t mSurface = 0;
  int64_t mTexture = 0;
  int64_t mNativeAlpha = 0;
  int64_t mRLAlpha = 0;
  int64_t mRLAdditive = 0;

  void Add(const ImageMemoryFigures& f) {
    mTotal += f.Total();
    mBits += f.mBits;
    mPalette += f.mPalette;
    mSurface += f.mSurface;
    mTexture += f.mTexture.mBytes;
    mNativeAlpha += f.mNativeAlpha;
    mRLAlpha += f.mRLAlpha;
    mRLAdditive += f.mRLAdditive;
  }
};

}  // namespace

// Plain concatenation, so the folder lands inside the data folder only when dataFolder ends with a
// separator.
std::string ImageDumpFolder(const std::string& dataFolder) { return dataFolder + "_dump"; }

bool PrepareImageDumpFolder(const std::string& dataFolder) {
  if (dataFolder.empty()) return false;
  const fs::path base = fs::path(platform::ToNativePath(dataFolder)).lexically_normal();
  const fs::path dump = fs::path(platform::ToNativePath(ImageDumpFolder(dataFolder))).lexically_normal();
  // Only ever below an absolute data folder, never the working folder or a
  // place a strange data-folder name would reach.
  if (!base.is_absolute()) return false;
  // Normalising keeps a trailing separator, which leaves an empty filename; parent_path then
  // strips it. "/u/data/" gives "/u/data", the parent of "/u/data/_dump", and passes. "/u/data"
  // would dump to "/u/data_dump", whose parent is "/u", and is refused before anything is deleted.
  const fs::path baseFolder = base.has_filename() ? base : base.parent_path();
  if (dump.parent_path() != baseFolder) return false;
  DeleteDirectoryTree(ImageDumpFolder(dataFolder));
  // A folder that was just deleted may not be creatable at once on every
  // system: pause after each success and stop at the first failure.
  std::error_code ec;
  while (fs::create_directory(dump, ec)) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // The loop also ends when the folder already exists, since create_directory then returns false
  // without an error. The outcome is therefore read from the disk, not from the loop.
  return fs::is_directory(dump, ec);
}

void MakeDumpThumbnail(const uint32_t* bits, int32_t width, int32_t height, uint32_t* thumbnail) {
  for (int32_t y = 0; y < kThumbSize; ++y) {
    for (int32_t x = 0; x < kThumbSize; ++x) {
      // Tested per pixel so that an empty picture still overwrites the whole thumbnail; the caller
      // reuses one buffer, which would otherwise keep the previous image.
      uint32_t pixel = 0;
      if (bits != nullptr && width > 0 && height > 0) {
        // Samples at the middle of each block: for a width of 640, x = 0 gives 320 / 64 = column 5
        // and x = 63 gives 40640 / 64 = 635. Since 63.5 / 64 is below 1, the column stays inside
        // the picture, even at a width of 1.
        const int32_t column = static_cast<int32_t>((x + 0.5) * width) / kThumbSize;
        const int32_t row = static_cast<int32_t>((y + 0.5) * height) / kThumbSize;
        pixel = bits[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)];
      }
      thumbnail[y * kThumbSize + x] = pixel;
    }
  }
}

void WriteImageDump(const std::string& dataFolder, const std::vector<MemoryImage*>& images,
                    const TextureFigureReader& textures, const std::string& timeText) {
  const std::string folder = ImageDumpFolder(dataFolder) + "/";
  // A failed open leaves the stream failed, so the index writes do nothing;
  // the image files are still written.
  std::ofstream html(platform::ToNativePath(folder + "imagelist.html"));
  html << "<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT SIZE=+2><B>" << timeText << "</B></FONT><BR>" << std::endl;

  // Largest first; equal totals keep the registry order (a multimap inserts
  // equal keys after the ones already there).
  struct Entry {
    MemoryImage* mImage;
    ImageMemoryFigures mFigures;
  };
  std::multimap<int64_t, Entry, std::greater<int64_t>> ordered;
  int64_t grandTotal = 0;
  for (MemoryImage* image : images) {
    // Each image is measured once, before any pixels are fetched, and the stored figures serve the
    // sort, the row and the sums.
    const ImageMemoryFigures figures = MeasureImageMemory(*image, textures);
    grandTotal += figures.Total();
    ordered.emplace(figures.Total(), Entry{image, figures});
  }
  html << "Total Image Allocation: " << NumberWithCommas(grandTotal) << " bytes<BR>"
       << "<TABLE BORDER=1 CELLSPACING=0 CELLPADDING=4>";

  // Scratch pixels for every thumbnail. The picture below keeps a pointer into this vector, so it
  // must not be resized while the loop runs.
  std::vector<uint32_t> thumbBits(static_cast<size_t>(kThumbSize) * kThumbSize);
  const BorrowedPicture thumbnail(thumbBits.data(), kThumbSize, kThumbSize);
  Sums sums;
  int32_t row = 0;
  for (const auto& [total, entry] : ordered) {
    MemoryImage& image = *entry.mImage;
    const ImageMemoryFigures& f = entry.mFigures;
    sums.Add(f);
    // The row number ties the index to the files: row 0, the largest image, links img0000.png and
    // shows thumb0000.jpg.
    const std::string imageName = FormatString("img%04d.png", row);
    const std::string thumbName = FormatString("thumb%04d.jpg", row);
    ++row;
    html << "<TR>" << std::endl;
    html << "<TD><A HREF=" << imageName << "><IMG SRC=" << thumbName << " WIDTH=" << kThumbSize
         << " HEIGHT=" << kThumbSize << "></A></TD>" << std::endl;
    html << "<TD ALIGN=RIGHT>"
         << FormatString("%d x %d<BR>%s bytes", image.GetWidth(), image.GetHeight(), NumberWithCommas(total))
         << "</TD>" << std::endl;
    const std::string texture = f.mHasTexture ? std::string("Texture<BR>") + TextureFormatName(f.mTexture.mFormat) +
                                                    "<BR>" + NumberWithCommas(f.mTexture.mBytes)
                                              : std::string("&nbsp;");
    // These eleven cells follow the thumbnail and size cells and precede the path, making 14
    // columns. The order must match the totals row.
    const std::string cells[] = {
        ByteCell("mBits", f.mBits),
        ByteCell("Palletized", f.mPalette),
        ByteCell("DDSurface", f.mSurface),
        texture,
        FlagCell("Volatile", image.IsSurfaceBlitAllowed()),
        FlagCell("Forced", image.AreAlphaFlagsExplicit()),
        FlagCell("HasAlpha", image.HasAlpha()),
        FlagCell("HasTrans", image.HasTransparency()),
        ByteCell("NativeAlpha", f.mNativeAlpha),
        ByteCell("RLAlpha", f.mRLAlpha),
        ByteCell("RLAdditive", f.mRLAdditive),
    };
    for (const std::string& cell : cells) html << "<TD>" << cell << "</TD>" << std::endl;
    const std::string& path = image.GetFilePath();
    html << "<TD>" << (path.empty() ? std::string("&nbsp;") : path) << "</TD>" << std::endl;
    html << "</TR>" << std::endl;

    // A copy for the pixels, so the listed image keeps the forms it holds.
    MemoryImage copy(image);
    // The pixels belong to the copy and last only for this pass of the loop, so both files are
    // written before it ends.
    uint32_t* bits = copy.GetBits();
    const int32_t width = copy.GetWidth();
    const int32_t height = copy.GetHeight();
    MakeDumpThumbnail(bits, width, height, thumbBits.data());
    ImageLib::WriteJpegFile(folder + thumbName, thumbnail.Get());
    // An empty picture has no PNG form; its row and thumbnail stay.
    if (bits != nullptr && width > 0 && height > 0) {
      const BorrowedPicture picture(bits, width, height);
      ImageLib::WritePngFile(folder + imageName, picture.Get());
    }
  }

  // The totals fill the same 14 columns: the label, five sums, four blanks under the flags, three
  // alpha sums and a blank under the path.
  html << "<TD>Totals</TD>" << std::endl;
  for (const int64_t sum : {sums.mTotal, sums.mBits, sums.mPalette, sums.mSurface, sums.mTexture}) {
    html << "<TD>" << NumberWithCommas(sum) << "</TD>" << std::endl;
  }
  for (int i = 0; i < 4; ++i) html << "<TD>&nbsp;</TD>" << std::endl;
  for (const int64_t sum : {sums.mNativeAlpha, sums.mRLAlpha, sums.mRLAdditive}) {
    html << "<TD>" << NumberWithCommas(sum) << "</TD>" << std::endl;
  }
  html << "<TD>&nbsp;</TD>" << std::endl;
  html << "</TABLE></CENTER></BODY></HTML>" << std::endl;
}

}  // namespace Orvo
