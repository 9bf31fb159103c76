#pragma once

// Game type "game_puzzle_chaplet" (type id 87): fourteen hanging details,
// "Detail1".."Detail14" under "Details", each made of up to four clickable
// parts "Det<n>Part<k>" with their shadows "Det<n>Shadow<k>" (the count in
// the detail's "_iNumOfDetails") and up to five ropes "Det<n>Rope<k>"
// ("_iNumOfRopes"), carried by two releases onto "Det<n>Finish". A detail
// let go within 50 px of its spot is placed there for good, its ropes
// hidden; one let go elsewhere glides home 10 px a tick and comes to rest
// within 5.5 px of it. Every release also places any free detail that lies
// within 50 px of its spot. Won when all fourteen are placed; the win flies
// the rest onto their spots.
//
// Saved: "_iUsed" "1" on every placed detail, written as it is placed and
// again by SaveState (a game hidden before its location is stored is not
// asked for its state). A reload puts placed details on their spots and the
// others home, nothing carried.
//
// Counts above four parts or five ropes, and parts, shadows or ropes the
// scene lacks, are left out; a detail with no part is never picked up. A
// scene without "Details", a detail or its finish spot leaves the game inert
// (logged at OnInit); the skip still wins it.

#include <array>
#include <cstdint>

#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class ChapletMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGameChaplet;
  static constexpr int32_t kDetails = 14;
  static constexpr int32_t kMaxParts = 4;
  static constexpr int32_t kMaxRopes = 5;
  static constexpr float kPlaceDistance = 50.0f;
  static constexpr float kRestDistance = 5.5f;
  static constexpr float kGlidePerTick = 10.0f;

  ChapletMiniGame(AnimationCore* owner, bool init);

  void LoadState() override;
  void SaveState() override;
  void MouseMove(int32_t x, int32_t y) override;
  bool MouseUp(int32_t x, int32_t y, int32_t clickCount) override;
  bool IsWon() override;
  // A detail in the hand.
  bool IsMoveUnderWay() const override { return mAnyHeld; }

  // Detail index 0..13 (detail number - 1).
  bool IsPlaced(int32_t i) const { return mDetails[i].placed; }
  bool IsHeld(int32_t i) const { return mDetails[i].held; }
  bool IsReturning(int32_t i) const { return mDetails[i].returning; }
  bool IsReady() const { return mReady; }

 protected:
  void InitGame() override;
  void StepGame(float dt) override;
  void RestoreGame() override;
  void OnWin() override;

 private:
  struct ChapletDetail {
    SceneObject* detail = nullptr;
    std::array<SceneObject*, kMaxParts> parts{};
    std::array<SceneObject*, kMaxParts> shadows{};
    SceneObject* finish = nullptr;
    std::array<SceneObject*, kMaxRopes> ropes{};
    ScenePoint home;
    ScenePoint step;
    int32_t partCount = 0;
    int32_t ropeCount = 0;
    bool placed = false;
    bool held = false;
    bool returning = false;
  };

  bool PartHit(const ChapletDetail& d, int32_t x, int32_t y) const;
  void SetPartsHighlight(const ChapletDetail& d, bool on) const;
  void ShowShadows(const ChapletDetail& d, bool visible) const;
  void HideRopes(const ChapletDetail& d) const;
  void SetScale(const ChapletDetail& d, float scale) const;
  // The detail at rest after a drop or a re-test: placed on its spot when
  // near it, else gliding home when not there already.
  void Settle(ChapletDetail& d);

  std::array<ChapletDetail, kDetails> mDetails{};
  SceneObject* mContainer = nullptr;  // "Details"
  bool mSolved = false;
  bool mAnyHeld = false;
  bool mReady = false;
};

}  // namespace Orvo
