// Loading, saving and editing the players (see ProfileStore.h).

#include "frontend/profiles/ProfileStore.h"

#include <cstdio>

#include "app/AppBase.h"
#include "core/util/StringUtils.h"
#include "core/util/UnicodeText.h"
#include "frontend/app/FrontEndLog.h"
#include "frontend/profiles/GameSettings.h"
#include "frontend/text/PlainFile.h"
#include "gameplay/progress/ProgressFile.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/Paths.h"
#include "platform/files/RegularFile.h"
#include "scene/services/FrontEndServices.h"
#include "scene/state/SceneStateManager.h"

namespace Orvo {

ProfileStore gProfileStore;
PlayerProfile* const& gCurrentProfile = gProfileStore.CurrentSlot();

namespace {

// Kind 12 hides the system cursor under the drawn one; 0 is the arrow.
constexpr int32_t kCursorKindHidden = 12;
constexpr int32_t kCursorKindArrow = 0;

}  // namespace

void ProfileStore::Reset() {
  mProfiles.clear();
  mCurrent = nullptr;
}

std::string ProfileStore::GetFilePath() const {
  if (GetAppDataFolder().empty()) return std::string();
  return platform::ToNativePath(GetAppDataFolder() + mFileName);
}

bool ProfileStore::Load(const std::string& fileName) {
  mFileName = fileName;
  mOpen = true;
  Reset();
  LoadedFile file;
  file.path = GetFilePath();
  if (file.path.empty() || !file.Load()) {
    mHeader.count = 0;
    mHeader.version = ProfileFileHeader::kVersion;
    return false;
  }
  return LoadBytes(file.data.data(), file.data.size());
}

bool ProfileStore::LoadBytes(const uint8_t* data, size_t size) {
  mOpen = true;
  Reset();
  if (data == nullptr || size < kProfileHeaderSize) {
    mHeader = ProfileFileHeader();
    return false;
  }
  mHeader = DecodeProfileHeader(data);
  const size_t held = (size - kProfileHeaderSize) / kProfileRecordSize;
  const bool accepted = mHeader.recordSize == static_cast<int32_t>(kProfileRecordSize) && mHeader.HasKnownVersion();
  // A count of none, below none or beyond the records the file holds reads as
  // no players at all: the rest of such a file cannot be trusted.
  if (!accepted || mHeader.count <= 0 || static_cast<uint64_t>(mHeader.count) > held) {
    mHeader.count = 0;
    mHeader.version = ProfileFileHeader::kVersion;
    return false;
  }
  for (int32_t i = 0; i < mHeader.count; ++i) {
    mProfiles.push_back(std::make_unique<PlayerProfile>(
        DecodeProfile(data + kProfileHeaderSize + kProfileRecordSize * static_cast<size_t>(i))));
  }
  mCurrent = FindByName(ProfileNameText(mHeader.currentName));
  if (mCurrent == nullptr) mCurrent = mProfiles.back().get();
  return true;
}

std::vector<uint8_t> ProfileStore::Encode() const {
  // The header as it is kept, with the two fields a valid file needs: a
  // refused file's record size must not reach the next save.
  ProfileFileHeader header = mHeader;
  header.recordSize = static_cast<int32_t>(kProfileRecordSize);
  header.count = static_cast<int32_t>(mProfiles.size());
  std::vector<uint8_t> bytes(kProfileHeaderSize + kProfileRecordSize * mProfiles.size());
  EncodeProfileHeader(header, bytes.data());
  for (size_t i = 0; i < mProfiles.size(); ++i) {
    EncodeProfile(*mProfiles[i], bytes.data() + kProfileHeaderSize + kProfileRecordSize * i);
  }
  return bytes;
}

bool ProfileStore::WriteFile(const std::string& nativePath) {
  mHeader.recordSize = static_cast<int32_t>(kProfileRecordSize);
  const std::vector<uint8_t> bytes = Encode();
  return platform::WriteFileAtomically(nativePath, bytes.data(), bytes.size());
}

bool ProfileStore::Save() {
  // Before Load (or after SaveAndClear) the store holds nothing of the
  // player's: writing it would replace the players with none.
  if (!mOpen) return false;
  const std::string path = GetFilePath();
  if (path.empty()) {
    LogFrontEndProblem("The players cannot be saved: there is no per-user data folder");
    return false;
  }
  MakeDirectories(GetAppDataFolder());
  if (!WriteFile(path)) {
    LogFrontEndProblem("The players could not be saved to " + path + "; the file keeps its previous players");
    return false;
  }
  return true;
}

PlayerProfile* ProfileStore::FindByName(const std::u16string& name) const {
  for (const auto& profile : mProfiles) {
    if (profile->GetName() == name) return profile.get();
  }
  return nullptr;
}

bool ProfileStore::AddProfile(const std::u16string& name) {
  const std::u16string stored = name.substr(0, kProfileNameMaxUnits);
  if (FindByName(stored) != nullptr) return false;
  auto profile = std::make_unique<PlayerProfile>();
  SetProfileName(profile->name, stored);
  gGameSettings.fullScreen = true;
  gGameSettings.customCursor = true;
  gGameSettings.tips = true;
  gGameSettings.musicVolume = profile->musicVolume;
  gGameSettings.sfxVolume = profile->sfxVolume;
  gGameSettings.ambientVolume = profile->ambientVolume;
  gGameSettings.difficulty = 0;
  mCurrent = profile.get();
  mProfiles.push_back(std::move(profile));
  mHeader.count = static_cast<int32_t>(mProfiles.size());
  SetProfileName(mHeader.currentName, stored);

  // A new player never inherits an earlier player's saved game. The path
  // comes from the progress file's own mapping of the name, the one the game
  // screen saves under.
  const std::string progress = ProgressFilePath(Utf16ToWide(stored));
  if (!progress.empty() && platform::KindOfFile(progress) == platform::FileKind::kRegular) {
    if (std::remove(progress.c_str()) != 0) LogFrontEndProblem("The old saved game " + progress + " could not be deleted");
  }
  return true;
}

void ProfileStore::SelectProfile(const std::u16string& name) {
  PlayerProfile* found = FindByName(name);
  if (found != nullptr) {
    mCurrent = found;
    SetProfileName(mHeader.currentName, found->GetName());
  }
  ApplyCurrent();
}

void ProfileStore::DeleteProfile(const std::u16string& name) {
  size_t index = 0;
  while (index < mProfiles.size() && mProfiles[index]->GetName() != name) ++index;
  if (index == mProfiles.size()) return;
  if (index > 0) {
    mCurrent = mProfiles[index - 1].get();
    mHeader.currentName = mCurrent->name;
  } else if (mProfiles.size() > 1) {
    mCurrent = mProfiles[1].get();
    mHeader.currentName = mCurrent->name;
  }
  mProfiles.erase(mProfiles.begin() + static_cast<std::ptrdiff_t>(index));
  if (mProfiles.empty()) mCurrent = nullptr;
  mHeader.count = static_cast<int32_t>(mProfiles.size());
  ApplyCurrent();
}

void ProfileStore::ApplyCurrent() {
  if (mCurrent == nullptr) return;
  const PlayerProfile& profile = *mCurrent;
  gGameSettings.sfxVolume = profile.sfxVolume;
  gGameSettings.musicVolume = profile.musicVolume;
  gGameSettings.ambientVolume = profile.ambientVolume;
  if (gApp != nullptr) {
    gApp->SetSfxVolume(profile.sfxVolume);
    gApp->SetMusicVolume(profile.musicVolume);
    gApp->SetAmbientVolume(profile.ambientVolume);
    const bool fullScreen = profile.fullScreen != 0;
    if (!gApp->mWindowed != fullScreen) {
      gApp->SwitchScreenMode(!fullScreen, true, false);
      gGameSettings.fullScreen = fullScreen;
    }
  }
  gGameSettings.tips = profile.tips != 0;
  gGameSettings.difficulty = profile.difficulty;
  gGameSettings.customCursor = profile.customCursor != 0;
  gUseCustomCursors = gGameSettings.customCursor;
  if (gApp != nullptr) {
    gApp->SetCursorKind(gGameSettings.customCursor ? kCursorKindHidden : kCursorKindArrow);
    gApp->SetCustomCursors(gGameSettings.customCursor);
  }
  if (gSceneStateManager != nullptr) gSceneStateManager->SetCursor("cursor_regular", true);
}

void ProfileStore::SaveAndClear() {
  Save();
  Reset();
  mOpen = false;
}

}  // namespace Orvo
