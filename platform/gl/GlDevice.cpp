/*
 * Hands the software device's clears and primitives to a GlRenderer and leaves out scenes that
 * repeat the one before. The setters only mark the draw state stale; DrawPrimitive works it out
 * when needed, records the command when skipping is on, and either holds it back or decodes it and
 * passes it on. BeginScene decides whether to hold, each new command is compared with its
 * counterpart in the last scene, and EndScene drops, tests or draws the result. Held commands have
 * to reach the renderer before anything newer does, so each early end of holding replays them
 * first.
 */
#include "platform/gl/GlDevice.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// 0xAARRGGBB to the bytes r, g, b, a in memory order.
uint32_t RgbaBytes(uint32_t argb) {
  // Written as separate bytes, so the order in memory does not depend on the processor: 0x80FF2010
  // becomes FF, 20, 10, 80.
  const uint8_t bytes[4] = {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                            static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 24)};
  uint32_t out;
  std::memcpy(&out, bytes, 4);
  return out;
}

// The offset moves with the format: texture coordinates start at byte 20, or at 24 when a specular
// colour comes first, and a second pair follows 8 bytes later.
GlVertex Decode(const uint8_t* p, uint32_t fvf) {
  GlVertex v;
  v.mX = VertexFloat(p);
  v.mY = VertexFloat(p + 4);
  // Bytes 8 to 15 are passed over; only the first two floats of the position are used.
  size_t at = 16;
  v.mDiffuse = RgbaBytes(VertexWord(p + at));
  at += 4;
  if ((fvf & kFvfSpecular) != 0) {
    v.mSpecular = RgbaBytes(VertexWord(p + at));
    at += 4;
  }
  v.mU0 = VertexFloat(p + at);
  v.mV0 = VertexFloat(p + at + 4);
  at += 8;
  if ((fvf & kFvfTex2) != 0) {
    v.mU1 = VertexFloat(p + at);
    v.mV1 = VertexFloat(p + at + 4);
  }
  return v;
}

// Only the low four bits name the source, so an argument with higher bits set still counts as
// reading the texture.
bool ReadsTexture(uint32_t arg1, uint32_t arg2) { return (arg1 & 0xFu) == kArgTexture || (arg2 & 0xFu) == kArgTexture; }

}  // namespace

namespace {

// The card draws every scene: the software device's comparison of repeated
// scenes would read its targets back.
Soft3DSettings DrawingEveryScene(Soft3DSettings settings) {
  settings.mSkipRepeatedScenes = false;
  return settings;
}

}  // namespace

// The base gets a copy of the settings with skipping off, while mSkipRepeated keeps what the
// caller asked for.
GlDevice::GlDevice(const Soft3DSettings& settings, Soft3DFaultsPtr faults, SurfacePtr target, GlRenderer& renderer)
    : Soft3DDevice(DrawingEveryScene(settings), std::move(faults), std::move(target)),
      mRenderer(renderer),
      mSkipRepeated(settings.mSkipRepeatedScenes) {}

// Besides drawing what is held, this takes the device's pointer back from the renderer and the
// texture watch.
GlDevice::~GlDevice() { DrawHeld(); }

int32_t GlDevice::SetRenderTarget(const SurfacePtr& target) {
  if (target != nullptr && target->GetFormat().mBitCount >= 8 && !mRenderer.AddTarget(target))
    return kDisplayInvalidPixelFormat;
  // What is held goes to the target it was meant for.
  if (target != GetRenderTarget()) {
    // Must come before the base switches targets, because DrawCommands draws into whatever
    // GetRenderTarget() returns.
    DrawHeld();
    if (IsInScene()) mSceneClean = false;
  }
  // The clip in the state depends on the target's size as well as on the viewport.
  mStateStale = true;
  return Soft3DDevice::SetRenderTarget(target);
}

int32_t GlDevice::SetViewport(const Viewport& viewport) {
  mStateStale = true;
  return Soft3DDevice::SetViewport(viewport);
}

int32_t GlDevice::SetRenderState(RenderState state, uint32_t value) {
  const bool known = static_cast<size_t>(state) < static_cast<size_t>(RenderState::kCount);
  // The range is tested first, so an unknown state is not looked up and simply marks the state
  // stale.
  if (!known || GetRenderState(state) != value) mStateStale = true;
  return Soft3DDevice::SetRenderState(state, value);
}

