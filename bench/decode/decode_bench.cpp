// Our picture loading against the system libraries decoding the same files:
// a file name to the pixels of a memory image (ReadImageInto: the "_" alpha
// file looked for and merged, the alpha flags committed) beside libpng's
// simplified reader and libjpeg-turbo reading the same files into the same
// B, G, R, A words, the "_" alpha file merged in the same way: each side
// makes the same pictures of the same files, and the run checks that their
// pixels add up alike. TGA, GIF and JPEG 2000 files go through
// the same readers on both sides: the first two have no system decoder, the
// third is OpenJPEG already. Both sides read the bytes through the pak file
// layer.
//
// Three sets of pictures, each timed turn about with its reference
// (bench/Paired.h; --benchmark_repetitions=N for medians):
//   demo     every PNG and JPEG file below demo/
//   start    what is decoded before the first frame: the resource list's
//            preloaded pictures, the side image, the title picture and font
//            of the "Loading" group (main.pak), the particle presets'
//            pictures and the first splash picture
//   loading  the loading thread's pictures: the framework group "Game" with
//            its alpha pictures, and those of the resource list's groups the
//            loading thread loads ("INTERFACE", "Menu") not preloaded before
// Goals: start within 1.2 and loading within 1.3 times the libraries, in
// instructions. For those, run one set once on each side under callgrind:
//   cd demo && SILVA_DECODE_ONCE=start valgrind --tool=callgrind
//     --toggle-collect='*DecodeSetOurs*' --toggle-collect='*DecodeSetLibrary*'
//     ../build/release/bench_decode    (one line)
//   callgrind_annotate --inclusive=yes callgrind.out.<pid> | grep DecodeSet
// Run from demo/ (the game folder); from the source folder it changes into
// demo/ itself.
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>
#include <time.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/resources/ResourceManager.h"
#include "bench/MedianReporter.h"
#include "bench/Paired.h"
#include "core/pak/PakInterface.h"
#include "core/pak/PakWholeFile.h"
#include "render/image/files/ImageLib.h"
#include "render/image/files/ReadImageInto.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/resources/ResourceList.h"

namespace {

using namespace Orvo;

// One picture as the game asks for it, and the files loading it decodes.
struct Picture {
  std::string name;
  std::string colour;  // empty when only an alpha file exists
  std::string alpha;   // the "_" file, or empty
};

struct PictureSet {
  std::vector<Picture> pictures;
  size_t FileCount() const {
    size_t n = 0;
    for (const Picture& p : pictures) n += !p.colour.empty() + !p.alpha.empty();
    return n;
  }
};

bool EndsWith(const std::string& text, const char* tail) {
  const size_t n = std::strlen(tail);
  if (text.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(text[text.size() - n + i])) != tail[i]) return false;
  return true;
}

// The files ImageLib::ReadImage(name, true) decodes: the first format found
// on the base name, and the same for the "_" alpha name.
void Add(PictureSet& set, const std::string& name) {
  Picture picture;
  picture.name = name;
  for (const bool alpha : {false, true}) {
    std::string path = name;
    if (alpha) {
      const size_t sep = path.find_last_of("\\/");
      path.insert(sep == std::string::npos ? 0 : sep + 1, "_");
    }
    const size_t sep = path.find_last_of("\\/");
    const size_t dot = path.rfind('.');
    const bool hasExt = dot != std::string::npos && (sep == std::string::npos || dot > sep);
    const std::string ext = hasExt ? path.substr(dot) : "";
    const std::string base = hasExt ? path.substr(0, dot) : path;
    for (const char* tryExt : {".png", ".tga", ".jpg", ".gif", ".j2k", ".jp2"}) {
      const bool always = std::strcmp(tryExt, ".tga") == 0 || std::strcmp(tryExt, ".jpg") == 0;
      if (!always && hasExt && !EndsWith(ext, tryExt)) continue;
      if (FileExists((base + tryExt).c_str())) {
        (alpha ? picture.alpha : picture.colour) = base + tryExt;
        break;
      }
    }
  }
  set.pictures.push_back(std::move(picture));
}

