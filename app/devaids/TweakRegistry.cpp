/*
 * Keeps tweakable constants by source file and rereads their values from the source text on
 * request. List only makes a constant known, while Register, reached on the first Value call, also
 * gives it a value and marks its file as used. Scan visits the used files and replaces the values
 * in place, so records keep their pointers. mMutex guards the file table and the creation of
 * values.
 */
#include "app/devaids/TweakRegistry.h"

#include <fstream>
#include <utility>

#include "app/devaids/TweakSourceScanner.h"
#include "core/util/StringUtils.h"
#include "platform/system/DebugOutput.h"
#include "platform/files/Paths.h"

namespace Orvo {

const TweakValue& TweakRecord::Value() {
  // The usual path takes no lock. The acquire load pairs with the release store in Register, so a
  // pointer seen here leads to a fully built value.
  TweakValue* value = mValue.load(std::memory_order_acquire);
  if (value == nullptr) value = RegisterTweakableConstant(*this);
  return *value;
}

void TweakRegistry::List(TweakRecord& record) {
  std::lock_guard<std::mutex> lock(mMutex);
  mFiles[record.Site().mFile].mConstants.emplace(record.Site().mOrdinal, &record);
}

TweakValue* TweakRegistry::Register(TweakRecord& record) {
  std::lock_guard<std::mutex> lock(mMutex);
  FileEntry& file = mFiles[record.Site().mFile];
  file.mConstants.emplace(record.Site().mOrdinal, &record);
  file.mUsed = true;
  // Checked again under the lock: two threads may both have found no value, and the second must
  // get the first one's.
  TweakValue* value = record.mValue.load(std::memory_order_acquire);
  if (value == nullptr) {
    // Records hold this address from now on, so mValues must be a container that does not move its
    // elements as it grows.
    value = &mValues.emplace_back();
    record.mValue.store(value, std::memory_order_release);
  }
  return value;
}

void TweakRegistry::SetMessageBox(TweakMessageBox box) { mMessageBox = std::move(box); }

void TweakRegistry::SetProgramPath(const std::string& path) { mProgramPath = path; }

void TweakRegistry::Show(const std::string& text, const char* caption, TweakMessageIcon icon) {
  if (mMessageBox) {
    mMessageBox(text, caption, icon);
  } else {
    platform::DebugOutput((std::string(caption) + ": " + text + "\n").c_str());
  }
}

bool TweakRegistry::Scan() {
  // The first scan takes the program's own write time as the baseline, so a source file saved
  // after the program was written counts as changed.
  if (mNewestTime == 0) {
    const std::string program = mProgramPath.empty() ? platform::ExecutablePath() : mProgramPath;
    mNewestTime = GetFileWriteTime(program);
  }

  // The work list is taken under the lock and walked without it: showing a
  // message may run code whose constants register themselves.
  struct File {
    std::string mPath;
    std::vector<TweakRecord*> mConstants;  // ordinal order
  };
  std::vector<File> files;
  {
    // The lock must end with this block: Register, called in the walk below, takes the same
    // non-recursive mutex.
    std::lock_guard<std::mutex> lock(mMutex);
    for (const auto& [path, entry] : mFiles) {
      if (!entry.mUsed) continue;
      File& file = files.emplace_back();
      file.mPath = path;
      for (const auto& constant : entry.mConstants) file.mConstants.push_back(constant.second);
    }
  }

  bool changed = false;
  std::vector<std::string> parsed;
  for (const File& file : files) {
    const int64_t time = GetFileWriteTime(file.mPath);
    // The time only decides the result; a file that is not newer is parsed all the same. With a
    // baseline of 50 and files of 100 and 90, the first raises it to 100 and the second is still
    // read.
    if (time > mNewestTime) {
      mNewestTime = time;
      changed = true;
    }
    parsed.push_back(file.mPath);

    std::ifstream source(platform::ToNativePath(file.mPath));
    if (!source) {
      Show("ERROR: Unable to open " + file.mPath + " for reparsing.", "MODVAL ERROR!", TweakMessageIcon::kError);
      return false;
    }
    size_t next = 0;
    std::string valueError;
    auto visit = [&](int32_t line, std::string_view afterParenthesis) {
      while (next < file.mConstants.size() && file.mConstants[next]->Site().mLine < line) ++next;
      if (next == file.mConstants.size() || file.mConstants[next]->Site().mLine != line) return true;
      TweakValue parsedValue = ParseTweakLiteral(afterParenthesis);
      if (!parsedValue.mHasValue) {
        valueError = FormatString("ERROR in %s on line %d.  Parsing Error.", file.mPath, line);
        return false;
      }
      *Register(*file.mConstants[next]) = std::move(parsedValue);
      ++next;
      return true;
    };
    std::string syntaxError;
    if (!ScanTweakCalls(source, file.mPath, visit, &syntaxError)) {
      // valueError is set only when visit stopped the scan; otherwise the scanner's own message is
      // shown. Values replaced before the error stay replaced.
      Show(valueError.empty() ? syntaxError : valueError, "MODVAL ERROR", TweakMessageIcon::kError);
      return false;
    }
  }
  if (changed) return true;

  std::string list;
  for (const std::string& path : parsed) list += (list.empty() ? "" : "\r\n  ") + path;
  Show("WARNING: No file changes detected.  Files parsed: \r\n  " + (list.empty() ? std::string("none") : list),
       "MODVAL WARNING!", TweakMessageIcon::kWarning);
  return false;
}

TweakRegistry& GetTweakRegistry() {
  static TweakRegistry* registry = new TweakRegistry;  // never freed: constants outlive everything
  return *registry;
}

bool ListTweakRecord(TweakRecord& record) {
  GetTweakRegistry().List(record);
  return true;
}

TweakValue* RegisterTweakableConstant(TweakRecord& record) { return GetTweakRegistry().Register(record); }

bool ScanTweakableConstants() { return GetTweakRegistry().Scan(); }

}  // namespace Orvo
