/*
 * Draws clears and primitives into a target surface on the processor, and saves work when a scene
 * repeats the one before. Keep logs each command in one of two scene logs; once the last scene
 * proved steady, meaning that drawing it over its own picture changed nothing, commands are held
 * back instead of drawn. EndScene then skips the scene, redraws only the bands of rows that
 * changed, or draws everything held. The device tells its own writes from others by the target's
 * content version, noted after its own drawing. A target change or a texture write ends the
 * holding early.
 */
#include "platform/soft3d/Soft3DDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/soft3d/Soft3DRaster.h"
#include "platform/window/PixelHash.h"

namespace platform {

namespace {

size_t Index(RenderState s) { return static_cast<size_t>(s); }
size_t Index(StageState s) { return static_cast<size_t>(s); }

bool IsTargetFormat(const SurfacePtr& target) { return target != nullptr && target->GetFormat().mBitCount >= 8; }

}  // namespace

Soft3DDevice::Soft3DDevice(const Soft3DSettings& settings, Soft3DFaultsPtr faults, SurfacePtr target)
    : mSettings(settings), mFaults(std::move(faults)), mTarget(std::move(target)) {
  // The settings a fresh device draws with: no blending, counter-clockwise culling, and stage 0
  // multiplying texture colour by the running colour with alpha from the texture.
  mRenderStates[Index(RenderState::kZEnable)] = 0;
  mRenderStates[Index(RenderState::kZWriteEnable)] = 1;
  mRenderStates[Index(RenderState::kAlphaBlendEnable)] = 0;
  mRenderStates[Index(RenderState::kSrcBlend)] = kBlendOne;
  mRenderStates[Index(RenderState::kDestBlend)] = kBlendZero;
  mRenderStates[Index(RenderState::kCullMode)] = kCullCounterClockwise;
  mRenderStates[Index(RenderState::kLighting)] = 1;
  mRenderStates[Index(RenderState::kDitherEnable)] = 0;
  mRenderStates[Index(RenderState::kSpecularEnable)] = 0;
  for (uint32_t s = 0; s < kStages; ++s) {
    auto& st = mStageStates[s];
    st[Index(StageState::kColorOp)] = s == 0 ? kOpModulate : kOpDisable;
    st[Index(StageState::kColorArg1)] = kArgTexture;
    st[Index(StageState::kColorArg2)] = kArgCurrent;
    st[Index(StageState::kAlphaOp)] = s == 0 ? kOpSelectArg1 : kOpDisable;
    st[Index(StageState::kAlphaArg1)] = kArgTexture;
    st[Index(StageState::kAlphaArg2)] = kArgCurrent;
    st[Index(StageState::kAddressU)] = kAddressWrap;
    st[Index(StageState::kAddressV)] = kAddressWrap;
    st[Index(StageState::kMagFilter)] = kFilterPoint;
    st[Index(StageState::kMinFilter)] = kFilterPoint;
    st[Index(StageState::kMipFilter)] = kMipNone;
    st[Index(StageState::kTexCoordIndex)] = s;
  }
  for (Matrix4& m : mTransforms) {
    m.fill(0.0f);
    m[0] = m[5] = m[10] = m[15] = 1.0f;
  }
  if (mTarget != nullptr)
    mViewport = Viewport{
        0, 0, static_cast<uint32_t>(mTarget->GetWidth()), static_cast<uint32_t>(mTarget->GetHeight()), 0.0f, 1.0f};
}

// The target's sync and the texture write watch hold pointers into this device, so both must go
// before it does.
Soft3DDevice::~Soft3DDevice() { StopHolding(); }

int32_t Soft3DDevice::GetCaps(Soft3DCaps& out) {
  if (const int32_t r = mFaults->Check(Soft3DCall::kGetCaps); r != 0) return r;
  out = mSettings.mCaps;
  return 0;
}

int32_t Soft3DDevice::EnumTextureFormats(std::vector<TexturePixelFormat>& out) {
  // Emptied before the fault check, so a failed call leaves no stale formats in the caller's list.
  out.clear();
  if (const int32_t r = mFaults->Check(Soft3DCall::kEnumTextureFormats); r != 0) return r;
  out = mSettings.mTextureFormats;
  return 0;
}

int32_t Soft3DDevice::SetRenderTarget(const SurfacePtr& target) {
  if (const int32_t r = mFaults->Check(Soft3DCall::kSetRenderTarget); r != 0) return r;
  if (!IsTargetFormat(target)) return kDisplayInvalidParams;
  // Must come before mTarget changes: the held commands belong to the old target, and StopHolding
  // takes the sync off mTarget.
  DrawHeld();
  // A scene over two targets is not compared by one picture.
  if (mInScene) mForeignWrite = true;
  if (target != mTarget) ForgetKeptRows();
  mTarget = target;
  return 0;
}

int32_t Soft3DDevice::SetViewport(const Viewport& viewport) {
  if (const int32_t r = mFaults->Check(Soft3DCall::kSetViewport); r != 0) return r;
  mViewport = viewport;
  return 0;
}

namespace {

// The viewport inside the target.
void ClipOf(const Viewport& viewport, const DisplaySurface& target, RasterState& state) {
  // Summed in 64 bits, so a huge extent cannot wrap: x 100 with width 4294967295 on a target 640
  // wide gives columns 100 to 640. A viewport starting past the edge becomes empty.
  const int64_t left = std::min<int64_t>(viewport.mX, target.GetWidth());
  const int64_t top = std::min<int64_t>(viewport.mY, target.GetHeight());
  state.mClipLeft = static_cast<int32_t>(left);
  state.mClipTop = static_cast<int32_t>(top);
  state.mClipRight = static_cast<int32_t>(std::min<int64_t>(left + viewport.mWidth, target.GetWidth()));
  state.mClipBottom = static_cast<int32_t>(std::min<int64_t>(top + viewport.mHeight, target.GetHeight()));
}

}  // namespace

int32_t Soft3DDevice::Clear(uint32_t argb, float /*z*/, uint32_t /*stencil*/) {
  if (const int32_t r = mFaults->Check(Soft3DCall::kClear); r != 0) return r;
  if (mTarget == nullptr) return kSoft3DInvalidCall;
  if (Keep(true, argb, Primitive::kTriangleList, 0, nullptr, 0)) return 0;
  return ClearNow(argb);
}

int32_t Soft3DDevice::ClearNow(uint32_t argb) {
  RasterState state;
  NoteForeignWrites();
  ClipOf(mViewport, *mTarget, state);
  // Only the viewport's rows are written: the presenter looks at those.
  if (const int32_t r = mTarget->LockRows(state.mTarget, state.mClipTop, state.mClipBottom); r != 0) return r;
  FillTarget(state, argb);
  mTarget->Unlock();
  mVersionAfterOwn = mTarget->GetContentVersion();
  return 0;
}

// Compares the target's version with the one noted after the device's last own drawing; a
// difference means that other code wrote in between, and the scene's commands alone no longer
// explain the picture.
void Soft3DDevice::NoteForeignWrites() {
  if (mTarget->GetContentVersion() != mVersionAfterOwn) mForeignWrite = true;
}

int32_t Soft3DDevice::BeginScene() {
  if (const int32_t r = mFaults->Check(Soft3DCall::kBeginScene); r != 0) return r;
  if (mInScene) return kSoft3DSceneInScene;
  mInScene = true;
  // The two logs swap roles: the scene just ended stays readable as the last one while the other
  // is emptied for this scene.
  mCurrent ^= 1;
  mScenes[mCurrent].Clear();
  mHeld = 0;
  mChanged = false;
  mChangedBands.clear();
  mVersionAtBegin = mTarget != nullptr ? mTarget->GetContentVersion() : 0;
  mVersionAfterOwn = mVersionAtBegin;
  mForeignWrite = false;
  // The last scene left the picture as it found it, and nothing touched the
  // target since: while this scene repeats it, its commands are held back.
  const bool untouched = mTarget != nullptr && mTarget.get() == mLastTarget && mVersionAtBegin == mVersionAtLastEnd;
  // A target that already carries someone else's sync is left alone, and nothing is held.
  if (mSettings.mSkipRepeatedScenes && mLastLeftTargetAsItWas && untouched && mTarget->GetSync() == nullptr) {
    mHolding = true;
    mTarget->SetSync(&mHeldSync);
    SetTextureWriteWatch(&Soft3DDevice::OnTextureWrite, this);
  }
  return 0;
}

int32_t Soft3DDevice::EndScene() {
  if (const int32_t r = mFaults->Check(Soft3DCall::kEndScene); r != 0) return r;
  if (!mInScene) return kSoft3DSceneNotInScene;
  mInScene = false;
  const Scene& scene = mScenes[mCurrent];
  const Scene& last = mScenes[mCurrent ^ 1];
  if (mHolding && mHeld == scene.mCommands.size()) {
    // Equal commands are not enough: with 5 in the last scene and 4 held here, mChanged is still
    // false, and the fifth one's rows have to be drawn over.
    if (!mChanged && mHeld == last.mCommands.size()) {
      // The last scene again, command for command: the picture stays.
      StopHolding();
      // The version and steadiness noted at the last end still describe the target, so they stay
      // as they are for the next BeginScene.
      ++mSkippedScenes;
      return 0;
    }
    // Commands of the last scene that this one no longer has.
    for (size_t i = scene.mCommands.size(); i < last.mCommands.size(); ++i) AddChangedRows(last.mCommands[i], last, i);
    if (DrawHeldOverChangedRows()) {
      ++mPartialScenes;
      mLastHashKnown = false;
      mLastTarget = mTarget.get();
      mVersionAtLastEnd = mTarget->GetContentVersion();
      return 0;
    }
  }
  DrawHeld();
  // Drawn whole: the commands may have changed anywhere.
  ForgetKeptRows();
  if (!mSettings.mSkipRepeatedScenes || mTarget == nullptr) return 0;
  // Whether this scene, drawn, left the target as it found it: only asked
  // when it repeats the last one, whose picture it then has to match.
  // Nobody else wrote into the target before or during the scene: then the
  // commands alone made the picture.
  const bool untouched = mTarget.get() == mLastTarget && mVersionAtBegin == mVersionAtLastEnd && !mForeignWrite &&
                         mTarget->GetContentVersion() == mVersionAfterOwn;
  // Counts scenes that were drawn whole, so a wait of n lets the nth such scene be tried again.
  if (mSteadyBackoff > 0) --mSteadyBackoff;
  // Two equal hashes in a row are taken as proof of a steady scene. Starting from nothing and with
  // no other writes, four equal scenes go like this: the first is drawn, the second sets the hash,
  // the third matches it, and the fourth is held back and skipped.
  if (untouched && !scene.mCommands.empty() && SameScene(scene, last)) {
    const uint64_t hash = HashTarget();
    mLastLeftTargetAsItWas = mLastHashKnown && hash == mLastHash;
    mLastHash = hash;
    mLastHashKnown = true;
  } else {
    mLastLeftTargetAsItWas = false;
    mLastHashKnown = false;
    // Needs the flag already false: LearnWhetherSceneIsSteady can return early without setting it.
    if (untouched && !scene.mCommands.empty()) LearnWhetherSceneIsSteady(scene, last);
  }
  // Noted last, because the learning step may have drawn into the target again.
  mLastTarget = mTarget.get();
  mVersionAtLastEnd = mTarget->GetContentVersion();
  return 0;
}

// Logs a command and decides its fate: true means that it is held and the caller must not draw it,
// false that the caller draws it now. All states are copied into the command, so later state
// changes do not touch what is held.
bool Soft3DDevice::Keep(bool clear, uint32_t argb, Primitive type, uint32_t fvf, const void* vertices, uint32_t count) {
  if (!mSettings.mSkipRepeatedScenes || mDrawingHeld) return false;
  if (!mInScene) {
    // Outside a scene nothing is compared: the next scene starts afresh.
    mLastLeftTargetAsItWas = false;
    mLastHashKnown = false;
    return false;
  }
  Scene& scene = mScenes[mCurrent];
  Command c;
  c.mClear = clear;
  c.mArgb = argb;
  c.mType = type;
  c.mFvf = fvf;
  c.mCount = count;
  c.mBytesAt = scene.mBytes.size();
  c.mBytes = clear ? 0 : static_cast<size_t>(VertexStride(fvf)) * count;
  if (c.mBytes > 0) {
    const auto* bytes = static_cast<const uint8_t*>(vertices);
    scene.mBytes.insert(scene.mBytes.end(), bytes, bytes + c.mBytes);
  }
  c.mRenderStates = mRenderStates;
  c.mStageStates = mStageStates;
  // The version catches a texture that was rewritten while its pointer stayed the same.
  for (uint32_t s = 0; s < kStages; ++s) {
    c.mTextures[s] = mTextures[s];
    c.mTextureVersions[s] = mTextures[s] != nullptr ? mTextures[s]->GetVersion() : 0;
  }
  c.mViewport = mViewport;
  scene.mCommands.push_back(std::move(c));
  if (!mHolding) return false;
  const Scene& last = mScenes[mCurrent ^ 1];
  const size_t at = scene.mCommands.size() - 1;
  if (mHeld == at) {
    // A changed command marks two sets of rows: where it draws now, and where its predecessor
    // drew, since that old image has to vanish.
    if (at >= last.mCommands.size() || !SameCommand(scene.mCommands[at], scene, last.mCommands[at], last)) {
      AddChangedRows(scene.mCommands[at], scene, at);
      if (at < last.mCommands.size()) AddChangedRows(last.mCommands[at], last, at);
    }
    // Held on while the changed rows stay few enough to be worth drawing
    // alone.
    if (!mChanged || ChangedRowsAreFew()) {
      ++mHeld;
      return true;
    }
  }
  // Holding no longer pays. This command is not yet counted in mHeld: at index 7, DrawHeld draws 0
  // to 6 and the caller draws 7, so order is kept and nothing is drawn twice.
  DrawHeld();
  return false;
}

// Cheap fields come first and the vertex bytes last. Of the viewport only the rectangle counts, as
// drawing here uses nothing else of it. The byte compare relies on the sizes having matched.
bool Soft3DDevice::SameCommand(const Command& a, const Scene& sa, const Command& b, const Scene& sb) const {
  return a.mClear == b.mClear && a.mArgb == b.mArgb && a.mType == b.mType && a.mFvf == b.mFvf && a.mCount == b.mCount &&
         a.mBytes == b.mBytes && a.mRenderStates == b.mRenderStates && a.mStageStates == b.mStageStates &&
         a.mTextures == b.mTextures && a.mTextureVersions == b.mTextureVersions && a.mViewport.mX == b.mViewport.mX &&
         a.mViewport.mY == b.mViewport.mY && a.mViewport.mWidth == b.mViewport.mWidth &&
         a.mViewport.mHeight == b.mViewport.mHeight &&
         (a.mBytes == 0 || std::memcmp(sa.mBytes.data() + a.mBytesAt, sb.mBytes.data() + b.mBytesAt, a.mBytes) == 0);
}

bool Soft3DDevice::SameScene(const Scene& a, const Scene& b) const {
  if (a.mCommands.size() != b.mCommands.size()) return false;
  for (size_t i = 0; i < a.mCommands.size(); ++i)
    if (!SameCommand(a.mCommands[i], a, b.mCommands[i], b)) return false;
  return true;
}

namespace {

// The rows of a target of `height` that the command's primitives can touch
// inside its viewport: its vertices' rows with a row to spare either side,
// since pixel centres decide. Empty (top >= bottom) when it touches none.
void RowsOf(bool clear, uint32_t fvf, uint32_t count, const uint8_t* vertices, const Viewport& viewport, int32_t height,
            int32_t& top, int32_t& bottom) {
  double low = viewport.mY;
  double high = static_cast<double>(viewport.mY) + viewport.mHeight;
  if (!clear) {
    const uint32_t stride = VertexStride(fvf);
    double lowest = HUGE_VAL, highest = -HUGE_VAL;
    bool finite = true;
    // One y that is not finite stops the scan, and the viewport's full height is kept, since the
    // shape's reach is then unknown.
    for (uint32_t i = 0; i < count && finite; ++i) {
      const double y = VertexFloat(vertices + static_cast<size_t>(i) * stride + 4);
      finite = std::isfinite(y);
      lowest = std::min(lowest, y);
      highest = std::max(highest, y);
    }
    if (count == 0) return;
    if (finite) {
      // Vertices from y 10.5 to 20.25 give rows 9 up to but not including 23.
      low = std::max(low, std::floor(lowest) - 1.0);
      high = std::min(high, std::ceil(highest) + 2.0);
    }
  }
  // Clamped as doubles, since converting an out-of-range double to int32_t is undefined. A shape
  // below a 480-row target ends as 480 to 480, which is empty.
  low = std::clamp(low, 0.0, static_cast<double>(height));
  high = std::clamp(high, 0.0, static_cast<double>(height));
  top = static_cast<int32_t>(low);
  bottom = static_cast<int32_t>(high);
}

}  // namespace

// Adds a command's rows to mChangedBands, which stay sorted by row and further apart than
// kBandGap. Each band also carries the lowest index of a command that changed in it, which
// DrawFromKeptRows relies on.
void Soft3DDevice::AddChangedRows(const Command& c, const Scene& scene, size_t index) {
  // Set even when no row is touched: the scene differs from the last one all the same.
  mChanged = true;
  if (mTarget == nullptr) return;
  int32_t top = 0, bottom = 0;
  RowsOf(c.mClear, c.mFvf, c.mCount, scene.mBytes.data() + c.mBytesAt, c.mViewport, mTarget->GetHeight(), top, bottom);
  if (top >= bottom) return;
  // Joined with every band it reaches or comes close to.
  auto at = std::find_if(mChangedBands.begin(), mChangedBands.end(),
                         [&](const RowBand& b) { return b.mBottom + kBandGap >= top; });
  auto past = at;
  // Were kBandGap 8, rows 25 to 33 would join bands 10 to 20 and 40 to 50 into a single band from
  // 10 to 50.
  while (past != mChangedBands.end() && past->mTop <= bottom + kBandGap) {
    top = std::min(top, past->mTop);
    bottom = std::max(bottom, past->mBottom);
    index = std::min(index, past->mFirst);
    ++past;
  }
  at = mChangedBands.erase(at, past);
  mChangedBands.insert(at, RowBand{top, bottom, index});
  if (mChangedBands.size() <= kMaxBands) return;
  // A call adds at most one band, so one merge restores the limit. The pair with the smallest gap
  // is joined, which adds the fewest unchanged rows.
  size_t closest = 0;
  for (size_t i = 1; i + 1 < mChangedBands.size(); ++i)
    if (mChangedBands[i + 1].mTop - mChangedBands[i].mBottom <
        mChangedBands[closest + 1].mTop - mChangedBands[closest].mBottom)
      closest = i;
  mChangedBands[closest].mBottom = mChangedBands[closest + 1].mBottom;
  mChangedBands[closest].mFirst = std::min(mChangedBands[closest].mFirst, mChangedBands[closest + 1].mFirst);
  mChangedBands.erase(mChangedBands.begin() + static_cast<std::ptrdiff_t>(closest) + 1);
}

bool Soft3DDevice::ChangedRowsAreFew() const {
  // Each band is drawn twice (the second time to learn whether it stays):
  // beyond a third of the target a whole drawing costs less.
  int64_t rows = 0;
  for (const RowBand& b : mChangedBands) rows += b.mBottom - b.mTop;
  return rows * 3 <= mTarget->GetHeight();
}

// Draws the held scene over its changed bands alone. Returns false before touching anything when
// the bands span too many rows, so that the caller can still use DrawHeld; after true nothing is
// held any more.
bool Soft3DDevice::DrawHeldOverChangedRows() {
  if (!ChangedRowsAreFew()) return false;
  // Ends first, so that a DrawHeld reached from the drawing below returns at once.
  StopHolding();
  const size_t held = mHeld;
  mHeld = 0;
  mChanged = false;
  if (mKeptBackoff > 0) --mKeptBackoff;
  // No changed command touches a row: the picture stays, and stays steady.
  if (mChangedBands.empty()) return true;
  const Scene& scene = mScenes[mCurrent];
  bool steady = true;
  bool allKept = true;
  for (const RowBand& band : mChangedBands) {
    // The first commands give the rows whatever they held, so the scene
    // gives them its own picture again.
    if (DrawFromKeptRows(scene, held, band)) continue;
    allKept = false;
    // The call has to stand left of &&: it also draws the band, so it must run even after another
    // band proved unsteady.
    steady = LeavesRowsAsTheyAre(scene, band.mTop, band.mBottom, held, true) && steady;
  }
  if (allKept) ++mScenesFromKeptRows;
  // Bands drawn from kept rows count as steady, since their first commands were shown to hide
  // whatever lay beneath.
  mLastLeftTargetAsItWas = steady;
  return true;
}

// The number of first commands whose result is kept for all of these rows, or 0 when the rows
// disagree: with one row at 3 and the rest at 5, nothing can be restored as one piece.
size_t Soft3DDevice::KeptCommandsOver(int32_t top, int32_t bottom) const {
  if (!mKeptKnown || top >= bottom) return 0;
  const uint32_t count = mKeptRowCommands[static_cast<size_t>(top)];
  for (int32_t y = top + 1; y < bottom; ++y)
    if (mKeptRowCommands[static_cast<size_t>(y)] != count) return 0;
  return count;
}

void Soft3DDevice::ForgetKeptRows() {
  if (!mKeptKnown) return;
  mKeptKnown = false;
  std::fill(mKeptRowCommands.begin(), mKeptRowCommands.end(), 0u);
}

// Spares a band its unchanged first commands where it can. mKeptRows holds, for row y, the picture
// after the scene's first mKeptRowCommands[y] commands; restoring it and drawing the rest gives
// the finished band. Returns false when the caller has to draw the band in full.
bool Soft3DDevice::DrawFromKeptRows(const Scene& scene, size_t held, const RowBand& band) {
  const int32_t top = band.mTop, bottom = band.mBottom;
  // The band's first changed command: its rows kept past it no longer hold.
  const size_t first = std::min(band.mFirst, held);
  // With command 4 the first to change, a picture kept after 6 commands already contains it and is
  // dropped; one kept after 3 stays good, and drawing goes on from command 3.
  if (mKeptKnown)
    for (int32_t y = top; y < bottom; ++y)
      if (mKeptRowCommands[static_cast<size_t>(y)] > first) mKeptRowCommands[static_cast<size_t>(y)] = 0;
  if (const size_t kept = KeptCommandsOver(top, bottom); kept > 0) {
    if (!PutRows(mKeptRows, 0, top, bottom)) return false;
    DrawRows(scene, kept, held, top, bottom);
    return true;
  }
  if (mKeptBackoff > 0 || first == 0 || first > UINT32_MAX) return false;
  if (!mKeptKnown) {
    const size_t rowBytes = static_cast<size_t>(mTarget->GetWidth()) * mTarget->GetFormat().BytesPerPixel();
    mKeptRows.resize(rowBytes * static_cast<size_t>(mTarget->GetHeight()));
    mKeptRowCommands.assign(static_cast<size_t>(mTarget->GetHeight()), 0u);
  }
  if (!FirstCommandsCoverRows(scene, first, top, bottom)) {
    // The test may have overwritten these rows of mKeptRows, so their counts are void.
    std::fill(mKeptRowCommands.begin() + top, mKeptRowCommands.begin() + bottom, 0u);
    mKeptBackoff = kKeptBackoffScenes;
    return false;
  }
  std::fill(mKeptRowCommands.begin() + top, mKeptRowCommands.begin() + bottom, static_cast<uint32_t>(first));
  mKeptKnown = true;
  // The test leaves the first commands' picture in the target, so only the rest is drawn.
  DrawRows(scene, first, held, top, bottom);
  return true;
}

// Tests whether the first commands alone decide these rows. They are drawn once over all-zero
// bytes and once over all-ones bytes; equal results mean that what lay beneath does not show. A
// covering clear passes, while a lone half-transparent quad comes out darker, then lighter, and
// fails. On success mKeptRows and the target both hold the result; on failure the rows are put
// back.
bool Soft3DDevice::FirstCommandsCoverRows(const Scene& scene, size_t count, int32_t top, int32_t bottom) {
  // A source or destination factor of one minus the colour under it falls
  // as that colour rises: then the two ends prove nothing.
  for (size_t i = 0; i < count; ++i) {
    const RenderStates& rs = scene.mCommands[i].mRenderStates;
    if (!scene.mCommands[i].mClear && rs[Index(RenderState::kAlphaBlendEnable)] != 0 &&
        (rs[Index(RenderState::kSrcBlend)] == kBlendInvDestColor ||
         rs[Index(RenderState::kDestBlend)] == kBlendInvDestColor))
      return false;
  }
  if (!CopyRows(mRowsCopy, top, top, bottom)) return false;
  const auto fill = [&](uint8_t byte) {
    SurfaceLock lock;
    if (mTarget->LockRows(lock, top, bottom) != 0) return false;
    const size_t rowBytes = static_cast<size_t>(lock.mWidth) * lock.mFormat.BytesPerPixel();
    for (int32_t y = top; y < bottom; ++y)
      std::memset(lock.mBits + static_cast<size_t>(lock.mPitch) * static_cast<size_t>(y), byte, rowBytes);
    mTarget->Unlock();
    return true;
  };
  bool same = fill(0x00);
  if (same) {
    DrawRows(scene, 0, count, top, bottom);
    same = CopyRows(mKeptRows, 0, top, bottom) && fill(0xFF);
  }
  if (same) {
    DrawRows(scene, 0, count, top, bottom);
    SurfaceLock lock;
    same = mTarget->LockRows(lock, top, bottom) == 0;
    if (same) {
      const size_t rowBytes = static_cast<size_t>(lock.mWidth) * lock.mFormat.BytesPerPixel();
      for (int32_t y = top; y < bottom && same; ++y)
        same = std::memcmp(mKeptRows.data() + rowBytes * static_cast<size_t>(y),
                           lock.mBits + static_cast<size_t>(lock.mPitch) * static_cast<size_t>(y), rowBytes) == 0;
      mTarget->Unlock();
    }
  }
  if (!same) PutRows(mRowsCopy, top, top, bottom);
  mVersionAfterOwn = mTarget->GetContentVersion();
  return same;
}

// Copies target rows tightly packed, without the pitch's padding. rowsTop is the row that the
// buffer starts at: with 100, row 103 lands three rows in. mKeptRows starts at row 0 and mRowsCopy
// at the band's top.
bool Soft3DDevice::CopyRows(std::vector<uint8_t>& rows, int32_t rowsTop, int32_t top, int32_t bottom) {
  SurfaceLock lock;
  if (mTarget->LockRows(lock, top, bottom) != 0) return false;
  const size_t rowBytes = static_cast<size_t>(lock.mWidth) * lock.mFormat.BytesPerPixel();
  // Grows only: mKeptRows spans the whole target and must not shrink to a band.
  rows.resize(std::max(rows.size(), rowBytes * static_cast<size_t>(bottom - rowsTop)));
  for (int32_t y = top; y < bottom; ++y)
    std::memcpy(rows.data() + rowBytes * static_cast<size_t>(y - rowsTop),
                lock.mBits + static_cast<size_t>(lock.mPitch) * static_cast<size_t>(y), rowBytes);
  mTarget->Unlock();
  return true;
}

bool Soft3DDevice::PutRows(const std::vector<uint8_t>& rows, int32_t rowsTop, int32_t top, int32_t bottom) {
  SurfaceLock lock;
  if (mTarget->LockRows(lock, top, bottom) != 0) return false;
  const size_t rowBytes = static_cast<size_t>(lock.mWidth) * lock.mFormat.BytesPerPixel();
  for (int32_t y = top; y < bottom; ++y)
    std::memcpy(lock.mBits + static_cast<size_t>(lock.mPitch) * static_cast<size_t>(y),
                rows.data() + rowBytes * static_cast<size_t>(y - rowsTop), rowBytes);
  mTarget->Unlock();
  mVersionAfterOwn = mTarget->GetContentVersion();
  return true;
}

// Draws commands from `from` up to but not including `count`, an end index, inside the given rows.
// Each runs with the states, textures and viewport it was logged with; the caller's own are saved
// here and put back at the end.
void Soft3DDevice::DrawRows(const Scene& scene, size_t from, size_t count, int32_t top, int32_t bottom) {
  const RenderStates renderStates = mRenderStates;
  const StageStates stageStates = mStageStates;
  const std::array<Soft3DTexturePtr, kStages> textures = mTextures;
  const Viewport viewport = mViewport;
  mDrawingHeld = true;
  for (size_t i = from; i < count; ++i) {
    const Command& c = scene.mCommands[i];
    // Rows only: where a span starts decides how its values step along it,
    // so columns are never clipped, and each row comes out as drawn whole.
    const int64_t first = std::max<int64_t>(c.mViewport.mY, top);
    const int64_t end = std::min<int64_t>(int64_t{c.mViewport.mY} + c.mViewport.mHeight, bottom);
    if (first >= end) continue;
    // A command wholly above or below the rows draws nothing there.
    if (!c.mClear && bottom - top < mTarget->GetHeight()) {
      int32_t rowsTop = 0, rowsBottom = 0;
      RowsOf(false, c.mFvf, c.mCount, scene.mBytes.data() + c.mBytesAt, c.mViewport, mTarget->GetHeight(), rowsTop,
             rowsBottom);
      if (rowsTop >= end || rowsBottom <= first) continue;
    }
    mRenderStates = c.mRenderStates;
    mStageStates = c.mStageStates;
    mTextures = c.mTextures;
    mViewport = c.mViewport;
    mViewport.mY = static_cast<uint32_t>(first);
    mViewport.mHeight = static_cast<uint32_t>(end - first);
    // Goes past Clear and DrawPrimitive, which would check for faults, record and log the command
    // a second time.
    if (c.mClear)
      ClearNow(c.mArgb);
    else
      DrawNow(c.mType, c.mFvf, scene.mBytes.data() + c.mBytesAt, c.mCount);
  }
  mDrawingHeld = false;
  mRenderStates = renderStates;
  mStageStates = stageStates;
  mTextures = textures;
  mViewport = viewport;
}

// Draws the rows once more over their own picture and compares. An additive draw of 40 over 100
// gives 140, then 180, so it is not steady. With drawFirst the picture is made first; without it
// the scene must already be in the target.
bool Soft3DDevice::LeavesRowsAsTheyAre(const Scene& scene, int32_t top, int32_t bottom, size_t count, bool drawFirst) {
  if (drawFirst) DrawRows(scene, 0, count, top, bottom);
  if (!CopyRows(mRowsCopy, top, top, bottom)) return false;
  DrawRows(scene, 0, count, top, bottom);
  SurfaceLock lock;
  if (mTarget->LockRows(lock, top, bottom) != 0) return false;
  const size_t rowBytes = static_cast<size_t>(lock.mWidth) * lock.mFormat.BytesPerPixel();
  const size_t pitch = static_cast<size_t>(lock.mPitch);
  bool same = true;
  for (int32_t y = top; y < bottom && same; ++y)
    same = std::memcmp(mRowsCopy.data() + rowBytes * static_cast<size_t>(y - top),
                       lock.mBits + pitch * static_cast<size_t>(y), rowBytes) == 0;
  mTarget->Unlock();
  // The second drawing is undone, since the picture due is that of one drawing.
  if (!same) PutRows(mRowsCopy, top, top, bottom);
  mVersionAfterOwn = mTarget->GetContentVersion();
  return same;
}

// Runs after a scene was drawn whole and sets mLastLeftTargetAsItWas at the price of one more full
// drawing, so that the next scene can already be held. A scene that fails makes further tries
// wait.
void Soft3DDevice::LearnWhetherSceneIsSteady(const Scene& scene, const Scene& last) {
  if (mSteadyBackoff > 0) return;
  // Only a scene that differs from the last in a few rows is worth it: the
  // next ones will likely do the same and be drawn over those rows alone.
  mChanged = false;
  mChangedBands.clear();
  const size_t common = std::min(scene.mCommands.size(), last.mCommands.size());
  for (size_t i = 0; i < common; ++i)
    if (!SameCommand(scene.mCommands[i], scene, last.mCommands[i], last)) {
      AddChangedRows(scene.mCommands[i], scene, i);
      AddChangedRows(last.mCommands[i], last, i);
    }
  for (size_t i = common; i < scene.mCommands.size(); ++i) AddChangedRows(scene.mCommands[i], scene, i);
  for (size_t i = common; i < last.mCommands.size(); ++i) AddChangedRows(last.mCommands[i], last, i);
  const bool few = ChangedRowsAreFew();
  mChanged = false;
  if (!few) return;
  // A texture written during the scene would draw its first commands
  // otherwise now: the answer would say nothing of the next scene.
  for (const Command& c : scene.mCommands)
    for (uint32_t s = 0; s < kStages; ++s)
      if (c.mTextures[s] != nullptr && c.mTextures[s]->GetVersion() != c.mTextureVersions[s]) return;
  // The whole scene once more over its own picture.
  mLastLeftTargetAsItWas = LeavesRowsAsTheyAre(scene, 0, mTarget->GetHeight(), scene.mCommands.size(), false);
  if (!mLastLeftTargetAsItWas) mSteadyBackoff = kSteadyBackoffScenes;
}

void Soft3DDevice::StopHolding() {
  if (!mHolding) return;
  mHolding = false;
  // Another sync may have been set since; only the device's own is removed.
  if (mTarget != nullptr && mTarget->GetSync() == &mHeldSync) mTarget->SetSync(nullptr);
  SetTextureWriteWatch(nullptr, nullptr);
}

// Draws what has been held, in order, and ends the holding, so the scene's later commands are
// drawn as they come. When nothing is being held back it does nothing, so callers need not ask
// first.
void Soft3DDevice::DrawHeld() {
  if (!mHolding) return;
  StopHolding();
  const size_t held = mHeld;
  mHeld = 0;
  mChanged = false;
  if (held == 0) return;
  DrawRows(mScenes[mCurrent], 0, held, 0, INT32_MAX);
}

// Held commands keep pointers to textures, not their pixels, so a write to a texture has them
// drawn at once.
void Soft3DDevice::OnTextureWrite(void* device) { static_cast<Soft3DDevice*>(device)->DrawHeld(); }

// Asked only of scenes that repeat the last one.
uint64_t Soft3DDevice::HashTarget() const {
  const size_t rowBytes = static_cast<size_t>(mTarget->GetWidth()) * mTarget->GetFormat().BytesPerPixel();
  PixelHash hash;
  for (int32_t y = 0; y < mTarget->GetHeight(); ++y) hash.Add(mTarget->Row(y), rowBytes, static_cast<uint64_t>(y));
  return hash.Value();
}

int32_t Soft3DDevice::SetRenderState(RenderState state, uint32_t value) {
  if (const int32_t r = mFaults->Check(Soft3DCall::kSetRenderState); r != 0) return r;
  // Only the index is checked; the value is stored as given and used from the next command on.
  if (Index(state) >= mRenderStates.size()) return kSoft3DInvalidCall;
  mRenderStates[Index(state)] = value;
  return 0;
}

int32_t Soft3DDevice::SetTextureStageState(uint32_t stage, StageState state, uint32_t value) {
  if (const int32_t r = mFaults->Check(Soft3DCall::kSetTextureStageState); r != 0) return r;
  if (stage >= kStages || Index(state) >= mStageStates[0].size()) return kSoft3DInvalidCall;
  mStageStates[stage][Index(state)] = value;
  return 0;
}

uint32_t Soft3DDevice::GetTextureStageState(uint32_t stage, StageState state) const {
  if (stage >= kStages || Index(state) >= mStageStates[0].size()) return 0;
  return mStageStates[stage][Index(state)];
}

int32_t Soft3DDevice::SetTexture(uint32_t stage, const Soft3DTexturePtr& texture) {
  if (const int32_t r = mFaults->Check(Soft3DCall::kSetTexture); r != 0) return r;
  if (stage >= kStages) return kSoft3DInvalidCall;
  mTextures[stage] = texture;
  return 0;
}

int32_t Soft3DDevice::SetTransform(TransformKind kind, const Matrix4& matrix) {
  if (const int32_t r = mFaults->Check(Soft3DCall::kSetTransform); r != 0) return r;
  if (static_cast<size_t>(kind) >= mTransforms.size()) return kSoft3DInvalidCall;
  // Stored for GetTransform; DrawNow takes vertex positions as they come and applies no matrix.
  mTransforms[static_cast<size_t>(kind)] = matrix;
  return 0;
}

int32_t Soft3DDevice::GetTransform(TransformKind kind, Matrix4& out) {
  if (const int32_t r = mFaults->Check(Soft3DCall::kGetTransform); r != 0) return r;
  if (static_cast<size_t>(kind) >= mTransforms.size()) return kSoft3DInvalidCall;
  out = mTransforms[static_cast<size_t>(kind)];
  return 0;
}

namespace {

// Splits into alpha, red, green and blue on a scale of 0 to 255: 0x80FF4000 gives 128, 255, 64, 0.
void ColorOf(uint32_t argb, float out[4]) {
  out[0] = static_cast<float>(argb >> 24);
  out[1] = static_cast<float>((argb >> 16) & 255u);
  out[2] = static_cast<float>((argb >> 8) & 255u);
  out[3] = static_cast<float>(argb & 255u);
}

// Reads x and y from bytes 0 to 7, skips bytes 8 to 15 and finds diffuse at 16. A specular colour
// shifts what follows: the first coordinates sit at 20 without it and at 24 with it.
RasterVertex Decode(const uint8_t* p, uint32_t fvf) {
  RasterVertex v;
  v.mX = VertexFloat(p);
  v.mY = VertexFloat(p + 4);
  size_t at = 16;
  ColorOf(VertexWord(p + at), v.mDiffuse);
  at += 4;
  if ((fvf & kFvfSpecular) != 0) {
    float s[4];
    ColorOf(VertexWord(p + at), s);
    v.mSpecular[0] = s[1];
    v.mSpecular[1] = s[2];
    v.mSpecular[2] = s[3];
    at += 4;
  }
  v.mU[0] = VertexFloat(p + at);
  v.mV[0] = VertexFloat(p + at + 4);
  at += 8;
  if ((fvf & kFvfTex2) != 0) {
    v.mU[1] = VertexFloat(p + at);
    v.mV[1] = VertexFloat(p + at + 4);
  }
  return v;
}

bool IsCulled(uint32_t cull, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, bool flipped) {
  return IsCulledTriangle(cull, a.mX, a.mY, b.mX, b.mY, c.mX, c.mY, flipped);
}

}  // namespace

// Makes the checks of a draw, in the order in which their errors win, then calls the recorder. It
// runs before Keep, so the recorder sees held and skipped draws too, and sees none twice.
int32_t Soft3DDevice::BeginDraw(Primitive type, uint32_t fvf, const void* vertices, uint32_t count) {
  if (const int32_t r = mFaults->Check(Soft3DCall::kDrawPrimitive); r != 0) return r;
  if (!mInScene) return kSoft3DSceneNotInScene;
  const uint32_t stride = VertexStride(fvf);
  if (stride == 0) return kSoft3DInvalidVertexFormat;
  if (type != Primitive::kLineStrip && type != Primitive::kTriangleList && type != Primitive::kTriangleStrip &&
      type != Primitive::kTriangleFan)
    return kSoft3DInvalidPrimitiveType;
  if (vertices == nullptr && count > 0) return kSoft3DInvalidCall;
  if (mTarget == nullptr) return kSoft3DInvalidCall;

  if (mRecorder) {
    const auto* bytes = static_cast<const uint8_t*>(vertices);
    DrawRecord record;
    record.mType = type;
    record.mFvf = fvf;
    record.mCount = count;
    record.mWords.resize(static_cast<size_t>(stride / 4) * count);
    if (count > 0) std::memcpy(record.mWords.data(), bytes, static_cast<size_t>(stride) * count);
    record.mTextures = {mTextures[0].get(), mTextures[1].get()};
    record.mSrcBlend = GetRenderState(RenderState::kSrcBlend);
    record.mDestBlend = GetRenderState(RenderState::kDestBlend);
    record.mColorArg1 = GetTextureStageState(0, StageState::kColorArg1);
    record.mAddressU = GetTextureStageState(0, StageState::kAddressU);
    mRecorder(record);
  }
  return 0;
}

int32_t Soft3DDevice::DrawPrimitive(Primitive type, uint32_t fvf, const void* vertices, uint32_t count) {
  if (const int32_t r = BeginDraw(type, fvf, vertices, count); r != 0) return r;
  if (Keep(false, 0, type, fvf, vertices, count)) return 0;
  return DrawNow(type, fvf, vertices, count);
}

int32_t Soft3DDevice::DrawNow(Primitive type, uint32_t fvf, const void* vertices, uint32_t count) {
  const uint32_t stride = VertexStride(fvf);
  const auto* bytes = static_cast<const uint8_t*>(vertices);

  RasterState state;
  NoteForeignWrites();
  ClipOf(mViewport, *mTarget, state);
  // Only the viewport's rows are written: the presenter looks at those.
  if (const int32_t r = mTarget->LockRows(state.mTarget, state.mClipTop, state.mClipBottom); r != 0) return r;
  for (uint32_t s = 0; s < kStages; ++s) {
    const auto& st = mStageStates[s];
    RasterStage& out = state.mStages[s];
    out.mColorOp = st[Index(StageState::kColorOp)];
    out.mColorArg1 = st[Index(StageState::kColorArg1)];
    out.mColorArg2 = st[Index(StageState::kColorArg2)];
    out.mAlphaOp = st[Index(StageState::kAlphaOp)];
    out.mAlphaArg1 = st[Index(StageState::kAlphaArg1)];
    out.mAlphaArg2 = st[Index(StageState::kAlphaArg2)];
    out.mAddressU = st[Index(StageState::kAddressU)];
    out.mAddressV = st[Index(StageState::kAddressV)];
    out.mMagFilter = st[Index(StageState::kMagFilter)];
    out.mMinFilter = st[Index(StageState::kMinFilter)];
    out.mTexCoordIndex = st[Index(StageState::kTexCoordIndex)];
    out.mTexture = mTextures[s].get();
  }
  state.mBlend = GetRenderState(RenderState::kAlphaBlendEnable) != 0;
  state.mSrcBlend = GetRenderState(RenderState::kSrcBlend);
  state.mDestBlend = GetRenderState(RenderState::kDestBlend);
  state.mSpecular = GetRenderState(RenderState::kSpecularEnable) != 0;
  state.mFlaws = mSettings.mFlaws;

  // Decoded into storage kept from draw to draw: most draws are one quad.
  std::vector<RasterVertex>& decoded = mDecoded;
  decoded.resize(count);
  bool reachesLeft = false;
  for (uint32_t i = 0; i < count; ++i) {
    decoded[i] = Decode(bytes + static_cast<size_t>(i) * stride, fvf);
    reachesLeft = reachesLeft || decoded[i].mX < -1.0f;
  }
  // A flaw switched on by the settings: if any vertex lies left of -1, the whole draw moves one
  // column right. An x of -1.5 sets it off, -1 does not.
  if ((mSettings.mFlaws & kFlawClipping) != 0 && reachesLeft)
    for (RasterVertex& v : decoded) v.mX += 1.0f;

  // Triangles go to the rasteriser two at a time, so that a quad's halves
  // can share their rows.
  const uint32_t cull = GetRenderState(RenderState::kCullMode);
  RasterVertex pending[3];
  bool hasPending = false;
  auto triangle = [&](uint32_t i, uint32_t j, uint32_t k, bool flipped) {
    if (IsCulled(cull, decoded[i], decoded[j], decoded[k], flipped)) return;
    if (!hasPending) {
      pending[0] = decoded[i];
      pending[1] = decoded[j];
      pending[2] = decoded[k];
      hasPending = true;
      return;
    }
    const RasterVertex second[3] = {decoded[i], decoded[j], decoded[k]};
    RasterizeTrianglePair(state, pending, second);
    hasPending = false;
  };
  switch (type) {
    case Primitive::kTriangleList:
      // Written as i + 2 < count, because count - 2 would wrap for fewer than two vertices. Seven
      // vertices give two triangles, and the seventh is ignored.
      for (uint32_t i = 0; i + 2 < count; i += 3) triangle(i, i + 1, i + 2, false);
      break;
    case Primitive::kTriangleStrip:
      // Every second triangle of a strip winds the other way, so the cull test is told to flip:
      // four vertices give 0-1-2 plain and 1-2-3 flipped.
      for (uint32_t i = 0; i + 2 < count; ++i) triangle(i, i + 1, i + 2, (i & 1) != 0);
      break;
    case Primitive::kTriangleFan:
      for (uint32_t i = 1; i + 1 < count; ++i) triangle(0, i, i + 1, false);
      break;
    case Primitive::kLineStrip:
      for (uint32_t i = 0; i + 1 < count; ++i) RasterizeLine(state, decoded[i], decoded[i + 1]);
      break;
  }
  // An odd triangle out is still waiting; it has to be drawn before the unlock.
  if (hasPending) RasterizeTriangle(state, pending[0], pending[1], pending[2]);
  mTarget->Unlock();
  mVersionAfterOwn = mTarget->GetContentVersion();
  return 0;
}

}  // namespace platform
