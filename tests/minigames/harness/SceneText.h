#pragma once

// Small writers of scene-file text for the fixtures: an object placed by one
// still key (its position and a w x h quad centred on it), and the opening
// and closing of a location whose root is a plain object.

#include <cstdio>
#include <string>

namespace Orvo::mgtest {

// "<animation id="still"><key frame="0" position=... quad=.../></animation>";
// extra goes into the key element (say angle="0.5").
inline std::string StillKey(int x, int y, int w, int h, const std::string& extra = std::string()) {
  char text[256];
  std::snprintf(text, sizeof text,
                "<animation id=\"still\"><key frame=\"0\" position=\"%d;%d\" quad=\"%d;%d;%d;%d;%d;%d;%d;%d\"%s%s/>"
                "</animation>",
                x, y, -w / 2, -h / 2, w - w / 2, -h / 2, w - w / 2, h - h / 2, -w / 2, h - h / 2,
                extra.empty() ? "" : " ", extra.c_str());
  return text;
}

// A location of 1024 x 768 with the root object of the name around the
// children's text.
inline std::string LocationScene(const std::string& name, const std::string& children,
                                 const std::string& resourceGroup = std::string()) {
  return "<body" + (resourceGroup.empty() ? std::string() : " resource_group_id=\"" + resourceGroup + "\"") +
         " scene_size=\"1024,768\">\n<object id=\"" + name + "\">\n <childs>\n" + children +
         " </childs>\n</object>\n</body>\n";
}

}  // namespace Orvo::mgtest
