// The journal: choosing, showing and paging the game screen's journal pages.

#include "frontend/gamedialogs/JournalDialog.h"

#include <algorithm>

#include "core/util/StringUtils.h"
#include "frontend/gamedialogs/GameDialogSupport.h"
#include "gameplay/screen/Game.h"
#include "scene/model/SceneObject.h"
#include "scene/util/DebugConsole.h"
#include "sceneobjects/controls/SceneButton.h"
#include "sceneobjects/drawables/SceneText.h"

namespace Orvo {

cDlgBook::cDlgBook(const std::string& sceneName, const std::string& rootId, int32_t dialogId, cDialog* parent,
                   cGame* game)
    : cDialog(sceneName, rootId, dialogId, parent), mGame(game) {
  DebugLog("cDlgBook");
}

// A null game counts as no pages, which lets ShowPage and Page return before they touch mGame.
int32_t cDlgBook::PageCount() const {
  return mGame != nullptr ? static_cast<int32_t>(mGame->mJournalPages.size()) : 0;
}

void cDlgBook::Show(cMenu* owner) {
  cDialog::Show(owner);
  // A control that is absent or of another type becomes null, and the code using it skips it.
  mLeftArrow = dynamic_cast<SceneButton*>(FindObjectUnder("btnLeft", mRoot));
  mRightArrow = dynamic_cast<SceneButton*>(FindObjectUnder("btnRight", mRoot));
  mStory = FindObjectUnder("Story", mRoot);
  mPageNumber = dynamic_cast<SceneText*>(FindObjectUnder("pageNumber", mRoot));
  mPen = FindObjectUnder("pen", mRoot);

  // Without a page marked current the last one opens; with several marked, the first wins. An
  // empty journal gives -1, which ShowPage rejects.
  mCurrentPage = PageCount() - 1;
  if (mGame != nullptr) {
    for (int32_t i = 0; i < PageCount(); ++i) {
      if (mGame->mJournalPages[i].current == 1) {
        mCurrentPage = i;
        break;
      }
    }
  }
  ShowPage(mCurrentPage);
}

// With three pages, index 0 disables the left arrow and enables the right; a single page disables
// both. A hidden arrow is not disabled, and only a disabled one is set back to normal, so other
// button states survive.
void cDlgBook::SetArrows(int32_t index, int32_t count) {
  auto isVisible = [](const SceneButton* arrow) { return arrow != nullptr && arrow->mBaseTransform.mVisible; };
  if (index <= 0 && isVisible(mLeftArrow)) mLeftArrow->SetState(SceneButton::kDisabled, true);
  if (index >= count - 1 && isVisible(mRightArrow)) mRightArrow->SetState(SceneButton::kDisabled, true);
  if (index > 0 && mLeftArrow != nullptr && mLeftArrow->mState == SceneButton::kDisabled) {
    mLeftArrow->SetState(SceneButton::kNormal, true);
  }
  if (index < count - 1 && mRightArrow != nullptr && mRightArrow->mState == SceneButton::kDisabled) {
    mRightArrow->SetState(SceneButton::kNormal, true);
  }
}

void cDlgBook::ShowPage(int32_t index) {
  const int32_t count = PageCount();
  if (index < 0 || index >= count) return;
  JournalPage& page = mGame->mJournalPages[index];
  SetArrows(index, count);

  if (mStory != nullptr) {
    for (SceneObject* child = mStory->FirstChild(); child != nullptr; child = child->NextSibling()) {
      if (child->mId == page.pageName) {
        child->SetVisible(true);
        StartNamedEffect(child, kBuiltInFadeIn);
      } else if (child->mBaseTransform.mVisible) {
        StartNamedEffect(child, kBuiltInFadeOut);
      }
    }
  }
  // Show looks for this mark, so the journal reopens on the page last shown. The mark of the page
  // being left is cleared in Page.
  page.current = 1;
  ShowPhases(index);

  // When the game's flag is zero, both dust objects keep the visibility they have.
  if (mGame->mShowDust != 0) {
    for (const char* id : {"book_dust_l", "book_dust_r"}) {
      if (SceneObject* dust = FindObjectUnder(id, mRoot)) dust->SetVisible(page.showDust != 0);
    }
  }
  // The index starts at zero, so index 0 of 5 pages reads "1/5".
  if (mPageNumber != nullptr) mPageNumber->SetText(StringToWide(FormatString("%i/%i", index + 1, count)), false);
}

// Reached only through ShowPage, whose range check guarantees a game and a valid index.
void cDlgBook::ShowPhases(int32_t index) {
  JournalPage& page = mGame->mJournalPages[index];
  SceneObject* pageObject = page.pageName.empty() ? nullptr : FindObjectUnder(page.pageName, mRoot);
  if (pageObject == nullptr) return;
  for (SceneObject* phase = pageObject->FirstChild(); phase != nullptr; phase = phase->NextSibling()) {
    if (!HasPhase(page.phases, phase->mId)) {
      if (phase->mBaseTransform.mVisible) StartNamedEffect(phase, kBuiltInFadeOut);
      continue;
    }
    phase->SetVisible(true);
    StartNamedEffect(phase, kBuiltInFadeIn);
    if (HasPhase(page.revealedPhases, phase->mId)) {
      // A phase already revealed jumps to the end of its animation instead of playing again.
      phase->SetAnimationProgressTree(1.0f);
      continue;
    }
    // The writing plays once; a phase of a single key has no writing to
    // follow with the pen.
    const bool writes = phase->mAnimations.empty() || phase->mAnimations[0]->GetKeyCount() != 1;
    if (writes && mPen != nullptr) mPen->SetVisible(false);
    phase->PlayAnimationTree(true);
    // Recorded in the game's page, not in the dialog, so the phase also counts as revealed when
    // the journal is next opened.
    AddPhase(&page.revealedPhases, phase->mId);
  }
}

void cDlgBook::Page(int32_t step) {
  const int32_t count = PageCount();
  if (count == 0) return;
  // Cleared before moving, or Show would later find this earlier mark first. At the last of 5
  // pages, a step of 1 clamps 5 back to 4 and ShowPage marks the same page again.
  mGame->mJournalPages[mCurrentPage].current = 0;
  mCurrentPage = std::clamp(mCurrentPage + step, 0, count - 1);
  ShowPage(mCurrentPage);
}

// Replaces the base's answer, which closes on any button: paging keeps the book open, and other
// names do nothing.
void cDlgBook::OnDialogButton(const std::string& name) {
  if (name == "btnClose") {
    CloseBook(name);
  } else if (name == "btnLeft") {
    Page(-1);
  } else if (name == "btnRight") {
    Page(1);
  }
}

// The tutorial advances as the fade out begins, while the game resumes only in OnCloseRequest,
// once the fade has ended.
void cDlgBook::CloseBook(const std::string& button) {
  if (mGame != nullptr) mGame->AdvanceTutorialExcept("tut15", "tut14", "tut12", false);
  if (button.empty()) {
    BeginClose();
  } else {
    CloseWithButton(button);
  }
}

void cDlgBook::MouseUp(int32_t x, int32_t y, int32_t clickCount) {
  cDialog::MouseUp(x, y, clickCount);
  // The scene gets the release first and may already have begun closing through "btnClose"; going
  // on would advance the tutorial a second time.
  if (IsClosing()) return;
  // Without its back the book has no outside: only "btnClose" shuts it.
  SceneObject* back = FindObjectUnder("back_book", mRoot);
  if (back == nullptr || ObjectContainsPoint(back, static_cast<float>(x), static_cast<float>(y))) return;
  CloseBook(std::string());
}

void cDlgBook::OnCloseRequest(const std::string& name) {
  // Must come before the base call, which closes the dialog and may let the host delete it, so no
  // member may be used afterwards.
  if (mGame != nullptr) ResumeGameAfterDialog(*mGame);
  cDialog::OnCloseRequest(name);
}

}  // namespace Orvo
