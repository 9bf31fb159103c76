/*
 * Collects primitives into batches, draws them into textures that mirror display surfaces, and
 * shows one of those in the window. Init has to succeed first, and a surface must pass AddTarget
 * before drawing into it has any effect. Draw only queues; whatever reads, clears or presents a
 * target flushes first, so the order of calls is kept. For each target, two flags say whether
 * memory or the card has the newer picture, and a change count tells whether the window already
 * shows it. Textures and programs are made on first use and kept.
 */
#include "platform/gl/GlRenderer.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/window/PixelHash.h"
#include "platform/window/Presenter.h"

namespace platform {

namespace {

// 16-bit indices name at most this many vertices of one batch.
constexpr size_t kMaxBatchVertices = 65536;

// A channel of a surface format: where its bits are and how many.
struct Channel {
  uint32_t mMask = 0;
  int32_t mShift = 0;
  int32_t mBits = 0;
};

// Measures from the lowest to the highest set bit: 0x07E0 gives shift 5 and 6 bits. An empty mask
// returns early, because its bit count would give a shift of 32, too far for a 32-bit value.
Channel ChannelOf(uint32_t mask) {
  Channel c;
  c.mMask = mask;
  if (mask == 0) return c;
  c.mShift = std::countr_zero(mask);
  c.mBits = 32 - std::countl_zero(mask) - c.mShift;
  return c;
}

// An n-bit value widened to 8 bits by repeating its top bits, as the
// software device reads its targets.
uint32_t Widen(uint32_t v, int32_t bits) {
  // Without this the loop below would never end, as filled would stay at 0.
  if (bits <= 0) return 0;
  if (bits >= 8) return (v >> (bits - 8)) & 255u;
  uint32_t out = 0;
  int32_t filled = 0;
  // The 5-bit value 22 is repeated to the ten bits 1011010110, and the top eight give 181. The
  // highest value, 31, becomes exactly 255.
  while (filled < 8) {
    out = (out << bits) | v;
    filled += bits;
  }
  return (out >> (filled - 8)) & 255u;
}

// Cuts low bits off instead of rounding, so for channels of up to 8 bits it undoes Widen exactly:
// 181 goes back to 22 in five bits. A picture moved to the card and back does not drift.
uint32_t Narrow(uint32_t v, const Channel& c) {
  if (c.mBits <= 0) return 0;
  const uint32_t n = c.mBits >= 8 ? v << (c.mBits - 8) : v >> (8 - c.mBits);
  return (n << c.mShift) & c.mMask;
}

// Memory rows of the surface to RGBA bytes (opaque) and back.
void MemoryToRgba(DisplaySurface& surface, std::vector<uint8_t>& out) {
  const SurfaceFormat& f = surface.GetFormat();
  const Channel ch[3] = {ChannelOf(f.mRedMask), ChannelOf(f.mGreenMask), ChannelOf(f.mBlueMask)};
  const int32_t w = surface.GetWidth(), h = surface.GetHeight();
  const uint32_t bytes = f.BytesPerPixel();
  out.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  const uint8_t* bits = surface.GetRawBits();
  for (int32_t y = 0; y < h; ++y) {
    // Rows are found by the pitch, which may be larger than the pixels need.
    const uint8_t* row = bits + static_cast<size_t>(y) * static_cast<size_t>(surface.GetPitch());
    uint8_t* o = out.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4;
    for (int32_t x = 0; x < w; ++x, o += 4) {
      // Cleared first, because formats of 16 and 24 bits fill only part of it.
      uint32_t p = 0;
      std::memcpy(&p, row + static_cast<size_t>(x) * bytes, bytes);
      for (int i = 0; i < 3; ++i) o[i] = static_cast<uint8_t>(Widen((p & ch[i].mMask) >> ch[i].mShift, ch[i].mBits));
      o[3] = 255;
    }
  }
}

void RgbaToMemory(const std::vector<uint8_t>& in, DisplaySurface& surface) {
  const SurfaceFormat& f = surface.GetFormat();
  const Channel ch[3] = {ChannelOf(f.mRedMask), ChannelOf(f.mGreenMask), ChannelOf(f.mBlueMask)};
  const int32_t w = surface.GetWidth(), h = surface.GetHeight();
  const uint32_t bytes = f.BytesPerPixel();
  uint8_t* bits = surface.GetRawBits();
  // The usual 32-bit layout needs no masks or shifts per channel, so it is packed directly.
  const bool xrgb = bytes == 4 && f.mRedMask == 0xFF0000u && f.mGreenMask == 0xFF00u && f.mBlueMask == 0xFFu;
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* row = bits + static_cast<size_t>(y) * static_cast<size_t>(surface.GetPitch());
    const uint8_t* i = in.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4;
    for (int32_t x = 0; x < w; ++x, i += 4) {
      const uint32_t p = xrgb ? (uint32_t{i[0]} << 16 | uint32_t{i[1]} << 8 | i[2])
                              : (Narrow(i[0], ch[0]) | Narrow(i[1], ch[1]) | Narrow(i[2], ch[2]));
      std::memcpy(row + static_cast<size_t>(x) * bytes, &p, bytes);
    }
  }
}

// Any address mode other than mirror and clamp repeats the texture.
GLenum WrapOf(uint32_t address) {
  switch (address) {
    case kAddressMirror: return GL_MIRRORED_REPEAT;
    case kAddressClamp: return GL_CLAMP_TO_EDGE;
    default: return GL_REPEAT;
  }
}

// Never picks a mipmap filter: only level 0 is uploaded, and a texture without its other levels
// would count as incomplete.
GLenum FilterOf(uint32_t filter) { return filter == kFilterLinear ? GL_LINEAR : GL_NEAREST; }

GLenum BlendOf(uint32_t factor) {
  switch (factor) {
    case kBlendZero: return GL_ZERO;
    case kBlendOne: return GL_ONE;
    case kBlendSrcColor: return GL_SRC_COLOR;
    case kBlendInvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case kBlendSrcAlpha: return GL_SRC_ALPHA;
    case kBlendInvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    // Targets keep no alpha: theirs reads as opaque.
    case kBlendDestAlpha: return GL_ONE;
    case kBlendInvDestAlpha: return GL_ZERO;
    case kBlendDestColor: return GL_DST_COLOR;
    case kBlendInvDestColor: return GL_ONE_MINUS_DST_COLOR;
    default: return GL_ZERO;
  }
}

bool SameRect(const SurfaceRect& a, const SurfaceRect& b) {
  return a.mLeft == b.mLeft && a.mTop == b.mTop && a.mRight == b.mRight && a.mBottom == b.mBottom;
}

}  // namespace

