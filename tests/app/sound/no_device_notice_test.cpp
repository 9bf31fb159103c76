// Without a sound device the audio layers' own complaints (dozens of raw
// lines from the machine's sound library) stay off the terminal: the program
// says once, in one line, that it runs without sound, and a developer who
// asks for the debug output gets the raw lines there.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "app/sound/AppSoundServices.h"

namespace Orvo {
namespace no_device_notice {

constexpr const char* kNotice = "No sound device found: the game runs without sound.\n";

// Sets an environment variable for one scope ("" unsets it).
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : mName(name) {
    const char* previous = getenv(name);
    mHad = previous != nullptr;
    if (mHad) mPrevious = previous;
    if (*value != '\0') {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (mHad) {
      setenv(mName, mPrevious.c_str(), 1);
    } else {
      unsetenv(mName);
    }
  }

 private:
  const char* mName;
  bool mHad = false;
  std::string mPrevious;
};

// What starting and stopping the sound wrote to the terminal.
std::string StartAndStopSound() {
  ::testing::internal::CaptureStderr();
  {
    AppSoundServices services;
    services.StartSound(false, false);
  }
  return ::testing::internal::GetCapturedStderr();
}

TEST(NoSoundDevice, OneLineInPlaceOfTheAudioLayersOwn) {
  const struct {
    const char* name;
    const char* driver;
    bool surelyNone;  // no machine opens a device through it
  } cases[] = {
      // The machine's sound library with no card behind it prints its own
      // errors while SDL tries it.
      {"the sound library without a card", "alsa", false},
      {"no driver of that name", "no-such-driver", true},
  };
  ScopedVariable quiet("SILVAQUEN_DEBUG", "");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedVariable driver("SDL_AUDIODRIVER", c.driver);
    const std::string said = StartAndStopSound();
    if (said.empty() && !c.surelyNone) continue;  // this machine has a sound device there
    EXPECT_EQ(said, kNotice);
  }
}

TEST(NoSoundDevice, TheDebugOutputKeepsWhyThereIsNoSound) {
  ScopedVariable debug("SILVAQUEN_DEBUG", "1");
  ScopedVariable driver("SDL_AUDIODRIVER", "no-such-driver");
  const std::string said = StartAndStopSound();
  EXPECT_EQ(said.rfind("No sound device: ", 0), 0u) << said;
  ASSERT_GE(said.size(), std::string(kNotice).size());
  EXPECT_EQ(said.substr(said.size() - std::string(kNotice).size()), kNotice);
}

// With a device (SDL's dummy driver) nothing is said.
TEST(NoSoundDevice, NothingIsSaidWhenADeviceOpens) {
  ScopedVariable quiet("SILVAQUEN_DEBUG", "");
  ScopedVariable driver("SDL_AUDIODRIVER", "dummy");
  EXPECT_EQ(StartAndStopSound(), "");
}

}  // namespace no_device_notice
}  // namespace Orvo
