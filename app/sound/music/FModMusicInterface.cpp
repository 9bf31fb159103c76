/*
 * Plays songs as whole decoded samples, one mixer buffer for each song id. A load first looks for
 * a decoded WAV in the cache folder and otherwise decodes the Ogg file and writes that WAV, then
 * hands the samples to the mixer. Playing, pausing and fading work on the buffer together with a
 * paused flag and the fade state, which have to be kept in step with it. Update moves the fades on
 * and must be called regularly while one runs.
 */
#include "app/sound/music/FModMusicInterface.h"

#include <cmath>

#include "app/sound/LittleEndianBytes.h"
#include "app/sound/readers/SoundByteStream.h"
#include "core/pak/PakWholeFile.h"
#include "core/util/StringUtils.h"

namespace Orvo {

namespace {

// A plain PCM WAV file of the samples.
void WritePlainWav(const std::string& path, const DecodedSound& sound) {
  const uint32_t size = static_cast<uint32_t>(sound.bytes.size());
  const uint32_t align = sound.format.BlockAlign();
  std::vector<uint8_t> header;
  header.insert(header.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36. With 1000 bytes of samples it is 1036.
  PutU32(header, size + 36);
  header.insert(header.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  // A format chunk of 16 bytes with tag 1 is plain PCM, which needs no extra fields.
  PutU32(header, 16);
  PutU16(header, 1);
  PutU16(header, sound.format.channels);
  PutU32(header, sound.format.samplesPerSecond);
  // Bytes per second: 44100 Hz in 16-bit stereo gives 44100 x 4 = 176400.
  PutU32(header, sound.format.samplesPerSecond * align);
  PutU16(header, align);
  PutU16(header, sound.format.bitsPerSample);
  header.insert(header.end(), {'d', 'a', 't', 'a'});
  PutU32(header, size);
  std::vector<uint8_t> file = std::move(header);
  file.insert(file.end(), sound.bytes.begin(), sound.bytes.end());
  WriteWholeFile(path.c_str(), file.data(), file.size());
}

bool DecodeFile(const std::string& path, bool (*reader)(SoundByteStream&, DecodedSound&), DecodedSound& out) {
  std::unique_ptr<PakByteStream> in = PakByteStream::Open(path);
  return in && reader(*in, out);
}

// Gives ReadWavSound the two-argument shape that DecodeFile takes as its reader.
bool ReadPlainWav(SoundByteStream& in, DecodedSound& out) { return ReadWavSound(in, nullptr, out); }

// volume x master x scale truncated, as a gain of that many hundredths.
int32_t ChannelVolume(double volume, double master, int scale) {
  const double v = volume * master * scale;
  // Volume 0.75 under a master of 0.5 and a scale of 100 gives 37.5, cut to level 37. NaN and
  // negative products count as 0.
  const int level = std::isnan(v) || v <= 0.0 ? 0 : (v >= 100.0 ? 100 : static_cast<int>(v));
  // The logarithm of 0 is minus infinity, so silence is handled apart. Level 50 gives -602 and
  // level 100 gives 0.
  if (level == 0) {
    return platform::AudioBuffer::kMinVolume;
  }
  return static_cast<int32_t>(2000.0 * std::log10(level / 100.0));
}

}  // namespace

FModMusicInterface::FModMusicInterface(std::shared_ptr<platform::AudioMixer> mixer) : mMixer(std::move(mixer)) {}

FModMusicInterface::~FModMusicInterface() = default;

std::string FModMusicInterface::SampleCachePath(const std::string& appDataFolder, const std::string& name) {
  return appDataFolder + "cached/" + GetFileStem(name) + ".wav";
}

FModMusicInterface::Song* FModMusicInterface::Find(int songId) {
  auto it = mSongs.find(songId);
  return it == mSongs.end() ? nullptr : &it->second;
}

bool FModMusicInterface::LoadCachedSample(const std::string& name, DecodedSound& out) {
  const std::string path = SampleCachePath(GetAppDataFolder(), name);
  // The folder has to exist before WritePlainWav can put a new cache file in it.
  MakeDirectories(ExtractFolder(path, false));
  // A cache hit returns without opening the Ogg file, so a changed Ogg is heard only once its
  // cached WAV is gone.
  if (DecodeFile(path, ReadPlainWav, out)) {
    return true;
  }
  if (!DecodeFile(name + ".ogg", ReadOggSound, out)) {
    return false;
  }
  // The samples are already in memory, so the load succeeds whether or not the cache file gets
  // written.
  WritePlainWav(path, out);
  return true;
}

bool FModMusicInterface::LoadMusic(int /*songId*/, const std::string& /*fileName*/) {
  // Songs of this back end are tracker modules, which have no player here.
  return false;
}

bool FModMusicInterface::LoadSample(int songId, const std::string& name, bool loop) {
  DecodedSound sound;
  if (!LoadCachedSample(name, sound)) {
    return false;
  }
  std::unique_ptr<platform::AudioBuffer> sample = mMixer->CreateBuffer(sound.format, std::move(sound.bytes));
  if (!sample) {
    return false;
  }
  // An id in use keeps its earlier song; the new sample is then freed on return and the load still
  // reports success.
  if (mSongs.count(songId) == 0) {
    Song song;
    song.sample = std::move(sample);
    song.loop = loop;
    mSongs.emplace(songId, std::move(song));
  }
  return true;
}

bool FModMusicInterface::LoadSampleWithIntro(int songId, const std::string& introName, const std::string& loopName,
                                             bool loop) {
  DecodedSound intro;
  DecodedSound body;
  if (!LoadCachedSample(introName, intro) || !LoadCachedSample(loopName, body)) {
    return false;
  }
  // The joined buffer has a single format, so the two parts must agree in rate, channels and
  // sample size.
  if (intro.format.samplesPerSecond != body.format.samplesPerSecond || intro.format.channels != body.format.channels ||
      intro.format.bitsPerSample != body.format.bitsPerSample) {
    return false;
  }
  const uint32_t introFrames = static_cast<uint32_t>(intro.bytes.size() / intro.format.BlockAlign());
  std::vector<uint8_t> joined = std::move(intro.bytes);
  // Cuts a trailing part of a frame: 4002 bytes of 16-bit stereo become 1000 frames, or 4000
  // bytes. Otherwise the loop part would start off a frame boundary and its samples would be
  // misread.
  joined.resize(static_cast<size_t>(introFrames) * intro.format.BlockAlign());
  joined.insert(joined.end(), body.bytes.begin(), body.bytes.end());
  std::unique_ptr<platform::AudioBuffer> sample = mMixer->CreateBuffer(intro.format, std::move(joined));
  if (!sample) {
    return false;
  }
  // The loop runs from the end of the intro to the end of the joined sample.
  sample->SetLoopStart(introFrames);
  if (mSongs.count(songId) == 0) {
    Song song;
    song.sample = std::move(sample);
    song.loop = loop;
    mSongs.emplace(songId, std::move(song));
  }
  return true;
}

void FModMusicInterface::ApplyVolume(Song& song) {
  song.sample->SetVolume(ChannelVolume(song.fade.volume, mMasterVolume, mSampleVolumeScale));
}

void FModMusicInterface::StartSample(Song& song) {
  song.sample->Stop();
  song.sample->SetPosition(0);
  song.sample->Play(song.loop);
  // Clearing the flag keeps a later ResumeMusic from acting on a pause that this start has
  // replaced.
  song.paused = false;
}

void FModMusicInterface::StopSample(Song& song) {
  song.sample->Stop();
  // The rewind is what sets a stop apart from PauseMusic, which leaves the position alone.
  song.sample->SetPosition(0);
  song.paused = false;
}

// Whether the song repeats was settled when it was loaded, so the offset and noLoop arguments have
// no effect here.
void FModMusicInterface::PlayMusic(int songId, int /*offset*/, bool /*noLoop*/) {
  if (Song* song = Find(songId)) {
    song->fade.volume = song->fade.maxVolume;
    song->fade.fadeStep = 0.0;
    StartSample(*song);
    ApplyVolume(*song);
  }
}

void FModMusicInterface::FadeIn(int songId, int /*offset*/, double speed, bool /*noLoop*/) {
  if (Song* song = Find(songId)) {
    song->fade.fadeStep = speed;
    // A song already sounding keeps its place and only changes volume. A paused one has its buffer
    // stopped, so it starts again from the beginning.
    if (!song->sample->IsPlaying()) {
      StartSample(*song);
    }
    ApplyVolume(*song);
  }
}

void FModMusicInterface::StopMusic(int songId) {
  if (Song* song = Find(songId)) {
    song->fade.volume = 0.0;
    StopSample(*song);
  }
}

void FModMusicInterface::PauseMusic(int songId) {
  Song* song = Find(songId);
  // Only a sounding song is marked paused, so ResumeMusic cannot start one that was stopped or had
  // not been played.
  if (song != nullptr && song->sample->IsPlaying()) {
    song->sample->Stop();
    song->paused = true;
  }
}

void FModMusicInterface::ResumeMusic(int songId) {
  Song* song = Find(songId);
  if (song != nullptr && song->paused) {
    song->sample->Play(song->loop);
    song->paused = false;
  }
}

void FModMusicInterface::StopAllMusic() {
  for (auto& [id, song] : mSongs) {
    song.fade.volume = 0.0;
    StopSample(song);
  }
}

void FModMusicInterface::FadeOut(int songId, bool stopWhenFaded, double speed) {
  if (Song* song = Find(songId)) {
    song->fade.stopWhenFaded = stopWhenFaded;
    song->fade.fadeStep = -speed;
  }
}

void FModMusicInterface::FadeOutAll(bool stopWhenFaded, double speed) {
  for (auto& [id, song] : mSongs) {
    song.fade.stopWhenFaded = stopWhenFaded;
    song.fade.fadeStep = -speed;
  }
}

void FModMusicInterface::SetSongVolume(int songId, double volume) {
  if (Song* song = Find(songId)) {
    song->fade.volume = volume;
    ApplyVolume(*song);
  }
}

bool FModMusicInterface::IsPlaying(int songId) {
  Song* song = Find(songId);
  return song != nullptr && song->sample->IsPlaying();
}

void FModMusicInterface::SetVolume(double volume) {
  mMasterVolume = volume;
  // The new master reaches playing songs at once, and stopped ones too, so they are ready at the
  // right level.
  for (auto& [id, song] : mSongs) {
    ApplyVolume(song);
  }
}

void FModMusicInterface::Update() {
  for (auto& [id, song] : mSongs) {
    if (song.fade.fadeStep == 0.0) {
      continue;
    }
    if (song.fade.Step()) {
      // A fade that ends the song also rewinds it and clears the paused flag.
      StopSample(song);
    }
    ApplyVolume(song);
  }
}

double FModMusicInterface::GetSongVolume(int songId) const {
  auto it = mSongs.find(songId);
  return it == mSongs.end() ? 0.0 : it->second.fade.volume;
}

bool FModMusicInterface::IsFading() {
  for (const auto& [id, song] : mSongs) {
    if (song.fade.fadeStep != 0.0) return true;
  }
  return false;
}

}  // namespace Orvo
