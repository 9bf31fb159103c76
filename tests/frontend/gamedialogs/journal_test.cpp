// The journal: the page it opens at and the open flag paging clears, the
// arrows and the counter, phases revealed once by their whole ids and shown
// finished afterwards, dust, closing by a release outside the book, and an
// empty journal that shows nothing and ignores its arrows.

#include <gtest/gtest.h>

#include "frontend/gamedialogs/JournalDialog.h"
#include "scene/effects/SceneEffect.h"
#include "sceneobjects/controls/SceneButton.h"
#include "sceneobjects/drawables/SceneText.h"
#include "tests/frontend/gamedialogs/GameDialogsTestSupport.h"

namespace Orvo::gamedialogs_test {
namespace {

class JournalTest : public GameDialogsTest {
 protected:
  // As the location scripts add them: the newest page is the open one.
  void AddPage(const std::string& page, const std::string& phase, const std::string& number = "") {
    game->AddJournalPage(page, phase, 100.0f, 100.0f, number, "");
  }
  cDlgBook* OpenBook() {
    game->OnButtonClick("btnBook");
    return FadedIn<cDlgBook>(kDialogBook);
  }
  // Closed by its button and gone.
  void CloseBook(cDlgBook* book) {
    book->OnButtonClick("btnClose");
    host->UpdateDialogs(31);
    ASSERT_EQ(host->Open<cDlgBook>(kDialogBook), nullptr);
  }
  SceneButton* Arrow(const char* id) { return dynamic_cast<SceneButton*>(SceneObjectOf(id)); }
  std::wstring Counter() { return dynamic_cast<SceneText*>(SceneObjectOf("pageNumber"))->mText; }
  bool PageShown(const char* id) {
    SceneObject* page = SceneObjectOf(id);
    return Shown(page) && page->mCurrentEffect != FindSceneEffect(kBuiltInFadeOut);
  }
};

TEST_F(JournalTest, OnePageDisablesBothArrowsAndCountsOneOfOne) {
  AddPage("page_a", "ph1");
  cDlgBook* book = OpenBook();
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(Arrow("btnLeft")->mState, SceneButton::kDisabled);
  EXPECT_EQ(Arrow("btnRight")->mState, SceneButton::kDisabled);
  EXPECT_EQ(Counter(), L"1/1");
  EXPECT_TRUE(PageShown("page_a"));
  EXPECT_FALSE(Shown(SceneObjectOf("page_b")));
}

TEST_F(JournalTest, OpensAtTheNewPageAndPagingAwayClearsItsOpenFlag) {
  AddPage("page_a", "ph1", "1");
  AddPage("page_b", "pb", "2");
  cDlgBook* book = OpenBook();
  EXPECT_EQ(book->GetCurrentPage(), 1);
  EXPECT_EQ(Counter(), L"2/2");
  EXPECT_EQ(Arrow("btnLeft")->mState, SceneButton::kNormal);
  EXPECT_EQ(Arrow("btnRight")->mState, SceneButton::kDisabled);
  EXPECT_TRUE(PageShown("page_b"));

  book->OnButtonClick("btnLeft");
  EXPECT_EQ(book->GetCurrentPage(), 0);
  EXPECT_EQ(game->mJournalPages[1].current, 0);
  EXPECT_EQ(game->mJournalPages[0].current, 1);  // the page shown keeps the journal there
  EXPECT_EQ(Counter(), L"1/2");
  EXPECT_EQ(Arrow("btnLeft")->mState, SceneButton::kDisabled);
  EXPECT_EQ(Arrow("btnRight")->mState, SceneButton::kNormal);
  EXPECT_TRUE(PageShown("page_a"));
  EXPECT_FALSE(PageShown("page_b"));
  book->OnButtonClick("btnLeft");  // at the first page: stays
  EXPECT_EQ(book->GetCurrentPage(), 0);
  CloseBook(book);

  EXPECT_EQ(OpenBook()->GetCurrentPage(), 0);
  CloseBook(host->Open<cDlgBook>(kDialogBook));
  // No page open: the last one.
  game->mJournalPages[0].current = 0;
  EXPECT_EQ(OpenBook()->GetCurrentPage(), 1);
}

TEST_F(JournalTest, APhasePlaysItsWritingOnceAndShowsFinishedOnTheNextOpening) {
  AddPage("page_a", "ph1");
  cDlgBook* book = OpenBook();
  SceneObject* phase = SceneObjectOf("ph1");
  EXPECT_TRUE(Shown(phase));
  EXPECT_TRUE(phase->mPlayer.IsRunning());
  EXPECT_FALSE(Shown(SceneObjectOf("pen")));  // hidden while the pen writes
  EXPECT_EQ(game->mJournalPages[0].revealedPhases, "ph1");
  CloseBook(book);

  SceneObjectOf("pen")->SetVisible(true);
  OpenBook();
  phase = SceneObjectOf("ph1");
  EXPECT_FALSE(phase->mPlayer.IsRunning());
  EXPECT_FLOAT_EQ(phase->mAnimatedTransform.mPosition.mY, 5.0f);  // the end of its writing
  EXPECT_TRUE(Shown(SceneObjectOf("pen")));
  EXPECT_EQ(game->mJournalPages[0].revealedPhases, "ph1");
}

TEST_F(JournalTest, PhasesAreMatchedByTheirWholeIds) {
  AddPage("page_a", "ph10");
  OpenBook();
  EXPECT_TRUE(Shown(SceneObjectOf("ph10")));
  EXPECT_FALSE(Shown(SceneObjectOf("ph1")));
  // A one-key phase has no writing: the pen stays.
  EXPECT_TRUE(Shown(SceneObjectOf("pen")));
  EXPECT_EQ(game->mJournalPages[0].revealedPhases, "ph10");

  // "ph1" is a phase of its own, not a part of "ph10".
  AddPage("page_a", "ph1");
  EXPECT_EQ(game->mJournalPages[0].phases, "ph10 ph1");
  AddPage("page_a", "ph1");
  EXPECT_EQ(game->mJournalPages[0].phases, "ph10 ph1");
}

TEST_F(JournalTest, DustFollowsThePageWhenOldPagesShowDust) {
  game->AddJournalPage("page_a", "ph1", 0.0f, 0.0f, "1", "1");
  game->AddJournalPage("page_b", "pb", 0.0f, 0.0f, "2", "0");
  SceneObjectOf("book_dust_l")->SetVisible(true);
  SceneObjectOf("book_dust_r")->SetVisible(true);
  cDlgBook* book = OpenBook();  // without the game's flag the scene decides
  EXPECT_TRUE(Shown(SceneObjectOf("book_dust_l")));
  CloseBook(book);

  game->SetShowDust(true);
  book = OpenBook();
  EXPECT_FALSE(Shown(SceneObjectOf("book_dust_l")));
  EXPECT_FALSE(Shown(SceneObjectOf("book_dust_r")));
  book->OnButtonClick("btnLeft");
  EXPECT_TRUE(Shown(SceneObjectOf("book_dust_l")));
  EXPECT_TRUE(Shown(SceneObjectOf("book_dust_r")));
}

TEST_F(JournalTest, AReleaseOutsideTheBookClosesItAndOneOnTheBookDoesNot) {
  AddPage("page_a", "ph1");
  const size_t cursors = gSceneStateManager->GetCursorStackSize();
  cDlgBook* book = OpenBook();
  EXPECT_EQ(gSceneStateManager->GetCursorStackSize(), cursors + 1);
  book->MouseUp(512, 384, 1);  // on the book
  book->MouseUp(215, 140, 1);  // its corner
  EXPECT_FALSE(book->IsClosing());
  book->MouseUp(100, 384, 1);  // left of it
  EXPECT_TRUE(book->IsClosing());
  EXPECT_EQ(host->clicks, 1);
  book->MouseUp(100, 384, 1);  // again during the fade-out
  EXPECT_EQ(host->clicks, 1);
  host->UpdateDialogs(31);
  EXPECT_EQ(host->Open<cDlgBook>(kDialogBook), nullptr);
  // The game is back from its pause: the cursor pushed for the book is gone.
  EXPECT_EQ(gSceneStateManager->GetCursorStackSize(), cursors);
  EXPECT_FALSE(Shown(SceneObjectOf("book")));
}

TEST_F(JournalTest, AnEmptyJournalShowsNoPageAndIgnoresItsArrows) {
  dynamic_cast<SceneText*>(SceneObjectOf("pageNumber"))->SetText(L"as the scene has it", false);
  cDlgBook* book = OpenBook();
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->GetCurrentPage(), -1);
  EXPECT_FALSE(Shown(SceneObjectOf("page_a")));
  EXPECT_FALSE(Shown(SceneObjectOf("page_b")));
  EXPECT_EQ(Counter(), L"as the scene has it");
  EXPECT_EQ(Arrow("btnLeft")->mState, SceneButton::kNormal);
  book->OnButtonClick("btnLeft");
  book->OnButtonClick("btnRight");
  book->ShowPage(0);
  EXPECT_EQ(book->GetCurrentPage(), -1);
  EXPECT_TRUE(game->mJournalPages.empty());
  EXPECT_FALSE(book->IsClosing());
}

}  // namespace
}  // namespace Orvo::gamedialogs_test
