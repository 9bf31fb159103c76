/*
 * Paints a dialog in software onto an SDL window surface and turns SDL input into dialog events.
 * Open has to come first, as it starts SDL video and loads the fonts; Show then stores the view,
 * which NextEvent uses to find the clicked button and to redraw. Edited text, scroll position and
 * the pressed button are kept between calls in the shared state. NextEvent handles at most one SDL
 * event per call, so the window stays responsive only while the caller keeps calling it.
 */
#include "platform/window/CrashWindowSdl.h"

#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>

namespace platform {
namespace {

constexpr const char* kFontFolders[] = {"/usr/share/fonts/truetype/dejavu/",
                                        "/usr/share/fonts/TTF/", "/usr/share/fonts/dejavu/"};
constexpr int kTextSize = 12;
constexpr int kMonoSize = 11;
constexpr int kHeaderSize = 13;
// Used for every text size, so it has to leave room for the largest, 13.
constexpr int kLineHeight = 15;

struct Colour {
  Uint8 r, g, b;
};
constexpr Colour kFace{240, 240, 240};
constexpr Colour kWhite{255, 255, 255};
constexpr Colour kBorder{160, 160, 160};
constexpr Colour kButton{225, 225, 225};
constexpr Colour kText{0, 0, 0};
constexpr Colour kGreyText{150, 150, 150};

// Decodes one UTF-8 sequence; malformed bytes read as '?'.
std::uint32_t NextCodepoint(const std::string& text, std::size_t& i) {
  const auto c = static_cast<unsigned char>(text[i++]);
  if (c < 0x80) return c;
  // The number of continuation bytes the lead byte announces; a continuation byte in lead position
  // gives -1.
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0) return '?';
  // Keeps the lead byte's payload bits: for E2 82 AC extra is 2, the mask is 0x0F and cp starts at
  // 2, then grows to 0x82 and 0x20AC.
  std::uint32_t cp = c & (0x3F >> extra);
  for (; extra > 0; --extra) {
    // The offending byte is not consumed, so decoding resumes with it. The lead byte always is, so
    // callers' loops make progress.
    if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return '?';
    cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
  }
  return cp;
}

}  // namespace

// Owns every SDL and FreeType object, which keeps both libraries out of the header.
struct CrashWindowPresenter::State {
  bool sdlUp = false;
  SDL_Window* window = nullptr;
  std::string windowTitle;
  int windowWidth = 0, windowHeight = 0;
  FT_Library freetype = nullptr;
  FT_Face regular = nullptr, bold = nullptr, mono = nullptr;
  DialogView view;
  // Takes the place of view.body while the body is editable.
  std::string editText;
  int scroll = 0;
  // The id of the button under the last left press, -1 for none. Button ids must therefore not be
  // negative.
  int pressed = -1;
  // A new window may not be on screen at its first drawing, and no expose
  // event need follow: draw it again for a while.
  Uint32 redrawUntil = 0;

  // Faces go before the library that made them, and the window before the video subsystem. Each
  // step is guarded, since Open may have stopped halfway.
  ~State() {
    if (regular) FT_Done_Face(regular);
    if (bold) FT_Done_Face(bold);
    if (mono) FT_Done_Face(mono);
    if (freetype) FT_Done_FreeType(freetype);
    if (window) SDL_DestroyWindow(window);
    if (sdlUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // The first folder that has the file wins. A null result is allowed: text in that face is laid
  // out but not drawn.
  FT_Face LoadFace(const char* file) {
    for (const char* folder : kFontFolders) {
      const std::string path = std::string(folder) + file;
      FT_Face face = nullptr;
      if (FT_New_Face(freetype, path.c_str(), 0, &face) == 0) return face;
    }
    return nullptr;
  }

  // Also leaves the face set to this size, which DrawText relies on when it renders the glyph.
  // Without a face or glyph half the size stands in, so layout still works. The advance is cut to
  // whole pixels: 480/64 gives 7.
  int Advance(FT_Face face, int size, std::uint32_t cp) {
    if (face == nullptr) return size / 2;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
    if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT) != 0) return size / 2;
    return static_cast<int>(face->glyph->advance.x >> 6);
  }

  void Fill(SDL_Surface* s, const DialogRect& r, Colour c) {
    SDL_Rect rect{r.x, r.y, r.width, r.height};
    SDL_FillRect(s, &rect, SDL_MapRGB(s->format, c.r, c.g, c.b));
  }

