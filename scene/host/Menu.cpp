// The scene screen: construction, the update and draw steps and the input
// that goes to the hosted scene.

#include "scene/host/Menu.h"

#include <typeinfo>

#include "app/AppBase.h"
#include "render/graphics/Graphics.h"
#include "scene/model/SceneObject.h"
#include "scene/services/FrontEndServices.h"

namespace Orvo {

cMenu::cMenu(const std::string& sceneName, const std::string& rootId) : AnimationCore(sceneName, rootId) {
  Widget::Resize(0, 0, gApp != nullptr ? gApp->GetAppWidth() : 0, gApp != nullptr ? gApp->GetAppHeight() : 0);
  mListener = this;
  Reset();
  ResolveResources();
  mRoot->SetInterListenerTree(this);
  mRootWasVisible = mRoot->mBaseTransform.mVisible;
  mRoot->SetVisible(true);
}

cMenu::~cMenu() { mRoot->SetVisible(mRootWasVisible); }

void cMenu::AttachedToManager(WidgetManager* manager) { WidgetContainer::AttachedToManager(manager); }

void cMenu::Update() {
  AnimationCore::Update();
  mUpdated = true;
}

void cMenu::UpdateAll(ModalFlags* flags) {
  mUpdated = false;
  Widget::UpdateAll(flags);
  // After the subclass's own update and the children's, which may move the
  // scene too; the picture is compared once, before the next draw pass, for
  // all the updates that ran before it.
  if (mUpdated) mUpdatedSinceSettled = true;
}

void cMenu::SettleChanges() {
  Widget::SettleChanges();
  if (mUpdatedSinceSettled && !PictureStaysAsDrawn()) MarkDirty();
  mUpdatedSinceSettled = false;
}

bool cMenu::DrawsSceneOnly() const { return typeid(*this) == typeid(cMenu); }

bool cMenu::PictureStaysAsDrawn() {
  if (!DrawsSceneOnly() || !mRoot->IsTreeDrawSideEffectFree()) {
    mStill.Forget();
    return false;
  }
  return mStill.LooksTheSame(mWidth, mHeight, [this](Graphics& g) { Draw(&g); });
}

int32_t cMenu::UpdatesUntilChange() const {
  return typeid(*this) == typeid(cMenu) ? mRoot->UpdatesUntilChangeTree() : kChangeUnknown;
}

void cMenu::Draw(Graphics* g) {
  GetFrontEndServices().SetDrawingMatrices(*g);
  AnimationCore::Draw(*g);
  g->SetDrawMode(0);
  g->SetColorizeImages(false);
  g->SetColor(RgbaColor(255, 255, 255, 255));
}

void cMenu::KeyChar(wchar_t character) {
  AnimationCore::KeyChar(character);
  MarkDirty();
}

void cMenu::KeyDown(int32_t key) {
  AnimationCore::KeyDown(key);
  MarkDirty();
}

void cMenu::KeyUp(int32_t key) {
  AnimationCore::KeyUp(key);
  MarkDirty();
}

void cMenu::MouseMove(int32_t x, int32_t y) {
  AnimationCore::MouseMove(x, y);
  MarkDirty();
}

void cMenu::MouseDown(int32_t x, int32_t y, int32_t clickCount) {
  AnimationCore::MouseDown(x, y, clickCount);
  MarkDirty();
}

void cMenu::MouseUp(int32_t x, int32_t y, int32_t clickCount) {
  AnimationCore::MouseUp(x, y, clickCount);
  MarkDirty();
}

// A drag is a move to the scene.
void cMenu::MouseDrag(int32_t x, int32_t y) {
  AnimationCore::MouseMove(x, y);
  MarkDirty();
}

void cMenu::MouseWheel(int32_t delta) {
  AnimationCore::MouseWheel(delta);
  MarkDirty();
}

void cMenu::OnButtonClick(const std::string& name) { mRoot->ButtonClickedTree(name); }

}  // namespace Orvo
