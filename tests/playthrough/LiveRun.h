#pragma once

// A run of the program as a player makes it: the program's own application
// object (the whole game, or the developers' start into a location) with
// its command line given here, paced in real time on the dummy drivers,
// and a scripted hand that posts window messages as a player's input
// arrives. With "-record" the program records the run itself; with "-play"
// it replays a recording. Either way every update leaves a line of the
// game's random sources in a trace, so a live run and its replay can be
// compared draw for draw.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/widgets/Widget.h"
#include "app/widgets/WidgetManager.h"
#include "frontend/app/GameApp.h"
#include "frontend/screens/Fade.h"
#include "frontend/screens/ScreenIndex.h"
#include "gameplay/screen/Game.h"
#include "minigames/common/RandomSources.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "program/PlayLocationApp.h"
#include "scene/host/AnimationCore.h"
#include "scene/model/SceneObject.h"
#include "scene/model/SceneRandom.h"

namespace Orvo::playthrough {

// Thrown when the script cannot go on.
struct LiveRunError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What each update leaves: the update, then the game generator and our
// shuffle generator after it.
inline std::string TraceLine(int32_t update) {
  char line[64];
  std::snprintf(line, sizeof line, "%d %u %u\n", update, gGameRandomSeed, gCrtRandomSeed);
  return line;
}

template <class Base>
class LiveRunApp : public Base {
 public:
  using Script = std::function<void(LiveRunApp&)>;
  LiveRunApp(std::string commandLine, Script script) : mLine(std::move(commandLine)), mScript(std::move(script)) {}

  void ParseCommandLine() override {
    this->SplitCommandLine(mLine);
    this->mCommandLineParsed = true;
  }
  void UpdateFrames() override {
    Base::UpdateFrames();
    mTrace += TraceLine(this->mUpdateCount);
  }
  bool StepUntilUpdated() override {
    if (mScript) {
      // Taken first: the script steps through this very function.
      const Script script = std::move(mScript);
      mScript = nullptr;
      script(*this);
    }
    return Base::StepUntilUpdated();
  }

  // ---- Time, as the main loop paces it ----
  // Waits count updates, not passes of the loop: a quiet screen lets the
  // loop rest up to a second and then run the updates it owes in one pass.
  // Every wait is bounded in real time as well: a program that stops
  // updating fails the wait, naming what it waited for, instead of keeping
  // the test until it is killed. Updates follow the clock (10 ms each), so
  // a limit of n updates allows n x 10 ms three times over, never less than
  // a minute (a sanitized build on a busy machine is slow) and never more
  // than two, well inside the test's own timeout.
  using Clock = std::chrono::steady_clock;
  static Clock::time_point DeadlineFor(int32_t updates) {
    using std::chrono::milliseconds;
    return Clock::now() + std::clamp(milliseconds(30) * updates, milliseconds(60000), milliseconds(120000));
  }
  // One or more updates (a pass may catch up several).
  void StepOne(Clock::time_point deadline, const std::string& what) {
    const int32_t before = this->mUpdateCount;
    while (this->mUpdateCount == before) {
      if (this->mShutdown.load())
        throw LiveRunError("the program ended at update " + std::to_string(before) + " while waiting for " + what);
      if (Clock::now() > deadline)
        throw LiveRunError("no update after update " + std::to_string(before) + " in time while waiting for " +
                           what);
      // One pass of the loop, which never waits longer than a rest.
      bool updated = false;
      if (!Base::PumpAndStep(&updated)) {
        if (this->mShutdown.load())
          throw LiveRunError("the program ended at update " + std::to_string(before) + " while waiting for " + what);
        this->mLeaveStepLoop = false;
      }
    }
  }
  void Wait(int32_t updates) {
    const Clock::time_point deadline = DeadlineFor(updates);
    const int32_t start = this->mUpdateCount;
    const std::string what = std::to_string(updates) + " updates from update " + std::to_string(start);
    while (this->mUpdateCount - start < updates) StepOne(deadline, what);
  }
  void WaitUntil(const std::function<bool()>& done, int32_t limit, const std::string& what) {
    const Clock::time_point deadline = DeadlineFor(limit);
    const int32_t start = this->mUpdateCount;
    while (!done() && this->mUpdateCount - start < limit) StepOne(deadline, what);
    if (!done()) throw LiveRunError("waited " + std::to_string(limit) + " updates for " + what);
  }

