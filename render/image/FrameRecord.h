#pragma once

// An image that holds back what is drawn into it, so that a frame can be
// drawn into the screen only over the areas where it differs from the last.
// Every call becomes a command: a 64-bit hash of its kind, its arguments and
// its sources' content stamps, the rows and columns it can touch, and a way
// to draw it into a target limited to an area. ChangedAreas compares two
// frames' commands; Replay draws the held commands into the target there.
//
// Outside the changed areas every pixel would be drawn by the same commands
// over their own picture. That gives the same picture again only where a
// command covers the row whole and opaquely (a background), so rows that are
// touched but not so covered count as changed, all their width. What comes
// before a row's last such command cannot show there: it neither changes
// the row nor is drawn again over it. Commands
// that cannot be limited to rows exactly (lines, outlines, mirrored and
// two-texture blits) widen the area to all of theirs; those that can be
// limited to rows but not to columns widen it to their columns. Triangles
// and matrix blits keep their own clip and write only the area
// (SetRasterRows): cut at its edges instead, their edges and texturing
// there would move.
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

// Rows [mTop, mBottom) and columns [mLeft, mRight) of the target.
struct DrawArea {
  int32_t mTop = 0;
  int32_t mBottom = 0;
  int32_t mLeft = 0;
  int32_t mRight = 0;
  bool operator==(const DrawArea&) const = default;
};
// Disjoint areas.
using DrawAreas = std::vector<DrawArea>;

class FrameRecord : public Image, private ImageChangeWatch {
 public:
  struct Command {
    uint64_t mHash = 0;
    int32_t mTop = 0;  // rows it can touch, [mTop, mBottom) within the target
    int32_t mBottom = 0;
    int32_t mLeft = 0;  // columns it can touch, [mLeft, mRight) within the target
    int32_t mRight = 0;
    // Rows it leaves whole and opaque whatever they held, [top, bottom).
    int32_t mCoverTop = 0;
    int32_t mCoverBottom = 0;
    bool mClippable = true;  // Draw with rows gives exactly those rows of the whole
    bool mColumnClippable = false;  // and with columns, exactly those columns too
    bool mAlwaysChanged = false;  // a source without a content stamp
    // Draws the command into target over the area; without one, as called.
    std::function<void(Image* target, const DrawArea* area)> mDraw;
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
  // For each row, the index of the last command that leaves it whole and
  // opaque (-1: none): the commands before it cannot show there. Known once
  // the frame has ended.
  const std::vector<int32_t>& LastCovers() const { return mLastCover; }
  // Whether command `index` can show on some row of [top, bottom).
  bool ShowsOnRows(size_t index, int32_t top, int32_t bottom) const;
  // True when the frame was drawn into the target as it came (a source
  // changed while held): nothing is left to replay.
  bool DrewDirectly() const { return mDrewDirectly; }
  // Draws the held commands into the target over the areas, one after
  // another; beforeArea (when given) hears of each area first.
  void Replay(const DrawAreas& areas, const std::function<void(const DrawArea& area)>& beforeArea = {});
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
  // Columns [left, right) limited to the target, and the same in a clip
  // with a column either side.
  void SetColumns(Command& c, int64_t left, int64_t right);
  void SetColumnsInClip(Command& c, double left, double right, const IntRect& clip);
  // The command drawn over rows where the source, colour and mode give
  // opaque pixels over the whole width of [x, x + width) x [top, bottom).
  void SetCoverIfOpaque(Command& c, Image* source, const RgbaColor& color, int32_t drawMode, int64_t x, int64_t width,
                        int64_t top, int64_t bottom);
  // Ends a command: drawn at once when the record draws directly.
  void Finish(Command& c);
  void DrawHeldNow();

  Image* mTarget;
  std::vector<Command> mCommands;
  std::vector<int32_t> mLastCover;
  std::unordered_set<const Image*> mSources;
  ImageChangeWatch* mPreviousWatch = nullptr;
  bool mWatching = false;
  bool mDrewDirectly = false;
};

// The areas of a frame of `width` x `height` drawn from `now` that can
// differ from its own picture drawn from `last` (null: all of it): each
// changed command's rectangle, now and last, and rows no opaque first
// command covers. Each area is widened by the commands that cannot be limited
// to it, and areas closer than `gap` rows and columns are joined into one.
DrawAreas ChangedAreas(const FrameRecord& now, const FrameRecord* last, int32_t width, int32_t height, int32_t gap);
int64_t CountPixels(const DrawAreas& areas);

}  // namespace Orvo
