/*
 * Keeps songs in a map by id and drives a mixer stream for each. Loading builds a source from the
 * file, wraps it in a stream and files it under the id; later calls look the song up and skip an
 * unknown id. The fade state beside the stream holds the wanted volume, which reaches the mixer
 * through ApplyVolume. Fades advance in Update alone, so it must be called regularly while one
 * runs.
 */
#include "app/sound/music/BassMusicInterface.h"

#include <cctype>
#include <cmath>

#include "app/sound/music/ModuleMusic.h"
#include "app/sound/music/MusicStreams.h"
#include "app/sound/music/SharedMusicFile.h"

namespace Orvo {

namespace {

// The part after the last '.', lower case; empty without a dot.
std::string LowerExtension(const std::string& fileName) {
  const size_t dot = fileName.rfind('.');
  if (dot == std::string::npos) {
    return {};
  }
  std::string ext = fileName.substr(dot + 1);
  for (char& c : ext) {
    // tolower is undefined for negative values, which a plain char above 127 can be, hence the
    // cast to unsigned char first.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return ext;
}

std::shared_ptr<const std::vector<uint8_t>> ReadModuleBytes(const std::string& fileName) {
  auto bytes = std::make_shared<std::vector<uint8_t>>();
  if (!ModuleMusicSource::ReadFile(fileName, *bytes)) return nullptr;
  return bytes;
}

// v x 100 truncated, as the library's whole-percent volumes take it.
int Percent(double v) {
  const double p = v * 100.0;
  if (std::isnan(p)) {
    return 0;
  }
  // Saturates instead of casting, because a double outside the range of int has no defined
  // conversion.
  return p >= 2147483647.0 ? 2147483647 : (p <= -2147483647.0 ? -2147483647 : static_cast<int>(p));
}

}  // namespace

BassMusicInterface::BassMusicInterface(std::shared_ptr<platform::AudioMixer> mixer) : mMixer(std::move(mixer)) {}

BassMusicInterface::~BassMusicInterface() = default;

BassMusicInterface::Song* BassMusicInterface::Find(int songId) {
  auto it = mSongs.find(songId);
  return it == mSongs.end() ? nullptr : &it->second;
}

void BassMusicInterface::ApplyVolume(Song& song) {
  const int percent = Percent(song.fade.volume);
  // Only the song's own percent is clamped here. A fade volume of 0.5 under a master of 80 gives
  // 0.5 x 0.8 = 0.4.
  const int clamped = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
  song.stream->SetGain(clamped / 100.0 * (mGlobalVolume / 100.0));
}

const BassMusicInterface::Song* BassMusicInterface::FindByFile(const std::string& fileName) const {
  for (const auto& [id, song] : mSongs) {
    if (SameMusicFile(song.fileName, fileName)) return &song;
  }
  return nullptr;
}

bool BassMusicInterface::LoadMusic(int songId, const std::string& fileName) {
  Song song;
  song.fileName = fileName;
  const std::string ext = LowerExtension(fileName);
  // This flag decides which start path runs and whether the source may be cast to
  // ModuleMusicSource, so it must match the kind of source built below.
  song.isModule = ext != "wav" && ext != "ogg" && ext != "mp3";
  // A file another id already names is not opened again: the new song
  // decodes the same bytes on a voice of its own.
  const Song* sharing = FindByFile(fileName);
  std::unique_ptr<platform::AudioStreamSource> source;
  if (song.isModule) {
    song.moduleBytes = sharing != nullptr ? sharing->moduleBytes : ReadModuleBytes(fileName);
    if (song.moduleBytes) {
      source = ModuleMusicSource::FromMemory(song.moduleBytes->data(), song.moduleBytes->size(), mMixer->OutputRate(),
                                             fileName);
    }
  } else {
    song.file = sharing != nullptr ? sharing->file : SharedMusicFile::Open(fileName);
    if (song.file) source = OpenMusicStream(song.file->NewReader(), ext);
  }
  // Nothing has entered the map yet, so a failed load leaves the loaded songs as they were.
  if (!source) {
    return false;
  }
  // Two bytes for each 16-bit sample, so stereo gives 4. It has to be read before the source is
  // moved into the stream.
  song.frameBytes = 2 * source->Channels();
  song.stream = mMixer->CreateStream(std::move(source));
  if (!song.stream) {
    return false;
  }
  // An id in use keeps its earlier song; the result is still this load's.
  const auto [it, added] = mSongs.try_emplace(songId, std::move(song));
  if (added) ApplyVolume(it->second);
  return true;
}

void BassMusicInterface::StartStream(Song& song, int offset, bool noLoop) {
  song.stream->SetLooping(!noLoop);
  // Only -1 passes false, the same request ResumeMusic makes to go on from the present position.
  song.stream->Play(offset != -1);
  if (offset > 0) {
    // The offset counts decoded bytes: 176400 in 16-bit stereo is frame 44100. A part of a frame
    // is dropped by the division.
    song.stream->SetPositionFrame(static_cast<uint64_t>(offset) / song.frameBytes);
  }
}

// Position, looping and play, in that order: the audio thread must not
// render the old position once the song plays again.
void BassMusicInterface::StartModuleAtOrder(Song& song, int offset, bool noLoop) {
  song.stream->Stop();
  // The cast holds because callers come here only for modules. StartAtOrder uses the low 16 bits
  // of the offset, so -1 asks for order 65535 and the position stays put in a module with no such
  // order.
  song.stream->ChangeSource([offset](platform::AudioStreamSource& source) {
    static_cast<ModuleMusicSource&>(source).StartAtOrder(offset);
    return true;
  });
  song.stream->SetLooping(!noLoop);
  song.stream->Play(false);
}

void BassMusicInterface::PlayMusic(int songId, int offset, bool noLoop) {
  Song* song = Find(songId);
  if (song == nullptr) {
    return;
  }
  // Playing cancels a running fade and returns to the maximum volume, whatever an earlier stop or
  // fade left behind.
  song->fade.volume = song->fade.maxVolume;
  song->fade.fadeStep = 0.0;
  song->fade.stopWhenFaded = noLoop;
  ApplyVolume(*song);
  song->stream->Stop();
  if (song->isModule) {
    StartModuleAtOrder(*song, offset, noLoop);
  } else {
    StartStream(*song, offset, noLoop);
  }
}

void BassMusicInterface::FadeIn(int songId, int offset, double speed, bool noLoop) {
  Song* song = Find(songId);
  if (song == nullptr) {
    return;
  }
  // The volume is not reset, so the fade starts from its present value: 0 after StopMusic, or
  // partway up if a fade out was under way.
  song->fade.fadeStep = speed;
  song->fade.stopWhenFaded = noLoop;
  song->stream->Stop();
  ApplyVolume(*song);
  if (!song->isModule) {
    StartStream(*song, offset, noLoop);
  } else if (offset == -1) {
    // Goes on from where the module stands.
    song->stream->SetLooping(!noLoop);
    song->stream->Play(false);
  } else {
    StartModuleAtOrder(*song, offset, noLoop);
  }
}

void BassMusicInterface::StopMusic(int songId) {
  if (Song* song = Find(songId)) {
    // With the volume at 0, a later FadeIn rises from silence, while PlayMusic restores the
    // maximum.
    song->fade.volume = 0.0;
    song->stream->Stop();
  }
}

void BassMusicInterface::PauseMusic(int songId) {
  if (Song* song = Find(songId)) {
    // The fade state is left alone, and Update does not look at the stream's activity, so a fade
    // goes on while the song is paused.
    song->stream->Pause();
  }
}

void BassMusicInterface::ResumeMusic(int songId) {
  if (Song* song = Find(songId)) {
    song->stream->Play(false);
  }
}

void BassMusicInterface::StopAllMusic() {
  for (auto& [id, song] : mSongs) {
    song.fade.volume = 0.0;
    song.stream->Stop();
  }
}

void BassMusicInterface::UnloadMusic(int songId) {
  if (Find(songId) != nullptr) {
    StopMusic(songId);
    // Erasing the song frees its stream and drops its share of the file or module bytes, which
    // live on while another id holds them.
    mSongs.erase(songId);
  }
}

void BassMusicInterface::UnloadAllMusic() {
  StopAllMusic();
  mSongs.clear();
}

void BassMusicInterface::PauseAllMusic() {
  for (auto& [id, song] : mSongs) {
    if (song.stream->GetActivity() == platform::AudioStream::Activity::kPlaying) {
      song.stream->Pause();
    }
  }
}

void BassMusicInterface::ResumeAllMusic() {
  for (auto& [id, song] : mSongs) {
    // This also resumes a song paused on its own through PauseMusic, as nothing records which call
    // paused it.
    if (song.stream->GetActivity() == platform::AudioStream::Activity::kPaused) {
      song.stream->Play(false);
    }
  }
}

void BassMusicInterface::FadeOut(int songId, bool stopWhenFaded, double speed) {
  if (Song* song = Find(songId)) {
    // A song already at 0 gets no downward step, but its stop flag is still replaced.
    if (song->fade.volume != 0.0) {
      song->fade.fadeStep = -speed;
    }
    song->fade.stopWhenFaded = stopWhenFaded;
  }
}

void BassMusicInterface::FadeOutAll(bool stopWhenFaded, double speed) {
  for (auto& [id, song] : mSongs) {
    song.fade.fadeStep = -speed;
    song.fade.stopWhenFaded = stopWhenFaded;
  }
}

void BassMusicInterface::SetSongVolume(int songId, double volume) {
  if (Song* song = Find(songId)) {
    song->fade.volume = volume;
    ApplyVolume(*song);
  }
}

void BassMusicInterface::SetSongMaxVolume(int songId, double volume) {
  if (Song* song = Find(songId)) {
    // Unlike SetSongVolume, this also moves the level that PlayMusic returns to.
    song->fade.maxVolume = volume;
    song->fade.volume = volume;
    ApplyVolume(*song);
  }
}

bool BassMusicInterface::IsPlaying(int songId) {
  Song* song = Find(songId);
  return song != nullptr && song->stream->GetActivity() == platform::AudioStream::Activity::kPlaying;
}

void BassMusicInterface::SetVolume(double volume) {
  // Kept as a truncated whole percent: 0.755 becomes 75.
  mGlobalVolume = Percent(volume);
  for (auto& [id, song] : mSongs) {
    ApplyVolume(song);
  }
}

// Amplification applies to tracker modules only; streams ignore it.
void BassMusicInterface::SetMusicAmplify(int songId, double amplification) {
  Song* song = Find(songId);
  if (song == nullptr || !song->isModule) {
    return;
  }
  // The source clamps this to 0..100 and treats 50 as unchanged gain, so an amplification of 0.5
  // is neutral and 1.0 adds about 6 dB.
  const int percent = Percent(amplification);
  song->stream->ChangeSource([percent](platform::AudioStreamSource& source) {
    static_cast<ModuleMusicSource&>(source).SetAmplify(percent);
    return false;
  });
}

void BassMusicInterface::Update() {
  for (auto& [id, song] : mSongs) {
    if (song.fade.fadeStep == 0.0) {
      continue;
    }
    // A true result ends the song. The gain is set in either case, so the stream has the stepped
    // volume if it is started again.
    if (song.fade.Step()) {
      song.stream->Stop();
    }
    ApplyVolume(song);
  }
}

double BassMusicInterface::GetSongVolume(int songId) const {
  auto it = mSongs.find(songId);
  return it == mSongs.end() ? 0.0 : it->second.fade.volume;
}

bool BassMusicInterface::IsFading() {
  for (const auto& [id, song] : mSongs) {
    if (song.fade.fadeStep != 0.0) return true;
  }
  return false;
}

}  // namespace Orvo
