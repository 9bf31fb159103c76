// The task list: reading the task file, the rules that activate and complete
// tasks (sequences, groups, wait tasks and their chains and cycles), the
// current task, the saved task section and the debug dump.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/tasks/TaskFile.h"
#include "gameplay/tasks/TaskList.h"
#include "scene/util/ByteBuffer.h"
#include "tests/gameplay/progress/ProgressTestFolder.h"

namespace Orvo {
namespace task_list_test {

const std::string kFixture = std::string(SILVA_TEST_DATA_DIR) + "/progress/task_story.xml";

// A task element; children (already written elements) go below "childs".
std::string TaskXml(const std::string& id, const std::string& type, const std::string& location = "",
                    const std::string& help = "", const std::string& wait = "",
                    const std::vector<std::string>& children = {}) {
  std::string xml = "<task id=\"" + id + "\" location_name=\"" + location + "\" task_name=\"\" help_name=\"" + help +
                    "\" wait_task=\"" + wait + "\" type=\"" + type + "\"";
  if (children.empty()) return xml + "/>";
  xml += "><childs>";
  for (const std::string& child : children) xml += child;
  return xml + "</childs></task>";
}

class TaskListTest : public ::testing::Test {
 protected:
  // Loads a file whose root task is the given element.
  void LoadRoot(const std::string& rootTask) {
    const std::string path = folder.Write("task.xml", "<tasks>" + rootTask + "</tasks>");
    ASSERT_TRUE(list.Load(path)) << list.GetLoadError();
  }
  int32_t StateOf(const std::string& id) {
    auto found = list.GetTasks().find(id);
    return found == list.GetTasks().end() ? -1 : found->second->state;
  }
  std::string States(const std::vector<std::string>& ids) {
    std::string text;
    for (const std::string& id : ids) text += std::to_string(StateOf(id));
    return text;
  }

