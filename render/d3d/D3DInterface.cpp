// The 3D device's set-up, the scene and the textures of images.

#include "render/d3d/D3DInterface.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

#include "platform/soft3d/Soft3DTypes.h"
#include "render/display/DDImage.h"
#include "render/display/DDInterface.h"
#include "render/display/DisplayServices.h"
#include "render/image/memory/MemoryImage.h"

namespace Orvo {

// Set when BeginScene can't make the draw surface the render target, and cleared by the next
// BeginScene that can.
bool gD3DRenderTargetFailed = false;

namespace {

// May be null, in which case CheckD3DResult keeps the error text in gLast3DError alone.
DisplayServices* gErrorServices = nullptr;

using platform::RenderState;
using platform::StageState;

// Texture creation for the grids, through the interface's device.
class DeviceTextureFactory : public TextureFactory {
 public:
  // Both pointers are borrowed. EnsureTextures builds a factory on the stack for a single grid
  // update, so it doesn't outlive the device.
  DeviceTextureFactory(platform::System3D* system, platform::Device3D* device)
      : mSystem(system), mDevice(device) {}

  platform::Soft3DTexturePtr CreateTextureSurface(int32_t width, int32_t height, TextureFormat format) override {
    // Stage 0 is unbound before a texture is created. If even that fails, the caller gets null and
    // no creation is tried.
    if (CheckD3DResult(mDevice->SetTexture(0, nullptr), "SetTexture NULL")) return nullptr;
    platform::Soft3DTexturePtr texture;
    // A failed creation is reported by the null result only and leaves gLast3DError as it was.
    if (mSystem->CreateTexture(width, height, MakeTexturePixelFormat(format), texture) < 0) return nullptr;
    return texture;
  }
  std::shared_ptr<platform::Soft3DPalette> CreatePalette(
      const std::array<platform::PaletteEntry, 256>& entries) override {
    std::shared_ptr<platform::Soft3DPalette> palette;
    if (mSystem->CreatePalette(entries, palette) < 0) return nullptr;
    return palette;
  }