int32_t GlDevice::SetTextureStageState(uint32_t stage, StageState state, uint32_t value) {
  // Unknown stages and states read as 0.
  if (GetTextureStageState(stage, state) != value) mStateStale = true;
  return Soft3DDevice::SetTextureStageState(stage, state, value);
}

int32_t GlDevice::SetTexture(uint32_t stage, const Soft3DTexturePtr& texture) {
  if (stage >= kStages || TextureAt(stage) != texture) mStateStale = true;
  return Soft3DDevice::SetTexture(stage, texture);
}

// Whether lines are drawn is no device setting, so it is compared separately. The serial rises
// only when mState is rebuilt, so two draws with equal serials used the same state.
const GlDrawState& GlDevice::CurrentState(bool lines) {
  if (mStateStale || mState.mLines != lines) {
    mState = StateForDraw(lines);
    mStateStale = false;
    ++mStateSerial;
  }
  return mState;
}

// The viewport cut to the target, which must not be null. Sums are 64-bit so they cannot wrap. On
// a target 640 wide, x 600 with width 100 gives 600 to 640, and x 700 gives the empty range 640 to
// 640.
SurfaceRect GlDevice::Clip() const {
  const Viewport& v = GetViewport();
  const DisplaySurface& t = *GetRenderTarget();
  const int64_t left = std::min<int64_t>(v.mX, t.GetWidth());
  const int64_t top = std::min<int64_t>(v.mY, t.GetHeight());
  return SurfaceRect{static_cast<int32_t>(left), static_cast<int32_t>(top),
                     static_cast<int32_t>(std::min<int64_t>(left + v.mWidth, t.GetWidth())),
                     static_cast<int32_t>(std::min<int64_t>(top + v.mHeight, t.GetHeight()))};
}

int32_t GlDevice::Clear(uint32_t argb, float /*z*/, uint32_t /*stencil*/) {
  if (const int32_t r = Faults().Check(Soft3DCall::kClear); r != 0) return r;
  if (GetRenderTarget() == nullptr) return kSoft3DInvalidCall;
  if (GetRenderTarget()->IsLocked()) return kDisplaySurfaceBusy;
  if (mSkipRepeated && IsInScene()) {
    // Recorded before Hold is asked, since Hold compares the newest entry of the record.
    mScenes[mCurrent].AddClear(argb, Clip());
    if (Hold()) return 0;
  }
  mRenderer.Clear(*GetRenderTarget(), Clip(), argb);
  return 0;
}

int32_t GlDevice::BeginScene() {
  if (const int32_t r = Soft3DDevice::BeginScene(); r != 0) return r;
  // The scene that just ended becomes the one to compare with, and the older record is reused.
  mCurrent ^= 1;
  mScenes[mCurrent].Clear();
  mHeld = 0;
  mSceneClean = true;
  mVersionAtBegin = GetRenderTarget() != nullptr ? GetRenderTarget()->GetContentVersion() : 0;
  // If something else may have changed the target, what was learnt about its picture no longer
  // holds.
  if (!mSkipRepeated || !mLastClean || !Untouched()) {
    mSteady = false;
    return 0;
  }
  // The renderer tells one holder at a time, the textures one watcher.
  if (mBackoff > 0 || mRenderer.GetHolder() != nullptr) return 0;
  mHolding = true;
  mRenderer.HoldFor(GetRenderTarget().get(), this);
  SetTextureWriteWatch(&GlDevice::OnTextureWrite, this);
  return 0;
}

// For a still picture, the first scene is drawn, the second is held and tested by
// LeavesPictureAsItIs, and the third is dropped if that test passed.
int32_t GlDevice::EndScene() {
  if (const int32_t r = Soft3DDevice::EndScene(); r != 0) return r;
  if (!mSkipRepeated) {
    mRenderer.Flush();
    return 0;
  }
  const GlSceneRecord& scene = mScenes[mCurrent];
  // Equal sizes matter: if the last scene had five commands and this one stops after three
  // matching ones, mHeld is 3 but the scenes differ, and the three are drawn below.
  const bool repeated =
      mHolding && mHeld == scene.Size() && scene.Size() == mScenes[mCurrent ^ 1].Size() && scene.Size() > 0;
  if (repeated && mSteady) {
    // The target has the scene's picture already, and so has the window.
    StopHolding();
    mHeld = 0;
    ++mDroppedScenes;
    return 0;
  }
  if (repeated) {
    mSteady = LeavesPictureAsItIs();
    // The next 100 scenes are drawn without holding, each taking one off the count, and the one
    // after them may be held again.
    if (!mSteady) mBackoff = kCompareBackoffScenes;
  } else {
    DrawHeld();
    mRenderer.Flush();
    mSteady = false;
    if (mBackoff > 0) --mBackoff;
  }
  NoteSceneEnd();
  return 0;
}

