#include "app/sound/music/ModuleMusic.h"

#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/sound/readers/SoundReaders.h"
#include "core/debug/DebugTrace.h"
#include "core/pak/PakFileApi.h"
#include "core/pak/PakWholeFile.h"

namespace Orvo {

namespace {

// The decoder's own range of output rates.
constexpr uint32_t kMinRate = 8000;
constexpr uint32_t kMaxRate = 192000;

// Far enough below any level to be silence.
constexpr int32_t kSilentMillibel = -100000;

enum class WholeRead { kRead, kUnreadable, kTooLarge };

// The whole file through the pak layer. A module is held in memory whole, as
// a decoded sound is, and under the same bound: a larger file is refused
// before anything is read.
WholeRead ReadWhole(const std::string& fileName, std::vector<uint8_t>& bytes) {
  long size = 0;
  PakFile* file = PakFileOpenSized(fileName.c_str(), &size);
  if (file == nullptr) {
    return WholeRead::kUnreadable;
  }
  WholeRead result = WholeRead::kUnreadable;
  if (static_cast<uint64_t>(size) > kMaxDecodedSoundBytes) {
    result = WholeRead::kTooLarge;
  } else {
    bytes.resize(static_cast<size_t>(size));
    if (PakFileRead(bytes.data(), 1, bytes.size(), file) == bytes.size()) result = WholeRead::kRead;
  }
  PakFileClose(file);
  return result;
}

}  // namespace

std::unique_ptr<ModuleMusicSource> ModuleMusicSource::Load(const std::string& fileName, uint32_t outputRate) {
  std::vector<uint8_t> bytes;
  if (!ReadFile(fileName, bytes)) {
    return nullptr;
  }
  // The decoder keeps its own copy; ours goes when this returns.
  return FromMemory(bytes.data(), bytes.size(), outputRate, fileName);
}

std::unique_ptr<ModuleMusicSource> ModuleMusicSource::FromMemory(const void* data, size_t size, uint32_t outputRate,
                                                                 const std::string& name) {
  if (outputRate < kMinRate || outputRate > kMaxRate) {
    DebugTrace(L"Module music %hs: no decoding at %u Hz\n", name.c_str(), outputRate);
    return nullptr;
  }
  int error = OPENMPT_ERROR_OK;
  const char* message = nullptr;
  // The decoder's own log would go to standard error: it stays silent, and
  // the failure shows as one debug line of ours.
  openmpt_module* module = openmpt_module_create_from_memory2(data, size, openmpt_log_func_silent, nullptr,
                                                              openmpt_error_func_store, nullptr, &error, &message,
                                                              nullptr);
  if (module == nullptr) {
    DebugTrace(L"Module music %hs is not a module the decoder reads (%hs)\n", name.c_str(),
               message != nullptr ? message : "no reason given");
    openmpt_free_string(message);
    return nullptr;
  }
  openmpt_free_string(message);
  openmpt_module_set_repeat_count(module, 0);
  // No dither: the same samples whatever blocks the mixer asks for, so a
  // pause or a seek changes nothing of what follows.
  openmpt_module_ctl_set_integer(module, "dither", 0);
  return std::unique_ptr<ModuleMusicSource>(new ModuleMusicSource(module, outputRate));
}

ModuleMusicSource::~ModuleMusicSource() { openmpt_module_destroy(mModule); }

size_t ModuleMusicSource::Read(int16_t* out, size_t frames) {
  return openmpt_module_read_interleaved_stereo(mModule, static_cast<int32_t>(mRate), frames, out);
}

bool ModuleMusicSource::SeekFrame(uint64_t frame) {
  openmpt_module_set_position_seconds(mModule, static_cast<double>(frame) / mRate);
  return true;
}

void ModuleMusicSource::SetLooping(bool looping) { openmpt_module_set_repeat_count(mModule, looping ? -1 : 0); }

void ModuleMusicSource::StartAtOrder(int offset) {
  const int32_t order = offset & 0xFFFF;
  if (order < openmpt_module_get_num_orders(mModule)) {
    openmpt_module_set_position_order_row(mModule, order, 0);
  }
}

int32_t ModuleMusicSource::AmplifyMillibel(int percent) {
  const int p = std::clamp(percent, 0, 100);
  if (p == 0) {
    return kSilentMillibel;
  }
  return static_cast<int32_t>(std::lround(2000.0 * std::log10(p / 50.0)));
}

void ModuleMusicSource::SetAmplify(int percent) {
  openmpt_module_set_render_param(mModule, OPENMPT_MODULE_RENDER_MASTERGAIN_MILLIBEL, AmplifyMillibel(percent));
}

bool ModuleMusicSource::ReadFile(const std::string& fileName, std::vector<uint8_t>& bytes) {
  switch (ReadWhole(fileName, bytes)) {
    case WholeRead::kRead: return true;
    case WholeRead::kUnreadable: DebugTrace(L"Module music %hs cannot be read\n", fileName.c_str()); return false;
    case WholeRead::kTooLarge:
      DebugTrace(L"Module music %hs is larger than %llu bytes: not read\n", fileName.c_str(),
                 static_cast<unsigned long long>(kMaxDecodedSoundBytes));
      return false;
  }
  return false;
}

}  // namespace Orvo
