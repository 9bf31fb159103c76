/*
 * Turns everything a script asks of the game into plain data that a test can compare. Scripts
 * reach the game through two installed service pointers, one for the game screen and one for the
 * profile, and the recorders here stand behind them: calls become lines of text, profile writes
 * become flags. The fixture owns the state manager that holds the script variables, and its
 * destructor clears both pointers. A derived fixture installs its recorders in its constructor and
 * deletes its object trees in its destructor's body, while its own members still exist.
 */
#pragma once

// Shared pieces of the script tests: a game screen that records every call
// as one line of text, a scene state manager per test, and helpers that
// build small scene trees of conditions and actions in code.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/util/Format.h"
#include "scene/model/SceneObject.h"
#include "scene/script/SceneEvent.h"
#include "scene/factory/ObjectFactory.h"
#include "scene/services/FrontEndServices.h"
#include "scene/services/GameScreenServices.h"
#include "scene/services/InventoryItem.h"
#include "scene/state/SceneStateManager.h"

namespace Orvo::testing {

// Records each call as "Name(arg,arg)".
class RecordingGameScreen : public GameScreenServices {
 public:
  // Lines stand in call order, and tests compare the whole list, so an extra, absent or swapped
  // call fails the comparison.
  std::vector<std::string> calls;
  // The log line of an item call holds just the item's name; tests read the other fields from
  // these copies.
  std::vector<InventoryItem> items;
  // The answer of GetLocationName, which a location change uses when its target names no scene:
  // "hall" is logged as "ChangeLocation(loc_home,hall,...".
  std::string location = "loc_home";
  // The answer of GetTutorial, which the tutorial action compares with its "_sCondition".
  std::string tutorial;
  // What PutToInventory returns. An item is recorded before the answer is given, so a refused one
  // still shows up in items and calls.
  bool inventoryAnswer = true;

  void CompleteTask(const std::string& id, const std::string& path) override { Log("CompleteTask", id, path); }
  void ReactivateTask(const std::string& id) override { Log("ReactivateTask", id); }
  void ForceCompleteTask(const std::string& id) override { Log("ForceCompleteTask", id); }
  // The condition is not kept, so a later click cannot fire it; the line only proves that a
  // registration took place.
  void RegisterClickCondition(ConditionClick&) override { Log("RegisterClickCondition"); }
  void UseCarriedItem() override { Log("UseCarriedItem"); }
  void MarkCarriedItemUsedThisClick() override { Log("MarkCarriedItemUsedThisClick"); }
  void PutItemOnMouse(const InventoryItem& item) override {
    items.push_back(item);
    Log("PutItemOnMouse", item.name);
  }
  void DropCarriedItem() override { Log("DropCarriedItem"); }
  void DeleteCarriedItem() override { Log("DeleteCarriedItem"); }
  bool PutToInventory(const InventoryItem& item) override {
    items.push_back(item);
    Log("PutToInventory", item.name);
    return inventoryAnswer;
  }
  bool ShowInventoryItem(const std::string& name, bool show) override {
    Log("ShowInventoryItem", name, show ? "1" : "0");
    return true;
  }
  void DeleteInventoryItem(const std::string& name) override { Log("DeleteInventoryItem", name); }
  bool ReplaceInventoryItem(const std::string& a, const std::string& b, const std::string& c,
                            const std::string& d) override {
    Log("ReplaceInventoryItem", a, b, c, d);
    return true;
  }
  void SetItemMark(const std::string& name) override { Log("SetItemMark", name); }
  void ClearItemMark() override { Log("ClearItemMark"); }
  void PlayItemBurst(float x, float y) override { Log("PlayItemBurst", Num(x), Num(y)); }
  int32_t PlaySound(const std::string& id, float volume, bool resume, bool loop) override {
    Log("PlaySound", id, Num(volume), resume ? "1" : "0", loop ? "1" : "0");
    return 1;
  }
  void StopSound(const std::string& id) override { Log("StopSound", id); }
  // The quad is logged by its id, with the word "null" for a null pointer, so both outcomes can be
  // compared as text.
  bool ShowDialogBalloon(const std::string& prefix, SceneObject* quad) override {
    Log("ShowDialogBalloon", prefix, quad != nullptr ? quad->mId : "null");
    return true;
  }
  bool ShowMonolog(const std::string& id) override {
    Log("ShowMonolog", id);
    return true;
  }
  // This getter and GetTutorial log nothing, which keeps the expected lists down to the calls that
  // ask for something to happen.
  std::string GetLocationName() const override { return location; }
  void ChangeLocation(const std::string& loc, const std::string& scene, bool notScale, float x, float y) override {
    Log("ChangeLocation", loc, scene, notScale ? "1" : "0", Num(x), Num(y));
  }
  void BlockLocation(const std::string& loc) override { Log("BlockLocation", loc); }
  void ChangeInterface(const std::string& type, const std::string& phase, const std::string& p1,
                       const std::string& p2, const std::string& p3, bool force) override {
    Log("ChangeInterface", type, phase, p1, p2, p3, force ? "1" : "0");
  }
  void AddJournalPage(const std::string& page, const std::string& phase, float x, float y, const std::string& number,
                      const std::string& dust) override {
    Log("AddJournalPage", page, phase, Num(x), Num(y), number, dust);
  }
  void SetShowDust(bool on) override { Log("SetShowDust", on ? "1" : "0"); }
  void OpenMap() override { Log("OpenMap"); }
  std::string GetTutorial() const override { return tutorial; }
  void SetTutorial(const std::string& id, bool force) override { Log("SetTutorial", id, force ? "1" : "0"); }
  void EnableHintCharge() override { Log("EnableHintCharge"); }
  void SetHintButtonShown(bool shown) override { Log("SetHintButtonShown", shown ? "1" : "0"); }
  void RequestSaveAndQuit() override { Log("RequestSaveAndQuit"); }

