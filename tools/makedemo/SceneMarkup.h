#pragma once

// The pieces of scene-file text every painter writes: an object's opening
// tag and a still key of a quad around a point.

#include <string>

namespace demo {

// "x0;y0;...;y3" of a w x h quad centred on the origin.
std::string Quad(int w, int h);
// A still key at the centre point (x, y) with a w x h quad around it.
std::string Still(int x, int y, int w, int h);
// "<object type=... id=...attributes>" (no type attribute when empty).
std::string Open(const std::string& type, const std::string& id, const std::string& attributes = "");

}  // namespace demo
