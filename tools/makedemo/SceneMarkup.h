#pragma once

// The pieces of scene-file text every painter writes: an object's opening
// tag and a still key of a quad around a point.

#include <string>

namespace demo {

// "x0;y0;...;y3" of a w x h quad centred on the origin.
std::string Quad(int w, int h);
// A still key at the centre point (x, y) with a w x h quad around it; extra
// goes into the key element (say " angle=\"0.3\"").
std::string Still(int x, int y, int w, int h, const std::string& extra = "");
// "<object type=... id=...attributes>" (no type attribute when empty).
std::string Open(const std::string& type, const std::string& id, const std::string& attributes = "");
// The key-frame animation of a "progress" bar: a w x h quad from its left
// end at (left, y), scaled from nothing to full as the value goes 0 to 1.
std::string BarFill(int left, int y, int w, int h);

}  // namespace demo