// GetChanges flushes drawing queued for the target, so that is counted too. The content version
// covers software access, which the clean flags rely on.
bool GlDevice::Untouched() {
  const SurfacePtr& target = GetRenderTarget();
  return target != nullptr && target.get() == mLastTarget && mRenderer.GetChanges(*target) == mChangesAtEnd &&
         target->GetContentVersion() == mVersionAtEnd;
}

void GlDevice::NoteSceneEnd() {
  const SurfacePtr& target = GetRenderTarget();
  mLastTarget = target.get();
  mLastClean = false;
  if (target == nullptr) return;
  // Software wrote or read the target during the scene (the card's drawing
  // leaves the version as it is).
  mLastClean = mSceneClean && target->GetContentVersion() == mVersionAtBegin;
  mChangesAtEnd = mRenderer.GetChanges(*target);
  mVersionAtEnd = target->GetContentVersion();
}

// Expects the command to be in the record already. A match is kept back; on a mismatch the earlier
// held commands are drawn and false tells the caller to draw the new one itself.
bool GlDevice::Hold() {
  if (!mHolding) return false;
  const GlSceneRecord& scene = mScenes[mCurrent];
  const size_t at = scene.Size() - 1;
  if (at < mScenes[mCurrent ^ 1].Size() && scene.SameCommand(at, mScenes[mCurrent ^ 1], at)) {
    ++mHeld;
    return true;
  }
  DrawHeld();
  return false;
}

// Leaves mHeld alone, because the callers still need it to replay the commands.
void GlDevice::StopHolding() {
  if (!mHolding) return;
  mHolding = false;
  if (mRenderer.GetHolder() == this) mRenderer.HoldFor(nullptr, nullptr);
  SetTextureWriteWatch(nullptr, nullptr);
}

void GlDevice::DrawHeld() {
  if (!mHolding) return;
  // Holding ends before the replay, so a call back into DrawHeld from the renderer returns at
  // once.
  StopHolding();
  DrawCommands(mHeld);
}

// Uses the state stored with each command, as the device's own settings may have changed since it
// was recorded.
void GlDevice::DrawCommands(size_t count) {
  const GlSceneRecord& scene = mScenes[mCurrent];
  for (size_t i = 0; i < count; ++i) {
    const GlCommand& c = scene.At(i);
    if (c.mClear) mRenderer.Clear(*GetRenderTarget(), c.mClip, c.mArgb);
    else Send(c.mType, c.mFvf, scene.BytesOf(c), c.mCount, c.mCull, scene.StateOf(c));
  }
  mHeld = 0;
}

bool GlDevice::LeavesPictureAsItIs() {
  const DisplaySurface& target = *GetRenderTarget();
  ++mComparedScenes;
  StopHolding();
  // Taken before the redraw, so it can be put back if the pixels turn out the same.
  const uint64_t changes = mRenderer.GetChanges(target);
  uint64_t before = 0, after = 0;
  const bool read = mRenderer.HashPicture(target, before);
  DrawCommands(mHeld);
  mRenderer.Flush();
  // When a hash cannot be read the scene has still been drawn, and it counts as having changed the
  // picture.
  if (!read || !mRenderer.HashPicture(target, after) || after != before) return false;
  mRenderer.SetUnchangedSince(target, changes);
  return true;
}

void GlDevice::OnTextureWrite(void* device) { static_cast<GlDevice*>(device)->DrawHeld(); }