 private:
  platform::System3D* mSystem;
  platform::Device3D* mDevice;
};

// The display's own images first: an exact type test is one pointer
// comparison, where the cast walks the class tree comparing type names.
MemoryImage* MemoryOf(Image* image) {
  // The null test must come first, since typeid of a dereferenced null pointer throws. Classes
  // derived from DDImage fail the exact match and go on to AsMemoryImage.
  if (image != nullptr && typeid(*image) == typeid(DDImage)) return static_cast<DDImage*>(image);
  return AsMemoryImage(image);
}

}  // namespace

void SetD3DErrorServices(DisplayServices* services) { gErrorServices = services; }

DisplayServices* GetD3DErrorServices() { return gErrorServices; }

// Returns true on failure, so callers can write "if (CheckD3DResult(...)) return false". Zero and
// positive results count as success and leave the earlier error text alone.
bool CheckD3DResult(int32_t result, const char* step) {
  if (result >= 0) return false;
  gLast3DError = std::string(step) + ": " + platform::Soft3DResultText(result);
  if (gErrorServices != nullptr) gErrorServices->WriteRegistryString("Test3D\\RuntimeError", gLast3DError);
  return true;
}

D3DInterface::D3DInterface() { ResetTextureLimits(); }

D3DInterface::~D3DInterface() { ReleaseAllTextures(); }

// Can be called again: the old textures and device are released before the new driver's values are
// taken. On failure gLast3DError says which step stopped it, as it was cleared at the start.
bool D3DInterface::Init(DDInterface* driver) {
  gLast3DError.clear();
  ReleaseAllTextures();
  mDriver = driver;
  mSystem = driver->Get3DSystem();
  mWindow = driver->GetWindow();
  mDrawWidth = driver->GetDrawWidth();
  mDrawHeight = driver->GetDrawHeight();
  if (mSystem == nullptr) {
    gLast3DError = driver->Get3DSystemError().empty() ? "no 3D system" : driver->Get3DSystemError();
    return false;
  }
  if (CheckD3DResult(mSystem->GetFaults().Check(platform::Soft3DCall::kQuerySurface), "Query DrawSurface"))
    return false;
  mDrawSurface = driver->GetDrawSurfacePtr();
  if (mDrawSurface == nullptr) {
    // Called only to record the error text, as there is no result code from a missing surface.
    CheckD3DResult(platform::kDisplayGenericError, "Query DrawSurface");
    return false;
  }
  return CreateDevice();
}

// Creates the device on the draw surface, then sets the global texture limits and formats from
// what it reports. Needs mSystem, mDrawSurface and the draw size, which Init fills in first.
bool D3DInterface::CreateDevice() {
  if (CheckD3DResult(mSystem->QueryInterface(), "QueryInterface IID_IDirect3D7")) return false;
  if (CheckD3DResult(mSystem->CreateDevice(mDrawSurface, mDevice), "CreateDevice IID_IDirect3DHALDevice")) {
    mDevice.reset();
    return false;
  }
  platform::Soft3DCaps caps;
  if (CheckD3DResult(mDevice->GetCaps(caps), "")) {
    mDevice.reset();
    return false;
  }
  // A maximum width of zero is taken as no limits reported, so the defaults are used instead of
  // clamping to zero.
  if (caps.mMaxTextureWidth == 0) {
    ResetTextureLimits();
  } else {
    // Sizes are held between 1 and 1024: a reported maximum of 4096 becomes 1024, while 256 stays
    // 256.
    gMaxTextureWidth = std::min(caps.mMaxTextureWidth, 1024);
    gMaxTextureHeight = std::min(caps.mMaxTextureHeight, 1024);
    gMinTextureWidth = std::max(caps.mMinTextureWidth, 1);
    gMinTextureHeight = std::max(caps.mMinTextureHeight, 1);
    // An aspect of zero means no limit here, and 65536 is too large to restrict sizes of at most
    // 1024.
    gMaxTextureAspect = caps.mMaxTextureAspect == 0 ? 65536 : caps.mMaxTextureAspect;
  }
  gTextureFormats = 0;
  std::vector<platform::TexturePixelFormat> formats;
  mDevice->EnumTextureFormats(formats);
  for (const auto& f : formats) gTextureFormats |= ClassifyTexturePixelFormat(f);
  // Palette textures are used only if palette entries can carry alpha. ReadBackTextures relies on
  // this when it takes alpha from an entry's flags.
  if (!caps.mAlphaPalette) gTextureFormats &= ~kTexturePalette8;
  // Negative sizes are raised to zero before the cast, because -1 would turn into 4294967295 as
  // unsigned.
  mViewport = platform::Viewport{0, 0, static_cast<uint32_t>(std::max(mDrawWidth, 0)),
                                 static_cast<uint32_t>(std::max(mDrawHeight, 0)), -100.0f, 100.0f};
  mDevice->SetViewport(mViewport);
  mDevice->Clear(0xFF000000u, 1.0f, 0);
  return true;
}

// Opens a scene, or joins the one already open, so callers may ask before each draw. The minimized
// test comes first and refuses even while a scene is open.
bool D3DInterface::BeginScene() {
  if (mDriver != nullptr && mDriver->GetServices() != nullptr && mDriver->GetServices()->IsMinimized()) return false;
  if (mInScene) return true;
  if (mDevice == nullptr) return false;
  if (mDevice->SetRenderTarget(mDrawSurface) < 0) {
    gD3DRenderTargetFailed = true;
    return false;
  }
  gD3DRenderTargetFailed = false;
  mDevice->BeginScene();
  // The states are set afresh for each new scene, so changes made by earlier drawing don't carry
  // over. Blending is by source alpha, and with depth and culling off the draw order decides what
  // is on top and either winding shows.
  mDevice->SetRenderState(RenderState::kAlphaBlendEnable, 1);
  mDevice->SetRenderState(RenderState::kSrcBlend, platform::kBlendSrcAlpha);
  mDevice->SetRenderState(RenderState::kDestBlend, platform::kBlendInvSrcAlpha);
  mDevice->SetRenderState(RenderState::kLighting, 0);
  mDevice->SetRenderState(RenderState::kDitherEnable, 0);
  mDevice->SetRenderState(RenderState::kSpecularEnable, 0);
  mDevice->SetRenderState(RenderState::kZWriteEnable, 0);
  mDevice->SetRenderState(RenderState::kZEnable, 0);
  mDevice->SetRenderState(RenderState::kCullMode, platform::kCullNone);
  mDevice->SetTextureStageState(0, StageState::kAlphaOp, platform::kOpModulate);
  mDevice->SetTextureStageState(0, StageState::kAddressU, platform::kAddressClamp);
  mDevice->SetTextureStageState(0, StageState::kAddressV, platform::kAddressClamp);
  mDevice->SetTextureStageState(0, StageState::kMinFilter, platform::kFilterLinear);
  mDevice->SetTextureStageState(0, StageState::kMagFilter, platform::kFilterLinear);
  mDevice->SetTextureStageState(0, StageState::kMipFilter, platform::kMipPoint);
  mDevice->SetTextureStageState(1, StageState::kColorArg1, platform::kArgTexture);
  mDevice->SetTextureStageState(1, StageState::kColorArg2, platform::kArgCurrent);
  // Stage 1 has its arguments and filters prepared but stays disabled, so drawing starts with
  // stage 0 alone.
  mDevice->SetTextureStageState(1, StageState::kColorOp, platform::kOpDisable);
  mDevice->SetTextureStageState(1, StageState::kAlphaOp, platform::kOpDisable);
  mDevice->SetTextureStageState(1, StageState::kAddressU, platform::kAddressWrap);
  mDevice->SetTextureStageState(1, StageState::kAddressV, platform::kAddressWrap);
  mDevice->SetTextureStageState(1, StageState::kMinFilter, platform::kFilterLinear);
  mDevice->SetTextureStageState(1, StageState::kMagFilter, platform::kFilterLinear);
  mDevice->SetTextureStageState(1, StageState::kMipFilter, platform::kMipPoint);
  mInScene = true;
  return true;
}

// Does nothing without an open scene, which lets ReleaseAllTextures call it unconditionally.
// Closing a scene also clears the last error text.
void D3DInterface::EndScene() {
  if (!mInScene) return;
  if (mDevice != nullptr) mDevice->EndScene();
  mInScene = false;
  gLast3DError.clear();
}

// Brings the image's texture grid up to date, creating it on first use. False means there is no
// device or the grid ended up without a texture format.
bool D3DInterface::EnsureTextures(MemoryImage* image) {
  if (image == nullptr || mDevice == nullptr) return false;
  TextureGrid* grid = image->GetTextureData();
  const bool created = grid == nullptr;
  if (created) {
    grid = new TextureGrid();
    image->SetTextureData(grid);
    // The set records which images hold grids, so that ReleaseAllTextures can find them when the
    // device goes. The driver's lock guards the insertion.
    platform::ScopedLock lock(mDriver->GetLock());
    mTexturedImages.insert(image);
  }
  const bool purge = image->GetPurgeBitsOption();
  DeviceTextureFactory factory(mSystem, mDevice.get());
  grid->Update(image, factory);
  // The bits may go only after Update has read them into the textures, and only on the grid's
  // first creation.
  if (created && purge) image->PurgeBits();
  return grid->mFormat != kTextureNone;
}

// Copies the textures back into the image's 32-bit pixels, piece by piece.
bool D3DInterface::ReadBackTextures(MemoryImage* image) {
  const TextureGrid* grid = image != nullptr ? image->GetTextureData() : nullptr;
  // The counters must match: a grid made from an older state of the image would overwrite newer
  // pixels.
  if (grid == nullptr || grid->mChangeCounter != image->GetChangeCounter()) return false;
  uint32_t* bits = image->PeekBits();
  if (bits == nullptr || grid->mFormat == kTextureNone) return false;
  const int32_t width = image->GetWidth(), height = image->GetHeight();
  int32_t row = 0;
  for (int32_t y = 0; y < height && row < grid->mRows; y += grid->mPieceHeight, ++row) {
    int32_t column = 0;
    for (int32_t x = 0; x < width && column < grid->mColumns; x += grid->mPieceWidth, ++column) {
      const TexturePiece* piece = grid->PieceAt(row, column);
      if (piece == nullptr || piece->mTexture == nullptr) return false;
      platform::TextureLock lock;
      if (CheckD3DResult(piece->mTexture->Lock(lock), "Lock Texture")) return false;
      // Edge pieces can be larger than what is left of the image. With a width of 300 and pieces
      // of 256, the second column starts at x 256 and copies 44 pixels.
      const int32_t cw = std::min({piece->mWidth, width - x, lock.mWidth});
      const int32_t ch = std::min({piece->mHeight, height - y, lock.mHeight});
      for (int32_t r = 0; r < ch; ++r) {
        // Texture rows are mPitch bytes apart, which can be more than the pixels take, while the
        // image's rows are packed at its width.
        const uint8_t* in = lock.mBits + static_cast<size_t>(r) * static_cast<size_t>(lock.mPitch);
        uint32_t* out = bits + static_cast<size_t>(y + r) * static_cast<size_t>(width) + static_cast<size_t>(x);
        for (int32_t c = 0; c < cw; ++c) {
          uint32_t v = 0;
          switch (grid->mFormat) {
            case kTextureA8R8G8B8: std::memcpy(&v, in + static_cast<size_t>(c) * 4, 4); break;
            case kTextureA4R4G4B4: {
              uint16_t t;
              std::memcpy(&t, in + static_cast<size_t>(c) * 2, 2);
              v = 0xFF000000u | ((((t >> 8) & 15u) * 16u) << 16) | ((((t >> 4) & 15u) * 16u) << 8) | ((t & 15u) * 16u);
              break;
            }
            case kTextureR5G6B5: {
              uint16_t t;
              std::memcpy(&t, in + static_cast<size_t>(c) * 2, 2);
              // Each channel is scaled by a shift's worth and the low bits stay zero, so 0xFFFF
              // reads back as 0xFFF8FCF8, not as full white. Alpha is set to opaque, as the format
              // has none.
              v = 0xFF000000u | ((((t >> 11) & 31u) * 8u) << 16) | ((((t >> 5) & 63u) * 4u) << 8) | ((t & 31u) * 8u);
              break;
            }
            case kTexturePalette8: {
              const platform::Soft3DPalette* palette = piece->mTexture->GetPalette();
              if (palette != nullptr) {
                const platform::PaletteEntry& e = palette->mEntries[in[c]];
                v = (uint32_t{e.mFlags} << 24) | (uint32_t{e.mRed} << 16) | (uint32_t{e.mGreen} << 8) | e.mBlue;
              }
              break;
            }
            default: break;
          }
          out[c] = v;
        }
      }
      CheckD3DResult(piece->mTexture->Unlock(), "Texture Unlock");
    }
  }
  return true;
}

// Takes the image out of the set as well as deleting its grid, so ReleaseAllTextures won't touch
// it later. The lock comes from the driver, so before Init the set is changed without it.
void D3DInterface::ReleaseImageTextures(MemoryImage* image) {
  if (image == nullptr) return;
  if (TextureGrid* grid = image->GetTextureData(); grid != nullptr) {
    image->SetTextureData(nullptr);
    delete grid;
  }
  if (mDriver != nullptr) {
    platform::ScopedLock lock(mDriver->GetLock());
    mTexturedImages.erase(image);
  } else {
    mTexturedImages.erase(image);
  }
}

void D3DInterface::ReleaseAllTextures() {
  // The scene is closed while the device still exists. The grids go next, then the device and the
  // surface reference.
  EndScene();
  for (MemoryImage* image : mTexturedImages) {
    delete image->GetTextureData();
    // With the pointer cleared, the next EnsureTextures sees no grid and builds a new one on the
    // new device.
    image->SetTextureData(nullptr);
  }
  mTexturedImages.clear();
  mDevice.reset();
  mDrawSurface.reset();
}

// Gives null for an image with no memory behind it or no usable textures. The grid still belongs
// to the image, so callers must not delete it.
TextureGrid* D3DInterface::TexturesOf(Image* image) {
  auto* memory = MemoryOf(image);
  if (memory == nullptr || !EnsureTextures(memory)) return nullptr;
  return memory->GetTextureData();
}

}  // namespace Orvo
