// The progress file's byte layout, written from and read into one record,
// and the file itself: its path, its atomic replacement and its whole read.
#include "gameplay/progress/ProgressFile.h"

#include <cstring>
#include <limits>

#include "core/util/StringUtils.h"
#include "core/util/UnicodeText.h"
#include "gameplay/inventory/InventoryCellList.h"
#include "gameplay/progress/ProgressFileName.h"
#include "gameplay/tasks/TaskList.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/Paths.h"
#include "platform/files/RegularFile.h"
#include "scene/services/FrontEndServices.h"
#include "scene/util/ByteBuffer.h"

namespace Orvo {
namespace {

// No game's save comes near this; a larger file is not read.
constexpr size_t kLargestFile = 256u << 20;

// The count goes first, as ReadStrings expects it.
void WriteStrings(ByteBuffer& out, const std::vector<std::string>& strings) {
  out.WriteInt32(static_cast<int32_t>(strings.size()));
  for (const std::string& text : strings) out.WriteString(text);
}

// No length is written in front of the bytes. The reader finds the end of a section by parsing the
// counts inside it, or by the fixed size of the reserved block.
void WriteSection(ByteBuffer& out, const std::vector<uint8_t>& bytes) {
  if (!bytes.empty()) out.WriteBytes(bytes.data(), static_cast<int32_t>(bytes.size()), false);
}

// Copies the bits instead of converting the number, so a volume comes back exactly: 1.0f is stored
// as 0x3F800000. BitsFloat is the reverse.
int32_t FloatBits(float value) {
  int32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

float BitsFloat(int32_t bits) {
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

bool ReadFlag(ByteBuffer& in, bool* flag) {
  uint8_t byte = 0;
  if (!in.ReadByte(&byte)) return false;
  *flag = byte != 0;
  return true;
}

bool ReadStrings(ByteBuffer& in, std::vector<std::string>* strings) {
  int32_t count = 0;
  // The count is checked against the data left before the resize, so a damaged count does not lead
  // to a huge allocation.
  if (!in.ReadCount(&count, 4)) return false;
  strings->resize(static_cast<size_t>(count));
  for (std::string& text : *strings) {
    if (!in.ReadString(&text)) return false;
  }
  return true;
}

// Skips string pairs (name, value) the way the state manager reads them.
bool SkipStringPairs(ByteBuffer& in) {
  int32_t pairs = 0;
  if (!in.ReadCount(&pairs, 8)) return false;
  std::string text;
  for (int32_t i = 0; i < pairs; ++i) {
    // Both strings go into the same buffer, since only the position after them matters here.
    if (!in.ReadString(&text) || !in.ReadString(&text)) return false;
  }
  return true;
}

// Each object is its path followed by its own list of string pairs.
bool SkipObjectStates(ByteBuffer& in) {
  int32_t count = 0;
  if (!in.ReadCount(&count, 4)) return false;
  std::string path;
  for (int32_t i = 0; i < count; ++i) {
    if (!in.ReadString(&path) || !SkipStringPairs(in)) return false;
  }
  return true;
}

// The section holds two tables in a row, the integer variables and then the string pairs, and both
// must be passed over.
bool SkipVariables(ByteBuffer& in) {
  int32_t count = 0;
  if (!in.ReadCount(&count, 8)) return false;
  std::string name;
  int32_t value = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (!in.ReadString(&name) || !in.ReadInt32(&value)) return false;
  }
  return SkipStringPairs(in);
}

// Uses the inventory's own reader and drops the result, so this check follows the same layout as
// the real load. SkipTasks does the same for the tasks.
bool SkipInventory(ByteBuffer& in) {
  int32_t firstVisible = 0;
  InventoryCellList::Cells cells;
  return InventoryCellList::ReadSection(in, &firstVisible, &cells);
}

bool SkipTasks(ByteBuffer& in) {
  std::vector<uint8_t> entries;
  return TaskList::ReadSection(in, &entries);
}

// Runs the section's check and keeps the bytes it passed over.
template <typename Check>
bool TakeSection(ByteBuffer& in, Check check, std::vector<uint8_t>* bytes) {
  // The check moves the buffer's position, so the start has to be noted first. A section that runs
  // from 120 to 180 is kept as those 60 raw bytes, which EncodeProgress can write back unchanged.
  const int32_t start = in.GetPosition();
  if (!check(in)) return false;
  bytes->assign(in.GetData() + start, in.GetData() + in.GetPosition());
  return true;
}

// Reads the fields in the order in which EncodeProgress writes them after the version; a change to
// one needs the same change in the other.
bool ReadBody(ByteBuffer& in, ProgressRecord& record) {
  int32_t marker = 0;
  // The chain runs left to right and stops at the first failure, so the order of the terms is the
  // order of the file.
  if (!in.ReadString(&record.locationName) || !in.ReadString(&record.sceneName) ||
      !in.ReadString(&record.tutorialId) || !in.ReadString(&record.markedItem) ||
      !ReadFlag(in, &record.hintButtonShown) || !ReadFlag(in, &record.hintChargePaused) ||
      !in.ReadByte(&record.hintBarState) || !in.ReadInt32(&record.hintBarCharge) ||
      !ReadStrings(in, &record.balloonLocations) || !in.ReadInt32(&record.showDust) || !in.ReadInt32(&marker)) {
    return false;
  }
  // The marker's value is not compared; reading it only moves past it. The reserved block has no
  // count of its own, so the space left is checked against its fixed size.
  if (in.GetRemaining() < static_cast<int32_t>(ProgressRecord::kReservedSize)) return false;
  record.reserved.assign(ProgressRecord::kReservedSize, 0);
  if (!in.ReadBytes(record.reserved.data(), static_cast<int32_t>(record.reserved.size())) || !in.ReadInt32(&marker)) {
    return false;
  }
  // These four sections are only checked for shape and kept as bytes. They must be taken in file
  // order, since each begins where the one before it ended.
  if (!TakeSection(in, SkipObjectStates, &record.objectStates) || !TakeSection(in, SkipVariables, &record.variables) ||
      !TakeSection(in, SkipInventory, &record.inventory) || !TakeSection(in, SkipTasks, &record.tasks)) {
    return false;
  }
  int32_t count = 0;
  // 24 allows 4 bytes for each of a page's six fields, three strings and three integers. The
  // locations and sounds below have two fields each, hence 8.
  if (!in.ReadCount(&count, 24)) return false;
  record.pages.resize(static_cast<size_t>(count));
  for (JournalPageRecord& page : record.pages) {
    if (!in.ReadString(&page.pageName) || !in.ReadString(&page.phases) || !in.ReadString(&page.revealedPhases) ||
        !in.ReadInt32(&page.current) || !in.ReadInt32(&page.number) || !in.ReadInt32(&page.showDust)) {
      return false;
    }
  }
  if (!in.ReadCount(&count, 8)) return false;
  record.visited.resize(static_cast<size_t>(count));
  for (VisitedLocationRecord& location : record.visited) {
    if (!in.ReadString(&location.name) || !in.ReadInt32(&location.blocked)) return false;
  }
  if (!in.ReadCount(&count, 8)) return false;
  record.sounds.resize(static_cast<size_t>(count));
  for (RememberedSoundRecord& sound : record.sounds) {
    int32_t bits = 0;
    if (!in.ReadString(&sound.name) || !in.ReadInt32(&bits)) return false;
    // The volume is stored as an integer holding the float's bits, so it is read as one and turned
    // back here.
    sound.volume = BitsFloat(bits);
  }
  // Bytes after the last section mean the file is not what was written.
  return in.GetRemaining() == 0;
}

}  // namespace

std::vector<uint8_t> EncodeProgress(const ProgressRecord& record) {
  ByteBuffer out;
  out.InitForWriting(10000, true);
  // The version comes first so that DecodeProgress can recognise another layout before it reads
  // anything that depends on it.
  out.WriteString(ProgressRecord::kVersion);
  out.WriteString(record.locationName);
  out.WriteString(record.sceneName);
  out.WriteString(record.tutorialId);
  out.WriteString(record.markedItem);
  out.WriteByte(record.hintButtonShown ? 1 : 0);
  out.WriteByte(record.hintChargePaused ? 1 : 0);
  out.WriteByte(record.hintBarState);
  out.WriteInt32(record.hintBarCharge);
  WriteStrings(out, record.balloonLocations);
  out.WriteInt32(record.showDust);
  out.WriteInt32(ProgressRecord::kMarker);
  std::vector<uint8_t> reserved = record.reserved;
  // The reader takes exactly kReservedSize bytes, so a shorter block is padded with zeros and a
  // longer one is cut. This works on a copy and leaves the record unchanged.
  reserved.resize(ProgressRecord::kReservedSize, 0);
  WriteSection(out, reserved);
  out.WriteInt32(ProgressRecord::kMarker);
  WriteSection(out, record.objectStates);
  WriteSection(out, record.variables);
  WriteSection(out, record.inventory);
  WriteSection(out, record.tasks);
  out.WriteInt32(static_cast<int32_t>(record.pages.size()));
  for (const JournalPageRecord& page : record.pages) {
    out.WriteString(page.pageName);
    out.WriteString(page.phases);
    out.WriteString(page.revealedPhases);
    out.WriteInt32(page.current);
    out.WriteInt32(page.number);
    out.WriteInt32(page.showDust);
  }
  out.WriteInt32(static_cast<int32_t>(record.visited.size()));
  for (const VisitedLocationRecord& location : record.visited) {
    out.WriteString(location.name);
    out.WriteInt32(location.blocked);
  }
  out.WriteInt32(static_cast<int32_t>(record.sounds.size()));
  for (const RememberedSoundRecord& sound : record.sounds) {
    out.WriteString(sound.name);
    out.WriteInt32(FloatBits(sound.volume));
  }
  // Only the bytes up to the write position are returned. Anything beyond them would make ReadBody
  // reject the file for leftover data.
  return std::vector<uint8_t>(out.GetData(), out.GetData() + out.GetPosition());
}

ProgressLoadResult DecodeProgress(const uint8_t* data, size_t size, ProgressRecord* record) {
  // The buffer counts in 32-bit signed integers, so a larger size is refused before the cast below
  // could change it.
  if (size > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return ProgressLoadResult::kDamaged;
  ByteBuffer in;
  in.InitForReading(data, static_cast<int32_t>(size), false);
  std::string version;
  if (!in.ReadString(&version)) return ProgressLoadResult::kDamaged;
  // A version string that reads well but differs is reported apart from damage, and nothing after
  // it is read.
  if (version != ProgressRecord::kVersion) return ProgressLoadResult::kOtherVersion;
  // Decoding fills a local record that is moved out only on success, so a failure halfway leaves
  // the caller's record as it was.
  ProgressRecord read;
  if (!ReadBody(in, read)) return ProgressLoadResult::kDamaged;
  *record = std::move(read);
  return ProgressLoadResult::kLoaded;
}

std::string ProgressFilePath(const std::wstring& playerName, SaveNaming naming) {
  // Without a per-user folder there is no place for saves at all.
  if (GetAppDataFolder().empty()) return std::string();
  std::string folder = platform::ToNativePath(GetAppDataFolder());
  // A separator is added only when the folder lacks one, so both "saves" and "saves/" lead to
  // "saves/" before the file name.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  // The mapped name is used exactly: matching it against the folder's files
  // without regard to case could join two players' saves.
  return folder + ProgressFileName(playerName, naming);
}

std::string ProgressFilePath(const std::string& playerName, SaveNaming naming) {
  // The profiles hand out UTF-8, with a surrogate that lacks its partner
  // kept as its own code (WTF-8), so that it does not join U+FFFD. Bytes of
  // neither form (a name from an older profile list) are read as
  // Windows-1252, each its own character, rather than joined into
  // replacement characters that other names share.
  std::wstring wide;
  return ProgressFilePath(Wtf8ToWide(playerName, &wide) ? wide : StringToWide(playerName), naming);
}

std::string PlayerProgressFilePath(const std::string& playerName) {
  return ProgressFilePath(
      playerName, GetFrontEndServices().IsSaveSpelledOut(playerName) ? SaveNaming::kSpelledOut : SaveNaming::kUsual);
}

// The whole file is encoded before the disk is touched, and the result is that of the atomic
// replacement.
bool WriteProgressFile(const std::string& nativePath, const ProgressRecord& record) {
  const std::vector<uint8_t> bytes = EncodeProgress(record);
  return platform::WriteFileAtomically(nativePath, bytes.data(), bytes.size());
}

ProgressLoadResult ReadProgressFile(const std::string& nativePath, ProgressRecord* record) {
  // ProgressFilePath gives an empty path when there is no data folder, which counts as a missing
  // save and not as a damaged one.
  if (nativePath.empty()) return ProgressLoadResult::kMissing;
  std::string bytes;
  const platform::ReadResult result = platform::ReadRegularFile(nativePath, kLargestFile, &bytes);
  if (result == platform::ReadResult::kMissing) return ProgressLoadResult::kMissing;
  // Every failure other than a missing file is reported as damage, and the record is not touched.
  if (result != platform::ReadResult::kOk) return ProgressLoadResult::kDamaged;
  return DecodeProgress(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), record);
}

}  // namespace Orvo
