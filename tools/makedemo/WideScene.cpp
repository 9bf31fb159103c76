#include "tools/makedemo/WideScene.h"

#include <cstdio>

#include "tools/makedemo/SceneMarkup.h"
#include "tools/makedemo/WidePicture.h"

namespace demo {

namespace {

const std::string kNarrowSize = "scene_size=\"1024,768\"";
const std::string kWideSize = "scene_size=\"1280,768\"";

// The texture of the first sprite whose still key covers the whole play
// area; empty when the scene has none.
std::string BackgroundTexture(const std::string& children) {
  const size_t key = children.find(Still(kPlayWidth / 2, 384, kPlayWidth, 768));
  if (key == std::string::npos) return {};
  const size_t open = children.rfind("<object", key);
  if (open == std::string::npos) return {};
  const std::string tag = children.substr(open, key - open);
  const std::string name = "texture=\"";
  const size_t at = tag.find(name);
  if (at == std::string::npos) return {};
  const size_t end = tag.find('"', at + name.size());
  return end == std::string::npos ? std::string() : tag.substr(at + name.size(), end - at - name.size());
}

// The end (one past "</object>" or "/>") of the object element that starts
// at begin.
size_t ElementEnd(const std::string& text, size_t begin) {
  int depth = 0;
  for (size_t at = begin; at < text.size(); ++at) {
    if (text.compare(at, 7, "<object") == 0) {
      const size_t tagEnd = text.find('>', at);
      if (tagEnd == std::string::npos) return text.size();
      if (text[tagEnd - 1] != '/') ++depth;
      else if (depth == 0) return tagEnd + 1;
      at = tagEnd;
    } else if (text.compare(at, 9, "</object>") == 0 && --depth == 0) {
      return at + 9;
    }
  }
  return text.size();
}

// The object element at the start of the text with its children moved into
// the play area, the background's strips first; unchanged without children.
std::string WrapChildren(const std::string& object) {
  const size_t tagEnd = object.find('>');
  if (tagEnd == std::string::npos || object[tagEnd - 1] == '/') return object;
  const size_t open = object.find("<childs>", tagEnd);
  if (open == std::string::npos) return object;
  int depth = 0;
  for (size_t at = open; at < object.size(); ++at) {
    if (object.compare(at, 8, "<childs>") == 0) ++depth;
    if (object.compare(at, 9, "</childs>") == 0 && --depth == 0) {
      const std::string children = object.substr(open + 8, at - open - 8);
      const std::string texture = BackgroundTexture(children);
      const std::string sides = texture.empty() ? std::string() : SideStrips("side", texture, 384, 768);
      return object.substr(0, open + 8) + "\n" + PlayArea(sides + children) + object.substr(at);
    }
  }
  return object;
}

}  // namespace

std::string SideStrips(const std::string& idPrefix, const std::string& texture, int centreY, int height) {
  std::string out;
  for (const bool left : {true, false}) {
    // The quad holds the whole strips picture (the right strip, then the
    // left one) placed so that the clipped half lies beyond its edge of the
    // play area.
    const int quadLeft = left ? -2 * kSideWidth : kPlayWidth;
    const int top = -height / 2;
    const int bottom = height - height / 2;
    char text[480];
    std::snprintf(text, sizeof text,
                  "  <object type=\"sprite\" id=\"%s_%s\" texture=\"%s\" texture_clip=\"1\"><animation id=\"still\">"
                  "<key frame=\"0\" position=\"0;%d\" quad=\"%d;%d;%d;%d;%d;%d;%d;%d\" clip_rect=\"%d;0;%d;%d\"/>"
                  "</animation></object>\n",
                  idPrefix.c_str(), left ? "left" : "right", SidesId(texture).c_str(), centreY, quadLeft, top,
                  quadLeft + 2 * kSideWidth, top, quadLeft + 2 * kSideWidth, bottom, quadLeft, bottom,
                  left ? kSideWidth : 0, kSideWidth, height);
    out += text;
  }
  return out;
}

namespace {

// The object element at the start of the text standing at the play area's
// left edge itself, the background's strips first among its children; its
// children moved into a play area instead when it has a key of its own.
std::string ShiftIntoPlayArea(const std::string& object) {
  const size_t tagEnd = object.find('>');
  if (tagEnd == std::string::npos || object[tagEnd - 1] == '/') return object;
  const size_t open = object.find("<childs>", tagEnd);
  if (open == std::string::npos) return object;
  if (object.find_first_not_of(" \r\n\t", tagEnd + 1) != open) return WrapChildren(object);
  const std::string texture = BackgroundTexture(object.substr(open));
  const std::string sides = texture.empty() ? std::string() : SideStrips("side", texture, 384, 768);
  char key[120];
  std::snprintf(key, sizeof key, "<animation id=\"still\"><key frame=\"0\" position=\"%d;0\"/></animation>", kSideWidth);
  return object.substr(0, tagEnd + 1) + key + object.substr(tagEnd + 1, open + 8 - tagEnd - 1) + "\n" + sides +
         object.substr(open + 8);
}

}  // namespace

std::string RootsIntoPlayArea(const std::string& objects) {
  std::string out;
  size_t at = 0;
  for (size_t object = objects.find("<object"); object != std::string::npos; object = objects.find("<object", at)) {
    const size_t end = ElementEnd(objects, object);
    out += objects.substr(at, object - at) + ShiftIntoPlayArea(objects.substr(object, end - object));
    at = end;
  }
  return out + objects.substr(at);
}

std::string PlayArea(const std::string& children, const std::string& id) {
  char shift[40];
  std::snprintf(shift, sizeof shift, "%d;0", kSideWidth);
  return "  <object id=\"" + id + "\"><animation id=\"still\"><key frame=\"0\" position=\"" + shift +
         "\"/></animation>\n  <childs>\n" + children + "  </childs>\n  </object>\n ";
}

std::string WidenScene(const std::string& scene, WidenRoots roots) {
  const size_t size = scene.find(kNarrowSize);
  if (size == std::string::npos) return scene;
  std::string wide = scene;
  wide.replace(size, kNarrowSize.size(), kWideSize);
  const size_t root = wide.find("<object", wide.find("<body"));
  if (root == std::string::npos) return wide;
  const size_t rootEnd = ElementEnd(wide, root);
  std::string rootText = wide.substr(root, rootEnd - root);
  if (roots == WidenRoots::kSceneRoot) {
    rootText = WrapChildren(rootText);
  } else {
    // Each object right below the root is a root of its own.
    const size_t tagEnd = rootText.find('>');
    const size_t open = rootText.find("<childs>", tagEnd);
    if (open == std::string::npos) return wide;
    size_t close = open;
    for (size_t child = rootText.find("<object", open); child != std::string::npos && child < rootText.find("</childs>", close);
         child = rootText.find("<object", close))
      close = ElementEnd(rootText, child);
    rootText = rootText.substr(0, open + 8) + RootsIntoPlayArea(rootText.substr(open + 8, close - open - 8)) +
               rootText.substr(close);
  }
  return wide.substr(0, root) + rootText + wide.substr(rootEnd);
}

}  // namespace demo
