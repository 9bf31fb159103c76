/*
 * Sets up a 3D display that runs headless on a software 3D system, together with fakes for the
 * services it asks for. D3DFixture joins presenter, services, 3D system, device and driver; a test
 * adjusts settings on it, calls Start3D, draws through Screen or D3D and reads results back with
 * Pixel. Settings, messages and demo values passed to the fake services land in public members,
 * where a test can inspect or preset them. The free helpers make images on the fixture's driver
 * and turn recorded draws back into vertices.
 */
#pragma once

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../display/display_fixture.h"
#include "platform/soft3d/Soft3DSystem.h"
#include "platform/window/DisplayDevice.h"
#include "platform/window/Presenter.h"
#include "render/d3d/D3DInterface.h"
#include "render/d3d/D3DTester.h"
#include "render/display/DDImage.h"
#include "render/display/DDInterface.h"
#include "render/display/DisplayServices.h"
#include "render/image/ImageServices.h"

namespace Orvo::test {

// Settings values kept in memory: the hardware test's record and the
// strings the driver writes.
struct FakeRecordStore {
  std::map<std::string, uint32_t> mDwords;
  std::map<std::string, std::vector<uint8_t>> mBinaries;
  std::map<std::string, std::string> mStrings;
  int32_t mWrites = 0;
};

// Reads and writes a store it does not own, so a record can be closed and opened again without
// losing values. A read that fails leaves the output argument untouched.
class FakeRecord : public HardwareTestRecord {
 public:
  explicit FakeRecord(FakeRecordStore* store) : mStore(store) {}
  bool ReadDword(const std::string& name, uint32_t& value) override {
    auto it = mStore->mDwords.find(name);
    if (it == mStore->mDwords.end()) return false;
    value = it->second;
    return true;
  }
  bool ReadBinary(const std::string& name, std::vector<uint8_t>& value) override {
    auto it = mStore->mBinaries.find(name);
    if (it == mStore->mBinaries.end()) return false;
    value = it->second;
    return true;
  }
  bool ReadString(const std::string& name, std::string& value, size_t maxBytes) override {
    auto it = mStore->mStrings.find(name);
    // maxBytes counts the terminating null: a string of 7 characters needs 8, and with 7 the read
    // fails as if the name were missing.
    if (it == mStore->mStrings.end() || it->second.size() + 1 > maxBytes) return false;
    value = it->second;
    return true;
  }
  void WriteDword(const std::string& name, uint32_t value) override {
    mStore->mDwords[name] = value;
    ++mStore->mWrites;
  }
  void WriteBinary(const std::string& name, const std::vector<uint8_t>& value) override {
    mStore->mBinaries[name] = value;
    ++mStore->mWrites;
  }
  void WriteString(const std::string& name, const std::string& value) override {
    mStore->mStrings[name] = value;
    ++mStore->mWrites;
  }

 private:
  FakeRecordStore* mStore;
};

// The display tests' services, with the 3D path's choices, record and demo
// exchange.
class Fake3DServices : public FakeDisplayServices {
 public:
  bool IsTest3D() const override { return mTest3D; }
  bool IsAutoEnable3D() const override { return mAutoEnable3D; }
  void OnNewHardwareTestResult() override { ++mNewResults; }
  bool IsMinimized() const override { return mMinimized; }
  uint32_t GetMinVideoMemory() const override { return mMinVideo; }
  uint32_t GetRecommendedVideoMemory() const override { return mRecVideo; }
  bool WriteRegistryString(const std::string& name, const std::string& value) override {
    mSettings[name] = value;
    return true;
  }
  int32_t MessageBoxNarrow(const std::string& text, const std::string& caption, uint32_t) override {
    mMessages.push_back(caption + "|" + text);
    return 0;
  }
  std::unique_ptr<HardwareTestRecord> OpenHardwareTestRecord() override {
    if (!mHasRecordKey) return nullptr;
    return std::make_unique<FakeRecord>(&mRecord);
  }
  bool IsPlayingDemo() const override { return mPlaying; }
  // Recording appends each string; playback takes them back in the same order and gives an empty
  // string once the list has run out.
  void SyncDemoString(std::string& value) override {
    if (mPlaying) {
      value = mDemoStrings.empty() ? std::string() : mDemoStrings.front();
      if (!mDemoStrings.empty()) mDemoStrings.erase(mDemoStrings.begin());
    } else {
      mDemoStrings.push_back(value);
    }
  }
  // Holds a single value: recording overwrites it, and playback returns the last one as often as
  // it is asked.
  void SyncDemoBool(bool& value) override {
    if (mPlaying) value = mDemoBool;
    else mDemoBool = value;
  }

