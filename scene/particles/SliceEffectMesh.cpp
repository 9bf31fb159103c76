// The sweeping bands of the dissolve and rise effects and the pieces they
// throw.

#include "scene/particles/SliceEffectMesh.h"

#include <algorithm>
#include <cmath>

#include "render/graphics/Graphics.h"
#include "render/image/Image.h"
#include "render/image/memory/MemoryImage.h"

namespace Orvo {

namespace {

// Turns an elapsed time into the coloured triangles of a sweeping front and feeds the particle
// emitters that follow it. Setup stores the picture, timing and colours; SetProgress then calls
// Rebuild, which places the front and the back of the gradient band, writes 18 vertices for Draw
// and, when a particle system and cells are set, hands the same geometry to EmitPieces. EmitPieces
// asks MeanOpaqueColour about each cell and runs the shared emitters with per-cell state swapped
// in and out. Positions and texture coordinates go through the same fractions, so the picture
// stays in place while the bands move.
constexpr int kSliceStepMs = 10;

// The fraction is not clamped: values below 0 or above 1 continue the line beyond a or b, which
// Rebuild uses while the band enters and leaves.
FloatPoint Lerp(const FloatPoint& a, const FloatPoint& b, float f) {
  return {a.mX + f * (b.mX - a.mX), a.mY + f * (b.mY - a.mY)};
}


// Rounds the scaled difference, not the sum, so f = 0 gives exactly `from` and f = 1 exactly `to`.
// A channel going from 100 to 200 at f = 0.25 becomes 125.
RgbaColor LerpColor(const RgbaColor& from, const RgbaColor& to, double f) {
  return RgbaColor(from.mRed + RoundHalfToEven((to.mRed - from.mRed) * f),
                   from.mGreen + RoundHalfToEven((to.mGreen - from.mGreen) * f),
                   from.mBlue + RoundHalfToEven((to.mBlue - from.mBlue) * f),
                   from.mAlpha + RoundHalfToEven((to.mAlpha - from.mAlpha) * f));
}

// The start edge (P, Q) and the far edge (S, A) of each layout, as corner
// indices (0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left).
struct Edges {
  // The front moves from P to S along one side and from Q to A along the other, so P must share a
  // side with S, and Q with A, or the bands would cross over themselves.
  int p, q, s, a;
};
// Indexed by Layout. Entry 0 is right to left: it starts on the right edge (corners 1 and 2) and
// ends on the left edge (0 and 3).
constexpr Edges kLayoutEdges[4] = {{1, 2, 0, 3}, {0, 3, 1, 2}, {3, 2, 0, 1}, {0, 1, 3, 2}};

}  // namespace

// The corner order has to match the indices in kLayoutEdges; another order would change the
// sweep's direction or twist the bands.
void SetQuadRect(SceneQuad* quad, float x, float y, float width, float height) {
  quad->mCorners[0] = {x, y};
  quad->mCorners[1] = {x + width, y};
  quad->mCorners[2] = {x + width, y + height};
  quad->mCorners[3] = {x, y + height};
}

SliceEffectMesh::SliceEffectMesh(int duration, const SceneQuad& quad, const std::array<FloatPoint, 4>& texCoords,
                                 const Matrix3x3& matrix, const RgbaColor& colorFrom, int layout,
                                 const RgbaColor& colorTo, int bandTime, Image* image) {
  Setup(duration, quad, texCoords, matrix, colorFrom, layout, colorTo, bandTime, image);
}

SliceEffectMesh::~SliceEffectMesh() { ReleaseImage(); }

// Replaces the whole picture set-up but leaves particles, thresholds, emitters and elapsed time
// alone, and builds no triangles until the next Rebuild. A different image drops the ownership
// flag, so SetOwnsImage has to be called after this.
void SliceEffectMesh::Setup(int duration, const SceneQuad& quad, const std::array<FloatPoint, 4>& texCoords,
                            const Matrix3x3& matrix, const RgbaColor& colorFrom, int layout,
                            const RgbaColor& colorTo, int bandTime, Image* image) {
  // Setting up again with the same image must not delete it; it keeps its ownership flag too.
  if (image != mImage) ReleaseImage();
  mDuration = duration;
  mQuad = quad;
  mTexCoords = texCoords;
  mMatrix = matrix;
  mColorFrom = colorFrom;
  mColorTo = colorTo;
  mLayout = layout;
  mBandTime = bandTime;
  mImage = image;
  // Even cel sizes put pixel centres on half coordinates.
  const bool evenWidth = image && image->GetCelWidth() % 2 == 0;
  const bool evenHeight = image && image->GetCelHeight() % 2 == 0;
  // Works on the member copy just taken from the argument, so repeated set-ups do not add up the
  // shift. A cel 64 wide and 33 high moves by half a pixel in x only.
  for (FloatPoint& c : mQuad.mCorners) {
    if (evenWidth) c.mX -= 0.5f;
    if (evenHeight) c.mY -= 0.5f;
  }
}

// The system is borrowed and has to outlive its use here. A cell count below 1 turns the pieces
// off; the lag makes them trail the band's back edge by that much elapsed time.
void SliceEffectMesh::SetParticles(cParticleSystem* system, int particleLag, int cellCount) {
  mParticleSystem = system;
  mParticleLag = particleLag;
  mCellCount = cellCount;
}

// An alpha threshold of 0 switches the picture test off: every cell then emits, untinted.
void SliceEffectMesh::SetThresholds(int alphaThreshold, int coveragePercent) {
  mAlphaThreshold = alphaThreshold;
  mCoverage = coveragePercent;
}

// The two origin shapes are only initial values, since EmitPieces sets the position and velocity
// shapes before each Update. The per-cell state stays empty until the first emission sizes it.
void SliceEffectMesh::AddPieceEmitter(ParticlePreset* preset, float rate, float speedMin, float speedMax,
                                      int particleLife, int particleLifeSpread, float tintRed, float tintGreen,
                                      float tintBlue) {
  PieceEmitter piece;
  ParticleShape origin;  // a point at (0, 0)
  piece.emitter.Start(-1, rate, preset, origin, origin, particleLife, particleLifeSpread, 0);
  piece.emitter.system = mParticleSystem;
  piece.speedMin = speedMin;
  piece.speedMax = speedMax;
  piece.tintRed = tintRed;
  piece.tintGreen = tintGreen;
  piece.tintBlue = tintBlue;
  mPieceEmitters.push_back(std::move(piece));
}

// Every call also advances the piece emitters by one Update, so repeating it with the same elapsed
// time still runs them again.
void SliceEffectMesh::SetProgress(int elapsed) {
  mElapsed = elapsed;
  Rebuild();
}

// Starts from the stored quad and matrix each time, so a matrix given to SetMatrix shows only
// after the next call.
void SliceEffectMesh::Rebuild() {
  std::array<FloatPoint, 4> world;
  for (int i = 0; i < 4; ++i) world[i] = mMatrix.TransformPoint(mQuad.mCorners[i]);
  const Edges e = kLayoutEdges[std::clamp(mLayout, 0, 3)];

  const int d = mDuration;
  const int b = mBandTime;
  const int t = mElapsed;
  // A band as long as the whole effect leaves no time to sweep: the band
  // then spans the picture and only its colours change.
  float k = 0.0f, front = 0.0f, back = 1.0f;
  // The front leaves the start edge at t = b and reaches the far edge at t = d; the back edge runs
  // b ahead of it. With d = 1000 and b = 200, t = 600 gives front 0.5 and back 0.75, while t = 100
  // gives front -0.125, still outside the picture.
  if (d != b) {
    k = 1.0f / static_cast<float>(d - b);
    front = static_cast<float>(t - b) * k;
    back = static_cast<float>(t) * k;
  }
  const FloatPoint x1 = Lerp(world[e.p], world[e.s], front), y1 = Lerp(world[e.q], world[e.a], front);
  const FloatPoint x2 = Lerp(world[e.p], world[e.s], back), y2 = Lerp(world[e.q], world[e.a], back);
  const FloatPoint tx1 = Lerp(mTexCoords[e.p], mTexCoords[e.s], front);
  const FloatPoint ty1 = Lerp(mTexCoords[e.q], mTexCoords[e.a], front);
  const FloatPoint tx2 = Lerp(mTexCoords[e.p], mTexCoords[e.s], back);
  const FloatPoint ty2 = Lerp(mTexCoords[e.q], mTexCoords[e.a], back);

  RgbaColor cTo = mColorTo, cFrom = mColorFrom;
  // Fades the "to" colour in while the band enters, so at t = 0 the picture is wholly in the
  // "from" colour instead of jumping.
  if (b > 0 && t < b) cTo = LerpColor(mColorFrom, mColorTo, static_cast<double>(t) / b);
  // The mirror case at the end: with d = 1000 and b = 200, t = 900 is halfway, and at t = 1000 the
  // remaining part has reached the "to" colour.
  if (b > 0 && t > d - b) cFrom = LerpColor(mColorFrom, mColorTo, static_cast<double>(t + b - d) / b);
  const uint32_t to = cTo.ToArgb(), from = cFrom.ToArgb();

  struct Corner {
    FloatPoint pos, tex;
    uint32_t color;
  };
  // Splits the quad a, bb, c, dd into two triangles along its a-c diagonal. The corners must go
  // round the outline in order.
  auto band = [&](int index, const Corner& a, const Corner& bb, const Corner& c, const Corner& dd) {
    const Corner order[6] = {a, bb, c, c, dd, a};
    for (int i = 0; i < 6; ++i)
      mTriangles[index * 6 + i] =
          TexVertex(order[i].pos.mX, order[i].pos.mY, order[i].tex.mX, order[i].tex.mY, order[i].color);
  };
  const Corner p{world[e.p], mTexCoords[e.p], to}, q{world[e.q], mTexCoords[e.q], to};
  const Corner s{world[e.s], mTexCoords[e.s], from}, a{world[e.a], mTexCoords[e.a], from};
  band(0, p, {x1, tx1, to}, {y1, ty1, to}, q);
  band(1, {x1, tx1, to}, {x2, tx2, from}, {y2, ty2, from}, {y1, ty1, to});
  band(2, {x2, tx2, from}, s, a, {y2, ty2, from});
  mTriangleCount = 6;

  // With d equal to b, k stays 0 and the strip would have no width, so there is nothing to throw
  // from.
  if (mCellCount >= 1 && mParticleSystem && !mPieceEmitters.empty() && d != b)
    EmitPieces(world, mTexCoords, e.p, e.q, e.s, e.a, k);
}

void SliceEffectMesh::EmitPieces(const std::array<FloatPoint, 4>& world, const std::array<FloatPoint, 4>& tex,
                                 int p, int q, int s, int a, float k) {
  Matrix3x3 toParticles;
  // Emitter shapes are given in the particle system's own space, so the corners are taken back
  // through its transform.
  mParticleSystem->mTransform.Inverse(&toParticles);
  std::array<FloatPoint, 4> w;
  for (int i = 0; i < 4; ++i) w[i] = toParticles.TransformPoint(world[i]);

  // The strip covers 10 units of elapsed time, so calls 10 apart give adjoining strips. With d =
  // 1000, b = 200 and a lag of 100, elapsed 500 gives g1 = 0.5 and g2 = 0.5125, which is g1 of the
  // call at 510.
  const float g1 = static_cast<float>(mElapsed - mParticleLag) * k;
  const float g2 = static_cast<float>(mElapsed - mParticleLag + kSliceStepMs) * k;
  // Each line runs from the P-S side to the Q-A side.
  const FloatPoint l1a = Lerp(w[p], w[s], g1), l1b = Lerp(w[q], w[a], g1);
  const FloatPoint l2a = Lerp(w[p], w[s], g2), l2b = Lerp(w[q], w[a], g2);
  const FloatPoint t1a = Lerp(tex[p], tex[s], g1), t1b = Lerp(tex[q], tex[a], g1);
  const FloatPoint t2a = Lerp(tex[p], tex[s], g2), t2b = Lerp(tex[q], tex[a], g2);

  const int n = mCellCount;
  // A changed cell count restarts the spawned and age values of all cells, as the old ones belong
  // to other places.
  for (PieceEmitter& piece : mPieceEmitters)
    if (piece.cells.size() != static_cast<size_t>(n)) piece.cells.assign(static_cast<size_t>(n), {0, 0, 0, 0});

  for (int cell = 0; cell < n; ++cell) {
    const float c0 = static_cast<float>(cell) / n, c1 = static_cast<float>(cell + 1) / n;
    const FloatPoint g1s = Lerp(l1a, l1b, c0), g1e = Lerp(l1a, l1b, c1);
    const FloatPoint g2s = Lerp(l2a, l2b, c0), g2e = Lerp(l2a, l2b, c1);

    RgbaColor mean(255, 255, 255);
    bool tinted = false;
    if (mAlphaThreshold != 0) {
      const std::array<FloatPoint, 4> cellTex = {Lerp(t1a, t1b, c0), Lerp(t1a, t1b, c1), Lerp(t2a, t2b, c1),
                                                 Lerp(t2a, t2b, c0)};
      // A skipped cell gets no Update, so its spawned and age values stand still until it passes
      // again.
      if (!MeanOpaqueColour(cellTex, &mean)) continue;
      tinted = true;
    }

    // Against the sweep: from the cell's middle on the g2 line to its middle
    // on the g1 line.
    FloatPoint dir = {(g1s.mX + g1e.mX - g2s.mX - g2e.mX) * 0.5f, (g1s.mY + g1e.mY - g2s.mY - g2e.mY) * 0.5f};
    const float length = std::sqrt(dir.mX * dir.mX + dir.mY * dir.mY);
    // A strip of no length leaves the direction at zero rather than dividing by it. Otherwise the
    // unit length makes the speeds independent of how fast the front sweeps.
    if (length > 0.0f) dir = {dir.mX / length, dir.mY / length};

    for (PieceEmitter& piece : mPieceEmitters) {
      ParticleEmitter& em = piece.emitter;
      em.system = mParticleSystem;
      // The tint blends from white (0) to the mean colour (1): a mean of 102 with tint 0.5 gives
      // 0.2 + 0.5 = 0.7.
      em.red = tinted ? mean.mRed * piece.tintRed / 255.0f + (1.0f - piece.tintRed) : 1.0f;
      em.green = tinted ? mean.mGreen * piece.tintGreen / 255.0f + (1.0f - piece.tintGreen) : 1.0f;
      em.blue = tinted ? mean.mBlue * piece.tintBlue / 255.0f + (1.0f - piece.tintBlue) : 1.0f;
      em.velocityShape.SetLine(dir.mX * piece.speedMin, dir.mY * piece.speedMin, dir.mX * piece.speedMax,
                               dir.mY * piece.speedMax);
      std::array<int32_t, 4>& state = piece.cells[static_cast<size_t>(cell)];
      // Two triangles sharing the g1s-g2e diagonal cover the cell.
      const FloatPoint triangles[2][3] = {{g1s, g1e, g2e}, {g2e, g2s, g1s}};
      for (int tri = 0; tri < 2; ++tri) {
        em.positionShape.SetTriangle(triangles[tri][0].mX, triangles[tri][0].mY, triangles[tri][1].mX,
                                     triangles[tri][1].mY, triangles[tri][2].mX, triangles[tri][2].mY);
        // One emitter serves all cells, so each triangle's own spawned and age are loaded before
        // Update and saved after it; otherwise the cells would run on each other's counts.
        em.spawned = state[tri * 2];
        em.age = state[tri * 2 + 1];
        em.Update();
        state[tri * 2] = em.spawned;
        state[tri * 2 + 1] = em.age;
      }
    }
  }
}

// Samples the upright box around the four coordinates, so a slanted cell also counts pixels beside
// it. False leaves *out untouched, and comes back as well when the picture is missing or is no
// MemoryImage.
bool SliceEffectMesh::MeanOpaqueColour(const std::array<FloatPoint, 4>& texCoords, RgbaColor* out) const {
  auto* memory = dynamic_cast<MemoryImage*>(mImage);
  if (!memory) return false;
  const int w = memory->GetWidth(), h = memory->GetHeight();
  const uint32_t* bits = memory->GetBits();
  if (!bits || w <= 0 || h <= 0) return false;
  float minU = texCoords[0].mX, maxU = minU, minV = texCoords[0].mY, maxV = minV;
  for (const FloatPoint& c : texCoords) {
    minU = std::min(minU, c.mX);
    maxU = std::max(maxU, c.mX);
    minV = std::min(minV, c.mY);
    maxV = std::max(maxV, c.mY);
  }
  // Rounds outwards so a thin cell still covers pixels: at width 64, 0.25 to 0.3 gives columns 16
  // to 19. Clamping leaves a cell outside the picture with an empty box, which is refused below.
  const int left = std::clamp(static_cast<int>(std::floor(minU * w)), 0, w);
  const int right = std::clamp(static_cast<int>(std::ceil(maxU * w)), 0, w);
  const int top = std::clamp(static_cast<int>(std::floor(minV * h)), 0, h);
  const int bottom = std::clamp(static_cast<int>(std::ceil(maxV * h)), 0, h);
  const int64_t boxPixels = static_cast<int64_t>(right - left) * (bottom - top);
  if (boxPixels <= 0) return false;
  int64_t opaque = 0, red = 0, green = 0, blue = 0;
  for (int y = top; y < bottom; ++y) {
    const uint32_t* row = bits + static_cast<size_t>(y) * static_cast<size_t>(w);
    for (int x = left; x < right; ++x) {
      const uint32_t px = row[x];
      if (static_cast<int>(px >> 24) < mAlphaThreshold) continue;
      ++opaque;
      red += (px >> 16) & 0xff;
      green += (px >> 8) & 0xff;
      blue += px & 0xff;
    }
  }
  // The percentage is cut to a whole number: with a coverage of 50, 199 of 400 pixels give 49 and
  // fail, 200 pass. The zero test guards the divisions below even when the coverage is 0.
  if (opaque == 0 || opaque * 100 / boxPixels < mCoverage) return false;
  *out = RgbaColor(static_cast<int32_t>(red / opaque), static_cast<int32_t>(green / opaque),
                   static_cast<int32_t>(blue / opaque), 255);
  return true;
}

// Draws nothing before the first Rebuild. Afterwards g is left with draw mode 0, white colour and
// colorizing off, whatever it held before.
void SliceEffectMesh::Draw(Graphics& g) {
  if (mTriangleCount <= 0) return;
  g.SetDrawMode(0);
  g.SetColorizeImages(true);
  g.SetColor(RgbaColor(255, 255, 255, 255));
  g.DrawTriangles(mImage, mTriangles.data(), mTriangleCount);
  g.SetColorizeImages(false);
}

// Clears pointer and flag together, so a second call, such as the destructor's, deletes nothing.
void SliceEffectMesh::ReleaseImage() {
  if (mOwnsImage) delete mImage;
  mImage = nullptr;
  mOwnsImage = false;
}

}  // namespace Orvo
