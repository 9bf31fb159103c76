/*
 * Logs a scene's clears and draws and compares two such logs. Draws copy their vertex bytes into
 * one shared buffer and refer to both bytes and states by index, so growing vectors leave earlier
 * commands valid. Comparison therefore follows each record's own indexes and matches contents, not
 * positions.
 */
#include "platform/gl/GlSceneRecord.h"

#include <cstring>

namespace platform {

namespace {

bool SameClip(const SurfaceRect& a, const SurfaceRect& b) {
  return a.mLeft == b.mLeft && a.mTop == b.mTop && a.mRight == b.mRight && a.mBottom == b.mBottom;
}

bool SameState(const GlDrawState& a, const GlDrawState& b) {
  return a.mShader == b.mShader && a.mTextures == b.mTextures && a.mSamplers == b.mSamplers && a.mBlend == b.mBlend &&
         a.mSrcBlend == b.mSrcBlend && a.mDestBlend == b.mDestBlend && SameClip(a.mClip, b.mClip) &&
         a.mLines == b.mLines;
}

}  // namespace

void GlSceneRecord::Clear() {
  mCommands.clear();
  mStates.clear();
  mBytes.clear();
  // With mStates empty, the next draw must store its state even if the serial has not moved;
  // otherwise mStates.size() - 1 would wrap.
  mHasState = false;
}

void GlSceneRecord::AddClear(uint32_t argb, const SurfaceRect& clip) {
  GlCommand c;
  c.mClear = true;
  c.mArgb = argb;
  c.mClip = clip;
  mCommands.push_back(c);
}

void GlSceneRecord::AddDraw(Primitive type, uint32_t fvf, const void* vertices, uint32_t count, uint32_t cull,
                            const GlDrawState& state, uint64_t serial) {
  if (!mHasState || serial != mSerial) {
    mStates.push_back(state);
    mSerial = serial;
    mHasState = true;
  }
  GlCommand c;
  c.mType = type;
  c.mFvf = fvf;
  c.mCount = count;
  c.mCull = cull;
  c.mState = mStates.size() - 1;
  // Versions are taken per draw, so a texture rewritten between two draws that share a stored
  // state still tells them apart.
  for (size_t s = 0; s < c.mVersions.size(); ++s)
    c.mVersions[s] = state.mTextures[s] != nullptr ? state.mTextures[s]->GetVersion() : 0;
  c.mBytesAt = mBytes.size();
  c.mBytes = static_cast<size_t>(VertexStride(fvf)) * count;
  const auto* bytes = static_cast<const uint8_t*>(vertices);
  if (c.mBytes > 0) mBytes.insert(mBytes.end(), bytes, bytes + c.mBytes);
  mCommands.push_back(c);
}

bool GlSceneRecord::SameCommand(size_t i, const GlSceneRecord& other, size_t j) const {
  const GlCommand& a = mCommands[i];
  const GlCommand& b = other.mCommands[j];
  if (a.mClear != b.mClear) return false;
  // A clear fills in neither state nor vertices, so the comparison ends here, before StateOf could
  // index an empty mStates.
  if (a.mClear) return a.mArgb == b.mArgb && SameClip(a.mClip, b.mClip);
  return a.mType == b.mType && a.mFvf == b.mFvf && a.mCount == b.mCount && a.mCull == b.mCull &&
         a.mVersions == b.mVersions && a.mBytes == b.mBytes && SameState(StateOf(a), other.StateOf(b)) &&
         (a.mBytes == 0 || std::memcmp(BytesOf(a), other.BytesOf(b), a.mBytes) == 0);
}

bool GlSceneRecord::SameScene(const GlSceneRecord& other) const {
  if (mCommands.size() != other.mCommands.size()) return false;
  for (size_t i = 0; i < mCommands.size(); ++i)
    if (!SameCommand(i, other, i)) return false;
  return true;
}

}  // namespace platform
