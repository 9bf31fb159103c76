// The mask: paint lands only where the brush is opaque, the body is not
// transparent and every placed stencil under the brush is open; stencils
// turn a quarter at a time and fit only the places of their turns; stencils
// 2 and 3 block each other off their first places; the brush is dipped,
// reloaded and put back; 76817 matching pixels win; a 200 px brush and a
// short "mask_test" read and write nothing outside; a scene short of
// "mask_test" or of a stencil is inert but skips; the solver wins; a skip
// and a visit to a won game show the mask painted, the tools put away.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "app/AppBase.h"
#include "core/util/Format.h"
#include "minigames/common/Placement.h"
#include "minigames/fitting/MaskMiniGame.h"
#include "render/graphics/Graphics.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/model/SceneObject.h"
#include "sceneobjects/drawables/SceneSprite.h"
#include "tests/minigames/harness/ActiveGameTest.h"
#include "tests/minigames/harness/Fixtures.h"
#include "tests/minigames/harness/Solvers.h"
#include "core/util/StringUtils.h"
#include "scene/util/DebugConsole.h"

namespace Orvo {
namespace {

// The debug console, installed for a test's length.
class LoggedLines {
 public:
  LoggedLines() { gDebugConsole = &mConsole; }
  ~LoggedLines() { gDebugConsole = nullptr; }
  LoggedLines(const LoggedLines&) = delete;
  LoggedLines& operator=(const LoggedLines&) = delete;
  bool Contains(const std::string& part) const {
    for (const DebugConsoleLine& line : mConsole.GetLines())
      if (WideToString(line.text).find(part) != std::string::npos) return true;
    return false;
  }
  bool HasLine(const std::string& text) const {
    for (const DebugConsoleLine& line : mConsole.GetLines())
      if (WideToString(line.text) == text) return true;
    return false;
  }

 private:
  DebugConsole mConsole;
};

constexpr uint32_t kRed = MaskMiniGame::kBrushColors[1];
constexpr uint32_t kClean = MaskMiniGame::kCleanPixel;
// The fixture's body pixel (0, 0) lies under this screen point.
constexpr int kBodyLeft = 145;
constexpr int kBodyTop = 254;
constexpr int kBodyW = 311;
constexpr int kBodyH = 260;

// The exact length between two points.
float Gap(const ScenePoint& a, const ScenePoint& b) { return std::hypot(a.mX - b.mX, a.mY - b.mY); }

class MaskTest : public mgtest::ActiveGameTest<MaskMiniGame> {
 protected:
  void SetUp() override {
    gApp->mWidth = 1024;
    gApp->mHeight = 768;
  }
  SceneObject* Stencil(int i) { return host.Find(FormatString("stencil_%d", i)); }
  SceneObject* Overlay(int i) { return host.Find(FormatString("stencil_a_%d", i)); }
  SceneObject* Place(int i, int j) { return host.Find(FormatString("pos_%d_%d", i, j)); }
  SceneObject* Brush(int i) { return host.Find(FormatString("brush_%d", i)); }
  void ClickAt(const ScenePoint& p) { host.Click(p.mX, p.mY); }
  void ClickObject(SceneObject* object) { ClickAt(mgtest::MiniGameHost::CentreOf(*object)); }