GlRenderer::GlRenderer(const GlFunctions& gl, bool es) : mGl(gl), mEs(es) {}

// Queued drawing is flushed and pictures that exist only on the card are copied to memory, so
// surfaces that outlive the renderer keep them. Only then are the OpenGL objects deleted.
GlRenderer::~GlRenderer() {
  if (!Ready()) mLost = true;
  Flush();
  for (auto& [surface, target] : mTargets) {
    // The map's key may point to a surface that is gone, so the surface is reached through the
    // weak pointer.
    const SurfacePtr live = target.mSurface.lock();
    if (live == nullptr) continue;
    if (!mLost && target.mCardNewer) Fetch(*live);
    if (live->GetSync() == this) live->SetSync(nullptr);
  }
  // With the context lost its objects are gone too, and no OpenGL call is made for them.
  if (mLost) return;
  for (auto& [surface, target] : mTargets) DeleteTarget(target);
  for (auto& [source, texture] : mTextures) mGl.DeleteTextures(1, &texture.mId);
  for (auto& [key, program] : mPrograms) mGl.DeleteProgram(program.mId);
  if (mPresentProgram != 0) mGl.DeleteProgram(mPresentProgram);
  if (mBuffer != 0) mGl.DeleteBuffers(1, &mBuffer);
  if (mIndexBuffer != 0) mGl.DeleteBuffers(1, &mIndexBuffer);
}

bool GlRenderer::Init(std::string& error) {
  GLint size = 0;
  mGl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  mMaxTextureSize = size;
  mGl.GenBuffers(1, &mBuffer);
  mGl.GenBuffers(1, &mIndexBuffer);
  mPresentProgram = Link(GlPresentVertexSource(mEs), GlPresentFragmentSource(mEs), error);
  if (mPresentProgram == 0) return false;
  mGl.UseProgram(mPresentProgram);
  // A uniform is set on the program in use, hence the UseProgram just before.
  mGl.Uniform1i(mGl.GetUniformLocation(mPresentProgram, "uTexture0"), 0);
  // A program for the default stage states proves the shaders build here.
  GlShaderKey key;
  key.mStages[0].mColorOp = kOpModulate;
  key.mStages[0].mColorArg1 = kArgTexture;
  key.mStages[0].mColorArg2 = kArgCurrent;
  key.mStages[0].mAlphaOp = kOpModulate;
  key.mStages[0].mAlphaArg1 = kArgTexture;
  key.mStages[0].mAlphaArg2 = kArgCurrent;
  key.mStages[0].mSamples = 1;
  key.mStages[1].mColorOp = kOpDisable;
  if (ProgramOf(key) == nullptr) {
    error = "the shaders do not build";
    return false;
  }
  mGl.PixelStorei(GL_PACK_ALIGNMENT, 4);
  mGl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  mGl.Disable(GL_DEPTH_TEST);
  mGl.Disable(GL_CULL_FACE);
  // OpenGL keeps an error until it is asked for, so one check at the end covers the calls above.
  if (mGl.GetError() != GL_NO_ERROR) {
    error = "OpenGL reported an error while setting up";
    return false;
  }
  return true;
}