  progress_testing::ProgressTempFolder folder;
  TaskList list;
};

TEST_F(TaskListTest, ReadsTheTreeFromTheFile) {
  ASSERT_TRUE(list.Load(kFixture)) << list.GetLoadError();
  Task& root = list.GetRoot();
  EXPECT_EQ(root.id, "story");
  ASSERT_EQ(root.children.size(), 3u);
  const Task& intro = *root.children[0];
  EXPECT_EQ(intro.kind, Task::kGroup);
  EXPECT_EQ(intro.locationName, "intro_main");  // lower-cased
  EXPECT_EQ(intro.taskName, "T_INTRO");
  EXPECT_EQ(intro.helpName, "H_INTRO");
  EXPECT_EQ(intro.locationLinks, (std::vector<std::string>{"intro_main", "hall"}));
  EXPECT_EQ(intro.parent, &root);
  EXPECT_EQ(intro.owner, &list);
  // Any "type" but exactly "group" is a sequence.
  EXPECT_EQ(intro.children[0]->kind, Task::kSequence);
  EXPECT_EQ(root.children[2]->kind, Task::kSequence);
  // A child element of "childs" of any name is a task.
  EXPECT_EQ(root.children[1]->id, "chapter");
  EXPECT_EQ(root.children[1]->children.size(), 3u);
  // Text before "childs" means no children.
  EXPECT_TRUE(root.children[2]->children.empty());
  // The wait task is linked by id; an unknown id links nothing.
  EXPECT_EQ(intro.children[1]->waitTask, intro.children[0].get());
  EXPECT_EQ(root.children[2]->waitTask, nullptr);
  // A repeated id stays with the first task; the second is not registered.
  EXPECT_EQ(list.GetTasks().at("a"), root.children[1]->children[0].get());
  EXPECT_EQ(list.GetTasks().size(), 8u);
  EXPECT_EQ(list.GetTasks().count("second_root"), 0u);
  EXPECT_EQ(list.GetTasks().count("not_a_task"), 0u);
}

TEST_F(TaskListTest, AFileThatCannotBeReadLeavesTheListEmpty) {
  EXPECT_FALSE(list.Load(folder.Path("missing.xml")));
  EXPECT_TRUE(list.GetTasks().empty());
  EXPECT_EQ(list.GetCurrentTask(), nullptr);
  list.CompleteTask("anything");
  list.Tick();

  // A damaged file names itself and its line, and leaves no half-read tree.
  ASSERT_TRUE(list.Load(kFixture));
  const std::string damaged = folder.Write("task.xml", "<tasks>\n<task id=\"x\" type=\"group\">\n</tasks>");
  EXPECT_FALSE(list.Load(damaged));
  EXPECT_NE(list.GetLoadError().find("task.xml(3)"), std::string::npos) << list.GetLoadError();
  EXPECT_TRUE(list.GetTasks().empty());
  EXPECT_TRUE(list.GetRoot().children.empty());

  const std::string unfinished = folder.Write("task.xml", "<tasks><task id=\"x\" type=\"group\">");
  EXPECT_FALSE(list.Load(unfinished));
  EXPECT_TRUE(list.GetTasks().empty());

  // Nesting beyond any story's depth is refused instead of recursing on.
  std::string deep;
  for (int i = 0; i < kMaxTaskDepth + 5; ++i) deep += "<task id=\"d" + std::to_string(i) + "\" type=\"\"><childs>";
  for (int i = 0; i < kMaxTaskDepth + 5; ++i) deep += "</childs></task>";
  EXPECT_FALSE(list.Load(folder.Write("task.xml", "<tasks>" + deep + "</tasks>")));
  EXPECT_TRUE(list.GetTasks().empty());
}

TEST(TaskLocationLinks, PiecesStayInsideTheText) {
  struct Case {
    const char* text;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"", {}},
      {"loc1", {"loc1"}},
      {"loc1, loc2", {"loc1", "loc2"}},
      // A comma without its blank costs the next piece its first character.
      {"loc1, loc2,loc3", {"loc1", "loc2", "oc3"}},
      // A comma at or next to the end gives an empty last piece, never bytes beyond.
      {"loc1,", {"loc1", ""}},
      {"loc1,x", {"loc1", ""}},
      {",", {"", ""}},
      {", , ", {"", "", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitLocationLinks(c.text), c.pieces) << '"' << c.text << '"';
}

TEST_F(TaskListTest, ASequenceRunsItsChildrenInOrder) {
  LoadRoot(TaskXml("root", "group", "", "", "",
                   {TaskXml("S", "sequence", "hall", "", "",
                            {TaskXml("A", "sequence"), TaskXml("B", "sequence"), TaskXml("C", "sequence")})}));
  list.ActivateLocation("hall");
  EXPECT_EQ(States({"root", "S", "A", "B", "C"}), "11100");
  list.CompleteTask("A");
  EXPECT_EQ(States({"S", "A", "B", "C"}), "1210");
  list.CompleteTask("B");
  list.CompleteTask("C");
  // The sequence completes and tells its parent, a group that is now done too.
  EXPECT_EQ(States({"root", "S", "C"}), "222");
}

TEST_F(TaskListTest, AGroupCompletesWhenAllItsChildrenHaveInEitherOrder) {
  for (const bool bFirst : {false, true}) {
    LoadRoot(TaskXml("G", "group", "yard", "", "", {TaskXml("A", "sequence"), TaskXml("B", "sequence")}));
    list.ActivateLocation("yard");
    EXPECT_EQ(States({"G", "A", "B"}), "111");
    list.CompleteTask(bFirst ? "B" : "A");
    EXPECT_EQ(StateOf("G"), 1);
    list.CompleteTask(bFirst ? "A" : "B");
    EXPECT_EQ(StateOf("G"), 2);
  }
}

TEST_F(TaskListTest, ACompleteStepInASequenceIsNotActivatedAgain) {
  LoadRoot(TaskXml("root", "group", "", "", "",
                   {TaskXml("S", "sequence", "hall", "", "",
                            {TaskXml("A", "sequence"), TaskXml("B", "sequence"),
                             TaskXml("C", "sequence", "", "", "W")}),
                    TaskXml("W", "sequence")}));
  list.GetTasks().at("B")->state = Task::kComplete;
  list.ActivateLocation("hall");
  list.CompleteTask("A");
  EXPECT_EQ(States({"S", "A", "B", "C"}), "1220");
  // C completes through its wait task, and the sequence with it.
  list.CompleteTask("W");
  EXPECT_EQ(States({"S", "C"}), "10");
  list.Tick();
  EXPECT_EQ(States({"S", "C", "W"}), "222");
}

TEST_F(TaskListTest, LocationEntryActivatesEveryTaskOfThatLocationButNotBelowIt) {
  LoadRoot(TaskXml("root", "group", "", "", "",
                   {TaskXml("X", "group", "cellar", "", "", {TaskXml("X1", "sequence", "cellar")}),
                    TaskXml("Y", "sequence", "cellar"), TaskXml("Z", "sequence", "Cellar")}));
  list.ActivateLocation("cellar");
  // X activates its child as a group; Y is found beside it. "Cellar" was read
  // lower-cased, so Z matches as well.
  EXPECT_EQ(States({"root", "X", "X1", "Y", "Z"}), "11111");
  list.ActivateLocation("CELLAR");
  EXPECT_EQ(list.GetChangeCount(), 0);
}

TEST_F(TaskListTest, ReactivateReopensCompleteTasksWithoutAChange) {
  LoadRoot(TaskXml("P", "group", "", "", "", {TaskXml("A", "sequence"), TaskXml("B", "sequence")}));
  list.CompleteTask("A");
  list.CompleteTask("B");
  EXPECT_EQ(States({"P", "A", "B"}), "222");
  list.Tick();
  list.Reactivate("P");
  EXPECT_EQ(States({"P", "A", "B"}), "111");
  EXPECT_EQ(list.GetChangeCount(), 0);
  list.Reactivate("nobody");
}

TEST_F(TaskListTest, AWaitChainCompletesInOneTickEvenFromDeactive) {
  LoadRoot(TaskXml("root", "group", "", "", "",
                   {TaskXml("Z", "sequence", "", "", "X"), TaskXml("X", "sequence", "", "", "Y"),
                    TaskXml("Y", "sequence"), TaskXml("other", "sequence")}));
  EXPECT_EQ(States({"X", "Y", "Z"}), "000");
  list.CompleteTask("Y");
  EXPECT_EQ(States({"X", "Z"}), "00");  // not before the tick
  list.Tick();
  EXPECT_EQ(States({"X", "Y", "Z"}), "222");
  EXPECT_EQ(StateOf("other"), 0);
  EXPECT_EQ(list.GetChangeCount(), 0);
}

TEST_F(TaskListTest, TheRootCompletesThroughItsWaitTask) {
  LoadRoot(TaskXml("root", "sequence", "", "", "late", {TaskXml("late", "sequence"), TaskXml("next", "sequence")}));
  list.ForceComplete("late");
  list.Tick();
  EXPECT_EQ(StateOf("root"), 2);
}

TEST_F(TaskListTest, CurrentTaskDelegatesToTheTaskItWaitsFor) {
  LoadRoot(TaskXml("root", "group", "room", "", "",
                   {TaskXml("T", "sequence", "", "H_T", "W"), TaskXml("W", "sequence", "", "H_W"),
                    TaskXml("quiet", "sequence", "", "")}));
  list.ActivateLocation("room");
  Task* current = list.GetCurrentTask();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->id, "W");
  list.CompleteTask("W");
  // T now waits for a complete task: it is still not current, and nothing is.
  EXPECT_EQ(list.GetCurrentTask(), nullptr);
}

TEST_F(TaskListTest, CurrentTaskSearchEndsWhenWaitTasksLeadInACircle) {
  // Active leaves with help texts waiting for one another, a task waiting for
  // itself, and a leaf waiting for a group that holds it.
  LoadRoot(TaskXml("root", "sequence", "room", "", "",
                   {TaskXml("G", "group", "", "", "",
                            {TaskXml("P", "sequence", "", "H", "Q"), TaskXml("Q", "sequence", "", "H", "P"),
                             TaskXml("self", "sequence", "", "H", "self"), TaskXml("up", "sequence", "", "H", "G")}),
                    TaskXml("later", "sequence", "", "H")}));
  list.ActivateLocation("room");
  EXPECT_EQ(States({"G", "P", "Q", "self", "up"}), "11111");
  EXPECT_EQ(list.GetCurrentTask(), nullptr);

  // The same circle with a real current task after it still finds that one.
  LoadRoot(TaskXml("root", "group", "room", "", "",
                   {TaskXml("P", "sequence", "", "H", "Q"), TaskXml("Q", "sequence", "", "H", "P"),
                    TaskXml("R", "sequence", "", "H")}));
  list.ActivateLocation("room");
  ASSERT_NE(list.GetCurrentTask(), nullptr);
  EXPECT_EQ(list.GetCurrentTask()->id, "R");

  // Completing one of a circle completes the other at the next tick, and the tick ends.
  list.CompleteTask("P");
  list.Tick();
  EXPECT_EQ(States({"P", "Q"}), "22");
}

TEST_F(TaskListTest, GetTaskClearsTheNewFlag) {
  LoadRoot(TaskXml("root", "group", "", "", "", {TaskXml("A", "sequence")}));
  EXPECT_EQ(list.GetTasks().at("A")->newFlag, 1);
  ASSERT_NE(list.GetTask("A"), nullptr);
  EXPECT_EQ(list.GetTasks().at("A")->newFlag, 0);
  list.CompleteTask("A");
  EXPECT_EQ(list.GetTasks().at("A")->newFlag, 1);
  EXPECT_EQ(list.GetTask("nobody"), nullptr);
}

std::vector<uint8_t> SavedBytes(const TaskList& list) {
  ByteBuffer buffer;
  buffer.InitForWriting(0, true);
  list.Save(buffer);
  return std::vector<uint8_t>(buffer.GetData(), buffer.GetData() + buffer.GetPosition());
}

TEST_F(TaskListTest, SavedSectionIsMarkersCountAndTwoBytesPerTaskInIdOrder) {
  LoadRoot(TaskXml("root", "group", "", "", "", {TaskXml("b", "sequence"), TaskXml("a", "sequence"),
                                                 TaskXml("B", "sequence")}));
  list.CompleteTask("a");
  list.GetTask("B");
  // Ids in byte order: "B", "a", "b", "root".
  const std::vector<uint8_t> expected = {0x69, 0xB6, 0x01, 0x00, 4, 0, 0, 0, 0, 0, 2, 1,
                                         0,    1,    0,    1,    0x69, 0xB6, 0x01, 0x00};
  EXPECT_EQ(SavedBytes(list), expected);

  std::vector<std::string> forty;
  for (int i = 0; i < 39; ++i) forty.push_back(TaskXml("t" + std::to_string(i), "sequence"));
  LoadRoot(TaskXml("root", "group", "", "", "", forty));
  EXPECT_EQ(SavedBytes(list).size(), 92u);
}

TEST_F(TaskListTest, LoadStateRestoresByIdOrderAndRefusesAShortSection) {
  LoadRoot(TaskXml("root", "group", "", "", "", {TaskXml("a", "sequence"), TaskXml("b", "sequence")}));
  // Three tasks ("a", "b", "root"), markers not checked.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool ok;
    std::string states;  // a, b, root after loading
  };
  const Case cases[] = {
      {"exact", {9, 9, 9, 9, 3, 0, 0, 0, 2, 0, 1, 1, 0, 0, 7, 7, 7, 7}, true, "210"},
      {"fewer entries keep the rest", {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0}, true, "100"},
      {"surplus entries skipped", {0, 0, 0, 0, 4, 0, 0, 0, 2, 0, 2, 0, 2, 0, 2, 0, 0, 0, 0, 0}, true, "222"},
      {"count beyond the data", {0, 0, 0, 0, 9, 0, 0, 0, 2, 0, 2, 0, 2, 0, 0, 0, 0, 0}, false, "000"},
      {"negative count", {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}, false, "000"},
      {"no closing marker", {0, 0, 0, 0, 1, 0, 0, 0, 2, 0}, false, "000"},
      {"a state no task has", {0, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 0, 0}, false, "000"},
      {"empty", {}, false, "000"},
  };
  for (const Case& c : cases) {
    for (const auto& [id, task] : list.GetTasks()) task->state = 0;
    ByteBuffer buffer;
    buffer.InitForReading(c.bytes.data(), static_cast<int32_t>(c.bytes.size()), false);
    EXPECT_EQ(list.LoadState(buffer), c.ok) << c.name;
    EXPECT_EQ(States({"a", "b", "root"}), c.states) << c.name;
  }
}

TEST_F(TaskListTest, SavedStatesComeBack) {
  ASSERT_TRUE(list.Load(kFixture));
  list.ActivateLocation("intro_main");
  list.CompleteTask("find_key");
  list.GetTask("open_door");
  const std::vector<uint8_t> saved = SavedBytes(list);

  TaskList other;
  ASSERT_TRUE(other.Load(kFixture));
  ByteBuffer buffer;
  buffer.InitForReading(saved.data(), static_cast<int32_t>(saved.size()), false);
  ASSERT_TRUE(other.LoadState(buffer));
  EXPECT_EQ(buffer.GetRemaining(), 0);
  for (const auto& [id, task] : list.GetTasks()) {
    EXPECT_EQ(other.GetTasks().at(id)->state, task->state) << id;
    EXPECT_EQ(other.GetTasks().at(id)->newFlag, task->newFlag) << id;
  }
}

TEST_F(TaskListTest, DumpIndentsChildrenAndNamesStatesAndKinds) {
  LoadRoot(TaskXml("root", "group", "room", "", "",
                   {TaskXml("S", "sequence", "", "", "", {TaskXml("leaf", "sequence", "", "H")})}));
  list.ActivateLocation("room");
  list.CompleteTask("leaf");
  EXPECT_EQ(list.Dump(),
            "(root) complete group\n"
            "\t(S) complete sequence\n"
            "\t\t(leaf) complete sequence help_name:yes\n");
  LoadRoot(TaskXml("lonely", "sequence"));
  EXPECT_EQ(list.Dump(), "(lonely) deactive sequence help_name:no!!!\n");
}

}  // namespace task_list_test
}  // namespace Orvo
