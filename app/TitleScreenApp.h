#pragma once

// What the program runs until the game's own application class exists: the
// framework's application object with one widget that fills the window and
// shows the title picture of the game folder's content, with a line of text
// under it in the default bitmap font.

#include <string>

#include "app/AppBase.h"
#include "app/widgets/Widget.h"
#include "render/image/SharedImage.h"

namespace Orvo {

class Font;

class TitleWidget : public Widget {
 public:
  TitleWidget(Image* title, Font* font, std::wstring line);
  void Draw(Graphics* g) override;
  Image* GetTitle() const { return mTitle; }

 private:
  Image* mTitle;  // not owned; null draws black
  Font* mFont;    // not owned; null draws no text
  std::wstring mLine;
};

class TitleScreenApp : public OrvoAppBase {
 public:
  // The text drawn under the picture.
  static constexpr const wchar_t* kTitleLine = L"Silvaquen - close the window to leave";

  TitleScreenApp();
  ~TitleScreenApp() override;

  // Start-up, then the framework's manifest "data\data.xml", its group
  // "Loading" and the title widget. A resource that cannot be read ends the
  // program with the resource error.
  void InitGame(bool fullScreen);

  TitleWidget* GetTitleWidget() const { return mTitleWidget; }

 private:
  TitleWidget* mTitleWidget = nullptr;
  SharedImageHandle mTitleImage;
};

}  // namespace Orvo
