// The tutorial balloon: presses on its frame, and the check box that
// switches tutorials off.

#include "sceneobjects/balloons/SceneTutorialBaloon.h"

#include "render/font/Font.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/host/AnimationCore.h"
#include "scene/services/FrontEndServices.h"
#include "scene/services/GameLookups.h"
#include "scene/services/MiniGameServices.h"
#include "sceneobjects/RunTimeObjects.h"
#include "sceneobjects/controls/SceneCheckBox.h"
#include "sceneobjects/drawables/SceneText.h"

namespace Orvo {

// Extends the balloon with a labelled check box below it and makes its framed area count as hit
// for presses and releases. OnInit builds the two children, sets the box from the player's
// tutorial setting and connects it to the game screen's listener, which hears of later toggles
// from the box itself. Presses and releases go to the inherited handling first, and IsOnFrame then
// decides whether one that nothing else took is still reported as handled.
SceneTutorialBaloon::SceneTutorialBaloon(AnimationCore* owner, bool init) : SceneBaloon(owner, init) {}

SceneTutorialBaloon::~SceneTutorialBaloon() = default;

void SceneTutorialBaloon::OnInit() {
  if (GetProperty(*this, "_bCheckButton") != "1") return;
  SceneBaloon::OnInit();
  AnimationCore* host = GetOwner();
  if (host == nullptr) return;
  MemoryImage* boxImage = GetGameImageByName("IMAGE_TUT_CHECKBOX");
  const std::wstring labelText = GetGameText("tutorial_check");
  Font* commentFont = GetGameFontByName("FONT_COMMENTS");
  const float labelWidth = commentFont != nullptr ? static_cast<float>(commentFont->StringWidth(labelText)) : 0.0f;
  const float boxWidth = boxImage != nullptr ? static_cast<float>(boxImage->GetCelWidth()) : 0.0f;
  // Box and label are placed as a pair around the quad's centre, each shifted by half the other's
  // width. For a quad from x 100 to 300, a box 20 wide and a label measured at 80, the label's
  // point is 210 and the box's is 200 - 40 - 10 = 150. A missing font or image counts as width 0.
  const float cx = mQuad.mCorners[0].mX + (mQuad.mCorners[2].mX - mQuad.mCorners[0].mX) * 0.5f;
  const float y = mQuad.mCorners[2].mY + 15.0f;
  // A second set-up finds its own children and makes nothing twice.
  mLabel = CreateTextObject(*host, "tut_text" + mId, this, ScenePoint(cx + boxWidth * 0.5f, y), labelText, "FONT_TEXT0",
                            0, false);
  mCheckBox = CreateCheckBoxObject(*host, "tut_check_" + mId, this,
                                   ScenePoint(cx - labelWidth * 0.5f - boxWidth * 0.5f, y), boxImage, false);
  // When creation returns null, the child is looked up under the same id. A child of another class
  // leaves the pointer null; the set-up goes on without a label but stops without a box.
  if (mLabel == nullptr) mLabel = dynamic_cast<SceneText*>(FindChild("tut_text" + mId));
  if (mCheckBox == nullptr) mCheckBox = dynamic_cast<SceneCheckBox*>(FindChild("tut_check_" + mId));
  if (mCheckBox == nullptr) return;
  const bool showTutorials = GetFrontEndServices().GetShowTutorials();
  // SetState does not call FireToggle, so showing the stored setting is not reported as a change
  // by the player.
  mCheckBox->SetState(showTutorials ? SceneCheckBox::kUnchecked : SceneCheckBox::kChecked, true);
  MiniGameServices* game = GetMiniGameServices();
  // Without a game the listener is null, and the box still toggles but reports to nobody.
  mCheckBox->SetInterListenerTree(game != nullptr ? game->GetInterListener() : nullptr);
}

bool SceneTutorialBaloon::IsOnFrame(int32_t x, int32_t y) const {
  if (!mEffectiveVisible || mCurrentEffect != nullptr) return false;
  // The point is brought into the balloon's own space, so the margins below are in local units and
  // follow its scale and rotation. With mMarginX 10, a quad from 100 to 300 is tested from 90 to
  // 310.
  const ScenePoint p = WorldToLocal(ScenePoint(static_cast<float>(x), static_cast<float>(y)));
  const float mx = static_cast<float>(mMarginX);
  const float my = static_cast<float>(mMarginY);
  SceneQuad grown = mQuad;
  grown.mCorners[0] = FloatPoint{mQuad.mCorners[0].mX - mx, mQuad.mCorners[0].mY - my};
  grown.mCorners[1] = FloatPoint{mQuad.mCorners[1].mX + mx, mQuad.mCorners[1].mY - my};
  grown.mCorners[2] = FloatPoint{mQuad.mCorners[2].mX + mx, mQuad.mCorners[2].mY + my};
  grown.mCorners[3] = FloatPoint{mQuad.mCorners[3].mX - mx, mQuad.mCorners[3].mY + my};
  return grown.Contains(p);
}

bool SceneTutorialBaloon::DispatchMouseDown(int32_t x, int32_t y, int32_t clickCount) {
  // The frame is tested as the press finds it, before the press can start
  // the balloon's fade.
  const bool onFrame = IsOnFrame(x, y);
  // The inherited dispatch stands first in the condition, so it runs even when the press is on the
  // frame.
  return SceneBaloon::DispatchMouseDown(x, y, clickCount) || onFrame;
}

bool SceneTutorialBaloon::HitTestMargins(int32_t x, int32_t y, int32_t clickCount) {
  // Taken before the release is passed on, because a handler in the tree may change the balloon's
  // visibility or start an effect.
  const bool onFrame = IsOnFrame(x, y);
  return MouseUpTree(x, y, clickCount) || onFrame;
}

}  // namespace Orvo