  bool mTest3D = false;
  bool mAutoEnable3D = false;
  bool mMinimized = false;
  uint32_t mMinVideo = 8;
  uint32_t mRecVideo = 16;
  int32_t mNewResults = 0;
  bool mHasRecordKey = true;
  FakeRecordStore mRecord;
  std::map<std::string, std::string> mSettings;
  std::vector<std::string> mMessages;
  bool mPlaying = false;
  std::vector<std::string> mDemoStrings;
  bool mDemoBool = false;
};

// A display whose 3D path is on, presenting headless. The 3D system is the
// fixture's own, so tests can change its settings before starting.
struct D3DFixture {
  explicit D3DFixture(const platform::SurfaceFormat& format = platform::SurfaceFormat::Xrgb8888(),
                      int32_t width = 64, int32_t height = 48) {
    platform::DisplayDeviceSettings settings;
    settings.mPrimaryFormat = format;
    device = std::make_unique<platform::DisplayDevice>(settings, &presenter);
    services.mWidth = width;
    services.mHeight = height;
    services.mDepth = static_cast<int32_t>(format.mBitCount);
    system.GetSettings().mIdentity = platform::DefaultAdapterIdentity();
    driver = std::make_unique<DDInterface>(&services, device.get());
    driver->Set3DSystem(&system);
  }
  // These globals outlive the fixture, so they are reset here lest one test's error or texture
  // limits carry over into the next.
  ~D3DFixture() {
    gLast3DError.clear();
    gD3DRenderTargetFailed = false;
    ResetTextureLimits();
    gTextureFormats = 0;
  }

  // Started with the 3D path on (no hardware test).
  DisplayResult Start3D() {
    // The path has to be chosen before the start, which is when the 3D set-up runs and can fail.
    driver->Set3DPath(true);
    return driver->StartDisplay(nullptr, true);
  }
  DDImage* Screen() const { return driver->GetScreenImage(); }
  D3DInterface* D3D() const { return driver->GetD3D(); }
  // Masks off the top byte. On a 16-bit display the value is the raw 565 word, not expanded to 24
  // bits.
  uint32_t Pixel(int32_t x, int32_t y) const { return driver->GetDrawSurface()->ReadPixel(x, y) & 0xFFFFFFu; }

  // Members are destroyed in reverse order, so the driver and the device go before the system,
  // services and presenter they were given pointers to.
  platform::PresenterHeadless presenter;
  Fake3DServices services;
  platform::Soft3DSystem system;
  std::unique_ptr<platform::DisplayDevice> device;
  std::unique_ptr<DDInterface> driver;
};

// A display image of one colour (or pattern) made on the fixture's driver.
inline std::unique_ptr<DDImage> MakeImage(D3DFixture& f, int32_t w, int32_t h, uint32_t argb) {
  // The image gets a raw pointer to the driver, so declare it after the fixture to have it
  // destroyed first.
  auto image = std::make_unique<DDImage>(f.driver.get());
  std::vector<uint32_t> bits(static_cast<size_t>(w) * static_cast<size_t>(h), argb);
  image->SetBits(bits.data(), w, h, true);
  return image;
}

template <typename Pixel>
std::unique_ptr<DDImage> MakePatternImage(D3DFixture& f, int32_t w, int32_t h, Pixel pixel) {
  auto image = std::make_unique<DDImage>(f.driver.get());
  std::vector<uint32_t> bits;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) bits.push_back(pixel(x, y));
  image->SetBits(bits.data(), w, h, true);
  return image;
}

// Decodes recorded vertices of the 32-byte format.
inline std::vector<TLVertex> RecordedVertices(const platform::DrawRecord& record) {
  // For another vertex format the result still has mCount entries, but value-initialised ones, so
  // the size alone does not show that anything was decoded.
  std::vector<TLVertex> out(record.mCount);
  if (record.mFvf == platform::kFvfTLVertex && record.mCount > 0)
    std::memcpy(static_cast<void*>(out.data()), record.mWords.data(), sizeof(TLVertex) * record.mCount);
  return out;
}

}  // namespace Orvo::test
