// The mini-game test host: a location loaded, stored and read again in the
// game screen's order, its ticks and input, and the records of what its game
// asked of the screen and the application.

#include "tests/minigames/harness/MiniGameHost.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>

#include "app/AppBase.h"
#include "core/pak/PakInterface.h"
#include "core/util/Format.h"
#include "gameplay/inventory/InventoryCellList.h"
#include "gameplay/inventory/SceneInventory.h"
#include "gameplay/progress/ProgressFile.h"
#include "gameplay/screen/Game.h"
#include "gameplay/tasks/TaskList.h"
#include "minigames/RegisterMiniGames.h"
#include "platform/window/WindowHeadless.h"
#include "render/font/ImageFont.h"
#include "render/image/files/ImageLib.h"
#include "render/image/memory/MemoryImage.h"
#include "scene/host/AnimationCore.h"
#include "scene/model/InterListener.h"
#include "scene/model/SceneObject.h"
#include "scene/particles/ParticleSystem.h"
#include "scene/resources/ResourceCache.h"
#include "scene/script/SceneEvent.h"
#include "scene/state/SceneStateManager.h"
#include "scene/util/ByteBuffer.h"
#include "sceneobjects/SceneObjectMakers.h"

namespace Orvo::mgtest {

// ---- The application object: one-shot sounds written down ----

namespace {

platform::Window* MakeHeadlessWindow() { return new platform::WindowHeadless(); }

// The resource id of a memory image is the last part of its path.
std::string IdOfPath(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

constexpr const char* kMemoryImageFolder = "harness_memory";
constexpr const char* kHarnessGroup = "harness";

}  // namespace

class HarnessApp : public OrvoAppBase {
 public:
  explicit HarnessApp(std::vector<std::string>* sounds) : mSounds(sounds) {}
  void PlaySoundByName(const std::string& name) override { mSounds->push_back("once " + name); }

 private:
  std::vector<std::string>* mSounds;
};

// ---- Scene buttons: a click passed down the location, as the game screen does ----

class HarnessButtonClicks : public InterListener {
 public:
  explicit HarnessButtonClicks(MiniGameHost* host) : mHost(host) {}
  void OnButtonClick(const std::string& name) override { mHost->PressButton(name); }

 private:
  MiniGameHost* mHost;
};

// ---- The resource cache: memory images by id, else files ----

namespace {
std::atomic<int> gPictureFilesDecoded{0};
}  // namespace

int PictureFilesDecoded() { return gPictureFilesDecoded.load(); }

// A test program enters the same rooms again and again: each picture file is
// decoded (and palettised where the cache would) once per process and copied
// into every host that asks for it. A file written again (another size or
// time) is read again.
std::shared_ptr<const MemoryImage> LoadedOnce(const std::string& path, bool palettise) {
  struct Stamp {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time;
    std::shared_ptr<const MemoryImage> image;
  };
  auto read = [&path, palettise]() -> std::shared_ptr<const MemoryImage> {
    ++gPictureFilesDecoded;
    std::unique_ptr<ImageLib::Image> decoded = ImageLib::ReadImage(path, false);
    if (!decoded) return nullptr;
    auto image = std::make_shared<MemoryImage>(nullptr);
    image->SetBits(decoded->GetBits(), decoded->GetWidth(), decoded->GetHeight(), true);
    if (palettise) image->ConvertToPalette();
    return image;
  };
  static std::mutex guard;
  static std::map<std::string, Stamp> loaded;
  // Content names its files with '\\' between folders, as the reader takes
  // them: the file on disk has '/'.
  std::string file = path;
  std::replace(file.begin(), file.end(), '\\', '/');
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  const std::filesystem::file_time_type time = error ? std::filesystem::file_time_type() : std::filesystem::last_write_time(file, error);
  if (error) return read();
  std::lock_guard<std::mutex> lock(guard);
  Stamp& stamp = loaded[palettise ? path + "\n" : path];
  if (!stamp.image || stamp.size != size || stamp.time != time) {
    stamp.image = read();
    stamp.size = size;
    stamp.time = time;
  }
  return stamp.image;
}

class HarnessCache : public ResourceCacheHost {
 public:
  HarnessCache() : cache(this) { gResourceCache = &cache; }
  ~HarnessCache() override {
    cache.FreeAll();
    if (gResourceCache == &cache) gResourceCache = nullptr;
  }
  MemoryImage* LoadImageFile(const std::string& path) override {
    if (path.find(kMemoryImageFolder) != std::string::npos) {
      const auto found = images.find(IdOfPath(path));
      if (found == images.end()) return nullptr;
      auto* copy = new MemoryImage(nullptr);
      copy->SetBits(found->second->GetBits(), found->second->GetWidth(), found->second->GetHeight(), true);
      return copy;
    }
    const std::shared_ptr<const MemoryImage> loaded = LoadedOnce(path, DrawsThroughPalettes());
    return loaded ? new MemoryImage(*loaded) : nullptr;
  }
  ImageFont* LoadFontFile(const std::string& path) override {
    PakFile* descriptor = gPakInterface.OpenFile(path.c_str(), "rb");
    if (descriptor == nullptr) return nullptr;
    gPakInterface.CloseFile(descriptor);
    return new ImageFont(static_cast<FontServices*>(nullptr), path);
  }
  bool HasFrameworkFont(const std::string&) override { return false; }
  void CountLoadingStep() override {}

