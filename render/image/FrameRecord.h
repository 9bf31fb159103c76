#pragma once

// An image that holds back what is drawn into it, so that a frame can be
// drawn into the screen only over the rows where it differs from the last.
// Every call becomes a command: a 64-bit hash of its kind, its arguments and
// its sources' content stamps, the rows it can touch, and a way to draw it
// into a target limited to some rows. ChangedRows compares two frames'
// commands; Replay draws the held commands into the target over those rows.
//
// Outside the changed rows every pixel would be drawn by the same commands
// over their own picture. That gives the same picture again only where the
// first command on a row covers it whole and opaquely (a background), so
// rows that are touched but not so covered count as changed too. Commands
// that cannot be limited to rows exactly (lines, outlines, mirrored and
// two-texture blits) widen the rows to all of theirs. Triangles and matrix
// blits keep their own clip and write only the rows (SetRasterRows): cut
// at the rows instead, their edges and texturing there would move.
//
// A source that is about to change or go away while commands that read it
// are held (an image drawn, then redrawn or freed within the frame) makes
// the record draw everything held at once, whole, and every later call as
// it comes: the target then gets the frame exactly as drawn directly.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "render/image/Image.h"

namespace Orvo {

// Sorted, disjoint row ranges [top, bottom).
using RowRanges = std::vector<std::pair<int32_t, int32_t>>;

class FrameRecord : public Image, private ImageChangeWatch {
 public:
  struct Command {
    uint64_t mHash = 0;
    int32_t mTop = 0;  // rows it can touch, [mTop, mBottom) within the target
    int32_t mBottom = 0;
    // Rows it leaves whole and opaque whatever they held, [top, bottom).
    int32_t mCoverTop = 0;
    int32_t mCoverBottom = 0;
    bool mClippable = true;  // Draw with rows gives exactly those rows of the whole
    bool mAlwaysChanged = false;  // a source without a content stamp
    // Draws the command into target over rows [top, bottom); without rows, as called.
    std::function<void(Image* target, const std::pair<int32_t, int32_t>* rows)> mDraw;
  };

  // Records for a target of this size; target receives what must be drawn
  // at once (see above) and is where Replay draws.
  FrameRecord(Image* target, int32_t width, int32_t height);
  ~FrameRecord() override;

  // Starts a frame: forgets the commands, watches the sources on this thread.
  void Begin();
  // Ends the frame's recording (the watch stops).
  void End();
  const std::vector<Command>& Commands() const { return mCommands; }
  // True when the frame was drawn into the target as it came (a source
  // changed while held): nothing is left to replay.
  bool DrewDirectly() const { return mDrewDirectly; }
  // Draws the held commands into the target over the rows, one range after
  // another; beforeRange (when given) hears of each range first.
  void Replay(const RowRanges& rows, const std::function<void(int32_t top, int32_t bottom)>& beforeRange = {});
  // Draws the held commands into the target whole, as they were called.
  void ReplayWhole();
  void Swap(FrameRecord& other);

