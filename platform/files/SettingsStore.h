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
// Every change is written at once and atomically (temporary file in the same
// folder, fsync, rename), so the file is always either the old or the new
// tree. A file that cannot be read or parsed is reported on stderr with its
// name and line, and the store starts empty; it is replaced at the next write.
//
// Each operation first re-reads the file when it changed on disk since this
// store last read or wrote it, so two stores (or two processes) on one file
// see each other's values and never write them away. All operations may be
// called from any thread.

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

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
  static std::string DefaultPath(const std::string& company, const std::string& product);

  // Loads the file; a missing file is an empty store.
  explicit SettingsStore(std::string filePath);
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  const std::string& FilePath() const { return path_; }

  // Writes create the key and its parents. They return true when the new tree
  // is on disk; on false nothing changed, in memory or on disk. A dword value
  // must hold exactly 4 bytes, and a value needs a key.
  bool WriteValue(const std::string& key, const std::string& name, const SettingValue& value);
  bool WriteString(const std::string& key, const std::string& name, const std::string& text);
  bool WriteDword(const std::string& key, const std::string& name, uint32_t number);
  bool WriteBinary(const std::string& key, const std::string& name, const std::vector<uint8_t>& bytes);

  std::optional<SettingValue> ReadValue(const std::string& key, const std::string& name) const;
  // These read only a value of their own type; out is untouched otherwise.
  bool ReadString(const std::string& key, const std::string& name, std::string* out) const;
  bool ReadDword(const std::string& key, const std::string& name, uint32_t* out) const;
  bool ReadBinary(const std::string& key, const std::string& name, std::vector<uint8_t>* out) const;

  // False when there was nothing to delete or the change could not be saved.
  bool DeleteValue(const std::string& key, const std::string& name);
  // Deletes the key with all its values and sub-keys.
  bool DeleteKey(const std::string& key);

  bool KeyExists(const std::string& key) const;
  // Names in the case first written, ordered ignoring case.
  std::vector<std::string> ValueNames(const std::string& key) const;
  std::vector<std::string> SubKeyNames(const std::string& key) const;

 private:
  struct Value {
    std::string name;
    SettingValue value;
  };
  struct Key {
    std::string path;                     // components joined by '\\', first-written case
    std::map<std::string, Value> values;  // by folded name
  };
  using Tree = std::map<std::string, Key>;  // by folded path

  // Identifies one version of the file: a save makes a new inode.
  struct FileStamp {
    bool exists = false;
    uint64_t device = 0, inode = 0;
    int64_t size = 0, mtimeSec = 0, mtimeNsec = 0;
    bool operator==(const FileStamp&) const = default;
  };

  static void AddKey(Tree& tree, const std::vector<std::string>& components);
  static FileStamp StampOf(const std::string& path);
  // The callers below hold mutex_.
  void Load() const;
  void Refresh() const;
  bool Save(const Tree& tree, FileStamp* written) const;
  bool Commit(Tree next);

  std::string path_;
  mutable std::mutex mutex_;
  // The file's contents as last read or written, and which version that was.
  mutable Tree tree_;
  mutable FileStamp stamp_;
};

}  // namespace platform
