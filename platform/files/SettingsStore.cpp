#include "platform/files/SettingsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/files/Paths.h"
#include "platform/files/SettingsFileFormat.h"

namespace platform {
namespace {

// Anything larger is not a settings file we wrote.
constexpr size_t kMaxFileSize = 16u << 20;

std::string Fold(const std::string& s) {
  std::string out = s;
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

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

std::string JoinKey(const std::vector<std::string>& parts, size_t count) {
  std::string out;
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) out += '\\';
    out += parts[i];
  }
  return out;
}

std::string FoldedKey(const std::string& key) {
  const std::vector<std::string> parts = SplitKey(key);
  return Fold(JoinKey(parts, parts.size()));
}

void Report(const std::string& path, int line, const std::string& why) {
  std::string msg = "Silvaquen: settings file ";
  msg += path;
  if (line > 0) {
    msg += ':';
    msg += std::to_string(line);
  }
  msg += ": ";
  msg += why;
  msg += "; using default settings\n";
  std::fputs(msg.c_str(), stderr);
}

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

}  // namespace

std::string SettingsStore::DefaultPath(const std::string& company, const std::string& product) {
  return XdgConfigHome() + "/" + company + "/" + product + "/settings.ini";
}

SettingsStore::SettingsStore(std::string filePath) : path_(std::move(filePath)) {
  std::lock_guard<std::mutex> guard(mutex_);
  Load();
}

SettingsStore::FileStamp SettingsStore::StampOf(const std::string& path) {
  FileStamp stamp;
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return stamp;
  stamp.exists = true;
  stamp.device = static_cast<uint64_t>(st.st_dev);
  stamp.inode = static_cast<uint64_t>(st.st_ino);
  stamp.size = static_cast<int64_t>(st.st_size);
  stamp.mtimeSec = static_cast<int64_t>(st.st_mtim.tv_sec);
  stamp.mtimeNsec = static_cast<int64_t>(st.st_mtim.tv_nsec);
  return stamp;
}

void SettingsStore::Refresh() const {
  if (!(StampOf(path_) == stamp_)) Load();
}

void SettingsStore::AddKey(Tree& tree, const std::vector<std::string>& components) {
  for (size_t n = 1; n <= components.size(); ++n) {
    const std::string path = JoinKey(components, n);
    auto [it, added] = tree.try_emplace(Fold(path));
    if (added) it->second.path = path;
  }
}

void SettingsStore::Load() const {
  // Stamp first: a change made while reading shows up at the next refresh.
  stamp_ = StampOf(path_);
  tree_.clear();
  std::FILE* f = std::fopen(path_.c_str(), "rb");
  if (f == nullptr) {
    const int err = errno;
    if (err != ENOENT) Report(path_, 0, std::string("cannot be read (") + std::strerror(err) + ")");
    return;
  }
  std::string text;
  char buf[65536];
  size_t n;
  bool tooLarge = false;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    text.append(buf, n);
    if (text.size() > kMaxFileSize) {
      tooLarge = true;
      break;
    }
  }
  const bool readError = std::ferror(f) != 0;
  std::fclose(f);
  if (readError || tooLarge) {
    Report(path_, 0, readError ? "cannot be read" : "is too large");
    return;
  }

  std::vector<SettingsSection> sections;
  int line = 0;
  std::string why;
  if (!ParseSettingsFile(text, &sections, &line, &why)) {
    Report(path_, line, why);
    return;
  }
  Tree tree;
  for (const SettingsSection& s : sections) {
    const std::vector<std::string> parts = SplitKey(s.key);
    if (parts.empty()) continue;
    AddKey(tree, parts);
    Key& key = tree[Fold(JoinKey(parts, parts.size()))];
    for (const auto& [name, value] : s.values) {
      auto [it, added] = key.values.try_emplace(Fold(name));
      if (added) it->second.name = name;
      it->second.value = value;
    }
  }
  tree_ = std::move(tree);
}

bool SettingsStore::Save(const Tree& tree, FileStamp* written) const {
  // Keys that hold values, and empty leaves; the other keys come back as the
  // parents of these.
  std::vector<SettingsSection> sections;
  for (auto it = tree.begin(); it != tree.end(); ++it) {
    const std::string childPrefix = it->first + "\\";
    auto next = std::next(it);
    bool hasChildren = false;
    for (auto c = next; c != tree.end(); ++c) {
      if (c->first.compare(0, childPrefix.size(), childPrefix) == 0) {
        hasChildren = true;
        break;
      }
    }
    if (it->second.values.empty() && hasChildren) continue;
    SettingsSection s;
    s.key = it->second.path;
    for (const auto& [folded, v] : it->second.values) s.values.emplace_back(v.name, v.value);
    sections.push_back(std::move(s));
  }
  const std::string text = FormatSettingsFile(sections);

  const std::filesystem::path target(path_);
  std::error_code ec;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);

  std::string tmp = path_ + ".tmp-XXXXXX";
  const int fd = mkstemp(tmp.data());
  if (fd < 0) return false;
  bool ok = WriteAll(fd, text) && fsync(fd) == 0;
  struct stat st;
  if (ok && fstat(fd, &st) == 0) {
    written->exists = true;
    written->device = static_cast<uint64_t>(st.st_dev);
    written->inode = static_cast<uint64_t>(st.st_ino);
    written->size = static_cast<int64_t>(st.st_size);
    written->mtimeSec = static_cast<int64_t>(st.st_mtim.tv_sec);
    written->mtimeNsec = static_cast<int64_t>(st.st_mtim.tv_nsec);
  }
  ok = (close(fd) == 0) && ok;
  if (ok) ok = std::rename(tmp.c_str(), path_.c_str()) == 0;
  if (!ok) {
    unlink(tmp.c_str());
    return false;
  }
  // Make the rename itself durable.
  const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
  const int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
  return true;
}

