#pragma once

// The story's task list, owned by the game screen: the task tree read from
// "data\task.xml", the tasks by id, the reports and ticks that move them, the
// current task, and the task section of the progress file (a marker, the
// count, a state and a new-flag byte per task in id order, the marker again).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/tasks/Task.h"

namespace Orvo {

class ByteBuffer;

class TaskList {
 public:
  static constexpr int32_t kSectionMarker = 112233;

  TaskList();
  ~TaskList();
  TaskList(const TaskList&) = delete;
  TaskList& operator=(const TaskList&) = delete;

  // Reads the tree and links it. A file that cannot be opened or read
  // leaves the list empty (GetLoadError says why for a damaged one).
  bool Load(const std::string& path);
  const std::string& GetLoadError() const { return mLoadError; }

  void ActivateLocation(const std::string& locationName);
  void CompleteTask(const std::string& id);
  void ForceComplete(const std::string& id);
  void Reactivate(const std::string& id);
  // Clears the task's new flag; null when no task has the id.
  Task* GetTask(const std::string& id);
  Task* GetCurrentTask();
  // Runs the wait-task rule until a pass completes nothing more.
  void Tick();

  void Save(ByteBuffer& buffer) const;
  // False when the section ends early or holds a state or flag no task can
  // have; nothing changes then.
  bool LoadState(ByteBuffer& buffer);
  // Reads a section into (state, new flag) pairs without touching a list:
  // the check a whole progress file passes before anything of it is used.
  static bool ReadSection(ByteBuffer& buffer, std::vector<uint8_t>* entries);

  // One line per task, children one tab deeper than their parent.
  std::string Dump() const;

  // For the tasks themselves while linking and completing.
  void Register(Task& task);
  void RaiseChangeCount() { ++mChangeCount; }

  Task& GetRoot() { return *mRoot; }
  int32_t GetChangeCount() const { return mChangeCount; }
  const std::map<std::string, Task*>& GetTasks() const { return mTasks; }

 private:
  void Clear();

  std::map<std::string, Task*> mTasks;  // not owning; byte-wise id order
  int32_t mChangeCount = 0;
  std::unique_ptr<Task> mRoot;  // never null
  std::string mLoadError;
};

}  // namespace Orvo
