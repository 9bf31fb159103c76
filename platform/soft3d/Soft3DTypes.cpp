/*
 * Holds the device's shared helpers: names for results, vertex sizes, the default adapter
 * identity, the culling test and the table of injected faults. The table has one slot for each
 * kind of call; Inject fills a slot and Check, asked at the start of a call, counts it down.
 */
#include "platform/soft3d/Soft3DTypes.h"

#include <filesystem>
#include <system_error>

#include "platform/window/DisplaySurface.h"

namespace platform {

const char* Soft3DResultText(int32_t result) {
  switch (result) {
    case kSoft3DInvalidCall: return "D3DERR_INVALIDCALL";
    case kSoft3DInvalidVertexFormat: return "D3DERR_INVALIDVERTEXFORMAT";
    case kSoft3DInvalidPrimitiveType: return "D3DERR_INVALIDPRIMITIVETYPE";
    case kSoft3DSceneInScene: return "D3DERR_SCENE_IN_SCENE";
    case kSoft3DSceneNotInScene: return "D3DERR_SCENE_NOT_IN_SCENE";
    case kSoft3DTextureBadSize: return "D3DERR_TEXTURE_BADSIZE";
    default: return DisplayResultText(result);
  }
}

uint32_t VertexStride(uint32_t fvf) {
  switch (fvf) {
    case kFvfTLVertex: return 32;
    case kFvfTLVertexTwoTex: return 36;
    case kFvfTLVertex2: return 40;
    default: return 0;
  }
}

AdapterIdentity DefaultAdapterIdentity() {
  AdapterIdentity identity;
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  // The error code overload does not throw; if the link cannot be read, the driver name stays
  // empty.
  if (!error) identity.mDriver = self.string();
  identity.mDescription = "Software 3D device";
  identity.mGuid = {0x53, 0x69, 0x6C, 0x76, 0x61, 0x33, 0x44, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01};
  return identity;
}

void Soft3DFaults::Inject(Soft3DCall call, int32_t result, int32_t count, int32_t skip) {
  // Replaces whatever was still pending for this call; faults do not queue.
  mFaults[static_cast<size_t>(call)] = Fault{result, count, skip};
}

void Soft3DFaults::Clear() { mFaults = {}; }

int32_t Soft3DFaults::Check(Soft3DCall call) {
  Fault& fault = mFaults[static_cast<size_t>(call)];
  if (fault.mCount <= 0) return 0;
  // Skips are used up before failures: with a skip of 2 and a count of 1, two checks return 0, the
  // third fails and the fourth returns 0 again.
  if (fault.mSkip > 0) {
    --fault.mSkip;
    return 0;
  }
  --fault.mCount;
  return fault.mResult;
}

// Counter-clockwise on screen (y down) has a negative signed area.
bool IsCulledTriangle(uint32_t cull, float ax, float ay, float bx, float by, float cx, float cy, bool flipped) {
  if (cull != kCullClockwise && cull != kCullCounterClockwise) return false;
  // For (0,0), (1,0), (0,1) this gives 1, clockwise with y down.
  const double area = (static_cast<double>(bx) - ax) * (static_cast<double>(cy) - ay) -
                      (static_cast<double>(by) - ay) * (static_cast<double>(cx) - ax);
  const bool clockwise = flipped ? area < 0 : area > 0;
  // A zero area is never clockwise, flipped or not, so such a triangle is dropped by
  // counter-clockwise culling and kept by clockwise culling.
  return cull == kCullClockwise ? clockwise : !clockwise;
}

}  // namespace platform
