#include "platform/gl/GlSystem.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <bit>
#include <ctime>

#include "platform/gl/GlDevice.h"
#include "platform/system/ProcessMemory.h"
#include "platform/window/WindowSdl.h"
#include "platform/window/x11/X11WindowSize.h"

namespace platform {

namespace {

// A context of the given kind; null when the driver has none.
SDL_GLContext MakeContext(SDL_Window* window, bool es) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 1);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
  SDL_GLContext context = SDL_GL_CreateContext(window);
  SDL_GL_ResetAttributes();
  return context;
}

}  // namespace

std::unique_ptr<GlSystem> GlSystem::Create(Window* window, std::string& error) {
  auto* sdl = dynamic_cast<WindowSdl*>(window);
  if (sdl == nullptr || sdl->GetSdlWindow() == nullptr) {
    error = "the main window is not an SDL window";
    return nullptr;
  }
  std::unique_ptr<GlSystem> system(new GlSystem());
  if (!system->Start(sdl->GetSdlWindow(), window, error)) return nullptr;
  return system;
}

std::unique_ptr<GlSystem> GlSystem::CreateOn(SDL_Window* window, std::string& error) {
  if (window == nullptr) {
    error = "no window";
    return nullptr;
  }
  std::unique_ptr<GlSystem> system(new GlSystem());
  if (!system->Start(window, nullptr, error)) return nullptr;
  return system;
}

bool GlSystem::Start(SDL_Window* window, Window* owner, std::string& error) {
  mWindow = window;
  mOwner = owner;
  if ((SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) == 0) {
    error = std::string("the window has no OpenGL surface (video driver ") +
            (SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "none") + ")";
    return false;
  }
  SDL_GLContext previous = SDL_GL_GetCurrentContext();
  mContext = MakeContext(window, false);
  if (mContext == nullptr) {
    error = SDL_GetError();
    mContext = MakeContext(window, true);
    mEs = mContext != nullptr;
  }
  if (mContext == nullptr) {
    error = "no OpenGL context: " + error;
    return false;
  }
  std::string missing;
  if (!mGl.Load(missing)) {
    error = "the OpenGL driver lacks " + missing;
    SDL_GL_DeleteContext(mContext);
    mContext = nullptr;
    if (previous != nullptr) SDL_GL_MakeCurrent(window, previous);
    return false;
  }
  const auto text = [&](GLenum name) {
    const auto* s = reinterpret_cast<const char*>(mGl.GetString(name));
    return std::string(s != nullptr ? s : "");
  };
  mRendererName = text(GL_RENDERER);
  mRenderer = std::make_unique<GlRenderer>(mGl, mEs);
  mRenderer->SetUse([this] { return Use(); });
  if (!mRenderer->Init(error)) {
    mRenderer.reset();
    SDL_GL_DeleteContext(mContext);
    mContext = nullptr;
    return false;
  }
  // The driver file is the library that serves the context's calls; its
  // date tells the hardware test how old the driver is.
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(mGl.GetString), &info) != 0 && info.dli_fname != nullptr)
    GetSettings().mIdentity.mDriver = info.dli_fname;
  GetSettings().mIdentity.mDescription = text(GL_VENDOR) + " " + mRendererName + " " + text(GL_VERSION);
  // The adapter is known by its name: a record of an earlier test stays
  // valid as long as the same driver draws.
  uint64_t hash = 1469598103934665603ull;
  for (char c : GetSettings().mIdentity.mDescription) hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
  for (size_t i = 0; i < 16; ++i) GetSettings().mIdentity.mGuid[i] = static_cast<uint8_t>(hash >> ((i % 8) * 8)) ^ 0x61;
  const int32_t max = std::min(mRenderer->GetMaxTextureSize(), 2048);
  GetSettings().mCaps.mMaxTextureWidth = max;
  GetSettings().mCaps.mMaxTextureHeight = max;
  SDL_AddEventWatch(&GlSystem::WatchEvent, this);
  // The driver's libraries are all loaded once a context exists.
  PinLoadedLibraries();
  KeepFreedMemory();
  return true;
}