  // "%g" drops trailing zeros and keeps six significant digits: 0.25 becomes "0.25" and 0 becomes
  // "0".
  static std::string Num(float v) { return FormatString("%g", v); }

 private:
  // Each argument must convert to std::string, which is why numbers pass through Num and flags are
  // handed over as "1" or "0".
  template <typename... Args>
  void Log(const char* name, const Args&... args) {
    std::string line = name;
    line += "(";
    // True only for the first argument, which gets no comma. An empty argument still leaves its
    // place, as in "ChangeInterface(ispy,p1,,x,,0)", and a call without arguments ends as
    // "OpenMap()".
    bool first = true;
    ((line += (first ? "" : ","), line += std::string(args), first = false), ...);
    line += ")";
    calls.push_back(line);
  }
};

// Records the profile flags the scripts write.
class RecordingProfile : public FrontEndServices {
 public:
  bool HasPlayer() override { return true; }
  bool GetShowTutorials() override { return showTutorials; }
  void SetShowTutorials(bool on) override { showTutorials = on; }
  void SetGameCompleted() override { gameCompleted = true; }
  bool showTutorials = true;
  bool gameCompleted = false;
};

// A fresh manager per test; no game screen, no profile unless a test
// installs one.
class ScriptTest : public ::testing::Test {
 protected:
  // Runs before a derived fixture's constructor, so the manager already exists when that one
  // builds objects.
  ScriptTest() { manager = std::make_unique<SceneStateManager>(); }
  ~ScriptTest() override {
    // The service pointers outlive the fixture; left set, they would lead the next test to a
    // destroyed recorder.
    SetGameScreen(nullptr);
    SetFrontEndServices(nullptr);
    manager.reset();
  }

  // An object of the type id, made by the object factory, linked under the
  // parent when one is given.
  static SceneObject* Make(int32_t typeId, const std::string& id, SceneObject* parent = nullptr) {
    // The caller gets a raw pointer. Tests delete the root of a tree, or a single object made
    // without a parent.
    SceneObject* object = CreateSceneObject(typeId, nullptr);
    object->mId = id;
    if (parent != nullptr) parent->AddChildLast(object);
    return object;
  }
  // As Make, with attributes applied as the loader does (refused ones
  // become properties).
  static SceneObject* Make(int32_t typeId, const std::string& id, SceneObject* parent,
                           const std::vector<std::pair<std::string, std::string>>& attributes) {
    // The object is linked first, so its attributes are applied while it already has its parent.
    SceneObject* object = Make(typeId, id, parent);
    for (const auto& [name, value] : attributes) {
      // Attributes are applied in the given order, and a refused name is still readable afterwards
      // as a property.
      if (!object->SetAttribute(name, value)) object->SetProperty(name, value);
    }
    return object;
  }

  std::unique_ptr<SceneStateManager> manager;
};

}  // namespace Orvo::testing