  // ---- The hand: window messages, handled at the loop's next pump ----
  void Post(uint32_t id, uint64_t wParam, int64_t lParam) {
    platform::Message m;
    m.mWindow = platform::kMainWindowId;
    m.mMessage = id;
    m.mWParam = wParam;
    m.mLParam = lParam;
    this->mMainWindow->PostMessage(m);
  }
  void Click(int32_t x, int32_t y) {
    Post(platform::WM_MOUSEMOVE, 0, platform::MakePointLParam(x, y));
    Wait(1);
    Post(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, platform::MakePointLParam(x, y));
    Wait(6);
    Post(platform::WM_LBUTTONUP, 0, platform::MakePointLParam(x, y));
  }
  void Type(const std::u16string& text) {
    for (char16_t unit : text) {
      Post(platform::WM_CHAR, unit, 0);
      Wait(8);
    }
  }
  // The window closes; the program shuts down.
  void Close() {
    Post(platform::WM_CLOSE, 0, 0);
    const Clock::time_point deadline = DeadlineFor(0);
    while (!this->mShutdown.load()) {
      if (Clock::now() > deadline) throw LiveRunError("the program did not shut down in time after its window closed");
      bool updated = false;
      if (!Base::PumpAndStep(&updated) && !this->mShutdown.load()) this->mLeaveStepLoop = false;
    }
  }

  // ---- The screen ----
  // The object of that id in the topmost widget's scene that shows it.
  SceneObject* FindOnScreen(const std::string& id) const {
    return this->mWidgetManager ? FindIn(*this->mWidgetManager, id) : nullptr;
  }
  void ClickOnScreen(const std::string& id, int32_t limit = 6000) {
    WaitUntil([&] { return FindOnScreen(id) != nullptr; }, limit, "\"" + id + "\" to show");
    const ScenePoint at = QuadCentre(FindOnScreen(id)->GetWorldQuad());
    Click(static_cast<int32_t>(std::lround(at.mX)), static_cast<int32_t>(std::lround(at.mY)));
  }
  void WaitForLocation(const std::string& location, int32_t limit = 30000) {
    WaitUntil(
        [&] {
          const CFade* fade = gGameApp != nullptr ? gGameApp->GetFade() : nullptr;
          return (fade == nullptr || fade->mState == kFadeDone) && gGame != nullptr &&
                 gGame->GetLocationName() == location && gGame->mFadeState == 0 && gGame->GetLocationRoot() != nullptr;
        },
        limit, "the location " + location);
  }

  const std::string& Trace() const { return mTrace; }
  // A note in the trace.
  void Note(const std::string& text) { mTrace += "# " + text + "\n"; }

 private:
  static SceneObject* FindIn(const WidgetContainer& container, const std::string& id) {
    for (auto it = container.mWidgets.rbegin(); it != container.mWidgets.rend(); ++it) {
      if (SceneObject* found = FindIn(**it, id)) return found;
      if (auto* host = dynamic_cast<AnimationCore*>(*it)) {
        SceneObject* object = host->FindObject(id);
        if (object != nullptr && object->IsEffectivelyVisible()) return object;
      }
      if (auto* game = dynamic_cast<cGame*>(*it); game != nullptr && game->mLocationHost != nullptr) {
        SceneObject* object = game->mLocationHost->FindObject(id);
        if (object != nullptr && object->IsEffectivelyVisible()) return object;
      }
    }
    return nullptr;
  }

  std::string mLine;
  Script mScript;
  std::string mTrace;
};

}  // namespace Orvo::playthrough