  // Takes stencil i from where it lies (away from the rotate button) and
  // drops it with its origin on the point.
  void Lay(int i, const ScenePoint& at) {
    const ScenePoint origin = Stencil(i)->GetWorldOrigin();
    ClickAt(ScenePoint(origin.mX + 40, origin.mY + 40));
    ASSERT_TRUE(game->IsCarrying()) << i;
    ASSERT_EQ(game->GetSelectedStencil(), i);
    host.MouseMove(at.mX + 40, at.mY + 40);
    ClickAt(ScenePoint(at.mX + 40, at.mY + 40));
    ASSERT_FALSE(game->IsCarrying());
  }
  void LayOn(int i, int place) { Lay(i, Place(i, place)->GetWorldOrigin()); }
  // Turns stencil i in its tray by the rotate button over its middle.
  void Turn(int i) {
    ClickAt(Stencil(i)->GetWorldOrigin());
    ASSERT_FALSE(game->IsCarrying());
  }
  // Takes the brush from the table and dips it in jar j.
  void TakeBrush(int jar) {
    ClickObject(host.Find("brushOnTable"));
    ASSERT_EQ(game->GetHeldBrush(), 0);
    ClickObject(host.Find(FormatString("jar_%d", jar)));
    ASSERT_EQ(game->GetHeldBrush(), jar + 1);
  }
  // A click away from everything: a carried brush goes back to the table.
  void PutBrushBack() {
    ClickAt(ScenePoint(500, 100));
    ASSERT_EQ(game->GetHeldBrush(), -1);
  }
  // One click of the loaded brush, its stroke ended by the release.
  void Dab(float x, float y) {
    host.MouseMove(x, y);
    host.Click(x, y);
  }
  uint32_t CanvasAt(int sx, int sy) {
    const MemoryImage* canvas = game->GetCanvas();
    return canvas->PeekBits()[(sy - kBodyTop) * canvas->GetWidth() + (sx - kBodyLeft)];
  }
  // The screen rectangle [x0, x1) x [y0, y1) holds the colour and nothing
  // else of the canvas does.
  void ExpectPaintedExactly(int x0, int y0, int x1, int y1, uint32_t colour, const char* what) {
    int wrong = 0;
    for (int sy = kBodyTop; sy < kBodyTop + kBodyH; ++sy)
      for (int sx = kBodyLeft; sx < kBodyLeft + kBodyW; ++sx) {
        const bool inside = sx >= x0 && sx < x1 && sy >= y0 && sy < y1;
        if (CanvasAt(sx, sy) != (inside ? colour : kClean)) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << what;
  }
  int CountCanvas(uint32_t colour) {
    const MemoryImage* canvas = game->GetCanvas();
    int count = 0;
    for (size_t i = 0; i < canvas->GetPixelCount(); ++i) count += canvas->PeekBits()[i] == colour ? 1 : 0;
    return count;
  }
  MemoryImage* ImageOf(const std::string& id) { return AsMemoryImage(dynamic_cast<SceneSprite*>(host.Find(id))->mImage); }
};

TEST_F(MaskTest, StartsWithACleanCanvasOfTheBodysSizeAndEverythingInPlace) {
  EnterActive(mgtest::MaskFixture());
  ASSERT_TRUE(game->IsReady());
  ASSERT_NE(game->GetCanvas(), nullptr);
  EXPECT_EQ(game->GetCanvas()->GetWidth(), kBodyW);
  EXPECT_EQ(game->GetCanvas()->GetHeight(), kBodyH);
  EXPECT_EQ(CountCanvas(kClean), kBodyW * kBodyH);
  ASSERT_EQ(game->GetStencils().size(), 4u);
  for (const MaskStencil& s : game->GetStencils()) {
    EXPECT_TRUE(s.atHome);
    EXPECT_EQ(s.layer, 0);
    ASSERT_EQ(s.places.size(), 2u);
  }
  EXPECT_EQ(game->GetStencils()[0].places[1].requiredTurns, 2);
  EXPECT_EQ(game->GetStencils()[2].places[1].requiredTurns, 0);
  for (int b = 0; b < 5; ++b) EXPECT_FALSE(Brush(b)->IsEffectivelyVisible()) << b;
  EXPECT_FALSE(host.Find("rotate")->IsEffectivelyVisible());
  EXPECT_TRUE(host.Find("brushOnTable")->IsEffectivelyVisible());
}

TEST_F(MaskTest, PaintLandsOnlyThroughOpenStencilPixelsOnTheBodyUnderTheOpaqueBrush) {
  EnterActive(mgtest::MaskFixture());
  TakeBrush(0);
  // No stencil on the body: nothing is painted and the brush goes back.
  Dab(260, 330);
  EXPECT_EQ(game->GetHeldBrush(), -1);
  EXPECT_EQ(CountCanvas(kClean), kBodyW * kBodyH);
  // Stencil 0 on the middle is open at screen x 230..369, y 314..453.
  LayOn(0, 0);
  TakeBrush(0);
  Dab(260, 340);
  EXPECT_EQ(game->GetHeldBrush(), 1);
  ExpectPaintedExactly(245, 325, 275, 355, kRed, "wholly open");
  game->ClearCanvas();
  // Across the stencil's closed border on the left.
  Dab(230, 400);
  ExpectPaintedExactly(230, 385, 245, 415, kRed, "half on the border");
  game->ClearCanvas();
  // Across the body's transparent band at screen x 285..304.
  Dab(295, 400);
  int wrong = 0;
  for (int sy = 385; sy < 415; ++sy)
    for (int sx = 280; sx < 310; ++sx)
      wrong += CanvasAt(sx, sy) != (sx >= 285 && sx < 305 ? kClean : kRed) ? 1 : 0;
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(CountCanvas(kRed), 10 * 30);
  game->ClearCanvas();
  // A brush whose left half is transparent paints only its right half.
  MemoryImage* tip = ImageOf("brush_template");
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 15; ++x) tip->GetBits()[y * 30 + x] = 0x00FFFFFFu;
  tip->BitsChanged();
  Dab(330, 420);
  ExpectPaintedExactly(330, 405, 345, 435, kRed, "half transparent brush");
}

TEST_F(MaskTest, TwoStencilsLetPaintThroughOnlyWhereBothAreOpen) {
  EnterActive(mgtest::MaskFixture());
  // Stencil 0 open at x 230..369; stencil 1 (open in its left half) over
  // it, open at x < 300.
  LayOn(0, 0);
  LayOn(1, 0);
  EXPECT_EQ(game->GetStencils()[0].layer, 1);
  EXPECT_EQ(game->GetStencils()[1].layer, 2);
  TakeBrush(1);
  const uint32_t green = MaskMiniGame::kBrushColors[2];
  // Under both, open in 1 and closed in 0 on the left of x 230.
  Dab(240, 340);
  ExpectPaintedExactly(230, 325, 255, 355, green, "both open only right of the border");
  game->ClearCanvas();
  // Over stencil 1's closed half: touched, so the brush stays, but nothing.
  Dab(330, 340);
  EXPECT_EQ(game->GetHeldBrush(), 2);
  EXPECT_EQ(CountCanvas(kClean), kBodyW * kBodyH);
  // Straddling stencil 1's edge at x 300: only its open side.
  Dab(310, 420);
  ExpectPaintedExactly(305, 405, 300, 435, green, "nothing: right of the band is closed in 1");
  game->ClearCanvas();
  Dab(275, 420);
  ExpectPaintedExactly(260, 405, 285, 435, green, "left of the band, open in both");
}

TEST_F(MaskTest, TurnsFitOnlyThePlacesThatAskForThemAndFourRestoreTheHomeAngle) {
  EnterActive(mgtest::MaskFixture());
  const ScenePoint home = Stencil(0)->GetWorldOrigin();
  host.ClearSounds();
  // The rotate button shows over a hovered stencil in its tray.
  host.MouseMove(home.mX + 30, home.mY + 30);
  EXPECT_TRUE(host.Find("rotate")->IsEffectivelyVisible());
  EXPECT_LT(Gap(host.Find("rotate")->GetWorldOrigin(), home), 1e-3f);
  // One quarter turn: neither the plain place nor the "PI" one fits.
  Turn(0);
  EXPECT_EQ(game->GetStencils()[0].turns, 1);
  EXPECT_EQ(host.CountSound("once LOC3_1_USE_STENCIL"), 1);
  EXPECT_NEAR(GetCombinedAngle(*Stencil(0)), 1.5f * std::numbers::pi_v<float>, 1e-4f);
  EXPECT_EQ(GetCombinedAngle(*Overlay(0)), GetCombinedAngle(*Stencil(0)));
  LayOn(0, 0);
  EXPECT_EQ(game->GetStencils()[0].layer, 0);
  EXPECT_TRUE(game->GetStencils()[0].atHome);
  EXPECT_EQ(game->GetStencils()[0].turns, 0);
  EXPECT_EQ(GetCombinedAngle(*Stencil(0)), 0.0f);
  EXPECT_LT(Gap(Stencil(0)->GetWorldOrigin(), home), 1e-3f);
  // Two turns: the "PI" place takes it, the stencil keeping its angle.
  Turn(0);
  Turn(0);
  LayOn(0, 1);
  EXPECT_EQ(game->GetStencils()[0].layer, 1);
  EXPECT_NEAR(GetCombinedAngle(*Overlay(0)), std::numbers::pi_v<float>, 1e-4f);
  EXPECT_LT(Gap(Overlay(0)->GetWorldOrigin(), Place(0, 1)->GetWorldOrigin()), 1e-3f);
  // Stencil 2 has no "PI" place: turned twice it goes home.
  Turn(2);
  Turn(2);
  LayOn(2, 0);
  EXPECT_EQ(game->GetStencils()[2].layer, 0);
  // Four turns: exactly the home angle again, on stencil and overlay.
  for (int t = 0; t < 4; ++t) Turn(3);
  EXPECT_EQ(game->GetStencils()[3].turns, 0);
  EXPECT_EQ(GetCombinedAngle(*Stencil(3)), 0.0f);
  EXPECT_EQ(GetCombinedAngle(*Overlay(3)), 0.0f);
}

TEST_F(MaskTest, StencilsTwoAndThreeOffTheirFirstPlacesBlockUnlessBothAre) {
  EnterActive(mgtest::MaskFixture());
  // Both on their second places at (330, 414): 2 open above y 414, 3 right
  // of x 330.
  LayOn(2, 1);
  EXPECT_TRUE(game->GetStencils()[2].blocked);
  TakeBrush(0);
  // Blocked: nothing painted, and the click counts as away from every
  // stencil, so the brush goes back to the table.
  Dab(345, 395);
  EXPECT_EQ(CountCanvas(kClean), kBodyW * kBodyH);
  EXPECT_EQ(game->GetHeldBrush(), -1);
  // Stencil 3 on its first place does not unblock.
  LayOn(3, 0);
  EXPECT_FALSE(game->GetStencils()[3].blocked);
  TakeBrush(0);
  Dab(345, 395);
  EXPECT_EQ(CountCanvas(kClean), kBodyW * kBodyH);
  // Stencil 3 was touched first: the brush stays in hand.
  PutBrushBack();
  // Stencil 3 on its second place: both blocked, paint passes.
  LayOn(3, 1);
  EXPECT_TRUE(game->GetStencils()[3].blocked);
  TakeBrush(0);
  Dab(345, 395);
  ExpectPaintedExactly(330, 380, 360, 410, kRed, "both off their first places");
  game->ClearCanvas();
  PutBrushBack();
  // Stencil 3 back in its tray: stencil 2 blocks again.
  Lay(3, game->GetStencils()[3].homePosition);
  EXPECT_TRUE(game->GetStencils()[3].atHome);
  EXPECT_FALSE(game->GetStencils()[3].blocked);
  TakeBrush(0);
  Dab(345, 395);
  EXPECT_EQ(CountCanvas(kClean), kBodyW * kBodyH);
  // Stencil 2 moved straight onto its first place lies there unblocked.
  LayOn(2, 0);
  EXPECT_FALSE(game->GetStencils()[2].blocked);
  TakeBrush(0);
  Dab(300, 370);
  EXPECT_GT(CountCanvas(kRed), 0);
}

TEST_F(MaskTest, TheCanvasIsDrawnOverTheBodyAndTheDrawModeComesBack) {
  EnterActive(mgtest::MaskFixture());
  LayOn(0, 0);
  TakeBrush(0);
  Dab(260, 340);
  PutBrushBack();
  for (bool debug : {false, true}) {
    host.Screen().debugMode = debug;
    auto target = mgtest::MiniGameHost::SquareImage(1024, 768, 0xFF000000u);
    Graphics g(target.get());
    g.SetDrawMode(0);
    game->DrawTree(g);
    EXPECT_EQ(g.GetDrawMode(), 0) << debug;
    const uint32_t painted = target->GetBits()[340 * 1024 + 260];
    const uint32_t plain = target->GetBits()[300 * 1024 + 160];
    // Red where painted, the body's grey elsewhere.
    EXPECT_GT((painted >> 16) & 0xFF, 2 * ((painted >> 8) & 0xFF)) << std::hex << painted;
    EXPECT_EQ((plain >> 16) & 0xFF, (plain >> 8) & 0xFF) << std::hex << plain;
    EXPECT_GT((plain >> 16) & 0xFF, 0x80u) << std::hex << plain;
  }
}

TEST_F(MaskTest, TheBrushIsDippedReloadedAndPutBack) {
  EnterActive(mgtest::MaskFixture());
  ClickObject(host.Find("brushOnTable"));
  EXPECT_TRUE(game->IsCarrying());
  EXPECT_FALSE(host.Find("brushOnTable")->IsEffectivelyVisible());
  EXPECT_TRUE(Brush(0)->IsEffectivelyVisible());
  // The clean brush dipped in jar 2 becomes brush 3 where it was.
  const ScenePoint jar = mgtest::MiniGameHost::CentreOf(*host.Find("jar_2"));
  host.MouseMove(jar.mX, jar.mY);
  const ScenePoint at = Brush(0)->GetWorldOrigin();
  EXPECT_LT(Gap(at, jar), 1e-3f);
  ClickAt(jar);
  EXPECT_EQ(game->GetHeldBrush(), 3);
  EXPECT_FALSE(Brush(0)->IsEffectivelyVisible());
  EXPECT_TRUE(Brush(3)->IsEffectivelyVisible());
  EXPECT_LT(Gap(Brush(3)->GetWorldOrigin(), at), 1e-3f);
  // A loaded brush clicked on another jar away from every stencil reloads.
  ClickObject(host.Find("jar_0"));
  EXPECT_EQ(game->GetHeldBrush(), 1);
  EXPECT_FALSE(Brush(3)->IsEffectivelyVisible());
  EXPECT_TRUE(Brush(1)->IsEffectivelyVisible());
  // Anywhere else it goes back to the table.
  ClickAt(ScenePoint(500, 100));
  EXPECT_EQ(game->GetHeldBrush(), -1);
  EXPECT_FALSE(game->IsCarrying());
  EXPECT_FALSE(Brush(1)->IsEffectivelyVisible());
  EXPECT_TRUE(host.Find("brushOnTable")->IsEffectivelyVisible());
}

TEST_F(MaskTest, AStrokePaintsEveryTwentyPixelsAndScratchesUntil300MsAfter) {
  EnterActive(mgtest::MaskFixture());
  LayOn(0, 0);
  TakeBrush(0);
  host.ClearSounds();
  host.MouseMove(250, 330);
  host.MouseDown(250, 330);
  EXPECT_TRUE(game->IsStroke());
  EXPECT_EQ(host.CountSound("loop LOC3_1_DRAW_MASK"), 1);
  // 12 px on paints nothing more; 30 px on paints there.
  host.MouseMove(262, 330);
  EXPECT_EQ(CanvasAt(270, 330), kClean);
  host.MouseMove(280, 330);
  EXPECT_EQ(CanvasAt(275, 330), kRed);
  EXPECT_EQ(host.CountSound("loop LOC3_1_DRAW_MASK"), 1);
  host.MouseUp(280, 330);
  EXPECT_FALSE(game->IsStroke());
  host.Tick(29);
  EXPECT_EQ(host.CountSound("stop LOC3_1_DRAW_MASK"), 0);
  host.Tick();
  EXPECT_EQ(host.CountSound("stop LOC3_1_DRAW_MASK"), 1);
  // Moves without a stroke paint nothing.
  game->ClearCanvas();
  host.MouseMove(300, 400);
  EXPECT_EQ(CountCanvas(kClean), kBodyW * kBodyH);
}

TEST_F(MaskTest, CoverageOf76817MatchingPixelsWinsAnd76816DoesNot) {
  // The share is kept in single precision, as the edge case needs.
  EXPECT_GE(76817.0f * MaskMiniGame::kPixelShare, MaskMiniGame::kWinShare);
  EXPECT_LT(76817.0 * 1.2367054e-5, 0.95);
  for (int mismatched : {80860 - 76816, 80860 - 76817}) {
    mgtest::MiniGameHost fresh;
    SetUp();
    fresh.Install(mgtest::MaskFixture());
    ASSERT_TRUE(fresh.Enter("mg_mask_fixture"));
    fresh.Tick();
    auto* g = dynamic_cast<MaskMiniGame*>(fresh.Game());
    // "mask_test" clean but for pixels in the body's transparent band,
    // where no paint can land.
    MemoryImage* test = AsMemoryImage(dynamic_cast<SceneSprite*>(fresh.Find("mask_test"))->mImage);
    uint32_t* bits = test->GetBits();
    for (int i = 0; i < kBodyW * kBodyH; ++i) bits[i] = kClean;
    int left = mismatched;
    for (int y = 0; y < kBodyH && left > 0; ++y)
      for (int x = 140; x < 160 && left > 0; ++x, --left) bits[y * kBodyW + x] = kRed;
    ASSERT_EQ(left, 0);
    EXPECT_EQ(g->CountMatchingPixels(), 80860 - mismatched);
    // A stroke over stencil 2's closed half touches it and paints nothing;
    // its release runs the coverage test.
    const ScenePoint origin = fresh.Find("stencil_2")->GetWorldOrigin();
    fresh.Click(origin.mX + 40, origin.mY + 40);
    const ScenePoint place = fresh.Find("pos_2_0")->GetWorldOrigin();
    fresh.MouseMove(place.mX + 40, place.mY + 40);
    fresh.Click(place.mX + 40, place.mY + 40);
    fresh.ClickObject("brushOnTable");
    fresh.ClickObject("jar_0");
    fresh.MouseMove(300, 440);
    fresh.MouseDown(300, 440);
    ASSERT_EQ(g->GetStencils()[2].layer, 1);
    ASSERT_EQ(g->GetHeldBrush(), 1);
    ASSERT_TRUE(g->IsStroke());
    fresh.MouseUp(300, 440);
    EXPECT_EQ(g->CountMatchingPixels(), 80860 - mismatched);
    fresh.Tick();
    EXPECT_EQ(fresh.Status(), mismatched == 80860 - 76817 ? kMiniGameWon : kMiniGameActive) << mismatched;
  }
}

TEST_F(MaskTest, TheWinPutsStencilsHomeAndTheBrushOnTheTable) {
  EnterActive(mgtest::MaskFixture());
  std::string why;
  ASSERT_TRUE(mgtest::SolveMask(host, &why)) << why;
  EXPECT_GE(game->CountMatchingPixels(), 76817);
  for (int i = 0; i < 4; ++i) {
    EXPECT_LT(Gap(Stencil(i)->GetWorldOrigin(), game->GetStencils()[i].homePosition), 1e-3f) << i;
    EXPECT_LT(Gap(Overlay(i)->GetWorldOrigin(), game->GetStencils()[i].homePosition), 1e-3f) << i;
  }
  EXPECT_EQ(game->GetHeldBrush(), -1);
  EXPECT_FALSE(game->IsCarrying());
  EXPECT_TRUE(host.Find("brushOnTable")->IsEffectivelyVisible());
  EXPECT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameFinished; }, 1000));
}

