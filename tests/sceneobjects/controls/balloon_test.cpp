// The speech balloon: its text sequence advancing on clicks with the close
// and message-finished events, cycling and staying, clicks while it fades,
// the saved index, modal layers, placement at a scene point, attributes; and
// the tutorial balloon's check box and frame.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "scene/host/AnimationCore.h"
#include "scene/services/GameScreenServices.h"
#include "sceneobjects/balloons/SceneBaloon.h"
#include "sceneobjects/balloons/SceneTutorialBaloon.h"
#include "sceneobjects/controls/SceneCheckBox.h"
#include "sceneobjects/drawables/SceneText.h"

namespace Orvo::test {
namespace balloon_test {

// A host with an empty scene, a balloon "talk" of the class in its root
// showing the texts hello_0 .. hello_2, and probes for the events in the
// balloon (`own`) and beside it in the root (`scene`).
template <typename Balloon>
struct BalloonBench {
  BalloonBench() : host("no_such_scene", "") {
    texts.texts = {{"hello_0", L"zero"}, {"hello_1", L"one"}, {"hello_2", L"two"}};
    balloon = new Balloon(&host, true);
    balloon->mId = "talk";
    // Only corners 1 to 3 are set; corner 0 keeps its default. Together they describe a box 100
    // wide and 40 high.
    auto* key = AddKey<SceneTextKey>(*balloon, 0);
    key->mQuad.mCorners[1] = FloatPoint{100, 0};
    key->mQuad.mCorners[2] = FloatPoint{100, 40};
    key->mQuad.mCorners[3] = FloatPoint{0, 40};
    balloon->mFont = &font;
    balloon->AddChildLast(new EventProbe(&own));
    host.GetRoot()->AddChildLast(balloon);
    host.GetRoot()->AddChildLast(new EventProbe(&scene));
    // Text keys are the prefix, an underscore and the index, so "hello" with index 1 looks up
    // "hello_1".
    balloon->SetAttribute("_sTextPrefix", "hello");
  }
  // Called after a test has set its attributes and properties, since loading and initialising act
  // on them: a modal balloon is on the layer list afterwards, and a saved index picks the first
  // text. The first key is applied before either step.
  void Start() {
    ShowFirstKey(*host.GetRoot());
    balloon->OnLoaded();
    host.GetRoot()->InitTree();
  }
  // Goes through the host, so the press takes the normal route to the balloon. (50, 20) is the
  // middle of the box set up in the constructor.
  void Click() { host.MouseDown(50, 20, 1); }

