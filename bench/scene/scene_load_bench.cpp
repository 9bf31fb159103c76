// Loading a 2000-object scene file from main.pak into its tree and freeing
// it, beside TinyXML parsing the same bytes into its document alone. The
// ratio benchmark times both in turn in the same run and reports
// load / parse: at most 1 is the goal.
#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/pak/PakArchiveWriter.h"
#include "core/pak/PakInterface.h"
#include "core/xml/XmlParser.h"
#include "scene/files/AnimationContainer.h"

namespace {

// 2000 objects of a location: 40 groups of 49 sprites and conditions with
// typed properties, every fourth one with an animation of three keys.
std::string MakeSceneXml() {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n"
      "<body resource_group_id=\"loc_bench\" task=\"bench\" scene_size=\"1280,768\">\r\n"
      "  <object id=\"root\">\r\n    <childs>\r\n";
  char line[512];
  int made = 1;
  for (int g = 0; g < 40; ++g) {
    std::snprintf(line, sizeof line, "      <object id=\"group_%d\" _iLayer=\"%d\">\r\n        <childs>\r\n", g, g % 5);
    xml += line;
    ++made;
    for (int i = 0; i < 49 && made < 2000; ++i, ++made) {
      const bool condition = i % 7 == 6;
      std::snprintf(line, sizeof line,
                    "          <object type=\"%s\" id=\"item_%d_%d\" image=\"IMG_LOC_ITEM_%d\" draw_mode=\"0\" "
                    "_sTask=\"task_%d\" _bCursor=\"0\" _vEffectOffset=\"10.5, -3\">\r\n",
                    condition ? "on_click" : "sprite", g, i, i, g);
      xml += line;
      if (i % 4 == 0) {
        xml += "            <animations>\r\n              <animation id=\"idle\" ftl=\"0.2\" loop=\"1\">\r\n";
        for (int k = 0; k < 3; ++k) {
          std::snprintf(line, sizeof line,
                        "                <key frame=\"%d\" position=\"%d; %d\" color=\"255, 255, 255, %d\"/>\r\n",
                        k * 5, i * 3 + k, g * 7, 255 - k * 40);
          xml += line;
        }
        xml += "              </animation>\r\n            </animations>\r\n";
      }
      xml += "          </object>\r\n";
    }
    xml += "        </childs>\r\n      </object>\r\n";
  }
  xml += "    </childs>\r\n  </object>\r\n</body>\r\n";
  return xml;
}

struct BenchScene {
  BenchScene() {
    bytes = MakeSceneXml();
    pakPath = (std::filesystem::temp_directory_path() /
               ("silva_bench_scene_" + std::to_string(std::random_device{}()) + ".pak"))
                  .string();
    std::vector<uint8_t> archive;
    BuildPakArchive({{"DATA\\BENCH_SCENE.XML", {bytes.begin(), bytes.end()}}}, archive);
    std::ofstream(pakPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
    ok = pak.AddArchive(pakPath.c_str());
  }
  ~BenchScene() { std::filesystem::remove(pakPath); }
  std::string bytes;
  std::string pakPath;
  PakInterface pak;
  bool ok = false;
};

BenchScene& Scene() {
  static BenchScene scene;
  return scene;
}

size_t CountObjects(const Orvo::SceneObject& object) {
  size_t count = 1;
  for (const Orvo::SceneObject* c = object.FirstChild(); c != nullptr; c = c->NextSibling()) count += CountObjects(*c);
  return count;
}

// One load of the file from the archive into a tree, freed again.
bool LoadOnce(size_t* objects) {
  Orvo::AnimationContainer container;
  const bool loaded = container.Load("bench_scene", nullptr);
  if (objects != nullptr) *objects = CountObjects(container.GetRoot());
  return loaded;
}

void ParseOnce() {
  TiXmlDocument document;
  document.Parse(Scene().bytes.c_str());
  benchmark::DoNotOptimize(document.RootElement());
}

void BM_LoadSceneFromPak(benchmark::State& state) {
  if (!Scene().ok) state.SkipWithError("cannot register the archive");
  size_t objects = 0;
  LoadOnce(&objects);  // counted once, outside the timing
  for (auto _ : state) {
    if (!LoadOnce(nullptr)) state.SkipWithError("load failed");
  }
  state.counters["objects"] = static_cast<double>(objects);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Scene().bytes.size()));
}

// The XML pull parser alone on the same entry: the share of the load that
// is reading the file.
void BM_PullParserSameEntry(benchmark::State& state) {
  if (!Scene().ok) state.SkipWithError("cannot register the archive");
  for (auto _ : state) {
    Orvo::XMLParser parser;
    parser.SetEncoding(Orvo::XMLParser::kSingleByte);
    if (!parser.OpenFile("data\\bench_scene.xml")) state.SkipWithError("cannot open");
    Orvo::XMLElement element;
    while (parser.NextElement(&element)) benchmark::DoNotOptimize(element.type);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Scene().bytes.size()));
}

void BM_TinyXmlParseSameBytes(benchmark::State& state) {
  for (auto _ : state) ParseOnce();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Scene().bytes.size()));
}

// Alternates loads and parses so both see the same machine load; the
// counter "load_per_parse" is the goal's ratio, the median of the pairs'
// ratios so that a pair cut by the scheduler does not move it.
void BM_LoadToParseRatio(benchmark::State& state) {
  if (!Scene().ok) state.SkipWithError("cannot register the archive");
  using Clock = std::chrono::steady_clock;
  std::vector<double> ratios;
  for (auto _ : state) {
    const auto start = Clock::now();
    LoadOnce(nullptr);
    const auto middle = Clock::now();
    ParseOnce();
    const auto end = Clock::now();
    ratios.push_back(std::chrono::duration<double>(middle - start).count() /
                     std::chrono::duration<double>(end - middle).count());
  }
  if (ratios.empty()) return;
  std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2), ratios.end());
  state.counters["load_per_parse"] = ratios[ratios.size() / 2];
}

}  // namespace

BENCHMARK(BM_LoadSceneFromPak)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PullParserSameEntry)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TinyXmlParseSameBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadToParseRatio)->Unit(benchmark::kMillisecond);
