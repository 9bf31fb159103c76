// Developer aids: screenshots, the image dump, loading progress and the
// developer keys.

#include "app/AppBase.h"

namespace Orvo {

void OrvoAppBase::TakeScreenshot() {}

void OrvoAppBase::DumpImages() {}

void OrvoAppBase::ShowVideoStats() {}

double OrvoAppBase::GetLoadingProgress() { return 0.0; }

bool OrvoAppBase::IsAltKeyHandled(int32_t character) {
  (void)character;
  return false;
}

bool OrvoAppBase::HandleDebugKey(int32_t key) {
  (void)key;
  return false;
}

}  // namespace Orvo
