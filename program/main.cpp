// The program's entry point.
#include <cstring>

#include "app/crash/CrashHandler.h"
#include "app/crash/CrashWindowProcess.h"
#include "frontend/app/GameApp.h"
#include "minigames/RegisterMiniGames.h"
#include "program/PlayLocationApp.h"

namespace {

// "-playlocation" or "-playlocation=<location>".
bool AsksForPlayLocation(int argc, char** argv) {
  const size_t length = std::strlen(Orvo::PlayLocationApp::kSwitch);
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], Orvo::PlayLocationApp::kSwitch, length) == 0 &&
        (argv[i][length] == '\0' || argv[i][length] == '=')) {
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // A crashed run starts the program again to show its crash window.
  if (argc >= 2 && std::strcmp(argv[1], Orvo::kCrashWindowSwitch) == 0) {
    return Orvo::RunCrashWindowProcess(argc, argv);
  }
  // "-crash" is the application's own switch: it crashes once the settings
  // (the report server among them) are read, so the report can be sent.
  Orvo::InstallCrashHandler();
  // The developers' switch goes straight into the game screen.
  if (AsksForPlayLocation(argc, argv)) {
    auto* app = new Orvo::PlayLocationApp();
    app->InitGame(false);
    app->StartPlayLocation();
    app->Run();
    const int exitCode = app->GetExitCode();
    delete app;
    return exitCode;
  }
  auto* app = new Orvo::GameApp();
  app->InitGame();
  // The mini-game classes, and their shuffles seeded from the framework's
  // seed (a played demo's own) before any location loads.
  Orvo::RegisterMiniGames();
  Orvo::SeedMiniGameRandom(app->mRandomSeed);
  app->Run();
  const int exitCode = app->GetExitCode();
  delete app;
  return exitCode;
}
