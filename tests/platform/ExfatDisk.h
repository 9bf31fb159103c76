#pragma once

// A folder on a real exFAT disk, whose names ignore letter case as Windows
// disks do: an image made by mkfs.exfat, attached to a loop device and
// mounted with exfat-fuse (the packages exfatprogs and exfat-fuse). That
// needs root and /dev/fuse; without them, or when a step fails, Ready() is
// false and Why() says what was missing, for the test to skip with.
//
// The disk is unmounted, the loop device detached and the image removed
// when the object goes, also after a failed check. A run killed before
// that (a timeout, a crash) leaves its mount behind: the next disk made
// removes every such mount whose process is gone.

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace platform_test {

class ExfatDisk {
 public:
  static constexpr const char* kPrefix = "silva-exfat-";

  ExfatDisk() {
    RemoveLeftovers();
    if (geteuid() != 0) {
      why_ = "mounting a disk needs root";
      return;
    }
    if (access("/dev/fuse", R_OK | W_OK) != 0) {
      why_ = "there is no usable /dev/fuse";
      return;
    }
    for (const char* tool : {"mkfs.exfat", "mount.exfat-fuse", "losetup", "umount"}) {
      if (Find(tool).empty()) {
        why_ = std::string("the tool ") + tool + " is missing (tools/deps.sh installs exfatprogs and exfat-fuse)";
        return;
      }
    }
    std::string pattern =
        (std::filesystem::temp_directory_path() / (kPrefix + std::to_string(getpid()) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
      why_ = "no temporary folder";
      return;
    }
    base_ = pattern;
    const std::string image = base_ + "/disk.img";
    const std::string mountPoint = base_ + "/mnt";
    std::filesystem::create_directory(mountPoint);
    {
      std::ofstream(image, std::ios::binary).close();
      std::filesystem::resize_file(image, 8 << 20);
    }
    if (!Run(Find("mkfs.exfat") + " " + image)) return;
    std::string device;
    if (!Run(Find("losetup") + " -f --show " + image, &device)) return;
    while (!device.empty() && (device.back() == '\n' || device.back() == ' ')) device.pop_back();
    device_ = device;
    if (!Run(Find("mount.exfat-fuse") + " " + device_ + " " + mountPoint)) return;
    mounted_ = true;
    // What the tests rely on: a second spelling finds the first's file.
    std::ofstream(mountPoint + "/Probe") << "probe";
    const bool folds = std::filesystem::exists(mountPoint + "/PROBE");
    std::filesystem::remove(mountPoint + "/Probe");
    if (!folds) {
      why_ = "the mounted disk does not ignore letter case";
      return;
    }
    folder_ = mountPoint;
  }

  ~ExfatDisk() { Remove(base_, device_, mounted_); }

  ExfatDisk(const ExfatDisk&) = delete;
  ExfatDisk& operator=(const ExfatDisk&) = delete;

  bool Ready() const { return !folder_.empty(); }
  const std::string& Why() const { return why_; }
  // The disk's root folder, without a trailing '/'.
  const std::string& Folder() const { return folder_; }

 private:
  // The tool in the path or in the system folders root's path has.
  static std::string Find(const std::string& tool) {
    std::string path = getenv("PATH") != nullptr ? getenv("PATH") : "";
    path += ":/usr/sbin:/sbin:/usr/bin:/bin";
    std::istringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
      if (!dir.empty() && access((dir + "/" + tool).c_str(), X_OK) == 0) return dir + "/" + tool;
    }
    return std::string();
  }

  // Runs a command; its first output line goes to out. On failure why_
  // gets the command and what it said.
  bool Run(const std::string& command, std::string* out = nullptr) {
    const std::string log = base_ + "/log";
    const int status = std::system((command + " >" + log + ".out 2>" + log + ".err").c_str());
    std::ifstream output(log + ".out");
    std::string line;
    std::getline(output, line);
    if (out != nullptr) *out = line;
    if (status == 0) return true;
    std::ifstream errors(log + ".err");
    std::stringstream said;
    said << errors.rdbuf();
    why_ = "\"" + command + "\" failed: " + said.str();
    return false;
  }

  // Unmounts base's disk, detaches the device, removes base (each when
  // given); stops at a step that fails rather than remove a mounted folder.
  static void Remove(const std::string& base, const std::string& device, bool mounted) {
    const std::string mountPoint = base + "/mnt";
    if (mounted && std::system(("umount " + mountPoint + " 2>/dev/null").c_str()) != 0) {
      // Still busy: detached now, gone once the last file closes.
      if (std::system(("umount -l " + mountPoint + " 2>/dev/null").c_str()) != 0) return;
    }
    if (!device.empty()) {
      if (std::system(("losetup -d " + device + " 2>/dev/null").c_str()) != 0) return;
    }
    std::error_code ignored;
    if (!base.empty()) std::filesystem::remove_all(base, ignored);
  }

  // The folders of earlier runs whose process is gone (the pid is in the
  // folder's name): unmounted, their loop devices detached, removed.
  static void RemoveLeftovers() {
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(temp, error)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(kPrefix, 0) != 0) continue;
      const int pid = std::atoi(name.c_str() + std::char_traits<char>::length(kPrefix));
      if (pid <= 0 || kill(pid, 0) == 0) continue;
      const std::string base = entry.path().string();
      bool mounted = false;
      std::ifstream mounts("/proc/self/mounts");
      std::string source;
      std::string target;
      std::string rest;
      while (mounts >> source >> target && std::getline(mounts, rest)) mounted = mounted || target == base + "/mnt";
      if (mounted && std::system(("umount -l " + base + "/mnt 2>/dev/null").c_str()) != 0) continue;
      // Every loop device still on the image ("/dev/loop3: ...").
      FILE* list = popen(("losetup -j " + base + "/disk.img 2>/dev/null").c_str(), "r");
      if (list == nullptr) continue;
      char line[512];
      while (fgets(line, sizeof line, list) != nullptr) {
        const std::string device = std::string(line).substr(0, std::string(line).find(':'));
        if (device.rfind("/dev/loop", 0) == 0) Remove(std::string(), device, false);
      }
      pclose(list);
      Remove(base, std::string(), false);
    }
  }

  std::string base_;
  std::string device_;
  bool mounted_ = false;
  std::string folder_;
  std::string why_;
};

}  // namespace platform_test
