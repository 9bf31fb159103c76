#pragma once

// Problems the front end meets and carries on after (a refused language
// name, a profile file that could not be written): a line in the game's
// debug log when it exists, and in the developers' diagnostics.

#include <string>

namespace Orvo {

void LogFrontEndProblem(const std::string& text);

}  // namespace Orvo
