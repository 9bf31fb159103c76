// Drawing through a 3 x 3 matrix: images as two textured triangles on a
// transformed quad (clipped in software when a clip is set), filled quads on
// the 3D path, and bitmap-font text with one matrix blit per glyph and layer.

#include <algorithm>
#include <array>
#include <cmath>

#include "render/graphics/Graphics.h"
#include "render/graphics/Graphics3DPath.h"
#include "render/graphics/GraphicsArithmetic.h"
#include "render/font/ImageFont.h"

namespace Orvo {

namespace {

// Room for every triangle one clipped triangle can become (at most seven).
constexpr int32_t kClipOutputTriangles = 30;
// In pixels: edges no longer than this count as points, which keeps Crossing from dividing by
// almost nothing and ClipTriangle from emitting slivers.
constexpr float kDegenerate = 0.1f;

// A cel grid of 0 (bad data) counts as one cel.
bool IsCelWidthEven(const Image& image) {
  return (image.GetWidth() / std::max(image.GetCelColumns(), 1)) % 2 == 0;
}
bool IsCelHeightEven(const Image& image) { return (image.GetHeight() / std::max(image.GetCelRows(), 1)) % 2 == 0; }

// The quad's corners through the matrix, moved onto pixel centres for even
// cel sizes.
std::array<FloatPoint, 4> PlaceQuad(const Image& image, const SceneQuad& quad, const Matrix3x3& matrix) {
  std::array<FloatPoint, 4> corners;
  // Under the identity matrix, a centred quad for a 5-pixel cel has its sides at -2.5 and 2.5,
  // while a 4-pixel cel has them at -2 and 2. The shift turns the latter into -2.5 and 1.5, so
  // both sizes end on half coordinates.
  const float dx = IsCelWidthEven(image) ? 0.5f : 0.0f;
  const float dy = IsCelHeightEven(image) ? 0.5f : 0.0f;
  for (int k = 0; k < 4; ++k) {
    corners[k] = matrix.TransformPoint(quad.mCorners[k]);
    corners[k].mX -= dx;
    corners[k].mY -= dy;
  }
  return corners;
}

// The sides of the clip rectangle in the vertices' own coordinates, before the translation is
// added. ClipTriangle counts points on a side as inside.
struct ClipBounds {
  float left;
  float top;
  float right;
  float bottom;
};

float Distance(float x0, float y0, float x1, float y1) { return std::hypot(x1 - x0, y1 - y0); }

// The point where the edge from p to c meets the line axis = bound.
TexVertex Crossing(const TexVertex& p, const TexVertex& c, bool alongY, float bound) {
  TexVertex out = p;
  const float extent = alongY ? c.y - p.y : c.x - p.x;
  // The clipped axis gets the bound itself, not a computed value, so rounding cannot put the new
  // vertex outside the side it was cut at. From (0, 0) to (10, 20) with y bound 5, x becomes 0 + 5
  // * 10 / 20 = 2.5.
  if (alongY) {
    out.y = bound;
    out.x = std::fabs(extent) > kDegenerate ? p.x + (bound - p.y) * (c.x - p.x) / extent : p.x;
  } else {
    out.x = bound;
    out.y = std::fabs(extent) > kDegenerate ? p.y + (bound - p.x) * (c.y - p.y) / extent : p.y;
  }
  const float length = Distance(p.x, p.y, c.x, c.y);
  if (length > kDegenerate) {
    // t is the share of the edge's length covered up to the crossing, 0.25 in that example, and
    // the texture coordinates move by the same share.
    const float t = Distance(p.x, p.y, out.x, out.y) / length;
    out.u = p.u + t * (c.u - p.u);
    out.v = p.v + t * (c.v - p.v);
  }
  // The colour is taken over from p, not blended. The quads drawn in DrawImageTransformedUV carry
  // one colour on all corners, so nothing is lost there.
  out.color = p.color;
  return out;
}

// One Sutherland-Hodgman pass: keep the side where inside() holds.
template <typename Inside>
int32_t ClipPolygon(const TexVertex* in, int32_t count, TexVertex* out, bool alongY, float bound, Inside inside) {
  // Walks the edges from p to c, starting with the one that closes the polygon. The output must be
  // a different array from the input, because vertices still to be read would be overwritten. An
  // empty polygon skips the loop and stays empty.
  int32_t n = 0;
  for (int32_t k = 0; k < count; ++k) {
    const TexVertex& c = in[k];
    const TexVertex& p = in[(k + count - 1) % count];
    const bool cIn = inside(c);
    const bool pIn = inside(p);
    // The crossing goes in before c, which keeps the vertices in order around the outline. A
    // triangle with one corner outside yields two crossings and two kept corners, a polygon of
    // four.
    if (cIn != pIn) out[n++] = Crossing(p, c, alongY, bound);
    if (cIn) out[n++] = c;
  }
  return n;
}

// Returns the number of triangles written to out, three vertices each, or 0 when nothing is left.
// A triangle wholly inside is copied unchanged. Any other goes through one pass per side, and the
// remaining polygon is split into triangles around its centre.
int32_t ClipTriangle(const TexVertex* triangle, const ClipBounds& b, TexVertex* out) {
  auto inside = [&b](const TexVertex& v) {
    return v.x >= b.left && v.x <= b.right && v.y >= b.top && v.y <= b.bottom;
  };
  if (inside(triangle[0]) && inside(triangle[1]) && inside(triangle[2])) {
    std::copy(triangle, triangle + 3, out);
    return 1;
  }
  // Each pass adds at most one vertex to a convex polygon.
  TexVertex a[8];
  // Three corners and four passes make at most 3 + 4 = 7 vertices, so eight places are enough. The
  // passes alternate between the two arrays.
  TexVertex c[8];
  int32_t n = ClipPolygon(triangle, 3, a, true, b.top, [&b](const TexVertex& v) { return v.y >= b.top; });
  n = ClipPolygon(a, n, c, true, b.bottom, [&b](const TexVertex& v) { return v.y <= b.bottom; });
  n = ClipPolygon(c, n, a, false, b.left, [&b](const TexVertex& v) { return v.x >= b.left; });
  n = ClipPolygon(a, n, c, false, b.right, [&b](const TexVertex& v) { return v.x <= b.right; });
  if (n == 0) return 0;

  // The mean of the vertices lies within a convex polygon, so it can join every edge without
  // triangles overlapping. Texture coordinates change linearly across the triangle, so their mean
  // is the right value for that point.
  TexVertex centre(0, 0, 0, 0, 0);
  for (int32_t k = 0; k < n; ++k) {
    centre.x += c[k].x;
    centre.y += c[k].y;
    centre.u += c[k].u;
    centre.v += c[k].v;
  }
  centre.x /= static_cast<float>(n);
  centre.y /= static_cast<float>(n);
  centre.u /= static_cast<float>(n);
  centre.v /= static_cast<float>(n);
  int32_t triangles = 0;
  for (int32_t k = 0; k < n && triangles < kClipOutputTriangles; ++k) {
    const TexVertex& from = c[(k + n - 1) % n];
    const TexVertex& to = c[k];
    // A vertex lying exactly on a bound can come out twice, once as itself and once as a crossing;
    // the edge between the two has no area to draw.
    if (std::fabs(to.x - from.x) <= kDegenerate && std::fabs(to.y - from.y) <= kDegenerate) continue;
    out[triangles * 3] = from;
    out[triangles * 3 + 1] = to;
    out[triangles * 3 + 2] = centre;
    // The centre was built with colour 0, so it takes the colour of the edge it is joined to.
    out[triangles * 3 + 2].color = to.color;
    ++triangles;
  }
  return triangles;
}

void SetTranslation(Matrix3x3* m, float x, float y) {
  m->SetIdentity();
  m->m[0][2] = x;
  m->m[1][2] = y;
}

}  // namespace

int32_t Graphics::ClipTriangleToClipRect(const TexVertex* triangle, TexVertex* out) const {
  // The vertices get the translation only later, so the clip moves the
  // other way to meet them.
  const IntRect& r = mState.mClipRect;
  // With a clip from 100 to 150 and a translation of 30, the bounds become 70 to 120. Adding
  // position and size in 64 bits keeps a huge clip rectangle from overflowing.
  const ClipBounds bounds{static_cast<float>(r.mX) - mState.mTransX, static_cast<float>(r.mY) - mState.mTransY,
                          static_cast<float>(int64_t{r.mX} + r.mWidth) - mState.mTransX,
                          static_cast<float>(int64_t{r.mY} + r.mHeight) - mState.mTransY};
  return ClipTriangle(triangle, bounds, out);
}

// True only when all four corners lie past the same side of the destination. The test is cautious:
// a quad that passes diagonally outside a corner of the destination is still drawn. It looks at
// the destination's size, not at the clip rectangle.
bool Graphics::LiesBeyondDestination(const std::array<FloatPoint, 4>& corners) const {
  // Two pixels of margin: the drawing paths never write outside the
  // destination, whatever their rounding at its edges.
  constexpr float kMargin = 2.0f;
  // A destination without a size (a recording stand-in) is never culled.
  if (mState.mDestImage->GetWidth() <= 0 || mState.mDestImage->GetHeight() <= 0) return false;
  const float right = static_cast<float>(mState.mDestImage->GetWidth()) + kMargin;
  const float bottom = static_cast<float>(mState.mDestImage->GetHeight()) + kMargin;
  // Each flag starts true and is cleared by the first corner that is not past its side. For a
  // 640-pixel-wide destination, beyondRight survives only if every x is above 642.
  bool left = true, above = true, beyondRight = true, below = true;
  for (const FloatPoint& p : corners) {
    // The corners come straight from PlaceQuad, without the translation, so it has to be added for
    // this comparison.
    const float x = p.mX + mState.mTransX;
    const float y = p.mY + mState.mTransY;
    // Not a number compares false everywhere: such a quad is never culled.
    left = left && x < -kMargin;
    above = above && y < -kMargin;
    beyondRight = beyondRight && x > right;
    below = below && y > bottom;
  }
  return left || above || beyondRight || below;
}

void Graphics::DrawImageTransformed(Image* image, const SceneQuad& quad, const Matrix3x3& matrix,
                                    const IntRect& sourceRect) {
  // The size check also protects the divisions by w and h below.
  if (image == nullptr || image->GetWidth() <= 0 || image->GetHeight() <= 0) return;
  const float w = static_cast<float>(image->GetWidth());
  const float h = static_cast<float>(image->GetHeight());
  // Turns source pixels into fractions of the image: in a 64-pixel-wide image, a rectangle at x 16
  // with width 32 runs from 0.25 to 0.75.
  const float left = static_cast<float>(sourceRect.mX) / w;
  const float top = static_cast<float>(sourceRect.mY) / h;
  DrawImageTransformedUV(image, quad, matrix, left, top, left + static_cast<float>(sourceRect.mWidth) / w,
                         top + static_cast<float>(sourceRect.mHeight) / h);
}

void Graphics::DrawImageTransformedUV(Image* image, const SceneQuad& quad, const Matrix3x3& matrix, float u0,
                                      float v0, float u1, float v1) {
  if (image == nullptr) return;
  const std::array<FloatPoint, 4> c = PlaceQuad(*image, quad, matrix);
  if (LiesBeyondDestination(c)) {
    // Nothing of it lands on the destination: a spark fallen below the
    // screen costs no more than this test.
    image->SetDrawn(true);
    return;
  }
  const uint32_t color = mState.mColor.ToArgb();
  const TexVertex topLeft(c[0].mX, c[0].mY, u0, v0, color);
  const TexVertex topRight(c[1].mX, c[1].mY, u1, v0, color);
  const TexVertex bottomRight(c[2].mX, c[2].mY, u1, v1, color);
  const TexVertex bottomLeft(c[3].mX, c[3].mY, u0, v1, color);
  // Both triangles share the diagonal from top right to bottom left and run the same way round, so
  // together they cover the quad once.
  const TexVertex triangles[6] = {topLeft, topRight, bottomLeft, topRight, bottomRight, bottomLeft};
  // Without a clip the two triangles are passed on whole. With one, each is cut separately, and
  // the buffer is reused once its triangles have been handed to DrawTriangles.
  if (!mState.mClipSet) {
    DrawTriangles(image, triangles, 2);
    return;
  }
  TexVertex clipped[kClipOutputTriangles * 3];
  for (int t = 0; t < 2; ++t) {
    const int32_t count = ClipTriangleToClipRect(triangles + t * 3, clipped);
    if (count > 0) DrawTriangles(image, clipped, count);
  }
}

void Graphics::DrawImageMatrixTwoTextures(Image* image, const SceneQuad& quad, const Matrix3x3& matrix,
                                          const IntRect& sourceRect, Image* secondTexture, float u2Left, float v2Top,
                                          float u2Right, float v2Bottom) {
  if (image == nullptr || image->GetWidth() <= 0 || image->GetHeight() <= 0) return;
  const std::array<FloatPoint, 4> c = PlaceQuad(*image, quad, matrix);
  const float w = static_cast<float>(image->GetWidth());
  const float h = static_cast<float>(image->GetHeight());
  const float left = static_cast<float>(sourceRect.mX) / w;
  const float top = static_cast<float>(sourceRect.mY) / h;
  const float right = left + static_cast<float>(sourceRect.mWidth) / w;
  const float bottom = top + static_cast<float>(sourceRect.mHeight) / h;
  const uint32_t color = mState.mColor.ToArgb();
  // Each corner carries two sets of texture coordinates: the first comes from the source rectangle
  // in pixels, the second from the caller's fractions, used as given.
  auto vertex = [&](int corner, float u, float v, float u2, float v2) {
    TwoTextureVertex out;
    out.x = c[corner].mX;
    out.y = c[corner].mY;
    out.u = u;
    out.v = v;
    out.color = color;
    out.u2 = u2;
    out.v2 = v2;
    return out;
  };
  const TwoTextureVertex topLeft = vertex(0, left, top, u2Left, v2Top);
  const TwoTextureVertex topRight = vertex(1, right, top, u2Right, v2Top);
  const TwoTextureVertex bottomRight = vertex(2, right, bottom, u2Right, v2Bottom);
  const TwoTextureVertex bottomLeft = vertex(3, left, bottom, u2Left, v2Bottom);
  const TwoTextureVertex triangles[6] = {topLeft, topRight, bottomLeft, topRight, bottomRight, bottomLeft};
  DrawTrianglesTwoTextures(image, triangles, 2, secondTexture, 0);
}

void Graphics::FillPolygon3D(const FloatPoint* points, int32_t count) {
  Graphics3DPath* path = GetGraphics3DPath();
  // The destination is checked before IsSceneReady because that call may begin a scene, which
  // should not happen for an image outside the 3D path.
  if (points == nullptr || count < 3 || path == nullptr || !path->IsOn3DPath(mState.mDestImage)) return;
  if (!path->IsSceneReady()) return;
  // The path expects destination pixels, so the translation is added to a copy and the caller's
  // points stay untouched. Since they are filled as a fan around the first point, the outline
  // should be convex.
  std::vector<FloatPoint> placed(static_cast<size_t>(count));
  for (int32_t k = 0; k < count; ++k) {
    placed[static_cast<size_t>(k)] = FloatPoint{points[k].mX + mState.mTransX, points[k].mY + mState.mTransY};
  }
  path->FillTriangleFan(placed.data(), count, mState.mColor.ToArgb(), mState.mDrawMode);
}

void Graphics::FillQuadTransformed(const SceneQuad& quad, const Matrix3x3& matrix) {
  FloatPoint corners[4];
  for (int k = 0; k < 4; ++k) {
    corners[k] = matrix.TransformPoint(quad.mCorners[k]);
    // There is no cel size to go by here, so the half-pixel shift always applies: a corner mapped
    // to (10, 10) is filled from (9.5, 9.5).
    corners[k].mX -= 0.5f;
    corners[k].mY -= 0.5f;
  }
  FillPolygon3D(corners, 4);
}

// Draws each character once per active layer, with y as the baseline. The position is passed
// through the matrix along with the glyph, so x and y are in the space before the matrix, and a
// scaling matrix spreads the letters as well as enlarging them. Fonts other than a loaded
// ImageFont draw nothing.
void Graphics::DrawImageFontStringTransformed(const std::wstring& text, const Matrix3x3& matrix, float x, float y) {
  auto* font = dynamic_cast<ImageFont*>(mState.mFont);
  if (font == nullptr || !font->IsLoaded()) return;
  font->Prepare();
  const FontData& data = *font->GetFontData();
  const bool savedColorize = mState.mColorizeImages;
  mState.mColorizeImages = true;
  double pen = x;
  for (size_t i = 0; i < text.size(); ++i) {
    const wchar_t ch = data.MapChar(text[i]);
    // Such a character does not move the pen, and as a neighbour it gives the one before it no
    // kerning or spacing.
    if (ch == 0) continue;  // never named by the descriptor
    const wchar_t next = i + 1 < text.size() ? data.MapChar(text[i + 1]) : 0;
    bool moved = false;
    double nextPen = pen;
    for (const auto& active : font->GetActiveLayers()) {
      const FontLayerSpec& layer = *active->mSpec;
      // Scales the layer from its own point size to the font's: a 10-point layer in a 20-point
      // font at scale 1 gives 2. A layer without a point size uses the scale alone, which also
      // avoids dividing by 0.
      const double ratio = layer.mPointSize != 0 ? font->GetScale() * font->GetPointSize() / layer.mPointSize
                                                : font->GetScale();
      // Stands in for a glyph the layer lacks, so the sums below need no null checks.
      static const GlyphRecord kNoGlyph;
      const GlyphRecord* found = layer.FindGlyph(ch);
      const GlyphRecord& glyph = found != nullptr ? *found : kNoGlyph;
      const IntRect* scaledRect = active->FindScaledRect(ch);
      const IntRect source = scaledRect != nullptr ? *scaledRect : IntRect();
      // Spacing belongs between two characters, so the last one gets none.
      const int64_t kernOffset = next != 0 ? int64_t{glyph.GetKerningOffset(next)} + layer.mSpacing : 0;
      const double offsetX = static_cast<double>(int64_t{layer.mOffsetX} + glyph.mOffsetX);
      // The rise is how far the glyph's top lies above the baseline: an ascent of 20 and a glyph
      // offset of 3 give 17. Larger offsets therefore move it down.
      const double rise = static_cast<double>(int64_t{layer.mAscent} - layer.mOffsetY - glyph.mOffsetY);
      double glyphX = pen + offsetX;
      double glyphY = y - rise;
      int64_t advance = glyph.mWidth;
      int64_t kerning = kernOffset;
      // Positions keep their fractions, but advance and kerning are each cut to whole pixels: at
      // 1.5, a width of 7 advances 10 and a kerning of -3 becomes -4.
      if (ratio != 1.0) {
        glyphX = pen + ratio * offsetX;
        glyphY = y - ratio * rise;
        advance = TruncToInt(ratio * glyph.mWidth);
        kerning = TruncToInt(static_cast<double>(kernOffset) * ratio);
      }
      const RgbaColor& current = mState.mColor;
      auto channel = [](int32_t mult, int32_t color, int32_t add) {
        // The layer's factor is out of 255: 128 on a channel of 200 gives 100, and adding 10 makes
        // 110.
        return ClampToInt(std::min<int64_t>(255, int64_t{mult} * color / 255 + add));
      };
      const RgbaColor layerColor(channel(layer.mColorMult.mRed, current.mRed, layer.mColorAdd.mRed),
                                 channel(layer.mColorMult.mGreen, current.mGreen, layer.mColorAdd.mGreen),
                                 channel(layer.mColorMult.mBlue, current.mBlue, layer.mColorAdd.mBlue),
                                 channel(layer.mColorMult.mAlpha, current.mAlpha, layer.mColorAdd.mAlpha));
      // The middle between the first and last pixel: a 9-pixel glyph at 20 covers 20 to 28, so its
      // centre is 24.
      const float centreX = static_cast<float>(glyphX + (static_cast<double>(source.mWidth) - 1) / 2);
      const float centreY = static_cast<float>(glyphY + (static_cast<double>(source.mHeight) - 1) / 2);

      const int32_t savedMode = mState.mDrawMode;
      const RgbaColor savedColor = mState.mColor;
      // A draw mode of -1 means the layer keeps the one already set.
      if (layer.mDrawMode != -1) mState.mDrawMode = layer.mDrawMode;
      mState.mColor = layerColor;
      if (active->mImage != nullptr) {
        Matrix3x3 translation;
        SetTranslation(&translation, centreX, centreY);
        Matrix3x3 placed;
        Matrix3x3::Multiply(&placed, translation, matrix);  // matrix x translation
        DrawImageMatrix(active->mImage, placed, source, 0.0f, 0.0f);
      }
      mState.mDrawMode = savedMode;
      // The next layer computes its colour from mState.mColor, so without this it would be tinted
      // by this layer too.
      mState.mColor = savedColor;

      const double candidate = pen + static_cast<double>(advance + kerning);
      // The widest layer decides the advance: from pen 50, candidates 58 and 61 give 61. The first
      // layer's value is taken as it is, so a negative advance can still move the pen back.
      nextPen = moved ? std::max(nextPen, candidate) : candidate;
      moved = true;
    }
    pen = nextPen;
  }
  mState.mColorizeImages = savedColorize;
}

}  // namespace Orvo
