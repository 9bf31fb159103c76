#pragma once

// The cut-scene mode (INT_ANIM, "cinema"): activating it slides two cover
// bars over the top and bottom of the screen and hides the menu button
// block; deactivating it slides them away and shows the block again.
// Neither this mode nor the empty one has a hint: the game screen lowers
// the hint button while either is current.

#include "gameplay/modes/Interface.h"

namespace Orvo {

class cSlideInterface : public cInterface {
 public:
  cSlideInterface(PlayModeHost* game, int32_t modeIndex, std::string typeName);

  void Activate(const std::string& param1, const std::string& param2, const std::string& param3,
                const std::string& phase) override;
  void Deactivate() override;

  SceneObject* mMenuBlock;
  SceneObject* mCoverUp;
  SceneObject* mCoverDown;
  SceneObject* mCoverUpReverse;
  SceneObject* mCoverDownReverse;
};

// The mode without a panel (INT_EMPTY): it only hides the menu button block
// while it is current. The game screen starts in it.
class cEmptyInterface : public cInterface {
 public:
  cEmptyInterface(PlayModeHost* game, int32_t modeIndex, std::string typeName);

  void Activate(const std::string& param1, const std::string& param2, const std::string& param3,
                const std::string& phase) override;
  void Deactivate() override;

  SceneObject* mMenuBlock;
};

}  // namespace Orvo