bool SettingsStore::Commit(Tree next) {
  FileStamp written;
  if (!Save(next, &written)) return false;
  tree_ = std::move(next);
  stamp_ = written;
  return true;
}

bool SettingsStore::WriteValue(const std::string& key, const std::string& name, const SettingValue& value) {
  const std::vector<std::string> parts = SplitKey(key);
  if (parts.empty()) return false;
  if (value.type != SettingType::String && value.type != SettingType::Binary && value.type != SettingType::Dword) {
    return false;
  }
  if (value.type == SettingType::Dword && value.bytes.size() != 4) return false;
  std::lock_guard<std::mutex> guard(mutex_);
  Refresh();
  Tree next = tree_;
  AddKey(next, parts);
  Key& k = next[Fold(JoinKey(parts, parts.size()))];
  auto [it, added] = k.values.try_emplace(Fold(name));
  if (added) it->second.name = name;
  it->second.value = value;
  return Commit(std::move(next));
}

bool SettingsStore::WriteString(const std::string& key, const std::string& name, const std::string& text) {
  return WriteValue(key, name, SettingValue{SettingType::String, std::vector<uint8_t>(text.begin(), text.end())});
}

bool SettingsStore::WriteDword(const std::string& key, const std::string& name, uint32_t number) {
  SettingValue v{SettingType::Dword, {}};
  for (int i = 0; i < 4; ++i) v.bytes.push_back(static_cast<uint8_t>(number >> (8 * i)));
  return WriteValue(key, name, v);
}

bool SettingsStore::WriteBinary(const std::string& key, const std::string& name, const std::vector<uint8_t>& bytes) {
  return WriteValue(key, name, SettingValue{SettingType::Binary, bytes});
}

std::optional<SettingValue> SettingsStore::ReadValue(const std::string& key, const std::string& name) const {
  std::lock_guard<std::mutex> guard(mutex_);
  Refresh();
  auto k = tree_.find(FoldedKey(key));
  if (k == tree_.end()) return std::nullopt;
  auto v = k->second.values.find(Fold(name));
  if (v == k->second.values.end()) return std::nullopt;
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
  const std::string folded = FoldedKey(key);
  auto k = tree_.find(folded);
  if (k == tree_.end() || k->second.values.count(Fold(name)) == 0) return false;
  Tree next = tree_;
  next[folded].values.erase(Fold(name));
  return Commit(std::move(next));
}

bool SettingsStore::DeleteKey(const std::string& key) {
  std::lock_guard<std::mutex> guard(mutex_);
  Refresh();
  const std::string folded = FoldedKey(key);
  if (folded.empty() || tree_.count(folded) == 0) return false;
  Tree next = tree_;
  const std::string childPrefix = folded + "\\";
  for (auto it = next.begin(); it != next.end();) {
    if (it->first == folded || it->first.compare(0, childPrefix.size(), childPrefix) == 0) {
      it = next.erase(it);
    } else {
      ++it;
    }
  }
  return Commit(std::move(next));
}

bool SettingsStore::KeyExists(const std::string& key) const {
  std::lock_guard<std::mutex> guard(mutex_);
  Refresh();
  const std::string folded = FoldedKey(key);
  return !folded.empty() && tree_.count(folded) != 0;
}

std::vector<std::string> SettingsStore::ValueNames(const std::string& key) const {
  std::lock_guard<std::mutex> guard(mutex_);
  Refresh();
  std::vector<std::string> names;
  auto k = tree_.find(FoldedKey(key));
  if (k == tree_.end()) return names;
  for (const auto& [folded, v] : k->second.values) names.push_back(v.name);
  return names;
}

std::vector<std::string> SettingsStore::SubKeyNames(const std::string& key) const {
  std::lock_guard<std::mutex> guard(mutex_);
  Refresh();
  std::vector<std::string> names;
  const std::string folded = FoldedKey(key);
  const std::string prefix = folded.empty() ? std::string() : folded + "\\";
  for (const auto& [path, k] : tree_) {
    if (path.compare(0, prefix.size(), prefix) != 0) continue;
    if (path.find('\\', prefix.size()) != std::string::npos) continue;
    names.push_back(k.path.substr(prefix.size()));
  }
  return names;
}

}  // namespace platform
