#pragma once

// The dissolve and rise effects draw a picture as three bands that a straight
// front sweeps across: behind the front the "to" colour, ahead of it the
// "from" colour, a gradient band between. Piece emitters may throw particles
// from the strip the front crosses in each step, cell by cell, tinted with the
// picture's mean colour there and only where the cell is opaque enough.

#include <array>
#include <cstdint>
#include <vector>

#include "core/math/Matrix3x3.h"
#include "render/graphics/GraphicsQuad.h"
#include "render/image/RgbaColor.h"
#include "render/image/TexVertex.h"
#include "scene/model/EffectMesh.h"
#include "scene/particles/ParticleSystem.h"

namespace Orvo {

class Graphics;
class Image;

// An emitter of pieces plus the speeds and tints it emits with, and the
// per-cell state of its two triangles: spawned and age for each.
struct PieceEmitter {
  ParticleEmitter emitter;
  float speedMin = 0.0f, speedMax = 0.0f;
  float tintRed = 0.0f, tintGreen = 0.0f, tintBlue = 0.0f;
  std::vector<std::array<int32_t, 4>> cells;
};

// The quad (x, y), (x + width, y), (x + width, y + height), (x, y + height).
void SetQuadRect(SceneQuad* quad, float x, float y, float width, float height);

class SliceEffectMesh : public EffectMesh {
 public:
  enum Layout : int32_t { kRightToLeft = 0, kLeftToRight = 1, kBottomToTop = 2, kTopToBottom = 3 };

  // texCoords: the texture position of each quad corner, as fractions.
  SliceEffectMesh(int duration, const SceneQuad& quad, const std::array<FloatPoint, 4>& texCoords,
                  const Matrix3x3& matrix, const RgbaColor& colorFrom, int layout, const RgbaColor& colorTo,
                  int bandTime, Image* image);
  ~SliceEffectMesh() override;
  SliceEffectMesh(const SliceEffectMesh&) = delete;
  SliceEffectMesh& operator=(const SliceEffectMesh&) = delete;

  // The set-up shared by the constructor and a later re-set-up.
  void Setup(int duration, const SceneQuad& quad, const std::array<FloatPoint, 4>& texCoords,
             const Matrix3x3& matrix, const RgbaColor& colorFrom, int layout, const RgbaColor& colorTo,
             int bandTime, Image* image);

  void SetParticles(cParticleSystem* system, int particleLag, int cellCount);
  void SetThresholds(int alphaThreshold, int coveragePercent);
  void AddPieceEmitter(ParticlePreset* preset, float rate, float speedMin, float speedMax, int particleLife,
                       int particleLifeSpread, float tintRed, float tintGreen, float tintBlue);
  // The mesh deletes an owned image when released.
  void SetOwnsImage(bool owns) { mOwnsImage = owns; }
  // The effect step keeps the mesh on a moving object.
  void SetMatrix(const Matrix3x3& matrix) override { mMatrix = matrix; }

  void SetProgress(int elapsed) override;
  void Rebuild();
  void Draw(Graphics& g) override;
  void ReleaseImage();

  // Whether the cell with these texture coordinates is opaque enough to emit;
  // its mean colour when it is.
  bool MeanOpaqueColour(const std::array<FloatPoint, 4>& texCoords, RgbaColor* out) const;

  const TexVertex* GetTriangles() const { return mTriangles.data(); }
  int GetTriangleCount() const { return mTriangleCount; }
  const std::vector<PieceEmitter>& GetPieceEmitters() const { return mPieceEmitters; }

 private:
  void EmitPieces(const std::array<FloatPoint, 4>& world, const std::array<FloatPoint, 4>& tex, int p, int q, int s,
                  int a, float k);

  int32_t mLayout = kTopToBottom;
  std::array<TexVertex, 18> mTriangles{};
  int32_t mTriangleCount = 0;
  SceneQuad mQuad{};
  std::array<FloatPoint, 4> mTexCoords{};
  Matrix3x3 mMatrix;
  int32_t mDuration = 0;
  int32_t mCellCount = 0;
  cParticleSystem* mParticleSystem = nullptr;  // not owned
  std::vector<PieceEmitter> mPieceEmitters;
  Image* mImage = nullptr;
  bool mOwnsImage = false;
  RgbaColor mColorFrom;
  RgbaColor mColorTo;
  int32_t mBandTime = 0;
  int32_t mParticleLag = 0;
  int32_t mElapsed = 0;
  int32_t mAlphaThreshold = 255;
  int32_t mCoverage = 50;
};

}  // namespace Orvo
