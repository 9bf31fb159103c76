// Parse throughput of the XML pull parser on a small (about 40 KB) and a
// large (about 4 MB) scene-like file, beside TinyXML (which the game uses for
// its resource and task lists) on the same bytes. Both report bytes per
// second; at the end a table gives each parser's speed-up over TinyXML
// (medians with --benchmark_repetitions=N).
#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/pak/PakArchiveWriter.h"
#include "core/pak/PakInterface.h"
#include "bench/MedianReporter.h"
#include "core/xml/XmlParser.h"

namespace {

// Objects with attributes, key frames, text and comments: about 680 bytes each.
std::string MakeSceneXml(int objects) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<scene name=\"location_12\">\r\n";
  char line[512];
  for (int i = 0; i < objects; ++i) {
    std::snprintf(line, sizeof line,
                  "  <object id=\"obj_%d\" type=\"SceneSprite\" x=\"%d.5\" y=\"%d.25\" image=\"data\\images\\loc12\\"
                  "item_%d.png\" visible=\"1\" drawmode=\"0\">\r\n",
                  i, i % 1024, i % 768, i);
    xml += line;
    if (i % 10 == 0) xml += "    <!-- hidden object group -->\r\n";
    for (int k = 0; k < 5; ++k) {
      std::snprintf(line, sizeof line,
                    "    <key time=\"%d.2\" x=\"%d\" y=\"%d\" alpha=\"255\" angle=\"0.0\" scale=\"1.0\"/>\r\n", k, i + k,
                    i - k);
      xml += line;
    }
    std::snprintf(line, sizeof line, "    <text>A &quot;small&quot; note for object %d &amp; friends</text>\r\n", i);
    xml += line;
    xml += "  </object>\r\n";
  }
  xml += "</scene>\r\n";
  return xml;
}

struct SceneFile {
  explicit SceneFile(int objects) {
    auto folder = std::filesystem::temp_directory_path();
    path = (folder / ("silva_bench_scene_" + std::to_string(std::random_device{}()) + ".xml")).string();
    pakPath = (folder / ("silva_bench_scene_" + std::to_string(std::random_device{}()) + ".pak")).string();
    bytes = MakeSceneXml(objects);
    std::ofstream(path, std::ios::binary) << bytes;
    std::vector<uint8_t> archive;
    BuildPakArchive({{"DATA\\BENCHSCENE.XML", {bytes.begin(), bytes.end()}}}, archive);
    std::ofstream(pakPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
  }
  ~SceneFile() {
    std::filesystem::remove(path);
    std::filesystem::remove(pakPath);
  }
  std::string path;
  std::string pakPath;
  std::string bytes;
};

// Size class 0 is the small file, 1 the large one.
SceneFile& Scene(int64_t size) {
  static SceneFile small(60), large(6000);
  return size == 0 ? small : large;
}

void ParseWithPullParser(benchmark::State& state, const std::string& name, int encoding) {
  const SceneFile& scene = Scene(state.range(0));
  size_t items = 0;
  for (auto _ : state) {
    Orvo::XMLParser parser;
    if (encoding >= 0) parser.SetEncoding(encoding);
    if (!parser.OpenFile(name)) state.SkipWithError("cannot open");
    Orvo::XMLElement element;
    while (parser.NextElement(&element)) ++items;
    if (parser.HasFailed()) state.SkipWithError("parse failed");
  }
  benchmark::DoNotOptimize(items);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(scene.bytes.size()));
}

void BM_PullParserPlainFile(benchmark::State& state) {
  ParseWithPullParser(state, Scene(state.range(0)).path, -1);
}

// Scene files are read with the single-byte reader forced, from the archive.
void BM_PullParserArchiveEntry(benchmark::State& state) {
  PakInterface pak;
  if (!pak.AddArchive(Scene(state.range(0)).pakPath.c_str())) state.SkipWithError("cannot register archive");
  ParseWithPullParser(state, "data\\benchscene.xml", 0);
}

// TinyXML reads the whole file into memory first, as the game's lists do.
void BM_TinyXmlSameBytes(benchmark::State& state) {
  const SceneFile& scene = Scene(state.range(0));
  for (auto _ : state) {
    std::ifstream in(scene.path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TiXmlDocument document;
    document.Parse(text.c_str());
    if (document.Error()) state.SkipWithError(document.ErrorDesc());
    benchmark::DoNotOptimize(document.RootElement());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(scene.bytes.size()));
}

}  // namespace

BENCHMARK(BM_PullParserPlainFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PullParserArchiveEntry)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TinyXmlSameBytes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%-12s %10s %22s %22s\n", "file", "bytes", "plain file / TinyXML", "archive entry / TinyXML");
  for (int size = 0; size < 2; ++size) {
    const std::string arg = "/" + std::to_string(size);
    const double tiny = reporter.Get("BM_TinyXmlSameBytes" + arg);
    const auto speedUp = [&](const char* name) {
      const double t = reporter.Get(std::string(name) + arg);
      return t > 0 ? tiny / t : 0.0;
    };
    std::printf("%-12s %10zu %21.2fx %21.2fx\n", size == 0 ? "small" : "large", Scene(size).bytes.size(),
                speedUp("BM_PullParserPlainFile"), speedUp("BM_PullParserArchiveEntry"));
  }
  benchmark::Shutdown();
  return 0;
}
