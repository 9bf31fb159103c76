// The game screen's task list: loading, the per-update tick, the first
// visit of a location, and the task commands of scripts and clicks.

#include "gameplay/screen/Game.h"

namespace Orvo {

void cGame::LoadTaskList() {}

void cGame::TickTaskList() {}

void cGame::ActivateTaskLocation(const std::string& location) { (void)location; }

void cGame::CompleteTask(const std::string& taskId, const std::string& conditionPath) {
  (void)taskId;
  (void)conditionPath;
}

void cGame::ReadTask(const std::string& taskId, const std::string& conditionPath) {
  (void)taskId;
  (void)conditionPath;
}

void cGame::ReactivateTask(const std::string& taskId) { (void)taskId; }

void cGame::ForceCompleteTask(const std::string& taskId) { (void)taskId; }

}  // namespace Orvo
