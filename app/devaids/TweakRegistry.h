#pragma once

// The registry of tweakable constants and the scan that reloads them from
// their source files (TweakableConstants.h says how constants are written).
// The program has one registry (GetTweakRegistry), created on first use and
// never freed; tests make their own.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "app/devaids/TweakableConstants.h"

namespace Orvo {

enum class TweakMessageIcon { kError, kWarning };
// Shows a scan's error or warning (text, caption, icon).
using TweakMessageBox = std::function<void(const std::string&, const std::string&, TweakMessageIcon)>;

class TweakRegistry {
 public:
  TweakRegistry() = default;
  TweakRegistry(const TweakRegistry&) = delete;
  TweakRegistry& operator=(const TweakRegistry&) = delete;

  // Records a constant's file, ordinal and line; the first record listed
  // under a file and ordinal keeps its place.
  void List(TweakRecord& record);
  // Marks the record's file as used (only used files are scanned) and makes
  // its value record on the first call.
  TweakValue* Register(TweakRecord& record);

  // Re-reads every used source file in path order and stores the literal of
  // each of its constants found on the constant's line. True when some used
  // file was written after every file seen before (the first scan counts the
  // program file as seen); false after an error or when nothing changed, each
  // shown through the message box. Values stored before an error remain.
  bool Scan();

  // Where errors and the warning go; by default to the debug output.
  void SetMessageBox(TweakMessageBox box);
  // The program file whose time the first scan starts from; by default the
  // running executable.
  void SetProgramPath(const std::string& path);
  int64_t GetNewestTime() const { return mNewestTime; }

 private:
  struct FileEntry {
    bool mUsed = false;
    std::map<int32_t, TweakRecord*> mConstants;  // by ordinal
  };
  void Show(const std::string& text, const char* caption, TweakMessageIcon icon);

  std::mutex mMutex;  // guards mFiles and mValues
  std::map<std::string, FileEntry> mFiles;
  std::deque<TweakValue> mValues;
  int64_t mNewestTime = 0;
  TweakMessageBox mMessageBox;
  std::string mProgramPath;
};

TweakRegistry& GetTweakRegistry();

// The developer key's reload: GetTweakRegistry().Scan().
bool ScanTweakableConstants();

}  // namespace Orvo
