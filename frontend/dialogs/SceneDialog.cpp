// The scene dialog's construction, fades, drawing, input and closing.

#include "frontend/dialogs/SceneDialog.h"

#include <vector>

#include "app/widgets/DialogButton.h"
#include "frontend/dialogs/DialogHost.h"
#include "render/graphics/Graphics.h"
#include "scene/host/Menu.h"
#include "scene/model/SceneObject.h"
#include "scene/script/SceneEvent.h"

namespace Orvo {

namespace {

// The controls of a tree that hold the hover of their siblings.
void CollectHoverHolders(SceneObject* object, std::vector<SceneObject*>* out) {
  if (object->mHoverChild != nullptr) out->push_back(object->mHoverChild);
  for (SceneObject* child = object->FirstChild(); child != nullptr; child = child->NextSibling()) {
    CollectHoverHolders(child, out);
  }
}

// Every control of the tree that holds the hover lets it go, as when the
// pointer leaves it.
void DropHoverOfTree(SceneObject* root) {
  std::vector<SceneObject*> holders;
  CollectHoverHolders(root, &holders);
  for (SceneObject* holder : holders) holder->MouseMove(-100, -100);
}

}  // namespace

// The framework part draws nothing and its own buttons are dropped at once,
// so the widget tree never holds them: the scene is all there is.
cDialog::cDialog(const std::string& sceneName, const std::string& rootId, int32_t dialogId, cDialog* parent)
    : Dialog(nullptr, nullptr, dialogId, true, std::wstring(), std::wstring(), std::wstring(), BUTTONS_OK_CANCEL),
      AnimationCore(sceneName, rootId),
      mDialogId(dialogId),
      mParentDialog(parent) {
  mYesButton.reset();
  mNoButton.reset();
  mListener = this;
  Reset();
  ResolveResources();
  mRootWasVisible = mRoot->mBaseTransform.mVisible;
}

cDialog::~cDialog() = default;

void cDialog::Show(cMenu* owner) {
  DialogHost* host = GetDialogHost();
  if (host == nullptr) return;
  // A dialog of the same id over the same root hands on what the file had,
  // so the root goes back to it when this one closes.
  if (auto* earlier = dynamic_cast<cDialog*>(host->GetDialog(mDialogId)); earlier != nullptr && earlier != this &&
                                                                         earlier->mRoot == mRoot) {
    mRootWasVisible = earlier->mRootWasVisible;
  }
  host->AddDialogWithId(mDialogId, this);
  Resize(0, 0, host->GetAppWidth(), host->GetAppHeight());
  mOwner = owner;
  mFade = 0;
  mFadingIn = true;
  mRoot->SetBaseColor(RgbaColor(255, 255, 255, 0));
  mRoot->SetVisible(true);
  // The scene outlives the dialogs that show it: a control the last one left
  // hovered (the button clicked, or the one under the pointer at Esc) need
  // not be under the pointer now. The next move tells the scene where it is.
  DropHoverOfTree(mRoot);
  mRoot->DispatchEvent(SceneEvent(EVENT_INIT, std::string(), GetEntryCount()), false);
  mFading = true;
  DropHoverBelow();
}

void cDialog::DropHoverBelow() {
  // The dialog below gets no move while this one is up: the button that
  // opened this one would stay lit until the pointer moved after the close.
  if (mParentDialog != nullptr) DropHoverOfTree(mParentDialog->mRoot);
  if (mOwner == nullptr || mOwner->GetRoot() == nullptr) return;
  DropHoverOfTree(mOwner->GetRoot());
  mOwner->DropHover();
}

void cDialog::Close() {
  mRoot->SetListenerTree(nullptr);
  // The scene outlives the dialog; its controls must not report to it.
  mRoot->SetInterListenerTree(nullptr);
  mRoot->StopAnimationTree(true);
  mRoot->SetVisible(mRootWasVisible);
  if (DialogHost* host = GetDialogHost()) host->KillDialogById(mDialogId);
}

void cDialog::BeginClose() {
  if (mClosing) return;
  mClosing = true;
  if (DialogHost* host = GetDialogHost()) host->PlayClickSound();
  mFadingIn = false;
  mFading = true;
}

void cDialog::CloseWithButton(const std::string& name) {
  if (mClosing) return;
  mPressedButton = name;
  BeginClose();
}

void cDialog::AttachedToManager(WidgetManager* manager) {
  Dialog::AttachedToManager(manager);
  mRoot->SetInterListenerTree(this);
}

void cDialog::Update() {
  AnimationCore::Update();
  mUpdatedSinceSettled = true;
  if (!mFading) return;
  // The scene takes the fade's alpha here, not when drawn: its buttons work
  // only at full alpha, and that must not depend on whether a frame was
  // drawn (a replay at fast forward draws once a second).
  if (mFadingIn) {
    mFade += kFadeStep;
    if (mFade > kFadeFull) {
      mFade = kFadeFull;
      mFading = false;
    }
    mRoot->SetBaseColor(RgbaColor(255, 255, 255, mFade * 255 / kFadeFull));
    return;
  }
  mFade -= kFadeStep;
  if (mFade < 0) {
    mFade = 0;
    mFading = false;
    mRoot->SetBaseColor(RgbaColor(255, 255, 255, 0));
    // Taken by value: a subclass may close, and the host delete, the dialog.
    OnCloseRequest(std::string(mPressedButton));
    return;
  }
  mRoot->SetBaseColor(RgbaColor(255, 255, 255, mFade * 255 / kFadeFull));
}

void cDialog::SettleChanges() {
  Dialog::SettleChanges();
  if (mUpdatedSinceSettled) {
    if (!mRoot->IsTreeDrawSideEffectFree()) {
      mStill.Forget();
      MarkDirty();
    } else if (!mStill.LooksTheSame(mWidth, mHeight, [this](Graphics& g) { Draw(&g); })) {
      MarkDirty();
    }
  }
  mUpdatedSinceSettled = false;
}

int32_t cDialog::UpdatesUntilChange() const {
  if (mFading) return kChangeNext;
  return mRoot->UpdatesUntilChangeTree();
}

void cDialog::Draw(Graphics* g) {
  const int32_t alpha = mFade * 255 / kFadeFull;
  DialogHost* host = GetDialogHost();
  g->SetColor(RgbaColor(0, 0, 0, alpha / 2));
  g->FillRect(0, 0, host != nullptr ? host->GetAppWidth() : mWidth, host != nullptr ? host->GetAppHeight() : mHeight);
  g->SetColorizeImages(true);
  if (host != nullptr) host->SetDrawingMatrices(*g);
  AnimationCore::Draw(*g);
  g->SetDrawMode(0);
  g->SetColorizeImages(false);
  g->SetColor(RgbaColor(255, 255, 255, 255));
}

void cDialog::KeyChar(wchar_t character) {
  if (mClosing) return;
  AnimationCore::KeyChar(character);
  MarkDirty();
}

void cDialog::KeyDown(int32_t key) {
  if (mClosing) return;
  AnimationCore::KeyDown(key);
  MarkDirty();
}

void cDialog::KeyUp(int32_t key) {
  if (mClosing) return;
  OnDialogKey(key);
  MarkDirty();
}

void cDialog::OnDialogKey(int32_t key) { PassKeyToScene(key); }

void cDialog::PassKeyToScene(int32_t key) { AnimationCore::KeyUp(key); }

void cDialog::MouseMove(int32_t x, int32_t y) {
  AnimationCore::MouseMove(x, y);
  MarkDirty();
}

// A drag is a move to the scene.
void cDialog::MouseDrag(int32_t x, int32_t y) { MouseMove(x, y); }

void cDialog::MouseDown(int32_t x, int32_t y, int32_t clickCount) {
  AnimationCore::MouseDown(x, y, clickCount);
  MarkDirty();
}

void cDialog::MouseUp(int32_t x, int32_t y, int32_t clickCount) {
  AnimationCore::MouseUp(x, y, clickCount);
  MarkDirty();
}

void cDialog::MouseWheel(int32_t delta) {
  AnimationCore::MouseWheel(delta);
  MarkDirty();
}

void cDialog::OnButtonClick(const std::string& name) {
  if (mClosing) return;
  OnDialogButton(name);
}

void cDialog::OnDialogButton(const std::string& name) { CloseWithButton(name); }

void cDialog::OnCloseRequest(const std::string& /*name*/) { Close(); }

void cStandartDialog::OnDialogKey(int32_t key) {
  PassKeyToScene(key);
  if (key == kKeyEnter || key == kKeyEscape) BeginClose();
}

}  // namespace Orvo
