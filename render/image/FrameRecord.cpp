#include "render/image/FrameRecord.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/math/Matrix3x3.h"
#include "render/image/DrawCallHash.h"
#include "render/image/memory/MemoryImage.h"

namespace Orvo {

namespace {

using namespace drawcall;

using Rows = std::pair<int32_t, int32_t>;

// The rectangle's rows within [top, bottom).
IntRect RowsOfRect(const IntRect& r, int32_t top, int32_t bottom) {
  const int64_t t = std::max<int64_t>(r.mY, top);
  const int64_t b = std::min<int64_t>(int64_t{r.mY} + r.mHeight, bottom);
  if (b <= t) return IntRect(r.mX, static_cast<int32_t>(t), r.mWidth, 0);
  return IntRect(r.mX, static_cast<int32_t>(t), r.mWidth, static_cast<int32_t>(b - t));
}

// The clip as the command would use it over the rows; empty when nothing is left.
IntRect ClipFor(const IntRect& clip, const Rows* rows) {
  return rows == nullptr ? clip : RowsOfRect(clip, rows->first, rows->second);
}

// Draws a rasterised command (triangles, a matrix blit) with its own clip,
// writing only the rows: limited by its clip instead, the rasteriser would cut
// the triangles there, which moves the edges and texturing of the rows at the cut.
template <typename Draw>
void DrawRasterRows(Image* target, const Rows* rows, const Draw& draw) {
  if (rows == nullptr) {
    draw();
    return;
  }
  const DrawnRows before = target->GetRasterRows();
  target->SetRasterRows(DrawnRows{rows->first, rows->second});
  draw();
  target->SetRasterRows(before);
}

bool IsOpaqueWhite(const RgbaColor& c) {
  return c.mRed == 255 && c.mGreen == 255 && c.mBlue == 255 && c.mAlpha == 255;
}

template <typename Vertex>
void VertexRows(const Vertex* v, int32_t count, float translateY, double& top, double& bottom) {
  top = std::numeric_limits<double>::infinity();
  bottom = -std::numeric_limits<double>::infinity();
  for (int32_t i = 0; i < count; ++i) {
    top = std::min(top, static_cast<double>(v[i].y) + translateY);
    bottom = std::max(bottom, static_cast<double>(v[i].y) + translateY);
  }
}

}  // namespace

FrameRecord::FrameRecord(Image* target, int32_t width, int32_t height) : mTarget(target) {
  mWidth = width;
  mHeight = height;
}

FrameRecord::~FrameRecord() { End(); }

void FrameRecord::Begin() {
  End();
  mCommands.clear();
  mSources.clear();
  mDrewDirectly = false;
  mPreviousWatch = SetImageChangeWatch(this);
  mWatching = true;
}

void FrameRecord::End() {
  if (!mWatching) return;
  SetImageChangeWatch(mPreviousWatch);
  mPreviousWatch = nullptr;
  mWatching = false;
}

void FrameRecord::Swap(FrameRecord& other) {
  std::swap(mCommands, other.mCommands);
  std::swap(mSources, other.mSources);
  std::swap(mDrewDirectly, other.mDrewDirectly);
}

void FrameRecord::ImageChanging(const Image* image) {
  if (mDrewDirectly || image == this || mSources.count(image) == 0) return;
  DrawHeldNow();
}

void FrameRecord::DrawHeldNow() {
  // The watch is off meanwhile: drawing changes the target, not a source.
  ImageChangeWatch* mine = SetImageChangeWatch(mPreviousWatch);
  mDrewDirectly = true;
  for (Command& c : mCommands) c.mDraw(mTarget, nullptr);
  SetImageChangeWatch(mine);
}

void FrameRecord::Replay(const RowRanges& rows, const std::function<void(int32_t top, int32_t bottom)>& beforeRange) {
  // Ranges are disjoint rows and every command is drawn within them, so
  // one range at a time gives the same pixels as one command at a time.
  for (const Rows& r : rows) {
    if (beforeRange) beforeRange(r.first, r.second);
    for (const Command& c : mCommands) {
      if (r.second <= c.mTop || r.first >= c.mBottom) continue;
      const Rows limited{std::max(r.first, c.mTop), std::min(r.second, c.mBottom)};
      c.mDraw(mTarget, &limited);
    }
  }
}

void FrameRecord::ReplayWhole() {
  for (const Command& c : mCommands) c.mDraw(mTarget, nullptr);
}

FrameRecord::Command& FrameRecord::Start(int kind) {
  Command& c = mCommands.emplace_back();
  c.mHash = kHashStart;
  Hash(c, kind);
  return c;
}

void FrameRecord::HashBytes(Command& c, const void* data, size_t size) { c.mHash = drawcall::HashBytes(c.mHash, data, size); }

void FrameRecord::HashSource(Command& c, Image* source) {
  Hash(c, source);
  if (source == nullptr) return;
  // A display image marks its sources drawn as it draws them; the record
  // does so now, whether or not the command is drawn later.
  source->SetDrawn(true);
  mSources.insert(source);
  uint64_t bits = 0, surface = 0;
  if (!source->GetContentStamp(&bits, &surface) || source == mTarget) c.mAlwaysChanged = true;
  Hash(c, bits, surface);
}

void FrameRecord::SetRows(Command& c, int64_t top, int64_t bottom) {
  c.mTop = static_cast<int32_t>(std::clamp<int64_t>(top, 0, mHeight));
  c.mBottom = static_cast<int32_t>(std::clamp<int64_t>(bottom, 0, mHeight));
  if (c.mBottom < c.mTop) c.mBottom = c.mTop;
}

void FrameRecord::SetRowsInClip(Command& c, double top, double bottom, const IntRect& clip) {
  // A row either side: pixel centres and filtering reach half a pixel out.
  const double t = std::isfinite(top) ? std::floor(top) - 1 : 0.0;
  const double b = std::isfinite(bottom) ? std::ceil(bottom) + 2 : 0.0;
  const double limit = static_cast<double>(std::numeric_limits<int32_t>::max());
  const int64_t clipTop = clip.mY;
  const int64_t clipBottom = int64_t{clip.mY} + clip.mHeight;
  SetRows(c, std::max<int64_t>(static_cast<int64_t>(std::clamp(t, -limit, limit)), clipTop),
          std::min<int64_t>(static_cast<int64_t>(std::clamp(b, -limit, limit)), clipBottom));
}

void FrameRecord::SetCoverIfOpaque(Command& c, Image* source, const RgbaColor& color, int32_t drawMode, int64_t x,
                                   int64_t width, int64_t top, int64_t bottom) {
  if (drawMode != 0 || !IsOpaqueWhite(color) || x > 0 || x + width < mWidth) return;
  if (source != nullptr) {
    auto* memory = dynamic_cast<MemoryImage*>(source);
    if (memory == nullptr || memory->AreBitsChanged() || memory->HasAlpha() || memory->HasTransparency()) return;
  }
  c.mCoverTop = static_cast<int32_t>(std::clamp<int64_t>(top, c.mTop, c.mBottom));
  c.mCoverBottom = static_cast<int32_t>(std::clamp<int64_t>(bottom, c.mCoverTop, c.mBottom));
}

void FrameRecord::Finish(Command& c) {
  if (!mDrewDirectly) return;
  ImageChangeWatch* mine = SetImageChangeWatch(mPreviousWatch);
  c.mDraw(mTarget, nullptr);
  SetImageChangeWatch(mine);
}

// ---- the calls ----

bool FrameRecord::FillPolygon(const IntPoint*, int32_t, const IntRect&, const RgbaColor&, int32_t, float, float) {
  // Polygons are filled only on the 3D path; a record stands for a 2D target.
  return false;
}

void FrameRecord::FillRect(const IntRect& rect, const RgbaColor& color, int32_t drawMode) {
  Command& c = Start(kFillRect);
  Hash(c, rect.mX, rect.mY, rect.mWidth, rect.mHeight, color.mRed, color.mGreen, color.mBlue, color.mAlpha, drawMode);
  SetRows(c, rect.mY, int64_t{rect.mY} + rect.mHeight);
  if (color.mAlpha == 255 && drawMode == 0) {
    SetCoverIfOpaque(c, nullptr, RgbaColor(255, 255, 255, 255), 0, rect.mX, rect.mWidth, rect.mY,
                     int64_t{rect.mY} + rect.mHeight);
  }
  c.mDraw = [rect, color, drawMode](Image* t, const Rows* rows) {
    const IntRect r = rows == nullptr ? rect : RowsOfRect(rect, rows->first, rows->second);
    if (r.mHeight > 0 || rows == nullptr) t->FillRect(r, color, drawMode);
  };
  Finish(c);
}

void FrameRecord::DrawRect(const IntRect& rect, const RgbaColor& color, int32_t drawMode) {
  Command& c = Start(kDrawRect);
  Hash(c, rect.mX, rect.mY, rect.mWidth, rect.mHeight, color.mRed, color.mGreen, color.mBlue, color.mAlpha, drawMode);
  SetRows(c, rect.mY, int64_t{rect.mY} + rect.mHeight + 1);
  c.mClippable = false;
  c.mDraw = [rect, color, drawMode](Image* t, const Rows*) { t->DrawRect(rect, color, drawMode); };
  Finish(c);
}

void FrameRecord::ClearRect(const IntRect& rect) {
  Command& c = Start(kClearRect);
  Hash(c, rect.mX, rect.mY, rect.mWidth, rect.mHeight);
  SetRows(c, rect.mY, int64_t{rect.mY} + rect.mHeight);
  c.mDraw = [rect](Image* t, const Rows* rows) {
    const IntRect r = rows == nullptr ? rect : RowsOfRect(rect, rows->first, rows->second);
    if (r.mHeight > 0 || rows == nullptr) t->ClearRect(r);
  };
  Finish(c);
}

void FrameRecord::DrawLine(double x1, double y1, double x2, double y2, const RgbaColor& color, int32_t drawMode) {
  Command& c = Start(kDrawLine);
  Hash(c, x1, y1, x2, y2, color.mRed, color.mGreen, color.mBlue, color.mAlpha, drawMode);
  SetRowsInClip(c, std::min(y1, y2), std::max(y1, y2), IntRect(0, 0, mWidth, mHeight));
  c.mClippable = false;
  c.mDraw = [=](Image* t, const Rows*) { t->DrawLine(x1, y1, x2, y2, color, drawMode); };
  Finish(c);
}

void FrameRecord::DrawLineAA(double x1, double y1, double x2, double y2, const RgbaColor& color, int32_t drawMode) {
  Command& c = Start(kDrawLineAA);
  Hash(c, x1, y1, x2, y2, color.mRed, color.mGreen, color.mBlue, color.mAlpha, drawMode);
  SetRowsInClip(c, std::min(y1, y2), std::max(y1, y2), IntRect(0, 0, mWidth, mHeight));
  c.mClippable = false;
  c.mDraw = [=](Image* t, const Rows*) { t->DrawLineAA(x1, y1, x2, y2, color, drawMode); };
  Finish(c);
}

void FrameRecord::FillScanLines(const ScanSpan* spans, int32_t count, const RgbaColor& color, int32_t drawMode) {
  Command& c = Start(kFillScanLines);
  std::vector<ScanSpan> kept(spans, spans + std::max(count, 0));
  int64_t top = std::numeric_limits<int32_t>::max(), bottom = std::numeric_limits<int32_t>::min();
  for (const ScanSpan& s : kept) {
    Hash(c, s.y, s.x, s.width);
    top = std::min<int64_t>(top, s.y);
    bottom = std::max<int64_t>(bottom, int64_t{s.y} + 1);
  }
  Hash(c, count, color.mRed, color.mGreen, color.mBlue, color.mAlpha, drawMode);
  SetRows(c, top, bottom);
  c.mDraw = [kept = std::move(kept), color, drawMode](Image* t, const Rows* rows) {
    if (rows == nullptr) {
      t->FillScanLines(kept.data(), static_cast<int32_t>(kept.size()), color, drawMode);
      return;
    }
    std::vector<ScanSpan> some;
    for (const ScanSpan& s : kept)
      if (s.y >= rows->first && s.y < rows->second) some.push_back(s);
    if (!some.empty()) t->FillScanLines(some.data(), static_cast<int32_t>(some.size()), color, drawMode);
  };
  Finish(c);
}

void FrameRecord::FillScanLinesWithCoverage(ScanSpan* spans, int32_t count, const RgbaColor& color, int32_t drawMode,
                                            const uint8_t* coverage, int32_t coverageX, int32_t coverageY,
                                            int32_t coveragePitch, int32_t coverageHeight) {
  Command& c = Start(kFillScanLinesWithCoverage);
  std::vector<ScanSpan> kept(spans, spans + std::max(count, 0));
  int64_t top = std::numeric_limits<int32_t>::max(), bottom = std::numeric_limits<int32_t>::min();
  for (const ScanSpan& s : kept) {
    Hash(c, s.y, s.x, s.width);
    top = std::min<int64_t>(top, s.y);
    bottom = std::max<int64_t>(bottom, int64_t{s.y} + 1);
  }
  // The coverage is the caller's for this call only: a copy of its rows.
  std::vector<uint8_t> mask;
  if (coverage != nullptr && coveragePitch > 0 && coverageHeight > 0) {
    mask.assign(coverage, coverage + static_cast<size_t>(coveragePitch) * static_cast<size_t>(coverageHeight));
  }
  Hash(c, count, color.mRed, color.mGreen, color.mBlue, color.mAlpha, drawMode, coverageX, coverageY, coveragePitch,
       coverageHeight);
  if (!mask.empty()) HashBytes(c, mask.data(), mask.size());
  SetRows(c, top, bottom);
  const bool hasMask = coverage != nullptr;
  c.mDraw = [kept = std::move(kept), mask = std::move(mask), hasMask, color, drawMode, coverageX, coverageY,
             coveragePitch, coverageHeight](Image* t, const Rows* rows) {
    std::vector<ScanSpan> some;
    for (const ScanSpan& s : kept)
      if (rows == nullptr || (s.y >= rows->first && s.y < rows->second)) some.push_back(s);
    if (some.empty() && rows != nullptr) return;
    t->FillScanLinesWithCoverage(some.data(), static_cast<int32_t>(some.size()), color, drawMode,
                                 hasMask ? mask.data() : nullptr, coverageX, coverageY, coveragePitch, coverageHeight);
  };
  Finish(c);
}

void FrameRecord::Blit(Image* source, int32_t x, int32_t y, const IntRect& sourceRect, const RgbaColor& color,
                       int32_t drawMode) {
  Command& c = Start(kBlit);
  HashSource(c, source);
  Hash(c, x, y, sourceRect.mX, sourceRect.mY, sourceRect.mWidth, sourceRect.mHeight, color.mRed, color.mGreen,
       color.mBlue, color.mAlpha, drawMode);
  SetRows(c, y, int64_t{y} + sourceRect.mHeight);
  // A rectangle reaching outside the source is the drawing's own business
  // to cut: such a blit is drawn whole.
  if (source != nullptr && sourceRect.mX >= 0 && sourceRect.mY >= 0 &&
      int64_t{sourceRect.mX} + sourceRect.mWidth <= source->GetWidth() &&
      int64_t{sourceRect.mY} + sourceRect.mHeight <= source->GetHeight()) {
    SetCoverIfOpaque(c, source, color, drawMode, x, sourceRect.mWidth, y, int64_t{y} + sourceRect.mHeight);
  } else {
    c.mClippable = false;
  }
  c.mDraw = [=](Image* t, const Rows* rows) {
    if (rows == nullptr) {
      t->Blit(source, x, y, sourceRect, color, drawMode);
      return;
    }
    const int64_t top = std::max<int64_t>(y, rows->first);
    const int64_t bottom = std::min<int64_t>(int64_t{y} + sourceRect.mHeight, rows->second);
    if (bottom <= top) return;
    const IntRect part(sourceRect.mX, static_cast<int32_t>(sourceRect.mY + (top - y)), sourceRect.mWidth,
                       static_cast<int32_t>(bottom - top));
    t->Blit(source, x, static_cast<int32_t>(top), part, color, drawMode);
  };
  Finish(c);
}

void FrameRecord::BlitFloat(Image* source, float x, float y, const IntRect& sourceRect, const IntRect& clip,
                            const RgbaColor& color, int32_t drawMode) {
  Command& c = Start(kBlitFloat);
  HashSource(c, source);
  Hash(c, x, y, sourceRect.mX, sourceRect.mY, sourceRect.mWidth, sourceRect.mHeight, clip.mX, clip.mY, clip.mWidth,
       clip.mHeight, color.mRed, color.mGreen, color.mBlue, color.mAlpha, drawMode);
  SetRowsInClip(c, y, static_cast<double>(y) + sourceRect.mHeight, clip);
  c.mDraw = [=](Image* t, const Rows* rows) {
    const IntRect limited = ClipFor(clip, rows);
    if (rows != nullptr && limited.mHeight <= 0) return;
    t->BlitFloat(source, x, y, sourceRect, limited, color, drawMode);
  };
  Finish(c);
}

void FrameRecord::BlitRotated(Image* source, float x, float y, const IntRect& sourceRect, const IntRect& clip,
                              const RgbaColor& color, int32_t drawMode, double angle, float centerX, float centerY) {
  Command& c = Start(kBlitRotated);
  HashSource(c, source);
  Hash(c, x, y, sourceRect.mX, sourceRect.mY, sourceRect.mWidth, sourceRect.mHeight, clip.mX, clip.mY, clip.mWidth,
       clip.mHeight, color.mRed, color.mGreen, color.mBlue, color.mAlpha, drawMode, angle, centerX, centerY);
  // Where the turned picture lands is the drawing's own business: all of the clip.
  SetRows(c, clip.mY, int64_t{clip.mY} + clip.mHeight);
  c.mDraw = [=](Image* t, const Rows* rows) {
    const IntRect limited = ClipFor(clip, rows);
    if (rows != nullptr && limited.mHeight <= 0) return;
    t->BlitRotated(source, x, y, sourceRect, limited, color, drawMode, angle, centerX, centerY);
  };
  Finish(c);
}

void FrameRecord::StretchBlit(Image* source, const IntRect& destRect, const IntRect& sourceRect, const IntRect& clip,
                              const RgbaColor& color, int32_t drawMode, bool fastStretch) {
  Command& c = Start(kStretchBlit);
  HashSource(c, source);
  Hash(c, destRect.mX, destRect.mY, destRect.mWidth, destRect.mHeight, sourceRect.mX, sourceRect.mY,
       sourceRect.mWidth, sourceRect.mHeight, clip.mX, clip.mY, clip.mWidth, clip.mHeight, color.mRed, color.mGreen,
       color.mBlue, color.mAlpha, drawMode, fastStretch);
  SetRowsInClip(c, destRect.mY, static_cast<double>(destRect.mY) + destRect.mHeight, clip);
  // A stretch steps its source rows from where the clip starts: drawn whole.
  c.mClippable = false;
  c.mDraw = [=](Image* t, const Rows*) {
    t->StretchBlit(source, destRect, sourceRect, clip, color, drawMode, fastStretch);
  };
  Finish(c);
}

void FrameRecord::BlitMatrix(Image* source, float x, float y, const Matrix3x3& matrix, const IntRect& clip,
                             const RgbaColor& color, int32_t drawMode, const IntRect& sourceRect, bool linearBlend) {
  Command& c = Start(kBlitMatrix);
  HashSource(c, source);
  Hash(c, x, y, matrix.m, clip.mX, clip.mY, clip.mWidth, clip.mHeight, color.mRed, color.mGreen, color.mBlue,
       color.mAlpha, drawMode, sourceRect.mX, sourceRect.mY, sourceRect.mWidth, sourceRect.mHeight, linearBlend);
  // The source rectangle is centred on the origin, then placed by the matrix.
  double top = std::numeric_limits<double>::infinity();
  double bottom = -top;
  const float halfW = static_cast<float>(sourceRect.mWidth) / 2;
  const float halfH = static_cast<float>(sourceRect.mHeight) / 2;
  for (const float cx : {-halfW, halfW}) {
    for (const float cy : {-halfH, halfH}) {
      const double py = static_cast<double>(matrix.TransformVector(cx, cy, 1.0f).mY) + y;
      top = std::min(top, py);
      bottom = std::max(bottom, py);
    }
  }
  SetRowsInClip(c, top, bottom, clip);
  c.mDraw = [=](Image* t, const Rows* rows) {
    DrawRasterRows(t, rows, [&] { t->BlitMatrix(source, x, y, matrix, clip, color, drawMode, sourceRect, linearBlend); });
  };
  Finish(c);
}

void FrameRecord::DrawTriangles(Image* texture, const TexVertex* triangles, int32_t triangleCount, const IntRect& clip,
                                const RgbaColor& color, int32_t drawMode, float translateX, float translateY,
                                bool linearBlend) {
  Command& c = Start(kDrawTriangles);
  HashSource(c, texture);
  std::vector<TexVertex> kept(triangles, triangles + std::max(triangleCount, 0) * 3);
  for (const TexVertex& v : kept) Hash(c, v.x, v.y, v.u, v.v, v.color);
  Hash(c, triangleCount, clip.mX, clip.mY, clip.mWidth, clip.mHeight, color.mRed, color.mGreen, color.mBlue,
       color.mAlpha, drawMode, translateX, translateY, linearBlend);
  double top = 0, bottom = 0;
  VertexRows(kept.data(), static_cast<int32_t>(kept.size()), translateY, top, bottom);
  SetRowsInClip(c, top, bottom, clip);
  c.mDraw = [=, kept = std::move(kept)](Image* t, const Rows* rows) {
    DrawRasterRows(t, rows, [&] {
      t->DrawTriangles(texture, kept.data(), triangleCount, clip, color, drawMode, translateX, translateY, linearBlend);
    });
  };
  Finish(c);
}

void FrameRecord::DrawTrianglesTwoColors(Image* texture, const TwoColorVertex* triangles, int32_t triangleCount,
                                         const IntRect& clip, const RgbaColor& color, int32_t drawMode,
                                         float translateX, float translateY, bool linearBlend) {
  Command& c = Start(kDrawTrianglesTwoColors);
  HashSource(c, texture);
  std::vector<TwoColorVertex> kept(triangles, triangles + std::max(triangleCount, 0) * 3);
  for (const TwoColorVertex& v : kept) Hash(c, v.x, v.y, v.u, v.v, v.color, v.color2);
  Hash(c, triangleCount, clip.mX, clip.mY, clip.mWidth, clip.mHeight, color.mRed, color.mGreen, color.mBlue,
       color.mAlpha, drawMode, translateX, translateY, linearBlend);
  double top = 0, bottom = 0;
  VertexRows(kept.data(), static_cast<int32_t>(kept.size()), translateY, top, bottom);
  SetRowsInClip(c, top, bottom, clip);
  c.mDraw = [=, kept = std::move(kept)](Image* t, const Rows* rows) {
    DrawRasterRows(t, rows, [&] {
      t->DrawTrianglesTwoColors(texture, kept.data(), triangleCount, clip, color, drawMode, translateX, translateY,
                                linearBlend);
    });
  };
  Finish(c);
}

void FrameRecord::DrawTrianglesTwoTextures(Image* texture, const TwoTextureVertex* triangles, int32_t triangleCount,
                                           const IntRect& clip, const RgbaColor& color, int32_t drawMode,
                                           float translateX, float translateY, bool linearBlend, Image* secondTexture,
                                           int32_t combineMode) {
  Command& c = Start(kDrawTrianglesTwoTextures);
  HashSource(c, texture);
  HashSource(c, secondTexture);
  std::vector<TwoTextureVertex> kept(triangles, triangles + std::max(triangleCount, 0) * 3);
  for (const TwoTextureVertex& v : kept) Hash(c, v.x, v.y, v.u, v.v, v.color, v.color2, v.u2, v.v2);
  Hash(c, triangleCount, clip.mX, clip.mY, clip.mWidth, clip.mHeight, color.mRed, color.mGreen, color.mBlue,
       color.mAlpha, drawMode, translateX, translateY, linearBlend, combineMode);
  double top = 0, bottom = 0;
  VertexRows(kept.data(), static_cast<int32_t>(kept.size()), translateY, top, bottom);
  SetRowsInClip(c, top, bottom, clip);
  c.mDraw = [=, kept = std::move(kept)](Image* t, const Rows* rows) {
    DrawRasterRows(t, rows, [&] {
      t->DrawTrianglesTwoTextures(texture, kept.data(), triangleCount, clip, color, drawMode, translateX, translateY,
                                  linearBlend, secondTexture, combineMode);
    });
  };
  Finish(c);
}

void FrameRecord::DrawTrianglesTwoColorsWrapped(Image* texture, const TwoColorVertex* triangles,
                                                int32_t triangleCount, const IntRect& clip, const RgbaColor& color,
                                                int32_t drawMode, float translateX, float translateY,
                                                bool linearBlend) {
  Command& c = Start(kDrawTrianglesTwoColorsWrapped);
  HashSource(c, texture);
  std::vector<TwoColorVertex> kept(triangles, triangles + std::max(triangleCount, 0) * 3);
  for (const TwoColorVertex& v : kept) Hash(c, v.x, v.y, v.u, v.v, v.color, v.color2);
  Hash(c, triangleCount, clip.mX, clip.mY, clip.mWidth, clip.mHeight, color.mRed, color.mGreen, color.mBlue,
       color.mAlpha, drawMode, translateX, translateY, linearBlend);
  double top = 0, bottom = 0;
  VertexRows(kept.data(), static_cast<int32_t>(kept.size()), translateY, top, bottom);
  SetRowsInClip(c, top, bottom, clip);
  c.mDraw = [=, kept = std::move(kept)](Image* t, const Rows* rows) {
    DrawRasterRows(t, rows, [&] {
      t->DrawTrianglesTwoColorsWrapped(texture, kept.data(), triangleCount, clip, color, drawMode, translateX,
                                       translateY, linearBlend);
    });
  };
  Finish(c);
}

void FrameRecord::BlitMirror(Image* source, int32_t x, int32_t y, const IntRect& sourceRect, const RgbaColor& color,
                             int32_t drawMode) {
  Command& c = Start(kBlitMirror);
  HashSource(c, source);
  Hash(c, x, y, sourceRect.mX, sourceRect.mY, sourceRect.mWidth, sourceRect.mHeight, color.mRed, color.mGreen,
       color.mBlue, color.mAlpha, drawMode);
  SetRows(c, y, int64_t{y} + sourceRect.mHeight);
  c.mClippable = false;
  c.mDraw = [=](Image* t, const Rows*) { t->BlitMirror(source, x, y, sourceRect, color, drawMode); };
  Finish(c);
}

void FrameRecord::StretchBlitMirror(Image* source, const IntRect& destRect, const IntRect& sourceRect,
                                    const IntRect& clip, const RgbaColor& color, int32_t drawMode, bool fastStretch) {
  Command& c = Start(kStretchBlitMirror);
  HashSource(c, source);
  Hash(c, destRect.mX, destRect.mY, destRect.mWidth, destRect.mHeight, sourceRect.mX, sourceRect.mY,
       sourceRect.mWidth, sourceRect.mHeight, clip.mX, clip.mY, clip.mWidth, clip.mHeight, color.mRed, color.mGreen,
       color.mBlue, color.mAlpha, drawMode, fastStretch);
  SetRowsInClip(c, destRect.mY, static_cast<double>(destRect.mY) + destRect.mHeight, clip);
  c.mClippable = false;
  c.mDraw = [=](Image* t, const Rows*) {
    t->StretchBlitMirror(source, destRect, sourceRect, clip, color, drawMode, fastStretch);
  };
  Finish(c);
}

void FrameRecord::BlitTwoTextures(Image* source, int32_t x, int32_t y, const IntRect& sourceRect,
                                  const RgbaColor& color, int32_t drawMode, Image* secondImage, float u2Start,
                                  float v2Start, float u2End, float v2End, int32_t combineMode) {
  Command& c = Start(kBlitTwoTextures);
  HashSource(c, source);
  HashSource(c, secondImage);
  Hash(c, x, y, sourceRect.mX, sourceRect.mY, sourceRect.mWidth, sourceRect.mHeight, color.mRed, color.mGreen,
       color.mBlue, color.mAlpha, drawMode, u2Start, v2Start, u2End, v2End, combineMode);
  SetRows(c, y, int64_t{y} + sourceRect.mHeight);
  c.mClippable = false;
  c.mDraw = [=](Image* t, const Rows*) {
    t->BlitTwoTextures(source, x, y, sourceRect, color, drawMode, secondImage, u2Start, v2Start, u2End, v2End,
                       combineMode);
  };
  Finish(c);
}

void FrameRecord::StretchBlitTwoTextures(Image* source, float x, float y, float width, float height,
                                         const RgbaColor& color, int32_t drawMode, int32_t unused, float u0, float v0,
                                         float u1, float v1) {
  Command& c = Start(kStretchBlitTwoTextures);
  HashSource(c, source);
  Hash(c, x, y, width, height, color.mRed, color.mGreen, color.mBlue, color.mAlpha, drawMode, unused, u0, v0, u1, v1);
  SetRowsInClip(c, std::min<double>(y, static_cast<double>(y) + height),
                std::max<double>(y, static_cast<double>(y) + height), IntRect(0, 0, mWidth, mHeight));
  c.mClippable = false;
  c.mDraw = [=](Image* t, const Rows*) {
    t->StretchBlitTwoTextures(source, x, y, width, height, color, drawMode, unused, u0, v0, u1, v1);
  };
  Finish(c);
}

void FrameRecord::SetMatrices(const float* world, const float* projection, const float* view) {
  // Only the 3D device keeps matrices; a record stands for a 2D target,
  // where they change nothing drawn.
  mTarget->SetMatrices(world, projection, view);
}

void FrameRecord::ResetMatrices() { mTarget->ResetMatrices(); }

// ---- rows ----

namespace {

void AddRows(std::vector<uint8_t>& marks, int32_t top, int32_t bottom) {
  for (int32_t y = top; y < bottom; ++y) marks[static_cast<size_t>(y)] = 1;
}

RowRanges RangesOf(const std::vector<uint8_t>& marks) {
  RowRanges out;
  const auto height = static_cast<int32_t>(marks.size());
  for (int32_t y = 0; y < height;) {
    if (marks[static_cast<size_t>(y)] == 0) {
      ++y;
      continue;
    }
    const int32_t top = y;
    while (y < height && marks[static_cast<size_t>(y)] != 0) ++y;
    out.emplace_back(top, y);
  }
  return out;
}

}  // namespace

RowRanges ChangedRows(const FrameRecord& now, const FrameRecord* last, int32_t height) {
  if (height <= 0) return {};
  if (last == nullptr || last->DrewDirectly()) return {{0, height}};
  std::vector<uint8_t> marks(static_cast<size_t>(height), 0);
  const auto& a = now.Commands();
  const auto& b = last->Commands();
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    if (a[i].mHash == b[i].mHash && !a[i].mAlwaysChanged && !b[i].mAlwaysChanged) continue;
    AddRows(marks, a[i].mTop, a[i].mBottom);
    AddRows(marks, b[i].mTop, b[i].mBottom);
  }
  for (size_t i = common; i < a.size(); ++i) AddRows(marks, a[i].mTop, a[i].mBottom);
  for (size_t i = common; i < b.size(); ++i) AddRows(marks, b[i].mTop, b[i].mBottom);
  // A row whose first command does not cover it whole is drawn over its own
  // picture each frame, as drawing the frame whole would.
  std::vector<uint8_t> seen(static_cast<size_t>(height), 0);
  for (const FrameRecord::Command& c : a) {
    for (int32_t y = c.mTop; y < c.mBottom; ++y) {
      uint8_t& s = seen[static_cast<size_t>(y)];
      if (s != 0) continue;
      s = 1;
      if (y < c.mCoverTop || y >= c.mCoverBottom) marks[static_cast<size_t>(y)] = 1;
    }
  }
  return RangesOf(marks);
}