// Returns 0 on failure, with the driver's log in error, cut to what 512 bytes hold. Shaders made
// up to that point are deleted on each way out.
uint32_t GlRenderer::Link(const std::string& vertex, const std::string& fragment, std::string& error) {
  auto compile = [&](GLenum type, const std::string& source) -> GLuint {
    const GLuint shader = mGl.CreateShader(type);
    const char* text = source.c_str();
    mGl.ShaderSource(shader, 1, &text, nullptr);
    mGl.CompileShader(shader);
    GLint ok = 0;
    mGl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
      char log[512] = {};
      mGl.GetShaderInfoLog(shader, sizeof(log), nullptr, log);
      error = std::string("shader: ") + log;
      mGl.DeleteShader(shader);
      return 0;
    }
    return shader;
  };
  const GLuint vs = compile(GL_VERTEX_SHADER, vertex);
  if (vs == 0) return 0;
  const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment);
  if (fs == 0) {
    mGl.DeleteShader(vs);
    return 0;
  }
  const GLuint program = mGl.CreateProgram();
  mGl.AttachShader(program, vs);
  mGl.AttachShader(program, fs);
  // Locations take effect only when bound before linking. Fixed ones let Flush and Present set up
  // the vertex arrays alike for each program.
  mGl.BindAttribLocation(program, kGlPosition, "aPosition");
  mGl.BindAttribLocation(program, kGlDiffuse, "aDiffuse");
  mGl.BindAttribLocation(program, kGlSpecular, "aSpecular");
  mGl.BindAttribLocation(program, kGlTexCoords, "aTexCoords");
  mGl.LinkProgram(program);
  // An attached shader lives on until its program is deleted, so the names can be given up now.
  mGl.DeleteShader(vs);
  mGl.DeleteShader(fs);
  GLint ok = 0;
  mGl.GetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok == 0) {
    char log[512] = {};
    mGl.GetProgramInfoLog(program, sizeof(log), nullptr, log);
    error = std::string("program: ") + log;
    mGl.DeleteProgram(program);
    return 0;
  }
  return program;
}

// A failed build is kept with id 0, so a bad key costs one attempt and not one per draw. Building
// a program leaves it in use, so callers must select the program they want afterwards.
const GlRenderer::Program* GlRenderer::ProgramOf(const GlShaderKey& key) {
  auto it = mPrograms.find(key);
  if (it != mPrograms.end()) return it->second.mId != 0 ? &it->second : nullptr;
  std::string error;
  Program p;
  p.mId = Link(GlVertexSource(key, mEs), GlFragmentSource(key, mEs), error);
  if (p.mId != 0) {
    mGl.UseProgram(p.mId);
    mGl.Uniform1i(mGl.GetUniformLocation(p.mId, "uTexture0"), 0);
    mGl.Uniform1i(mGl.GetUniformLocation(p.mId, "uTexture1"), 1);
    p.mScale = mGl.GetUniformLocation(p.mId, "uScale");
  }
  it = mPrograms.emplace(key, p).first;
  return p.mId != 0 ? &it->second : nullptr;
}

// Calling it again for a live surface changes nothing. It refuses formats other than 16, 24 or 32
// bits and sizes the card cannot hold as one texture.
bool GlRenderer::AddTarget(const SurfacePtr& surface) {
  if (surface == nullptr || !Ready()) return false;
  const uint32_t bits = surface->GetFormat().mBitCount;
  if (bits != 16 && bits != 24 && bits != 32) return false;
  auto it = mTargets.find(surface.get());
  if (it != mTargets.end()) {
    if (it->second.mSurface.lock() == surface) return true;
    DeleteTarget(it->second);  // a new surface where a dead one was
    mTargets.erase(it);
  }
  if (surface->GetWidth() <= 0 || surface->GetHeight() <= 0 || surface->GetWidth() > mMaxTextureSize ||
      surface->GetHeight() > mMaxTextureSize)
    return false;
  Target t;
  t.mSurface = surface;
  t.mWidth = surface->GetWidth();
  t.mHeight = surface->GetHeight();
  mGl.GenTextures(1, &t.mTexture);
  mGl.ActiveTexture(GL_TEXTURE0);
  mGl.BindTexture(GL_TEXTURE_2D, t.mTexture);
  mGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  mGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  mGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  mGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Only reserves the storage; its pixels are undefined until the first upload.
  mGl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t.mWidth, t.mHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  mGl.GenFramebuffers(1, &t.mFramebuffer);
  mGl.BindFramebuffer(GL_FRAMEBUFFER, t.mFramebuffer);
  mGl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.mTexture, 0);
  const bool complete = mGl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  mGl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    DeleteTarget(t);
    return false;
  }
  // Makes the first use copy the surface's present picture to the card.
  t.mMemoryNewer = true;
  mTargets.emplace(surface.get(), t);
  surface->SetSync(this);
  return true;
}

