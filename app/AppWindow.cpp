// The main window, the display start and the screen modes.

#include "app/AppBase.h"

#include "app/MainWindowLogic.h"

namespace Orvo {

void OrvoAppBase::CreateMainWindow() {}

int32_t OrvoAppBase::InitDisplay() { return 0; }

void OrvoAppBase::RecordDisplayState() {}

void OrvoAppBase::Set3DAcceleration(bool on, bool restart) {
  (void)on;
  (void)restart;
}

void OrvoAppBase::SwitchScreenMode(bool windowed, bool use3D, bool force) {
  (void)use3D;
  (void)force;
  mWindowed = windowed;
}

void OrvoAppBase::SwitchScreenModeTo(bool windowed) { SwitchScreenMode(windowed, false, false); }

void OrvoAppBase::ReapplyScreenMode() { SwitchScreenMode(mWindowed, false, true); }

void OrvoAppBase::SetDrawToVideoMemory(bool on) { mDrawToVideoMemory = on; }

bool OrvoAppBase::IsDesktopWiderThan4By3() const {
  return Orvo::IsDesktopWiderThan4By3(mDesktopWidth, mDesktopHeight);
}

bool OrvoAppBase::Is3DSupported() const { return false; }

bool OrvoAppBase::Is3DRecommended() const { return false; }

void OrvoAppBase::KillAllDialogs() {}

void OrvoAppBase::CopyToClipboard(const std::string& text) { (void)text; }

void OrvoAppBase::HandleNotifyMessage(uint64_t wParam, int64_t lParam) {
  (void)wParam;
  (void)lParam;
}

bool OrvoAppBase::AllowRestore() { return !mDisabled; }

}  // namespace Orvo
