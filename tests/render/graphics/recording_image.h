/*
 * Supplies images without pixels for testing Graphics. RecordingImage overrides the drawing
 * methods and appends one ImageCall per call, so a test draws through Graphics and afterwards
 * reads the calls in the order they arrived. One record type serves all operations, and fields an
 * operation has no value for keep their defaults. SizedImage has nothing but dimensions, which is
 * what clipping and slicing a source depend on.
 */
#pragma once

#include <string>
#include <vector>

#include "core/math/Matrix3x3.h"
#include "render/image/Image.h"

namespace Orvo::test {

// An image that draws nothing and records every call Graphics makes of it.
struct ImageCall {
  // Holds the name of the called method. Calls compares it exactly, so a misspelt name yields an
  // empty list and no error.
  std::string op;
  IntRect rect;    // destination (fills, outlines, clears, stretched blits)
  IntRect source;  // source rectangle of blits
  IntRect clip;
  RgbaColor color;
  int32_t drawMode = 0;
  // Whole pixel position of a Blit; BlitMatrix fills fx and fy instead.
  int32_t x = 0;
  int32_t y = 0;
  // Borrowed source or texture, null for fills, outlines and clears.
  Image* image = nullptr;
  std::vector<TexVertex> vertices;
  float transX = 0;
  float fx = 0;
  float fy = 0;
  Matrix3x3 matrix;
  float transY = 0;
};

class RecordingImage : public Image {
 public:
  RecordingImage(int32_t width, int32_t height) {
    // The size has to be set here because a Graphics takes its initial clip from it.
    mWidth = width;
    mHeight = height;
  }

  void FillRect(const IntRect& rect, const RgbaColor& color, int32_t drawMode) override {
    ImageCall c;
    c.op = "FillRect";
    c.rect = rect;
    c.color = color;
    c.drawMode = drawMode;
    calls.push_back(c);
  }
  void DrawRect(const IntRect& rect, const RgbaColor& color, int32_t drawMode) override {
    ImageCall c;
    c.op = "DrawRect";
    c.rect = rect;
    c.color = color;
    c.drawMode = drawMode;
    calls.push_back(c);
  }
  void ClearRect(const IntRect& rect) override {
    ImageCall c;
    c.op = "ClearRect";
    c.rect = rect;
    calls.push_back(c);
  }
  void Blit(Image* source, int32_t x, int32_t y, const IntRect& sourceRect, const RgbaColor& color,
            int32_t drawMode) override {
    ImageCall c;
    c.op = "Blit";
    c.image = source;
    c.x = x;
    c.y = y;
    c.source = sourceRect;
    c.color = color;
    c.drawMode = drawMode;
    calls.push_back(c);
  }
  // The unnamed last flag is not recorded, so tests cannot check it; the same holds for the two
  // methods below.
  void StretchBlit(Image* source, const IntRect& destRect, const IntRect& sourceRect, const IntRect& clip,
                   const RgbaColor& color, int32_t drawMode, bool) override {
    ImageCall c;
    c.op = "StretchBlit";
    c.image = source;
    c.rect = destRect;
    c.source = sourceRect;
    c.clip = clip;
    c.color = color;
    c.drawMode = drawMode;
    calls.push_back(c);
  }
  void BlitMatrix(Image* source, float x, float y, const Matrix3x3& matrix, const IntRect& clip,
                  const RgbaColor& color, int32_t drawMode, const IntRect& sourceRect, bool) override {
    ImageCall c;
    c.op = "BlitMatrix";
    c.image = source;
    c.fx = x;
    c.fy = y;
    c.matrix = matrix;
    c.clip = clip;
    c.color = color;
    c.drawMode = drawMode;
    c.source = sourceRect;
    calls.push_back(c);
  }
  void DrawTriangles(Image* texture, const TexVertex* triangles, int32_t triangleCount, const IntRect& clip,
                     const RgbaColor& color, int32_t drawMode, float translateX, float translateY, bool) override {
    ImageCall c;
    c.op = "DrawTriangles";
    c.image = texture;
    // Copies the vertices, three per triangle, so the record stays valid once the caller's array
    // is gone. Two triangles make 6 entries.
    c.vertices.assign(triangles, triangles + triangleCount * 3);
    c.clip = clip;
    c.color = color;
    c.drawMode = drawMode;
    c.transX = translateX;
    c.transY = translateY;
    calls.push_back(c);
  }

  // Returns copies in call order, so the result outlives a later clearing of calls. Its indexes
  // count calls of the one kind, not positions in calls.
  std::vector<ImageCall> Calls(const std::string& op) const {
    std::vector<ImageCall> out;
    for (const auto& c : calls) {
      if (c.op == op) out.push_back(c);
    }
    return out;
  }

  // Open to tests, which check its size to catch calls of an unexpected kind and may clear it
  // between two drawings.
  std::vector<ImageCall> calls;
};

// A sized image that draws nothing: a source for blits.
class SizedImage : public Image {
 public:
  SizedImage(int32_t width, int32_t height) {
    mWidth = width;
    mHeight = height;
  }
};

}  // namespace Orvo::test
