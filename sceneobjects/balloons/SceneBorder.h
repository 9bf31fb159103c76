#pragma once

// Scene type "scene_border": a text drawn over a frame of nine images (four
// corners, four edges and a fill) that stretches around the text's quad plus
// a margin. The images are found by a resource id prefix and the suffixes
// "_LU", "_RU", "_RD", "_LD", "_LF", "_UP", "_RT", "_DN", "_FILL"; a missing
// one leaves its piece out.

#include <array>
#include <cstdint>
#include <string>

#include "sceneobjects/drawables/SceneText.h"

namespace Orvo {

class Image;

class SceneBorder : public SceneText {
 public:
  enum Piece : int32_t {
    kLeftUp = 0,
    kRightUp,
    kRightDown,
    kLeftDown,
    kLeftEdge,
    kTopEdge,
    kRightEdge,
    kBottomEdge,
    kFill,
    kPieceCount,
  };

  SceneBorder(AnimationCore* owner, bool init);
  ~SceneBorder() override;

  bool SetAttribute(const std::string& name, const std::string& value) override;
  // The text's font, then the nine frame images.
  void ResolveResources() override;
  // The frame, then the text over it.
  void Draw(Graphics& g) override;
  // Without a maximum width the text wraps at the box's width.
  void OnInit() override;
  SceneObject* Clone(const std::string& newId, SceneObject* newParent) override;

  // A stretched piece: (x, y, width, height) in the object's space.
  struct PieceRect {
    Piece piece;
    float x, y, width, height;
  };
  // The pieces drawn for the present quad and images, in drawing order.
  std::vector<PieceRect> LayOutFrame() const;

  // Not owned: they belong to the resource cache.
  std::array<Image*, kPieceCount> mFrameImages{};
  std::string mImagePrefix;
  int32_t mMarginX = 0;
  int32_t mMarginY = 0;
  bool mCustom = false;
  float mOffsetHX = 0.0f;
  float mOffsetHY = 0.0f;
  float mOffsetVX = 0.0f;
  float mOffsetVY = 0.0f;
};

}  // namespace Orvo
