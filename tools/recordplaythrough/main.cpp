// recordplaythrough: records demo/playthrough.dmo by playing the whole game.
//   recordplaythrough <content folder> <demo file> [-shots=<folder>]
//                     [-rooms=<location>,...] [-skip=<location>] [-trace]
// The game runs in this process on SDL's dummy drivers in a 1024 x 768
// window, from per-user folders of its own (made fresh, removed after),
// playing back a demo that the walk (Walk.cpp) writes as it plays; the mini-
// games are played by the harness's solvers. The demo file then holds that
// input with the fixed seeds, the same bytes on every run. -shots copies the
// milestone screenshots there, named after their milestones (the game
// numbers its screenshots from 1).

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "app/demo/DemoFile.h"
#include "core/util/ProductInfo.h"
#include "core/util/StringUtils.h"
#include "minigames/RegisterMiniGames.h"
#include "tools/recordplaythrough/Driver.h"
#include "tools/recordplaythrough/LiveDemo.h"
#include "tools/recordplaythrough/RecorderApp.h"
#include "tools/recordplaythrough/Walk.h"

namespace fs = std::filesystem;

namespace {

// The seeds of the recording: the framework's (which also seeds the
// mini-games' shuffles) and the game's.
constexpr uint32_t kRandomSeed = 20261214u;
constexpr uint32_t kGameSeed = 1u;
// The length the start file claims; the real one is written at the end.
constexpr int32_t kOpenLength = 1 << 30;

std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ','))
    if (!item.empty()) out.push_back(item);
  return out;
}

bool WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// The per-user folders below home, for the whole run; the display and sound
// on SDL's dummy drivers.
void UsePrivateFolders(const fs::path& home) {
  fs::create_directories(home / "runtime");
  fs::permissions(home / "runtime", fs::perms::owner_all);
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: %s <content folder> <demo file> [-shots=<folder>] [-rooms=<a>,<b>] [-skip=<room>] "
                 "[-trace]\n",
                 argv[0]);
    return 2;
  }
  const fs::path content = fs::absolute(argv[1]);
  const fs::path output = fs::absolute(argv[2]);
  fs::path shots;
  silva_record::WalkOptions options;
  options.skippedRoom = "mg_collapse";
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("-shots=", 0) == 0) shots = fs::absolute(arg.substr(7));
    else if (arg.rfind("-rooms=", 0) == 0) options.rooms = SplitList(arg.substr(7));
    else if (arg.rfind("-skip=", 0) == 0) options.skippedRoom = arg.substr(6);
    else if (arg == "-trace") options.trace = true;
    else {
      std::fprintf(stderr, "unknown argument %s\n", arg.c_str());
      return 2;
    }
  }

  char pattern[] = "/tmp/silva_record_XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const fs::path home = pattern;
  UsePrivateFolders(home);
  fs::current_path(content);

  // The start-up takes no recorded values: a fresh folder's registry has
  // none, and the display and the hardware test answer as they do.
  silva_record::LiveDemo demo({});
  Orvo::DemoFileHeader header;
  header.mRandomSeed = kRandomSeed;
  header.mGameSeed = kGameSeed;
  header.mVersionText = Orvo::kProductVersion;
  header.mDemoLength = kOpenLength;
  const fs::path startFile = home / "start.dmo";
  if (!WriteFile(startFile, Orvo::BuildDemoFile(header, demo.StartStream()))) {
    std::fprintf(stderr, "cannot write %s\n", startFile.c_str());
    return 1;
  }

  silva_record::Milestones milestones;
  std::string failure;
  int32_t length = -1;
  auto walk = [&](silva_record::RecorderApp& app) {
    silva_record::Driver driver(app, demo);
    try {
      silva_record::PlayWalk(driver, options, &milestones);
      length = driver.Now();
    } catch (const silva_record::WalkError& error) {
      failure = error.what;
      // The screen as the walk gave up, beside the milestones.
      app.TakeDemoScreenshot();
      milestones.names.push_back("failure");
      app.Shutdown();
    }
  };
  auto app = std::make_unique<silva_record::RecorderApp>("-play=\"" + startFile.string() + "\"", walk);
  app->mDemoFastForward = true;
  app->InitGame();
  Orvo::RegisterMiniGames();
  Orvo::SeedMiniGameRandom(app->mRandomSeed);
  demo.Attach(&app->mDemoBuffer);
  app->Run();
  const std::string dataFolder = Orvo::GetAppDataFolder();
  app.reset();

  int status = 0;
  if (!failure.empty() || length < 0) {
    std::fprintf(stderr, "recordplaythrough: %s\n", failure.empty() ? "the walk did not end" : failure.c_str());
    status = 1;
  } else if (!WriteFile(output, demo.File(kRandomSeed, kGameSeed, length))) {
    std::fprintf(stderr, "cannot write %s\n", output.c_str());
    status = 1;
  }
  if (!shots.empty()) {
    fs::create_directories(shots);
    for (size_t i = 0; i < milestones.names.size(); ++i) {
      const fs::path from = fs::path(dataFolder) / "_screenshots" / ("image" + std::to_string(i + 1) + ".png");
      std::error_code error;
      fs::copy_file(from, shots / (milestones.names[i] + ".png"), fs::copy_options::overwrite_existing, error);
      if (error) {
        std::fprintf(stderr, "no screenshot %s for %s\n", from.c_str(), milestones.names[i].c_str());
        status = 1;
      }
    }
  }
  std::error_code ignored;
  fs::remove_all(home, ignored);
  return status;
}