PictureSet DemoSet() {
  PictureSet set;
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(".")) {
    const std::string path = entry.path().string();
    if (EndsWith(path, ".png") || EndsWith(path, ".jpg")) paths.push_back(path);
  }
  std::sort(paths.begin(), paths.end());
  for (const std::string& p : paths) Add(set, p);
  return set;
}

PictureSet StartSet() {
  PictureSet set;
  const ResourceListFile list = ReadResourceList("data\\resources.xml");
  std::set<std::string> seen;
  for (const ResourceListGroup& g : list.groups)
    for (const ResourceListItem& item : g.items)
      if (item.preload && item.kind == ResourceListItem::Kind::kImage && seen.insert(item.path).second)
        Add(set, item.path);
  Add(set, "data\\images\\interface\\sides_down.jpg");
  Add(set, "images\\loading\\title.jpg");
  Add(set, "fonts\\default.png");
  std::vector<std::string> fx;
  for (const auto& entry : std::filesystem::directory_iterator("data/fx")) fx.push_back(entry.path().string());
  std::sort(fx.begin(), fx.end());
  for (const std::string& p : fx) Add(set, p);
  Add(set, "data\\images\\interface\\hint_cloud.png");
  Add(set, "loc\\en\\splash1.jpg");
  return set;
}

PictureSet LoadingSet() {
  PictureSet set;
  ResourceManager manager(nullptr);
  if (manager.ParseManifest("data\\data.xml")) {
    for (const auto& [id, res] : manager.GetImageMap()) {
      if (res->mResGroup != "Game") continue;
      const auto& image = static_cast<const ResourceManager::ImageRes&>(*res);
      Add(set, image.mPath);
      if (!image.mAlphaImage.empty()) Add(set, image.mAlphaImage);
      if (!image.mAlphaGridImage.empty()) Add(set, image.mAlphaGridImage);
    }
  }
  // Pictures the start preloaded, or listed twice, are held already.
  const ResourceListFile list = ReadResourceList("data\\resources.xml");
  std::set<std::string> held;
  for (const ResourceListGroup& g : list.groups)
    for (const ResourceListItem& item : g.items)
      if (item.preload) held.insert(item.path);
  for (const char* group : {"INTERFACE", "Menu"})
    if (const ResourceListGroup* g = list.FindGroup(group))
      for (const ResourceListItem& item : g->items)
        if (item.kind == ResourceListItem::Kind::kImage && held.insert(item.path).second) Add(set, item.path);
  return set;
}

// ---- the libraries ----

struct Bytes {
  unsigned char* data = nullptr;
  size_t size = 0;
  ~Bytes() { std::free(data); }
};

// A picture's own fresh array, as every loaded picture gets: reusing one
// buffer would spare the library the page faults a new picture costs.
struct Pixels {
  std::unique_ptr<uint32_t[]> words;
  size_t count = 0;
  size_t width = 0;
  void Allocate(size_t w, size_t h) {
    words.reset(new uint32_t[w * h]);
    width = w;
    count = w * h;
  }
  uint32_t* data() { return words.get(); }
};

struct JpegError {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

[[noreturn]] void JpegFail(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1); }

bool LibJpeg(const Bytes& file, Pixels& out) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = JpegFail;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, file.data, static_cast<unsigned long>(file.size));
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&cinfo);
  out.Allocate(cinfo.output_width, cinfo.output_height);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(out.data() + static_cast<size_t>(cinfo.output_scanline) * cinfo.output_width);
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

bool LibPng(const Bytes& file, Pixels& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data, file.size)) return false;
  image.format = PNG_FORMAT_BGRA;
  out.Allocate(image.width, image.height);
  if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  return true;
}

bool DecodeFile(const std::string& name, Pixels& out) {
  if (EndsWith(name, ".png") || EndsWith(name, ".jpg")) {
    Bytes file;
    file.size = ReadWholeFile(name.c_str(), &file.data);
    return EndsWith(name, ".png") ? LibPng(file, out) : LibJpeg(file, out);
  }
  std::unique_ptr<ImageLib::Image> other = ImageLib::ReadImage(name, false);
  if (other == nullptr) return false;
  out.width = other->GetWidth();
  out.count = static_cast<size_t>(other->GetWidth()) * other->GetHeight();
  out.words = other->ReleaseBits();
  return true;
}

