// The game screen's task list: loading, the per-update tick, the first
// visit of a location, and the task commands of scripts and clicks.

#include "gameplay/screen/Game.h"

namespace Orvo {

void cGame::LoadTaskList() { mTaskList.Load("data\\task.xml"); }

void cGame::TickTaskList() { mTaskList.Tick(); }

void cGame::ActivateTaskLocation(const std::string& location) { mTaskList.ActivateLocation(location); }

// The task list finds the task by its id alone.
void cGame::CompleteTask(const std::string& taskId, const std::string& /*conditionPath*/) {
  mTaskList.CompleteTask(taskId);
}

void cGame::ReadTask(const std::string& taskId, const std::string& /*conditionPath*/) { mTaskList.GetTask(taskId); }

void cGame::ReactivateTask(const std::string& taskId) { mTaskList.Reactivate(taskId); }

void cGame::ForceCompleteTask(const std::string& taskId) { mTaskList.ForceComplete(taskId); }

}  // namespace Orvo
