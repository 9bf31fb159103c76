#pragma once

// Per-user settings in place of the Windows registry: a tree of keys
// ("SOFTWARE\\Silvaquen\\Test3D", components split at '\\') holding named,
// typed values. Key and value names compare without regard to ASCII case and
// keep the case they were first written with.
//
// The whole tree lives in one text file, by default
// $XDG_CONFIG_HOME/<company>/<product>/settings.ini:
//
//   [SOFTWARE\Silvaquen]
//   MusicVolume=dword:85
//   Language=string:English
//   Blob=binary:00ff10
//
// Changes take effect in memory at once and reach the file in batches: one
// save at most every saveDelay (a second by default), one at Flush and one
// when the store is destroyed. Each save is atomic (temporary file in the
// same folder, fsync, rename), so the file is always either the old or the
// new tree; a save that fails keeps its changes for the next attempt.
//
// A file that cannot be read or parsed (too large, a line too long, keys
// nested too deeply) is reported on stderr with its name and line, kept aside
// under a dated name so that no save writes over the user's values, and the
// store starts empty. Anything but a regular file counts as unreadable.
// Temporary files of a save that was killed are removed when a store opens.
//
// Each operation first re-reads the file when it changed on disk since this
// store last read or wrote it (its own unsaved changes are applied again on
// top), so two stores (or two processes) on one file see each other's saved
// values and never write them away. All operations may be called from any
// thread.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct stat;

namespace platform {

// The numbers are the Windows registry type codes, which demo files record.
enum class SettingType : uint32_t { String = 1, Binary = 3, Dword = 4 };

struct SettingValue {
  SettingType type = SettingType::String;
  // A string's bytes without a terminating zero; a dword's 4 bytes,
  // little-endian; a binary value's bytes.
  std::vector<uint8_t> bytes;

  bool operator==(const SettingValue&) const = default;
};

class SettingsStore {
 public:
  // Deeper keys are refused in writes and make a file unreadable.
  static constexpr size_t kMaxKeyDepth = 512;

  static std::string DefaultPath(const std::string& company, const std::string& product);

  // Loads the file; a missing file is an empty store. A saveDelay of 0
  // saves every change before the call that made it returns.
  explicit SettingsStore(std::string filePath,
                         std::chrono::milliseconds saveDelay = std::chrono::milliseconds(1000));
  // Saves what is still unsaved.
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  const std::string& FilePath() const { return path_; }

  // Saves the unsaved changes now. True when the file holds them all (also
  // when there were none).
  bool Flush();

  // Writes create the key and its parents. False, with nothing changed, for
  // a dword value that does not hold exactly 4 bytes, a missing key or one
  // nested deeper than kMaxKeyDepth.
  bool WriteValue(const std::string& key, const std::string& name, const SettingValue& value);
  bool WriteString(const std::string& key, const std::string& name, const std::string& text);
  bool WriteDword(const std::string& key, const std::string& name, uint32_t number);
  bool WriteBinary(const std::string& key, const std::string& name, const std::vector<uint8_t>& bytes);

  std::optional<SettingValue> ReadValue(const std::string& key, const std::string& name) const;
  // These read only a value of their own type; out is untouched otherwise.
  bool ReadString(const std::string& key, const std::string& name, std::string* out) const;
  bool ReadDword(const std::string& key, const std::string& name, uint32_t* out) const;
  bool ReadBinary(const std::string& key, const std::string& name, std::vector<uint8_t>* out) const;

  // False when there was nothing to delete.
  bool DeleteValue(const std::string& key, const std::string& name);
  // Deletes the key with all its values and sub-keys.
  bool DeleteKey(const std::string& key);

  bool KeyExists(const std::string& key) const;
  // Names in the case first written, ordered ignoring case.
  std::vector<std::string> ValueNames(const std::string& key) const;
  std::vector<std::string> SubKeyNames(const std::string& key) const;

 private:
  struct Value {
    std::string name;  // first-written case
    SettingValue value;
  };
  // Each key holds only its own name, so memory stays linear in the file
  // however deep the keys nest.
  struct Key {
    std::string name;                                     // first-written case
    std::map<std::string, Value> values;                  // by folded name
    std::map<std::string, std::unique_ptr<Key>> children;  // by folded name
  };
  // One unsaved change, applied again after the file is re-read.
  struct Change {
    enum class Kind { kWrite, kDeleteValue, kDeleteKey } kind;
    std::vector<std::string> parts;
    std::string name;
    SettingValue value;
  };

  // Identifies one version of the file: a save makes a new inode.
  struct FileStamp {
    bool exists = false;
    uint64_t device = 0, inode = 0;
    int64_t size = 0, mtimeSec = 0, mtimeNsec = 0;
    bool operator==(const FileStamp&) const = default;
  };

  static FileStamp StampOf(const std::string& path);
  static FileStamp StampOf(const struct stat& info);
  static const Key* FindKey(const Key& root, const std::vector<std::string>& parts);
  static Key& MakeKey(Key& root, const std::vector<std::string>& parts);
  static bool Apply(Key& root, const Change& change);
  // The callers below hold mutex_.
  void Load() const;
  void Refresh() const;
  bool SaveLocked();
  void Record(Change change);
  void RemoveStaleTemporaryFiles() const;
  void SaverLoop();

  std::string path_;
  std::chrono::milliseconds saveDelay_;
  mutable std::mutex mutex_;
  // The file's tree as last read or written plus the unsaved changes, and
  // which version of the file that was.
  mutable Key root_;
  mutable FileStamp stamp_;
  std::vector<Change> pending_;
  std::chrono::steady_clock::time_point firstPending_;
  bool saveFailed_ = false;  // reported once until a save succeeds
  std::condition_variable wake_;
  std::thread saver_;
  bool stopping_ = false;
};

}  // namespace platform
