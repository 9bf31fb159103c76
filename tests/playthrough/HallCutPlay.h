#pragma once

// A test that plays on from the recorded play-through cut in the hall (the
// gem in the inventory): its steps run at updates counted from the cut, and
// its clicks go in through the window's input, as a player's do.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/widgets/WidgetManager.h"
#include "frontend/dialogs/DialogHost.h"
#include "gameplay/screen/Game.h"
#include "scene/model/SceneObject.h"
#include "tests/playthrough/GameReplay.h"
#include "tests/playthrough/HallCut.h"

namespace Orvo::playthrough {

using HallStep = std::pair<int32_t, std::function<void(GameApp&)>>;

// A left click where a player clicks: the pointer moves there, then the
// button goes down and up.
inline void ClickAt(GameApp& app, int32_t x, int32_t y) {
  app.mWidgetManager->MouseMove(x, y);
  app.mWidgetManager->MouseDown(x, y, 1);
  app.mWidgetManager->MouseUp(x, y, 1);
}

// The object of the game screen's interface scene, or of a dialog over it.
inline SceneObject* InterfaceObject(const std::string& id) {
  SceneObject* top = gGame->GetRoot();
  while (top->mParent != nullptr) top = top->mParent;
  return top->FindObject(id);
}

// A click on the middle of an interface object.
inline void ClickOn(GameApp& app, const std::string& id) {
  SceneObject* object = InterfaceObject(id);
  if (object == nullptr) {
    ADD_FAILURE() << "no " << id;
    return;
  }
  const ScenePoint at = object->GetWorldOrigin();
  ClickAt(app, static_cast<int32_t>(at.mX), static_cast<int32_t>(at.mY));
}

class HallCutPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    mContent = std::filesystem::path(SILVA_SOURCE_DIR) / "demo";
    std::string error;
    ASSERT_TRUE(CutInHall(mContent, &mHall, &error)) << error;
    const std::string tag = std::to_string(getpid());
    mHome = std::filesystem::path(testing::TempDir()) / ("silva_hall_play_" + tag);
    mFile = std::filesystem::path(testing::TempDir()) / ("silva_hall_play_" + tag + ".dmo");
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove(mFile, ignored);
    std::filesystem::remove_all(mHome, ignored);
  }

  // Replays the cut and runs each step at its update, counted from the cut.
  GameReplayOutcome Play(const std::vector<HallStep>& steps) {
    int32_t last = 0;
    for (const HallStep& step : steps) last = std::max(last, step.first);
    WriteHallCut(mHall, {{mHall.now + last + 10, At(DemoCommand::Close)}}, mFile);
    return ReplayGame(mContent, mHome, mFile, false, [&](GameApp& app) {
      if (gGame == nullptr || GetDialogHost() == nullptr) return;
      for (const auto& [at, step] : steps) {
        if (app.mUpdateCount == mHall.now + at) step(app);
      }
    });
  }

  std::filesystem::path mContent, mHome, mFile;
  HallCut mHall;
};

}  // namespace Orvo::playthrough
