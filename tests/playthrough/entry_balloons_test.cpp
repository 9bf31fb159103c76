// What a player reads on entering a story location: one speech balloon at
// a time (the monolog's, or a balloon the entry shows), and no balloon
// that repeats what a notice of the scene already says. Read from the real
// demo folder: the scene files with the engine's XML reader, as written,
// and the texts from the game's text table.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/xml/XmlParser.h"
#include "frontend/text/TextTable.h"
#include "tests/playthrough/InDemoFolderTest.h"

namespace Orvo {
namespace {

// An <object> element of a scene file: its attributes as written and the
// enclosing object (-1 for none).
struct ObjectElement {
  std::map<std::string, std::string> attributes;
  int parent = -1;

  std::string Get(const std::string& name) const {
    const auto found = attributes.find(name);
    return found == attributes.end() ? std::string() : found->second;
  }
};

std::string Narrow(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) out += static_cast<char>(c);
  return out;
}

std::vector<ObjectElement> ReadObjects(const std::string& path) {
  std::vector<ObjectElement> objects;
  XMLParser parser;
  EXPECT_TRUE(parser.OpenFile(path)) << path;
  // Per open element: the index of the object it is, or -1.
  std::vector<int> open;
  const auto enclosing = [&open] {
    for (auto at = open.rbegin(); at != open.rend(); ++at)
      if (*at >= 0) return *at;
    return -1;
  };
  XMLElement element;
  while (parser.NextElement(&element)) {
    if (element.type == TYPE_START) {
      int index = -1;
      if (element.value == L"object") {
        ObjectElement object;
        object.parent = enclosing();
        for (const auto& [name, value] : element.attributes) object.attributes[Narrow(name)] = Narrow(value);
        index = static_cast<int>(objects.size());
        objects.push_back(std::move(object));
      }
      open.push_back(index);
    } else if (element.type == TYPE_END && !open.empty()) {
      open.pop_back();
    }
  }
  EXPECT_FALSE(parser.HasFailed()) << path << ": " << Narrow(parser.GetErrorText());
  return objects;
}

// Runs of four words, lower case, without punctuation: two texts that share
// one say the same thing.
std::set<std::string> FourWordRuns(const std::wstring& text) {
  std::vector<std::string> words(1);
  for (wchar_t c : text) {
    if (c < 128 && std::isalnum(static_cast<int>(c))) {
      words.back() += static_cast<char>(std::tolower(static_cast<int>(c)));
    } else if (!words.back().empty()) {
      words.emplace_back();
    }
  }
  if (words.back().empty()) words.pop_back();
  std::set<std::string> runs;
  for (size_t i = 0; i + 4 <= words.size(); ++i)
    runs.insert(words[i] + " " + words[i + 1] + " " + words[i + 2] + " " + words[i + 3]);
  return runs;
}

// What entering a location shows: the texts of the monolog balloon, the
// balloons its entry scripts show (each with its sequence of texts) and the
// notices standing in the scene from the start.
struct EntryShows {
  std::vector<std::string> monologs;
  std::map<std::string, std::string> balloons;  // object id -> text prefix
  std::vector<std::string> notices;             // text keys
};

// The entry's actions are those under an "on_init" condition, through
// variable checks only: another condition on the way waits for something
// else.
bool RunsOnEntry(const std::vector<ObjectElement>& objects, int index) {
  for (int at = objects[index].parent; at >= 0; at = objects[at].parent) {
    const std::string type = objects[at].Get("type");
    if (type == "on_init") return true;
    if (type.starts_with("on_") && type != "on_check_var") return false;
  }
  return false;
}

EntryShows WhatEntryShows(const std::vector<ObjectElement>& objects) {
  EntryShows shows;
  std::map<std::string, const ObjectElement*> byId;
  for (const ObjectElement& object : objects) byId[object.Get("id")] = &object;
  for (size_t i = 0; i < objects.size(); ++i) {
    const ObjectElement& object = objects[i];
    const std::string type = object.Get("type");
    if (type == "scene_border" && object.Get("_bShow") != "0") shows.notices.push_back(object.Get("text"));
    if (!RunsOnEntry(objects, static_cast<int>(i))) continue;
    if (type == "execute_script" && object.Get("_sScriptName") == "hint_show") shows.monologs.push_back(object.Get("hintID"));
    if (type == "set_visible" && object.Get("_bVisible") != "0") {
      const auto target = byId.find(object.Get("_sObjName"));
      if (target == byId.end()) continue;
      const std::string targetType = target->second->Get("type");
      if (targetType == "scene_baloon" || targetType == "dialog_baloon")
        shows.balloons[target->first] = target->second->Get("_sTextPrefix");
    }
  }
  return shows;
}

// The texts of a balloon's sequence: prefix_0, prefix_1, ...
std::vector<std::wstring> Sequence(const TextTable& texts, const std::string& prefix) {
  std::vector<std::wstring> sequence;
  for (int i = 0;; ++i) {
    const std::wstring text = texts.GetText(prefix + "_" + std::to_string(i));
    if (text.empty()) return sequence;
    sequence.push_back(text);
  }
}

constexpr const char* kLocations[] = {"story_opening", "intro_main",     "intro_hall", "story_garden",
                                      "story_library", "story_workshop", "story_gate"};

class EntryBalloonsTest : public DemoScenesTest {};

TEST_F(EntryBalloonsTest, AnEntryShowsOneSpeechBalloonAtATime) {
  int spoken = 0;
  for (const char* location : kLocations) {
    SCOPED_TRACE(location);
    const EntryShows shows = WhatEntryShows(ReadObjects(std::string("data\\") + location + ".xml"));
    // Every monolog shows in the one monolog balloon.
    const size_t balloons = (shows.monologs.empty() ? 0 : 1) + shows.balloons.size();
    spoken += static_cast<int>(balloons);
    std::string which;
    for (const std::string& monolog : shows.monologs) which += " monolog " + monolog;
    for (const auto& [id, prefix] : shows.balloons) which += " balloon " + id;
    EXPECT_LE(balloons, 1u) << "balloons stacked on entry:" << which;
  }
  EXPECT_GE(spoken, 4) << "the entries showed almost nothing: the check saw nothing";
}

TEST_F(EntryBalloonsTest, NoBalloonOnEntrySaysAgainWhatANoticeSays) {
  TextTable texts;
  ASSERT_TRUE(texts.Load("data\\data.txt"));
  int notices = 0;
  for (const char* location : kLocations) {
    SCOPED_TRACE(location);
    const EntryShows shows = WhatEntryShows(ReadObjects(std::string("data\\") + location + ".xml"));
    std::vector<std::pair<std::string, std::wstring>> spoken;
    for (const std::string& key : shows.monologs) spoken.emplace_back(key, texts.GetText(key));
    for (const auto& [id, prefix] : shows.balloons)
      for (const std::wstring& line : Sequence(texts, prefix)) spoken.emplace_back(id, line);
    for (const std::string& key : shows.notices) {
      ++notices;
      const std::wstring notice = texts.GetText(key);
      ASSERT_FALSE(notice.empty()) << key;
      const std::set<std::string> noticeRuns = FourWordRuns(notice);
      for (const auto& [what, text] : spoken) {
        std::vector<std::string> shared;
        const std::set<std::string> runs = FourWordRuns(text);
        std::set_intersection(runs.begin(), runs.end(), noticeRuns.begin(), noticeRuns.end(), std::back_inserter(shared));
        EXPECT_TRUE(shared.empty()) << what << " repeats the notice " << key << ": \"" << shared.front() << "\"";
      }
    }
  }
  EXPECT_GE(notices, 1) << "no location has a notice: the check saw nothing";
}

}  // namespace
}  // namespace Orvo
