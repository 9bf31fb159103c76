#pragma once

// Named interface events of scene objects (buttons, check boxes, sliders,
// lists, flying items) for the screen that shows the scene. Every operation
// does nothing by default, so a screen overrides only what it handles.

#include <string>

namespace Orvo {

class SceneObject;
class SceneFlyItem;

class InterListener {
 public:
  virtual ~InterListener() = default;
  virtual void OnButtonClick(const std::string& /*name*/) {}
  virtual void OnControlUsed(SceneObject* /*control*/) {}
  // A dialog's fade out ended; the name of the button that closed it, empty
  // when a key did.
  virtual void OnCloseRequest(const std::string& /*name*/) {}
  virtual void OnCheckBoxChange(const std::string& /*name*/, bool /*checked*/) {}
  virtual void OnSliderChange(const std::string& /*name*/, float /*value*/) {}
  virtual void OnListSelect(const std::string& /*name*/, const std::wstring& /*text*/) {}
  virtual void OnStringEvent(const std::string& /*name*/, const std::wstring& /*text*/, int /*value*/) {}
  virtual void OnStringEvent(const std::string& /*name*/, const std::wstring& /*text*/) {}
  virtual void OnNamedEvent(const std::string& /*name*/) {}
  virtual void OnNamedNotice(const std::string& /*name*/) {}
  virtual void OnFlyItemArrived(SceneFlyItem* /*item*/) {}
};

}  // namespace Orvo