  // Fills the whole rectangle with the border colour and then all but its outermost pixels, which
  // leaves a one-pixel frame.
  void Frame(SDL_Surface* s, const DialogRect& r, Colour fill, Colour border) {
    Fill(s, r, border);
    Fill(s, {r.x + 1, r.y + 1, r.width - 2, r.height - 2}, fill);
  }

  // Blends the glyph already rendered in the face's slot. The surface must be locked and have four
  // bytes per pixel, as Render ensures; pixels outside the clip rectangle or the surface are
  // skipped.
  void DrawGlyph(SDL_Surface* s, FT_Face face, int x, int baseline, Colour c, const SDL_Rect& clip) {
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    const int left = x + face->glyph->bitmap_left;
    const int top = baseline - face->glyph->bitmap_top;
    auto* pixels = static_cast<Uint8*>(s->pixels);
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      const int py = top + static_cast<int>(row);
      if (py < clip.y || py >= clip.y + clip.h || py < 0 || py >= s->h) continue;
      for (unsigned col = 0; col < bitmap.width; ++col) {
        const int px = left + static_cast<int>(col);
        if (px < clip.x || px >= clip.x + clip.w || px < 0 || px >= s->w) continue;
        const unsigned alpha = bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + col];
        if (alpha == 0) continue;
        auto* pixel = reinterpret_cast<Uint32*>(pixels + py * s->pitch + px * 4);
        Uint8 r, g, b;
        SDL_GetRGB(*pixel, s->format, &r, &g, &b);
        // Linear blend by coverage: black on white at alpha 128 gives 255 * 127 / 255 = 127.
        auto mix = [alpha](Uint8 from, Uint8 to) {
          return static_cast<Uint8>((from * (255 - alpha) + to * alpha) / 255);
        };
        *pixel = SDL_MapRGB(s->format, mix(r, c.r), mix(g, c.g), mix(b, c.b));
      }
    }
  }

  // Draws text wrapped into the rectangle, from line firstLine on; returns
  // the number of wrapped lines.
  int DrawText(SDL_Surface* s, FT_Face face, int size, const std::string& text, const DialogRect& r,
               Colour c, int firstLine, bool draw) {
    const SDL_Rect clip{r.x, r.y, r.width, r.height};
    int line = 0;
    int x = 0;
    auto newLine = [&] {
      ++line;
      x = 0;
    };
    std::size_t i = 0;
    while (i < text.size()) {
      // Skipped without effect, so "\r\n" counts as one line break.
      if (text[i] == '\r') {
        ++i;
        continue;
      }
      if (text[i] == '\n') {
        ++i;
        newLine();
        continue;
      }
      // Measure the next word (up to a blank or line end) to wrap before it.
      std::size_t end = i;
      int wordWidth = 0;
      while (end < text.size() && text[end] != ' ' && text[end] != '\n' && text[end] != '\r') {
        std::size_t next = end;
        wordWidth += Advance(face, size, NextCodepoint(text, next));
        end = next;
      }
      // A blank is taken alone with a word width of 0; without this step end would stay at i and
      // the loop would never advance.
      if (end == i) end = i + 1;  // a blank
      // With a width of 100 and x at 70, a word of 40 moves to the next line. A word of 120 fits
      // on no line, so it starts where it is and is broken by the per-character test below.
      if (x > 0 && x + wordWidth > r.width && wordWidth <= r.width) newLine();
      while (i < end) {
        const std::uint32_t cp = NextCodepoint(text, i);
        const int advance = Advance(face, size, cp);
        if (x > 0 && x + advance > r.width) newLine();
        // Negative for lines scrolled off the top. They are still laid out, because the line count
        // and later positions depend on them.
        const int visible = line - firstLine;
        const int baseline = r.y + visible * kLineHeight + size;
        // baseline - size is the top of the line, so a line that is partly inside still gets drawn
        // and DrawGlyph cuts it off.
        if (draw && face != nullptr && visible >= 0 && baseline - size < r.y + r.height &&
            FT_Load_Char(face, cp, FT_LOAD_RENDER) == 0) {
          DrawGlyph(s, face, r.x + x, baseline, c, clip);
        }
        x += advance;
      }
    }
    // Empty text counts as one line, and a trailing line break adds one.
    return line + 1;
  }

  void Render() {
    if (window == nullptr) return;
    // Fetched anew for each drawing, because SDL invalidates the surface when the window is
    // resized.
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (s == nullptr || s->format->BytesPerPixel != 4) return;
    SDL_LockSurface(s);
    Fill(s, {0, 0, s->w, s->h}, kFace);
    DrawText(s, bold, kHeaderSize, view.header, view.headerRect, kText, 0, true);
    const DialogRect& b = view.bodyRect;
    if (view.bodyBordered) Frame(s, b, kWhite, kBorder);
    const DialogRect inner{b.x + 4, b.y + 3, b.width - 8, b.height - 6};
    const std::string& body = view.bodyEditable ? editText : view.body;
    FT_Face bodyFace = view.bodyMonospace ? mono : regular;
    const int bodySize = view.bodyMonospace ? kMonoSize : kTextSize;
    // A first pass without drawing counts the wrapped lines, so that the scroll position can be
    // limited before the real pass.
    const int lines = DrawText(s, bodyFace, bodySize, body, inner, kText, 0, false);
    const int visibleLines = inner.height / kLineHeight;
    // An inner height of 100 shows 6 full lines, so a text of 10 lines scrolls by at most 4.
    const int maxScroll = lines > visibleLines ? lines - visibleLines : 0;
    if (view.bodyEditable) scroll = maxScroll;  // keep the caret in view
    // The input handlers change scroll without checking it and depend on these limits.
    if (scroll > maxScroll) scroll = maxScroll;
    if (scroll < 0) scroll = 0;
    // The underscore acts as the caret; it exists only in the drawn string, never in editText.
    DrawText(s, bodyFace, bodySize, body + (view.bodyEditable ? "_" : ""), inner, kText, scroll, true);
    for (const DialogButton& button : view.buttons) {
      const Colour text = button.enabled ? kText : kGreyText;
      if (button.checkBox) {
        const DialogRect box{button.rect.x, button.rect.y + 2, 13, 13};
        Frame(s, box, kWhite, kBorder);
        if (button.checked) Fill(s, {box.x + 3, box.y + 3, 7, 7}, kText);
        // The label starts 20 pixels in, past the 13-pixel box, but clicks count on the whole
        // button rectangle, label included.
        const DialogRect label{box.x + 20, button.rect.y, button.rect.width - 20, button.rect.height};
        DrawText(s, regular, kTextSize, button.label, label, text, 0, true);
        continue;
      }
      Frame(s, button.rect, kButton, kBorder);
      int width = 0;
      for (std::size_t i = 0; i < button.label.size();) width += Advance(regular, kTextSize, NextCodepoint(button.label, i));
      // Centres the label: 50 pixels of text in a button 80 wide start 15 from its left edge. The
      // slack of 2 leaves room for ink that reaches past the advance.
      DialogRect label{button.rect.x + (button.rect.width - width) / 2,
                       button.rect.y + (button.rect.height - kLineHeight) / 2, width + 2, kLineHeight + 2};
      DrawText(s, regular, kTextSize, button.label, label, text, 0, true);
    }
    SDL_UnlockSurface(s);
    SDL_UpdateWindowSurface(window);
  }

  // Disabled buttons are passed over, and the first match in list order wins. Right and bottom
  // edges are exclusive: x 10 with width 80 covers 10 to 89.
  int ButtonAt(int x, int y) const {
    for (const DialogButton& b : view.buttons) {
      if (b.enabled && x >= b.rect.x && x < b.rect.x + b.rect.width && y >= b.rect.y &&
          y < b.rect.y + b.rect.height) {
        return b.id;
      }
    }
    return -1;
  }
};

