#pragma once

// Shared by the pak tests: a scratch folder that is the current folder while
// a test runs, and archive/file writers.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/pak/PakArchiveWriter.h"
#include "core/pak/PakInterface.h"

// Scratch names differ per process: other checkouts may run these tests at
// the same time.
inline std::string ProcessTag() {
  static const std::string tag = std::to_string(std::random_device{}());
  return tag;
}

class ScratchFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::temp_directory_path() /
              (std::string("silva_pak_") + ProcessTag() + "_" + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    std::filesystem::current_path(folder_);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }

  static std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

  static void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  static std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  static void WriteArchive(const std::string& path, const std::vector<PakWriterEntry>& entries) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(BuildPakArchive(entries, bytes));
    WriteBytes(path, bytes);
  }

  std::filesystem::path folder_;
  std::filesystem::path previous_;
};

// The file names a search lists: archive entries first, then loose files.
inline std::vector<std::string> ListAll(PakInterface& pak, const char* pattern) {
  std::vector<std::string> names;
  PakFoundFile found;
  PakFindData* search = pak.FindFirst(pattern, &found);
  if (search == nullptr) return names;
  do {
    names.push_back(found.fileName);
  } while (pak.FindNext(search, &found));
  EXPECT_TRUE(pak.FindClose(search));
  return names;
}
