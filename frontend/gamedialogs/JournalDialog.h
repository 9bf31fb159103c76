#pragma once

// cDlgBook: the player's journal, the root "book" of the interface scene.
// Each journal page of the game screen is one child of "Story"; one page
// shows at a time, with the arrows "btnLeft" and "btnRight" and the counter
// "pageNumber" ("2/5"). A page's phases (its children) show when the game
// has unlocked them; the first time a phase shows, its animation plays (the
// text being written, "pen" hidden meanwhile) and the phase is remembered
// as revealed, so later it shows finished. The journal opens at the page
// whose open flag is set, else at the last; paging away clears the flag.
// "btnClose" or a release outside "back_book" closes it. An empty journal
// opens with no page and its arrows do nothing.

#include <cstdint>

#include "frontend/dialogs/SceneDialog.h"

namespace Orvo {

class SceneButton;
class SceneText;
class cGame;

class cDlgBook : public cDialog {
 public:
  // The game screen outlives the dialog.
  cDlgBook(const std::string& sceneName, const std::string& rootId, int32_t dialogId, cDialog* parent, cGame* game);

  void Show(cMenu* owner) override;
  void MouseUp(int32_t x, int32_t y, int32_t clickCount) override;
  void OnCloseRequest(const std::string& name) override;

  // Shows the page of the index; nothing for an index outside the pages.
  void ShowPage(int32_t index);
  int32_t GetCurrentPage() const { return mCurrentPage; }

 protected:
  void OnDialogButton(const std::string& name) override;

 private:
  int32_t PageCount() const;
  void Page(int32_t step);
  void SetArrows(int32_t index, int32_t count);
  void ShowPhases(int32_t index);
  // The tutorial step that follows reading the journal, then the fade out.
  void CloseBook(const std::string& button);

  cGame* mGame;  // not owned
  int32_t mCurrentPage = 0;
  SceneButton* mLeftArrow = nullptr;
  SceneButton* mRightArrow = nullptr;
  SceneObject* mStory = nullptr;
  SceneText* mPageNumber = nullptr;
  SceneObject* mPen = nullptr;
};

}  // namespace Orvo