void GlRenderer::DeleteTarget(Target& target) {
  if (mLost) return;
  if (target.mFramebuffer != 0) mGl.DeleteFramebuffers(1, &target.mFramebuffer);
  if (target.mTexture != 0) mGl.DeleteTextures(1, &target.mTexture);
  // Zeroed so that a second call deletes nothing.
  target.mFramebuffer = target.mTexture = 0;
}

GlRenderer::Target* GlRenderer::TargetOf(const DisplaySurface& surface) {
  auto it = mTargets.find(&surface);
  return it != mTargets.end() ? &it->second : nullptr;
}

void GlRenderer::Upload(Target& target) {
  const SurfacePtr surface = target.mSurface.lock();
  if (surface == nullptr) return;
  MemoryToRgba(*surface, mScratch);
  mGl.ActiveTexture(GL_TEXTURE0);
  mGl.BindTexture(GL_TEXTURE_2D, target.mTexture);
  // Memory row 0 becomes texture row 0, so targets are stored top row first. Clips can then be
  // used unflipped, and only Present has to turn the picture over.
  mGl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, target.mWidth, target.mHeight, GL_RGBA, GL_UNSIGNED_BYTE, mScratch.data());
  target.mMemoryNewer = false;
  ++mTraffic.mTargetUploads;
}

bool GlRenderer::UseTarget(Target& target) {
  // The picture from memory has to be there first, or a later upload would cover what is drawn
  // now.
  if (target.mMemoryNewer) Upload(target);
  mGl.BindFramebuffer(GL_FRAMEBUFFER, target.mFramebuffer);
  mGl.Viewport(0, 0, target.mWidth, target.mHeight);
  return true;
}

// Brings memory up to date. Held and queued drawing is carried out first, and nothing is read when
// the card has nothing newer, because a read-back makes the program wait for the card.
void GlRenderer::Fetch(DisplaySurface& surface) {
  ReleaseHeld(surface);
  Target* target = TargetOf(surface);
  if (target == nullptr || !Ready()) return;
  if (mBatchTarget == &surface) Flush();
  if (!target->mCardNewer) return;
  mScratch.resize(static_cast<size_t>(target->mWidth) * static_cast<size_t>(target->mHeight) * 4);
  mGl.BindFramebuffer(GL_FRAMEBUFFER, target->mFramebuffer);
  mGl.ReadPixels(0, 0, target->mWidth, target->mHeight, GL_RGBA, GL_UNSIGNED_BYTE, mScratch.data());
  RgbaToMemory(mScratch, surface);
  target->mCardNewer = false;
  ++mTraffic.mReadBacks;
}

void GlRenderer::Written(DisplaySurface& surface) {
  ReleaseHeld(surface);
  Target* target = TargetOf(surface);
  if (target == nullptr) return;
  // Drawing queued for the card comes before this write.
  if (mBatchTarget == &surface) {
    Flush();
    Fetch(surface);
  }
  // From here memory has the valid picture: the next use on the card uploads it, and the raised
  // count tells IsShown that the window is out of date.
  target->mMemoryNewer = true;
  target->mCardNewer = false;
  ++target->mChanges;
}

void GlRenderer::Clear(const DisplaySurface& surface, const SurfaceRect& clip, uint32_t argb) {
  ReleaseHeld(surface);
  Target* target = TargetOf(surface);
  if (target == nullptr || !Ready()) return;
  // Sends the batch whatever its target, so drawing queued earlier is not carried out after the
  // clear.
  Flush();
  UseTarget(*target);
  mGl.Enable(GL_SCISSOR_TEST);
  mGl.Scissor(clip.mLeft, clip.mTop, clip.mRight - clip.mLeft, clip.mBottom - clip.mTop);
  // Flush leaves alpha writes off, and the mask applies to clears as well. Here alpha is written
  // as one, whatever argb carries.
  mGl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  mGl.ClearColor(static_cast<float>((argb >> 16) & 255u) / 255.0f, static_cast<float>((argb >> 8) & 255u) / 255.0f,
                 static_cast<float>(argb & 255u) / 255.0f, 1.0f);
  mGl.Clear(GL_COLOR_BUFFER_BIT);
  target->mCardNewer = true;
  ++target->mChanges;
}

