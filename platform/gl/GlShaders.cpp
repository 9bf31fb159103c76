/*
 * Writes GLSL source text from a shader key. ReadsOf first works out which inputs the key's
 * enabled stages use; the vertex and the fragment source both build their varyings from that
 * answer, so the two declare the same set and can be linked. The fragment source then chains the
 * stages: each computes a new colour from the running one, and the first disabled stage ends the
 * chain. Every source begins with the Header text for its GLSL dialect.
 */
#include "platform/gl/GlShaders.h"

#include "platform/soft3d/Soft3DTypes.h"

namespace platform {

// Folds the bytes in a fixed order with multiplier 131, so equal keys hash alike; different keys
// may collide, and a lookup still needs operator==.
uint64_t GlShaderKey::Hash() const {
  uint64_t h = mSpecular;
  for (const GlStageKey& s : mStages) {
    for (uint8_t v : {s.mColorOp, s.mColorArg1, s.mColorArg2, s.mAlphaOp, s.mAlphaArg1, s.mAlphaArg2, s.mCoordSet,
                      s.mSamples})
      h = h * 131u + v;
  }
  return h;
}

namespace {

std::string Header(bool es) {
  // GLSL ES has no default float precision in fragment shaders, so one must be declared before the
  // first float.
  if (es)
    return "#version 100\n#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\n"
           "precision mediump float;\n#endif\n";
  return "#version 110\n";
}

// The argument's value; `part` is ".rgb" or ".a".
std::string Arg(uint32_t which, int stage, const std::string& part) {
  // Only the low four bits select the source; higher bits are ignored.
  switch (which & 0xFu) {
    case kArgDiffuse: return "vDiffuse" + part;
    case kArgTexture: return "t" + std::to_string(stage) + part;
    case kArgSpecular: return "specular" + part;
    default: return "current" + part;
  }
}

std::string Operate(uint32_t op, const std::string& a, const std::string& b) {
  switch (op) {
    case kOpSelectArg1: return a;
    case kOpSelectArg2: return b;
    case kOpModulate: return "(" + a + " * " + b + ")";
    case kOpModulate2x: return "min(" + a + " * " + b + " * 2.0, 1.0)";
    case kOpModulate4x: return "min(" + a + " * " + b + " * 4.0, 1.0)";
    case kOpAdd: return "min(" + a + " + " + b + ", 1.0)";
    // The offset makes byte 128 neutral: 200 plus 100 gives 172 of 255.
    case kOpAddSigned: return "clamp(" + a + " + " + b + " - 128.0 / 255.0, 0.0, 1.0)";
    default: return a;
  }
}

}  // namespace

namespace {

// What a program's stages read besides the diffuse colour: only those
// values travel from the vertices, since the rasteriser sets up every
// varying of every triangle.
struct Reads {
  bool mSpecular = false;
  bool mCoords[2] = {false, false};
};

bool ReadsArg(const GlStageKey& st, uint32_t arg) {
  const auto is = [&](uint32_t a) { return (a & 0xFu) == arg; };
  // Alpha arguments count only while the alpha operation is on, since the fragment source
  // otherwise passes current.a through.
  return is(st.mColorArg1) || is(st.mColorArg2) ||
         (st.mAlphaOp != kOpDisable && (is(st.mAlphaArg1) || is(st.mAlphaArg2)));
}

Reads ReadsOf(const GlShaderKey& key) {
  Reads r;
  r.mSpecular = key.mSpecular != 0;
  for (const GlStageKey& st : key.mStages) {
    // Must stop where GlFragmentSource stops, or the varyings would not match what the stages use.
    if (st.mColorOp == kOpDisable) break;
    if (ReadsArg(st, kArgSpecular)) r.mSpecular = true;
    // Marked by coordinate set, not by stage, so two stages on set 0 share one varying.
    if (st.mSamples != 0) r.mCoords[st.mCoordSet != 0 ? 1 : 0] = true;
  }
  return r;
}

std::string Varyings(const Reads& r) {
  std::string s = "varying vec4 vDiffuse;\n";
  if (r.mSpecular) s += "varying vec3 vSpecular;\n";
  if (r.mCoords[0]) s += "varying vec2 vTexCoords0;\n";
  if (r.mCoords[1]) s += "varying vec2 vTexCoords1;\n";
  return s;
}

}  // namespace

std::string GlVertexSource(const GlShaderKey& key, bool es) {
  const Reads r = ReadsOf(key);
  std::string s = Header(es) +
                  "attribute vec2 aPosition;\n"
                  "attribute vec4 aDiffuse;\n"
                  "attribute vec4 aSpecular;\n"
                  "attribute vec4 aTexCoords;\n"
                  "uniform vec2 uScale;\n" +
                  Varyings(r) +
                  "void main() {\n"
                  // Pixel centres lie at integer positions for the caller, at +0.5
                  // for OpenGL; rows are kept in memory order (row 0 at y = -1).
                  "  gl_Position = vec4((aPosition + 0.5) * uScale - 1.0, 0.0, 1.0);\n"
                  "  vDiffuse = aDiffuse;\n";
  if (r.mSpecular) s += "  vSpecular = aSpecular.rgb;\n";
  if (r.mCoords[0]) s += "  vTexCoords0 = aTexCoords.xy;\n";
  if (r.mCoords[1]) s += "  vTexCoords1 = aTexCoords.zw;\n";
  return s + "}\n";
}

std::string GlFragmentSource(const GlShaderKey& key, bool es) {
  const Reads r = ReadsOf(key);
  std::string s = Header(es) +
                  "uniform sampler2D uTexture0;\n"
                  "uniform sampler2D uTexture1;\n" +
                  Varyings(r) +
                  "void main() {\n"
                  "  vec4 current = vDiffuse;\n";
  if (r.mSpecular) s += "  vec4 specular = vec4(vSpecular, 1.0);\n";
  for (int i = 0; i < 2; ++i) {
    const GlStageKey& st = key.mStages[i];
    if (st.mColorOp == kOpDisable) break;
    const std::string t = "t" + std::to_string(i);
    // A stage without a texture reads opaque white, so modulating by it changes nothing.
    if (st.mSamples != 0)
      s += "  vec4 " + t + " = texture2D(uTexture" + std::to_string(i) + ", vTexCoords" +
           (st.mCoordSet != 0 ? "1" : "0") + ");\n";
    else
      s += "  vec4 " + t + " = vec4(1.0);\n";
    // Colour and alpha both work from current as the stage found it; it is replaced only after
    // both are done.
    s += "  vec4 next" + std::to_string(i) + ";\n";
    s += "  next" + std::to_string(i) + ".rgb = " +
         Operate(st.mColorOp, Arg(st.mColorArg1, i, ".rgb"), Arg(st.mColorArg2, i, ".rgb")) + ";\n";
    s += "  next" + std::to_string(i) + ".a = " +
         (st.mAlphaOp == kOpDisable ? std::string("current.a")
                                    : Operate(st.mAlphaOp, Arg(st.mAlphaArg1, i, ".a"), Arg(st.mAlphaArg2, i, ".a"))) +
         ";\n";
    s += "  current = next" + std::to_string(i) + ";\n";
  }
  // Added after the last stage, with alpha untouched. A key that uses specular only as an argument
  // skips this.
  if (key.mSpecular != 0) s += "  current.rgb = min(current.rgb + specular.rgb, 1.0);\n";
  s += "  gl_FragColor = current;\n}\n";
  return s;
}

std::string GlPresentVertexSource(bool es) {
  return Header(es) +
         "attribute vec2 aPosition;\n"
         "attribute vec4 aTexCoords;\n"
         "varying vec2 vTexCoords;\n"
         "void main() {\n"
         "  gl_Position = vec4(aPosition, 0.0, 1.0);\n"
         "  vTexCoords = aTexCoords.xy;\n"
         "}\n";
}

std::string GlPresentFragmentSource(bool es) {
  // Alpha is forced to 1, so the frame's own alpha never reaches the window.
  return Header(es) +
         "uniform sampler2D uTexture0;\n"
         "varying vec2 vTexCoords;\n"
         "void main() {\n"
         "  gl_FragColor = vec4(texture2D(uTexture0, vTexCoords).rgb, 1.0);\n"
         "}\n";
}

}  // namespace platform
