#pragma once

// Shared pieces of the control and balloon tests: a screen that writes down
// what its controls report, a condition that writes down the script events
// it is offered, a text table, a font of fixed character widths, strip
// images whose columns have distinct colours, and a parent that owns the
// objects under test.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/util/Format.h"
#include "render/font/Font.h"
#include "scene/model/InterListener.h"
#include "scene/model/SceneObject.h"
#include "scene/script/SceneEvent.h"
#include "scene/services/FrontEndServices.h"
#include "tests/sceneobjects/drawables/DrawablesTestSupport.h"

namespace Orvo::test {

// Every report as one line: "click ok", "used ok", "check box 1", ...
class ReportLog : public InterListener {
 public:
  void OnButtonClick(const std::string& name) override { lines.push_back("click " + name); }
  void OnControlUsed(SceneObject* control) override { lines.push_back("used " + control->mId); }
  void OnCheckBoxChange(const std::string& name, bool checked) override {
    lines.push_back("check " + name + (checked ? " 1" : " 0"));
  }
  void OnSliderChange(const std::string& name, float value) override {
    lines.push_back(FormatString("slider %s %.3f", name, value));
  }
  void OnListSelect(const std::string& name, const std::wstring& text) override {
    lines.push_back("select " + name + " " + std::string(text.begin(), text.end()));
  }
  std::vector<std::string> lines;
};

// A condition (type 29) that refuses every event and writes it down as
// "type name".
class EventProbe : public SceneObject {
 public:
  explicit EventProbe(std::vector<std::string>* log) : SceneObject(nullptr, true), mLog(log) {
    mTypeId = 29;
    mId = "probe";
  }
  int TestEvent(const SceneEvent& event) override {
    mLog->push_back(FormatString("%d %s", event.type, event.name));
    return 0;
  }

 private:
  std::vector<std::string>* mLog;
};

// The text table for one test.
class TextTableFake : public FrontEndServices {
 public:
  TextTableFake() { SetFrontEndServices(this); }
  ~TextTableFake() override { SetFrontEndServices(nullptr); }
  std::wstring GetText(const std::string& key) override {
    auto found = texts.find(key);
    return found != texts.end() ? found->second : std::wstring();
  }
  bool GetShowTutorials() override { return showTutorials; }
  std::map<std::string, std::wstring> texts;
  bool showTutorials = true;
};

// Every character is `width` pixels wide, the blank too.
class FixedWidthFont : public Font {
 public:
  explicit FixedWidthFont(int32_t width, int32_t height = 20) : mWidth(width) { mHeight = height; }
  int32_t CharWidth(wchar_t) override { return mWidth; }
  int32_t StringWidth(const std::wstring& text) override { return mWidth * static_cast<int32_t>(text.size()); }
  Font* Duplicate() override { return new FixedWidthFont(*this); }

 private:
  int32_t mWidth;
};

// Opaque columns of `cellWidth` pixels, column k coloured kStripColours[k].
inline constexpr uint32_t kStripColours[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u, 0xFF00FFFFu};
inline std::unique_ptr<MemoryImage> MakeStrip(int32_t columns, int32_t cellWidth = 10, int32_t height = 10) {
  auto image = MakeImage(columns * cellWidth, height,
                         [cellWidth](int32_t x, int32_t) { return kStripColours[x / cellWidth % 5]; });
  image->SetCelColumns(columns);
  return image;
}

// Colours equal within 2 per channel: tinted drawing may round a channel.
inline bool SameColour(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int da = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (da > 2 || da < -2) return false;
  }
  return true;
}

// A visible parent at the origin owning the objects added to it.
class ControlParent {
 public:
  ControlParent() : root(nullptr, true) {
    root.mId = "parent";
    root.AddAnimation("");
  }
  template <typename T>
  T* Add(T* object, const std::string& id) {
    object->mId = id;
    root.AddChildLast(object);
    return object;
  }
  // Keys applied, colours and matrices computed, OnInit run.
  void Show() {
    ShowFirstKey(root);
    root.InitTree();
  }
  SceneObject root;
};

}  // namespace Orvo::test
