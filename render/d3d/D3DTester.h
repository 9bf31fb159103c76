#pragma once

// The hardware acceleration test: before the display driver turns the 3D
// path on it checks the adapter's video memory and name, draws textured
// squares in four blend modes and one clipping case on a device of its own,
// reads the pixels back and compares them with the expected colours. A passed
// test is remembered in the settings so that it is not repeated for the same
// adapter and requirements. The results pass through demo recording and
// playback.

#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "platform/window/DisplayDevice.h"
#include "platform/device3d/System3D.h"

namespace Orvo {

class DisplayServices;
class HardwareTestRecord;

// 32-bit ARGB pixels, row-major.
class D3DTestImage {
 public:
  D3DTestImage() { Create(64, 64); }
  virtual ~D3DTestImage() = default;
  // Contents undefined; no pixels unless both sizes are above 0.
  void Create(int32_t height, int32_t width);
  uint32_t* GetBits() { return mBits.get(); }
  const uint32_t* GetBits() const { return mBits.get(); }
  int32_t GetWidth() const { return mWidth; }
  int32_t GetHeight() const { return mHeight; }
  void Fill(uint32_t argb);
  uint32_t At(int32_t x, int32_t y) const {
    return mBits[static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x)];
  }

 private:
  std::unique_ptr<uint32_t[]> mBits;
  int32_t mWidth = 0;
  int32_t mHeight = 0;
};

class D3DTester {
 public:
  // One failed device call: "DXError - step: error name".
  class TestException : public std::exception {
   public:
    explicit TestException(std::string message) : mMessage(std::move(message)) {}
    const char* what() const noexcept override { return mMessage.c_str(); }
    const std::string& GetMessage() const { return mMessage; }

   private:
    std::string mMessage;
  };

  D3DTester() = default;
  D3DTester(const D3DTester&) = delete;
  D3DTester& operator=(const D3DTester&) = delete;
  virtual ~D3DTester();

  // Thresholds in MB.
  void SetVideoMemoryRequirements(uint32_t minimum, uint32_t recommended);
  // The display device (null: there is none to test) and the 3D system of
  // the adapter; the services keep the cached record and the demo stream.
  void Run(platform::DisplayDevice* display, platform::System3D* system, void* window, DisplayServices* services);

  const std::string& GetFailureReason() const { return mFailure; }
  const std::string& GetWarning() const { return mWarning; }
  bool IsNewResult() const { return mNewResult; }
  int32_t GetDriverYear() const { return mDriverYear; }

  // Squared distance over red, green and blue; a pixel is wrong above 768.
  static uint32_t ColorDistance(uint32_t a, uint32_t b);
  // The card lists "vhwb.dat" and "vhw.dat" in the current folder, else the
  // driver's year and well-known names.
  bool IsCardSupported(const std::string& description) const;
  void SetDriverYear(int32_t year) { mDriverYear = year; }
  // Megabytes of video memory: the display's plus the screen's size.
  static uint32_t VideoMemoryMegabytes(const platform::DisplayDevice& display);

 private:
  bool Init(platform::DisplayDevice* display, platform::System3D* system, void* window);
  void RunTests();
  bool ReadCachedRecord();
  void WriteCachedRecord();
  void Release();
  void CheckDx(int32_t result, const char* step);
  bool Fail(const std::string& text);
  bool Warn(const std::string& text);

  struct BlendTest;
  bool RunTest(const BlendTest& test);
  void DrawImage(const D3DTestImage& image, uint32_t color, int32_t x, int32_t y);
  void ReadBack();
  bool CheckUniform(uint32_t expected, const char* failure, const char* warning);
  bool CheckStripes();

  platform::DisplayDevice* mDisplay = nullptr;
  platform::System3D* mSystem = nullptr;
  platform::SurfacePtr mRenderSurface;
  platform::Soft3DTexturePtr mTexture1;
  platform::Soft3DTexturePtr mTexture2;
  std::unique_ptr<platform::Device3D> mDevice;
  std::unique_ptr<HardwareTestRecord> mRecord;
  DisplayServices* mServices = nullptr;
  std::array<uint8_t, 16> mDisplayGuid{};
  std::string mDriverName;
  std::string mDescription;
  D3DTestImage mReadBack;
  std::string mFailure;
  std::string mWarning;
  uint32_t mMinVideoMemory = 0;
  uint32_t mRecVideoMemory = 0;
  bool mWriteRecord = false;
  bool mNewResult = false;
  int32_t mDriverYear = 0;
  bool m32BitTextures = true;
};

}  // namespace Orvo