  // Member order matters: the text table and the font come before the host, so they exist before
  // the balloon is built and are destroyed only after the host.
  TextTableFake texts;
  FixedWidthFont font{8, 16};
  AnimationCore host;
  Balloon* balloon = nullptr;
  std::vector<std::string> own;
  std::vector<std::string> scene;
};

TEST(BalloonSequence, ClicksShowTheTextsThenItFadesAndReportsTheEnd) {
  BalloonBench<SceneBaloon> bench;
  bench.Start();
  SceneBaloon& b = *bench.balloon;
  EXPECT_EQ(b.mText, L"zero");
  bench.Click();
  EXPECT_EQ(b.mText, L"one");
  // The index is also kept as a property, the same one a saved state sets before the start.
  EXPECT_EQ(GetProperty(b, "_iIndex"), "1");
  bench.Click();
  EXPECT_EQ(b.mText, L"two");
  EXPECT_TRUE(bench.own.empty());
  // The third click finds no text after index 2 and ends the sequence. The index goes back to 0 at
  // once, but the last text stays, so the wording does not change during the fade.
  bench.Click();
  EXPECT_NE(b.mCurrentEffect, nullptr);
  EXPECT_EQ(b.mText, L"two");
  EXPECT_EQ(GetProperty(b, "_iIndex"), "0");
  // The close event carries the balloon's id and reaches only the probe inside it. The finished
  // event carries the text prefix and reaches both probes. Comparing the whole list also fixes
  // their order.
  EXPECT_EQ(bench.own, (std::vector<std::string>{"4 talk", "8 hello"}));
  EXPECT_EQ(bench.scene, (std::vector<std::string>{"8 hello"}));
  // Clicks on a balloon that is fading do nothing.
  b.Advance();
  EXPECT_EQ(bench.scene.size(), 1u);
}

TEST(BalloonSequence, EndingWithoutAutoFade) {
  struct Row {
    const char* cycle;
    std::wstring textAfterEnd;
    int32_t indexAfterEnd;
  };
  // With cycling the third click wraps from index 2 to 0 and shows "zero" again; without it the
  // balloon stays at index 2 with "two".
  for (const Row& row : {Row{"1", L"zero", 0}, Row{"0", L"two", 2}}) {
    BalloonBench<SceneBaloon> bench;
    bench.balloon->SetAttribute("_bAutoFade", "false");
    bench.balloon->SetAttribute("_bCycleText", row.cycle);
    bench.Start();
    for (int i = 0; i < 3; ++i) bench.Click();
    EXPECT_EQ(bench.balloon->mText, row.textAfterEnd) << row.cycle;
    EXPECT_EQ(bench.balloon->mIndex, row.indexAfterEnd) << row.cycle;
    EXPECT_EQ(bench.balloon->mCurrentEffect, nullptr);
    EXPECT_EQ(bench.scene, (std::vector<std::string>{"8 hello"})) << row.cycle;
    // There is no "4 talk" here: the close event comes with the fade, which is switched off.
    EXPECT_EQ(bench.own, (std::vector<std::string>{"8 hello"})) << row.cycle;
    // The end is reported again on every further click at the end.
    if (row.textAfterEnd == L"two") {
      // Only the row without cycling gets here, as the other one is back at its first text and no
      // longer at the end.
      bench.Click();
      EXPECT_EQ(bench.scene.size(), 2u);
    }
  }
}

TEST(BalloonSequence, SavedIndexAndMissingTexts) {
  BalloonBench<SceneBaloon> bench;
  bench.balloon->SetProperty("_iIndex", "2");
  bench.Start();
  EXPECT_EQ(bench.balloon->mText, L"two");
  // A prefix without a text 0 keeps the text shown.
  bench.balloon->SetTextPrefix("nothing");
  // The table answers an unknown key with an empty string, so "nothing_0" counts as missing. The
  // index is reset to 0 all the same, and from here on text and index no longer match.
  EXPECT_EQ(bench.balloon->mText, L"two");
  EXPECT_EQ(bench.balloon->mIndex, 0);
}

TEST(BalloonModal, TakesEveryPressUntilHidden) {
  BalloonBench<SceneBaloon> bench;
  bench.balloon->SetAttribute("_bModal", "true");
  bench.Start();
  ASSERT_EQ(bench.host.GetLayers(), (std::vector<SceneObject*>{bench.balloon}));
  // A press far from the balloon still advances it.
  bench.host.MouseDown(900, 900, 1);
  EXPECT_EQ(bench.balloon->mText, L"one");
  bench.balloon->SetVisible(false);
  EXPECT_TRUE(bench.host.GetLayers().empty());
  // Hiding a balloon that is already hidden must leave the layer list as it is; showing it again
  // then enters it exactly once.
  bench.balloon->SetVisible(false);
  EXPECT_TRUE(bench.host.GetLayers().empty());
  bench.balloon->SetVisible(true);
  EXPECT_EQ(bench.host.GetLayers().size(), 1u);
}

TEST(BalloonModal, ModelessLetsThePressGoOn) {
  BalloonBench<SceneBaloon> bench;
  bench.Start();
  EXPECT_FALSE(bench.balloon->MouseDown(50, 20, 1));
  EXPECT_FALSE(bench.balloon->MouseDownCapture(50, 20, 1));
  // The same press was offered through both entry points and both let it go on, yet the text moved
  // by a single step. Had both advanced the balloon, "two" would be showing.
  EXPECT_EQ(bench.balloon->mText, L"one");
  EXPECT_TRUE(bench.host.GetLayers().empty());
}

TEST(BalloonAttributes, FlagsAndValues) {
  struct Row {
    const char* name;
    const char* value;
    bool modal, cycle, autoFade;
  };
  // The flags start as modal off, cycling on and fading on, and each row changes one of them. A
  // nonzero number or "true" switches a flag on, other words switch it off: "yes" turns cycling
  // off, although its default is on.
  const Row rows[] = {
      {"_bModal", "1", true, true, true},      {"_bModal", "7", true, true, true},
      {"_bModal", "x", false, true, true},     {"_bCycleText", "yes", false, false, true},
      {"_bAutoFade", "0", false, true, false}, {"_bAutoFade", "true", false, true, true},
  };
  for (const Row& row : rows) {
    SceneBaloon b(nullptr, true);
    // The result tells that the name is known, not that the value made sense: "x" is accepted as
    // well.
    EXPECT_TRUE(b.SetAttribute(row.name, row.value));
    EXPECT_EQ(b.mModal, row.modal) << row.name << "=" << row.value;
    EXPECT_EQ(b.mCycle, row.cycle) << row.name << "=" << row.value;
    EXPECT_EQ(b.mAutoFade, row.autoFade) << row.name << "=" << row.value;
  }
}

TEST(BalloonPlacement, ShowAtPutsTheOriginOnTheScenePoint) {
  BalloonBench<SceneBaloon> bench;
  auto* holder = new SceneObject(&bench.host, true);
  holder->mId = "holder";
  // The offset parent makes local and world positions differ. To appear at (150, 80) under a
  // holder at (100, 50), the balloon needs the local position (50, 30).
  holder->mBaseTransform.mPosition = ScenePoint(100, 50);
  bench.host.GetRoot()->AddChildLast(holder);
  // Detaching hands the balloon back without destroying it, and it has to leave the root before
  // the holder takes it.
  bench.host.GetRoot()->DetachChild(bench.balloon);
  holder->AddChildLast(bench.balloon);
  bench.Start();
  SceneQuad box;
  box.SetCentered(120, 30);
  bench.balloon->ShowAt("hello", ScenePoint(150, 80), box);
  const ScenePoint origin = bench.balloon->GetWorldOrigin();
  EXPECT_FLOAT_EQ(origin.mX, 150.0f);
  EXPECT_FLOAT_EQ(origin.mY, 80.0f);
  // The width of the box passed in becomes the wrap width.
  EXPECT_EQ(bench.balloon->mMaxWidth, 120);
  EXPECT_EQ(bench.balloon->mText, L"zero");
}

// The game screen hands out the screen that tutorial toggles report to.
class TutorialScreen : public GameScreenServices {
 public:
  // Registered for its own lifetime, like the text table, so only one may be alive at a time.
  TutorialScreen() { SetGameScreen(this); }
  ~TutorialScreen() override { SetGameScreen(nullptr); }
  InterListener* GetInterListener() override { return &report; }
  ReportLog report;
};

TEST(TutorialBalloon, WithoutTheFlagNoCheckBox) {
  BalloonBench<SceneTutorialBaloon> bench;
  bench.Start();
  EXPECT_EQ(bench.balloon->mCheckBox, nullptr);
  // The one child is the event probe added by the bench.
  EXPECT_EQ(bench.balloon->ChildCount(), 1u);
}

TEST(TutorialBalloon, CheckBoxShowsAndSwitchesTheTutorialSetting) {
  for (const bool showTutorials : {true, false}) {
    ScopedGameCache cache;
    cache.host.images["tut.png"] = MakeStrip(2, 12, 12);
    cache.Load("<Image id=\"IMAGE_TUT_CHECKBOX\" path=\"tut.png\" cols=\"2\"/>");
    // Declared before the bench, so it is still registered while the bench is torn down.
    TutorialScreen screen;
    BalloonBench<SceneTutorialBaloon> bench;
    bench.texts.showTutorials = showTutorials;
    bench.texts.texts["tutorial_check"] = L"Hide tips";
    bench.balloon->SetProperty("_bCheckButton", "1");
    bench.Start();
    SceneTutorialBaloon& b = *bench.balloon;
    ASSERT_NE(b.mCheckBox, nullptr);
    ASSERT_NE(b.mLabel, nullptr);
    EXPECT_EQ(b.mCheckBox->mId, "tut_check_talk");
    EXPECT_EQ(b.mLabel->mId, "tut_texttalk");
    EXPECT_EQ(b.mLabel->mText, L"Hide tips");
    // The box says "Hide tips", so its tick is the opposite of the setting: tutorials on means
    // unchecked.
    EXPECT_EQ(b.mCheckBox->IsChecked(), !showTutorials);
    // 15 pixels below the box, flanking its centre by half the 12-pixel box
    // (the label font is missing, so the label measures 0).
    const float cx = (b.mQuad.mCorners[0].mX + b.mQuad.mCorners[2].mX) * 0.5f;
    EXPECT_FLOAT_EQ(b.mCheckBox->mAnimatedTransform.mPosition.mX, cx - 6.0f);
    EXPECT_FLOAT_EQ(b.mCheckBox->mAnimatedTransform.mPosition.mY, b.mQuad.mCorners[2].mY + 15.0f);
    EXPECT_FLOAT_EQ(b.mLabel->mAnimatedTransform.mPosition.mX, cx + 6.0f);
    EXPECT_EQ(b.mCheckBox->mStateCells[2], 2);
    const ScenePoint box = b.mCheckBox->GetWorldOrigin();
    // The release alone toggles the box; no press or hover comes first. With tutorials on it goes
    // from unchecked to checked and reports 1, otherwise it reports 0. The change is reported
    // before the use.
    EXPECT_TRUE(b.mCheckBox->MouseUp(static_cast<int32_t>(box.mX), static_cast<int32_t>(box.mY), 1));
    EXPECT_EQ(screen.report.lines,
              (std::vector<std::string>{std::string("check tut_check_talk ") + (showTutorials ? "1" : "0"),
                                        "used tut_check_talk"}));
  }
}

TEST(TutorialBalloon, SwallowsPressesOnItsFrame) {
  BalloonBench<SceneTutorialBaloon> bench;
  bench.balloon->SetAttribute("_iMarginX", "10");
  bench.balloon->SetAttribute("_iMarginY", "5");
  bench.balloon->SetAttribute("_bAutoFade", "0");
  // Every text fits the same 100-pixel box.
  bench.balloon->SetAttribute("iMaxWidth", "100");
  bench.Start();
  SceneTutorialBaloon& b = *bench.balloon;
  // The edges are read once, before the presses below. Were the box to change size with its text,
  // these numbers would no longer fit it.
  const FloatPoint* q = b.mQuad.mCorners;
  const int32_t left = static_cast<int32_t>(q[0].mX);
  const int32_t top = static_cast<int32_t>(q[0].mY);
  const int32_t right = static_cast<int32_t>(q[2].mX);
  const int32_t bottom = static_cast<int32_t>(q[2].mY);
  ASSERT_EQ(right - left, 100);
  // The frame reaches 10 pixels sideways and 5 up and down. 5 left of the box and 3 above it are
  // therefore inside, while 15 left and 10 below are outside and the press is passed on.
  EXPECT_TRUE(b.DispatchMouseDown(left - 5, 0, 1));
  EXPECT_TRUE(b.DispatchMouseDown(0, top - 3, 1));
  EXPECT_FALSE(b.DispatchMouseDown(left - 15, 0, 1));
  EXPECT_FALSE(b.DispatchMouseDown(0, bottom + 10, 1));
  EXPECT_TRUE(b.HitTestMargins(right + 5, bottom, 1));
  b.SetVisible(false);
  // A hidden balloon must not swallow presses, not even at its own origin.
  EXPECT_FALSE(b.DispatchMouseDown(0, 0, 1));
}

}  // namespace balloon_test
}  // namespace Orvo::test
