// The music switch.

#include "frontend/screens/MusicSwitch.h"

#include "app/sound/music/MusicInterface.h"

namespace Orvo {

// Fades all tracks out before fading the wanted one in, so that its own fade comes last.
void SwitchMusicTrack(MusicInterface* music, int32_t track) {
  if (music == nullptr || music->IsPlaying(track)) return;
  music->FadeOutAll(true, kMusicSwitchFadeOutSpeed);
  music->FadeIn(track, 0, kMusicSwitchFadeInSpeed, false);
}

}  // namespace Orvo
