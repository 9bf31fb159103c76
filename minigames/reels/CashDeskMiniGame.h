#pragma once

// Game type "game_cashdesk" (type id 67): a cash register with ten digit
// keys "button0".."button9", a reset key "button_reset" and six number
// drums. Each key rolls the next drum to its digit ("LOC_5_CASH_DESK_SNAP"):
// the template "digit<d>" is cloned onto the drum's roll indicator
// "move<n>" (shown while it rolls) and shows when the drum stops. A drum
// rolls 2 ticks per position over blank, 0..9: entering d takes 2 (d + 1),
// clearing it 2 (10 - d). Six digits are compared with "947261"; a wrong
// entry stays 100 ticks with the reset key lit, then rolls out. The reset
// key clears at once ("LOC_5_CASH_DESK_LONG_SNAP"). Keys are refused while a
// drum rolls, while the clearing waits and once won, but not while idle;
// the skip button is not.
// After the win the drums roll the combination in again, one by one.
//
// Saved: "_sEntered" on the game, the digits on the drums in drum order,
// written by SaveState (a drum still rolling counts with its digit, a drum
// rolling out does not). A loaded game puts them back on still drums; a
// full wrong entry then waits and rolls out as it would have. A game won
// before shows the combination on still drums. The skip timer runs
// whatever "_bHideInventory" says.

#include <array>
#include <cstdint>
#include <string>

#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class CashDeskMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGameCashDesk;
  static constexpr int32_t kDrumCount = 6;
  static constexpr const char* kCombination = "947261";
  // Ticks a full entry stays before it is cleared.
  static constexpr int32_t kResetDelay = 100;

  CashDeskMiniGame(AnimationCore* owner, bool init);

  void OnButtonClicked(const std::string& name) override;
  void SaveState() override;
  bool IsWon() override;

  // Ticks of rolling between two drum positions (blank is -1 or 10).
  static int32_t RollTicks(int32_t from, int32_t to);

  int32_t GetCount() const { return mCount; }
  int32_t GetRollTicks(int32_t drum) const { return mRollTicks[drum]; }
  int32_t GetResetDelay() const { return mResetDelay; }
  // The digit of the drum's clone, the last character of its id; -1 when
  // the drum is empty. The solution's clones are named by their drum
  // ("digit000".."digit555"), so after a win this is the drum's number.
  int32_t DrumDigit(int32_t drum) const;

 protected:
  void InitGame() override;
  void StepGame(float dt) override;
  void RestoreGame() override;
  void OnWin() override;

 private:
  void ClearEntries();
  // A clone of the digit's template on drum n, under the id.
  SceneObject* PutOnDrum(int32_t drum, int32_t digit, const std::string& id);
  // Hides the drum's clone and deletes it after the update.
  void Discard(int32_t drum);
  bool AnyRolling() const;
  void SetResetKey(int32_t state);
  void RollInNextDigit();
  // The digits saved by SaveState back on still drums.
  void RestoreEntries();

  std::array<SceneObject*, 10> mKeys{};
  SceneObject* mResetKey = nullptr;
  std::array<SceneObject*, 10> mTemplates{};
  std::array<SceneObject*, kDrumCount> mEntered{};
  std::array<SceneObject*, kDrumCount> mIndicators{};
  int32_t mCount = 0;
  std::array<int32_t, kDrumCount> mRollTicks{};
  int32_t mResetDelay = 0;
  bool mResetting = false;
  bool mShowingSolution = false;
  // Every template and roll indicator was found.
  bool mReady = false;
};

}  // namespace Orvo
