// The mini-game base's set-up (area, question panel and close button, the
// automatic frame, the dim flag, its sound and modal layer) and its drawing
// (the dim overlay and the children clipped to the area).

#include <cmath>

#include "app/AppBase.h"
#include "render/graphics/Graphics.h"
#include "scene/host/AnimationCore.h"
#include "scene/services/GameLookups.h"
#include "scene/services/MiniGameServices.h"
#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

namespace {

// The game itself, then its descendants depth first, in child order.
SceneObject* FindAreaNode(SceneObject& object) {
  // The test comes before the descent, so a game that carries the mark itself is its own area, and
  // a marked node under the first child beats a marked second child.
  if (GetProperty(object, "_VklBack") == "1") return &object;
  for (SceneObject* child = object.FirstChild(); child != nullptr; child = child->NextSibling()) {
    if (SceneObject* found = FindAreaNode(*child)) return found;
  }
  return nullptr;
}

// Corners run top left, top right, bottom right, bottom left, so each moves outward on both axes:
// an upright 100 x 50 quad grown by 10 becomes 120 x 70.
SceneQuad Grown(const SceneQuad& quad, float by) {
  SceneQuad out = quad;
  out.mCorners[0].mX -= by, out.mCorners[0].mY -= by;
  out.mCorners[1].mX += by, out.mCorners[1].mY -= by;
  out.mCorners[2].mX += by, out.mCorners[2].mY += by;
  out.mCorners[3].mX -= by, out.mCorners[3].mY += by;
  return out;
}

ScenePoint Offset(const FloatPoint& point, float dx, float dy) { return ScenePoint(point.mX + dx, point.mY + dy); }

}  // namespace

// InitGame comes last because it may rely on the area and panel that InitBase finds.
void SceneBaseGame::OnInit() {
  SceneSprite::OnInit();
  InitBase();
  InitGame();
}

void SceneBaseGame::InitBase() {
  const std::string manual = GetProperty(*this, "_bManualClose");
  // Text other than "0" and "false" switches this on, even "2" or "False"; only an absent or empty
  // property leaves it off.
  mManualClose = !manual.empty() && manual != "0" && manual != "false";
  SceneObject* area = FindAreaNode(*this);
  const std::string autoBorder = GetProperty(*this, "_bAutoBorder");
  const bool makeBorder = area != nullptr && (autoBorder.empty() || autoBorder == "1");
  SceneQuad frame;
  AnimationCore* host = GetOwner();
  if (area != nullptr) {
    // The area node may sit several levels down, so its quad goes through world space into the
    // game's own space. The frame stays in the area's local space.
    mGameArea = QuadWorldToLocal(area->GetWorldQuad());
    frame = Grown(area->GetLocalQuad(), 10.0f);
    if (makeBorder && !mBorderOnTop && host != nullptr)
      host->CreateBorder(mId + "_auto_border", area, 0.0f, 0.0f, frame, "IMAGE_BORDER", false, nullptr);
  } else {
    // With no area node there is no inside to press, so manual close is forced; otherwise
    // MouseDown would take a press as one outside the area and close a modal game.
    mGameArea.SetCentered(0.0f, 0.0f);
    mManualClose = true;
  }

  MiniGameServices* game = GetMiniGameServices();
  mQuestionPanel = FindObject(mId + "_btnQuestion");
  if (mQuestionPanel != nullptr) {
    if (GetProperty(*mQuestionPanel, "_bManualPos") != "1")
      mQuestionPanel->PlaceAt(Offset(mGameArea.mCorners[0], 30.0f, 30.0f));
    // A non-null interface host implies non-null services, which is why game is used below without
    // another test.
    AnimationCore* interfaceHost = game != nullptr ? game->GetInterfaceHost() : nullptr;
    if (interfaceHost != nullptr) {
      mQuestionButton = interfaceHost->CreateButton(mId + "_question_btn", mQuestionPanel, 0.0f, 0.0f,
                                                    GetGameText(std::string()), "FONT_TEXT0", nullptr, false);
      if (mQuestionButton != nullptr) mQuestionButton->SetInterListenerTree(game->GetInterListener());
    }
  }
  if (SceneObject* close = FindObject(mId + "_btnClose")) close->PlaceAt(Offset(mGameArea.mCorners[1], -30.0f, 30.0f));
  // makeBorder already implies an area node. This branch waits until the question panel has been
  // looked up, because the border call takes it as its last argument.
  if (makeBorder && mBorderOnTop && host != nullptr) {
    const ScenePoint at = area->mCombinedTransform.mPosition;
    host->CreateBorder(mId + "_auto_border", this, at.mX, at.mY, frame, "IMAGE_BORDER", false, mQuestionPanel);
  }

  const std::string notFade = GetProperty(*this, "_bNotFade");
  const FloatPoint* c = mGameArea.mCorners;
  // An area without positive width and height gets no dimming, which covers the game that has no
  // area node.
  mDimBackground = IsModal() && (notFade.empty() || notFade == "0" || notFade == "false") && c[1].mX - c[0].mX > 0.0f &&
                   c[3].mY - c[0].mY > 0.0f;
  const std::string sound = GetProperty(*this, "_SOUND");
  if (!sound.empty()) StartLoopSound(sound, 0.0f, 1);
  // A game visible from the start must push its layer here, since SetVisible returns early when
  // the flag does not change.
  if (IsModal() && IsEffectivelyVisible() && host != nullptr) host->PushLayer(this);
}

