// Reads the task file with the pull parser into a small element tree first,
// so the "first child node" rule can be answered, then builds the tasks.
#include "gameplay/tasks/TaskFile.h"

#include <algorithm>
#include <map>
#include <memory>

#include "core/pak/PakWholeFile.h"
#include "core/util/StringUtils.h"
#include "core/xml/XmlParser.h"
#include "gameplay/tasks/Task.h"

namespace Orvo {
namespace {

// Turns the task XML into a tree of Task objects in two stages. ReadTaskFile first collects the
// parser's events into TaskFileNode elements, with a stack of open elements showing where the next
// one belongs. Only when that has succeeded does BuildTask copy attributes and children into the
// caller's root, so a failed read leaves the root untouched. Parents, owners and wait-task
// pointers are not set here; TaskList::Load does that afterwards from the ids.
struct TaskFileNode {
  std::wstring name;
  std::map<std::wstring, std::wstring> attributes;
  std::vector<std::unique_ptr<TaskFileNode>> elements;
  // Text that is more than blanks came before the first child element.
  bool textFirst = false;
};

std::string AttributeOf(const TaskFileNode& node, const wchar_t* name) {
  auto found = node.attributes.find(name);
  return found == node.attributes.end() ? std::string() : WideToString(found->second);
}

// Empty text counts as blank too. Without this test the line breaks and indentation before a
// "childs" element would count as its parent's first child and hide the subtasks.
bool IsBlankText(const std::wstring& text) {
  for (wchar_t ch : text) {
    if (ch != L' ' && ch != L'\t' && ch != L'\r' && ch != L'\n') return false;
  }
  return true;
}

void BuildTask(const TaskFileNode& node, Task& task) {
  task.kind = AttributeOf(node, L"type") == "group" ? Task::kGroup : Task::kSequence;
  task.id = AttributeOf(node, L"id");
  // Task::ActivateByLocation compares names exactly, so a location must be reported in lower case
  // to match.
  task.locationName = ToLowerString(AttributeOf(node, L"location_name"));
  task.taskName = AttributeOf(node, L"task_name");
  task.helpName = AttributeOf(node, L"help_name");
  task.waitTaskId = AttributeOf(node, L"wait_task");
  task.locationLinks = SplitLocationLinks(AttributeOf(node, L"location_links"));
  if (node.textFirst || node.elements.empty() || node.elements.front()->name != L"childs") return;
  // Every element in here becomes a task whatever its name, unlike the search for the root task,
  // which insists on "task".
  for (const std::unique_ptr<TaskFileNode>& childNode : node.elements.front()->elements) {
    auto child = std::make_unique<Task>();
    BuildTask(*childNode, *child);
    task.children.push_back(std::move(child));
  }
}

}  // namespace

std::vector<std::string> SplitLocationLinks(const std::string& text) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    if (comma == std::string::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, comma - start));
    // With "hall, attic" the comma is at 4, so the next piece starts at 6 and reads "attic". With
    // "hall," the start would be 6 in a text of 5; the limit makes it 5 and adds an empty last
    // piece, where substr would otherwise throw.
    start = std::min(comma + 2, text.size());
  }
}

bool ReadTaskFile(const std::string& path, Task& root, std::string* error) {
  if (!FileExists(path.c_str())) {
    if (error != nullptr) *error = path + ": cannot be opened";
    return false;
  }
  XMLParser parser;
  if (!parser.OpenFile(path)) {
    if (error != nullptr) *error = path + ": cannot be opened";
    return false;
  }
  TaskFileNode document;
  // The document stands at the bottom as a nameless holder, so a size of 1 means that no element
  // is open. The raw pointers stay valid as the element vectors grow, because each node is held by
  // its own unique_ptr.
  std::vector<TaskFileNode*> open{&document};
  XMLElement element;
  bool tooDeep = false;
  while (parser.NextElement(&element)) {
    if (element.type == TYPE_START) {
      // One level of tasks takes two elements, the task and its "childs", which gives 200 * 2 + 2
      // = 402. The size includes the document, so a start tag is refused when 402 elements are
      // already open. This also bounds the recursion of BuildTask.
      if (open.size() > static_cast<size_t>(kMaxTaskDepth) * 2 + 2) {
        tooDeep = true;
        break;
      }
      auto node = std::make_unique<TaskFileNode>();
      node->name = element.value;
      node->attributes = element.attributes.ToMap();
      TaskFileNode* raw = node.get();
      open.back()->elements.push_back(std::move(node));
      open.push_back(raw);
    } else if (element.type == TYPE_END) {
      open.pop_back();
      // Only the first root element counts.
      if (open.size() == 1) break;
    } else if (element.type == TYPE_TEXT && open.size() > 1 && open.back()->elements.empty() &&
               !IsBlankText(element.value)) {
      open.back()->textFirst = true;
    }
  }
  // The parser ran out of input without an error of its own while elements were still open. After
  // a complete root element the size is back to 1.
  const bool unfinished = !parser.HasFailed() && !tooDeep && open.size() > 1;
  if (parser.HasFailed() || tooDeep || unfinished) {
    if (error != nullptr) {
      const std::string reason = tooDeep      ? std::string("tasks nested too deeply")
                                 : unfinished ? std::string("unexpected end of file")
                                              : WideToString(parser.GetErrorText());
      *error = FormatString("%s(%d): %s", path, parser.GetCurrentLine(), reason);
    }
    return false;
  }
  // A file without a root element, or a root element without a "task", still counts as read and
  // leaves the root task as it came.
  if (document.elements.empty()) return true;
  for (const std::unique_ptr<TaskFileNode>& node : document.elements.front()->elements) {
    if (node->name != L"task") continue;
    BuildTask(*node, root);
    break;
  }
  return true;
}

}  // namespace Orvo
