// The screen switch and the fade requests.

#include "frontend/screens/ScreenSwitcher.h"

#include "app/widgets/Widget.h"
#include "app/widgets/WidgetManager.h"

namespace Orvo {

int32_t gCurrentScreenIndex = -1;

namespace {

bool IsScreenSlot(int32_t index) { return index >= 0 && index < kScreenSlotCount; }

}  // namespace

ScreenSwitcher::ScreenSwitcher(ScreenHost& host) : mHost(host) {}

ScreenSwitcher::~ScreenSwitcher() {
  DeleteScreens();
  if (mFade) {
    if (WidgetManager* manager = mHost.GetScreenManager()) manager->RemoveChild(mFade.get());
    mFade.reset();
  }
}

CFade* ScreenSwitcher::CreateFade() {
  mFade = std::make_unique<CFade>(this);
  mFade->Resize(0, 0, mHost.GetScreenWidth(), mHost.GetScreenHeight());
  if (WidgetManager* manager = mHost.GetScreenManager()) manager->AddChild(mFade.get());
  return mFade.get();
}

void ScreenSwitcher::SwitchScreen(int32_t index, int32_t parameter) {
  (void)parameter;
  if (!IsScreenSlot(index)) return;
  WidgetManager* manager = mHost.GetScreenManager();
  if (index == kScreenQuit) {
    mHost.ShutdownForQuit();
    return;
  }
  if (IsScreenSlot(gCurrentScreenIndex) && mScreens[gCurrentScreenIndex]) {
    mHost.KillAllScreenDialogs();
    if (manager != nullptr) manager->RemoveChild(mScreens[gCurrentScreenIndex].get());
    mScreens[gCurrentScreenIndex].reset();
  }
  if (!mScreens[index]) {
    mScreens[index] = mHost.CreateScreen(index);
    if (mScreens[index]) {
      mScreens[index]->Resize(0, 0, mHost.GetScreenWidth(), mHost.GetScreenHeight());
      if (manager != nullptr) manager->AddChild(mScreens[index].get());
    }
    if (index == kScreenLoading) mHost.StartLoading();
  }
  if (mFade && manager != nullptr) manager->BringToFront(mFade.get());
  gCurrentScreenIndex = index;
}

void ScreenSwitcher::StartScreenFade(int32_t target, int32_t parameter) {
  if (!mFade) return;
  mFade->mTarget = target;
  mFade->mParameter = parameter;
  if (WidgetManager* manager = mHost.GetScreenManager()) manager->BringToFront(mFade.get());
  mFade->mState = kFadeOut;
}

void ScreenSwitcher::FocusScreen(int32_t index) {
  WidgetManager* manager = mHost.GetScreenManager();
  Widget* screen = GetScreen(index);
  if (manager != nullptr && screen != nullptr) manager->SetFocus(screen);
}

Widget* ScreenSwitcher::GetScreen(int32_t index) const { return IsScreenSlot(index) ? mScreens[index].get() : nullptr; }

void ScreenSwitcher::DeleteScreens() {
  WidgetManager* manager = mHost.GetScreenManager();
  for (auto& screen : mScreens) {
    if (!screen) continue;
    if (manager != nullptr) manager->RemoveChild(screen.get());
    screen.reset();
  }
}

}  // namespace Orvo
