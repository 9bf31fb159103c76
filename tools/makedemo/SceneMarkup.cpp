/*
 * Formats integer geometry into scene-file XML; Still wraps the corner list from Quad in a one-key
 * animation, and text arguments are inserted without escaping.
 */
#include "tools/makedemo/SceneMarkup.h"

#include <cstdio>

namespace demo {

std::string Quad(int w, int h) {
  char text[120];
  // The far edges are w - w / 2 and h - h / 2 so odd sizes keep their full extent: w = 5 gives -2
  // and 3.
  std::snprintf(text, sizeof text, "%d;%d;%d;%d;%d;%d;%d;%d", -w / 2, -h / 2, w - w / 2, -h / 2, w - w / 2, h - h / 2,
                -w / 2, h - h / 2);
  return text;
}

std::string Still(int x, int y, int w, int h, const std::string& extra) {
  char text[100];
  std::snprintf(text, sizeof text, "<animation id=\"still\"><key frame=\"0\" position=\"%d;%d\" quad=\"", x, y);
  // extra follows the closing quote directly, so it needs a leading space.
  return text + Quad(w, h) + "\"" + extra + "/></animation>";
}

std::string Open(const std::string& type, const std::string& id, const std::string& attributes) {
  return "<object" + (type.empty() ? std::string() : " type=\"" + type + "\"") + " id=\"" + id + "\"" + attributes +
         ">";
}

std::string BarFill(int left, int y, int w, int h) {
  char text[400];
  // The quad's x starts at 0, so scaling grows it rightwards from the left end.
  std::snprintf(text, sizeof text,
                "<animation id=\"fill\">"
                "<key frame=\"0\" position=\"%d;%d\" quad=\"0;%d;%d;%d;%d;%d;0;%d\" scale=\"0;1\"/>"
                "<key frame=\"10\" position=\"%d;%d\" quad=\"0;%d;%d;%d;%d;%d;0;%d\" scale=\"1;1\"/>"
                "</animation>",
                left, y, -h / 2, w, -h / 2, w, h - h / 2, h - h / 2, left, y, -h / 2, w, -h / 2, w, h - h / 2,
                h - h / 2);
  return text;
}

}  // namespace demo