// The picture ImageLib::ReadImage(name, true) makes, from the libraries'
// decoding: the alpha file's blue byte becomes the colour's alpha when the
// sizes agree; an alpha file alone becomes the picture, in the alpha colour
// (white here, the default).
bool LibraryPicture(const Picture& picture, Pixels& out) {
  const bool colour = !picture.colour.empty() && DecodeFile(picture.colour, out);
  Pixels alpha;
  if (picture.alpha.empty() || !DecodeFile(picture.alpha, alpha)) return colour;
  if (!colour) {
    for (size_t i = 0; i < alpha.count; ++i) alpha.data()[i] = ((alpha.data()[i] & 0xFFu) << 24) | 0xFFFFFFu;
    out = std::move(alpha);
    return true;
  }
  if (alpha.count == out.count && alpha.width == out.width)
    for (size_t i = 0; i < out.count; ++i)
      out.data()[i] = (out.data()[i] & 0x00FFFFFFu) | ((alpha.data()[i] & 0xFFu) << 24);
  return true;
}

__attribute__((noinline)) size_t DecodeSetLibrary(const PictureSet& set) {
  size_t pixels = 0;
  for (const Picture& picture : set.pictures) {
    Pixels out;
    if (LibraryPicture(picture, out)) pixels += out.count;
    benchmark::DoNotOptimize(out.data());
  }
  return pixels;
}

__attribute__((noinline)) size_t DecodeSetOurs(const PictureSet& set) {
  size_t pixels = 0;
  for (const Picture& picture : set.pictures) {
    MemoryImage image(nullptr);
    if (ReadImageInto(image, picture.name, true)) pixels += image.GetPixelCount();
    benchmark::DoNotOptimize(image.PeekBits());
  }
  return pixels;
}

const PictureSet& SetNamed(int which) {
  static const PictureSet sets[3] = {DemoSet(), StartSet(), LoadingSet()};
  return sets[which];
}

constexpr const char* kSetNames[3] = {"demo", "start", "loading"};

void BM_Pictures(benchmark::State& state) {
  const PictureSet& set = SetNamed(static_cast<int>(state.range(0)));
  state.SetLabel(std::string(kSetNames[state.range(0)]) + ", " + std::to_string(set.pictures.size()) + " names, " +
                 std::to_string(set.FileCount()) + " files");
  bench::TimePaired(
      state, [&] { benchmark::DoNotOptimize(DecodeSetOurs(set)); },
      [&] { benchmark::DoNotOptimize(DecodeSetLibrary(set)); }, [] {}, "ours_us", "library_us",
      CLOCK_THREAD_CPUTIME_ID);
}
BENCHMARK(BM_Pictures)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(9);

void PrintRatios(const bench::MedianReporter& r) {
  std::printf("\nOur loading / the libraries on the same files (CPU time, medians):\n");
  for (int i = 0; i < 3; ++i) {
    const std::string name = "BM_Pictures/" + std::to_string(i);
    std::printf("  %-8s %.2f\n", kSetNames[i], r.GetCounter(name, "ratio"));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::filesystem::exists("data/data.xml") && std::filesystem::exists("demo/data/data.xml"))
    std::filesystem::current_path("demo");
  // The "Loading" group's files are in the archive, as in the game.
  gPakInterface.AddArchive("main.pak");
  ImageLib::LoadJpeg2000Codec();
  if (const char* once = std::getenv("SILVA_DECODE_ONCE")) {
    for (int i = 0; i < 3; ++i) {
      if (std::strcmp(once, kSetNames[i]) != 0) continue;
      const PictureSet& set = SetNamed(i);
      const size_t ours = DecodeSetOurs(set);
      const size_t library = DecodeSetLibrary(set);
      std::printf("%s: %zu names, %zu files; pixels ours %zu, library %zu\n", once, set.pictures.size(),
                  set.FileCount(), ours, library);
      return ours == library ? 0 : 1;
    }
    std::fprintf(stderr, "SILVA_DECODE_ONCE names demo, start or loading\n");
    return 2;
  }
  benchmark::Initialize(&argc, argv);
  bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatios(reporter);
  benchmark::Shutdown();
  return 0;
}