CrashWindowPresenter::CrashWindowPresenter() : state_(std::make_unique<State>()) {}
CrashWindowPresenter::~CrashWindowPresenter() = default;

bool CrashWindowPresenter::Open() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // Set at once, so the destructor shuts the subsystem down even when a later check makes Open
  // fail.
  state_->sdlUp = true;
  // Drivers without a screen would leave the window waiting for input that
  // can never come.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0) {
    return false;
  }
  // Missing fonts do not make Open fail: boxes and buttons then appear without text.
  if (FT_Init_FreeType(&state_->freetype) == 0) {
    state_->regular = state_->LoadFace("DejaVuSans.ttf");
    state_->bold = state_->LoadFace("DejaVuSans-Bold.ttf");
    state_->mono = state_->LoadFace("DejaVuSansMono.ttf");
    // Loads the regular file a second time instead of sharing the pointer, because the destructor
    // releases each face separately.
    if (state_->bold == nullptr) state_->bold = state_->LoadFace("DejaVuSans.ttf");
    if (state_->mono == nullptr) state_->mono = state_->LoadFace("DejaVuSans.ttf");
  }
  return true;
}

void CrashWindowPresenter::Show(const DialogView& view) {
  State& st = *state_;
  if (st.window == nullptr || st.windowTitle != view.title || st.windowWidth != view.width ||
      st.windowHeight != view.height) {
    if (st.window != nullptr) SDL_DestroyWindow(st.window);
    // If creation fails the window stays null: Render then does nothing, and the next Show tries
    // again.
    st.window = SDL_CreateWindow(view.title.c_str(), 64, 64, view.width, view.height, SDL_WINDOW_SHOWN);
    st.windowTitle = view.title;
    st.windowWidth = view.width;
    st.windowHeight = view.height;
    st.scroll = 0;
    st.redrawUntil = SDL_GetTicks() + 1000;
  }
  // Compares with the previous view, so st.view may only be replaced afterwards. The edit text is
  // taken from the view only on the switch to editable; a later Show of an editable view keeps
  // what the user typed.
  if (view.bodyEditable && !st.view.bodyEditable) {
    st.editText = view.body;
    SDL_StartTextInput();
  } else if (!view.bodyEditable && st.view.bodyEditable) {
    SDL_StopTextInput();
  }
  st.view = view;
  st.Render();
}

