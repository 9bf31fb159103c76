// Drawing on the 3D path: images as textured quads and triangles cut along
// their texture pieces, untextured fills and lines, two-texture drawing.

#include <cmath>

#include "core/math/Transform2D.h"
#include "render/d3d/D3DInterface.h"
#include "render/d3d/PlaneClipper.h"
#include "render/display/DDInterface.h"
#include "render/display/DisplayServices.h"
#include "render/image/memory/MemoryImage.h"

namespace Orvo {

namespace {

using platform::Primitive;
using platform::RenderState;
using platform::StageState;

// Triangles gathered for one draw call; the local array in DrawImageTriangles holds three vertices
// for each, 300 in all.
constexpr int32_t kBatchTriangles = 100;

// The source rectangle inside the image; the position moves along.
bool ClipSource(const Image* image, IntRect& r, float& x, float& y) {
  // Cutting the left or top side moves the position by the same amount, so the remaining pixels
  // stay where they were. On a 64 × 64 image, source (-10, 0, 50, 20) drawn at x 100 becomes (0,
  // 0, 40, 20) at x 110. False means nothing is left to draw.
  const IntRect c = r.Intersection(IntRect(0, 0, image->GetWidth(), image->GetHeight()));
  x += static_cast<float>(c.mX - r.mX);
  y += static_cast<float>(c.mY - r.mY);
  r = c;
  return r.mWidth > 0 && r.mHeight > 0;
}

// One part of a source rectangle inside one texture piece.
struct Part {
  // Points into the grid's piece, so it is good only while the grid keeps that piece.
  const platform::Soft3DTexturePtr* mTexture;  // held by the grid
  int32_t mX, mY;  // image position
  // Places the part on the screen, while mX and mY locate it in the image; the two differ as soon
  // as the source rectangle does not start at 0, 0.
  int32_t mLocalX, mLocalY;  // offset inside the source rectangle
  int32_t mWidth, mHeight;
  float mU0, mV0, mU1, mV1;
};

// Calls visit for every part of the source rectangle, rows of pieces top to
// bottom, pieces left to right.
template <typename Visit>
void WalkPieces(const TextureGrid& grid, const IntRect& source, Visit visit) {
  // Each step asks for all that remains of the rectangle and then advances by the size the part
  // has after GetPiece. If a 100 pixel wide row is cut at 64, the parts are 64 and 36 wide, at
  // mLocalX 0 and 64.
  int32_t local = 0;
  while (local < source.mHeight) {
    int32_t rowHeight = 0;
    int32_t column = 0;
    while (column < source.mWidth) {
      Part part;
      part.mX = source.mX + column;
      part.mY = source.mY + local;
      part.mLocalX = column;
      part.mLocalY = local;
      part.mWidth = source.mWidth - column;
      part.mHeight = source.mHeight - local;
      const TexturePiece* piece =
          grid.GetPiece(part.mY, part.mX, part.mWidth, part.mHeight, part.mU0, part.mV0, part.mU1, part.mV1);
      // A part without size would leave column where it is and the loop would never end. Parts
      // visited before this point have already been drawn.
      if (piece == nullptr || part.mWidth <= 0 || part.mHeight <= 0) return;
      part.mTexture = &piece->mTexture;
      visit(part);
      column += part.mWidth;
      // The last part of the row decides how far down the next row starts, so the parts of one row
      // need equal heights to meet the next without gaps.
      rowHeight = part.mHeight;
    }
    if (rowHeight <= 0) return;
    local += rowHeight;
  }
}

bool IsFinite(float v) { return std::isfinite(v); }

}  // namespace

// Sets how the following draws blend. Modes 4 and 5 repeat the blends of 0 and 1 but take the
// first colour argument from the vertex colour instead of the texture. An unknown mode returns
// before any state is set, leaving the previous blend in force.
void D3DInterface::SetDrawMode(int32_t drawMode) {
  if (mDevice == nullptr) return;
  uint32_t arg = platform::kArgTexture, src = 0, dest = 0;
  switch (drawMode) {
    case 0: src = platform::kBlendSrcAlpha; dest = platform::kBlendInvSrcAlpha; break;
    case 1: src = platform::kBlendSrcAlpha; dest = platform::kBlendOne; break;
    case 2: src = platform::kBlendZero; dest = platform::kBlendSrcColor; break;
    // Source times destination is added twice, giving 2 × s × d: a source of 0.5 leaves the
    // destination as it is, darker values darken it and brighter ones brighten it.
    case 3: src = platform::kBlendDestColor; dest = platform::kBlendSrcColor; break;
    case 4: arg = platform::kArgDiffuse; src = platform::kBlendSrcAlpha; dest = platform::kBlendInvSrcAlpha; break;
    case 5: arg = platform::kArgDiffuse; src = platform::kBlendSrcAlpha; dest = platform::kBlendOne; break;
    default: return;
  }
  mDevice->SetTextureStageState(0, StageState::kColorArg1, arg);
  mDevice->SetRenderState(RenderState::kSrcBlend, src);
  mDevice->SetRenderState(RenderState::kDestBlend, dest);
}

// count is the number of vertices, not of primitives: a quad strip passes 4 and a list of two
// triangles passes 6. step names the call for CheckD3DResult.
void D3DInterface::Draw(Primitive type, uint32_t fvf, const void* vertices, uint32_t count, const char* step) {
  CheckD3DResult(mDevice->DrawPrimitive(type, fvf, vertices, count), step);
}

// Stage 1 is emptied as well, so a second texture bound by an earlier draw cannot mix into this
// one. Two-texture draws therefore bind their pieces themselves.
void D3DInterface::BindPiece(const platform::Soft3DTexturePtr& piece) {
  CheckD3DResult(mDevice->SetTexture(0, piece), "SetTexture gTexture");
  CheckD3DResult(mDevice->SetTexture(1, nullptr), "SetTexture2 0");
}

void D3DInterface::UnbindStages() {
  CheckD3DResult(mDevice->SetTexture(0, nullptr), "SetTexture NULL");
  CheckD3DResult(mDevice->SetTexture(1, nullptr), "SetTexture NULL");
}

// Switches off both operations of stage 1 and drops its texture. The stages are device state that
// outlives the call, so without this the next single-texture draw would still run through the
// second stage.
void D3DInterface::EndSecondStage() {
  mDevice->SetTextureStageState(1, StageState::kColorOp, platform::kOpDisable);
  mDevice->SetTextureStageState(1, StageState::kAlphaOp, platform::kOpDisable);
  CheckD3DResult(mDevice->SetTexture(1, nullptr), "SetTexture2 0");
}

// Draws the source rectangle unscaled, one quad for each texture piece it touches. There is no
// clip rectangle; only the part outside the image is cut away.
void D3DInterface::Blit(Image* image, int32_t drawMode, float x, float y, const IntRect& sourceRect,
                        const RgbaColor& color) {
  if (!BeginScene()) return;
  TextureGrid* grid = TexturesOf(image);
  if (grid == nullptr) return;
  SetDrawMode(drawMode);
  IntRect source = sourceRect;
  if (!ClipSource(image, source, x, y)) return;
  const uint32_t diffuse = color.ToArgb();
  WalkPieces(*grid, source, [&](const Part& p) {
    // Pixel centres lie on whole coordinates here, so a quad is moved back by half a pixel to put
    // texels on pixels. A part 4 wide at x 10 spans 9.5 to 13.5 and covers the centres 10 to 13.
    const float dx = x + static_cast<float>(p.mLocalX) - 0.5f;
    const float dy = y + static_cast<float>(p.mLocalY) - 0.5f;
    const float w = static_cast<float>(p.mWidth), h = static_cast<float>(p.mHeight);
    // Strip order: top left, bottom left, top right, bottom right. The two triangles share the
    // diagonal from bottom left to top right.
    const TLVertex quad[4] = {MakeTLVertex(dx, dy, diffuse, p.mU0, p.mV0),
                              MakeTLVertex(dx, dy + h, diffuse, p.mU0, p.mV1),
                              MakeTLVertex(dx + w, dy, diffuse, p.mU1, p.mV0),
                              MakeTLVertex(dx + w, dy + h, diffuse, p.mU1, p.mV1)};
    BindPiece(*p.mTexture);
    Draw(Primitive::kTriangleStrip, platform::kFvfTLVertex, quad, 4, "DrawPrimitive (Tri) 1");
  });
}

void D3DInterface::BlitFloat(Image* image, float x, float y, const IntRect& sourceRect, const IntRect& clip,
                             const RgbaColor& color, int32_t drawMode) {
  Transform2D t;
  t.Translate(x, y);
  BlitMatrix(image, &clip, color, drawMode, sourceRect, t, 0.0f, 0.0f, false);
}

void D3DInterface::BlitMirror(const IntRect& sourceRect, Image* image, float x, float y, const RgbaColor& color,
                              int32_t drawMode) {
  Transform2D t;
  // Moving left by the full width before flipping keeps the image to the right of x: with a width
  // of 40, the left edge goes 0, -40, 40 and the right edge 40, 0, 0.
  t.Translate(-static_cast<float>(sourceRect.mWidth), 0.0f);
  t.Scale(-1.0f, 1.0f);
  t.Translate(x, y);
  BlitMatrix(image, nullptr, color, drawMode, sourceRect, t, 0.0f, 0.0f, false);
}

void D3DInterface::StretchBlit(const IntRect& destRect, const IntRect& sourceRect, Image* image, const IntRect& clip,
                               const RgbaColor& color, int32_t drawMode, bool mirror) {
  // These sizes are the divisors of the scale below.
  if (sourceRect.mWidth <= 0 || sourceRect.mHeight <= 0) return;
  // The scale comes from the whole source rectangle, before BlitMatrix limits it to the image. A
  // rectangle reaching past the image therefore keeps its scale, and only the inside part is
  // drawn.
  const float sx = static_cast<float>(destRect.mWidth) / static_cast<float>(sourceRect.mWidth);
  const float sy = static_cast<float>(destRect.mHeight) / static_cast<float>(sourceRect.mHeight);
  Transform2D t;
  if (mirror) {
    // The shift is in source pixels because it comes before the scale. With a width of 50 and sx
    // 2, the left edge goes 0, -50, 100 and the right edge lands on 0.
    t.Translate(-static_cast<float>(sourceRect.mWidth), 0.0f);
    t.Scale(-sx, sy);
  } else {
    t.Scale(sx, sy);
  }
  t.Translate(static_cast<float>(destRect.mX), static_cast<float>(destRect.mY));
  BlitMatrix(image, &clip, color, drawMode, sourceRect, t, 0.0f, 0.0f, false);
}

void D3DInterface::BlitRotated(Image* image, float x, float y, const IntRect& clip, const RgbaColor& color,
                               int32_t drawMode, float centerX, float centerY, const IntRect& sourceRect,
                               double angle) {
  Transform2D t;
  // The centre is measured from the source rectangle's corner. It is moved to the origin, turned
  // about and put back, so it lands on (centerX + x, centerY + y) whatever the angle.
  t.Translate(-centerX, -centerY);
  t.Rotate(static_cast<float>(angle));
  t.Translate(centerX + x, centerY + y);
  BlitMatrix(image, &clip, color, drawMode, sourceRect, t, 0.0f, 0.0f, false);
}

// The common end of the float, mirrored, stretched and rotated blits. Every part is placed in the
// source rectangle's own coordinates and then sent through the matrix, so neighbouring parts share
// their edges after any transform. A null clip means no clipping.
void D3DInterface::BlitMatrix(Image* image, const IntRect* clip, const RgbaColor& color, int32_t drawMode,
                              const IntRect& sourceRect, const Matrix3x3& matrix, float offsetX, float offsetY,
                              bool centered) {
  if (!BeginScene()) return;
  TextureGrid* grid = TexturesOf(image);
  if (grid == nullptr) return;
  SetDrawMode(drawMode);
  IntRect source = sourceRect;
  // Starting from zero, these collect only what ClipSource cut off at the left and top. The shift
  // is added before the matrix, so it is scaled and turned together with the image.
  float shiftX = 0.0f, shiftY = 0.0f;
  if (!ClipSource(image, source, shiftX, shiftY)) return;
  // A centred blit puts the origin in the middle of the uncut source rectangle, so a width of 40
  // runs from -20 to 20, and it leaves out the half pixel shift.
  const float half = centered ? 0.0f : 0.5f;
  const float startX = (centered ? -static_cast<float>(sourceRect.mWidth) / 2.0f : 0.0f) + shiftX;
  const float startY = (centered ? -static_cast<float>(sourceRect.mHeight) / 2.0f : 0.0f) + shiftY;
  const uint32_t diffuse = color.ToArgb();
  WalkPieces(*grid, source, [&](const Part& p) {
    const float lx = startX + static_cast<float>(p.mLocalX), ly = startY + static_cast<float>(p.mLocalY);
    const float w = static_cast<float>(p.mWidth), h = static_cast<float>(p.mHeight);
    const FloatPoint local[4] = {{lx, ly}, {lx, ly + h}, {lx + w, ly}, {lx + w, ly + h}};
    const float us[4] = {p.mU0, p.mU0, p.mU1, p.mU1}, vs[4] = {p.mV0, p.mV1, p.mV0, p.mV1};
    TLVertex quad[4];
    // One corner beyond the clip sends the quad through the clipper. Because of the half pixel
    // shift, a quad flush with a clip edge at x 0 has its corner at -0.5 and is clipped too, while
    // one ending at a right edge of 100 reaches only 99.5 and is not.
    bool outside = false;
    for (int i = 0; i < 4; ++i) {
      const FloatPoint q = matrix.TransformPoint(local[i]);
      quad[i] = MakeTLVertex(q.mX + offsetX - half, q.mY + offsetY - half, diffuse, us[i], vs[i]);
      if (clip != nullptr)
        outside = outside || quad[i].x < static_cast<float>(clip->mX) ||
                  quad[i].x >= static_cast<float>(clip->mX) + static_cast<float>(clip->mWidth) ||
                  quad[i].y < static_cast<float>(clip->mY) ||
                  quad[i].y >= static_cast<float>(clip->mY) + static_cast<float>(clip->mHeight);
    }
    BindPiece(*p.mTexture);
    if (outside) {
      mClipIn.Clear();
      // The clipper and the fan need the corners in order around the outline. Strip order 0, 1, 2,
      // 3 would cross over itself, so the last two are swapped.
      for (int i : {0, 1, 3, 2}) mClipIn.Append(quad[i]);
      DrawPolygonClipped(mClipIn, *clip);
    } else {
      Draw(Primitive::kTriangleStrip, platform::kFvfTLVertex, quad, 4, "DrawPrimitive (Tri) 3");
    }
  });
}

// Cuts the polygon by the left, top, right and bottom edges in turn, passing it back and forth
// between the two buffers. After four passes the result is in polygon again, so the caller's
// vertices are overwritten, and polygon must not be mClipOut itself.
void D3DInterface::DrawPolygonClipped(TLVertexBuffer& polygon, const IntRect& clip) {
  const float left = static_cast<float>(clip.mX), top = static_cast<float>(clip.mY);
  const float right = left + static_cast<float>(clip.mWidth), bottom = top + static_cast<float>(clip.mHeight);
  mClipOut.Clear();
  PlaneClipper::ClipMin(mClipOut, PlaneClipper::kX, left, polygon);
  polygon.Clear();
  PlaneClipper::ClipMin(polygon, PlaneClipper::kY, top, mClipOut);
  mClipOut.Clear();
  PlaneClipper::ClipMax(mClipOut, PlaneClipper::kX, right, polygon);
  polygon.Clear();
  PlaneClipper::ClipMax(polygon, PlaneClipper::kY, bottom, mClipOut);
  // Fewer than three vertices means that the polygon lies outside the clip.
  if (polygon.Count() > 2)
    Draw(Primitive::kTriangleFan, platform::kFvfTLVertex, polygon.Data(), static_cast<uint32_t>(polygon.Count()),
         "DrawPrimitive (Tri) 2");
}

void D3DInterface::DrawLine(const RgbaColor& color, int32_t drawMode, double x1, double y1, double x2, double y2) {
  if (!BeginScene()) return;
  SetDrawMode(drawMode);
  UnbindStages();
  const uint32_t diffuse = color.ToArgb();
  const float ex = static_cast<float>(x2), ey = static_cast<float>(y2);
  // The strip runs half a pixel past the end point: a line from (2, 3) to (8, 3) goes on to (8.5,
  // 3.5). Even a line whose two ends are equal thus has one segment with a length.
  const TLVertex line[3] = {MakeTLVertex(static_cast<float>(x1), static_cast<float>(y1), diffuse, 0, 0),
                            MakeTLVertex(ex, ey, diffuse, 0, 0), MakeTLVertex(ex + 0.5f, ey + 0.5f, diffuse, 0, 0)};
  Draw(Primitive::kLineStrip, platform::kFvfTLVertex, line, 3, "DrawPrimitive (Line)");
}

void D3DInterface::FillRect(const IntRect& rect, const RgbaColor& color, int32_t drawMode) {
  if (!BeginScene()) return;
  SetDrawMode(drawMode);
  UnbindStages();
  const uint32_t diffuse = color.ToArgb();
  // The same half pixel shift as in Blit, so a fill and an image with the same rectangle cover the
  // same pixels.
  const float x = static_cast<float>(rect.mX) - 0.5f, y = static_cast<float>(rect.mY) - 0.5f;
  const float w = static_cast<float>(rect.mWidth), h = static_cast<float>(rect.mHeight);
  const TLVertex quad[4] = {MakeTLVertex(x, y, diffuse, 0, 0), MakeTLVertex(x, y + h, diffuse, 0, 0),
                            MakeTLVertex(x + w, y, diffuse, 0, 0), MakeTLVertex(x + w, y + h, diffuse, 0, 0)};
  Draw(Primitive::kTriangleStrip, platform::kFvfTLVertex, quad, 4, "DrawPrimitive (Rect)");
}

// The points are drawn as a fan around the first one, which fills the outline correctly when it is
// convex. Unlike FillRect, this adds only the caller's offsets and no half pixel shift.
void D3DInterface::FillPolygon(const IntRect* clip, const IntPoint* points, int32_t count, const RgbaColor& color,
                               int32_t drawMode, float offsetX, float offsetY) {
  if (points == nullptr || count < 3) return;
  if (!BeginScene()) return;
  SetDrawMode(drawMode);
  UnbindStages();
  const uint32_t diffuse = color.ToArgb();
  mClipIn.Clear();
  for (int32_t i = 0; i < count; ++i)
    mClipIn.Append(MakeTLVertex(static_cast<float>(points[i].mX) + offsetX, static_cast<float>(points[i].mY) + offsetY,
                              diffuse, 0, 0));
  if (clip != nullptr) {
    DrawPolygonClipped(mClipIn, *clip);
  } else {
    Draw(Primitive::kTriangleFan, platform::kFvfTLVertex, mClipIn.Data(), static_cast<uint32_t>(mClipIn.Count()),
         "DrawPrimitive (FillPoly)");
  }
}

// Works as FillPolygon does, but takes fractional points and a packed colour, and neither moves
// nor clips them. The first point is the hub of the fan.
void D3DInterface::FillFan(const FloatPoint* points, int32_t count, uint32_t argb, int32_t drawMode) {
  if (points == nullptr || count < 3) return;
  if (!BeginScene()) return;
  SetDrawMode(drawMode);
  UnbindStages();
  mClipIn.Clear();
  for (int32_t i = 0; i < count; ++i) mClipIn.Append(MakeTLVertex(points[i].mX, points[i].mY, argb, 0, 0));
  Draw(Primitive::kTriangleFan, platform::kFvfTLVertex, mClipIn.Data(), static_cast<uint32_t>(mClipIn.Count()),
       "DrawPrimitive (FillPoly)");
}

namespace {

// Field access shared by TLVertex and TLVertex2.
float& U(TLVertex& v) { return v.u; }
float& V(TLVertex& v) { return v.v; }
// The first coordinate pair is the one that picks the piece. Cutting along pieces shifts only this
// pair and leaves the vertex's u2 and v2 unshifted.
float& U(TLVertex2& v) { return v.u1; }
float& V(TLVertex2& v) { return v.v1; }
// Only the pointer's type matters: the overload picks the vertex format and the pointer is not
// read.
uint32_t FvfOf(const TLVertex*) { return platform::kFvfTLVertex; }
uint32_t FvfOf(const TLVertex2*) { return platform::kFvfTLVertex2; }

// Turns texture coordinates over the whole image into units of pieces. On an image 2 pieces wide,
// u 0.75 becomes 1.5, the middle of column 1; if the image fills only 0.75 of one piece, u 1
// becomes 0.75, where its pixels end.
TLVertex ToDevice(const TexVertex& in, float ox, float oy, float wp, float hp) {
  TLVertex v = MakeTLVertex(in.x + ox, in.y + oy, in.color, in.u * wp, in.v * hp);
  return v;
}
TLVertex ToDevice(const TwoColorVertex& in, float ox, float oy, float wp, float hp) {
  TLVertex v = MakeTLVertex(in.x + ox, in.y + oy, in.color, in.u * wp, in.v * hp);
  v.specular = in.color2;
  return v;
}
TLVertex2 ToDevice(const TwoTextureVertex& in, float ox, float oy, float wp, float hp) {
  TLVertex2 v;
  v.x = in.x + ox;
  v.y = in.y + oy;
  v.rhw = 1.0f;
  v.diffuse = in.color;
  v.specular = in.color2;
  v.u1 = in.u * wp;
  v.v1 = in.v * hp;
  // Not scaled like the first pair: wp and hp describe the first image's grid, and the second
  // texture is used through a single piece.
  v.u2 = in.u2;
  v.v2 = in.v2;
  return v;
}

// Cuts a polygon to texture coordinates 0 to 1 both ways, which is the area of one piece. As in
// DrawPolygonClipped, an even number of passes leaves the result in polygon, with scratch as
// working space.
template <typename Buffer>
void ClipToSquare(Buffer& polygon, Buffer& scratch) {
  scratch.Clear();
  PlaneClipper::ClipMin(scratch, PlaneClipper::kU, 0.0f, polygon);
  polygon.Clear();
  PlaneClipper::ClipMin(polygon, PlaneClipper::kV, 0.0f, scratch);
  scratch.Clear();
  PlaneClipper::ClipMax(scratch, PlaneClipper::kU, 1.0f, polygon);
  polygon.Clear();
  PlaneClipper::ClipMax(polygon, PlaneClipper::kV, 1.0f, scratch);
}

}  // namespace

// Draws triangles whose image spans several pieces. For each triangle it visits the pieces its
// texture range touches, cuts a copy of the triangle to each piece and draws what remains as a
// fan. Coordinates must already be in units of pieces.
template <typename Vertex>
void D3DInterface::DrawTrianglesOnGrid(const TextureGrid& grid, const Vertex* triangles, int32_t count) {
  const TexturePiece* first = grid.PieceAt(0, 0);
  if (first == nullptr) return;
  for (int32_t t = 0; t < count; ++t) {
    const Vertex* tri = triangles + static_cast<size_t>(t) * 3;
    // Starting the minimum at the grid size and the maximum at 0 bounds both, so a triangle wholly
    // past the grid gives an empty range of pieces.
    float minU = grid.mWidthInPieces, minV = grid.mHeightInPieces, maxU = 0, maxV = 0;
    bool finite = true;
    for (int i = 0; i < 3; ++i) {
      Vertex v = tri[i];
      finite = finite && IsFinite(U(v)) && IsFinite(V(v)) && IsFinite(v.x) && IsFinite(v.y);
      minU = std::min(minU, U(v));
      minV = std::min(minV, V(v));
      maxU = std::max(maxU, U(v));
      maxV = std::max(maxV, V(v));
    }
    // A NaN or an infinity would spread through the clipping, so the whole triangle is left out
    // while the others are still drawn.
    if (!finite) continue;
    // The float limits come before the casts, because converting a float too large for int32_t is
    // undefined. The range then stays within the grid: U from 0.4 to 1.7 gives c0 0 and c1 2, so
    // columns 0 and 1.
    const int32_t c0 = std::max(0, static_cast<int32_t>(std::floor(std::max(minU, -1.0f))));
    const int32_t c1 = std::min(grid.mColumns, static_cast<int32_t>(std::ceil(std::min(maxU, 1e6f))));
    const int32_t r0 = std::max(0, static_cast<int32_t>(std::floor(std::max(minV, -1.0f))));
    const int32_t r1 = std::min(grid.mRows, static_cast<int32_t>(std::ceil(std::min(maxV, 1e6f))));
    for (int32_t row = r0; row < r1; ++row)
      for (int32_t column = c0; column < c1; ++column) {
        const TexturePiece* piece = grid.PieceAt(row, column);
        if (piece == nullptr || piece->mTexture == nullptr) continue;
        // The vertex type chooses the pair of member buffers at compile time. They are cleared and
        // refilled for each piece.
        auto& polygon = [this]() -> auto& {
          if constexpr (std::is_same_v<Vertex, TLVertex>) return mClipIn;
          else return mClipIn2;
        }();
        auto& scratch = [this]() -> auto& {
          if constexpr (std::is_same_v<Vertex, TLVertex>) return mClipOut;
          else return mClipOut2;
        }();
        polygon.Clear();
        for (int i = 0; i < 3; ++i) {
          Vertex v = tri[i];
          // Makes the coordinates relative to this piece: U 1.7 is 0.7 in column 1 and -0.3 in
          // column 2.
          U(v) -= static_cast<float>(column);
          V(v) -= static_cast<float>(row);
          // U counts in widths of the first piece, while a piece in the last column may have
          // another width. With a first piece 64 wide and a last one 32, 0.25 is scaled by 2 to
          // 0.5, so that 1 is again the right edge.
          if (column == grid.mColumns - 1)
            U(v) *= static_cast<float>(first->mWidth) / static_cast<float>(piece->mWidth);
          if (row == grid.mRows - 1) V(v) *= static_cast<float>(first->mHeight) / static_cast<float>(piece->mHeight);
          polygon.Append(v);
        }
        ClipToSquare(polygon, scratch);
        // The range comes from the triangle's bounding box, so a slanted triangle can miss some of
        // its pieces altogether.
        if (polygon.Count() < 3) continue;
        CheckD3DResult(mDevice->SetTexture(0, piece->mTexture), "SetTexture gTexture");
        // Vertices with two coordinate pairs keep stage 1 as it is, because
        // DrawTrianglesTwoTextures has bound its second texture there.
        if constexpr (std::is_same_v<Vertex, TLVertex>)
          CheckD3DResult(mDevice->SetTexture(1, nullptr), "SetTexture2 0");
        Draw(Primitive::kTriangleFan, FvfOf(polygon.Data()), polygon.Data(), static_cast<uint32_t>(polygon.Count()),
             "DrawPrimitive (Tri) 4");
      }
  }
}

// Shared by the one-texture triangle calls for both of their vertex types. The draw mode is set
// before the list is checked, so an empty list still changes the blend state.
template <typename Input>
void D3DInterface::DrawTexturedTriangles(Image* image, const Input* triangles, int32_t count, int32_t drawMode,
                                         float offsetX, float offsetY) {
  if (!BeginScene()) return;
  TextureGrid* grid = TexturesOf(image);
  if (grid == nullptr) return;
  SetDrawMode(drawMode);
  if (triangles == nullptr || count <= 0) return;
  DrawImageTriangles(*grid, triangles, count, offsetX, offsetY, [&] {
    const TexturePiece* first = grid->PieceAt(0, 0);
    if (first == nullptr) return false;
    BindPiece(first->mTexture);
    return true;
  });
}

// Draws straight from one texture when the image fits into a single piece, and otherwise cuts
// every triangle along the grid. bindSingle is called only in the first case, and returning false
// stops the draw.
template <typename Input, typename BindSingle>
void D3DInterface::DrawImageTriangles(const TextureGrid& grid, const Input* triangles, int32_t count, float offsetX,
                                      float offsetY, BindSingle bindSingle) {
  using Vertex = decltype(ToDevice(*triangles, 0.0f, 0.0f, 0.0f, 0.0f));
  const float wp = grid.mWidthInPieces, hp = grid.mHeightInPieces;
  auto vertex = [&](int32_t t, int i) {
    return ToDevice(triangles[static_cast<size_t>(t) * 3 + static_cast<size_t>(i)], offsetX, offsetY, wp, hp);
  };
  // Nothing is cut here, so coordinates outside 0 to 1 reach the device and its address mode
  // decides what they show. On the grid path below, such parts are clipped away.
  if (wp <= 1.0f && hp <= 1.0f) {
    if (!bindSingle()) return;
    // Most calls are one quad: its six corners, without the full batch's
    // 300 vertices set to zero first.
    if (count <= 2) {
      Vertex quad[6];
      for (int32_t t = 0; t < count; ++t)
        for (int i = 0; i < 3; ++i) quad[t * 3 + i] = vertex(t, i);
      if (count > 0)
        Draw(Primitive::kTriangleList, FvfOf(quad), quad, static_cast<uint32_t>(count * 3), "DrawPrimitive (TriList)");
      return;
    }
    Vertex batch[kBatchTriangles * 3];
    int32_t inBatch = 0;
    for (int32_t t = 0; t < count; ++t) {
      for (int i = 0; i < 3; ++i) batch[inBatch * 3 + i] = vertex(t, i);
      // Sends a full batch, or whatever has gathered by the last triangle: 250 triangles go out as
      // 100, 100 and 50.
      if (++inBatch == kBatchTriangles || t == count - 1) {
        Draw(Primitive::kTriangleList, FvfOf(batch), batch, static_cast<uint32_t>(inBatch * 3),
             "DrawPrimitive (TriList)");
        inBatch = 0;
      }
    }
    return;
  }
  for (int32_t t = 0; t < count; ++t) {
    // Converted one at a time, so a long list needs no buffer of its own.
    Vertex tri[3];
    for (int i = 0; i < 3; ++i) tri[i] = vertex(t, i);
    DrawTrianglesOnGrid(grid, tri, 1);
  }
}

void D3DInterface::DrawTriangles(Image* image, const TexVertex* triangles, int32_t count, int32_t drawMode,
                                 float offsetX, float offsetY) {
  DrawTexturedTriangles(image, triangles, count, drawMode, offsetX, offsetY);
}

void D3DInterface::DrawTrianglesTwoColors(Image* image, const TwoColorVertex* triangles, int32_t count,
                                          int32_t drawMode, float offsetX, float offsetY) {
  DrawTexturedTriangles(image, triangles, count, drawMode, offsetX, offsetY);
}

void D3DInterface::DrawTrianglesTwoColorsWrapped(Image* image, const TwoColorVertex* triangles, int32_t count,
                                                 int32_t drawMode, float offsetX, float offsetY) {
  // Tested here because the device is used before DrawTexturedTriangles gets to BeginScene.
  if (mDevice == nullptr) return;
  // Wrapping repeats the texture only for an image held in one piece, since the grid path cuts off
  // coordinates outside the image. Clamping is put back after the call even when nothing was
  // drawn.
  mDevice->SetTextureStageState(0, StageState::kAddressU, platform::kAddressWrap);
  mDevice->SetTextureStageState(0, StageState::kAddressV, platform::kAddressWrap);
  DrawTexturedTriangles(image, triangles, count, drawMode, offsetX, offsetY);
  mDevice->SetTextureStageState(0, StageState::kAddressU, platform::kAddressClamp);
  mDevice->SetTextureStageState(0, StageState::kAddressV, platform::kAddressClamp);
}

// Draws the first image piece by piece, as Blit does, with a second texture laid over it. Only
// piece (0, 0) of the second image is used, so it is not split along its own grid.
void D3DInterface::BlitTwoTextures(Image* image, Image* second, float x, float y, const IntRect& sourceRect,
                                   const RgbaColor& color, int32_t drawMode, float u2Start, float v2Start,
                                   float u2End, float v2End, int32_t combineMode) {
  if (!BeginScene()) return;
  TextureGrid* grid = TexturesOf(image);
  TextureGrid* secondGrid = TexturesOf(second);
  if (grid == nullptr || secondGrid == nullptr) return;
  const TexturePiece* secondPiece = secondGrid->PieceAt(0, 0);
  if (secondPiece == nullptr) return;
  SetDrawMode(drawMode);
  IntRect source = sourceRect;
  if (!ClipSource(image, source, x, y)) return;
  const uint32_t diffuse = color.ToArgb();
  // Step of the second texture for each source pixel, taken over the uncut rectangle: a range of 0
  // to 1 across 200 pixels gives 0.005. Cutting at the image's edge does not change it.
  const float du = (u2End - u2Start) / static_cast<float>(sourceRect.mWidth);
  const float dv = (v2End - v2Start) / static_cast<float>(sourceRect.mHeight);
  WalkPieces(*grid, source, [&](const Part& p) {
    const float dx = x + static_cast<float>(p.mLocalX) - 0.5f;
    const float dy = y + static_cast<float>(p.mLocalY) - 0.5f;
    const float w = static_cast<float>(p.mWidth), h = static_cast<float>(p.mHeight);
    auto corner = [&](float cx, float cy, float u, float v, int32_t sx, int32_t sy) {
      TLVertexTwoTex t;
      t.x = cx;
      t.y = cy;
      t.rhw = 1.0f;
      t.diffuse = diffuse;
      t.u1 = u;
      t.v1 = v;
      // sx is a position in the image, not in the source rectangle. With du 0.005, image column 50
      // lies 0.25 past u2Start, and neighbouring parts agree on the value at their common edge.
      t.u2 = u2Start + static_cast<float>(sx) * du;
      t.v2 = v2Start + static_cast<float>(sy) * dv;
      return t;
    };
    const TLVertexTwoTex quad[4] = {corner(dx, dy, p.mU0, p.mV0, p.mX, p.mY),
                                    corner(dx, dy + h, p.mU0, p.mV1, p.mX, p.mY + p.mHeight),
                                    corner(dx + w, dy, p.mU1, p.mV0, p.mX + p.mWidth, p.mY),
                                    corner(dx + w, dy + h, p.mU1, p.mV1, p.mX + p.mWidth, p.mY + p.mHeight)};
    mDevice->SetTextureStageState(0, StageState::kTexCoordIndex, 0);
    // 0 selects the first colour argument and multiplies alpha, 2 multiplies colours, and anything
    // else adds them. The last two leave the alpha operation as it was.
    if (combineMode == 0) {
      mDevice->SetTextureStageState(1, StageState::kColorOp, platform::kOpSelectArg1);
      mDevice->SetTextureStageState(1, StageState::kAlphaOp, platform::kOpModulate);
    } else {
      mDevice->SetTextureStageState(1, StageState::kColorOp,
                                    combineMode == 2 ? platform::kOpModulate : platform::kOpAdd);
    }
    CheckD3DResult(mDevice->SetTexture(0, *p.mTexture), "SetTexture gTexture");
    CheckD3DResult(mDevice->SetTexture(1, secondPiece->mTexture), "SetTexture gTexture");
    mDevice->SetTextureStageState(1, StageState::kTexCoordIndex, 1);
    Draw(Primitive::kTriangleStrip, platform::kFvfTLVertexTwoTex, quad, 4, "DrawPrimitive (Tri) 1");
  });
  // Runs after the last part, because all parts share the stage 1 setup.
  EndSecondStage();
}

// Repeats the texture over the quad: u0 0 and u1 3 show it three times across. Only the first
// piece is bound, so the repeat covers that piece and not a whole image made of several.
void D3DInterface::DrawWrappedQuad(Image* image, float x, float y, float width, float height, const RgbaColor& color,
                                   int32_t drawMode, float u0, float v0, float u1, float v1) {
  if (!BeginScene()) return;
  TextureGrid* grid = TexturesOf(image);
  if (grid == nullptr) return;
  const TexturePiece* first = grid->PieceAt(0, 0);
  if (first == nullptr) return;
  SetDrawMode(drawMode);
  mDevice->SetTextureStageState(0, StageState::kAddressU, platform::kAddressWrap);
  mDevice->SetTextureStageState(0, StageState::kAddressV, platform::kAddressWrap);
  BindPiece(first->mTexture);
  const uint32_t diffuse = color.ToArgb();
  const float dx = x - 0.5f, dy = y - 0.5f;
  const TLVertex quad[4] = {MakeTLVertex(dx, dy, diffuse, u0, v0), MakeTLVertex(dx, dy + height, diffuse, u0, v1),
                            MakeTLVertex(dx + width, dy, diffuse, u1, v0),
                            MakeTLVertex(dx + width, dy + height, diffuse, u1, v1)};
  Draw(Primitive::kTriangleStrip, platform::kFvfTLVertex, quad, 4, "DrawPrimitive (Tri) 1");
  // Address modes stay set on the device, so later draws would go on repeating their textures at
  // the edges without this.
  mDevice->SetTextureStageState(0, StageState::kAddressU, platform::kAddressClamp);
  mDevice->SetTextureStageState(0, StageState::kAddressV, platform::kAddressClamp);
}

void D3DInterface::DrawTrianglesTwoTextures(Image* image, Image* second, const TwoTextureVertex* triangles,
                                            int32_t count, int32_t drawMode, float offsetX, float offsetY,
                                            int32_t combineMode) {
  if (!BeginScene()) return;
  TextureGrid* grid = TexturesOf(image);
  TextureGrid* secondGrid = TexturesOf(second);
  if (grid == nullptr || secondGrid == nullptr) return;
  const TexturePiece* secondPiece = secondGrid->PieceAt(0, 0);
  const TexturePiece* first = grid->PieceAt(0, 0);
  if (secondPiece == nullptr || first == nullptr) return;
  SetDrawMode(drawMode);
  // Value 3 differs from BlitTwoTextures: it picks signed addition here but plain addition there.
  switch (combineMode) {
    case 0:
      mDevice->SetTextureStageState(1, StageState::kColorOp, platform::kOpSelectArg1);
      mDevice->SetTextureStageState(1, StageState::kAlphaOp, platform::kOpModulate);
      break;
    case 1: mDevice->SetTextureStageState(1, StageState::kColorOp, platform::kOpAdd); break;
    case 2: mDevice->SetTextureStageState(1, StageState::kColorOp, platform::kOpModulate); break;
    default: mDevice->SetTextureStageState(1, StageState::kColorOp, platform::kOpAddSigned); break;
  }
  // Bound once for the whole list; the grid path changes only stage 0 for these vertices.
  CheckD3DResult(mDevice->SetTexture(1, secondPiece->mTexture), "SetTexture2 0");
  mDevice->SetTextureStageState(1, StageState::kTexCoordIndex, 1);
  if (triangles != nullptr && count > 0) {
    DrawImageTriangles(*grid, triangles, count, offsetX, offsetY, [&] {
      // BindPiece would not do here, as it empties stage 1 and with it the second texture just
      // bound.
      CheckD3DResult(mDevice->SetTexture(0, first->mTexture), "SetTexture gTexture");
      mDevice->SetTextureStageState(0, StageState::kTexCoordIndex, 0);
      return true;
    });
  }
  // Needed for an empty list too, because the stage 1 operations were set before the list was
  // checked.
  EndSecondStage();
}

// Turns on depth testing and loads the given matrices, keeping the current ones for ResetMatrices.
// There is one set of saved matrices, so a second call before the reset overwrites the first
// one's.
void D3DInterface::SetMatrices(const float* world, const float* projection, const float* view) {
  const char* missing = world == nullptr        ? "matWorld"
                        : projection == nullptr ? "matProj"
                        : view == nullptr       ? "matView"
                        : mDevice == nullptr    ? "mD3DDevice"
                                                : nullptr;
  // Names only the first missing item, in the order tested above. A missing matrix does not stop
  // the call: the others are still set and that one keeps its current value.
  if (missing != nullptr && mDriver != nullptr && mDriver->GetServices() != nullptr)
    mDriver->GetServices()->MessageBoxNarrow(missing, "", 0);
  if (mDevice == nullptr) return;
  mDevice->SetRenderState(RenderState::kZEnable, 1);
  // Slots are world 0, view 1 and projection 2; ResetMatrices reads them by the same numbers.
  mDevice->GetTransform(platform::TransformKind::kWorld, mSavedMatrices[0]);
  mDevice->GetTransform(platform::TransformKind::kProjection, mSavedMatrices[2]);
  mDevice->GetTransform(platform::TransformKind::kView, mSavedMatrices[1]);
  auto set = [&](platform::TransformKind kind, const float* m) {
    if (m == nullptr) return;
    platform::Matrix4 matrix;
    // Every matrix passed in must hold 16 floats.
    std::copy(m, m + 16, matrix.begin());
    mDevice->SetTransform(kind, matrix);
  };
  set(platform::TransformKind::kWorld, world);
  set(platform::TransformKind::kProjection, projection);
  set(platform::TransformKind::kView, view);
}

// Counterpart of SetMatrices, to be called after it, since the saved slots are filled there. Depth
// testing is switched off whatever it was before.
void D3DInterface::ResetMatrices() {
  if (mDevice == nullptr) return;
  mDevice->SetTransform(platform::TransformKind::kWorld, mSavedMatrices[0]);
  mDevice->SetTransform(platform::TransformKind::kProjection, mSavedMatrices[2]);
  mDevice->SetTransform(platform::TransformKind::kView, mSavedMatrices[1]);
  mDevice->SetRenderState(RenderState::kZEnable, 0);
}

}  // namespace Orvo