TEST_F(MaskTest, SolverWinsOnBothWindowSizesAndTheSkipWins) {
  for (int width : {1024, 640}) {
    mgtest::MiniGameHost fresh;
    gApp->mWidth = width;
    gApp->mHeight = width * 3 / 4;
    fresh.Install(mgtest::MaskFixture());
    ASSERT_TRUE(fresh.Enter("mg_mask_fixture"));
    std::string why;
    EXPECT_TRUE(mgtest::SolveMask(fresh, &why)) << width << ": " << why;
  }
  mgtest::MiniGameHost fresh;
  SetUp();
  fresh.Install(mgtest::MaskFixture());
  ASSERT_TRUE(fresh.Enter("mg_mask_fixture"));
  fresh.Tick();
  fresh.PressButton("btn_skip");
  EXPECT_EQ(fresh.Status(), kMiniGameWon);
}

TEST_F(MaskTest, NothingIsKeptAReloadStartsCleanAndAWonGameStaysWon) {
  EnterActive(mgtest::MaskFixture());
  LayOn(0, 0);
  TakeBrush(0);
  Dab(260, 340);
  ASSERT_GT(CountCanvas(kRed), 0);
  ASSERT_TRUE(host.SaveAndReload());
  Bind();
  host.Tick();
  EXPECT_EQ(host.Status(), kMiniGameActive);
  EXPECT_EQ(CountCanvas(kClean), kBodyW * kBodyH);
  EXPECT_EQ(game->GetHeldBrush(), -1);
  EXPECT_EQ(game->GetStencils()[0].layer, 0);
  EXPECT_LT(Gap(Stencil(0)->GetWorldOrigin(), game->GetStencils()[0].homePosition), 1e-3f);
  std::string why;
  ASSERT_TRUE(mgtest::SolveMask(host, &why)) << why;
  ASSERT_TRUE(host.RunUntil([&] { return host.Status() == kMiniGameFinished; }, 1000));
  ASSERT_TRUE(host.ReEnter());
  Bind();
  host.Tick();
  EXPECT_EQ(host.Status(), kMiniGameFinished);
}

