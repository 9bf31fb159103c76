#pragma once

// The drawing context through which every widget, dialog, scene object and
// mini-game draws. A Graphics holds a destination image and a state
// (translation, clip rectangle, colour, font, draw mode and a few flags); it
// turns each request into destination pixels, clips plain rectangles itself
// and hands the pixel work to one virtual operation of the image. It also lays
// out text: plain strings through the current Font, strings with colour tags
// (^RRGGBB^, ^oldclr^, ^^) and word-wrapped text. A stack of saved states lets
// a widget tree draw each child translated and clipped and restore afterwards.
//
// The transformed operations (images, fills and bitmap-font text through a
// 3 x 3 matrix) read the same state; they live in GraphicsTransformed.cpp.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/math/Matrix3x3.h"
#include "render/graphics/GraphicsQuad.h"
#include "render/image/Image.h"
#include "render/image/Rect.h"
#include "render/image/RgbaColor.h"
#include "render/image/TexVertex.h"

namespace Orvo {

class Font;
struct WrappedLines;

struct GraphicsState {
  Image* mDestImage = nullptr;  // never null once a Graphics holds the state; not owned
  float mTransX = 0.0f;
  float mTransY = 0.0f;
  float mScaleX = 1.0f;
  float mScaleY = 1.0f;
  float mScaleOrigX = 0.0f;
  float mScaleOrigY = 0.0f;
  IntRect mClipRect;  // destination pixels, translation applied
  bool mClipSet = false;
  RgbaColor mColor;  // opaque black
  Font* mFont = nullptr;  // not owned
  int32_t mDrawMode = 0;
  bool mColorizeImages = false;
  bool mFastStretch = false;
  bool mWriteColoredString = true;  // interpret colour tags
  bool mLinearBlend = false;
};

class Graphics {
 public:
  // Null draws into gEmptyImage, which ignores everything: text measurement.
  explicit Graphics(Image* destImage = nullptr);
  // The other's current state; the stack starts empty.
  Graphics(const Graphics& other);
  Graphics& operator=(const Graphics&) = delete;
  virtual ~Graphics();

  // A heap copy made by the copy constructor; the caller deletes it.
  Graphics* Clone() const;

  void PushState();
  // Ignored on an empty stack.
  void PopState();

  // The whole state, for callers that need a flag no setter reaches.
  GraphicsState& GetState() { return mState; }
  const GraphicsState& GetState() const { return mState; }
  Image* GetDestImage() const { return mState.mDestImage; }

  Font* GetFont() const { return mState.mFont; }
  void SetFont(Font* font) { mState.mFont = font; }
  void SetColor(const RgbaColor& color) { mState.mColor = color; }
  void SetColorArgb(int32_t alpha, int32_t red, int32_t green, int32_t blue) {
    mState.mColor = RgbaColor(red, green, blue, alpha);
  }
  const RgbaColor& GetColor() const { return mState.mColor; }
  void SetDrawMode(int32_t mode) { mState.mDrawMode = mode; }
  int32_t GetDrawMode() const { return mState.mDrawMode; }
  void SetColorizeImages(bool on) { mState.mColorizeImages = on; }
  bool GetColorizeImages() const { return mState.mColorizeImages; }
  void SetFastStretch(bool on) { mState.mFastStretch = on; }
  void SetLinearBlend(bool on) { mState.mLinearBlend = on; }

  void Translate(int32_t dx, int32_t dy);
  float GetTransX() const { return mState.mTransX; }
  float GetTransY() const { return mState.mTransY; }

  // The whole destination, clip set false.
  void ClearClipRect();
  // The translated rectangle within the destination; discards the old clip.
  void SetClipRect(int32_t x, int32_t y, int32_t width, int32_t height);
  // Narrows the current clip by the translated rectangle.
  void ClipRect(int32_t x, int32_t y, int32_t width, int32_t height);
  const IntRect& GetClipRect() const { return mState.mClipRect; }
  bool IsClipSet() const { return mState.mClipSet; }

  // ---- rectangles (untranslated coordinates) ----
  void ClearRect(int32_t x, int32_t y, int32_t width, int32_t height);
  void FillRect(int32_t x, int32_t y, int32_t width, int32_t height);
  // A one-pixel outline of (width + 1) x (height + 1) pixels.
  void DrawRect(int32_t x, int32_t y, int32_t width, int32_t height);

