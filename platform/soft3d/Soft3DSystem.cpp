/*
 * Builds the 3D path's devices, textures and palettes and reports the adapter's identity, all from
 * one settings object and one shared fault table. A create call clears its output, asks the fault
 * table for an injected result, then checks any arguments it validates and builds the object last,
 * so a refused call leaves the output null. Textures are handed the same fault table, so a failure
 * injected through the system also reaches their Lock and Unlock.
 */
#include "platform/soft3d/Soft3DSystem.h"

#include <algorithm>
#include <bit>

namespace platform {

namespace {

Soft3DSettings DefaultSettings() {
  Soft3DSettings settings;
  settings.mIdentity = DefaultAdapterIdentity();
  return settings;
}

// The sign test matters: INT32_MIN cast to unsigned is 0x80000000, a single set bit.
bool IsPowerOfTwo(int32_t v) { return v > 0 && std::has_single_bit(static_cast<uint32_t>(v)); }

}  // namespace

Soft3DSystem::Soft3DSystem() : mSettings(DefaultSettings()) {}

Soft3DSystem::Soft3DSystem(const Soft3DSettings& settings) : mSettings(settings) {}

int32_t Soft3DSystem::QueryInterface() { return mFaults->Check(Soft3DCall::kQueryInterface); }

int32_t Soft3DSystem::GetDeviceIdentifier(AdapterIdentity& out) {
  if (const int32_t r = mFaults->Check(Soft3DCall::kGetDeviceIdentifier); r != 0) return r;
  out = mSettings.mIdentity;
  return 0;
}

int32_t Soft3DSystem::CreateDevice(const SurfacePtr& target, std::unique_ptr<Soft3DDevice>& out) {
  out.reset();
  if (const int32_t r = mFaults->Check(Soft3DCall::kCreateDevice); r != 0) return r;
  if (target == nullptr || target->GetFormat().mBitCount < 8) return kDisplayInvalidPixelFormat;
  out = std::make_unique<Soft3DDevice>(mSettings, mFaults, target);
  return 0;
}

int32_t Soft3DSystem::CreateDevice(const SurfacePtr& target, std::unique_ptr<Device3D>& out) {
  // The typed overload fills its own kind of pointer; moving it on afterwards also passes on the
  // null of a failed creation.
  std::unique_ptr<Soft3DDevice> device;
  const int32_t result = CreateDevice(target, device);
  out = std::move(device);
  return result;
}

int32_t Soft3DSystem::CreateTexture(int32_t width, int32_t height, const TexturePixelFormat& format,
                                    Soft3DTexturePtr& out) {
  out.reset();
  if (const int32_t r = mFaults->Check(Soft3DCall::kCreateTexture); r != 0) return r;
  const Soft3DCaps& caps = mSettings.mCaps;
  // A limit of zero or less in the settings counts as 2048.
  const int32_t maxW = caps.mMaxTextureWidth > 0 ? caps.mMaxTextureWidth : 2048;
  const int32_t maxH = caps.mMaxTextureHeight > 0 ? caps.mMaxTextureHeight : 2048;
  if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height) || width > maxW || height > maxH ||
      width < caps.mMinTextureWidth || height < caps.mMinTextureHeight)
    return kSoft3DTextureBadSize;
  // Both quotients are needed, as the short side over the long one is 0: with a limit of 4, 256 x
  // 32 gives 8 and 0 and is refused.
  if (caps.mMaxTextureAspect > 0 && (width / height > caps.mMaxTextureAspect || height / width > caps.mMaxTextureAspect))
    return kSoft3DTextureBadSize;
  const auto& offered = mSettings.mTextureFormats;
  TexelLayout layout;
  // The offered list is a setting, so a format found in it may still have no layout to store it
  // in.
  if (std::find(offered.begin(), offered.end(), format) == offered.end() || !LayoutOfFormat(format, layout))
    return kDisplayInvalidPixelFormat;
  out = std::make_shared<Soft3DTexture>(width, height, format, layout, mFaults);
  return 0;
}

int32_t Soft3DSystem::CreatePalette(const std::array<PaletteEntry, 256>& entries,
                                    std::shared_ptr<Soft3DPalette>& out) {
  out.reset();
  if (const int32_t r = mFaults->Check(Soft3DCall::kCreatePalette); r != 0) return r;
  out = std::make_shared<Soft3DPalette>();
  out->mEntries = entries;
  return 0;
}

}  // namespace platform
