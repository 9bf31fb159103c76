#pragma once

// The loading screen: a progress bar ("bar") that follows the loading
// thread, a text ("loading_text") shown while it works and a button ("btn")
// shown once loading is complete. From then on the first key release, mouse
// release or scene button fades to the main menu, once. The screen becomes
// ready only after the main thread has run the loading's completion step,
// never merely because the counters met: the main menu uses what the thread
// loads. Objects missing from the scene are skipped.

#include <cstdint>
#include <string>

#include "scene/host/Menu.h"

namespace Orvo {

// Where the screen reads the loading's state; the application object's by
// default.
class LoadingStatus {
 public:
  virtual ~LoadingStatus() = default;
  // 0..1.
  virtual double GetProgress();
  // True once the main thread has handled the end of the loading thread.
  virtual bool IsCompleted();
};

class CLoadingMenuGame : public cMenu {
 public:
  // status: null reads the application object.
  CLoadingMenuGame(const std::string& sceneName, const std::string& rootId, LoadingStatus* status = nullptr);
  ~CLoadingMenuGame() override;

  void Update() override;
  void KeyUp(int32_t key) override;
  void MouseUp(int32_t x, int32_t y, int32_t clickCount) override;
  void OnButtonClick(const std::string& name) override;
  // Once ready, the first call fades to the main menu; others do nothing.
  virtual void Continue();

  bool mReady = false;
  bool mContinued = false;

 protected:
  bool DrawsSceneOnly() const override;

 private:
  LoadingStatus mDefaultStatus;
  LoadingStatus* mStatus;
};

}  // namespace Orvo
