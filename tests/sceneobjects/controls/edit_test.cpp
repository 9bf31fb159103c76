// The edit field: accepted characters (Latin and Cyrillic as the platform's
// text events deliver them), the length limit, the editing keys, the caret
// that follows the pointer while dragging, and the blinking caret.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "scene/host/AnimationCore.h"
#include "sceneobjects/controls/SceneEdit.h"

namespace Orvo::test {
namespace edit_test {

// A field "name" whose characters are 10 pixels wide, its box from (100, 50)
// to (300, 80) in a visible parent.
struct EditBench {
  // The corners are relative to the field's position, so a pointer x of 100 is the left edge of
  // the first character. With 10-pixel characters, every caret offset in these tests is ten times
  // the number of characters before the caret.
  EditBench() {
    edit = parent.Add(new SceneEdit(nullptr, true), "name");
    auto* key = AddKey<SceneSpriteKey>(*edit, 0);
    key->mQuad.mCorners[0] = FloatPoint{0, 0};
    key->mQuad.mCorners[1] = FloatPoint{200, 0};
    key->mQuad.mCorners[2] = FloatPoint{200, 30};
    key->mQuad.mCorners[3] = FloatPoint{0, 30};
    edit->mBaseTransform.mPosition = ScenePoint(100, 50);
    edit->mFont = &font;
    parent.Show();
  }
  // Characters go straight to the field, without a host's event routing.
  void Type(const std::wstring& text) {
    for (wchar_t c : text) edit->KeyChar(c);
  }

