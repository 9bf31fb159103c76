#pragma once

// "on_click": the condition of a click on the script's object, with or
// without a carried inventory item. Inside the game screen it registers with
// the screen's click registry, which picks the best clicked condition and
// then evaluates it with TestItemUse; elsewhere (and for immediate events)
// it decides during the walk.

#include <string>

#include "scene/script/SceneCondition.h"

namespace Orvo {

class ConditionClick : public SceneCondition {
 public:
  using SceneCondition::SceneCondition;

  bool SetAttribute(const std::string& name, const std::string& value) override;
  int TestEvent(const SceneEvent& event) override;
  // Marks an exit: a click on an object whose id begins with "to".
  void OnLoaded() override;

  // Registration priority, lower first: with nothing carried...
  int ClassifyClick() const;
  // ...and with the named item carried.
  int ClassifyClickOn(const std::string& carriedItem) const;
  // 0 refused, 2 fired, 6 the carried item was used, 10 handled without
  // using an item.
  int TestItemUse(const std::string& itemName);

  bool IsExitClick() const { return mExitClick; }
  bool HasChangeLocation() const { return mHasChangeLocation; }
  bool IsNoHint() const { return mNoHint; }
  bool IsNotWrong() const { return mNotWrong; }
  const std::string& GetObjectName() const { return mObjectName; }

 private:
  // An item name other than empty or "*".
  bool WantsItem() const { return !mObjectName.empty() && mObjectName != "*"; }

  bool mExitClick = false;
  bool mHasChangeLocation = false;
  bool mNoHint = false;
  std::string mObjectName;
  bool mNotWrong = false;
};

}  // namespace Orvo
