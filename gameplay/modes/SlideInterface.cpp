// The slide and empty modes: which cover bars run and whether the menu
// button block shows.

#include "gameplay/modes/SlideInterface.h"

#include <utility>

#include "gameplay/modes/search/ModeTexts.h"
#include "scene/model/SceneObject.h"

namespace Orvo {

namespace {

// Hides the bar that ran the other way, then restarts this one's animations
// from their beginning, children included.
void RunCoverBar(SceneObject* hide, SceneObject* run) {
  ShowObject(hide, false);
  if (run == nullptr) {
    return;
  }
  run->SetVisible(true);
  run->RewindAnimationTree(true);
  run->PlayAnimationTree(true);
}

}  // namespace

cSlideInterface::cSlideInterface(PlayModeHost* game, int32_t modeIndex, std::string typeName)
    : cInterface(game, modeIndex, std::move(typeName)),
      mMenuBlock(BindInterfaceObject("anim_res_menu")),
      mCoverUp(BindInterfaceObject("anim_cover_up")),
      mCoverDown(BindInterfaceObject("anim_cover_down")),
      mCoverUpReverse(BindInterfaceObject("anim_cover_up_reverse")),
      mCoverDownReverse(BindInterfaceObject("anim_cover_down_reverse")) {}

void cSlideInterface::Activate(const std::string& /*param1*/, const std::string& /*param2*/,
                               const std::string& /*param3*/, const std::string& /*phase*/) {
  // The cut scene keeps no phase of its own.
  ShowObject(mMenuBlock, false);
  RunCoverBar(mCoverDownReverse, mCoverDown);
  RunCoverBar(mCoverUpReverse, mCoverUp);
}

void cSlideInterface::Deactivate() {
  ShowObject(mMenuBlock, true);
  RunCoverBar(mCoverDown, mCoverDownReverse);
  RunCoverBar(mCoverUp, mCoverUpReverse);
}

cEmptyInterface::cEmptyInterface(PlayModeHost* game, int32_t modeIndex, std::string typeName)
    : cInterface(game, modeIndex, std::move(typeName)), mMenuBlock(BindInterfaceObject("anim_res_menu")) {}

void cEmptyInterface::Activate(const std::string& /*param1*/, const std::string& /*param2*/,
                               const std::string& /*param3*/, const std::string& /*phase*/) {
  ShowObject(mMenuBlock, false);
}

void cEmptyInterface::Deactivate() { ShowObject(mMenuBlock, true); }

}  // namespace Orvo