// Nothing of the painting is stored. A skip with a stencil laid, some paint
// and the brush in the hand shows the solved board: the stencils home, the
// brush on the table and the canvas painted as "mask_test"; the visits
// after it, while won and once finished, show the same.
TEST_F(MaskTest, ASkipAndTheVisitsAfterItShowTheMaskPaintedAndTheToolsPutAway) {
  EnterActive(mgtest::MaskFixture());
  LayOn(0, 0);
  TakeBrush(0);
  Dab(260, 340);
  ASSERT_GT(CountCanvas(kRed), 0);
  ASSERT_GE(game->GetHeldBrush(), 1);
  const size_t reference = std::min(game->GetCanvas()->GetPixelCount(), ImageOf("mask_test")->GetPixelCount());
  host.PressButton("btn_skip");
  ASSERT_EQ(host.Status(), kMiniGameWon);
  auto expectSolved = [&](const std::string& what) {
    EXPECT_EQ(static_cast<size_t>(game->CountMatchingPixels()), reference) << what;
    for (int i = 0; i < 4; ++i) {
      EXPECT_LT(Gap(Stencil(i)->GetWorldOrigin(), game->GetStencils()[i].homePosition), 1e-3f) << what << ", " << i;
      EXPECT_LT(Gap(Overlay(i)->GetWorldOrigin(), game->GetStencils()[i].homePosition), 1e-3f) << what << ", " << i;
    }
    EXPECT_EQ(game->GetHeldBrush(), -1) << what;
    EXPECT_FALSE(game->IsCarrying()) << what;
    EXPECT_TRUE(host.Find("brushOnTable")->IsEffectivelyVisible()) << what;
    for (int b = 0; b < 5; ++b) EXPECT_FALSE(Brush(b)->IsEffectivelyVisible()) << what << ", brush " << b;
  };
  expectSolved("skipped");
  for (MiniGameStatus left : {kMiniGameWon, kMiniGameFinished}) {
    ASSERT_TRUE(host.RunUntil([&] { return host.Status() == left; }, 1000));
    ASSERT_TRUE(host.ReEnter());
    Bind();
    EXPECT_EQ(host.Status(), left);
    expectSolved(FormatString("left while %d", left));
  }
}