  bool FillPolygon(const IntPoint* points, int32_t count, const IntRect& clip, const RgbaColor& color, int32_t drawMode,
                   float translateX, float translateY) override;
  void FillRect(const IntRect& rect, const RgbaColor& color, int32_t drawMode) override;
  void DrawRect(const IntRect& rect, const RgbaColor& color, int32_t drawMode) override;
  void ClearRect(const IntRect& rect) override;
  void DrawLine(double x1, double y1, double x2, double y2, const RgbaColor& color, int32_t drawMode) override;
  void DrawLineAA(double x1, double y1, double x2, double y2, const RgbaColor& color, int32_t drawMode) override;
  void FillScanLines(const ScanSpan* spans, int32_t count, const RgbaColor& color, int32_t drawMode) override;
  void FillScanLinesWithCoverage(ScanSpan* spans, int32_t count, const RgbaColor& color, int32_t drawMode,
                                 const uint8_t* coverage, int32_t coverageX, int32_t coverageY, int32_t coveragePitch,
                                 int32_t coverageHeight) override;
  void Blit(Image* source, int32_t x, int32_t y, const IntRect& sourceRect, const RgbaColor& color,
            int32_t drawMode) override;
  void BlitFloat(Image* source, float x, float y, const IntRect& sourceRect, const IntRect& clip,
                 const RgbaColor& color, int32_t drawMode) override;
  void BlitRotated(Image* source, float x, float y, const IntRect& sourceRect, const IntRect& clip,
                   const RgbaColor& color, int32_t drawMode, double angle, float centerX, float centerY) override;
  void StretchBlit(Image* source, const IntRect& destRect, const IntRect& sourceRect, const IntRect& clip,
                   const RgbaColor& color, int32_t drawMode, bool fastStretch) override;
  void BlitMatrix(Image* source, float x, float y, const Matrix3x3& matrix, const IntRect& clip, const RgbaColor& color,
                  int32_t drawMode, const IntRect& sourceRect, bool linearBlend) override;
  void DrawTriangles(Image* texture, const TexVertex* triangles, int32_t triangleCount, const IntRect& clip,
                     const RgbaColor& color, int32_t drawMode, float translateX, float translateY,
                     bool linearBlend) override;
  void DrawTrianglesTwoColors(Image* texture, const TwoColorVertex* triangles, int32_t triangleCount,
                              const IntRect& clip, const RgbaColor& color, int32_t drawMode, float translateX,
                              float translateY, bool linearBlend) override;
  void DrawTrianglesTwoTextures(Image* texture, const TwoTextureVertex* triangles, int32_t triangleCount,
                                const IntRect& clip, const RgbaColor& color, int32_t drawMode, float translateX,
                                float translateY, bool linearBlend, Image* secondTexture, int32_t combineMode) override;
  void DrawTrianglesTwoColorsWrapped(Image* texture, const TwoColorVertex* triangles, int32_t triangleCount,
                                     const IntRect& clip, const RgbaColor& color, int32_t drawMode, float translateX,
                                     float translateY, bool linearBlend) override;
  void BlitMirror(Image* source, int32_t x, int32_t y, const IntRect& sourceRect, const RgbaColor& color,
                  int32_t drawMode) override;
  void StretchBlitMirror(Image* source, const IntRect& destRect, const IntRect& sourceRect, const IntRect& clip,
                         const RgbaColor& color, int32_t drawMode, bool fastStretch) override;
  void BlitTwoTextures(Image* source, int32_t x, int32_t y, const IntRect& sourceRect, const RgbaColor& color,
                       int32_t drawMode, Image* secondImage, float u2Start, float v2Start, float u2End, float v2End,
                       int32_t combineMode) override;
  void StretchBlitTwoTextures(Image* source, float x, float y, float width, float height, const RgbaColor& color,
                              int32_t drawMode, int32_t unused, float u0, float v0, float u1, float v1) override;
  void SetMatrices(const float* world, const float* projection, const float* view) override;
  void ResetMatrices() override;

 private:
  void ImageChanging(const Image* image) override;
  // Starts a command: the hash of its kind; the caller adds its arguments.
  Command& Start(int kind);
  void HashBytes(Command& c, const void* data, size_t size);
  template <typename... Ts>
  void Hash(Command& c, const Ts&... values) {
    (HashBytes(c, &values, sizeof values), ...);
  }
  void HashSource(Command& c, Image* source);
  // Rows [top, bottom) limited to the target.
  void SetRows(Command& c, int64_t top, int64_t bottom);
  void SetRowsInClip(Command& c, double top, double bottom, const IntRect& clip);
  // The command drawn over rows where the source, colour and mode give
  // opaque pixels over the whole width of [x, x + width) x [top, bottom).
  void SetCoverIfOpaque(Command& c, Image* source, const RgbaColor& color, int32_t drawMode, int64_t x, int64_t width,
                        int64_t top, int64_t bottom);
  // Ends a command: drawn at once when the record draws directly.
  void Finish(Command& c);
  void DrawHeldNow();

  Image* mTarget;
  std::vector<Command> mCommands;
  std::unordered_set<const Image*> mSources;
  ImageChangeWatch* mPreviousWatch = nullptr;
  bool mWatching = false;
  bool mDrewDirectly = false;
};

// The rows in which a frame of `height` rows drawn from `now` can differ
// from its own picture drawn from `last` (null: every row).
RowRanges ChangedRows(const FrameRecord& now, const FrameRecord* last, int32_t height);
// The rows widened by every command that cannot be limited to rows and
// touches them, and ranges closer than `gap` rows joined.
RowRanges WidenForCommands(RowRanges rows, const FrameRecord& frame, int32_t gap);
int64_t CountRows(const RowRanges& rows);

}  // namespace Orvo
