#pragma once

// The 3D system on the graphics card: an OpenGL context (2.1, else ES 2) on
// the main window's SDL window, the renderer that batches for it, devices
// that draw into display surfaces through it, and the present of finished
// frames by a buffer swap. Textures, palettes, settings and injected faults
// are those of the software system (a texture's memory is the copy a lock
// reads back; the card holds a copy of each).
//
// A context can be lost: the driver resets it, or the window it was made on
// is replaced. The system then draws nothing, its present answers
// kDisplaySurfaceLost, and the display makes a new system when it starts
// again.

#include <memory>
#include <string>

#include "platform/device3d/System3D.h"
#include "platform/gl/GlFunctions.h"
#include "platform/gl/GlRenderer.h"
#include "platform/soft3d/Soft3DSystem.h"

struct SDL_Window;
union SDL_Event;

namespace platform {

class Window;

class GlSystem : public Soft3DSystem {
 public:
  // Null with the reason when no OpenGL context can be made on the window.
  static std::unique_ptr<GlSystem> Create(Window* window, std::string& error);
  // The same on an SDL window of the caller's (tests, benchmarks).
  static std::unique_ptr<GlSystem> CreateOn(SDL_Window* window, std::string& error);
  ~GlSystem() override;

  const char* GetKind() const override { return "opengl"; }
  int32_t CreateDevice(const SurfacePtr& target, std::unique_ptr<Device3D>& out) override;

  bool PresentsFrames() const override { return true; }
  int32_t Present(const SurfacePtr& frame, const SurfaceRect& source, bool vsync) override;
  bool IsLost() const override;

  // What the driver calls itself ("llvmpipe ...").
  const std::string& GetRendererName() const { return mRendererName; }
  bool IsEs() const { return mEs; }
  GlRenderer& GetRenderer() { return *mRenderer; }
  const GlFunctions& GetFunctions() const { return mGl; }
  // Tests: behave as after a driver reset.
  void SimulateLoss();
  // Benchmarks: the calling thread's CPU time spent in buffer swaps since
  // measuring was switched on (the driver's copy of the frame to the window).
  void MeasureSwaps(bool on) { mMeasureSwap = on; mSwapSeconds = 0; }
  double GetSwapSeconds() const { return mSwapSeconds; }
  // Frames sent to the window; a present of a frame the window shows
  // already sends none.
  uint64_t GetSwaps() const { return mSwaps; }

 private:
  GlSystem() : Soft3DSystem(Soft3DSettings{}) {}
  bool Start(SDL_Window* window, Window* owner, std::string& error);
  // The context is current on this thread; false when it is lost.
  bool Use() const;
  static int WatchEvent(void* system, SDL_Event* event);

  SDL_Window* mWindow = nullptr;
  Window* mOwner = nullptr;  // the main window the context was made for, if any
  void* mContext = nullptr;
  bool mEs = false;
  mutable bool mLost = false;
  int32_t mSwapInterval = -1;
  bool mMeasureSwap = false;
  double mSwapSeconds = 0;
  uint64_t mSwaps = 0;
  GlFunctions mGl;
  std::unique_ptr<GlRenderer> mRenderer;
  std::string mRendererName;
};

}  // namespace platform
