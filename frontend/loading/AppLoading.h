#pragma once

// The loading bound to the application object: the procedure's host over
// the framework's resource manager, the game's resource cache, the music
// interface, the loading counters and the quit flag; and the completion
// step the main thread runs once the thread has finished. The loading
// thread never shows anything: a failure is kept here and shown by the
// completion step, on the main thread.

#include <atomic>
#include <cstdint>
#include <string>

#include "frontend/loading/LoadingProcedure.h"

namespace Orvo {

class OrvoAppBase;

class AppLoading : public LoadingHost {
 public:
  explicit AppLoading(OrvoAppBase& app);

  // The loading thread's body.
  void Run();
  // The main thread's step after the thread ended: the error box of a
  // failure, else the cursors (custom ones when the player chose them) and
  // the tooltip font.
  void Complete(bool customCursors);

  bool HasFailed() const { return mFailed.load(); }
  // The error text of a failure; read only after the thread has ended.
  const std::string& GetError() const { return mOutcome.error; }

  ResourceManager& GetFrameworkResources() override;
  ResourceCache* GetGameResources() override;
  MusicInterface* GetMusic() override;
  void SetLoadingTotal(int32_t total) override;
  void SetLoadingDone(int32_t done) override;
  void AddLoadingDone() override;
  bool IsQuitting() override;

 private:
  OrvoAppBase& mApp;
  LoadingOutcome mOutcome;
  std::atomic<bool> mFailed{false};
};

}  // namespace Orvo