uint32_t GlRenderer::TextureOf(const Soft3DTexturePtr& texture) {
  if (texture == nullptr) return 0;
  // Sprites of one picture come in runs: the last texture again, unchanged,
  // needs no lookup (the owner test tells a new texture at the same address).
  if (mRecent != nullptr && mRecentKey == texture.get() && !mRecent->mSource.owner_before(texture) &&
      !texture.owner_before(mRecent->mSource) && mRecent->mVersion == texture->GetVersion())
    return mRecent->mId;
  auto it = mTextures.find(texture.get());
  if (it != mTextures.end() && it->second.mSource.lock() != texture) {
    // The entry is about to go, so the shortcut must not keep pointing to it. The remembered
    // sampler goes too, since OpenGL may hand out the same id again.
    if (mRecent == &it->second) mRecent = nullptr;
    mSamplerOf.erase(it->second.mId);
    mGl.DeleteTextures(1, &it->second.mId);
    mTextures.erase(it);
    it = mTextures.end();
  }
  if (it == mTextures.end()) {
    Texture t;
    t.mSource = texture;
    mGl.GenTextures(1, &t.mId);
    // Any version but the current one will do: it makes the new texture take the upload below.
    t.mVersion = texture->GetVersion() - 1;
    it = mTextures.emplace(texture.get(), t).first;
  }
  Texture& t = it->second;
  if (t.mVersion != texture->GetVersion()) {
    // The batch may still read the old texels.
    if (mBatchTextures[0] == t.mId || mBatchTextures[1] == t.mId) Flush();
    const int32_t w = texture->GetWidth(), h = texture->GetHeight();
    // Filled only after the flush above, because Flush may upload a target through this same
    // buffer.
    mScratch.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    uint8_t* o = mScratch.data();
    for (int32_t y = 0; y < h; ++y) {
      const uint32_t* row = texture->GetArgbRow(y);
      for (int32_t x = 0; x < w; ++x, o += 4) {
        o[0] = static_cast<uint8_t>(row[x] >> 16);
        o[1] = static_cast<uint8_t>(row[x] >> 8);
        o[2] = static_cast<uint8_t>(row[x]);
        o[3] = static_cast<uint8_t>(row[x] >> 24);
      }
    }
    mGl.ActiveTexture(GL_TEXTURE0);
    mGl.BindTexture(GL_TEXTURE_2D, t.mId);
    // New storage is needed only when the size changes; otherwise the texels are replaced in
    // place.
    if (t.mWidth != w || t.mHeight != h) {
      mGl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, mScratch.data());
      t.mWidth = w;
      t.mHeight = h;
      mSamplerOf[t.mId] = GlSampler{};
    } else {
      mGl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, mScratch.data());
    }
    t.mVersion = texture->GetVersion();
    ++mTraffic.mTextureUploads;
  }
  mRecent = &t;
  mRecentKey = texture.get();
  return t.mId;
}

// Wrap and filter modes belong to the texture object, so the last ones set are remembered by id
// and repeated ones skipped. The binding itself is made each time, as other methods rebind the
// units.
void GlRenderer::BindSampler(uint32_t unit, uint32_t id, const GlSampler& sampler) {
  mGl.ActiveTexture(GL_TEXTURE0 + unit);
  mGl.BindTexture(GL_TEXTURE_2D, id);
  GlSampler& bound = mSamplerOf[id];
  if (bound == sampler) return;
  bound = sampler;
  mGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(WrapOf(sampler.mAddressU)));
  mGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(WrapOf(sampler.mAddressV)));
  mGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(FilterOf(sampler.mMagFilter)));
  mGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(FilterOf(sampler.mMinFilter)));
}

// Blend factors count only while blending is on, so two opaque draws with different leftover
// factors still join.
bool GlRenderer::SameBatch(const DisplaySurface& target, const GlDrawState& state,
                           const std::array<uint32_t, 2>& ids) const {
  const GlDrawState& b = mBatchState;
  return mBatchTarget == &target && ids == mBatchTextures && state.mShader == b.mShader &&
         state.mSamplers == b.mSamplers && state.mBlend == b.mBlend &&
         (!state.mBlend || (state.mSrcBlend == b.mSrcBlend && state.mDestBlend == b.mDestBlend)) &&
         SameRect(state.mClip, b.mClip) && state.mLines == b.mLines;
}