  FixedWidthFont font{10};
  ControlParent parent;
  SceneEdit* edit = nullptr;
};

TEST(EditCharacters, AcceptedSetAsSixteenBitValues) {
  struct Row {
    wchar_t character;
    bool accepted;
  };
  // The Cyrillic range runs from 0x0410 to 0x044F. Its neighbours 0x040F and 0x0450 are refused,
  // as are 0x0401 and 0x0451, which are letters outside that run. Where wchar_t has 32 bits,
  // 0x10041 checks that the value is compared whole, since its low 16 bits alone would read as
  // 'A'.
  const Row rows[] = {
      {L' ', true},      {L'0', true},      {L'9', true},       {L'A', true},      {L'Z', true},
      {L'a', true},      {L'z', true},      {L'\x0410', true},  {L'\x044F', true}, {L'\x0401', false},
      {L'\x0451', false}, {L'!', false},    {L'_', false},      {L'\t', false},    {L'\x00E9', false},
      {L'\x040F', false}, {L'\x0450', false}, {static_cast<wchar_t>(0x10041), false},
  };
  for (const Row& row : rows) {
    // A new field for each row makes the text length 1 or 0 depend on that one character.
    EditBench bench;
    bench.edit->KeyChar(row.character);
    EXPECT_EQ(bench.edit->mText.size(), row.accepted ? 1u : 0u) << std::hex << static_cast<uint32_t>(row.character);
  }
}

TEST(EditCharacters, LatinAndCyrillicThroughTheHostsTextEvents) {
  EditBench bench;
  AnimationCore host("no_such_scene", "");
  host.GetRoot()->AddChildLast(&bench.parent.root);
  host.GetRoot()->UpdateColorTree();
  host.KeyChar(L'I');
  host.KeyChar(L'\x0432');  // в
  host.KeyChar(L'\x0430');  // а
  host.KeyChar(L'n');
  EXPECT_EQ(bench.edit->mText, L"I\x0432\x0430n");
  // The index names the character just before the caret, so after four characters it is 3 and the
  // offset is 4 * 10 = 40.
  EXPECT_EQ(bench.edit->mCaretIndex, 3);
  EXPECT_EQ(bench.edit->mCaretOffset, 40);
  host.KeyDown(SceneEdit::kKeyBackspace);
  EXPECT_EQ(bench.edit->mText, L"I\x0432\x0430");
  // The parent's root is a member of the bench, while the host is declared later and so destroyed
  // first. Detaching it here keeps it out of the host's tree when the host goes.
  host.GetRoot()->DetachChild(&bench.parent.root);
}

TEST(EditCharacters, TheLimitRefusesAndBackspaceMakesRoom) {
  EditBench bench;
  bench.edit->SetAttribute("_iNumChar", "10");
  bench.Type(L"abcdefghijk");
  // The eleventh character, k, is dropped and the first ten stay as they were.
  EXPECT_EQ(bench.edit->mText, L"abcdefghij");
  bench.edit->KeyDown(SceneEdit::kKeyBackspace);
  bench.Type(L"xy");
  // Backspace leaves nine characters, so x fills the tenth place and y is refused.
  EXPECT_EQ(bench.edit->mText, L"abcdefghix");
  // Only the leading digits count.
  bench.edit->SetAttribute("_iNumChar", "3chars");
  EXPECT_EQ(bench.edit->mMaxCharacters, 3);
  bench.edit->SetAttribute("_iNumChar", "none");
  // Text without leading digits gives 0 and does not keep the earlier limit of 3.
  EXPECT_EQ(bench.edit->mMaxCharacters, 0);
}

TEST(EditKeys, HomeThenTypingInsertsAtTheStart) {
  EditBench bench;
  bench.Type(L"abc");
  bench.edit->KeyDown(SceneEdit::kKeyHome);
  bench.Type(L"x");
  EXPECT_EQ(bench.edit->mText, L"xabc");
  // Home sets the index to -1, before all characters. The insertion goes to index 0 and the caret
  // moves onto it, which puts its offset at 10.
  EXPECT_EQ(bench.edit->mCaretIndex, 0);
  EXPECT_EQ(bench.edit->mCaretOffset, 10);
}

TEST(EditKeys, EveryKeyAtBothEnds) {
  struct Row {
    const char* what;
    // The value -1 stands for the place before the first character. With "abc" the valid range is
    // therefore -1 to 2, and the rows check that no key leaves it.
    int32_t before;  // caret index before the key
    int32_t key;
    std::wstring text;
    int32_t caret;
  };
  const Row rows[] = {
      {"backspace at the start", -1, SceneEdit::kKeyBackspace, L"abc", -1},
      {"backspace in the middle", 1, SceneEdit::kKeyBackspace, L"ac", 0},
      {"delete at the end", 2, SceneEdit::kKeyDelete, L"abc", 2},
      {"delete at the start", -1, SceneEdit::kKeyDelete, L"bc", -1},
      {"left at the start", -1, SceneEdit::kKeyLeft, L"abc", -1},
      {"right at the end", 2, SceneEdit::kKeyRight, L"abc", 2},
      {"right", 0, SceneEdit::kKeyRight, L"abc", 1},
      {"end", -1, SceneEdit::kKeyEnd, L"abc", 2},
      {"home", 2, SceneEdit::kKeyHome, L"abc", -1},
      {"another key", 1, 65, L"abc", 1},
  };
  for (const Row& row : rows) {
    EditBench bench;
    bench.edit->SetText(L"abc");
    bench.edit->KeyDown(SceneEdit::kKeyHome);
    // Home gives a known start at -1, then Right is pressed before + 1 times. For before = 1 that
    // is two presses, -1 to 0 to 1.
    for (int i = -1; i < row.before; ++i) bench.edit->KeyDown(SceneEdit::kKeyRight);
    bench.edit->KeyDown(row.key);
    EXPECT_EQ(bench.edit->mText, row.text) << row.what;
    EXPECT_EQ(bench.edit->mCaretIndex, row.caret) << row.what;
    EXPECT_EQ(bench.edit->mCaretOffset, (row.caret + 1) * 10) << row.what;
  }
}

TEST(EditKeys, SetTextPutsTheCaretAtTheEnd) {
  EditBench bench;
  bench.edit->SetText(L"abcd");
  EXPECT_EQ(bench.edit->mCaretIndex, 3);
  EXPECT_EQ(bench.edit->mCaretOffset, 40);
  bench.edit->SetText(L"");
  // Empty text has no character to stand after, so the end and the start are the same place, -1.
  EXPECT_EQ(bench.edit->mCaretIndex, -1);
  EXPECT_EQ(bench.edit->mCaretOffset, 0);
}

TEST(EditKeys, TextReplacedByItsOwnerKeepsTheCaretInside) {
  EditBench bench;
  bench.edit->SetText(L"abcdef");
  // Writing mText directly bypasses SetText and leaves the caret index at 5, past the two
  // characters now there. The key handler has to bring it back to 1 before deleting, so b goes and
  // the caret ends at 0.
  bench.edit->mText = L"ab";
  bench.edit->KeyDown(SceneEdit::kKeyBackspace);
  EXPECT_EQ(bench.edit->mText, L"a");
  EXPECT_EQ(bench.edit->mCaretIndex, 0);
  // Again the index is stale, this time with no characters at all. Left must not read or step
  // outside the empty text, and the next character must go in at index 0.
  bench.edit->mText.clear();
  bench.edit->KeyDown(SceneEdit::kKeyLeft);
  bench.edit->KeyChar(L'z');
  EXPECT_EQ(bench.edit->mText, L"z");
  EXPECT_EQ(bench.edit->mCaretIndex, 0);
}

TEST(EditKeys, WithoutAFontTheCaretMovesByIndex) {
  EditBench bench;
  // Without a font there are no widths to add up, so the offset stays 0 while the index and the
  // editing go on working.
  bench.edit->mFont = nullptr;
  bench.Type(L"ab");
  bench.edit->KeyDown(SceneEdit::kKeyLeft);
  EXPECT_EQ(bench.edit->mCaretIndex, 0);
  EXPECT_EQ(bench.edit->mCaretOffset, 0);
  bench.edit->KeyDown(SceneEdit::kKeyBackspace);
  EXPECT_EQ(bench.edit->mText, L"b");
}

TEST(EditMouse, DraggingPlacesTheCaretBetweenCharacters) {
  EditBench bench;
  SceneEdit& e = *bench.edit;
  e.SetText(L"abcdef");
  // The return value says the press was taken, not that it hit the field: only a press inside the
  // box starts a drag.
  EXPECT_TRUE(e.MouseDown(300, 200, 1));  // outside, still taken
  EXPECT_FALSE(e.mDragging);
  EXPECT_TRUE(e.MouseDown(160, 60, 1));
  EXPECT_TRUE(e.mDragging);
  // A press without movement leaves the caret alone.
  EXPECT_EQ(e.mCaretIndex, 5);
  struct Row {
    int32_t x;
    int32_t caret;
  };
  // Characters span 100-110, 110-120, ...: the nearer gap wins, a middle goes after.
  for (const Row& row : {Row{123, 1}, Row{127, 2}, Row{125, 2}, Row{101, -1}, Row{159, 5}, Row{170, 5}}) {
    // For x = 123 the pointer is 23 pixels in, inside the character from 120 to 130. The gap at
    // 120 is nearer, giving index 1, while 127 is nearer to 130 and gives 2. At 170 the text has
    // already ended, so the caret stays after the last character.
    e.MouseMove(row.x, 60);
    EXPECT_EQ(e.mCaretIndex, row.caret) << row.x;
    EXPECT_EQ(e.mCaretOffset, (row.caret + 1) * 10) << row.x;
  }
  // The release ends the drag but returns false, unlike the press.
  EXPECT_FALSE(e.MouseUp(170, 60, 1));
  EXPECT_FALSE(e.mDragging);
  e.MouseMove(125, 60);
  EXPECT_EQ(e.mCaretIndex, 5);
}

TEST(EditMouse, DraggingPastTheStartPutsTheCaretFirst) {
  EditBench bench;
  SceneEdit& e = *bench.edit;
  e.SetText(L"abcdef");
  ASSERT_TRUE(e.MouseDown(140, 60, 1));
  // 135 is the middle of the character from 130 to 140, so the caret goes after it, to index 3.
  e.MouseMove(135, 60);
  EXPECT_EQ(e.mCaretIndex, 3);
  e.MouseMove(60, 60);
  EXPECT_EQ(e.mCaretIndex, -1);
  EXPECT_EQ(e.mCaretOffset, 0);
  // x = 60 lies left of the box, which starts at 100. Leaving on that side ends the drag without
  // any release.
  EXPECT_FALSE(e.mDragging);
}

TEST(EditBlink, HalfASecondShownHalfASecondHidden) {
  EditBench bench;
  SceneEdit& e = *bench.edit;
  EXPECT_TRUE(e.mCaretShown);
  std::vector<int> flips;
  for (int tick = 1; tick <= 120; ++tick) {
    const bool before = e.mCaretShown;
    e.Update(0.01f);
    if (e.mCaretShown != before) flips.push_back(tick);
  }
  // Flips fall near updates 50 and 100, and a third would come near 150, so 120 updates see
  // exactly two. The margin of one update allows for rounding in the repeated subtraction of 0.01.
  ASSERT_EQ(flips.size(), 2u);
  EXPECT_NEAR(flips[0], 50, 1);
  EXPECT_NEAR(flips[1] - flips[0], 50, 1);
  EXPECT_TRUE(e.mCaretShown);
  // Typing shows the caret and restarts the phase.
  while (e.mCaretShown) e.Update(0.01f);
  e.KeyChar(L'a');
  EXPECT_TRUE(e.mCaretShown);
  EXPECT_FLOAT_EQ(e.mBlinkCountdown, 0.5f);
}

// The field tells how many updates leave the caret as it is: exactly the
// updates before the next flip, for steps that divide the period and steps
// that do not, and nothing due when it does not blink.
TEST(EditBlink, TheCaretTellsExactlyWhenItFlipsNext) {
  const struct {
    float period;
    float step;
  } cases[] = {{0.5f, 0.01f}, {0.25f, 0.01f}, {0.5f, 0.03f}, {0.1f, 0.1f}, {1.0f, 0.007f}};
  for (const auto& c : cases) {
    EditBench bench;
    SceneEdit& e = *bench.edit;
    e.mBlinkPeriod = c.period;
    e.mBlinkCountdown = c.period;
    e.mBlinkStep = c.step;
    // The first update places the field: it may change the picture.
    EXPECT_EQ(e.UpdatesUntilChange(), kChangeNext);
    e.Update(0.01f);
    // The placing update may already have used part of the countdown, so it is filled again to
    // start from a whole period.
    e.mBlinkCountdown = c.period;
    int flips = 0;
    for (int update = 0; update < 400; ++update) {
      // With a period of 0.5 and a step of 0.01, about 49 updates keep the caret and the 50th
      // flips it. With 0.1 and 0.1 the very next update flips it, so the answer is 0.
      const int32_t told = e.UpdatesUntilChange();
      ASSERT_GE(told, 0) << c.period << "/" << c.step;
      // Told n: n updates keep the caret, the one after flips it.
      for (int32_t i = 0; i <= told; ++i, ++update) {
        const bool before = e.mCaretShown;
        e.Update(0.01f);
        ASSERT_EQ(e.mCaretShown != before, i == told) << c.period << "/" << c.step << " update " << update;
      }
      ++flips;
    }
    // The slowest case, 1.0 with steps of 0.007, needs about 143 updates for a flip and still gets
    // three rounds started within the 400.
    EXPECT_GT(flips, 2) << c.period << "/" << c.step;
  }
  EditBench still;
  still.edit->mBlinkPeriod = 0.0f;
  // One update gets the placing out of the way, since before it the field would report a change as
  // next whatever its period.
  still.edit->Update(0.01f);
  EXPECT_EQ(still.edit->UpdatesUntilChange(), kNoChangeDue);
}

TEST(EditAttributes, TextIsATextKeyAndTheCaretIsAsHighAsTheBox) {
  TextTableFake texts;
  texts.texts["name_default"] = L"Player";
  EditBench bench;
  EXPECT_TRUE(bench.edit->SetAttribute("text", "name_default"));
  EXPECT_EQ(bench.edit->mText, L"Player");
  EXPECT_TRUE(bench.edit->SetAttribute("delta_x", "4"));
  EXPECT_FALSE(bench.edit->SetAttribute("text_align", "left"));
  // 30 is the height of the bench's box, from 0 to 30.
  EXPECT_EQ(bench.edit->mCaretHeight, 30);
}

}  // namespace edit_test
}  // namespace Orvo::test
