#pragma once

// Game type "game_photopuzzle" (type id 95): photos lie on a table as
// elements "elem_1".."elem_N"; a click on one takes its photo "photo_i",
// which follows the pointer (drawn over everything) until the next click: on
// a free position "pos_j" it lies there, fixed with a sparkle ("effect_door"
// in "photoParticleSystem", "LOC_18_TRUE") when j is its own, else free to
// be taken again ("LOC_18_FALSE"); anywhere else it goes back to the table.
// N is "count" of "elements_on_table". The first active tick shows the
// table; won when every photo is fixed (at once with N = 0).
//
// Saved: "isGameStarted" on the game; "photo_pos_index" and "photo_state"
// (0 table, 1 wrong position, 2 fixed) on each photo, written when it is put
// down; "photo_state" on each position (0 free, 1 wrong photo, 2 own photo).
// A restore trusts the photos: one whose state is no state, whose position
// is no position or one an earlier photo holds goes back to the table with
// its element shown; a "fixed" photo on another's position lies there
// unfixed; the positions' states follow from the photos on them.

#include <cstdint>
#include <vector>

#include "sceneobjects/minigame/SceneBaseGame.h"

namespace Orvo {

class SceneGameObject;
class cParticleSystem;

class PhotoPuzzleMiniGame : public SceneBaseGame {
 public:
  static constexpr int32_t kTypeId = kTypeGamePhotoPuzzle;
  // A larger "count" in a scene is cut to this.
  static constexpr int32_t kMaxPhotos = 64;

  struct PositionRecord {
    SceneGameObject* object = nullptr;
    int32_t state = 0;  // 0 free, 1 holds a wrong photo, 2 holds its own
  };
  struct PhotoRecord {
    SceneGameObject* object = nullptr;
    int32_t state = 0;          // 0 on the table, 1 on a wrong position, 2 fixed
    int32_t positionIndex = 0;  // -1 after it was taken from a position
  };

  PhotoPuzzleMiniGame(AnimationCore* owner, bool init);

  void DrawTree(Graphics& g) override;
  void MouseMove(int32_t x, int32_t y) override;
  bool IsWon() override;
  // A photo in the hand.
  bool IsMoveUnderWay() const override { return mHeld >= 0; }

  int32_t GetCount() const { return static_cast<int32_t>(mPhotos.size()); }
  int32_t GetHeld() const { return mHeld; }
  int32_t GetPhotosLeft() const { return mPhotosLeft; }
  const PhotoRecord& GetPhoto(int32_t i) const { return mPhotos[i]; }
  const PositionRecord& GetPosition(int32_t i) const { return mPositions[i]; }

 protected:
  void InitGame() override;
  void StepGame(float dt) override;
  void RestoreGame() override;
  bool PressGame(int32_t x, int32_t y, int32_t clickCount) override;
  void OnWin() override;

 private:
  void ClearHover();
  void PutOnPosition(int32_t h, int32_t p);
  void WritePhoto(int32_t i);
  void WritePosition(int32_t p);
  void RestoreStarted();

  std::vector<SceneGameObject*> mElements;
  std::vector<PositionRecord> mPositions;
  std::vector<PhotoRecord> mPhotos;
  int32_t mHoveredPosition = -1;
  int32_t mHoveredElement = -1;
  int32_t mHoveredPhoto = -1;
  int32_t mHeld = -1;
  int32_t mPhotosLeft = 0;
  bool mStarted = false;
  cParticleSystem* mParticles = nullptr;  // in "photoParticleSystem"
};

}  // namespace Orvo