void GlRenderer::Draw(const DisplaySurface& surface, const GlDrawState& state, const GlVertex* vertices,
                      size_t vertexCount, const uint32_t* indices, size_t indexCount) {
  ReleaseHeld(surface);
  if (indexCount == 0 || TargetOf(surface) == nullptr || !Ready()) return;
  if (vertexCount > kMaxBatchVertices) {
    // More corners than 16-bit indices reach: send the primitives unshared,
    // in pieces of whole primitives.
    const size_t per = state.mLines ? 2 : 3;
    // The largest whole number of primitives that fits: 65535 vertices for triangles, 65536 for
    // lines.
    const size_t piece = kMaxBatchVertices / per * per;
    std::vector<uint32_t> sequence(piece);
    for (size_t i = 0; i < piece; ++i) sequence[i] = static_cast<uint32_t>(i);
    std::vector<GlVertex> unshared;
    for (size_t at = 0; at + per <= indexCount; at += piece) {
      const size_t n = std::min(piece, (indexCount - at) / per * per);
      unshared.resize(n);
      for (size_t i = 0; i < n; ++i) unshared[i] = vertices[indices[at + i]];
      // A piece is never above the limit, so this inner call takes the ordinary path. Vertices are
      // copied out per index, which makes the sequence 0, 1, 2 and so on fit each piece.
      Draw(surface, state, unshared.data(), n, sequence.data(), n);
    }
    return;
  }
  // Textures come before the batch test, because TextureOf may upload and flush the batch itself.
  std::array<uint32_t, 2> ids{};
  for (size_t s = 0; s < 2; ++s)
    if (state.mShader.mStages[s].mSamples != 0) ids[s] = TextureOf(state.mTextures[s]);
  // A batch of 60000 vertices cannot take 6000 more, so it is sent and a new one begins.
  if (!mBatch.empty() && (!SameBatch(surface, state, ids) || mBatch.size() + vertexCount > kMaxBatchVertices)) Flush();
  if (mBatch.empty()) {
    mBatchTarget = &surface;
    mBatchState = state;
    mBatchTextures = ids;
  }
  const size_t base = mBatch.size();
  mBatch.insert(mBatch.end(), vertices, vertices + vertexCount);
  // Indices count from the draw's own first vertex and are moved to its place in the batch: after
  // 4 queued vertices, 0,1,2 becomes 4,5,6. The size limit keeps the largest at 65535.
  for (size_t i = 0; i < indexCount; ++i) mBatchIndices.push_back(static_cast<uint16_t>(base + indices[i]));
}

// Sets all the state it depends on, since Clear and Present leave theirs behind. A batch whose
// target or program is not available is dropped.
void GlRenderer::Flush() {
  if (mBatch.empty() || !Ready()) {
    mBatch.clear();
    mBatchIndices.clear();
    return;
  }
  Target* target = TargetOf(*mBatchTarget);
  const Program* program = ProgramOf(mBatchState.mShader);
  if (target == nullptr || program == nullptr) {
    mBatch.clear();
    mBatchIndices.clear();
    return;
  }
  UseTarget(*target);
  const SurfaceRect& clip = mBatchState.mClip;
  mGl.Enable(GL_SCISSOR_TEST);
  // A negative width or height would be an OpenGL error, so an inverted clip becomes an empty one.
  mGl.Scissor(clip.mLeft, clip.mTop, std::max(clip.mRight - clip.mLeft, 0), std::max(clip.mBottom - clip.mTop, 0));
  // Targets keep their alpha at one, as the software device's targets have none.
  mGl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  if (mBatchState.mBlend) {
    mGl.Enable(GL_BLEND);
    mGl.BlendFunc(BlendOf(mBatchState.mSrcBlend), BlendOf(mBatchState.mDestBlend));
  } else {
    mGl.Disable(GL_BLEND);
  }
  mGl.UseProgram(program->mId);
  // OpenGL's visible range is 2 units wide, so on a target of 640 pixels one pixel is 2/640, or
  // 0.003125.
  mGl.Uniform2f(program->mScale, 2.0f / static_cast<float>(target->mWidth), 2.0f / static_cast<float>(target->mHeight));
  for (uint32_t s = 0; s < 2; ++s)
    if (mBatchTextures[s] != 0) BindSampler(s, mBatchTextures[s], mBatchState.mSamplers[s]);
  mGl.BindBuffer(GL_ARRAY_BUFFER, mBuffer);
  FillBuffer(GL_ARRAY_BUFFER, mBufferCapacity, mBatch.data(), mBatch.size() * sizeof(GlVertex));
  // With a buffer bound, OpenGL takes these pointers as byte offsets into it.
  const auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
  mGl.EnableVertexAttribArray(kGlPosition);
  mGl.EnableVertexAttribArray(kGlDiffuse);
  mGl.EnableVertexAttribArray(kGlSpecular);
  mGl.EnableVertexAttribArray(kGlTexCoords);
  mGl.VertexAttribPointer(kGlPosition, 2, GL_FLOAT, GL_FALSE, sizeof(GlVertex), at(offsetof(GlVertex, mX)));
  mGl.VertexAttribPointer(kGlDiffuse, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GlVertex), at(offsetof(GlVertex, mDiffuse)));
  mGl.VertexAttribPointer(kGlSpecular, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GlVertex),
                          at(offsetof(GlVertex, mSpecular)));
  // One attribute of four floats carries both coordinate sets, so mU0, mV0, mU1 and mV1 must stay
  // next to each other in GlVertex.
  mGl.VertexAttribPointer(kGlTexCoords, 4, GL_FLOAT, GL_FALSE, sizeof(GlVertex), at(offsetof(GlVertex, mU0)));
  mGl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexBuffer);
  FillBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexCapacity, mBatchIndices.data(), mBatchIndices.size() * sizeof(uint16_t));
  mGl.DrawElements(mBatchState.mLines ? GL_LINES : GL_TRIANGLES, static_cast<GLsizei>(mBatchIndices.size()),
                   GL_UNSIGNED_SHORT, nullptr);
  ++mTraffic.mDrawCalls;
  target->mCardNewer = true;
  ++target->mChanges;
  mBatch.clear();
  mBatchIndices.clear();
  // Forgetting the target spares Fetch and the like a needless flush, and resetting the state lets
  // go of the textures it refers to, so that Sweep can find them expired.
  mBatchTarget = nullptr;
  mBatchTextures = {};
  mBatchState = GlDrawState{};
}

