/*
 * Turns drawing calls and listener events into short strings, so a test can compare a whole
 * sequence with one EXPECT_EQ. The Str helpers fix how rectangles and colours are written, and the
 * expected strings in the tests depend on that exact format. RecordingImage keeps its own log,
 * while FakeFont writes to a vector supplied by its creator; the order between fills and text is
 * therefore lost unless both use the same vector.
 */
#pragma once
// Recording stand-ins for drawing and listening: an image that logs what is
// drawn into it, a font of fixed metrics that logs its strings, and
// listeners that log their events.
#include <string>
#include <vector>

#include "app/widgets/ButtonListener.h"
#include "app/widgets/DialogListener.h"
#include "render/font/Font.h"
#include "render/graphics/Graphics.h"
#include "render/image/Image.h"

namespace Orvo::test {

// Writes position and size, not two corners: "0,19,40,1" is a row 40 wide and 1 high at y 19.
inline std::string Str(const IntRect& r) {
  return std::to_string(r.mX) + "," + std::to_string(r.mY) + "," + std::to_string(r.mWidth) + "," +
         std::to_string(r.mHeight);
}
// Slashes set a colour apart from a rectangle in the same log line.
inline std::string Str(const RgbaColor& c) {
  return std::to_string(c.mRed) + "/" + std::to_string(c.mGreen) + "/" + std::to_string(c.mBlue) + "/" +
         std::to_string(c.mAlpha);
}

// A source image of a given size and name.
class SizedImage : public Image {
 public:
  // There are no pixels behind the size. The name is what RecordingImage::Blit prints for this
  // source.
  SizedImage(std::string name, int32_t width, int32_t height) : mName(std::move(name)) {
    mWidth = width;
    mHeight = height;
  }
  std::string mName;
};

class RecordingImage : public Image {
 public:
  RecordingImage(int32_t width, int32_t height) {
    mWidth = width;
    mHeight = height;
  }
  // The unnamed last argument is dropped here and in the two methods below, so no test can see it
  // in the log.
  void FillRect(const IntRect& rect, const RgbaColor& color, int32_t) override {
    mLog.push_back("fill " + Str(rect) + " " + Str(color));
  }
  void DrawRect(const IntRect& rect, const RgbaColor& color, int32_t) override {
    mLog.push_back("rect " + Str(rect) + " " + Str(color));
  }
  void Blit(Image* source, int32_t x, int32_t y, const IntRect& sourceRect, const RgbaColor& color,
            int32_t) override {
    // A source that is null or not a SizedImage is logged as "?" instead of being dereferenced.
    const auto* sized = dynamic_cast<SizedImage*>(source);
    mLog.push_back("blit " + (sized != nullptr ? sized->mName : std::string("?")) + " at " + std::to_string(x) +
                   "," + std::to_string(y) + " from " + Str(sourceRect) + " " + Str(color));
  }
  std::vector<std::string> mLog;
};

// Every character is 6 pixels wide; ascent 12, height 16.
class FakeFont : public Font {
 public:
  // Without a log the font still measures text, which is enough for layout tests.
  explicit FakeFont(std::vector<std::string>* log = nullptr) : mLog(log) {
    mAscent = 12;
    mHeight = 16;
    mAscentPadding = 0;
  }
  int32_t StringWidth(const std::wstring& text) override { return 6 * static_cast<int32_t>(text.size()); }
  void DrawString(Graphics* g, int32_t x, int32_t y, const std::wstring& text, const RgbaColor& color,
                  const IntRect&) override {
    if (mLog == nullptr) return;
    // The translation of the Graphics is added here, cut to whole pixels, so the log holds
    // positions on the target: x 14 under a translation of 1 reads 15. Characters are narrowed one
    // by one, so only ASCII text stays readable.
    mLog->push_back("text '" + std::string(text.begin(), text.end()) + "' at " +
                    std::to_string(x + static_cast<int32_t>(g->GetTransX())) + "," +
                    std::to_string(y + static_cast<int32_t>(g->GetTransY())) + " " + Str(color));
  }
  // The copy shares the log pointer, so text drawn with either font lands in the same vector.
  Font* Duplicate() override { return new FakeFont(*this); }
  // Not owned; it must outlive this font and its duplicates for as long as they draw.
  std::vector<std::string>* mLog;
};

// Logs the event word and the button id in order of arrival, such as "press 4".
class RecordingButtonListener : public ButtonListener {
 public:
  void ButtonPress(int32_t id) override { mLog.push_back("press " + std::to_string(id)); }
  void ButtonDepress(int32_t id) override { mLog.push_back("depress " + std::to_string(id)); }
  void ButtonDownTick(int32_t id) override { mLog.push_back("tick " + std::to_string(id)); }
  void ButtonMouseEnter(int32_t id) override { mLog.push_back("enter " + std::to_string(id)); }
  void ButtonMouseLeave(int32_t id) override { mLog.push_back("leave " + std::to_string(id)); }
  std::vector<std::string> mLog;
};

// Logs both ids as dialog/button, so "press 5/1000" is button 1000 of dialog 5.
class RecordingDialogListener : public DialogListener {
 public:
  void DialogButtonPress(int32_t dialogId, int32_t buttonId) override {
    mLog.push_back("press " + std::to_string(dialogId) + "/" + std::to_string(buttonId));
  }
  void DialogButtonDepress(int32_t dialogId, int32_t buttonId) override {
    mLog.push_back("depress " + std::to_string(dialogId) + "/" + std::to_string(buttonId));
  }
  std::vector<std::string> mLog;
};

}  // namespace Orvo::test