  // ---- images ----
  void DrawImage(Image* image, int32_t x, int32_t y);
  // Nothing for a source rectangle that reaches outside the image.
  void DrawImagePart(Image* image, int32_t x, int32_t y, const IntRect& sourceRect);
  void DrawImageStretched(Image* image, int32_t x, int32_t y, int32_t width, int32_t height);
  void DrawImageStretchedPart(Image* image, const IntRect& destRect, const IntRect& sourceRect);
  // The source rectangle centred on the matrix origin, placed at (x, y).
  void DrawImageMatrix(Image* image, const Matrix3x3& matrix, const IntRect& sourceRect, float x, float y);
  // The image adds the translation to the vertices.
  void DrawTriangles(Image* texture, const TexVertex* triangles, int32_t triangleCount);
  void DrawTrianglesTwoTextures(Image* texture, const TwoTextureVertex* triangles, int32_t triangleCount,
                                Image* secondTexture, int32_t option = 0);
  void SetImageMatrices(const float* world, const float* projection, const float* view);
  // Nine-slice: corners as they are, edges and centre tiled and clipped.
  void DrawImageBox(const IntRect& destRect, Image* image);
  void DrawImageBoxPart(const IntRect& destRect, const IntRect& sourceRect, Image* image);

  // ---- text (x, y untranslated; y is the baseline as the font defines it) ----
  void DrawString(const std::wstring& text, int32_t x, int32_t y);
  // A font must be set.
  int32_t StringWidth(const std::wstring& text);
  // Draws or measures text[start, start + length) with colour tags.
  // Justification 0 centres in width, 1 aligns right, other values left.
  // A negative length means to the end; previousColor is 0xAARRGGBB or -1
  // for the current colour. Returns the span's width.
  int32_t DrawColorTaggedString(const std::wstring& text, int32_t x, int32_t y, int32_t width, int32_t justification,
                                bool draw = true, int32_t start = 0, int32_t length = -1, int32_t previousColor = -1);
  // Word-wraps the text into the rectangle's width, draws it and returns the
  // height used. Line spacing -1 is the font's; a negative maximum is the
  // whole text. The pointers may be null.
  int32_t DrawWrappedString(const IntRect& rect, const std::wstring& text, int32_t lineSpacing = -1,
                            int32_t justification = -1, int32_t* widestLine = nullptr, int32_t maxChars = -1,
                            int32_t* lastLineWidth = nullptr);
  static int32_t GetWrappedStringHeight(Font* font, int32_t width, const std::wstring& text, int32_t lineSpacing = -1,
                                        int32_t* widestLine = nullptr);

  // ---- transformed drawing (GraphicsTransformed.cpp) ----
  void DrawImageTransformed(Image* image, const SceneQuad& quad, const Matrix3x3& matrix, const IntRect& sourceRect);
  void DrawImageTransformedUV(Image* image, const SceneQuad& quad, const Matrix3x3& matrix, float u0, float v0,
                              float u1, float v1);
  void DrawImageMatrixTwoTextures(Image* image, const SceneQuad& quad, const Matrix3x3& matrix,
                                  const IntRect& sourceRect, Image* secondTexture, float u2Left, float v2Top,
                                  float u2Right, float v2Bottom);
  // Clips one triangle to the clip rectangle (edges inclusive); the output
  // needs room for 30 triangles. Returns how many were written.
  int32_t ClipTriangleToClipRect(const TexVertex* triangle, TexVertex* out) const;
  // Only the 3D path fills polygons; elsewhere nothing is drawn.
  void FillPolygon3D(const FloatPoint* points, int32_t count);
  void FillQuadTransformed(const SceneQuad& quad, const Matrix3x3& matrix);
  void DrawImageFontStringTransformed(const std::wstring& text, const Matrix3x3& matrix, float x, float y);
  int32_t DrawColorTaggedStringTransformed(const std::wstring& text, const Matrix3x3& matrix, float x, float y,
                                           int32_t width, int32_t justification, bool draw = true, int32_t start = 0,
                                           int32_t length = -1, int32_t previousColor = -1);
  int32_t DrawWrappedStringTransformed(const std::wstring& text, const Matrix3x3& matrix, float x, float y,
                                       int32_t width, int32_t justification, int32_t lineSpacing = -1,
                                       int32_t* widestLine = nullptr, int32_t maxChars = -1,
                                       int32_t* indentAndLastLineWidth = nullptr, WrappedLines* kept = nullptr);

 private:
  // Whether a transformed quad's placed corners (before the translation) lie
  // wholly beyond one edge of the destination.
  bool LiesBeyondDestination(const std::array<FloatPoint, 4>& corners) const;
  // trunc(translation + coordinate), kept in the int range.
  int32_t TranslatedX(int32_t x) const;
  int32_t TranslatedY(int32_t y) const;
  const RgbaColor& ImageTint() const;
  int32_t WrappedLine(const std::wstring& text, int32_t x, int32_t y, int32_t width, int32_t justification,
                      int32_t start, int32_t count, int32_t maxChars, int32_t previousColor);

  GraphicsState mState;
  std::vector<GraphicsState> mStateStack;
};

}  // namespace Orvo