// A new store on every flush costs the driver an allocation each time, so
// the store only grows and the data is written into it.
void GlRenderer::FillBuffer(uint32_t target, size_t& capacity, const void* data, size_t bytes) {
  // At least doubles, so growth soon stops: from 1000 bytes, a need of 1200 gives 2000, and a need
  // of 5000 gives 5000. The caller must have bound the buffer that capacity belongs to.
  if (bytes > capacity) {
    capacity = std::max(bytes, capacity * 2);
    mGl.BufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  }
  mGl.BufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Deletes card copies whose texture or surface no longer exists. The batch goes out first, as it
// may use ids deleted here.
void GlRenderer::Sweep() {
  if (!Ready()) return;
  Flush();
  for (auto it = mTextures.begin(); it != mTextures.end();) {
    if (it->second.mSource.expired()) {
      if (mRecent == &it->second) mRecent = nullptr;
      mSamplerOf.erase(it->second.mId);
      mGl.DeleteTextures(1, &it->second.mId);
      it = mTextures.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = mTargets.begin(); it != mTargets.end();) {
    if (it->second.mSurface.expired()) {
      DeleteTarget(it->second);
      it = mTargets.erase(it);
    } else {
      ++it;
    }
  }
}

// Draws the source part of the frame into the window, scaled and centred by LetterboxRect, and
// returns false when the context or target is not available. It does not swap the window's
// buffers.
bool GlRenderer::Present(const DisplaySurface& frame, const SurfaceRect& source, int32_t windowWidth,
                         int32_t windowHeight) {
  ReleaseHeld(frame);
  if (!Ready()) return false;
  Target* target = TargetOf(frame);
  if (target == nullptr) return false;
  Flush();
  if (target->mMemoryNewer) Upload(*target);
  const int32_t sw = std::max(source.mRight - source.mLeft, 1), sh = std::max(source.mBottom - source.mTop, 1);
  mGl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  // Clip and blending left over from Flush would otherwise cut or mix the picture.
  mGl.Disable(GL_SCISSOR_TEST);
  mGl.Disable(GL_BLEND);
  mGl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // The whole window is cleared first, so the borders around the picture are black.
  mGl.Viewport(0, 0, windowWidth, windowHeight);
  mGl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  mGl.Clear(GL_COLOR_BUFFER_BIT);
  // OpenGL measures the viewport from the bottom: in a window 600 high, a rectangle at y 20 and
  // 500 high starts at 80.
  const PresentRect r = LetterboxRect(sw, sh, windowWidth, windowHeight);
  // The window's rows run bottom up.
  mGl.Viewport(r.mX, windowHeight - r.mY - r.mHeight, r.mWidth, r.mHeight);
  const float u0 = static_cast<float>(source.mLeft) / static_cast<float>(target->mWidth);
  const float u1 = static_cast<float>(source.mLeft + sw) / static_cast<float>(target->mWidth);
  const float vTop = static_cast<float>(source.mTop) / static_cast<float>(target->mHeight);
  const float vBottom = static_cast<float>(source.mTop + sh) / static_cast<float>(target->mHeight);
  // Two triangles as a strip. The texture's top row goes to y = 1, the upper edge of the window,
  // which turns the picture the right way up.
  const GlVertex quad[4] = {
      {-1.0f, 1.0f, 0, 0, u0, vTop, 0, 0},
      {-1.0f, -1.0f, 0, 0, u0, vBottom, 0, 0},
      {1.0f, 1.0f, 0, 0, u1, vTop, 0, 0},
      {1.0f, -1.0f, 0, 0, u1, vBottom, 0, 0},
  };
  mGl.UseProgram(mPresentProgram);
  mGl.ActiveTexture(GL_TEXTURE0);
  mGl.BindTexture(GL_TEXTURE_2D, target->mTexture);
  // At exact size each pixel is copied as it is; any scaling is smoothed.
  const GLint filter = r.mWidth == sw && r.mHeight == sh ? GL_NEAREST : GL_LINEAR;
  mGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  mGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  mGl.BindBuffer(GL_ARRAY_BUFFER, mBuffer);
  FillBuffer(GL_ARRAY_BUFFER, mBufferCapacity, quad, sizeof(quad));
  const auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
  mGl.EnableVertexAttribArray(kGlPosition);
  mGl.EnableVertexAttribArray(kGlTexCoords);
  mGl.VertexAttribPointer(kGlPosition, 2, GL_FLOAT, GL_FALSE, sizeof(GlVertex), at(offsetof(GlVertex, mX)));
  mGl.VertexAttribPointer(kGlTexCoords, 4, GL_FLOAT, GL_FALSE, sizeof(GlVertex), at(offsetof(GlVertex, mU0)));
  mGl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  ++mTraffic.mDrawCalls;
  // What was shown and how, for IsShown to compare with later.
  target->mShownChanges = target->mChanges;
  target->mShownWidth = windowWidth;
  target->mShownHeight = windowHeight;
  target->mShownSource = source;
  return true;
}

bool GlRenderer::IsShown(const DisplaySurface& frame, const SurfaceRect& source, int32_t windowWidth,
                         int32_t windowHeight) {
  ReleaseHeld(frame);
  Target* target = TargetOf(frame);
  if (target == nullptr || !Ready()) return false;
  // Queued drawing raises the change count only once it is sent, so it has to go out before the
  // comparison.
  if (mBatchTarget == &frame) Flush();
  return target->mShownChanges == target->mChanges && target->mShownWidth == windowWidth &&
         target->mShownHeight == windowHeight && SameRect(target->mShownSource, source);
}

// Flushes for a true count but does not release held drawing, so commands a device still holds
// back are not counted. An unknown surface gives 0.
uint64_t GlRenderer::GetChanges(const DisplaySurface& surface) {
  Target* target = TargetOf(surface);
  if (target == nullptr) return 0;
  if (mBatchTarget == &surface) Flush();
  return target->mChanges;
}

// For a redraw that left the same pixels: with the earlier count restored, a window that showed
// the picture still counts as up to date.
void GlRenderer::SetUnchangedSince(const DisplaySurface& surface, uint64_t changes) {
  if (Target* target = TargetOf(surface); target != nullptr) target->mChanges = changes;
}

// Hashes the card's picture without writing it to the surface's memory, so mCardNewer stays as it
// was. On false the hash is left untouched.
bool GlRenderer::HashPicture(const DisplaySurface& surface, uint64_t& hash) {
  ReleaseHeld(surface);
  Target* target = TargetOf(surface);
  if (target == nullptr || !Ready()) return false;
  if (mBatchTarget == &surface) Flush();
  if (target->mMemoryNewer) Upload(*target);
  const size_t bytes = static_cast<size_t>(target->mWidth) * static_cast<size_t>(target->mHeight) * 4;
  mScratch.resize(bytes);
  mGl.BindFramebuffer(GL_FRAMEBUFFER, target->mFramebuffer);
  mGl.ReadPixels(0, 0, target->mWidth, target->mHeight, GL_RGBA, GL_UNSIGNED_BYTE, mScratch.data());
  ++mTraffic.mReadBacks;
  PixelHash pixels;
  pixels.Add(mScratch.data(), bytes);
  hash = pixels.Value();
  return true;
}

void GlRenderer::ForgetShown() {
  // A value the change count will not reach in practice, so IsShown answers false for each target
  // until it is presented again.
  for (auto& [surface, target] : mTargets) target.mShownChanges = UINT64_MAX;
}

}  // namespace platform
