// The program's entry point.
#include <cstring>

#include "app/crash/CrashHandler.h"
#include "app/crash/CrashWindowProcess.h"
#include "app/TitleScreenApp.h"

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
  // application object runs with the title screen.
  auto* app = new Orvo::TitleScreenApp();
  app->InitGame(false);
  app->Run();
  delete app;
  return 0;
}