void SceneBaseGame::DrawDimOverlay(Graphics& g) {
  g.SetDrawMode(0);
  g.SetColorizeImages(true);
  // Both values follow the object's effective colour, so the overlay fades with the game: full
  // blue gives 255 * 16 >> 8 = 15 and full alpha 255 * 180 >> 8 = 179.
  const int32_t blue = mEffectiveColor.mBlue * 16 >> 8;
  const int32_t alpha = mEffectiveColor.mAlpha * 180 >> 8;
  g.SetColor(RgbaColor(0, 0, blue, alpha));
  const int32_t width = gApp != nullptr ? gApp->GetAppWidth() : 1024;
  const int32_t height = gApp != nullptr ? gApp->GetAppHeight() : 768;
  g.FillRect(0, 0, width, height);
  g.SetColorizeImages(false);
  g.SetColor(RgbaColor(255, 255, 255, 255));
}

void SceneBaseGame::DrawChildClipped(Graphics& g, SceneObject& child) {
  const FloatPoint a =
      mWorldMatrix.TransformPoint(FloatPoint{mGameArea.mCorners[0].mX + 7.0f, mGameArea.mCorners[0].mY + 7.0f});
  const FloatPoint b =
      mWorldMatrix.TransformPoint(FloatPoint{mGameArea.mCorners[2].mX - 7.0f, mGameArea.mCorners[2].mY - 7.0f});
  // The rectangle is given as position and size. With an identity matrix, an area from (100, 100)
  // to (500, 400) gives a = (107, 107), b = (493, 393) and a clip of 388 x 288.
  g.SetClipRect(static_cast<int32_t>(a.mX), static_cast<int32_t>(a.mY), static_cast<int32_t>(b.mX - a.mX + 2.0f),
                static_cast<int32_t>(b.mY - a.mY + 2.0f));
  child.DrawTree(g);
  g.ClearClipRect();
}

void SceneBaseGame::DrawTree(Graphics& g) {
  if (!mEffectiveVisible) return;
  // The overlay goes first, so it darkens what was drawn before the game but not the game's own
  // image or children.
  if (mDimBackground) DrawDimOverlay(g);
  Draw(g);
  for (SceneObject* child = FirstChild(); child != nullptr; child = child->NextSibling()) {
    if (child->mCreatedAtRunTime || !mClipChildren) {
      child->DrawTree(g);
    } else {
      DrawChildClipped(g, *child);
    }
  }
}

}  // namespace Orvo
