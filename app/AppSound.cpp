// The application's sound and volume services.

#include "app/AppBase.h"

#include "app/sound/music/MusicInterface.h"

namespace Orvo {

std::unique_ptr<MusicInterface> OrvoAppBase::CreateMusicInterface(platform::Window* /*window*/) {
  return AppSoundServices::CreateMusicInterface(mSoundDisabled, mUseFMod);
}

}  // namespace Orvo