// Kind None means either a timeout or an event handled here, such as scrolling, so the caller
// cannot take it as proof that the time has run out.
DialogEvent CrashWindowPresenter::NextEvent(int timeoutMs) {
  State& st = *state_;
  DialogEvent result;
  SDL_Event e;
  if (!SDL_WaitEventTimeout(&e, timeoutMs)) {
    // SDL_TICKS_PASSED still compares correctly when the millisecond counter wraps around.
    if (SDL_TICKS_PASSED(SDL_GetTicks(), st.redrawUntil)) return result;
    st.Render();
    return result;
  }
  switch (e.type) {
    case SDL_QUIT:
      result.kind = DialogEvent::Kind::Close;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) result.kind = DialogEvent::Kind::Close;
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
          e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        st.Render();
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) st.pressed = st.ButtonAt(e.button.x, e.button.y);
      break;
    case SDL_MOUSEBUTTONUP:
      // A click counts only when the release is over the button that was pressed, so dragging off
      // it cancels.
      if (e.button.button == SDL_BUTTON_LEFT && st.pressed >= 0 && st.ButtonAt(e.button.x, e.button.y) == st.pressed) {
        result.kind = DialogEvent::Kind::Button;
        result.button = st.pressed;
      }
      st.pressed = -1;
      break;
    case SDL_MOUSEWHEEL:
      // A positive wheel value means away from the user, so it moves towards the top, three lines
      // a notch.
      st.scroll -= e.wheel.y * 3;
      st.Render();
      break;
    case SDL_TEXTINPUT:
      if (st.view.bodyEditable) {
        st.editText += e.text.text;
        result.kind = DialogEvent::Kind::TextChanged;
        result.text = st.editText;
        st.Render();
      }
      break;
    case SDL_KEYDOWN:
      if (st.view.bodyEditable && e.key.keysym.sym == SDLK_BACKSPACE && !st.editText.empty()) {
        // Remove one whole UTF-8 sequence.
        std::size_t n = st.editText.size() - 1;
        while (n > 0 && (static_cast<unsigned char>(st.editText[n]) & 0xC0) == 0x80) --n;
        st.editText.resize(n);
        result.kind = DialogEvent::Kind::TextChanged;
        result.text = st.editText;
        st.Render();
      } else if (st.view.bodyEditable && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)) {
        st.editText += "\r\n";
        result.kind = DialogEvent::Kind::TextChanged;
        result.text = st.editText;
        st.Render();
      } else if (e.key.keysym.sym == SDLK_PAGEDOWN || e.key.keysym.sym == SDLK_PAGEUP) {
        // In an editable body this has no lasting effect, because Render sets scroll back to the
        // end.
        st.scroll += e.key.keysym.sym == SDLK_PAGEDOWN ? 8 : -8;
        st.Render();
      }
      break;
    default:
      break;
  }
  return result;
}

bool CrashWindowPresenter::AskRetry(const std::string& title, const std::string& text) {
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Retry"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Cancel"},
  };
  SDL_MessageBoxData data{};
  data.flags = SDL_MESSAGEBOX_ERROR;
  data.window = state_->window;
  data.title = title.c_str();
  data.message = text.c_str();
  data.numbuttons = 2;
  data.buttons = buttons;
  int chosen = 0;
  // A box that cannot be shown counts as Cancel, so a caller that loops on Retry comes to an end.
  if (SDL_ShowMessageBox(&data, &chosen) != 0) return false;
  // SDL reports -1 when the box is closed without a button, which also counts as Cancel.
  return chosen == 1;
}

void CrashWindowPresenter::SetClipboardText(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

}  // namespace platform
