// The task list's entry points: loading and linking the tree, reports and
// ticks, the current task, the progress-file section and the debug dump.
#include "gameplay/tasks/TaskList.h"

#include <vector>

#include "core/util/Format.h"
#include "gameplay/tasks/TaskFile.h"
#include "scene/services/GameLookups.h"
#include "scene/util/ByteBuffer.h"
#include "scene/util/DebugConsole.h"

namespace Orvo {
namespace {

// Owns the task tree and an id map of plain pointers into it, and moves the tasks on through
// reports and ticks. Load builds the tree, links it and then resolves the wait tasks, so the calls
// by id find nothing before it has succeeded. Completing a task raises the change count, and the
// next Tick uses that count to decide whether the wait-task rule has to run. Save and LoadState go
// through the id map in its sorted order and store no ids, so a saved section fits only the same
// set of task ids.
const char* StateWord(int32_t state) {
  switch (state) {
    case Task::kDeactive:
      return "deactive";
    case Task::kActive:
      return "active";
    case Task::kComplete:
      return "complete";
    default:
      return "";
  }
}

void DumpTask(const Task& task, const std::string& indent, std::string& out) {
  const char* kindWord = task.kind == Task::kGroup ? "group" : "sequence";
  std::string line;
  if (!task.children.empty()) {
    line = FormatString("%s(%s) %s %s\n", indent, task.id, StateWord(task.state), kindWord);
  } else {
    const char* help = !task.helpName.empty() ? "yes" : (!GetGameText("").empty() ? "yes" : "no!!!");
    line = FormatString("%s(%s) %s %s help_name:%s\n", indent, task.id, StateWord(task.state), kindWord, help);
  }
  if (line.size() > 511) line.resize(511);
  out += line;
  for (const std::unique_ptr<Task>& child : task.children) DumpTask(*child, indent + '\t', out);
}

}  // namespace

TaskList::TaskList() : mRoot(std::make_unique<Task>()) {}
TaskList::~TaskList() = default;

void TaskList::Clear() {
  // The map goes first because its pointers lead into the tree that is replaced below.
  mTasks.clear();
  mChangeCount = 0;
  mRoot = std::make_unique<Task>();
}

bool TaskList::Load(const std::string& path) {
  Clear();
  mLoadError.clear();
  if (!ReadTaskFile(path, *mRoot, &mLoadError)) {
    if (!mLoadError.empty()) DebugLog("%s", mLoadError);
    return false;
  }
  // Linking fills the id map for the whole tree first, since a task may wait for one that stands
  // later in the file.
  mRoot->Link(*this);
  std::vector<Task*> pending{mRoot.get()};
  while (!pending.empty()) {
    Task* task = pending.back();
    pending.pop_back();
    // An empty wait id must not be looked up: a task without an id attribute is registered under
    // the empty string and would be found. An unknown id gives null, which means waiting for
    // nothing.
    auto found = task->waitTaskId.empty() ? mTasks.end() : mTasks.find(task->waitTaskId);
    task->waitTask = found == mTasks.end() ? nullptr : found->second;
    for (const std::unique_ptr<Task>& child : task->children) pending.push_back(child.get());
  }
  return true;
}

void TaskList::Register(Task& task) { mTasks.emplace(task.id, &task); }

void TaskList::ActivateLocation(const std::string& locationName) { mRoot->ActivateByLocation(locationName); }

void TaskList::CompleteTask(const std::string& id) {
  auto found = mTasks.find(id);
  // Complete does not look at the old state, so even a deactive task is completed, and a repeated
  // report marks the task new and tells its parent again.
  if (found != mTasks.end()) found->second->Complete();
}

void TaskList::ForceComplete(const std::string& id) { CompleteTask(id); }

void TaskList::Reactivate(const std::string& id) {
  auto found = mTasks.find(id);
  // This does not raise the change count. If the task's own wait task is still complete, the next
  // Tick that does run completes it again.
  if (found != mTasks.end()) found->second->Reactivate();
}

Task* TaskList::GetTask(const std::string& id) {
  auto found = mTasks.find(id);
  if (found == mTasks.end()) return nullptr;
  found->second->newFlag = 0;
  return found->second;
}

Task* TaskList::GetCurrentTask() { return mRoot->FindCurrent(); }

void TaskList::Tick() {
  // Ticks come with every update, so the tree is walked only after a completion.
  if (mChangeCount <= 0) return;
  // Every pass that changes something completes at least one more task, so
  // the passes end after at most one per task.
  do {
    // Reset before the walk, so that only completions of this pass ask for another. Say A stands
    // before B, A waits for B, and B waits for C, which was just completed: the first pass
    // completes B, the second A, and the third changes nothing and ends the loop.
    mChangeCount = 0;
    for (const std::unique_ptr<Task>& child : mRoot->children) child->Reevaluate();
    // The root's children were evaluated one by one above, so the root's own wait rule is applied
    // here, after them as in Task::Reevaluate.
    if (mRoot->waitTask != nullptr && mRoot->waitTask->state == Task::kComplete && mRoot->state != Task::kComplete) {
      mRoot->Complete();
    }
  } while (mChangeCount != 0);
}

void TaskList::Save(ByteBuffer& buffer) const {
  buffer.WriteInt32(kSectionMarker);
  buffer.WriteInt32(static_cast<int32_t>(mTasks.size()));
  // A task whose id repeats an earlier one is not in the map and so gets no entry. Three tasks
  // make 4 + 4 + 3 * 2 + 4 = 18 bytes.
  for (const auto& [id, task] : mTasks) {
    buffer.WriteByte(static_cast<uint8_t>(task->state));
    buffer.WriteByte(static_cast<uint8_t>(task->newFlag));
  }
  buffer.WriteInt32(kSectionMarker);
}

bool TaskList::ReadSection(ByteBuffer& buffer, std::vector<uint8_t>* entries) {
  int32_t marker = 0;
  int32_t count = 0;
  if (!buffer.ReadInt32(&marker) || !buffer.ReadCount(&count, 2)) return false;
  entries->assign(static_cast<size_t>(count) * 2, 0);
  if (count > 0 && !buffer.ReadBytes(entries->data(), count * 2)) return false;
  if (!buffer.ReadInt32(&marker)) return false;
  for (size_t i = 0; i < entries->size(); i += 2) {
    // Even places hold states, 0 to 2, and odd places new flags, 0 or 1.
    if ((*entries)[i] > Task::kComplete || (*entries)[i + 1] > 1) return false;
  }
  return true;
}

bool TaskList::LoadState(ByteBuffer& buffer) {
  std::vector<uint8_t> entries;
  // The whole section is read and checked before the first task is touched, so a bad one changes
  // nothing.
  if (!ReadSection(buffer, &entries)) return false;
  // Entries beyond the tasks are skipped; tasks beyond the entries keep
  // their states.
  size_t at = 0;
  // Entries are matched by position alone: the third pair goes to the third id in map order.
  for (const auto& [id, task] : mTasks) {
    if (at >= entries.size()) break;
    task->state = entries[at];
    task->newFlag = entries[at + 1];
    at += 2;
  }
  return true;
}

std::string TaskList::Dump() const {
  std::string out;
  out.reserve(10000);
  DumpTask(*mRoot, std::string(), out);
  return out;
}

}  // namespace Orvo