// As every game writes its class's name when it is made.
TEST_F(MaskTest, MakingTheGameWritesItsClassNameToTheDebugConsole) {
  LoggedLines log;
  EnterActive(mgtest::MaskFixture());
  EXPECT_TRUE(log.HasLine("MaskGame"));
}

TEST_F(MaskTest, ABrushOfMoreThan10000BodyPixelsPaintsOnlyTheCellsThatFit) {
  LoggedLines log;
  EnterActive(mgtest::MaskFixture(200, 300));
  LayOn(0, 0);
  TakeBrush(0);
  // The 200 x 200 rectangle from (200, 284): its first 50 rows are the
  // 10000 cells; stencil 0 is open at x 230..369, y 314..453.
  Dab(300, 384);
  EXPECT_TRUE(log.Contains("only the first 10000 cells"));
  int wrong = 0;
  for (int sy = kBodyTop; sy < kBodyTop + kBodyH; ++sy)
    for (int sx = kBodyLeft; sx < kBodyLeft + kBodyW; ++sx) {
      const bool painted = sx >= 230 && sx < 370 && !(sx >= 285 && sx < 305) && sy >= 314 && sy < 334;
      wrong += CanvasAt(sx, sy) != (painted ? kRed : kClean) ? 1 : 0;
    }
  EXPECT_EQ(wrong, 0);
}

