/*
 * Fills the table of OpenGL entry points by asking SDL for each name, and reports whether all the
 * required ones were found. Load needs a current OpenGL context, since drivers may hand out
 * pointers that belong to one. Framebuffer functions may come under either of two names, and the
 * reset query may be absent without failing the load.
 */
#include "platform/gl/GlFunctions.h"

#include <SDL.h>

namespace platform {

namespace {

// Stores the pointer even when it is null, and writes the name only while missing is still empty,
// so the first failure is the one reported.
template <typename Fn>
bool Find(Fn& out, const char* name, std::string& missing) {
  out = reinterpret_cast<Fn>(SDL_GL_GetProcAddress(name));
  if (out == nullptr && missing.empty()) missing = name;
  return out != nullptr;
}

// Framebuffer objects are core in OpenGL ES 2 and 3.0, an extension before.
template <typename Fn>
bool FindCoreOrExt(Fn& out, const char* name, const char* extName, std::string& missing) {
  // A missing core name is no failure yet, so it goes to a throwaway string. If both lookups fail,
  // the extension's name is the one reported.
  std::string ignored;
  if (Find(out, name, ignored)) return true;
  return Find(out, extName, missing);
}

}  // namespace

bool GlFunctions::Load(std::string& missing) {
  missing.clear();
  // Joined with &= rather than &&, so a failed lookup does not stop the ones after it and the
  // whole table is filled as far as possible.
  bool ok = true;
  ok &= Find(GetString, "glGetString", missing);
  ok &= Find(GetIntegerv, "glGetIntegerv", missing);
  ok &= Find(GetError, "glGetError", missing);
  ok &= Find(Viewport, "glViewport", missing);
  ok &= Find(Scissor, "glScissor", missing);
  ok &= Find(Enable, "glEnable", missing);
  ok &= Find(Disable, "glDisable", missing);
  ok &= Find(BlendFunc, "glBlendFunc", missing);
  ok &= Find(ClearColor, "glClearColor", missing);
  ok &= Find(Clear, "glClear", missing);
  ok &= Find(ColorMask, "glColorMask", missing);
  ok &= Find(GenTextures, "glGenTextures", missing);
  ok &= Find(DeleteTextures, "glDeleteTextures", missing);
  ok &= Find(BindTexture, "glBindTexture", missing);
  ok &= Find(TexImage2D, "glTexImage2D", missing);
  ok &= Find(TexSubImage2D, "glTexSubImage2D", missing);
  ok &= Find(TexParameteri, "glTexParameteri", missing);
  ok &= Find(ActiveTexture, "glActiveTexture", missing);
  ok &= Find(PixelStorei, "glPixelStorei", missing);
  ok &= Find(ReadPixels, "glReadPixels", missing);
  ok &= Find(DrawArrays, "glDrawArrays", missing);
  ok &= Find(DrawElements, "glDrawElements", missing);
  ok &= Find(Finish, "glFinish", missing);
  ok &= Find(GenBuffers, "glGenBuffers", missing);
  ok &= Find(DeleteBuffers, "glDeleteBuffers", missing);
  ok &= Find(BindBuffer, "glBindBuffer", missing);
  ok &= Find(BufferData, "glBufferData", missing);
  ok &= Find(BufferSubData, "glBufferSubData", missing);
  ok &= Find(CreateShader, "glCreateShader", missing);
  ok &= Find(ShaderSource, "glShaderSource", missing);
  ok &= Find(CompileShader, "glCompileShader", missing);
  ok &= Find(GetShaderiv, "glGetShaderiv", missing);
  ok &= Find(GetShaderInfoLog, "glGetShaderInfoLog", missing);
  ok &= Find(DeleteShader, "glDeleteShader", missing);
  ok &= Find(CreateProgram, "glCreateProgram", missing);
  ok &= Find(AttachShader, "glAttachShader", missing);
  ok &= Find(BindAttribLocation, "glBindAttribLocation", missing);
  ok &= Find(LinkProgram, "glLinkProgram", missing);
  ok &= Find(GetProgramiv, "glGetProgramiv", missing);
  ok &= Find(GetProgramInfoLog, "glGetProgramInfoLog", missing);
  ok &= Find(UseProgram, "glUseProgram", missing);
  ok &= Find(DeleteProgram, "glDeleteProgram", missing);
  ok &= Find(GetUniformLocation, "glGetUniformLocation", missing);
  ok &= Find(Uniform1i, "glUniform1i", missing);
  ok &= Find(Uniform2f, "glUniform2f", missing);
  ok &= Find(EnableVertexAttribArray, "glEnableVertexAttribArray", missing);
  ok &= Find(VertexAttribPointer, "glVertexAttribPointer", missing);
  ok &= FindCoreOrExt(GenFramebuffers, "glGenFramebuffers", "glGenFramebuffersEXT", missing);
  ok &= FindCoreOrExt(DeleteFramebuffers, "glDeleteFramebuffers", "glDeleteFramebuffersEXT", missing);
  ok &= FindCoreOrExt(BindFramebuffer, "glBindFramebuffer", "glBindFramebufferEXT", missing);
  ok &= FindCoreOrExt(FramebufferTexture2D, "glFramebufferTexture2D", "glFramebufferTexture2DEXT", missing);
  ok &= FindCoreOrExt(CheckFramebufferStatus, "glCheckFramebufferStatus", "glCheckFramebufferStatusEXT", missing);
  // The reset query is only trusted where the driver names the extension.
  std::string ignored;
  // Some systems return a pointer even for a function the driver lacks, so a lookup alone proves
  // nothing. The result does not touch ok; without either extension the pointer keeps its value
  // from before.
  if (SDL_GL_ExtensionSupported("GL_ARB_robustness") == SDL_TRUE)
    Find(GetGraphicsResetStatus, "glGetGraphicsResetStatusARB", ignored);
  else if (SDL_GL_ExtensionSupported("GL_EXT_robustness") == SDL_TRUE)
    Find(GetGraphicsResetStatus, "glGetGraphicsResetStatusEXT", ignored);
  return ok;
}

}  // namespace platform
