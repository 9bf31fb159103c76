/*
 * Holds back the drawing calls of a frame as commands, so that only the parts of the target that
 * differ from the previous frame need drawing. Begin empties the list and sets a watch on image
 * changes; a recorded call then runs through Start, the hashing and extent helpers, a closure that
 * can repeat the call, and Finish. End takes the watch off and notes for each row the last command
 * that covers it, a table that both ChangedAreas and Replay consult. ChangedAreas compares two
 * records by hash and returns disjoint areas, and Replay draws the commands within them. If a
 * source image is about to change during recording, the held commands are drawn at once and later
 * ones as they arrive.
 */
#include "render/image/FrameRecord.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/math/Matrix3x3.h"
#include "render/image/DrawCallHash.h"
#include "render/image/memory/MemoryImage.h"

namespace Orvo {

namespace {

using namespace drawcall;

using Rows = std::pair<int32_t, int32_t>;

// The rectangle within the area's rows and columns.
IntRect AreaOfRect(const IntRect& r, const DrawArea& area) {
  // Sums are made in 64 bits, as a position plus a size can pass the int32 range. A rectangle at
  // row 10 with height 20, in an area of rows 15 to 25, comes out at row 15 with height 10.
  const int64_t t = std::max<int64_t>(r.mY, area.mTop);
  const int64_t b = std::min<int64_t>(int64_t{r.mY} + r.mHeight, area.mBottom);
  const int64_t l = std::max<int64_t>(r.mX, area.mLeft);
  const int64_t rr = std::min<int64_t>(int64_t{r.mX} + r.mWidth, area.mRight);
  // Nothing left gives zero width and height; the callers test the height alone.
  if (b <= t || rr <= l) return IntRect(r.mX, r.mY, 0, 0);
  return IntRect(static_cast<int32_t>(l), static_cast<int32_t>(t), static_cast<int32_t>(rr - l),
                 static_cast<int32_t>(b - t));
}

// The rectangle's rows within [top, bottom).
IntRect RowsOfRect(const IntRect& r, int32_t top, int32_t bottom) {
  // Columns pass through untouched, so a command limited this way still writes its full width
  // within the rows.
  const int64_t t = std::max<int64_t>(r.mY, top);
  const int64_t b = std::min<int64_t>(int64_t{r.mY} + r.mHeight, bottom);
  if (b <= t) return IntRect(r.mX, static_cast<int32_t>(t), r.mWidth, 0);
  return IntRect(r.mX, static_cast<int32_t>(t), r.mWidth, static_cast<int32_t>(b - t));
}

// The clip as the command would use it over the rows; empty when nothing is left.
IntRect ClipFor(const IntRect& clip, const DrawArea* rows) {
  return rows == nullptr ? clip : RowsOfRect(clip, rows->mTop, rows->mBottom);
}

// Draws a rasterised command (triangles, a matrix blit) with its own clip,
// writing only the rows (and with `columns`, the columns) of the area: limited
// by its clip instead, the rasteriser would cut the triangles there, which
// moves the edges and texturing of the pixels at the cut.
template <typename Draw>
void DrawRasterRows(Image* target, const DrawArea* rows, bool columns, const Draw& draw) {
  // Null rows stand for an unlimited drawing, here and in the closures below.
  if (rows == nullptr) {
    draw();
    return;
  }
  // The limit belongs to the target and outlives the draw, so the earlier one is put back
  // afterwards; otherwise later drawing would be cut by this area.
  const DrawnRows before = target->GetRasterRows();
  DrawnRows limit{rows->mTop, rows->mBottom};
  if (columns) {
    limit.mLeft = rows->mLeft;
    limit.mRight = rows->mRight;
  }
  target->SetRasterRows(limit);
  draw();
  target->SetRasterRows(before);
}

// A source drawn with another colour is not counted as covering what lies beneath it.
bool IsOpaqueWhite(const RgbaColor& c) {
  return c.mRed == 255 && c.mGreen == 255 && c.mBlue == 255 && c.mAlpha == 255;
}

// Finds the lowest and highest y after translation. With no vertices top stays at plus infinity
// and bottom at minus infinity, which ExtentInClip turns into 0.
template <typename Vertex>
void VertexRows(const Vertex* v, int32_t count, float translateY, double& top, double& bottom) {
  top = std::numeric_limits<double>::infinity();
  bottom = -std::numeric_limits<double>::infinity();
  for (int32_t i = 0; i < count; ++i) {
    top = std::min(top, static_cast<double>(v[i].y) + translateY);
    bottom = std::max(bottom, static_cast<double>(v[i].y) + translateY);
  }
}

// The same for x, with the same infinite result for an empty list.
template <typename Vertex>
void VertexColumns(const Vertex* v, int32_t count, float translateX, double& left, double& right) {
  left = std::numeric_limits<double>::infinity();
  right = -std::numeric_limits<double>::infinity();
  for (int32_t i = 0; i < count; ++i) {
    left = std::min(left, static_cast<double>(v[i].x) + translateX);
    right = std::max(right, static_cast<double>(v[i].x) + translateX);
  }
}

// Holds [low, end) within [0, limit], an end never before its start.
void ClampExtent(int64_t low, int64_t end, int32_t limit, int32_t* first, int32_t* last) {
  *first = static_cast<int32_t>(std::clamp<int64_t>(low, 0, limit));
  *last = std::max(static_cast<int32_t>(std::clamp<int64_t>(end, 0, limit)), *first);
}

// The pixels a drawn extent from low to high may touch, one either side
// (pixel centres and filtering reach half a pixel out), within the clip's
// [clipLow, clipEnd).
std::pair<int64_t, int64_t> ExtentInClip(double low, double high, int64_t clipLow, int64_t clipEnd) {
  // From 10.3 to 20.2 the range becomes 9 to 23, the end not included. An infinite bound, as an
  // empty vertex list gives, is replaced by 0.
  const double first = std::isfinite(low) ? std::floor(low) - 1 : 0.0;
  const double end = std::isfinite(high) ? std::ceil(high) + 2 : 0.0;
  // Clamped while still a double, because converting a value that does not fit the integer type is
  // undefined.
  const double limit = static_cast<double>(std::numeric_limits<int32_t>::max());
  return {std::max<int64_t>(static_cast<int64_t>(std::clamp(first, -limit, limit)), clipLow),
          std::min<int64_t>(static_cast<int64_t>(std::clamp(end, -limit, limit)), clipEnd)};
}

}  // namespace

// The width and height are the bounds that command extents are clamped to. The target is kept as a
// plain pointer and is not freed by the destructor, so it must outlive any drawing through the
// record.
FrameRecord::FrameRecord(Image* target, int32_t width, int32_t height) : mTarget(target) {
  mWidth = width;
  mHeight = height;
}

// A record destroyed while recording has to give the watch back, or the watch would point at a
// dead object.
FrameRecord::~FrameRecord() { End(); }

// Ends a recording still open first. Without that, the watch saved below would be this record
// itself and the earlier one would be lost. The cover table is not touched here; End rebuilds it.
void FrameRecord::Begin() {
  End();
  mCommands.clear();
  mSources.clear();
  mDrewDirectly = false;
  mPreviousWatch = SetImageChangeWatch(this);
  mWatching = true;
}

// Does nothing unless a recording is open, so calling it twice does no harm.
void FrameRecord::End() {
  if (!mWatching) return;
  // -1 marks a row that no command covers over its full width.
  mLastCover.assign(static_cast<size_t>(std::max(mHeight, 0)), -1);
  for (size_t i = 0; i < mCommands.size(); ++i) {
    const Command& c = mCommands[i];
    // Commands go in drawing order, so the highest index wins: if commands 0 and 3 both cover row
    // 5, the row keeps 3. SetCoverIfOpaque holds the cover rows inside the command's own rows,
    // which lie within the height, so the index stays in range.
    for (int32_t y = c.mCoverTop; y < c.mCoverBottom; ++y) mLastCover[static_cast<size_t>(y)] = static_cast<int32_t>(i);
  }
  SetImageChangeWatch(mPreviousWatch);
  mPreviousWatch = nullptr;
  mWatching = false;
}

// Tells whether some row in [top, bottom) still shows the command, meaning no later command covers
// it. On a row whose last cover is 3, command 2 is hidden while 3 itself and 4 show. An empty
// range shows nothing.
bool FrameRecord::ShowsOnRows(size_t index, int32_t top, int32_t bottom) const {
  // Without a table nothing is known to be hidden, so the answer errs towards drawing.
  if (mLastCover.empty()) return true;
  top = std::max(top, 0);
  bottom = std::min(bottom, static_cast<int32_t>(mLastCover.size()));
  for (int32_t y = top; y < bottom; ++y)
    if (static_cast<int64_t>(index) >= mLastCover[static_cast<size_t>(y)]) return true;
  return false;
}

// Exchanges the recorded contents but not the target, the size or the watch. Commands can move
// between records because their closures are handed the target when drawn. Their extents were
// clamped to the size of the record that made them, so both records should have the same size.
void FrameRecord::Swap(FrameRecord& other) {
  std::swap(mCommands, other.mCommands);
  std::swap(mLastCover, other.mLastCover);
  std::swap(mSources, other.mSources);
  std::swap(mDrewDirectly, other.mDrewDirectly);
}

// Must be told before the pixels change: the held commands refer to their sources by pointer and
// would otherwise draw the new contents. Images that no command has used are ignored, and so is a
// further change once drawing has gone direct.
void FrameRecord::ImageChanging(const Image* image) {
  if (mDrewDirectly || image == this || mSources.count(image) == 0) return;
  DrawHeldNow();
}

void FrameRecord::DrawHeldNow() {
  // The watch is off meanwhile: drawing changes the target, not a source.
  ImageChangeWatch* mine = SetImageChangeWatch(mPreviousWatch);
  // Stays set until the next Begin. From here on Finish draws each new command as it comes, which
  // keeps the drawing order intact.
  mDrewDirectly = true;
  // The commands stay in the list after being drawn, so their hashes and extents are still there
  // to compare.
  for (Command& c : mCommands) c.mDraw(mTarget, nullptr);
  SetImageChangeWatch(mine);
}

// Draws the commands that reach into each area, in their recorded order. A command that cannot be
// cut ignores the limits and draws whole, so the areas must already be wide enough to hold it,
// which ChangedAreas sees to.
void FrameRecord::Replay(const DrawAreas& areas, const std::function<void(const DrawArea& area)>& beforeArea) {
  // Areas are disjoint and every command is drawn within them, so one area
  // at a time gives the same pixels as one command at a time.
  for (const DrawArea& a : areas) {
    // Called for each area before its commands, even when no command reaches it.
    if (beforeArea) beforeArea(a);
    // An area as wide as the target leaves the columns alone.
    const bool allColumns = a.mLeft <= 0 && a.mRight >= mWidth;
    for (size_t i = 0; i < mCommands.size(); ++i) {
      const Command& c = mCommands[i];
      if (a.mBottom <= c.mTop || a.mTop >= c.mBottom) continue;
      if (!allColumns && (a.mRight <= c.mLeft || a.mLeft >= c.mRight)) continue;
      // Rows 10 to 50 of an area and a command on rows 30 to 80 leave 30 to 50. The columns start
      // out unlimited and are narrowed below only for an area that is not full width.
      DrawArea limited{std::max(a.mTop, c.mTop), std::min(a.mBottom, c.mBottom), std::numeric_limits<int32_t>::min(),
                       std::numeric_limits<int32_t>::max()};
      // Covered over all these rows by a later command: nothing of it shows.
      if (!ShowsOnRows(i, limited.mTop, limited.mBottom)) continue;
      if (!allColumns) {
        limited.mLeft = std::max(a.mLeft, c.mLeft);
        limited.mRight = std::min(a.mRight, c.mRight);
      }
      c.mDraw(mTarget, &limited);
    }
  }
}

// Draws each command without limits and without skipping the covered ones.
void FrameRecord::ReplayWhole() {
  for (const Command& c : mCommands) c.mDraw(mTarget, nullptr);
}

// Opens a command whose reference the calling method fills in and passes to Finish before another
// is started. The kind is hashed first, so two different calls with equal arguments get different
// hashes.
FrameRecord::Command& FrameRecord::Start(int kind) {
  Command& c = mCommands.emplace_back();
  c.mHash = kHashStart;
  // Every column until the call says which.
  c.mRight = mWidth;
  Hash(c, kind);
  return c;
}

// Adds to the hash so far, so the order of the arguments counts as well as their values.
void FrameRecord::HashBytes(Command& c, const void* data, size_t size) { c.mHash = drawcall::HashBytes(c.mHash, data, size); }

// Folds in the identity of the source and a stamp of its contents, so the same image with new
// pixels gives another hash. A null source adds only its null pointer.
void FrameRecord::HashSource(Command& c, Image* source) {
  Hash(c, source);
  if (source == nullptr) return;
  // A display image marks its sources drawn as it draws them; the record
  // does so now, whether or not the command is drawn later.
  source->SetDrawn(true);
  // ImageChanging looks here to see whether a change affects a held command.
  mSources.insert(source);
  uint64_t bits = 0, surface = 0;
  // Without a stamp a change cannot be detected, and the target as a source is altered by the very
  // drawing being recorded; both count as changed in each comparison.
  if (!source->GetContentStamp(&bits, &surface) || source == mTarget) c.mAlwaysChanged = true;
  Hash(c, bits, surface);
}

// Rows wholly outside the record end up as an empty range at its edge.
void FrameRecord::SetRows(Command& c, int64_t top, int64_t bottom) {
  ClampExtent(top, bottom, mHeight, &c.mTop, &c.mBottom);
}

// For positions with fractions: widened by ExtentInClip, cut to the clip and then to the record.
void FrameRecord::SetRowsInClip(Command& c, double top, double bottom, const IntRect& clip) {
  const auto [first, end] = ExtentInClip(top, bottom, clip.mY, int64_t{clip.mY} + clip.mHeight);
  SetRows(c, first, end);
}

// Replaces the full width that Start assumes. A method that does not call this, or
// SetColumnsInClip, keeps that full width.
void FrameRecord::SetColumns(Command& c, int64_t left, int64_t right) {
  ClampExtent(left, right, mWidth, &c.mLeft, &c.mRight);
}

// The column counterpart of SetRowsInClip.
void FrameRecord::SetColumnsInClip(Command& c, double left, double right, const IntRect& clip) {
  const auto [first, end] = ExtentInClip(left, right, clip.mX, int64_t{clip.mX} + clip.mWidth);
  SetColumns(c, first, end);
}

// Marks the rows on which the command replaces whatever was drawn before, which lets earlier
// commands be skipped there. Call it after SetRows, since the cover is clamped to the command's
// rows.
void FrameRecord::SetCoverIfOpaque(Command& c, Image* source, const RgbaColor& color, int32_t drawMode, int64_t x,
                                   int64_t width, int64_t top, int64_t bottom) {
  // The cover must reach both edges. With a width of 640, x at -5 and a width of 650 end at 645
  // and qualify; x at 1 never does.
  if (drawMode != 0 || !IsOpaqueWhite(color) || x > 0 || x + width < mWidth) return;
  if (source != nullptr) {
    auto* memory = dynamic_cast<MemoryImage*>(source);
    // Only a memory image can be asked these questions. Any doubt means no cover, which costs some
    // drawing but never hides a command that shows.
    if (memory == nullptr || memory->AreBitsChanged() || memory->HasAlpha() || memory->HasTransparency()) return;
  }
  c.mCoverTop = static_cast<int32_t>(std::clamp<int64_t>(top, c.mTop, c.mBottom));
  c.mCoverBottom = static_cast<int32_t>(std::clamp<int64_t>(bottom, c.mCoverTop, c.mBottom));
}

// Has to come last, once mDraw is set. While commands are held it does nothing; after drawing has
// gone direct it draws the command at once, with the watch lifted as in DrawHeldNow.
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

// A filled rectangle can be cut at rows and columns alike, since each part of it is the same fill.
void FrameRecord::FillRect(const IntRect& rect, const RgbaColor& color, int32_t drawMode) {
  Command& c = Start(kFillRect);
  Hash(c, rect.mX, rect.mY, rect.mWidth, rect.mHeight, color.mRed, color.mGreen, color.mBlue, color.mAlpha, drawMode);
  SetRows(c, rect.mY, int64_t{rect.mY} + rect.mHeight);
  SetColumns(c, rect.mX, int64_t{rect.mX} + rect.mWidth);
  c.mColumnClippable = true;
  if (color.mAlpha == 255 && drawMode == 0) {
    // An opaque fill hides what is beneath it whatever its colour, so white stands in here to pass
    // the colour test.
    SetCoverIfOpaque(c, nullptr, RgbaColor(255, 255, 255, 255), 0, rect.mX, rect.mWidth, rect.mY,
                     int64_t{rect.mY} + rect.mHeight);
  }
  c.mDraw = [rect, color, drawMode](Image* t, const DrawArea* rows) {
    const IntRect r = rows == nullptr ? rect : AreaOfRect(rect, *rows);
    // The unlimited call goes through even for an empty rectangle, just as it was made; only a cut
    // that leaves nothing is dropped.
    if (r.mHeight > 0 || rows == nullptr) t->FillRect(r, color, drawMode);
  };
  Finish(c);
}

void FrameRecord::DrawRect(const IntRect& rect, const RgbaColor& color, int32_t drawMode) {
  Command& c = Start(kDrawRect);
  Hash(c, rect.mX, rect.mY, rect.mWidth, rect.mHeight, color.mRed, color.mGreen, color.mBlue, color.mAlpha, drawMode);
  // The outline reaches one row past the height: at row 10 with height 5 it takes rows 10 to 15,
  // hence the extra 1 on an end that is not included.
  SetRows(c, rect.mY, int64_t{rect.mY} + rect.mHeight + 1);
  // Cutting the rectangle would draw border lines along the cut, so the outline is drawn whole.
  c.mClippable = false;
  c.mDraw = [rect, color, drawMode](Image* t, const DrawArea*) { t->DrawRect(rect, color, drawMode); };
  Finish(c);
}

// Cut like a fill, but it sets no cover, so commands beneath it are still drawn before it clears
// them.
void FrameRecord::ClearRect(const IntRect& rect) {
  Command& c = Start(kClearRect);
  Hash(c, rect.mX, rect.mY, rect.mWidth, rect.mHeight);
  SetRows(c, rect.mY, int64_t{rect.mY} + rect.mHeight);
  SetColumns(c, rect.mX, int64_t{rect.mX} + rect.mWidth);
  c.mColumnClippable = true;
  c.mDraw = [rect](Image* t, const DrawArea* rows) {
    const IntRect r = rows == nullptr ? rect : AreaOfRect(rect, *rows);
    if (r.mHeight > 0 || rows == nullptr) t->ClearRect(r);
  };
  Finish(c);
}

void FrameRecord::DrawLine(double x1, double y1, double x2, double y2, const RgbaColor& color, int32_t drawMode) {
  Command& c = Start(kDrawLine);
  Hash(c, x1, y1, x2, y2, color.mRed, color.mGreen, color.mBlue, color.mAlpha, drawMode);
  // A line may run upwards, so the two ends are put in order first. Its columns stay at the full
  // width from Start.
  SetRowsInClip(c, std::min(y1, y2), std::max(y1, y2), IntRect(0, 0, mWidth, mHeight));
  // The closure ignores its limits: the line goes to the target with its original end points.
  c.mClippable = false;
  c.mDraw = [=](Image* t, const DrawArea*) { t->DrawLine(x1, y1, x2, y2, color, drawMode); };
  Finish(c);
}

// Recorded like DrawLine; its own kind keeps the two apart when all arguments are equal.
void FrameRecord::DrawLineAA(double x1, double y1, double x2, double y2, const RgbaColor& color, int32_t drawMode) {
  Command& c = Start(kDrawLineAA);
  Hash(c, x1, y1, x2, y2, color.mRed, color.mGreen, color.mBlue, color.mAlpha, drawMode);
  SetRowsInClip(c, std::min(y1, y2), std::max(y1, y2), IntRect(0, 0, mWidth, mHeight));
  c.mClippable = false;
  c.mDraw = [=](Image* t, const DrawArea*) { t->DrawLineAA(x1, y1, x2, y2, color, drawMode); };
  Finish(c);
}

void FrameRecord::FillScanLines(const ScanSpan* spans, int32_t count, const RgbaColor& color, int32_t drawMode) {
  Command& c = Start(kFillScanLines);
  // The spans belong to the caller, so the command keeps a copy. A negative count is taken as
  // none.
  std::vector<ScanSpan> kept(spans, spans + std::max(count, 0));
  // Starting the bounds the wrong way round leaves an empty list with top above bottom, which
  // SetRows turns into an empty range.
  int64_t top = std::numeric_limits<int32_t>::max(), bottom = std::numeric_limits<int32_t>::min();
  for (const ScanSpan& s : kept) {
    Hash(c, s.y, s.x, s.width);
    top = std::min<int64_t>(top, s.y);
    bottom = std::max<int64_t>(bottom, int64_t{s.y} + 1);
  }
  Hash(c, count, color.mRed, color.mGreen, color.mBlue, color.mAlpha, drawMode);
  SetRows(c, top, bottom);
  c.mDraw = [kept = std::move(kept), color, drawMode](Image* t, const DrawArea* rows) {
    if (rows == nullptr) {
      t->FillScanLines(kept.data(), static_cast<int32_t>(kept.size()), color, drawMode);
      return;
    }
    // Limiting means picking the spans whose row lies in the area. A picked span keeps its full
    // width, so the command is cut by rows only.
    std::vector<ScanSpan> some;
    for (const ScanSpan& s : kept)
      if (s.y >= rows->mTop && s.y < rows->mBottom) some.push_back(s);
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
  // The mask's bytes are hashed too, so a new mask with the same spans and geometry counts as a
  // change.
  if (!mask.empty()) HashBytes(c, mask.data(), mask.size());
  SetRows(c, top, bottom);
  const bool hasMask = coverage != nullptr;
  c.mDraw = [kept = std::move(kept), mask = std::move(mask), hasMask, color, drawMode, coverageX, coverageY,
             coveragePitch, coverageHeight](Image* t, const DrawArea* rows) {
    // The target takes these spans through a non-const pointer, so it gets a fresh copy each time
    // and the kept ones stay as recorded for the next replay.
    std::vector<ScanSpan> some;
    for (const ScanSpan& s : kept)
      if (rows == nullptr || (s.y >= rows->mTop && s.y < rows->mBottom)) some.push_back(s);
    if (some.empty() && rows != nullptr) return;
    t->FillScanLinesWithCoverage(some.data(), static_cast<int32_t>(some.size()), color, drawMode,
                                 hasMask ? mask.data() : nullptr, coverageX, coverageY, coveragePitch, coverageHeight);
  };
  Finish(c);
}

// Recorded so that a replay can copy just the part of the source that falls in the area, provided
// the source rectangle lies inside the image.
void FrameRecord::Blit(Image* source, int32_t x, int32_t y, const IntRect& sourceRect, const RgbaColor& color,
                       int32_t drawMode) {
  Command& c = Start(kBlit);
  HashSource(c, source);
  Hash(c, x, y, sourceRect.mX, sourceRect.mY, sourceRect.mWidth, sourceRect.mHeight, color.mRed, color.mGreen,
       color.mBlue, color.mAlpha, drawMode);
  SetRows(c, y, int64_t{y} + sourceRect.mHeight);
  SetColumns(c, x, int64_t{x} + sourceRect.mWidth);
  // A rectangle reaching outside the source is the drawing's own business
  // to cut: such a blit is drawn whole.
  if (source != nullptr && sourceRect.mX >= 0 && sourceRect.mY >= 0 &&
      int64_t{sourceRect.mX} + sourceRect.mWidth <= source->GetWidth() &&
      int64_t{sourceRect.mY} + sourceRect.mHeight <= source->GetHeight()) {
    SetCoverIfOpaque(c, source, color, drawMode, x, sourceRect.mWidth, y, int64_t{y} + sourceRect.mHeight);
    c.mColumnClippable = true;
  } else {
    c.mClippable = false;
  }
  // Read now, so the closure carries a single flag rather than the command.
  const bool cut = c.mClippable;
  c.mDraw = [=](Image* t, const DrawArea* rows) {
    if (rows == nullptr || !cut) {
      t->Blit(source, x, y, sourceRect, color, drawMode);
      return;
    }
    const int64_t top = std::max<int64_t>(y, rows->mTop);
    const int64_t bottom = std::min<int64_t>(int64_t{y} + sourceRect.mHeight, rows->mBottom);
    const int64_t left = std::max<int64_t>(x, rows->mLeft);
    const int64_t right = std::min<int64_t>(int64_t{x} + sourceRect.mWidth, rows->mRight);
    if (bottom <= top || right <= left) return;
    // The source moves along with the cut. A blit at row 10 from source row 0 with height 20,
    // limited to rows 15 to 25, copies 10 rows from source row 5 to row 15.
    const IntRect part(static_cast<int32_t>(sourceRect.mX + (left - x)),
                       static_cast<int32_t>(sourceRect.mY + (top - y)), static_cast<int32_t>(right - left),
                       static_cast<int32_t>(bottom - top));
    t->Blit(source, static_cast<int32_t>(left), static_cast<int32_t>(top), part, color, drawMode);
  };
  Finish(c);
}

// Limited through the rows of its clip while position and source rectangle stay as given. The
// clip's columns are left alone, so this command is not marked as column clippable.
void FrameRecord::BlitFloat(Image* source, float x, float y, const IntRect& sourceRect, const IntRect& clip,
                            const RgbaColor& color, int32_t drawMode) {
  Command& c = Start(kBlitFloat);
  HashSource(c, source);
  Hash(c, x, y, sourceRect.mX, sourceRect.mY, sourceRect.mWidth, sourceRect.mHeight, clip.mX, clip.mY, clip.mWidth,
       clip.mHeight, color.mRed, color.mGreen, color.mBlue, color.mAlpha, drawMode);
  SetRowsInClip(c, y, static_cast<double>(y) + sourceRect.mHeight, clip);
  SetColumnsInClip(c, x, static_cast<double>(x) + sourceRect.mWidth, clip);
  c.mDraw = [=](Image* t, const DrawArea* rows) {
    const IntRect limited = ClipFor(clip, rows);
    // A clip with no rows left is not passed on; an unlimited replay hands over the clip exactly
    // as recorded.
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
  SetColumns(c, clip.mX, int64_t{clip.mX} + clip.mWidth);
  // Only the clip's rows are narrowed, so the angle and centre reach the target unchanged.
  c.mDraw = [=](Image* t, const DrawArea* rows) {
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
  // The extent still matters for a command drawn whole: Replay skips it in areas it does not
  // reach, and ChangedAreas widens an area by it.
  SetRowsInClip(c, destRect.mY, static_cast<double>(destRect.mY) + destRect.mHeight, clip);
  SetColumnsInClip(c, destRect.mX, static_cast<double>(destRect.mX) + destRect.mWidth, clip);
  // A stretch steps its source rows from where the clip starts: drawn whole.
  c.mClippable = false;
  c.mDraw = [=](Image* t, const DrawArea*) {
    t->StretchBlit(source, destRect, sourceRect, clip, color, drawMode, fastStretch);
  };
  Finish(c);
}

// Its extent is the box around the four transformed corners, and a replay limits the rasteriser
// rather than the clip.
void FrameRecord::BlitMatrix(Image* source, float x, float y, const Matrix3x3& matrix, const IntRect& clip,
                             const RgbaColor& color, int32_t drawMode, const IntRect& sourceRect, bool linearBlend) {
  Command& c = Start(kBlitMatrix);
  HashSource(c, source);
  Hash(c, x, y, matrix.m, clip.mX, clip.mY, clip.mWidth, clip.mHeight, color.mRed, color.mGreen, color.mBlue,
       color.mAlpha, drawMode, sourceRect.mX, sourceRect.mY, sourceRect.mWidth, sourceRect.mHeight, linearBlend);
  // The source rectangle is centred on the origin, then placed by the matrix.
  double top = std::numeric_limits<double>::infinity();
  double bottom = -top;
  double left = top;
  double right = bottom;
  // With an identity matrix, a 20 by 10 source at (100, 50) has corners from 90 to 110 and from 45
  // to 55. ExtentInClip then widens the rows to 44 up to 57, the end not included.
  const float halfW = static_cast<float>(sourceRect.mWidth) / 2;
  const float halfH = static_cast<float>(sourceRect.mHeight) / 2;
  for (const float cx : {-halfW, halfW}) {
    for (const float cy : {-halfH, halfH}) {
      const auto p = matrix.TransformVector(cx, cy, 1.0f);
      const double py = static_cast<double>(p.mY) + y;
      const double px = static_cast<double>(p.mX) + x;
      top = std::min(top, py);
      bottom = std::max(bottom, py);
      left = std::min(left, px);
      right = std::max(right, px);
    }
  }
  SetRowsInClip(c, top, bottom, clip);
  SetColumnsInClip(c, left, right, clip);
  c.mColumnClippable = true;
  c.mDraw = [=](Image* t, const DrawArea* rows) {
    DrawRasterRows(t, rows, true,
                   [&] { t->BlitMatrix(source, x, y, matrix, clip, color, drawMode, sourceRect, linearBlend); });
  };
  Finish(c);
}

// Keeps its own copy of the vertices, three to a triangle, because the caller's array may be gone
// by the time of the replay.
void FrameRecord::DrawTriangles(Image* texture, const TexVertex* triangles, int32_t triangleCount, const IntRect& clip,
                                const RgbaColor& color, int32_t drawMode, float translateX, float translateY,
                                bool linearBlend) {
  Command& c = Start(kDrawTriangles);
  HashSource(c, texture);
  std::vector<TexVertex> kept(triangles, triangles + std::max(triangleCount, 0) * 3);
  for (const TexVertex& v : kept) Hash(c, v.x, v.y, v.u, v.v, v.color);
  Hash(c, triangleCount, clip.mX, clip.mY, clip.mWidth, clip.mHeight, color.mRed, color.mGreen, color.mBlue,
       color.mAlpha, drawMode, translateX, translateY, linearBlend);
  double top = 0, bottom = 0, left = 0, right = 0;
  // The extents are taken before the closure moves the vertices away; afterwards kept would no
  // longer hold them.
  VertexRows(kept.data(), static_cast<int32_t>(kept.size()), translateY, top, bottom);
  VertexColumns(kept.data(), static_cast<int32_t>(kept.size()), translateX, left, right);
  SetRowsInClip(c, top, bottom, clip);
  SetColumnsInClip(c, left, right, clip);
  c.mColumnClippable = true;
  c.mDraw = [=, kept = std::move(kept)](Image* t, const DrawArea* rows) {
    DrawRasterRows(t, rows, true, [&] {
      t->DrawTriangles(texture, kept.data(), triangleCount, clip, color, drawMode, translateX, translateY, linearBlend);
    });
  };
  Finish(c);
}

// Like DrawTriangles with a second colour hashed for each vertex, but limited by rows only: it is
// not marked as column clippable, and ChangedAreas widens an area to its columns instead.
void FrameRecord::DrawTrianglesTwoColors(Image* texture, const TwoColorVertex* triangles, int32_t triangleCount,
                                         const IntRect& clip, const RgbaColor& color, int32_t drawMode,
                                         float translateX, float translateY, bool linearBlend) {
  Command& c = Start(kDrawTrianglesTwoColors);
  HashSource(c, texture);
  std::vector<TwoColorVertex> kept(triangles, triangles + std::max(triangleCount, 0) * 3);
  for (const TwoColorVertex& v : kept) Hash(c, v.x, v.y, v.u, v.v, v.color, v.color2);
  Hash(c, triangleCount, clip.mX, clip.mY, clip.mWidth, clip.mHeight, color.mRed, color.mGreen, color.mBlue,
       color.mAlpha, drawMode, translateX, translateY, linearBlend);
  double top = 0, bottom = 0, left = 0, right = 0;
  VertexRows(kept.data(), static_cast<int32_t>(kept.size()), translateY, top, bottom);
  VertexColumns(kept.data(), static_cast<int32_t>(kept.size()), translateX, left, right);
  SetRowsInClip(c, top, bottom, clip);
  SetColumnsInClip(c, left, right, clip);
  c.mDraw = [=, kept = std::move(kept)](Image* t, const DrawArea* rows) {
    // The false leaves the columns unlimited, which has to agree with mColumnClippable not being
    // set above.
    DrawRasterRows(t, rows, false, [&] {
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
  // Both textures are registered as sources, so a change to either one sets off the direct drawing
  // and gives a new hash.
  HashSource(c, texture);
  HashSource(c, secondTexture);
  std::vector<TwoTextureVertex> kept(triangles, triangles + std::max(triangleCount, 0) * 3);
  for (const TwoTextureVertex& v : kept) Hash(c, v.x, v.y, v.u, v.v, v.color, v.color2, v.u2, v.v2);
  Hash(c, triangleCount, clip.mX, clip.mY, clip.mWidth, clip.mHeight, color.mRed, color.mGreen, color.mBlue,
       color.mAlpha, drawMode, translateX, translateY, linearBlend, combineMode);
  double top = 0, bottom = 0, left = 0, right = 0;
  VertexRows(kept.data(), static_cast<int32_t>(kept.size()), translateY, top, bottom);
  VertexColumns(kept.data(), static_cast<int32_t>(kept.size()), translateX, left, right);
  SetRowsInClip(c, top, bottom, clip);
  SetColumnsInClip(c, left, right, clip);
  c.mDraw = [=, kept = std::move(kept)](Image* t, const DrawArea* rows) {
    DrawRasterRows(t, rows, false, [&] {
      t->DrawTrianglesTwoTextures(texture, kept.data(), triangleCount, clip, color, drawMode, translateX, translateY,
                                  linearBlend, secondTexture, combineMode);
    });
  };
  Finish(c);
}

// Takes the same vertices and arguments as DrawTrianglesTwoColors, so the kind hashed by Start is
// what tells the two apart.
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
  double top = 0, bottom = 0, left = 0, right = 0;
  VertexRows(kept.data(), static_cast<int32_t>(kept.size()), translateY, top, bottom);
  VertexColumns(kept.data(), static_cast<int32_t>(kept.size()), translateX, left, right);
  SetRowsInClip(c, top, bottom, clip);
  SetColumnsInClip(c, left, right, clip);
  c.mDraw = [=, kept = std::move(kept)](Image* t, const DrawArea* rows) {
    DrawRasterRows(t, rows, false, [&] {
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
  SetColumns(c, x, int64_t{x} + sourceRect.mWidth);
  // Drawn whole, so the source rectangle never has to be cut in mirrored order.
  c.mClippable = false;
  c.mDraw = [=](Image* t, const DrawArea*) { t->BlitMirror(source, x, y, sourceRect, color, drawMode); };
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
  SetColumnsInClip(c, destRect.mX, static_cast<double>(destRect.mX) + destRect.mWidth, clip);
  // The closure passes the full clip, so an area that meets this command has to grow to its whole
  // extent.
  c.mClippable = false;
  c.mDraw = [=](Image* t, const DrawArea*) {
    t->StretchBlitMirror(source, destRect, sourceRect, clip, color, drawMode, fastStretch);
  };
  Finish(c);
}

void FrameRecord::BlitTwoTextures(Image* source, int32_t x, int32_t y, const IntRect& sourceRect,
                                  const RgbaColor& color, int32_t drawMode, Image* secondImage, float u2Start,
                                  float v2Start, float u2End, float v2End, int32_t combineMode) {
  Command& c = Start(kBlitTwoTextures);
  // Two sources, as with the two-texture triangles: each adds its own pointer and stamp to the
  // hash.
  HashSource(c, source);
  HashSource(c, secondImage);
  Hash(c, x, y, sourceRect.mX, sourceRect.mY, sourceRect.mWidth, sourceRect.mHeight, color.mRed, color.mGreen,
       color.mBlue, color.mAlpha, drawMode, u2Start, v2Start, u2End, v2End, combineMode);
  SetRows(c, y, int64_t{y} + sourceRect.mHeight);
  SetColumns(c, x, int64_t{x} + sourceRect.mWidth);
  // The second texture's coordinates span the whole rectangle; cutting it would mean working them
  // out anew, so it is drawn whole.
  c.mClippable = false;
  c.mDraw = [=](Image* t, const DrawArea*) {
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
  // The height may be negative: y at 100 with height -20 gives rows 80 to 100 before widening. No
  // clip comes with this call, so the record's own bounds take its place.
  SetRowsInClip(c, std::min<double>(y, static_cast<double>(y) + height),
                std::max<double>(y, static_cast<double>(y) + height), IntRect(0, 0, mWidth, mHeight));
  c.mClippable = false;
  c.mDraw = [=](Image* t, const DrawArea*) {
    t->StretchBlitTwoTextures(source, x, y, width, height, color, drawMode, unused, u0, v0, u1, v1);
  };
  Finish(c);
}

void FrameRecord::SetMatrices(const float* world, const float* projection, const float* view) {
  // Only the 3D device keeps matrices; a record stands for a 2D target,
  // where they change nothing drawn.
  mTarget->SetMatrices(world, projection, view);
}

// Passed straight to the target, like SetMatrices, without leaving a command in the list.
void FrameRecord::ResetMatrices() { mTarget->ResetMatrices(); }

// ---- areas ----

namespace {

// Turns runs of marked rows into [top, end) pairs: marks 0 1 1 0 1 give {1, 3} and {4, 5}.
std::vector<Rows> RangesOf(const std::vector<uint8_t>& marks) {
  std::vector<Rows> out;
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

// Ends are not included, so areas that only touch, such as rows 0 to 10 and 10 to 20, do not meet.
bool Meets(const DrawArea& a, const DrawArea& b) {
  return a.mTop < b.mBottom && b.mTop < a.mBottom && a.mLeft < b.mRight && b.mLeft < a.mRight;
}

// Whether b lies wholly within a; equal areas hold each other.
bool Holds(const DrawArea& a, const DrawArea& b) {
  return a.mTop <= b.mTop && a.mBottom >= b.mBottom && a.mLeft <= b.mLeft && a.mRight >= b.mRight;
}

// Grows a to the box around both. The box can take in pixels that were in neither, and so reach
// further areas or commands, which is why ChangedAreas repeats its passes.
void Join(DrawArea& a, const DrawArea& b) {
  a.mTop = std::min(a.mTop, b.mTop);
  a.mBottom = std::max(a.mBottom, b.mBottom);
  a.mLeft = std::min(a.mLeft, b.mLeft);
  a.mRight = std::max(a.mRight, b.mRight);
}

DrawArea AreaOf(const FrameRecord::Command& c) { return DrawArea{c.mTop, c.mBottom, c.mLeft, c.mRight}; }

}  // namespace

// Finds what must be redrawn to turn the last frame into this one. Both records should be ended
// first, since the cover tables decide which commands show.
DrawAreas ChangedAreas(const FrameRecord& now, const FrameRecord* last, int32_t width, int32_t height, int32_t gap) {
  if (height <= 0 || width <= 0) return {};
  // With no last frame to compare, or one that was partly drawn outside a replay, the whole target
  // counts as changed.
  if (last == nullptr || last->DrewDirectly()) return {{0, height, 0, width}};
  DrawAreas areas;
  auto add = [&](const DrawArea& a) {
    if (a.mTop < a.mBottom && a.mLeft < a.mRight) areas.push_back(a);
  };
  const auto& a = now.Commands();
  const auto& b = last->Commands();
  // Commands are paired by position. One inserted near the start shifts the rest, so later
  // commands are compared with other neighbours and more is redrawn than strictly needed, but
  // nothing is missed.
  const size_t common = std::min(a.size(), b.size());
  // A command that a later one covers wherever it reaches shows nothing.
  auto addShown = [&](const FrameRecord& frame, size_t i) {
    const FrameRecord::Command& c = frame.Commands()[i];
    if (frame.ShowsOnRows(i, c.mTop, c.mBottom)) add(AreaOf(c));
  };
  for (size_t i = 0; i < common; ++i) {
    if (a[i].mHash == b[i].mHash && !a[i].mAlwaysChanged && !b[i].mAlwaysChanged) continue;
    // Both places count: where the command draws now, and where the old one has to disappear. Each
    // is judged by the covers of its own frame.
    addShown(now, i);
    addShown(*last, i);
  }
  // Commands that only one of the frames has are changes in themselves.
  for (size_t i = common; i < a.size(); ++i) addShown(now, i);
  for (size_t i = common; i < b.size(); ++i) addShown(*last, i);
  // A row no command covers whole is drawn over its own picture each frame,
  // as drawing the frame whole would; a row whose covering command moved
  // starts from another. Either way, all its width.
  std::vector<uint8_t> seen(static_cast<size_t>(height), 0);
  for (const FrameRecord::Command& c : a)
    for (int32_t y = std::max(c.mTop, 0); y < std::min(c.mBottom, height); ++y) seen[static_cast<size_t>(y)] = 1;
  const std::vector<int32_t>& coverNow = now.LastCovers();
  const std::vector<int32_t>& coverLast = last->LastCovers();
  std::vector<uint8_t> whole(static_cast<size_t>(height), 0);
  for (int32_t y = 0; y < height; ++y) {
    const auto row = static_cast<size_t>(y);
    // A row beyond the table is treated as not covered.
    const int32_t coverA = row < coverNow.size() ? coverNow[row] : -1;
    const int32_t coverB = row < coverLast.size() ? coverLast[row] : -1;
    // If command 0 is a full-width opaque fill in both frames, the two values are 0 and the row is
    // left out. Rows that no command reaches in either frame have -1 twice, are not seen and stay
    // out as well.
    if ((seen[row] != 0 && coverA < 0) || coverA != coverB) whole[row] = 1;
  }
  for (const auto& r : RangesOf(whole)) add(DrawArea{r.first, r.second, 0, width});

  // Join areas that meet or lie closer than the gap, and widen each to the
  // commands that cannot be limited to it, until neither changes anything:
  // the areas are then disjoint and every command drawn in one is exact there.
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t i = 0; i < areas.size(); ++i) {
      for (size_t j = i + 1; j < areas.size();) {
        // With a gap of 8, rows 0 to 10 reach to 18: an area starting at row 17 is joined, one
        // starting at 18 is not, given that their columns overlap too.
        const DrawArea near{areas[i].mTop - gap, areas[i].mBottom + gap, areas[i].mLeft - gap, areas[i].mRight + gap};
        if (Meets(near, areas[j])) {
          Join(areas[i], areas[j]);
          areas.erase(areas.begin() + static_cast<ptrdiff_t>(j));
          changed = true;
          // Area i has grown and may now reach areas it was already tested against, so the search
          // starts over. Areas before i are tested again in the next pass.
          j = i + 1;
        } else {
          ++j;
        }
      }
    }
    for (DrawArea& area : areas) {
      for (size_t i = 0; i < a.size(); ++i) {
        const FrameRecord::Command& c = a[i];
        const DrawArea own = AreaOf(c);
        // Commands that can be cut at columns fit any area and need no widening.
        if (own.mTop >= own.mBottom || own.mLeft >= own.mRight || !Meets(area, own) || c.mColumnClippable) continue;
        // Replay skips a command hidden on these rows, so it must not widen the area either.
        if (!now.ShowsOnRows(i, std::max(own.mTop, area.mTop), std::min(own.mBottom, area.mBottom))) continue;
        // Cut at rows only, a command writes its columns over the area's rows;
        // not cut at all, its whole rectangle.
        DrawArea needed = own;
        // Take an area of rows 10 to 20 and columns 0 to 50, and a command on rows 0 to 100 and
        // columns 30 to 80. Cut at rows, the command widens the area to columns 0 to 80; not cut
        // at all, it also stretches the rows to 0 to 100.
        if (c.mClippable) {
          needed.mTop = std::max(own.mTop, area.mTop);
          needed.mBottom = std::min(own.mBottom, area.mBottom);
        }
        if (!Holds(area, needed)) {
          Join(area, needed);
          changed = true;
        }
      }
    }
  }
  // The size is a parameter, separate from the records' own, so the result is held to it here.
  for (DrawArea& area : areas) {
    area.mLeft = std::max(area.mLeft, 0);
    area.mRight = std::min(area.mRight, width);
    area.mTop = std::max(area.mTop, 0);
    area.mBottom = std::min(area.mBottom, height);
  }
  // Ordered from top to bottom, then from left to right.
  std::sort(areas.begin(), areas.end(), [](const DrawArea& l, const DrawArea& r) {
    return l.mTop != r.mTop ? l.mTop < r.mTop : l.mLeft < r.mLeft;
  });
  return areas;
}

// Adds up rows times columns, widened to 64 bits before multiplying; 10 rows of 640 give 6400. A
// pixel is counted once only if the areas are disjoint, as those from ChangedAreas are.
int64_t CountPixels(const DrawAreas& areas) {
  int64_t n = 0;
  for (const DrawArea& a : areas) n += int64_t{a.mBottom - a.mTop} * (a.mRight - a.mLeft);
  return n;
}

}  // namespace Orvo
