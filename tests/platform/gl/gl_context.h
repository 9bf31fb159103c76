#pragma once

// The OpenGL context the gl tests draw with: one hidden SDL window with an
// OpenGL surface for the whole test program. Where none can be made the
// tests fail and say why; they need a display with OpenGL (xvfb-run with
// Mesa's llvmpipe in CI).

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/gl/GlSystem.h"

namespace Orvo::test {

struct GlTestContext {
  SDL_Window* mWindow = nullptr;
  std::unique_ptr<platform::GlSystem> mSystem;
  std::string mError;

  // A new system on the test window (the window stays for the program).
  static std::unique_ptr<platform::GlSystem> Make(std::string& error) {
    static SDL_Window* window = nullptr;
    static std::string windowError;
    if (window == nullptr && windowError.empty()) {
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        windowError = std::string("SDL has no video: ") + SDL_GetError();
      } else {
        window = SDL_CreateWindow("gl test", 0, 0, 320, 240, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        if (window == nullptr) windowError = std::string("no OpenGL window: ") + SDL_GetError();
      }
    }
    if (window == nullptr) {
      error = windowError;
      return nullptr;
    }
    return platform::GlSystem::CreateOn(window, error);
  }
};

inline std::string NoGlMessage(const std::string& error) {
  const char* driver = SDL_GetCurrentVideoDriver();
  return "No OpenGL context could be made (" + error + ", SDL video driver " + (driver != nullptr ? driver : "none") +
         "). The gl tests need a display with OpenGL: ./test.sh runs them under xvfb-run with Mesa's llvmpipe "
         "(libgl1-mesa-dri).";
}

}  // namespace Orvo::test