TEST_F(MaskTest, ABodyScaledDownMakesAHugeFootprintPaintedWithinTheGrid) {
  LoggedLines log;
  mgtest::MiniGameFixture fixture = mgtest::MaskFixture();
  // The body drawn at a hundredth of its size: the 30 px brush covers some
  // 3000 x 3000 of its pixels.
  const size_t body = fixture.sceneXml.find("id=\"body\"");
  const size_t key = fixture.sceneXml.find("<key ", body) + 5;
  fixture.sceneXml.insert(key, "scale=\"0.01;0.01\" ");
  EnterActive(fixture);
  LayOn(0, 0);
  TakeBrush(0);
  Dab(300, 384);
  EXPECT_TRUE(log.Contains("only the first 10000 cells"));
  EXPECT_LE(kBodyW * kBodyH - CountCanvas(kClean), 10000);
}

TEST_F(MaskTest, AShortMaskTestIsComparedOnlyAsFarAsItGoes) {
  EnterActive(mgtest::MaskFixture(30, 100));
  EXPECT_EQ(ImageOf("mask_test")->GetPixelCount(), static_cast<size_t>(kBodyW) * 100);
  // Its 100 rows: the red of stencil 0 starts at row 60.
  const int redRows = 40;
  const int red = redRows * (140 - 20);
  EXPECT_EQ(game->CountMatchingPixels(), kBodyW * 100 - red);
  LayOn(0, 0);
  TakeBrush(0);
  Dab(260, 340);
  EXPECT_EQ(host.Status(), kMiniGameActive);
}

