#include "app/TitleScreenApp.h"

#include <utility>

#include "app/resources/ResourceManager.h"
#include "app/widgets/WidgetManager.h"
#include "core/pak/PakInterface.h"
#include "core/util/ProductInfo.h"
#include "core/util/StringUtils.h"
#include "platform/files/Paths.h"
#include "platform/files/RegularFile.h"
#include "render/font/Font.h"
#include "render/graphics/Graphics.h"

namespace Orvo {

TitleWidget::TitleWidget(Image* title, Font* font, std::wstring line)
    : mTitle(title), mFont(font), mLine(std::move(line)) {}

void TitleWidget::Draw(Graphics* g) {
  g->SetColorArgb(255, 0, 0, 0);
  g->FillRect(0, 0, mWidth, mHeight);
  if (mTitle != nullptr && mTitle->GetWidth() > 0 && mTitle->GetHeight() > 0 && mHeight > 0) {
    // As large as fits, keeping the picture's shape, centred.
    int32_t width = mWidth;
    int32_t height = static_cast<int32_t>(static_cast<int64_t>(width) * mTitle->GetHeight() / mTitle->GetWidth());
    if (height > mHeight) {
      height = mHeight;
      width = static_cast<int32_t>(static_cast<int64_t>(height) * mTitle->GetWidth() / mTitle->GetHeight());
    }
    g->DrawImageStretched(mTitle, (mWidth - width) / 2, (mHeight - height) / 2, width, height);
  }
  if (mFont != nullptr) {
    g->SetFont(mFont);
    g->SetColorArgb(255, 255, 255, 255);
    const int32_t x = (mWidth - g->StringWidth(mLine)) / 2;
    const int32_t y = mHeight - mFont->GetHeight() * 2 + mFont->GetAscent();
    g->DrawString(mLine, x, y);
  }
}

TitleScreenApp::TitleScreenApp() {
  mCompanyName = kCompanyName;
  mProductName = kProductName;
  mProductVersion = kProductVersion;
  mWindowTitle = StringToWide(mProductName) + L" - " + StringToWide(mProductVersion);
  mRegistryKey = mProductName;
  // Screenshots, dumps and demo recordings go to the per-user data folder.
  SetupAppDataFolder();
  // As the game does: the hardware test decides whether the 3D path is used.
  mAutoEnable3D = true;
  // The game folder's archive; loose files below the folder are read too,
  // so the game runs without it, and only a failed load names it.
  AddGameArchive("main.pak");
}

// Defined here, beside the one registration of the game's archive, so that
// programs of the framework that register none do not link the global
// interface (the first interface made in a process is the one published).
bool OrvoAppBase::AddGameArchive(const std::string& path) {
  if (gPakInterface.AddArchive(path.c_str())) return true;
  const bool missing = platform::KindOfFile(platform::ToNativePath(path)) == platform::FileKind::kMissing;
  mArchiveProblem = "The game archive " + path + (missing ? " is missing." : " cannot be read or is damaged.");
  return false;
}

TitleScreenApp::~TitleScreenApp() {
  if (mTitleWidget != nullptr) {
    if (mWidgetManager) mWidgetManager->RemoveChild(mTitleWidget);
    delete mTitleWidget;
    mTitleWidget = nullptr;
  }
  mTitleImage.Release();
}

void TitleScreenApp::InitGame(bool fullScreen) {
  StartUp(fullScreen);
  if (mShutdown.load()) return;
  if (!mResourceManager->ParseManifest("data\\data.xml") || !mResourceManager->LoadResources("Loading")) {
    ShowResourceError(true);
    if (mShutdown.load()) return;
  }
  Image* title = nullptr;
  if (ResourceManager::ImageRes* res = mResourceManager->FindImage("IMAGE_TITLE")) {
    mTitleImage.AssignHandle(res->mImage);
    title = mTitleImage.GetImage();
  }
  mTitleWidget = new TitleWidget(title, mResourceManager->GetFont("FONT_DEFAULT"), kTitleLine);
  mTitleWidget->Resize(0, 0, mWidth, mHeight);
  mWidgetManager->AddChild(mTitleWidget);
  mWidgetManager->MarkAllDirty();
}

}  // namespace Orvo