// A window the display uncovered has lost what it showed: the next present
// draws and swaps again.
int GlSystem::WatchEvent(void* system, SDL_Event* event) {
  auto* self = static_cast<GlSystem*>(system);
  if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_EXPOSED &&
      event->window.windowID == SDL_GetWindowID(self->mWindow) && self->mRenderer != nullptr)
    self->mRenderer->ForgetShown();
  return 0;
}

GlSystem::~GlSystem() {
  if (mContext == nullptr) return;
  SDL_DelEventWatch(&GlSystem::WatchEvent, this);
  if (!mLost) Use();
  mRenderer.reset();
  if (!mLost) SDL_GL_DeleteContext(mContext);
}

bool GlSystem::IsLost() const {
  if (mLost) return true;
  // A window that changed under the context (a mode change made another).
  if (mOwner != nullptr) {
    auto* sdl = dynamic_cast<WindowSdl*>(mOwner);
    if (sdl == nullptr || sdl->GetSdlWindow() != mWindow) mLost = true;
  }
  if (!mLost && mGl.GetGraphicsResetStatus != nullptr && Use() && mGl.GetGraphicsResetStatus() != GL_NO_ERROR)
    mLost = true;
  if (mLost && mRenderer != nullptr) mRenderer->SetLost();
  return mLost;
}

void GlSystem::SimulateLoss() {
  if (mLost) return;
  Use();
  mRenderer->Flush();
  mLost = true;
  mRenderer->SetLost();
}

bool GlSystem::Use() const {
  if (mLost || mContext == nullptr) return false;
  if (SDL_GL_GetCurrentContext() != mContext) return SDL_GL_MakeCurrent(mWindow, mContext) == 0;
  return true;
}

int32_t GlSystem::CreateDevice(const SurfacePtr& target, std::unique_ptr<Device3D>& out) {
  out.reset();
  if (const int32_t r = GetFaults().Check(Soft3DCall::kCreateDevice); r != 0) return r;
  if (target == nullptr || target->GetFormat().mBitCount < 8) return kDisplayInvalidPixelFormat;
  if (IsLost() || !Use()) return kDisplaySurfaceLost;
  if (!mRenderer->AddTarget(target)) return kDisplayInvalidPixelFormat;
  out = std::make_unique<GlDevice>(GetSettings(), FaultsPtr(), target, *mRenderer);
  return 0;
}

int32_t GlSystem::Present(const SurfacePtr& frame, const SurfaceRect& source, bool vsync) {
  if (IsLost() || !Use()) return kDisplaySurfaceLost;
  // The window is on its way to another size: a frame now would be laid out
  // for a size it has only in passing.
  if (mOwner != nullptr && mOwner->FramesHeld()) return kDisplayOk;
  const int32_t interval = vsync ? 1 : 0;
  if (interval != mSwapInterval) {
    SDL_GL_SetSwapInterval(interval);
    mSwapInterval = interval;
  }
  // Laid out for the size the window has now, whatever SDL last heard.
  AdoptX11WindowSize(mWindow);
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(mWindow, &w, &h);
  if (frame == nullptr || !mRenderer->AddTarget(frame)) return kDisplayInvalidParams;
  // Nothing drew into the frame since the window showed it: no quad, no swap.
  if (mRenderer->IsShown(*frame, source, w, h)) {
    mRenderer->Sweep();
    return IsLost() ? kDisplaySurfaceLost : kDisplayOk;
  }
  if (!mRenderer->Present(*frame, source, w, h)) return kDisplayInvalidParams;
  ++mSwaps;
  if (mMeasureSwap) {
    timespec before{}, after{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &before);
    SDL_GL_SwapWindow(mWindow);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &after);
    mSwapSeconds += static_cast<double>(after.tv_sec - before.tv_sec) +
                    static_cast<double>(after.tv_nsec - before.tv_nsec) * 1e-9;
  } else {
    SDL_GL_SwapWindow(mWindow);
  }
  mRenderer->Sweep();
  return IsLost() ? kDisplaySurfaceLost : kDisplayOk;
}

}  // namespace platform
