// The scene text pieces of the story's locations.

#include "tools/makedemo/story/StoryScene.h"

#include <cstdio>

#include "tools/makedemo/SceneMarkup.h"

#include "tools/makedemo/frontend/GameDialogsContent.h"

namespace demo::story {

// Puts together the scene text of the story's locations by joining strings: small pieces give one
// object or action each, and LocationScene wraps the objects into a whole file. Objects such as
// exits and finds carry their own on_click children, while the action pieces are meant to go
// inside the childs element of a handler. Values go in exactly as passed, with no escaping, so
// ids, texture names and keys must already be valid inside a quoted attribute. Placements reach
// the text through Still, whose call is qualified because the plain name would find this overload
// again and recurse without end.
std::string Still(int x, int y, int w, int h) { return demo::Still(x, y, w, h); }

std::string Still(const Placement& p) { return Still(p.x, p.y, p.w, p.h); }

// The wide picture is taken by value so that its two halves can be moved into the list without
// copying pixels. The play area goes first, under the given id and file, then the strips under
// names derived from them.
void AddBackground(std::vector<StoryPicture>& pictures, const std::string& id, const std::string& file,
                   WidePicture picture) {
  pictures.push_back({id, file, std::move(picture.play)});
  pictures.push_back({SidesId(id), SidesFile(file), std::move(picture.sides)});
}

// The name serves as resource group and root object id alike. The background comes before the
// children, and its centre of 512, 384 with the full size covers the scene from 0, 0 to 1024, 768.
std::string LocationScene(const std::string& name, const std::string& backgroundImage, const std::string& children) {
  return "<body resource_group_id=\"" + name + "\" scene_size=\"1024,768\">\n<object id=\"" + name +
         "\">\n <childs>\n  <object type=\"sprite\" id=\"background\" texture=\"" + backgroundImage + "\">" +
         Still(512, 384, 1024, 768) + "</object>\n" + children + " </childs>\n</object>\n</body>\n";
}

// Scripts reach an exit by the ids made here: for "story_gate" the workshop shows "to_story_gate"
// and separately wakes its click handler "go_story_gate". Changing a prefix means changing those
// scripts as well, and two exits to one location in a scene would share their ids.
std::string Exit(const std::string& location, const Placement& p, const std::string& texture, bool shown,
                 const std::string& task) {
  return "  <object type=\"gameObject\" id=\"to_" + location + "\"" +
         (texture.empty() ? "" : " texture=\"" + texture + "\"") + (shown ? "" : " _bShow=\"0\"") + ">" + Still(p) +
         "\n   <childs><object type=\"on_click\" id=\"go_" + location + "\"" +
         (task.empty() ? "" : " _sTask=\"" + task + "\"") + "><childs><object type=\"change_location\" id=\"into_" +
         location + "\" _sLocationName=\"" + location + "." + location +
         "\"/></childs></object></childs>\n  </object>\n";
}

std::string FoundByClick(const std::string& id, const std::string& texture, const std::string& phase,
                         const Placement& p, const std::string& extra) {
  // The extra text follows the phase's closing quote directly, so a caller that passes attributes
  // must start them with a space.
  return "  <object type=\"gameObject\" id=\"" + id + "\" texture=\"" + texture + "\" _bISpy=\"" + phase + "\"" +
         extra + ">" + Still(p) + "\n   <childs><object type=\"on_click\" id=\"find_" + id +
         "\"><childs><object type=\"put_to_inventar\" id=\"take_" + id + "\" _sInvName=\"" + id +
         "\"/></childs></object></childs>\n  </object>\n";
}

// The carried icon is deleted, which the pairs mode turns into the object
// found.
std::string FoundByIcon(const std::string& id, const std::string& texture, const std::string& phase, int number,
                        const Placement& p) {
  // The number makes the icon's name, so 2 gives "ispy2". The click handler asks for that item by
  // _sObjName, and the object's own texture doubles as the icon's picture.
  const std::string icon = "ispy" + std::to_string(number);
  return "  <object type=\"gameObject\" id=\"" + id + "\" texture=\"" + texture + "\" _bISpy=\"" + phase +
         "\" _imgIcon=\"" + texture + "\">" + Still(p) + "\n   <childs><object type=\"on_click\" id=\"use_" + icon +
         "\" _sObjName=\"" + icon + "\"><childs><object type=\"execute_script\" id=\"spend_" + icon +
         "\" _sScriptName=\"delete_mouse_item\"/></childs></object></childs>\n  </object>\n";
}

// Unlike FoundByClick, the inventory name is separate from the object's id: the workshop's
// "workshop_bow" is taken as "story_key_bow", the name later scripts use for it.
std::string KeyItem(const std::string& id, const std::string& texture, const std::string& phase, const Placement& p,
                    const std::string& invName, const std::string& invImage, const std::string& helpKey) {
  return "  <object type=\"gameObject\" id=\"" + id + "\" texture=\"" + texture + "\" _bISpy=\"" + phase + "\">" +
         Still(p) + "\n   <childs><object type=\"on_click\" id=\"find_" + id +
         "\"><childs><object type=\"put_to_inventar\" id=\"take_" + id + "\" _sInvName=\"" + invName +
         "\" _imgInv=\"" + invImage + "\" _sContexHelpID=\"" + helpKey +
         "\" _iCountUse=\"1\"/></childs></object></childs>\n  </object>\n";
}

std::string Sprite(const std::string& id, const std::string& texture, const Placement& p, bool shown) {
  return "  <object type=\"sprite\" id=\"" + id + "\" texture=\"" + texture + "\"" + (shown ? "" : " _bShow=\"0\"") +
         ">" + Still(p) + "</object>\n";
}

std::string Monolog(const std::string& id, const std::string& textKey) {
  return "<object type=\"execute_script\" id=\"" + id + "\" _sScriptName=\"hint_show\" hintID=\"" + textKey + "\"/>";
}

std::string Message(const std::string& id, const std::string& prefix) {
  return "<object type=\"execute_script\" id=\"" + id + "\" _sScriptName=\"show_dlg\" _sDlgPref=\"" + prefix + "\"/>";
}

// The phase is written even when empty, as for the workshop's INT_QUEST, while empty parameters
// leave their attributes out.
std::string SetMode(const std::string& id, const std::string& mode, const std::string& phase,
                    const std::string& param1, const std::string& param2) {
  return "<object type=\"set_interface\" id=\"" + id + "\" _sInterfaceType=\"" + mode + "\" _sInterfacePhase=\"" +
         phase + "\"" + (param1.empty() ? "" : " _sParam1=\"" + param1 + "\"") +
         (param2.empty() ? "" : " _sParam2=\"" + param2 + "\"") + "/>";
}

std::string SetVisible(const std::string& id, const std::string& object, bool visible, const std::string& effect,
                       const std::string& destroyInto) {
  return "<object type=\"set_visible\" id=\"" + id + "\" _sObjName=\"" + object + "\" _bVisible=\"" +
         (visible ? "1" : "0") + "\"" + (effect.empty() ? "" : " _sEffect=\"" + effect + "\"") +
         (destroyInto.empty() ? "" : " _sObjDestroy=\"" + destroyInto + "\"") + "/>";
}

// The operation is fixed to "~", the sign that CheckVar takes as equality, so a value set here is
// matched by a check with "~" and the same number.
std::string SetVar(const std::string& id, const std::string& name, int value) {
  return "<object type=\"set_var\" id=\"" + id + "\" _sVarName=\"" + name + "\" _sOperation=\"~\" _iValue=\"" +
         std::to_string(value) + "\"/>";
}

std::string CheckVar(const std::string& id, const std::string& name, const std::string& op, int value,
                     const std::string& children) {
  return "<object type=\"on_check_var\" id=\"" + id + "\" _sVarName=\"" + name + "\" _sOperation=\"" + op +
         "\" _iValue=\"" + std::to_string(value) + "\"><childs>" + children + "</childs></object>";
}

// For location "story_workshop" and phase "workshop_chest" the action's id becomes
// "page_workshop_chest" and the page "page_story_workshop"; the phase itself is also passed on
// without a prefix.
std::string Page(const std::string& location, const std::string& phase, int number, int x, int y) {
  return PageAction("page_" + phase, "page_" + location, phase, number, x, y);
}

}  // namespace demo::story
