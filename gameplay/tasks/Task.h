#pragma once

// One task of the story's task tree: its place in the tree, the location it
// belongs to, the task it waits for, and its state. The rules that move a
// task between deactive, active and complete live here; the list that owns
// the tree (TaskList.h) calls them.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace Orvo {

class TaskList;

class Task {
 public:
  enum Kind : int32_t { kGroup = 0, kSequence = 1 };
  enum State : int32_t { kDeactive = 0, kActive = 1, kComplete = 2 };

  Task() = default;
  ~Task() = default;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;

  // Sets the parent pointers and the owner below this task and registers
  // every task by id (this one first, then depth first; a repeated id stays
  // with the first task that had it).
  void Link(TaskList& owner);

  // Active, with the ancestors still deactive; a group activates all its
  // children, a sequence its first one.
  void Activate();
  // Activates the first task at or below this one of that location.
  bool ActivateByLocation(const std::string& locationName);
  // Complete, new, the parent told, the owner's change count raised.
  void Complete();
  void ChildCompleted(Task& child);
  // A complete task and its complete descendants become active again.
  void Reactivate();
  // Children first, then the wait-task rule on this task.
  void Reevaluate();
  // The first task at or below this one whose help the player should see;
  // null when none. Wait tasks that lead round in a circle end the search.
  Task* FindCurrent();

  Kind kind = kSequence;
  std::string id;
  std::string locationName;  // lower case
  std::string taskName;
  std::string helpName;
  std::string waitTaskId;
  Task* waitTask = nullptr;
  std::vector<std::string> locationLinks;
  int32_t state = kDeactive;
  int32_t newFlag = 1;
  TaskList* owner = nullptr;
  std::vector<std::unique_ptr<Task>> children;  // file order
  Task* parent = nullptr;

 private:
  Task* FindCurrentFrom(std::unordered_set<const Task*>& visited);
  void RaiseChangeCount();
};

}  // namespace Orvo
