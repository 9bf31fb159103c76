#pragma once

// What one scene drew through the OpenGL device, kept so that the next
// scene can be told apart from it cheaply: each clear and primitive with
// the draw state it used, the versions of that state's textures, and the
// vertex bytes as the caller gave them. The device holds back a scene's
// commands while they repeat the last scene's (GlDevice.h says when), and
// draws them from here when they stop repeating.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gl/GlRenderer.h"
#include "platform/soft3d/Soft3DTypes.h"

namespace platform {

// One Clear or DrawPrimitive with everything its pixels depend on.
struct GlCommand {
  bool mClear = false;
  uint32_t mArgb = 0;
  SurfaceRect mClip;  // of a clear; a draw's is in its state
  Primitive mType = Primitive::kTriangleList;
  uint32_t mFvf = 0;
  uint32_t mCount = 0;
  uint32_t mCull = 0;
  size_t mState = 0;  // into the record's states
  std::array<uint64_t, 2> mVersions{};
  size_t mBytesAt = 0;  // the vertices, in the record's byte store
  size_t mBytes = 0;
};

class GlSceneRecord {
 public:
  void Clear();
  void AddClear(uint32_t argb, const SurfaceRect& clip);
  // The state is stored once while `serial` (the caller's count of state
  // changes) stays the same.
  void AddDraw(Primitive type, uint32_t fvf, const void* vertices, uint32_t count, uint32_t cull,
               const GlDrawState& state, uint64_t serial);

  size_t Size() const { return mCommands.size(); }
  const GlCommand& At(size_t i) const { return mCommands[i]; }
  const GlDrawState& StateOf(const GlCommand& c) const { return mStates[c.mState]; }
  const uint8_t* BytesOf(const GlCommand& c) const { return mBytes.data() + c.mBytesAt; }

  // Command i of this record draws what command j of the other drew.
  bool SameCommand(size_t i, const GlSceneRecord& other, size_t j) const;
  bool SameScene(const GlSceneRecord& other) const;

 private:
  std::vector<GlCommand> mCommands;
  std::vector<GlDrawState> mStates;
  std::vector<uint8_t> mBytes;
  uint64_t mSerial = 0;
  bool mHasState = false;
};

}  // namespace platform
