#pragma once

// Game type "game_wires" (type id 61): five start terminals ("s1".."s5")
// are wired to five end terminals ("e1".."e5"). A click on a terminal of
// one side selects it (its glow fades in), a click on one of the other side
// lays a wire between them; a start carries at most one wire (a new one
// replaces it) and an end at most one. Once every start has been wired the
// power switch ("electricity_check") throws itself: the right wiring wins
// and lights the lamps ("g1".."g5"), a wrong one stays powered for a second
// and then every wire and the switch are reset. The switch thrown by hand
// never wins: half a second later everything is reset.
//
// Terminals are hit through two click zones ("starts_click_zone",
// "ends_click_zone") moved onto each terminal in turn. A wire is a clone of
// a template: "w0".."w4" reach an end 0..4 places to the right of their
// start, "wf1".."wf4" 1..4 places to the left; each template is drawn at a
// given start terminal, which gives its x offset. Wires are made once and
// shown and hidden after that.
//
// Saved: "save" on "my_wires_save", two digits (start, end) per wire in
// the order of the wire ids. A "save" of odd length or with other
// characters than 0..4 restores no wire; a wire onto an end that already
// has one is left out.

#include <array>
#include <cstdint>
#include <set>
#include <string>

#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class SceneCheckBox;

class WiresMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGameWires;
  static constexpr int32_t kTerminals = 5;
  static constexpr int32_t kWrongWiringTicks = 100;
  static constexpr int32_t kThrownByHandTicks = 50;
  // The wire ids of the right wiring.
  static constexpr std::array<const char*, kTerminals> kSolution = {"wire32", "wire01", "wire13", "wire20", "wire44"};

  WiresMiniGame(AnimationCore* owner, bool init);

  void SaveState() override;
  void LoadState() override;
  bool MouseUp(int32_t x, int32_t y, int32_t clickCount) override;
  bool IsWon() override;
  // A terminal picked and waiting for the other end of its wire.
  bool IsMoveUnderWay() const override { return mSelectedStart >= 0 || mSelectedEnd >= 0; }

  // "wire" and the two digits.
  static std::string WireId(int32_t start, int32_t end);
  const std::set<std::string>& GetConnections() const { return mConnections; }
  const std::set<std::string>& GetCreatedWires() const { return mCreated; }
  int32_t GetSelectedStart() const { return mSelectedStart; }
  int32_t GetSelectedEnd() const { return mSelectedEnd; }
  int32_t GetCountdown() const { return mCountdown; }
  bool IsSwitchOn() const;
  bool IsPlayable() const { return mPlayable; }

 protected:
  void InitGame() override;
  void StepGame(float dt) override;
  void RestoreGame() override;
  void OnWin() override;

 private:
  void Connect(int32_t start, int32_t end);
  bool EndTaken(int32_t end) const;
  // The screen point lies on the terminal, tested with the zone moved
  // onto it.
  bool HitsTerminal(SceneObject& zone, SceneObject& terminal, int32_t x, int32_t y);
  void Select(SceneObject* terminal, int32_t* selected, int32_t index, SceneObject* const* side);
  void Deselect(int32_t* selected, SceneObject* const* side);
  void ResetWiring();

  std::array<SceneObject*, kTerminals> mTemplates{};
  std::array<SceneObject*, kTerminals - 1> mLeftTemplates{};
  std::array<SceneObject*, kTerminals> mStarts{};
  std::array<SceneObject*, kTerminals> mEnds{};
  std::array<SceneObject*, kTerminals> mLamps{};
  int32_t mSelectedStart = -1;
  int32_t mSelectedEnd = -1;
  SceneObject* mStartZone = nullptr;
  SceneObject* mEndZone = nullptr;
  SceneCheckBox* mSwitch = nullptr;
  SceneObject* mSaveHolder = nullptr;
  std::set<std::string> mCreated;
  std::set<std::string> mConnections;
  std::array<float, 2 * kTerminals - 1> mOffsets{};
  int32_t mCountdown = 0;
  bool mThrownByHand = false;
  std::array<bool, kTerminals> mStartWired{};
  bool mPlayable = false;
};

}  // namespace Orvo
