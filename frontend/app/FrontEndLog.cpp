// The front end's problem log (see FrontEndLog.h).

#include "frontend/app/FrontEndLog.h"

#include "platform/system/DebugOutput.h"
#include "scene/util/DebugConsole.h"

namespace Orvo {

void LogFrontEndProblem(const std::string& text) {
  if (gDebugConsole != nullptr) gDebugConsole->AddLine(text);
  platform::DebugOutput((text + "\n").c_str());
}

}  // namespace Orvo
