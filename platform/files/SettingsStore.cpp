/*
 * Keeps a settings tree in memory, mirrors it in a text file and shares that file with other
 * writers. Reads and changes take mutex_, let Refresh compare the file's stamp with the last one
 * seen, and then work on root_. A change goes through Apply into the tree and through Record into
 * pending_, from which it is replayed after a reload. SaveLocked writes the merged tree and
 * empties pending_; it runs from SaverLoop on a background thread, from Flush, or straight from
 * Record when there is no delay.
 */
#include "platform/files/SettingsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/files/AtomicFile.h"
#include "platform/files/KeepAside.h"
#include "platform/files/Paths.h"
#include "platform/files/RegularFile.h"
#include "platform/files/SettingsFileFormat.h"

namespace platform {
namespace {

// Anything larger is not a settings file we wrote.
constexpr size_t kMaxFileSize = 16u << 20;

// Gives the map key for names that compare without case. Only ASCII letters change, so the result
// does not depend on the locale and UTF-8 bytes pass through untouched.
std::string Fold(const std::string& s) {
  std::string out = s;
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Empty components are dropped, so leading, trailing and doubled backslashes make no difference. A
// key of backslashes alone gives an empty list, which stands for the root.
std::vector<std::string> SplitKey(const std::string& key) {
  std::vector<std::string> parts;
  size_t pos = 0;
  while (pos <= key.size()) {
    size_t end = key.find('\\', pos);
    if (end == std::string::npos) end = key.size();
    if (end > pos) parts.push_back(key.substr(pos, end - pos));
    pos = end + 1;
  }
  return parts;
}

// A line of 0 means the trouble belongs to no single line and leaves the number out.
void Report(const std::string& path, int line, const std::string& why, const std::string& keptAs) {
  std::string msg = "Silvaquen: settings file ";
  msg += path;
  if (line > 0) {
    msg += ':';
    msg += std::to_string(line);
  }
  msg += ": ";
  msg += why;
  if (!keptAs.empty()) msg += "; kept as " + keptAs;
  msg += "; using default settings\n";
  std::fputs(msg.c_str(), stderr);
}

// write may take only part of the data, so the loop goes on from where it stopped. On false, errno
// is that of the failed write.
bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// The sections of the file: keys that hold values, and empty leaves; the
// other keys come back as the parents of these.
template <typename KeyT>
void CollectSections(const KeyT& key, std::string& path, std::vector<SettingsSection>& out) {
  // A key with neither values nor children must get its own section, or it would vanish at the
  // next load. With only A\B\C holding values, just that section is written and MakeKey rebuilds A
  // and A\B from it.
  if (!path.empty() && (!key.values.empty() || key.children.empty())) {
    SettingsSection s;
    s.key = path;
    for (const auto& [folded, v] : key.values) s.values.emplace_back(v.name, v.value);
    out.push_back(std::move(s));
  }
  for (const auto& [folded, child] : key.children) {
    // One path string serves the whole walk: each child appends its name and the resize below cuts
    // it off again. The recursion goes as deep as the keys nest, which kMaxKeyDepth bounds.
    const size_t mark = path.size();
    if (!path.empty()) path += '\\';
    path += child->name;
    CollectSections(*child, path, out);
    path.resize(mark);
  }
}

// Must agree with the name pattern RemoveStaleTemporaryFiles relies on, or leftovers of killed
// saves would stay on disk.
const char kTempInfix[] = ".tmp-";

}  // namespace

std::string SettingsStore::DefaultPath(const std::string& company, const std::string& product) {
  return XdgConfigHome() + "/" + company + "/" + product + "/settings.ini";
}

SettingsStore::SettingsStore(std::string filePath, std::chrono::milliseconds saveDelay)
    : path_(std::move(filePath)), saveDelay_(saveDelay) {
  // No saver thread exists yet; the lock keeps the rule that Load runs with mutex_ held.
  std::lock_guard<std::mutex> guard(mutex_);
  RemoveStaleTemporaryFiles();
  Load();
}

SettingsStore::~SettingsStore() {
  {
    // Setting the flag under the mutex keeps SaverLoop from testing it and then going to sleep
    // just after the notification.
    std::lock_guard<std::mutex> guard(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // Joined without holding mutex_, which the saver needs to leave its wait. It exits without a
  // last save, so Flush follows.
  if (saver_.joinable()) saver_.join();
  Flush();
}

SettingsStore::FileStamp SettingsStore::StampOf(const std::string& path) {
  struct stat st;
  // A file that cannot be examined gets the same stamp as a missing one, with exists false.
  if (stat(path.c_str(), &st) != 0) return FileStamp();
  return StampOf(st);
}

SettingsStore::FileStamp SettingsStore::StampOf(const struct stat& st) {
  FileStamp stamp;
  stamp.exists = true;
  stamp.device = static_cast<uint64_t>(st.st_dev);
  stamp.inode = static_cast<uint64_t>(st.st_ino);
  stamp.size = static_cast<int64_t>(st.st_size);
  stamp.mtimeSec = static_cast<int64_t>(st.st_mtim.tv_sec);
  stamp.mtimeNsec = static_cast<int64_t>(st.st_mtim.tv_nsec);
  return stamp;
}

void SettingsStore::RemoveStaleTemporaryFiles() const {
  // Only "<file>.tmp-<pid>-XXXXXX" as SaveLocked names it, and only when
  // no writer holds it, in any process namespace or on any machine.
  platform::RemoveStaleTemporaryFilesOf(path_);
}

void SettingsStore::Refresh() const {
  // While the file is unchanged, an operation costs one stat and no read.
  if (StampOf(path_) == stamp_) return;
  Load();
  // Unsaved changes stay on top of what another writer saved.
  for (const Change& change : pending_) Apply(root_, change);
}

// An empty list yields the root itself, so callers that must not accept the root test for it.
const SettingsStore::Key* SettingsStore::FindKey(const Key& root, const std::vector<std::string>& parts) {
  const Key* key = &root;
  for (const std::string& part : parts) {
    auto it = key->children.find(Fold(part));
    if (it == key->children.end()) return nullptr;
    key = it->second.get();
  }
  return key;
}

SettingsStore::Key& SettingsStore::MakeKey(Key& root, const std::vector<std::string>& parts) {
  Key* key = &root;
  for (const std::string& part : parts) {
    // try_emplace leaves a null pointer for a new entry, which is filled at once. An existing key
    // keeps the spelling it was first given.
    auto [it, added] = key->children.try_emplace(Fold(part));
    if (added) {
      it->second = std::make_unique<Key>();
      it->second->name = part;
    }
    key = it->second.get();
  }
  return *key;
}

// Used both for a fresh change and for replaying pending_ after a reload. Returns false when a
// deletion finds nothing, which is harmless in a replay, where another writer may have removed the
// target.
bool SettingsStore::Apply(Key& root, const Change& change) {
  if (change.kind == Change::Kind::kWrite) {
    Key& key = MakeKey(root, change.parts);
    auto [it, added] = key.values.try_emplace(Fold(change.name));
    if (added) it->second.name = change.name;
    it->second.value = change.value;
    return true;
  }
  if (change.parts.empty()) return false;
  // Walks to the parent, because erasing a key needs the map that holds it. Unlike a write, a
  // deletion creates no keys on the way.
  Key* parent = &root;
  for (size_t i = 0; i + 1 < change.parts.size(); ++i) {
    auto it = parent->children.find(Fold(change.parts[i]));
    if (it == parent->children.end()) return false;
    parent = it->second.get();
  }
  auto it = parent->children.find(Fold(change.parts.back()));
  if (it == parent->children.end()) return false;
  if (change.kind == Change::Kind::kDeleteKey) {
    parent->children.erase(it);
    return true;
  }
  return it->second->values.erase(Fold(change.name)) != 0;
}

void SettingsStore::Load() const {
  // Stamp first: a change made while reading shows up at the next refresh.
  stamp_ = StampOf(path_);
  // Emptied before reading, so a missing file leaves an empty store and not the previous tree.
  root_ = Key();
  std::string text;
  int err = 0;
  const ReadResult read = ReadRegularFile(path_, kMaxFileSize, &text, &err);
  int line = 0;
  std::string why;
  std::vector<SettingsSection> sections;
  switch (read) {
    case ReadResult::kMissing:
      return;
    case ReadResult::kNotRegular:
      Report(path_, 0, "is not a regular file", std::string());
      return;
    case ReadResult::kTooLarge:
      why = "is too large";
      break;
    case ReadResult::kError:
      why = std::string("cannot be read (") + std::strerror(err) + ")";
      break;
    case ReadResult::kOk:
      if (!ParseSettingsFile(text, &sections, &line, &why)) break;
      for (const SettingsSection& s : sections) {
        const std::vector<std::string> parts = SplitKey(s.key);
        // MakeKey must not see a deeper key, since walking and destroying the tree recurse once
        // per level. This break leaves only the loop; a non-empty why then marks the failure.
        if (parts.size() > kMaxKeyDepth) {
          line = s.line;
          why = "key nested more than " + std::to_string(kMaxKeyDepth) + " levels deep";
          break;
        }
        // A key made only of backslashes would put its values on the root, which holds none.
        if (parts.empty()) continue;
        Key& key = MakeKey(root_, parts);
        for (const auto& [name, value] : s.values) {
          // Repeated sections and names merge here: the last value wins, the first spelling stays.
          auto [it, added] = key.values.try_emplace(Fold(name));
          if (added) it->second.name = name;
          it->second.value = value;
        }
      }
      if (why.empty()) return;
      // Sections ahead of the bad one are already in the tree; dropping them makes a load all or
      // nothing.
      root_ = Key();
      break;
  }
  const std::string keptAs = KeepFileAside(path_);
  // The path may name something else once the file is kept aside. Without a new stamp the next
  // Refresh would see a difference and load again.
  if (!keptAs.empty()) stamp_ = StampOf(path_);
  Report(path_, line, why, keptAs);
}

bool SettingsStore::SaveLocked() {
  if (pending_.empty()) return true;
  // Values another writer saved meanwhile go into this save too.
  Refresh();
  std::vector<SettingsSection> sections;
  std::string keyPath;
  // The template deduces the type of the root, since Key is private and cannot be named outside
  // the class.
  CollectSections(root_, keyPath, sections);
  const std::string text = FormatSettingsFile(sections);

  const std::filesystem::path target(path_);
  std::error_code ec;
  // The error code is ignored because a folder that is still missing makes mkstemp fail just
  // below.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);

  // Placed beside the target, because rename cannot move a file across file systems.
  std::string tmp = path_ + kTempInfix + std::to_string(::getpid()) + "-XXXXXX";
  const int fd = mkstemp(tmp.data());
  bool ok = fd >= 0;
  FileStamp written;
  if (ok) {
    // Locked until the rename, as every atomic write of the program is.
    platform::LockTemporaryFile(fd);
    // The duplicate shares the open file with fd, so the file stays open until after the rename
    // although fd is closed earlier to learn of late write errors.
    const int lockFd = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    // The data must be on disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    ok = WriteAll(fd, text) && fsync(fd) == 0;
    struct stat st;
    // Rename keeps inode, size and modification time, so this stamp matches the file under its
    // final name. If fstat fails, the empty stamp just makes the next Refresh reload.
    if (ok && fstat(fd, &st) == 0) written = StampOf(st);
    // close comes first in the expression so that it runs even when an earlier step failed.
    ok = (close(fd) == 0) && ok;
    if (ok) ok = std::rename(tmp.c_str(), path_.c_str()) == 0;
    if (!ok) unlink(tmp.c_str());
    if (lockFd >= 0) close(lockFd);
  }
  if (!ok) {
    // Only the first of a run of failures is reported; pending_ is left alone for the next
    // attempt.
    if (!saveFailed_) {
      std::fputs(("Silvaquen: settings file " + path_ + ": cannot be saved (" + std::strerror(errno) +
                  "); trying again later\n").c_str(),
                 stderr);
    }
    saveFailed_ = true;
    return false;
  }
  // Make the rename itself durable.
  const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
  const int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new file is already in place, so trouble with the folder does not count as a failed save.
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
  stamp_ = written;
  pending_.clear();
  saveFailed_ = false;
  return true;
}

bool SettingsStore::Flush() {
  std::lock_guard<std::mutex> guard(mutex_);
  return SaveLocked();
}

// Holds mutex_ except while waiting, so a save in progress blocks the other operations. After each
// wait it starts over, so an early wake only checks stopping_, pending_ and the due time again.
void SettingsStore::SaverLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    if (pending_.empty()) {
      wake_.wait(lock);
      continue;
    }
    const auto due = firstPending_ + saveDelay_;
    if (std::chrono::steady_clock::now() < due) {
      wake_.wait_until(lock, due);
      continue;
    }
    // A failed save waits another delay before it tries again.
    if (!SaveLocked()) firstPending_ = std::chrono::steady_clock::now();
  }
}

void SettingsStore::Record(Change change) {
  // A later change to a value, or to a key holding it, makes earlier ones moot.
  auto covers = [&change](const Change& old) {
    if (old.parts.size() < change.parts.size()) return false;
    for (size_t i = 0; i < change.parts.size(); ++i) {
      if (Fold(old.parts[i]) != Fold(change.parts[i])) return false;
    }
    if (change.kind == Change::Kind::kDeleteKey) return true;
    // An earlier deletion of the key survives a later write to it: delete A, then write A\x must
    // replay in that order, or the old values of A would return from the file.
    return old.kind != Change::Kind::kDeleteKey && old.parts.size() == change.parts.size() &&
           Fold(old.name) == Fold(change.name);
  };
  std::erase_if(pending_, covers);
  if (pending_.empty()) firstPending_ = std::chrono::steady_clock::now();
  pending_.push_back(std::move(change));
  if (saveDelay_.count() <= 0) {
    // The result is dropped: after a failure the change stays in pending_ and goes along with the
    // next save.
    SaveLocked();
    return;
  }
  if (!saver_.joinable() && !stopping_) saver_ = std::thread([this] { SaverLoop(); });
  wake_.notify_all();
}

bool SettingsStore::WriteValue(const std::string& key, const std::string& name, const SettingValue& value) {
  std::vector<std::string> parts = SplitKey(key);
  // A deeper key would be saved but then make the whole file unreadable at the next load.
  if (parts.empty() || parts.size() > kMaxKeyDepth) return false;
  if (value.type != SettingType::String && value.type != SettingType::Binary && value.type != SettingType::Dword) {
    return false;
  }
  if (value.type == SettingType::Dword && value.bytes.size() != 4) return false;
  std::lock_guard<std::mutex> guard(mutex_);
  Refresh();
  Change change{Change::Kind::kWrite, std::move(parts), name, value};
  // Apply comes before Record, which moves the change away and may save root_ at once. True means
  // the change was accepted in memory, not that it is on disk.
  Apply(root_, change);
  Record(std::move(change));
  return true;
}

bool SettingsStore::WriteString(const std::string& key, const std::string& name, const std::string& text) {
  return WriteValue(key, name, SettingValue{SettingType::String, std::vector<uint8_t>(text.begin(), text.end())});
}

bool SettingsStore::WriteDword(const std::string& key, const std::string& name, uint32_t number) {
  SettingValue v{SettingType::Dword, {}};
  // Low byte first, as ReadDword puts them together: 258 is stored as 2, 1, 0, 0.
  for (int i = 0; i < 4; ++i) v.bytes.push_back(static_cast<uint8_t>(number >> (8 * i)));
  return WriteValue(key, name, v);
}

bool SettingsStore::WriteBinary(const std::string& key, const std::string& name, const std::vector<uint8_t>& bytes) {
  return WriteValue(key, name, SettingValue{SettingType::Binary, bytes});
}

std::optional<SettingValue> SettingsStore::ReadValue(const std::string& key, const std::string& name) const {
  std::lock_guard<std::mutex> guard(mutex_);
  Refresh();
  const Key* k = FindKey(root_, SplitKey(key));
  // An empty key finds the root, which is no readable key.
  if (k == nullptr || k == &root_) return std::nullopt;
  auto v = k->values.find(Fold(name));
  if (v == k->values.end()) return std::nullopt;
  // The value is copied while the lock is held, so the caller keeps it whatever later reloads do
  // to the tree.
  return v->second.value;
}

bool SettingsStore::ReadString(const std::string& key, const std::string& name, std::string* out) const {
  auto v = ReadValue(key, name);
  if (!v || v->type != SettingType::String) return false;
  out->assign(v->bytes.begin(), v->bytes.end());
  return true;
}

bool SettingsStore::ReadDword(const std::string& key, const std::string& name, uint32_t* out) const {
  auto v = ReadValue(key, name);
  if (!v || v->type != SettingType::Dword || v->bytes.size() != 4) return false;
  *out = static_cast<uint32_t>(v->bytes[0]) | static_cast<uint32_t>(v->bytes[1]) << 8 |
         static_cast<uint32_t>(v->bytes[2]) << 16 | static_cast<uint32_t>(v->bytes[3]) << 24;
  return true;
}

bool SettingsStore::ReadBinary(const std::string& key, const std::string& name, std::vector<uint8_t>* out) const {
  auto v = ReadValue(key, name);
  if (!v || v->type != SettingType::Binary) return false;
  *out = v->bytes;
  return true;
}

bool SettingsStore::DeleteValue(const std::string& key, const std::string& name) {
  std::lock_guard<std::mutex> guard(mutex_);
  Refresh();
  Change change{Change::Kind::kDeleteValue, SplitKey(key), name, {}};
  // A deletion that finds nothing is not recorded, so it causes no save.
  if (!Apply(root_, change)) return false;
  Record(std::move(change));
  return true;
}

bool SettingsStore::DeleteKey(const std::string& key) {
  std::lock_guard<std::mutex> guard(mutex_);
  Refresh();
  Change change{Change::Kind::kDeleteKey, SplitKey(key), std::string(), {}};
  // The root cannot be deleted: with no components Apply returns false.
  if (!Apply(root_, change)) return false;
  Record(std::move(change));
  return true;
}

bool SettingsStore::KeyExists(const std::string& key) const {
  std::lock_guard<std::mutex> guard(mutex_);
  Refresh();
  const std::vector<std::string> parts = SplitKey(key);
  // The root does not count as a key, though FindKey would return it.
  return !parts.empty() && FindKey(root_, parts) != nullptr;
}

std::vector<std::string> SettingsStore::ValueNames(const std::string& key) const {
  std::lock_guard<std::mutex> guard(mutex_);
  Refresh();
  std::vector<std::string> names;
  const Key* k = FindKey(root_, SplitKey(key));
  // A missing key and one without values both give an empty list; KeyExists tells them apart.
  if (k == nullptr) return names;
  for (const auto& [folded, v] : k->values) names.push_back(v.name);
  return names;
}

std::vector<std::string> SettingsStore::SubKeyNames(const std::string& key) const {
  std::lock_guard<std::mutex> guard(mutex_);
  Refresh();
  std::vector<std::string> names;
  const Key* k = FindKey(root_, SplitKey(key));
  if (k == nullptr) return names;
  // Lists direct children only. An empty key names the root and so gives the top-level keys.
  for (const auto& [folded, child] : k->children) names.push_back(child->name);
  return names;
}

}  // namespace platform
