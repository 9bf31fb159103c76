// The main menu: its entries, pointer handling, fireflies and dialogs.

#include "frontend/menu/MainMenu.h"

#include <algorithm>
#include <typeinfo>

#include "core/util/UnicodeText.h"
#include "frontend/dialogs/DialogHost.h"
#include "frontend/dialogs/DifficultyDialog.h"
#include "frontend/dialogs/ExitDialog.h"
#include "frontend/dialogs/OptionsDialog.h"
#include "frontend/dialogs/ProfileDialogs.h"
#include "frontend/profiles/ProfileStore.h"
#include "frontend/screens/ScreenIndex.h"
#include "scene/model/SceneObject.h"
#include "scene/particles/ParticlePreset.h"
#include "scene/script/SceneEvent.h"
#include "scene/services/FrontEndServices.h"
#include "sceneobjects/drawables/SceneText.h"

namespace Orvo {

namespace {

// Runs the title screen: the constructor finds the entries in the scene and sets up an endless
// firefly emitter, mouse events move two pointers into the entry list, and each update advances
// the highlights and the particles. The mouse handlers refresh the hovered entry before they
// decide anything, so a press or release is judged at its own position. Hovered and pressed are
// kept apart, which lets a press outlast a trip off the entry. A completed click goes to
// OnButtonClick, which opens a dialog or fades to the game.
constexpr const char* kEntryNames[] = {"play", "options", "credits", "exit"};
constexpr float kAttractRadius = 2048.0f;

}  // namespace

CMainMenu::CMainMenu(const std::string& sceneName, const std::string& rootId) : cMenu(sceneName, rootId) {
  mParticles = std::make_unique<cParticleSystem>();
  mParticles->Init(kParticleCount, kEmitterCount);
  mRoot->DispatchEvent(SceneEvent(EVENT_INIT, std::string(), GetEntryCount()), false);
  mRoot->PostLoadTree();
  mParticles->mTransform = mRoot->mWorldMatrix;
  // mHovered and mPressed point into this vector, so it must not grow or shrink once the
  // constructor is done.
  mItems.reserve(std::size(kEntryNames));
  for (const char* name : kEntryNames) {
    mItems.emplace_back();
    mItems.back().Bind(name, mRoot);
  }
  // Null when the object is absent or is no SceneText; RefreshGreeting accepts that.
  mGreeting = dynamic_cast<SceneText*>(mRoot->FindObject("HelloText"));
  RefreshGreeting();
  if (DialogHost* host = GetDialogHost()) host->SwitchMusic(kMenuMusic);

  // Endless, from a point for now: each update while an entry is hovered
  // moves the birthplace onto that entry.
  ParticleShape position;
  ParticleShape velocity;
  velocity.SetArc(0.0f, 0.0f, 1.5f, 1.0f, 1.0f, 1.0f);
  // A plain pointer to the system mParticles owns. mFireflies is declared after mParticles and so
  // is destroyed before it.
  mFireflies.system = mParticles.get();
  mFireflies.Start(-1, kFirefliesPerSecond, FindParticlePreset("menu_firefly"), position, velocity, 1000, 1000, 0);
}

CMainMenu::~CMainMenu() = default;

void CMainMenu::RefreshGreeting() {
  if (mGreeting == nullptr || gCurrentProfile == nullptr) return;
  mGreeting->SetText(Utf16ToWide(gCurrentProfile->GetName()), false);
}

MainMenuItem* CMainMenu::FindItemAt(int32_t x, int32_t y) {
  for (MainMenuItem& item : mItems) {
    if (item.mItem == nullptr) continue;
    // Testing in the entry's own space makes the hit area follow the entry's current transform.
    // Where entries overlap, the earlier one in mItems wins.
    const ScenePoint local = item.mItem->WorldToLocal(ScenePoint(static_cast<float>(x), static_cast<float>(y)));
    if (item.mItem->GetLocalQuad().Contains(local)) return &item;
  }
  return nullptr;
}

void CMainMenu::UpdateHover(int32_t x, int32_t y) {
  MainMenuItem* entry = FindItemAt(x, y);
  if (entry == mHovered) return;
  if (mHovered != nullptr) {
    // mPressed is left set here: leaving a pressed entry only puts its highlight back, and coming
    // back finds entry == mPressed and presses it again.
    if (mHovered == mPressed) mHovered->Release();
    mHovered->mHovered = false;
  }
  mHovered = entry;
  if (entry == nullptr) return;
  if (entry == mPressed) entry->Press();
  entry->mHovered = true;
}

// mPressed survives this too, so until MouseUp clears it, returning to the entry shows it pressed
// again.
void CMainMenu::DropHover() {
  if (mHovered == nullptr) return;
  if (mHovered == mPressed) mHovered->Release();
  mHovered->mHovered = false;
  mHovered = nullptr;
}

void CMainMenu::MouseMove(int32_t x, int32_t y) {
  cMenu::MouseMove(x, y);
  UpdateHover(x, y);
}

void CMainMenu::MouseDrag(int32_t x, int32_t y) {
  cMenu::MouseDrag(x, y);
  UpdateHover(x, y);
}

void CMainMenu::MouseDown(int32_t x, int32_t y, int32_t clickCount) {
  cMenu::MouseDown(x, y, clickCount);
  UpdateHover(x, y);
  if (mHovered == nullptr) return;
  // A press that is still open is ended first, or its highlight would stay shifted once mPressed
  // points elsewhere.
  if (mPressed != nullptr) mPressed->Release();
  mPressed = mHovered;
  mPressed->Press();
}

void CMainMenu::MouseUp(int32_t x, int32_t y, int32_t clickCount) {
  cMenu::MouseUp(x, y, clickCount);
  UpdateHover(x, y);
  // A click needs the release over the entry that was pressed. The name passed on is the scene
  // object's id.
  if (mHovered != nullptr && mHovered == mPressed && mHovered->mItem != nullptr) {
    OnButtonClick(mHovered->mItem->mId);
  }
  // Runs for a release anywhere, so a press that ended off its entry is dropped without a click.
  if (mPressed != nullptr) mPressed->Release();
  mPressed = nullptr;
}

void CMainMenu::Update() {
  cMenu::Update();
  DialogHost* host = GetDialogHost();
  // What became of a damaged players file, before the player is asked for a
  // name because of it.
  if (host != nullptr && host->IsScreenFadeDone()) {
    const std::string problem = gProfileStore.TakePlayerMessage();
    if (!problem.empty()) GetFrontEndServices().ShowPlayerMessage(problem);
  }
  if (!mProfileDialogOpen && gProfileStore.GetCount() == 0 && host != nullptr && host->IsScreenFadeDone()) {
    OpenDialog<cDlgPlayer>(kDialogPlayerName, nullptr, this, true, false);
    // Stops the following updates from opening the dialog again while the store is still empty.
    mProfileDialogOpen = true;
  }
  // All entries are updated, not just the hovered one, so the one just left can fade out while
  // another fades in.
  for (MainMenuItem& item : mItems) item.Update();
  if (mHovered != nullptr && mHovered->mItem != nullptr) {
    SceneObject* item = mHovered->mItem;
    // The particles are drawn with the root's matrix, so the point and the box below are converted
    // to the root's space.
    const FloatPoint centre = mRoot->WorldToLocal(item->GetWorldOrigin());
    // While a press is held the strength turns negative and the emitter is not updated, so the
    // swarm is pushed off without new births from here.
    if (mPressed != nullptr) {
      mParticles->Attract(centre, -1.0f, kAttractRadius);
    } else {
      const SceneQuad quad = mRoot->QuadWorldToLocal(item->GetWorldQuad());
      ParticleShape& box = mFireflies.positionShape;
      box.type = ParticleShape::kBox;
      // Corners 0 and 2 serve as opposite corners. Taking the minimum and maximum keeps the box
      // ordered when the quad is mirrored: x values 300 and 100 give f1 = 100 and f3 = 300.
      box.f1 = std::min(quad.mCorners[0].mX, quad.mCorners[2].mX);
      box.f2 = std::min(quad.mCorners[0].mY, quad.mCorners[2].mY);
      box.f3 = std::max(quad.mCorners[0].mX, quad.mCorners[2].mX);
      box.f4 = std::max(quad.mCorners[0].mY, quad.mCorners[2].mY);
      mFireflies.Update();
      mParticles->Attract(centre, 1.0f, kAttractRadius);
    }
  }
  // Runs without a hovered entry as well, so fireflies already born keep moving after the pointer
  // has left.
  mParticles->Update();
}

int32_t CMainMenu::UpdatesUntilChange() const {
  // A derived menu may change things this method does not know of, so only an exact CMainMenu
  // gives an answer. The checks below mirror Update: whatever Update starts to act on needs its
  // check here too.
  if (typeid(*this) != typeid(CMainMenu)) return kChangeUnknown;
  DialogHost* host = GetDialogHost();
  if (host == nullptr || !host->IsScreenFadeDone()) return kChangeNext;
  if (gProfileStore.HasPlayerMessage() || (!mProfileDialogOpen && gProfileStore.GetCount() == 0)) return kChangeNext;
  for (const MainMenuItem& item : mItems) {
    // An idle entry can still be fading: one left with mCounter at 990 needs 99 more updates to
    // reach 0.
    if (item.mHovered || item.mState != MainMenuItem::kIdle || item.mCounter != 0) return kChangeNext;
  }
  // The emitter needs no check of its own, because Update runs it only for a hovered entry, which
  // the loop has already ruled out.
  if (mParticles->GetFirstLive() != nullptr) return kChangeNext;
  return mRoot->UpdatesUntilChangeTree();
}

// A derived class may draw more than this, so it has to answer for itself.
bool CMainMenu::DrawsSceneOnly() const { return typeid(*this) == typeid(CMainMenu); }

void CMainMenu::Draw(Graphics* g) {
  cMenu::Draw(g);
  // The fireflies follow the root: the matrix is set before they are drawn,
  // so drawing twice draws the same.
  mParticles->mTransform = mRoot->mWorldMatrix;
  mParticles->Draw(*g);
}

void CMainMenu::OnButtonClick(const std::string& name) {
  if (gCurrentProfile == nullptr) return;
  if (name == "play") {
    // A game in progress is resumed without asking for the difficulty again.
    if (gCurrentProfile->gameInProgress != 0) {
      if (DialogHost* host = GetDialogHost()) host->StartScreenFade(kScreenGame, 0);
    } else {
      OpenDialog<cDlgDifficulty>(kDialogDifficulty, nullptr, this);
    }
  }
  // Esc (or Enter) closes the credits as it closes the options.
  if (name == "credits") OpenDialog<cStandartDialog>(kDialogCredits, nullptr, this);
  if (name == "options") OpenDialog<cDlgOptions>(kDialogOptions, nullptr, this);
  if (name == "btnProfile") {
    OpenDialog<cDlgProfile>(kDialogProfiles, nullptr, this);
    // Keeps Update from asking for a name on top of the list should the store become empty
    // meanwhile.
    mProfileDialogOpen = true;
  }
  if (name == "exit") OpenDialog<cDlgExit>(kDialogExit, nullptr, this);
}

}  // namespace Orvo
