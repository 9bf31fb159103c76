// The mask: binding the stencils, places, brushes and jars, the clicks that
// take and dip the brush, carry, turn and lay the stencils, the hover that
// selects a stencil, strokes under way, and the canvas drawn over the body.
// The painting itself and the coverage test are in MaskPainting.cpp.

#include "minigames/fitting/MaskMiniGame.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/util/Format.h"
#include "minigames/common/GameSounds.h"
#include "minigames/common/PieceLooks.h"
#include "minigames/common/Placement.h"
#include "minigames/fitting/CombinedPosition.h"
#include "render/graphics/Graphics.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/model/SceneObject.h"
#include "scene/services/MiniGameServices.h"
#include "scene/util/DebugConsole.h"
#include "sceneobjects/drawables/SceneSprite.h"
#include "sceneobjects/minigame/GamePieces.h"

namespace Orvo {

namespace {

// Runs the hand of a painting game, which is empty, carries a brush or carries a stencil.
// mCarrying with mHeldBrush or mSelectedStencil tells which, and PressGame picks its handler from
// them. MouseMove moves the carried piece or, with an empty hand, selects the stencil the next
// press acts on, so presses rely on earlier moves. A press with a loaded brush can start a stroke,
// moves continue it and the release tests the coverage. InitGame sets mReady, without which input
// does nothing. DrawTree lays the canvas over the body and then draws the selected stencil and
// held brush over it.
constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2.0f;
constexpr int32_t kMultiplyMode = 2;

int32_t CountOf(SceneObject* holder) { return holder != nullptr ? holder->GetIntProperty("_count") : 0; }

// Puts the object's origin on a world point, through its parent's space.
void PlaceOnWorldPoint(SceneObject& object, const ScenePoint& world) {
  object.PlaceAt(object.mParent != nullptr ? object.mParent->WorldToLocal(world) : world);
}

bool QuadHolds(const SceneObject& object, const ScenePoint& world) {
  // The point is taken into the object's own space, so the test also holds for a turned or scaled
  // object.
  return object.GetLocalQuad().Contains(object.WorldToLocal(world));
}

// World matrices are brought up to date by the first update after a load;
// the set-up reads positions and angles before that.
void RefreshScene(SceneObject& object) {
  // Starts from the root, because a child's world matrix builds on those of its parents.
  SceneObject* root = &object;
  while (root->mParent != nullptr) root = root->mParent;
  root->UpdateTransformTree();
}

}  // namespace

MaskMiniGame::MaskMiniGame(AnimationCore* owner, bool init)
    : SceneBaseGame(owner, init),
      mPaintCells(kPaintCells, 0),
      mScratch(std::make_unique<LoopingSoundTimer>("LOC3_1_DRAW_MASK", kScratchTicks)) {
  // The paint sound timer counts before the status machine.
  mStepBeforeBase = true;
  DebugLog("MaskGame");
}

MaskMiniGame::~MaskMiniGame() = default;

// Reads stencils in number order up to the declared count or the first number with neither half
// present. False means the set can't be played. The home position and angle are taken here, so the
// transforms must be fresh and the stencils not yet moved.
bool MaskMiniGame::BindStencils() {
  mStencils.clear();
  const int32_t declared = CountOf(FindObject("stencils"));
  for (int32_t i = 0; i < declared; ++i) {
    MaskStencil s;
    s.stencil = FindObject(FormatString("stencil_%i", i));
    s.overlay = FindObject(FormatString("stencil_a_%i", i));
    if (s.stencil == nullptr && s.overlay == nullptr) {
      // A count beyond the stencils present: those present play.
      DebugLog("MaskMiniGame %s: %i stencils declared, %i present", mId, declared, i);
      break;
    }
    // Half a stencil cannot be laid or painted through.
    if (s.stencil == nullptr || s.overlay == nullptr) return false;
    s.homePosition = CombinedPosition(*s.stencil);
    const float angle = GetCombinedAngle(*s.stencil);
    // The cast drops the fraction and is undefined for a float beyond the int32 range, so an
    // infinite, huge or not-a-number angle becomes 0 instead.
    s.homeAngle = std::isfinite(angle) && std::fabs(angle) < 1e9f ? static_cast<int32_t>(angle) : 0;
    mStencils.push_back(s);
  }
  // A stencil declared and none present is a missing stencil too.
  if (mStencils.empty() && declared > 0) return false;
  const int32_t placeLists = CountOf(FindObject("stencils_pos"));
  // Places are bound when there is one list for each declared stencil. Without them the stencils
  // still play, but DropStencil finds nowhere to lay them and sends them home.
  if (placeLists == 0 || placeLists != declared) return true;
  for (size_t i = 0; i < mStencils.size(); ++i) {
    const int32_t count = CountOf(FindObject(FormatString("stencil_%i_pos", static_cast<int32_t>(i))));
    for (int32_t j = 0; j < count; ++j) {
      SceneObject* place = FindObject(FormatString("pos_%i_%i", static_cast<int32_t>(i), j));
      if (place == nullptr) break;
      MaskStencilPlace p;
      // Turns are counted in quarters, so "PI" is 2; any other value asks for an unturned stencil.
      p.requiredTurns = GetProperty(*place, "_angle") == "PI" ? 2 : 0;
      p.setAngle = place->GetIntProperty("_setAngle");
      p.place = place;
      mStencils[i].places.push_back(p);
    }
  }
  return true;
}

void MaskMiniGame::BindBrushesAndJars() {
  mBrushes.clear();
  mJars.clear();
  const int32_t brushes = CountOf(FindObject("brushes"));
  for (int32_t i = 0; i < brushes && i < static_cast<int32_t>(kBrushColors.size()); ++i) {
    SceneObject* brush = FindObject(FormatString("brush_%i", i));
    // Stopping at the first gap keeps index i equal to the number in the brush's name, which the
    // pairing of jar j with brush j + 1 depends on.
    if (brush == nullptr) break;
    mBrushes.push_back(brush);
  }
  // Jar j loads brush j + 1, which must exist and have a colour.
  const int32_t jars = std::min({CountOf(FindObject("jars")), kMaxJars, static_cast<int32_t>(mBrushes.size()) - 1});
  // With 4 brushes at most 3 jars are bound. With no brushes the limit is at most -1 and the loop
  // doesn't run.
  for (int32_t j = 0; j < jars; ++j) {
    SceneObject* jar = FindObject(FormatString("jar_%i", j));
    if (jar == nullptr) break;
    mJars.push_back(jar);
  }
}

void MaskMiniGame::InitGame() {
  // Has to come before BindStencils, which stores home positions and angles from these transforms.
  RefreshScene(*this);
  mBody = FindObject("body");
  mBrushTemplate = FindObject("brush_template");
  mBrushOnTable = FindObject("brushOnTable");
  mRotate = FindObject("rotate");
  mMaskTest = FindObject("mask_test");
  const bool stencilsWhole = BindStencils();
  BindBrushesAndJars();
  mHeldBrush = -1;
  mSelectedStencil = -1;
  mLayerCount = 0;
  mCarrying = false;
  mStroke = false;
  mWon = false;
  // The cast gives null both for a missing object and for one that is not a SceneSprite, so the
  // test below covers the two cases.
  auto* body = dynamic_cast<SceneSprite*>(mBody);
  auto* brush = dynamic_cast<SceneSprite*>(mBrushTemplate);
  auto* test = dynamic_cast<SceneSprite*>(mMaskTest);
  mReady = body != nullptr && AsMemoryImage(body->mImage) != nullptr && brush != nullptr &&
           AsMemoryImage(brush->mImage) != nullptr && test != nullptr && AsMemoryImage(test->mImage) != nullptr &&
           mBrushOnTable != nullptr && mRotate != nullptr && !mBrushes.empty() && stencilsWhole;
  if (!mReady) {
    DebugLog("MaskMiniGame %s: \"body\", \"brush_template\", \"mask_test\" (with their pictures), \"brushOnTable\", "
             "\"rotate\", brush 0 or a stencil or its overlay is missing; the game stays still",
             mId);
    mCanvas.reset();
    return;
  }
  for (SceneObject* b : mBrushes) b->SetVisible(false);
  mRotate->SetVisible(false);
  mCanvas = std::make_unique<MemoryImage>();
  // The canvas has the pixel size of the body's picture, since DrawTree stretches it over the
  // body's quad.
  mCanvas->Create(body->mImage->GetWidth(), body->mImage->GetHeight());
  ClearCanvas();
}

// A stencil laid again takes a new layer number, so some numbers up to mLayerCount belong to no
// stencil and give -1.
int32_t MaskMiniGame::StencilOfLayer(int32_t layer) const {
  for (size_t i = 0; i < mStencils.size(); ++i)
    if (mStencils[i].layer == layer) return static_cast<int32_t>(i);
  return -1;
}

void MaskMiniGame::UseScratchSound() { mScratch->Use(); }

void MaskMiniGame::ReturnBrush() {
  mCarrying = false;
  if (mHeldBrush >= 0) mBrushes[mHeldBrush]->SetVisible(false);
  mHeldBrush = -1;
  mBrushOnTable->SetVisible(true);
}

void MaskMiniGame::PutAway() {
  for (MaskStencil& s : mStencils) {
    SetStencilAngle(s, static_cast<float>(s.homeAngle));
    s.stencil->PlaceAt(s.homePosition);
    s.overlay->PlaceAt(s.homePosition);
  }
  mCarrying = false;
  mStroke = false;
  for (SceneObject* brush : mBrushes) brush->SetVisible(false);
  mHeldBrush = -1;
  mBrushOnTable->SetVisible(true);
  mRotate->SetVisible(false);
}

void MaskMiniGame::RestoreGame() {
  if (!mReady || (GetStatus() != kMiniGameWon && GetStatus() != kMiniGameFinished)) return;
  // Nothing of the painting is stored: a won mask comes back painted as
  // the reference, its tools put away.
  mWon = true;
  PutAway();
  PaintReference();
}

void MaskMiniGame::OnWin() {
  // A skip leaves the board as a painted win leaves it.
  if (!mReady || mWon) return;
  // Keeps a repeated win, or one that follows RestoreGame, from painting the reference a second
  // time.
  mWon = true;
  PutAway();
  PaintReference();
}

// Turns the two halves together. Their positions are not tied in the same way: a drag moves the
// stencil alone, and DropStencil brings the overlay along when it lays the stencil.
void MaskMiniGame::SetStencilAngle(MaskStencil& s, float angle) {
  SetCombinedAngle(*s.stencil, angle);
  SetCombinedAngle(*s.overlay, angle);
}

// One press is tried as paint, then as a dip into a jar, and otherwise puts the brush back on the
// table. Brush 0 skips the first, as it is the one taken from the table before any dip.
void MaskMiniGame::PressWithBrush(int32_t x, int32_t y) {
  if (mHeldBrush >= 1) {
    mStroke = Paint(x, y);
    if (mStroke) {
      UseScratchSound();
      mLastPaintPoint = ScenePoint(static_cast<float>(x), static_cast<float>(y));
      return;
    }
  }
  for (size_t j = 0; j < mJars.size(); ++j) {
    if (!PieceContains(*mJars[j], x, y)) continue;
    SceneObject* loaded = mBrushes[j + 1];
    // The loaded brush takes over the position of the held one. This needs the old mHeldBrush, so
    // it comes before the index changes.
    PlaceOnWorldPoint(*loaded, mBrushes[mHeldBrush]->GetWorldOrigin());
    // Hiding comes before showing, because dipping into the jar of the brush already held makes
    // both the same object; the other way round it would end up hidden.
    mBrushes[mHeldBrush]->SetVisible(false);
    mHeldBrush = static_cast<int32_t>(j + 1);
    loaded->SetVisible(true);
    return;
  }
  ReturnBrush();
}

void MaskMiniGame::DropStencil() {
  mCarrying = false;
  MaskStencil& s = mStencils[mSelectedStencil];
  s.grabOffset = ScenePoint();
  const ScenePoint origin = s.stencil->GetWorldOrigin();
  for (size_t j = 0; j < s.places.size(); ++j) {
    const MaskStencilPlace& p = s.places[j];
    // The turns must match exactly. Places ask for 0 or 2, so a stencil at one or three quarter
    // turns fits none and goes home. Where places overlap, the first match in the list wins.
    if (p.requiredTurns != s.turns || !QuadHolds(*p.place, origin)) continue;
    const ScenePoint snap = p.place->GetWorldOrigin();
    PlaceOnWorldPoint(*s.stencil, snap);
    PlaceOnWorldPoint(*s.overlay, snap);
    // The place's angle is in degrees and replaces the one the turns gave: 90 becomes about 1.571
    // rad. Zero leaves the angle as it is.
    if (p.setAngle != 0) SetStencilAngle(s, static_cast<float>(p.setAngle) * std::numbers::pi_v<float> / 180.0f);
    // Each laying takes a higher number than those before, so the stencil laid last is the
    // topmost.
    s.layer = ++mLayerCount;
    // Stencils 2 and 3 block on any but their first place (and lying on
    // their first place again unblocks them).
    if (mSelectedStencil == 2 || mSelectedStencil == 3) s.blocked = j != 0;
    return;
  }
  SetStencilAngle(s, static_cast<float>(s.homeAngle));
  s.stencil->PlaceAt(s.homePosition);
  // SelectStencilAt shows the turn control for stencils with this flag set, so a stencil lying on
  // a place doesn't bring it up.
  s.atHome = true;
  s.turns = 0;
  s.layer = 0;
  s.blocked = false;
}

void MaskMiniGame::PressEmptyHanded(int32_t x, int32_t y) {
  // The selection dates from an earlier pointer move, so the press is tested against the stencil
  // again.
  if (mSelectedStencil >= 0 && PieceContains(*mStencils[mSelectedStencil].stencil, x, y)) {
    MaskStencil& s = mStencils[mSelectedStencil];
    // The turn control is put on the stencil's own origin, so it is tested first; otherwise a
    // press on it would pick the stencil up.
    if (PieceContains(*mRotate, x, y)) {
      SetStencilAngle(s, GetCombinedAngle(*s.stencil) - kQuarterTurn);
      s.turns = (s.turns + 1) % 4;
      // After four quarter turns the stored home angle is set again, so rounding from the repeated
      // subtraction doesn't build up.
      if (s.turns == 0) SetStencilAngle(s, static_cast<float>(s.homeAngle));
      PlayGameSound("LOC3_1_USE_STENCIL");
      return;
    }
    mCarrying = true;
    const ScenePoint pointer = ScreenToParent(*s.stencil, x, y);
    const ScenePoint at = CombinedPosition(*s.stencil);
    // How far the pointer is from the stencil's position, in its parent's space. A pointer at
    // (120, 80) on a stencil at (100, 50) gives (20, 30), which MouseMove subtracts so that the
    // stencil doesn't jump to the pointer.
    s.grabOffset = ScenePoint(pointer.mX - at.mX, pointer.mY - at.mY);
    s.atHome = false;
    mRotate->SetVisible(false);
    return;
  }
  if (!PieceContains(*mBrushOnTable, x, y)) return;
  mCarrying = true;
  mHeldBrush = 0;
  mBrushes[0]->PlaceAt(ScreenToParent(*mBrushes[0], x, y));
  mBrushes[0]->SetVisible(true);
  mBrushOnTable->SetVisible(false);
}

bool MaskMiniGame::PressGame(int32_t x, int32_t y, int32_t /*clickCount*/) {
  if (!mReady || GetStatus() != kMiniGameActive) return false;
  // The brush is tested first because a stencil selected by an earlier hover can still be selected
  // while a brush is carried.
  if (mCarrying && mHeldBrush >= 0) {
    PressWithBrush(x, y);
  } else if (mCarrying && mSelectedStencil >= 0) {
    DropStencil();
  } else {
    PressEmptyHanded(x, y);
  }
  return false;
}

void MaskMiniGame::SelectStencilAt(int32_t x, int32_t y) {
  mSelectedStencil = -1;
  // Goes from the newest layer down to 0, the layer of a stencil sent home, so the topmost stencil
  // under the pointer is selected. Within a layer the lower index wins.
  for (int32_t layer = mLayerCount; layer >= 0 && mSelectedStencil < 0; --layer) {
    for (size_t i = 0; i < mStencils.size(); ++i) {
      const MaskStencil& s = mStencils[i];
      if (s.layer != layer || !PieceContains(*s.stencil, x, y)) continue;
      mSelectedStencil = static_cast<int32_t>(i);
      SetHighlight(s.stencil, true);
      if (s.atHome) {
        PlaceOnWorldPoint(*mRotate, s.stencil->GetWorldOrigin());
        mRotate->SetVisible(true);
      }
      break;
    }
  }
}

void MaskMiniGame::MouseMove(int32_t x, int32_t y) {
  if (!mReady || GetStatus() != kMiniGameActive) return;
  // The turn control and the glows are cleared on each move and set again below where they still
  // apply, so none stays behind when the pointer leaves.
  mRotate->SetVisible(false);
  SetHighlight(mBrushOnTable, false);
  if (mSelectedStencil >= 0) SetHighlight(mStencils[mSelectedStencil].stencil, false);
  const ScenePoint pointer(static_cast<float>(x), static_cast<float>(y));
  // Measured from the last painted point, not the last move, so small movements add up until they
  // pass kStrokeStep.
  if (mStroke && pointer.Distance(mLastPaintPoint) > kStrokeStep) {
    mLastPaintPoint = pointer;
    Paint(x, y);
    UseScratchSound();
  }
  if (mCarrying && mHeldBrush >= 0) {
    mBrushes[mHeldBrush]->PlaceAt(ScreenToParent(*mBrushes[mHeldBrush], x, y));
    return;
  }
  if (mCarrying && mSelectedStencil >= 0) {
    MaskStencil& s = mStencils[mSelectedStencil];
    const ScenePoint p = ScreenToParent(*s.stencil, x, y);
    s.stencil->PlaceAt(ScenePoint(p.mX - s.grabOffset.mX, p.mY - s.grabOffset.mY));
    // Returns before SelectStencilAt, which would reset mSelectedStencil, and that index names the
    // stencil in the hand.
    return;
  }
  if (PieceContains(*mBrushOnTable, x, y)) {
    SetHighlight(mBrushOnTable, true);
    return;
  }
  SelectStencilAt(x, y);
}

bool MaskMiniGame::MouseUp(int32_t /*x*/, int32_t /*y*/, int32_t /*clickCount*/) {
  // A release that ends no stroke changes nothing: brushes and stencils stay in the hand until a
  // later press.
  if (!mReady || !mStroke) return false;
  CheckCoverage();
  mStroke = false;
  return false;
}

void MaskMiniGame::StepGame(float /*dt*/) { mScratch->Tick(); }

void MaskMiniGame::DrawTree(Graphics& g) {
  SceneBaseGame::DrawTree(g);
  if (!mReady || mCanvas == nullptr || !mEffectiveVisible) return;
  {
    MiniGameServices* screen = GetMiniGameServices();
    const bool debug = screen != nullptr && screen->IsDebugMode();
    // The mode and colour are saved here and put back after the canvas, so that what is drawn next
    // doesn't inherit the multiply mode or the white.
    const int32_t mode = g.GetDrawMode();
    const RgbaColor color = g.GetColor();
    g.SetColor(RgbaColor(255, 255, 255, 255));
    if (!debug) g.SetDrawMode(kMultiplyMode);
    g.DrawImageTransformed(mCanvas.get(), mBody->GetLocalQuad(), mBody->mWorldMatrix,
                           IntRect(0, 0, mCanvas->GetWidth(), mCanvas->GetHeight()));
    g.SetDrawMode(mode);
    g.SetColor(color);
  }
  if (mLayerCount >= 2) {
    // Laid stencils are drawn again over the canvas from oldest to newest, so overlaps look the
    // way SelectStencilAt picks them.
    for (int32_t layer = 1; layer <= mLayerCount; ++layer) {
      const int32_t i = StencilOfLayer(layer);
      if (i >= 0) mStencils[i].stencil->DrawTree(g);
    }
  }
  // Drawn after the laid stencils so that the selected stencil lies over them, with the held brush
  // on top of it.
  if (mSelectedStencil >= 0) mStencils[mSelectedStencil].stencil->DrawTree(g);
  if (mHeldBrush >= 0) mBrushes[mHeldBrush]->DrawTree(g);
}

}  // namespace Orvo
