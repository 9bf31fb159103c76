#pragma once

// Reading "data\task.xml" into a task tree. The root element's first "task"
// child is the root task; a task whose first child node is a "childs"
// element has each element below it as a child task, in order.

#include <string>
#include <vector>

namespace Orvo {

class Task;

// Deeper task trees than this are refused as damaged.
constexpr int kMaxTaskDepth = 200;

// Fills root from the file. False when the file cannot be opened or is not
// well-formed (error: "file(line): reason"); root is then left as it was.
bool ReadTaskFile(const std::string& path, Task& root, std::string* error);

// The pieces of a "location_links" value: cut at each comma, the next piece
// beginning two characters after it (a comma and a blank), never past the
// end of the text. An empty value has no pieces.
std::vector<std::string> SplitLocationLinks(const std::string& text);

}  // namespace Orvo