  std::map<std::string, std::unique_ptr<MemoryImage>> images;
  ResourceCache cache;
  bool listRead = false;  // since the first Enter: the cache keeps the list it read
};

// ---- The game screen ----

HarnessScreen::HarnessScreen(std::vector<std::string>* sounds)
    : mSounds(sounds), mParticles(std::make_unique<cParticleSystem>()) {
  mParticles->Init(200, 20);
  SetGameScreen(this);
}

bool HarnessScreen::GetLastPointer(ScenePoint* point) const {
  if (!pointerMoved) return false;
  *point = pointer;
  return true;
}

HarnessScreen::~HarnessScreen() {
  if (GetGameScreen() == this) SetGameScreen(nullptr);
}

int32_t HarnessScreen::PlaySound(const std::string& soundId, float /*volume*/, bool /*resumeAfterPause*/, bool loop) {
  mSounds->push_back((loop ? "loop " : "play ") + soundId);
  return 1;
}

void HarnessScreen::StopSound(const std::string& soundId) { mSounds->push_back("stop " + soundId); }

bool HarnessScreen::ShowMonolog(const std::string& textId) {
  monologs.push_back(textId);
  return true;
}

cParticleSystem* HarnessScreen::GetParticleSystem() { return mParticles.get(); }

void HarnessScreen::SetSkipButton(int32_t state, bool /*transition*/, int32_t alpha) {
  skipButtonState = state;
  skipButtonAlpha = alpha;
}

void HarnessScreen::StartUpdate() {
  skipRequests = 0;
  hintAllowed = true;
  miniGameStatus = 0;
  skipReady = false;
}

// ---- The host ----

MiniGameHost::MiniGameHost(const std::filesystem::path& contentFolder)
    : mSavedCurrent(std::filesystem::current_path()), mSavedSeeds(GetMiniGameSeeds()) {
  if (contentFolder.empty()) {
    mFolder = std::filesystem::temp_directory_path() / ("silva_mg_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(mFolder / "data");
    mOwnFolder = true;
  } else {
    mFolder = contentFolder;
  }
  std::filesystem::current_path(mFolder);

  RegisterSceneObjectClasses();
  RegisterInventoryObjectClass();
  RegisterMiniGames();
  {
    ScopedMainWindowFactory headless(&MakeHeadlessWindow);
    mApp = std::make_unique<HarnessApp>(&mSounds);
  }
  mScreen = std::make_unique<HarnessScreen>(&mSounds);
  mButtonClicks = std::make_unique<HarnessButtonClicks>(this);
  mState = std::make_unique<SceneStateManager>();
  mCacheHost = std::make_unique<HarnessCache>();
  mCacheHost->cache.Init();
  if (!mOwnFolder) UseResourceList("data\\resources.xml");
}

MiniGameHost::~MiniGameHost() {
  mHost.reset();
  // Its location's objects were made by it and its interface host.
  mGameScreen.reset();
  mCacheHost.reset();
  mState.reset();
  mScreen.reset();
  mApp.reset();
  SetMiniGameSeeds(mSavedSeeds);
  std::error_code ignored;
  std::filesystem::current_path(mSavedCurrent, ignored);
  if (mOwnFolder) std::filesystem::remove_all(mFolder, ignored);
}

void MiniGameHost::AddScene(const std::string& name, const std::string& xml) {
  std::ofstream(mFolder / "data" / (name + ".xml"), std::ios::binary) << xml;
}

namespace {

bool SamePixels(MemoryImage& a, MemoryImage& b) {
  const size_t count = static_cast<size_t>(a.GetWidth()) * static_cast<size_t>(a.GetHeight());
  return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() &&
         std::equal(a.GetBits(), a.GetBits() + count, b.GetBits());
}

}  // namespace

void MiniGameHost::AddImage(const std::string& id, std::unique_ptr<MemoryImage> image) {
  const auto known = mCacheHost->images.find(id);
  if (mCacheHost->listRead) {
    // A fixture installed again brings the same images: they are loaded.
    if (known != mCacheHost->images.end() && SamePixels(*known->second, *image)) return;
    // The cache reads a resource list once and keeps it, as the game does: a
    // new or changed image would never load, and the test would run an
    // unready game.
    throw std::logic_error("MiniGameHost::AddImage(\"" + id + "\") after the first Enter: add every image before it");
  }
  if (known != mCacheHost->images.end()) {
    known->second = std::move(image);
    return;
  }
  mCacheHost->images[id] = std::move(image);
  mImageIds.push_back(id);
  WriteResourceList();
}

void MiniGameHost::Install(const MiniGameFixture& fixture) {
  AddScene(fixture.name, fixture.sceneXml);
  for (const auto& [id, make] : fixture.images) AddImage(id, make());
}

void MiniGameHost::UseResourceList(const std::string& listPath) {
  mResourceList = listPath;
  mCacheHost->cache.LoadGroup(listPath, "", true);
}

// Memory images are one preloaded group of the host's own resource list,
// which the scenes' groups are read from too. The cache reads the list at
// the first Enter, so every image is added before it.
void MiniGameHost::WriteResourceList() {
  if (!mOwnFolder) return;
  std::string text = "<GameResources>\n <Resources id=\"" + std::string(kHarnessGroup) + "\">\n";
  for (const std::string& id : mImageIds)
    text += "  <Image id=\"" + id + "\" path=\"" + kMemoryImageFolder + "\\" + id + ".png\" preload=\"1\"/>\n";
  text += " </Resources>\n</GameResources>\n";
  std::ofstream(mFolder / "data" / "resources.xml", std::ios::binary) << text;
}

void MiniGameHost::ReadResourceListOnce() {
  if (mOwnFolder && !mImageIds.empty() && !mCacheHost->listRead)
    mCacheHost->cache.LoadGroup("data\\resources.xml", kHarnessGroup, true);
  mCacheHost->listRead = true;
}

AnimationCore* MiniGameHost::Location() const {
  return mGameScreen != nullptr ? mGameScreen->mLocationHost.get() : mHost.get();
}

void MiniGameHost::RefuseWithGameScreen(const char* what) const {
  if (mGameScreen != nullptr)
    throw std::logic_error(std::string("MiniGameHost::") + what + " with the game screen: its location is the screen's");
}

void MiniGameHost::UseGameScreen() {
  if (mGameScreen != nullptr) return;
  if (mHost != nullptr) throw std::logic_error("MiniGameHost::UseGameScreen() after Enter");
  ReadResourceListOnce();
  // The screen clears the state manager (nothing is stored yet) and opens
  // the game's first location as it is built; that location goes again, a
  // change it may have asked for with it, so the location entered next is
  // the screen's first.
  mGameScreen = std::make_unique<cGame>("interface", "Root");
  mGameScreen->mKeepProgressFile = true;
  mGameScreen->ForgetLocationObjects();
  mGameScreen->mPreviousHost.reset();
  mGameScreen->mLocationHost.reset();
  mGameScreen->mFadeState = 0;
  mGameScreen->mFadeLevel = 0;
  mGameScreen->mVisitedLocations.clear();
}

bool MiniGameHost::ChangeLocationThroughGameScreen() {
  if (mGameScreen == nullptr || Location() == nullptr) return false;
  mGameScreen->ChangeLocation(mScene, mRootId, false, 0.0f, 0.0f);
  // Two halves of 100 updates each; a few more to spare.
  for (int32_t i = 0; i < 300 && mGameScreen->mFadeState != 0; ++i) Tick();
  const SceneObject* root = Root();
  return mGameScreen->mFadeState == 0 && root != nullptr && root->mId == mRootId;
}

bool MiniGameHost::Enter(const std::string& scene, const std::string& rootId) {
  if (mGameScreen != nullptr) {
    ReadResourceListOnce();
    mScene = scene;
    mRootId = rootId.empty() ? scene : rootId;
    // The screen's first location loads at once.
    const bool first = Location() == nullptr;
    if (!first) return ChangeLocationThroughGameScreen();
    mGameScreen->ChangeLocation(mScene, mRootId, false, 0.0f, 0.0f);
    const SceneObject* root = Root();
    return root != nullptr && root->mId == mRootId;
  }
  if (mHost != nullptr) Leave();
  ReadResourceListOnce();
  mScene = scene;
  mRootId = rootId.empty() ? scene : rootId;
  mHost = std::make_unique<AnimationCore>(mScene, mRootId);
  if (mHost->GetRoot() == nullptr || mHost->GetRoot()->mId != mRootId) {
    mHost.reset();
    return false;
  }
  // The game screen's order of a location load.
  mHost->Reset();
  SceneObject* root = mHost->GetRoot();
  mHost->ResolveResources();
  mHost->mListener = mHost.get();
  root->SetInterListenerTree(mButtonClicks.get());
  mState->RestoreScene(*root);
  root->DispatchEvent(SceneEvent(EVENT_INIT, std::string(), mHost->GetEntryCount()), false);
  root->SetVisible(true);
  root->PostLoadTree();
  root->GameLoadedTree();
  return true;
}

void MiniGameHost::Leave() {
  RefuseWithGameScreen("Leave");
  if (mHost == nullptr) return;
  mState->StoreScene(*mHost->GetRoot());
  mHost.reset();
}

void MiniGameHost::SaveGame() {
  RefuseWithGameScreen("SaveGame");
  if (mHost != nullptr) mState->StoreScene(*mHost->GetRoot());
  EncodeProgress();
}

namespace {

template <typename Write>
std::vector<uint8_t> SectionBytes(Write write) {
  ByteBuffer buffer;
  buffer.InitForWriting(0, true);
  write(buffer);
  return std::vector<uint8_t>(buffer.GetData(), buffer.GetData() + buffer.GetPosition());
}

}  // namespace

void MiniGameHost::EncodeProgress() {
  ProgressRecord record;
  record.locationName = mScene;
  record.sceneName = mScene;
  record.objectStates = SectionBytes([this](ByteBuffer& out) { mState->WriteObjectStates(out); });
  record.variables = SectionBytes([this](ByteBuffer& out) { mState->WriteVariables(out); });
  record.inventory = SectionBytes([](ByteBuffer& out) { InventoryCellList().Save(out); });
  record.tasks = SectionBytes([](ByteBuffer& out) { TaskList().Save(out); });
  mProgress = Orvo::EncodeProgress(record);
}

void MiniGameHost::LoadProgress() {
  RefuseWithGameScreen("LoadProgress");
  if (mHost != nullptr) Leave();
  if (mProgress.empty()) EncodeProgress();
  ProgressRecord record;
  const ProgressLoadResult result = DecodeProgress(mProgress.data(), mProgress.size(), &record);
  mState.reset();
  mState = std::make_unique<SceneStateManager>();
  if (result != ProgressLoadResult::kLoaded) return;
  ByteBuffer states;
  states.InitForReading(record.objectStates.data(), static_cast<int32_t>(record.objectStates.size()), false);
  mState->ReadObjectStates(states);
  ByteBuffer variables;
  variables.InitForReading(record.variables.data(), static_cast<int32_t>(record.variables.size()), false);
  mState->ReadVariables(variables);
}

bool MiniGameHost::ReEnter() {
  const std::string scene = mScene;
  const std::string root = mRootId;
  Leave();
  EncodeProgress();
  LoadProgress();
  return Enter(scene, root);
}

bool MiniGameHost::ReEnterWithValuesAsSet() {
  RefuseWithGameScreen("ReEnterWithValuesAsSet");
  const std::string scene = mScene;
  const std::string root = mRootId;
  if (mHost != nullptr) mState->SaveObjectStates(*mHost->GetRoot());
  mHost.reset();
  EncodeProgress();
  LoadProgress();
  return Enter(scene, root);
}

bool MiniGameHost::SaveAndReload() {
  const std::string scene = mScene;
  const std::string root = mRootId;
  SaveGame();
  mHost.reset();
  LoadProgress();
  return Enter(scene, root);
}

SceneObject* MiniGameHost::Root() const {
  AnimationCore* location = Location();
  return location != nullptr ? location->GetRoot() : nullptr;
}

SceneObject* MiniGameHost::Find(const std::string& id) const {
  AnimationCore* location = Location();
  return location != nullptr ? location->FindObject(id) : nullptr;
}

SceneBaseGame* MiniGameHost::Game() const { return FindMiniGame(Root()); }

void MiniGameHost::Tick(int32_t count) {
  for (int32_t i = 0; i < count && (mGameScreen != nullptr || mHost != nullptr); ++i) {
    if (mGameScreen != nullptr) {
      // It resets its per-update flags, runs the fade and updates the
      // location (none while it darkens) with itself.
      mGameScreen->Update();
    } else {
      mScreen->StartUpdate();
      mHost->Update();
    }
    ++mTicks;
  }
}

namespace {

int32_t Pixel(float v) { return static_cast<int32_t>(std::lround(v)); }

// The game screen keeps the last pointer position from every mouse
// message, as whole pixels.
void KeepPointer(HarnessScreen* screen, cGame* game, float x, float y) {
  screen->pointerMoved = true;
  screen->pointer = ScenePoint(static_cast<float>(Pixel(x)), static_cast<float>(Pixel(y)));
  if (game != nullptr) {
    game->mPointerX = screen->pointer.mX;
    game->mPointerY = screen->pointer.mY;
  }
}

}  // namespace

void MiniGameHost::MouseMove(float x, float y) {
  KeepPointer(mScreen.get(), mGameScreen.get(), x, y);
  if (AnimationCore* location = Location()) location->MouseMove(Pixel(x), Pixel(y));
}

void MiniGameHost::MouseDown(float x, float y, int32_t clickCount) {
  KeepPointer(mScreen.get(), mGameScreen.get(), x, y);
  if (AnimationCore* location = Location()) location->MouseDown(Pixel(x), Pixel(y), clickCount);
}

void MiniGameHost::MouseUp(float x, float y, int32_t clickCount) {
  KeepPointer(mScreen.get(), mGameScreen.get(), x, y);
  if (AnimationCore* location = Location()) location->MouseUp(Pixel(x), Pixel(y), clickCount);
}

void MiniGameHost::PressButton(const std::string& name) {
  if (SceneObject* root = Root()) root->ButtonClickedTree(name);
}

int32_t MiniGameHost::CountSound(const std::string& entry) const {
  int32_t n = 0;
  for (const std::string& s : mSounds) n += s == entry ? 1 : 0;
  return n;
}

std::unique_ptr<MemoryImage> MiniGameHost::SquareImage(int32_t width, int32_t height, uint32_t argb) {
  auto image = std::make_unique<MemoryImage>(nullptr);
  image->Create(width, height);
  for (int32_t i = 0; i < width * height; ++i) image->GetBits()[i] = argb;
  image->BitsChanged();
  return image;
}

std::unique_ptr<MemoryImage> MiniGameHost::DiscImage(int32_t diameter, uint32_t argb) {
  auto image = std::make_unique<MemoryImage>(nullptr);
  image->Create(diameter, diameter);
  const float r = static_cast<float>(diameter) / 2.0f;
  for (int32_t y = 0; y < diameter; ++y)
    for (int32_t x = 0; x < diameter; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - r;
      const float dy = static_cast<float>(y) + 0.5f - r;
      image->GetBits()[y * diameter + x] = dx * dx + dy * dy <= r * r ? argb : 0u;
    }
  image->BitsChanged();
  return image;
}

}  // namespace Orvo::mgtest
