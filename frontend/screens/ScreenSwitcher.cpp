// The screen switch and the fade requests.

#include "frontend/screens/ScreenSwitcher.h"

#include "app/widgets/Widget.h"
#include "app/widgets/WidgetManager.h"

namespace Orvo {

// Keeps the screens in slots by index, with the overlay above them. A fade request goes to the
// overlay, which calls SwitchScreen when black and FocusScreen when clear again.
// DeleteCurrentScreen goes by gCurrentScreenIndex, so the index may change only after the old
// screen is gone. The widget manager is handed plain pointers, so widgets are removed from it
// before they are deleted.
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

void ScreenSwitcher::SwitchScreen(int32_t index, int32_t /*parameter*/) {
  if (!IsScreenSlot(index)) return;
  // Comes before the deletion, so quitting leaves the current screen to the shut-down.
  if (index == kScreenQuit) {
    mHost.ShutdownForQuit();
    return;
  }
  DeleteCurrentScreen();
  // Asking for the current index makes that screen anew, since its slot was just emptied. An index
  // without a screen, such as 1, leaves none shown, yet is still recorded as current.
  if (!mScreens[index]) {
    mScreens[index] = mHost.CreateScreen(index);
    ShowInSlot(index);
    if (index == kScreenLoading) mHost.StartLoading();
  }
  if (mFade) {
    if (WidgetManager* manager = mHost.GetScreenManager()) manager->BringToFront(mFade.get());
  }
  gCurrentScreenIndex = index;
}

Widget* ScreenSwitcher::PlaceScreen(int32_t index, std::unique_ptr<Widget> screen) {
  if (!IsScreenSlot(index) || index == kScreenQuit) return nullptr;
  DeleteCurrentScreen();
  // A screen left in this slot must leave the widget tree before the assignment below deletes it.
  if (mScreens[index]) {
    if (WidgetManager* manager = mHost.GetScreenManager()) manager->RemoveChild(mScreens[index].get());
  }
  mScreens[index] = std::move(screen);
  ShowInSlot(index);
  if (mFade) {
    if (WidgetManager* manager = mHost.GetScreenManager()) manager->BringToFront(mFade.get());
  }
  gCurrentScreenIndex = index;
  return mScreens[index].get();
}

void ScreenSwitcher::DeleteCurrentScreen() {
  if (!IsScreenSlot(gCurrentScreenIndex) || !mScreens[gCurrentScreenIndex]) return;
  mHost.KillAllScreenDialogs();
  if (WidgetManager* manager = mHost.GetScreenManager()) manager->RemoveChild(mScreens[gCurrentScreenIndex].get());
  mScreens[gCurrentScreenIndex].reset();
}

void ScreenSwitcher::ShowInSlot(int32_t index) {
  Widget* screen = mScreens[index].get();
  if (screen == nullptr) return;
  screen->Resize(0, 0, mHost.GetScreenWidth(), mHost.GetScreenHeight());
  if (WidgetManager* manager = mHost.GetScreenManager()) manager->AddChild(screen);
}

void ScreenSwitcher::StartScreenFade(int32_t target, int32_t parameter) {
  // Without an overlay the request is dropped and no switch follows.
  if (!mFade) return;
  mFade->mTarget = target;
  mFade->mParameter = parameter;
  // A finished fade has sent the overlay to the back.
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
  // The next switch then finds no current screen to delete.
  gCurrentScreenIndex = -1;
}

}  // namespace Orvo
