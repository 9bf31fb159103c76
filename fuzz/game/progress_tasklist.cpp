// Fuzzes the task list: reads the bytes as "data\task.xml", then enters every
// location, completes every task in id order with a tick after each, asks
// for the current task each time, and saves and restores the states.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "gameplay/tasks/TaskList.h"
#include "scene/util/ByteBuffer.h"
#include "fuzz/FuzzScratchFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzz::ScratchFile("task", ".xml");
  fuzz::WriteScratchFile(path, data, size);
  Orvo::TaskList list;
  list.Load(path);
  std::vector<std::string> ids;
  std::vector<std::string> locations;
  for (const auto& [id, task] : list.GetTasks()) {
    ids.push_back(id);
    locations.push_back(task->locationName);
  }
  for (const std::string& location : locations) {
    list.ActivateLocation(location);
    list.GetCurrentTask();
  }
  for (size_t i = 0; i < ids.size(); ++i) {
    if (i % 3 == 2) {
      list.Reactivate(ids[i - 1]);
    } else {
      list.CompleteTask(ids[i]);
    }
    list.Tick();
    if (list.GetChangeCount() != 0) __builtin_trap();
    list.GetCurrentTask();
  }
  list.Dump();
  Orvo::ByteBuffer saved;
  saved.InitForWriting(0, true);
  list.Save(saved);
  Orvo::ByteBuffer reader;
  reader.InitForReading(saved.GetData(), saved.GetPosition(), false);
  if (!list.LoadState(reader) || reader.GetRemaining() != 0) __builtin_trap();
  std::filesystem::remove(path);
  return 0;
}
