// The recorder's input as demo events, and objects found on the screen.

#include "tools/recordplaythrough/Driver.h"

#include <cmath>

#include "app/demo/DemoMessageEvents.h"
#include "app/widgets/Widget.h"
#include "app/widgets/WidgetManager.h"
#include "gameplay/screen/Game.h"
#include "platform/window/Messages.h"
#include "scene/host/AnimationCore.h"
#include "scene/model/SceneObject.h"

namespace silva_record {

using Orvo::DemoEvent;
using Orvo::SceneObject;

// The filler must go in before each step, so that the playback finds a header beyond the update it
// is about to run. A count of zero runs nothing.
void Driver::Wait(int32_t updates) {
  for (int32_t i = 0; i < updates; ++i) {
    mDemo.BeforeUpdate(Now());
    if (!mApp.StepOneUpdate()) throw WalkError{"the program shut down at update " + std::to_string(Now())};
  }
}

// The condition gets one more check after the last update: a limit of 3 allows three updates and
// four checks, and a limit of 0 still checks once.
void Driver::WaitUntil(const std::function<bool()>& done, int32_t limit, const std::string& what) {
  for (int32_t i = 0; i < limit; ++i) {
    if (done()) return;
    Wait(1);
  }
  if (!done()) throw WalkError{"waited " + std::to_string(limit) + " updates for " + what + " (update " +
                               std::to_string(Now()) + ")"};
}

void Driver::Pointer(uint32_t message, int32_t x, int32_t y) {
  platform::Message m;
  m.mWindow = platform::kMainWindowId;
  m.mMessage = message;
  m.mLParam = platform::MakePointLParam(x, y);
  for (const DemoEvent& event : Orvo::DemoEventsForMessage(m, mMouseX, mMouseY)) mDemo.Add(Now(), event);
  if (!mPointerEntered) {
    mDemo.Add(Now(), DemoEvent::Command(Orvo::DemoCommand::MouseEnter));
    mPointerEntered = true;
  }
}

// Started at update 100, the move is added at 100, the press at 101 and the release at 107. No
// update runs after the release, so the game reacts to it only once the caller waits.
void Driver::Click(int32_t x, int32_t y) {
  Pointer(platform::WM_MOUSEMOVE, x, y);
  Wait(1);
  Pointer(platform::WM_LBUTTONDOWN, x, y);
  Wait(6);
  Pointer(platform::WM_LBUTTONUP, x, y);
}

void Driver::Click(const Orvo::ScenePoint& at) {
  // Rounds to the nearest pixel where a bare cast would cut off the fraction: 411.5 becomes 412.
  Click(static_cast<int32_t>(std::lround(at.mX)), static_cast<int32_t>(std::lround(at.mY)));
}

void Driver::Key(int32_t virtualKey) {
  DemoEvent down = DemoEvent::Command(Orvo::DemoCommand::KeyDown);
  down.mValue = virtualKey;
  mDemo.Add(Now(), down);
  Wait(1);
  DemoEvent up = DemoEvent::Command(Orvo::DemoCommand::KeyUp);
  up.mValue = virtualKey;
  mDemo.Add(Now(), up);
}

// Each UTF-16 unit is a message of its own, so a character outside the basic plane takes two. Five
// units take 40 updates, the wait after the last included.
void Driver::Type(const std::u16string& text) {
  for (char16_t unit : text) {
    platform::Message m;
    m.mWindow = platform::kMainWindowId;
    m.mMessage = platform::WM_CHAR;
    m.mWParam = unit;
    for (const DemoEvent& event : Orvo::DemoEventsForMessage(m, mMouseX, mMouseY)) mDemo.Add(Now(), event);
    Wait(8);
  }
}

void Driver::Screenshot() {
  Key(platform::VK_F11);
  // Key leaves the release added but not yet played; this update plays it before the caller goes
  // on.
  Wait(1);
}

// Steps by hand because Wait would throw when the step reports the shutdown, which here is the
// expected end.
void Driver::Close() {
  mDemo.Add(Now(), DemoEvent::Command(Orvo::DemoCommand::Close));
  mDemo.BeforeUpdate(Now());
  mApp.StepOneUpdate();
}

namespace {

// Depth first, the last-drawn (topmost) widget first.
SceneObject* FindInWidgets(const Orvo::WidgetContainer& container, const std::string& id) {
  for (auto it = container.mWidgets.rbegin(); it != container.mWidgets.rend(); ++it) {
    if (SceneObject* found = FindInWidgets(**it, id)) return found;
    if (auto* host = dynamic_cast<Orvo::AnimationCore*>(*it)) {
      SceneObject* object = host->FindObject(id);
      // A hidden match does not end the search; widgets further down may still show an object of
      // that id.
      if (object != nullptr && object->IsEffectivelyVisible()) return object;
    }
    // The game screen's location lies under its interface, in a host of its own.
    if (auto* game = dynamic_cast<Orvo::cGame*>(*it); game != nullptr && game->mLocationHost != nullptr) {
      SceneObject* object = game->mLocationHost->FindObject(id);
      if (object != nullptr && object->IsEffectivelyVisible()) return object;
    }
  }
  return nullptr;
}

}  // namespace

SceneObject* Driver::FindOnScreen(const std::string& id) const {
  return mApp.mWidgetManager ? FindInWidgets(*mApp.mWidgetManager, id) : nullptr;
}

Orvo::ScenePoint Driver::CentreOnScreen(const std::string& id) const {
  SceneObject* object = FindOnScreen(id);
  if (object == nullptr) throw WalkError{"\"" + id + "\" is not on the screen"};
  return Orvo::QuadCentre(object->GetWorldQuad());
}

void Driver::ClickOnScreen(const std::string& id, int32_t limit) {
  WaitUntil([&] { return FindOnScreen(id) != nullptr; }, limit, "\"" + id + "\" to show");
  // Looked up afresh, with no update run since the wait ended, so the object is still there. A
  // moving object is aimed at where it first showed.
  const Orvo::ScenePoint at = CentreOnScreen(id);
  Click(at);
}

}  // namespace silva_record
