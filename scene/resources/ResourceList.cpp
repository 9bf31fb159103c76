// The streaming reader of the game's resource list.
#include "scene/resources/ResourceList.h"

#include <algorithm>
#include <limits>

#include "core/util/StringUtils.h"
#include "core/xml/XmlParser.h"

namespace Orvo {
namespace {

// Pulls XML elements one at a time from the parser and builds groups of image and font entries
// from them. ReadResourceList tracks the nesting depth, so only an element directly under the root
// can open a group and only one directly under a group can add an item. Attribute, CelCount and
// LeadingInt turn attribute text into values. A parse failure discards the groups collected so far
// and leaves only the error.
std::string Attribute(const XMLElement& element, const wchar_t* name, bool* present = nullptr) {
  auto found = element.attributes.find(name);
  if (present != nullptr) *present = found != element.attributes.end();
  return found == element.attributes.end() ? std::string() : WideToString(found->second);
}

// An absent attribute gives 1 without parsing, and a present one gives at least 1: "4" gives 4,
// while "0", "-2" and "abc" all give 1.
int32_t CelCount(const XMLElement& element, const wchar_t* name) {
  bool present = false;
  const std::string text = Attribute(element, name, &present);
  if (!present) return 1;
  return std::max<int32_t>(1, LeadingInt(text));
}

}  // namespace

int32_t LeadingInt(const std::string& text) {
  size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  int64_t value = 0;
  // Capping each step at 2^32 keeps a long run of digits from overflowing 64 bits, yet stays
  // outside the 32-bit range, so "99999999999" still clamps to 2147483647 below.
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
    value = std::min<int64_t>(value * 10 + (text[at] - '0'), int64_t{1} << 32);
  if (negative) value = -value;
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// With duplicate ids the earliest group wins. The pointer refers into groups, so it must not be
// used after that vector changes.
const ResourceListGroup* ResourceListFile::FindGroup(const std::string& id) const {
  for (const ResourceListGroup& group : groups)
    if (group.id == id) return &group;
  return nullptr;
}

ResourceListFile ReadResourceList(const std::string& path) {
  ResourceListFile list;
  // A missing file loads nothing: the parser's open tells, without a second
  // open of the file to ask first.
  XMLParser parser;
  if (!parser.OpenFile(path)) return list;
  // Depth of the open elements: 1 inside the root, 2 inside a group.
  int depth = 0;
  bool inGroup = false;
  XMLElement element;
  while (parser.NextElement(&element)) {
    if (element.type == TYPE_START) {
      ++depth;
      if (depth == 2) {
        inGroup = element.value == L"Resources";
        if (inGroup) list.groups.push_back({Attribute(element, L"id"), {}});
      } else if (depth == 3 && inGroup) {
        const bool image = element.value == L"Image";
        if (!image && element.value != L"Font") continue;
        bool hasPath = false;
        ResourceListItem item;
        item.kind = image ? ResourceListItem::Kind::kImage : ResourceListItem::Kind::kFont;
        item.id = Attribute(element, L"id");
        item.path = Attribute(element, L"path", &hasPath);
        if (!hasPath || item.path.empty()) continue;
        if (image) {
          item.cols = CelCount(element, L"cols");
          item.rows = CelCount(element, L"rows");
        }
        item.preload = LeadingInt(Attribute(element, L"preload")) != 0;
        // back() is the group now open, because inGroup is true only after a push at depth 2.
        list.groups.back().items.push_back(std::move(item));
      }
    } else if (element.type == TYPE_END) {
      if (depth == 2) inGroup = false;
      // Only the first root element counts.
      if (--depth == 0) break;
    }
  }
  if (parser.HasFailed()) {
    list.groups.clear();
    list.error = FormatString("%s(%d): %s", path, parser.GetCurrentLine(), WideToString(parser.GetErrorText()));
  }
  return list;
}

}  // namespace Orvo
