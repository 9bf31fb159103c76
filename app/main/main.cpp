// The program's entry point.
#include <cstring>

#include "app/crash/CrashHandler.h"
#include "app/crash/CrashWindowProcess.h"
#include "app/main/PlayLocationApp.h"

int main(int argc, char** argv) {
  // A crashed run starts the program again to show its crash window.
  if (argc >= 2 && std::strcmp(argv[1], Orvo::kCrashWindowSwitch) == 0) {
    return Orvo::RunCrashWindowProcess(argc, argv);
  }
  Orvo::InstallCrashHandler();
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-crash") == 0) Orvo::ForceCrash();
  }
  // Until the game's own application class exists, the framework's
  // application object runs with the title screen, and developers reach the
  // game screen by a switch.
  auto* app = new Orvo::PlayLocationApp();
  app->InitGame(false);
  app->StartPlayLocation();
  app->Run();
  delete app;
  return 0;
}
