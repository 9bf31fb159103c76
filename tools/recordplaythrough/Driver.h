#pragma once

// The recorder's hands on the game: time in updates, the mouse, keys and
// typed text, each turned into the demo events a recording of a player
// holds (the very conversion a recording makes of window messages) and
// added at the update the game is at; and the objects on the screen, found
// by id in the topmost scene that shows them, to aim at.

#include <cstdint>
#include <functional>
#include <string>

#include "scene/model/SceneGeometry.h"
#include "tools/recordplaythrough/LiveDemo.h"
#include "tools/recordplaythrough/RecorderApp.h"

namespace Orvo {
class SceneObject;
}

namespace silva_record {

// Thrown when the walk cannot go on: what was waited for never came.
struct WalkError {
  std::string what;
};

class Driver {
 public:
  Driver(RecorderApp& app, LiveDemo& demo) : mApp(app), mDemo(demo) {}

  RecorderApp& App() { return mApp; }
  int32_t Now() const { return mApp.mUpdateCount; }

  // ---- Time ----
  void Wait(int32_t updates);
  // Steps until the condition holds (checked before each update); a
  // WalkError naming what after `limit` updates.
  void WaitUntil(const std::function<bool()>& done, int32_t limit, const std::string& what);

  // ---- Input, window pixels ----
  // One window message of the pointer (WM_MOUSEMOVE, WM_LBUTTONDOWN, ...).
  void Pointer(uint32_t message, int32_t x, int32_t y);
  // As a hand clicks: the pointer moves there, the button goes down an
  // update later and comes up six updates after that.
  void Click(int32_t x, int32_t y);
  void Click(const Orvo::ScenePoint& at);
  // A key pressed and released an update later.
  void Key(int32_t virtualKey);
  // The characters as the window's text input gives them, a few updates
  // apart.
  void Type(const std::u16string& text);
  // The screenshot key.
  void Screenshot();
  // The window closes: the demo's end.
  void Close();
  // A command of the demo stream at this update (LoadingDone, say).
  void Command(const Orvo::DemoEvent& event) { mDemo.Add(Now(), event); }

  // ---- The screen ----
  // The object of that id in the topmost widget's scene that shows it
  // (effectively visible), dialogs before the screen under them and the
  // game screen's interface before its location; null when none shows it.
  Orvo::SceneObject* FindOnScreen(const std::string& id) const;
  // Its centre in window pixels.
  Orvo::ScenePoint CentreOnScreen(const std::string& id) const;
  // Waits (up to the limit) for the object to show, then clicks its centre.
  void ClickOnScreen(const std::string& id, int32_t limit = 600);

 private:
  RecorderApp& mApp;
  LiveDemo& mDemo;
  // The pointer where the recording last put it, as the playback follows it.
  int32_t mMouseX = 0;
  int32_t mMouseY = 0;
  // The pointer came into the window: a recording notes that once, at the
  // first pointer message, and the playback draws the game's cursor from
  // then on.
  bool mPointerEntered = false;
};

}  // namespace silva_record