RowRanges WidenForCommands(RowRanges rows, const FrameRecord& frame, int32_t gap) {
  int32_t height = 0;
  for (const auto& r : rows) height = std::max(height, r.second);
  for (const auto& c : frame.Commands()) height = std::max(height, c.mBottom);
  std::vector<uint8_t> marks(static_cast<size_t>(height), 0);
  for (const auto& r : rows) AddRows(marks, r.first, r.second);
  // A command that cannot be limited to rows and touches some is drawn whole,
  // and then all its rows are drawn: that may reach another such command.
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& c : frame.Commands()) {
      if (c.mClippable || c.mBottom <= c.mTop) continue;
      bool touches = false;
      bool whole = true;
      for (int32_t y = c.mTop; y < c.mBottom; ++y) {
        if (marks[static_cast<size_t>(y)] != 0) {
          touches = true;
        } else {
          whole = false;
        }
      }
      if (touches && !whole) {
        AddRows(marks, c.mTop, c.mBottom);
        grew = true;
      }
    }
  }
  RowRanges out = RangesOf(marks);
  RowRanges joined;
  for (const auto& r : out) {
    if (!joined.empty() && r.first - joined.back().second < gap) {
      joined.back().second = r.second;
    } else {
      joined.push_back(r);
    }
  }
  return joined;
}

int64_t CountRows(const RowRanges& rows) {
  int64_t n = 0;
  for (const auto& r : rows) n += r.second - r.first;
  return n;
}

}  // namespace Orvo
