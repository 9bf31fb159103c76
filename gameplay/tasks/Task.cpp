// The task rules: activation by location, sequence and group, completion by
// report or wait task, reactivation, and the search for the current task.
#include "gameplay/tasks/Task.h"

#include "gameplay/tasks/TaskList.h"

namespace Orvo {

void Task::Link(TaskList& list) {
  owner = &list;
  list.Register(*this);
  for (const std::unique_ptr<Task>& child : children) {
    child->parent = this;
    child->Link(list);
  }
}

void Task::Activate() {
  if (state == kComplete || state == kActive) return;
  state = kActive;
  for (Task* up = parent; up != nullptr; up = up->parent) {
    if (up->state == kDeactive) up->state = kActive;
  }
  if (kind == kGroup) {
    for (const std::unique_ptr<Task>& child : children) child->Activate();
  } else if (!children.empty()) {
    children.front()->Activate();
  }
}

bool Task::ActivateByLocation(const std::string& name) {
  if (locationName == name) {
    Activate();
    return true;
  }
  bool any = false;
  for (const std::unique_ptr<Task>& child : children) any = child->ActivateByLocation(name) || any;
  return any;
}

void Task::Complete() {
  state = kComplete;
  newFlag = 1;
  if (parent != nullptr) parent->ChildCompleted(*this);
  RaiseChangeCount();
}

void Task::ChildCompleted(Task& child) {
  if (kind == kSequence) {
    for (size_t i = 0; i < children.size(); ++i) {
      if (children[i].get() != &child) continue;
      if (i + 1 < children.size()) {
        children[i + 1]->Activate();
      } else {
        Complete();
      }
      return;
    }
    return;
  }
  for (const std::unique_ptr<Task>& each : children) {
    if (each->state != kComplete) return;
  }
  Complete();
}

void Task::Reactivate() {
  if (state != kComplete) return;
  state = kActive;
  for (const std::unique_ptr<Task>& child : children) child->Reactivate();
}

void Task::Reevaluate() {
  for (const std::unique_ptr<Task>& child : children) child->Reevaluate();
  if (waitTask != nullptr && state != kComplete && waitTask->state == kComplete) Complete();
}

Task* Task::FindCurrent() {
  std::unordered_set<const Task*> visited;
  return FindCurrentFrom(visited);
}

// A task whose search has begun is never searched again: its answer cannot
// change within one search, and a second visit only happens when wait tasks
// lead back to where they started.
Task* Task::FindCurrentFrom(std::unordered_set<const Task*>& visited) {
  Task* task = this;
  if (!visited.insert(task).second) return nullptr;
  while (task->children.empty()) {
    if (task->helpName.empty() && (task->waitTask == nullptr || task->waitTask->state == kDeactive)) return nullptr;
    if (task->state != kActive) return nullptr;
    if (task->waitTask == nullptr) return task;
    task = task->waitTask;
    if (!visited.insert(task).second) return nullptr;
  }
  for (const std::unique_ptr<Task>& child : task->children) {
    if (Task* found = child->FindCurrentFrom(visited)) return found;
  }
  return nullptr;
}

void Task::RaiseChangeCount() {
  if (owner != nullptr) owner->RaiseChangeCount();
}

}  // namespace Orvo