GlDrawState GlDevice::StateForDraw(bool lines) const {
  GlDrawState state;
  bool reachable = true;
  for (uint32_t s = 0; s < kStages; ++s) {
    GlStageKey& k = state.mShader.mStages[s];
    const auto get = [&](StageState which) { return GetTextureStageState(s, which); };
    k.mColorOp = static_cast<uint8_t>(reachable ? get(StageState::kColorOp) : kOpDisable);
    if (k.mColorOp == kOpDisable) {
      reachable = false;
      // The first disabled stage ends the chain. Clearing its leftovers and those of later stages
      // lets settings that have no effect share one shader key.
      k = GlStageKey{};
      k.mColorOp = kOpDisable;
      continue;
    }
    k.mColorArg1 = static_cast<uint8_t>(get(StageState::kColorArg1));
    k.mColorArg2 = static_cast<uint8_t>(get(StageState::kColorArg2));
    k.mAlphaOp = static_cast<uint8_t>(get(StageState::kAlphaOp));
    k.mAlphaArg1 = static_cast<uint8_t>(get(StageState::kAlphaArg1));
    k.mAlphaArg2 = static_cast<uint8_t>(get(StageState::kAlphaArg2));
    // A vertex carries two coordinate sets, so an index above 1 is taken as 1.
    k.mCoordSet = static_cast<uint8_t>(std::min<uint32_t>(get(StageState::kTexCoordIndex), 1));
    const bool reads = ReadsTexture(k.mColorArg1, k.mColorArg2) ||
                       (k.mAlphaOp != kOpDisable && ReadsTexture(k.mAlphaArg1, k.mAlphaArg2));
    k.mSamples = TextureAt(s) != nullptr && reads ? 1 : 0;
    // A texture that is set but not read stays out of the state, so it cannot split a batch.
    if (k.mSamples != 0) {
      state.mTextures[s] = TextureAt(s);
      state.mSamplers[s] = GlSampler{get(StageState::kAddressU), get(StageState::kAddressV),
                                     get(StageState::kMagFilter), get(StageState::kMinFilter)};
    }
  }
  state.mShader.mSpecular = GetRenderState(RenderState::kSpecularEnable) != 0 ? 1 : 0;
  state.mBlend = GetRenderState(RenderState::kAlphaBlendEnable) != 0;
  state.mSrcBlend = GetRenderState(RenderState::kSrcBlend);
  state.mDestBlend = GetRenderState(RenderState::kDestBlend);
  state.mClip = Clip();
  state.mLines = lines;
  return state;
}

int32_t GlDevice::DrawPrimitive(Primitive type, uint32_t fvf, const void* vertices, uint32_t count) {
  if (const int32_t r = BeginDraw(type, fvf, vertices, count); r != 0) return r;
  if (GetRenderTarget()->IsLocked()) return kDisplaySurfaceBusy;
  const uint32_t cull = GetRenderState(RenderState::kCullMode);
  const GlDrawState& state = CurrentState(type == Primitive::kLineStrip);
  if (mSkipRepeated) {
    mScenes[mCurrent].AddDraw(type, fvf, vertices, count, cull, state, mStateSerial);
    if (Hold()) return 0;
  }
  Send(type, fvf, static_cast<const uint8_t*>(vertices), count, cull, state);
  return 0;
}

void GlDevice::Send(Primitive type, uint32_t fvf, const uint8_t* bytes, uint32_t count, uint32_t cull,
                    const GlDrawState& state) {
  const uint32_t stride = VertexStride(fvf);
  mDecoded.resize(count);
  for (uint32_t i = 0; i < count; ++i) mDecoded[i] = Decode(bytes + static_cast<size_t>(i) * stride, fvf);

  mIndices.clear();
  const auto triangle = [&](uint32_t i, uint32_t j, uint32_t k, bool flipped) {
    const GlVertex &a = mDecoded[i], &b = mDecoded[j], &c = mDecoded[k];
    // Culling is done here because the renderer turns the card's own off; draws with different
    // cull modes can therefore share a batch.
    if (IsCulledTriangle(cull, a.mX, a.mY, b.mX, b.mY, c.mX, c.mY, flipped)) return;
    mIndices.insert(mIndices.end(), {i, j, k});
  };
  switch (type) {
    case Primitive::kTriangleList:
      for (uint32_t i = 0; i + 2 < count; i += 3) triangle(i, i + 1, i + 2, false);
      break;
    case Primitive::kTriangleStrip:
      // Every second triangle of a strip winds the other way, which the cull test must know. Four
      // corners give 0,1,2 and then 1,2,3 flipped.
      for (uint32_t i = 0; i + 2 < count; ++i) triangle(i, i + 1, i + 2, (i & 1) != 0);
      break;
    case Primitive::kTriangleFan:
      for (uint32_t i = 1; i + 1 < count; ++i) triangle(0, i, i + 1, false);
      break;
    case Primitive::kLineStrip:
      for (uint32_t i = 0; i + 1 < count; ++i) mIndices.insert(mIndices.end(), {i, i + 1});
      break;
  }
  if (!mIndices.empty())
    mRenderer.Draw(*GetRenderTarget(), state, mDecoded.data(), mDecoded.size(), mIndices.data(), mIndices.size());
}

}  // namespace platform