TEST_F(MaskTest, ASceneShortOfMaskTestOrAStencilIsInertButSkips) {
  struct Case {
    const char* what;
    const char* id;
  };
  const Case cases[] = {
      {"no mask_test", "id=\"mask_test\""},
      {"a stencil without its overlay", "id=\"stencil_a_1\""},
      {"an overlay without its stencil", "id=\"stencil_2\""},
      {"no brush on the table", "id=\"brushOnTable\""},
  };
  for (const Case& c : cases) {
    LoggedLines log;
    mgtest::MiniGameFixture fixture = mgtest::MaskFixture();
    const std::string id = c.id;
    fixture.sceneXml.replace(fixture.sceneXml.find(id), id.size(), "id=\"renamed\"");
    mgtest::MiniGameHost fresh;
    SetUp();
    fresh.Install(fixture);
    ASSERT_TRUE(fresh.Enter(fixture.name)) << c.what;
    fresh.Tick();
    ASSERT_EQ(fresh.Status(), kMiniGameActive) << c.what;
    auto* g = dynamic_cast<MaskMiniGame*>(fresh.Game());
    EXPECT_FALSE(g->IsReady()) << c.what;
    EXPECT_TRUE(log.Contains("the game stays still")) << c.what;
    fresh.ClickObject("brushOnTable");
    fresh.ClickObject("stencil_0");
    EXPECT_FALSE(g->IsCarrying()) << c.what;
    EXPECT_EQ(g->CountMatchingPixels(), 0) << c.what;
    fresh.Tick(10);
    fresh.SaveGame();
    fresh.PressButton("btn_skip");
    EXPECT_EQ(fresh.Status(), kMiniGameWon) << c.what;
  }
}

TEST_F(MaskTest, ACountBeyondTheStencilsPresentPlaysThoseThere) {
  mgtest::MiniGameFixture fixture = mgtest::MaskFixture();
  for (const char* id : {"id=\"stencil_3\"", "id=\"stencil_a_3\""}) {
    const std::string text = id;
    fixture.sceneXml.replace(fixture.sceneXml.find(text), text.size(), "id=\"gone\"");
  }
  // "stencils_pos" still says 4, so places are read only with 4 stencils
  // declared: they are.
  EnterActive(fixture);
  ASSERT_TRUE(game->IsReady());
  EXPECT_EQ(game->GetStencils().size(), 3u);
  EXPECT_EQ(game->GetStencils()[0].places.size(), 2u);
  std::string why;
  EXPECT_TRUE(mgtest::SolveMask(host, &why)) << why;
}

}  // namespace
}  // namespace Orvo
