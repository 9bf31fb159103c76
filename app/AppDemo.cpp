// Demo recording and playback: the stream of everything that drives the
// program from outside, stamped with the update in which it happened.

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/AppBase.h"
#include "app/demo/DemoDialog.h"
#include "app/demo/DemoDrawSize.h"
#include "app/demo/DemoEvents.h"
#include "app/demo/DemoFile.h"
#include "app/demo/DemoKeyMessages.h"
#include "app/demo/DemoMessageEvents.h"
#include "app/demo/DemoPlayerKeys.h"
#include "app/http/HttpDemoEvents.h"
#include "app/settings/Registry.h"
#include "app/widgets/WidgetManager.h"
#include "app/window/MainWindowLogic.h"
#include "core/math/MersenneTwister.h"
#include "core/pak/PakFileApi.h"
#include "core/pak/PakWholeFile.h"
#include "core/util/StringUtils.h"
#include "app/sound/SoundManager.h"
#include "platform/files/Paths.h"
#include "platform/files/RegularFile.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/Process.h"
#include "render/graphics/Graphics.h"

namespace Orvo {

namespace {

// The crash handler composes the demo file here: no allocation after a crash.
uint8_t gCrashHeader[64 * 1024];
uint8_t gCrashTail[64 * 1024];

// The pending event, when it is due now and is this command, taken for its
// consumer; any other event stays where it is for its own consumer.
bool TakeDueCommand(OrvoAppBase& app, DemoCommand code) {
  if (!app.ReadDemoEventHeader()) return false;
  if (app.mDemoEventIsMessage || app.mDemoEventCode != static_cast<int32_t>(code)) return false;
  app.mDemoNeedHeader = true;
  return true;
}

// Bits appended to a fixed block, for the crash handler's final events.
class FixedBitWriter {
 public:
  FixedBitWriter(uint8_t* out, size_t capacity, uint8_t firstByte, int32_t firstBits)
      : mOut(out), mCapacityBits(capacity * 8), mBits(static_cast<size_t>(firstBits)) {
    std::memset(out, 0, capacity);
    out[0] = firstByte;
  }
  bool Fits(size_t bits) const { return mBits + bits <= mCapacityBits; }
  void Write(uint32_t value, int32_t n) {
    for (int32_t i = 0; i < n; ++i, ++mBits) {
      if ((value >> i) & 1u) mOut[mBits / 8] = static_cast<uint8_t>(mOut[mBits / 8] | (1u << (mBits % 8)));
    }
  }
  size_t Bytes() const { return (mBits + 7) / 8; }

 private:
  uint8_t* mOut;
  size_t mCapacityBits;
  size_t mBits;
};

enum class DemoRead { kOk, kMissing, kInvalid };

// A whole demo file, from an archive or the disk. Anything but a regular file
// (a FIFO would stall the start, a device never end) and anything larger than
// a demo can be is invalid.
DemoRead ReadDemoBytes(const std::string& name, std::vector<uint8_t>& bytes) {
  bytes.clear();
  PakFile* file = PakFileOpen(name.c_str(), "rb");
  if (file == nullptr) {
    return platform::KindOfFile(platform::ToNativePath(name)) == platform::FileKind::kOther ? DemoRead::kInvalid
                                                                                            : DemoRead::kMissing;
  }
  uint8_t chunk[65536];
  size_t n = 0;
  while ((n = PakFileRead(chunk, 1, sizeof chunk, file)) > 0) {
    if (bytes.size() + n > kMaxDemoFileSize) {
      PakFileClose(file);
      bytes.clear();
      return DemoRead::kInvalid;
    }
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  PakFileClose(file);
  return DemoRead::kOk;
}

}  // namespace

// ---- The stream ----

void OrvoAppBase::WriteDemoEventTime() {
  if (mRecordingDemo && mDemoCrashPath[0] == '\0') {
    // Ready for the crash handler, which must not allocate.
    const std::string native = platform::ToNativePath(mDemoFileName);
    if (native.size() < sizeof mDemoCrashPath) std::memcpy(mDemoCrashPath, native.c_str(), native.size() + 1);
  }
  WriteDemoTimeField(mDemoBuffer, mUpdateCount, mLastDemoEventUpdate, mDemoEventCount);
}

void OrvoAppBase::RecordDemoEvent(const DemoEvent& event) {
  if (!mRecordingDemo) return;
  WriteDemoEventTime();
  WriteDemoEventBody(mDemoBuffer, event);
}

bool OrvoAppBase::ReadDemoEventHeader() {
  if (mDemoNeedHeader) {
    if (!DemoHeaderFits(mDemoBuffer)) {
      // Only the padding of the last byte is left: the stream has ended.
      EndDemoStream();
      return false;
    }
    mDemoHeaderPos = mDemoBuffer.mReadBitPos;
    DemoEvent event;
    ReadDemoEventStart(mDemoBuffer, mLastDemoEventUpdate, event);
    mDemoEventIsMessage = event.mIsMessage;
    mDemoEventCode = event.mCode;
    ++mDemoEventCount;
    mDemoNeedHeader = false;
  }
  return mUpdateCount == mLastDemoEventUpdate;
}

void OrvoAppBase::EndDemoStream() {
  mDemoBuffer.mReadBitPos = mDemoBuffer.mDataBitLength;
  mDemoNeedHeader = true;
  // Updates wait for the pending event, which never comes.
  mLastDemoEventUpdate = mUpdateCount;
}

// ---- Playback ----

void OrvoAppBase::EndStalledDemo() {
  const std::string text = FormatString("The demo \"%s\" ends early: its events run out at update %d of %d.",
                                        mDemoFileName, mUpdateCount, mDemoLength);
  platform::DebugOutput((text + "\n").c_str());
  ShowError(text);
  mExitCode = kFatalExitCode;
  Shutdown();
}

void OrvoAppBase::ProcessDemoEvents() {
  if (!mPlayingDemo) return;
  PerformDueDemoEvents();
  // Updates now wait for an event of this very update that is not there: a
  // recording that ended normally closed the program with its last event.
  if (!mShutdown && mUpdateCount == mLastDemoEventUpdate && mDemoNeedHeader && !DemoHeaderFits(mDemoBuffer)) {
    EndStalledDemo();
  }
}

void OrvoAppBase::PerformDueDemoEvents() {
  while (!mShutdown) {
    if (mUpdateCount != mLastDemoEventUpdate) break;
    if (mDemoNeedHeader && mDemoBuffer.AtEnd()) break;
    if (!ReadDemoEventHeader()) break;
    mDemoNeedHeader = true;
    DemoEvent event;
    event.mIsMessage = mDemoEventIsMessage;
    event.mCode = mDemoEventCode;
    // Also the payloads of events whose consumer did not take them, so the
    // stream stays in step.
    if (!ReadDemoEventPayload(mDemoBuffer, event)) {
      EndDemoStream();
      break;
    }
    WidgetManager* widgets = mWidgetManager.get();
    if (event.mIsMessage) {
      if (event.Is(DemoMessage::MouseMove)) {
        mDemoMouseX += event.mX;
        mDemoMouseY += event.mY;
        if (widgets) widgets->MousePosition(mDemoMouseX, mDemoMouseY);
      } else if (widgets) {
        // The live path gives every pointer message's position first.
        widgets->MousePosition(mDemoMouseX, mDemoMouseY);
        if (event.mFlag) widgets->MouseDown(mDemoMouseX, mDemoMouseY, event.mValue);
        else widgets->MouseUp(mDemoMouseX, mDemoMouseY, event.mValue);
      }
      continue;
    }
    switch (static_cast<DemoCommand>(event.mCode)) {
      case DemoCommand::MousePosition:
        mDemoMouseX = event.mX;
        mDemoMouseY = event.mY;
        if (widgets) widgets->MousePosition(event.mX, event.mY);
        break;
      case DemoCommand::Activate:
        mActive = event.mFlag;
        if (!mActive) mDemoKeys.Forget();
        OnActivate();
        if (mActive && !mWindowed && widgets) widgets->MarkAllDirty();
        if (mUrlOpenPending && !mActive) UrlOpened(mPendingUrl);
        break;
      case DemoCommand::Minimize:
        if (mShutdown) break;
        if (event.mFlag != mMinimized) {
          mMinimized = event.mFlag;
          if (mMinimized) {
            Mute(true);
          } else {
            Unmute(true);
            if (widgets) widgets->MarkAllDirty();
          }
        }
        OnActivate();
        break;
      case DemoCommand::KeyDown:
      case DemoCommand::KeyUp:
        ReplayDemoKey(event);
        break;
      case DemoCommand::KeyChar:
        if (widgets) widgets->KeyChar(static_cast<wchar_t>(event.mValue));
        break;
      case DemoCommand::Close:
        Shutdown();
        break;
      case DemoCommand::MouseEnter:
        mMouseInWindow = true;
        SetMouseInWindow(true);
        RefreshCursor();
        break;
      case DemoCommand::MouseLeave:
        if (widgets) widgets->MouseExit();
        mMouseInWindow = false;
        SetMouseInWindow(false);
        RefreshCursor();
        break;
      case DemoCommand::LoadingDone:
        mDemoLoadingDone = true;
        break;
      case DemoCommand::MouseWheel:
        if (widgets) widgets->MouseWheel(event.mValue);
        break;
      case DemoCommand::DisplayState:
        mWindowed = event.mFlag;
        mRefreshRate = event.mValue;
        break;
      default:
        // Registry values, transfer results and data blocks belong to their
        // consumers during their update; a filler carries nothing.
        break;
    }
  }
}

void OrvoAppBase::ReplayDemoKey(const DemoEvent& event) {
  const bool down = event.Is(DemoCommand::KeyDown);
  // The recording shows an Alt+Enter's switch by the display start that
  // follows its Return at once; a switch the live run refused left none.
  bool recordedWindowed = mWindowed;
  const bool switched = down && event.mValue == platform::VK_RETURN && PeekDueDisplayState(&recordedWindowed) &&
                        recordedWindowed != mWindowed;
  const platform::Message message = mDemoKeys.ForKey(down, event.mValue, switched);
  // The widgets get the keys as the window gave them: an Alt+Enter's are
  // held back.
  if (mWidgetManager != nullptr)
    DispatchInputMessage(mWidgetManager.get(), message, mMouseInWindow, {}, &mKeysHeldBack);
  if (switched) {
    SwitchScreenModeTo(!mWindowed);
    Orvo::ClearKeyStates(mWidgetManager.get(), nullptr);
  }
  if (down && event.mValue == platform::VK_F11) TakeDemoScreenshot();
}

bool OrvoAppBase::PeekDueDisplayState(bool* windowed) {
  if (!mPlayingDemo) return false;
  // Read and put back: the event stays for its own turn.
  const int32_t start = mDemoBuffer.mReadBitPos;
  int32_t update = mLastDemoEventUpdate;
  DemoEvent next;
  if (mDemoNeedHeader) {
    if (!DemoHeaderFits(mDemoBuffer)) return false;
    ReadDemoEventStart(mDemoBuffer, update, next);
  } else {
    // Its header was read already, the event waiting for its update.
    next.mIsMessage = mDemoEventIsMessage;
    next.mCode = mDemoEventCode;
  }
  const bool found =
      update == mUpdateCount && next.Is(DemoCommand::DisplayState) && ReadDemoEventPayload(mDemoBuffer, next);
  mDemoBuffer.mReadBitPos = start;
  if (found) *windowed = next.mFlag;
  return found;
}

void OrvoAppBase::ReadDemoDisplayState() {
  if (!mPlayingDemo || !TakeDueCommand(*this, DemoCommand::DisplayState)) return;
  DemoEvent event = DemoEvent::Command(DemoCommand::DisplayState);
  ReadDemoEventPayload(mDemoBuffer, event);
  mWindowed = event.mFlag;
  mRefreshRate = event.mValue;
}

// ---- The file ----

bool OrvoAppBase::ReadDemoHeader(std::string* errorText) {
  std::string error;
  std::vector<uint8_t> bytes;
  const DemoRead read = ReadDemoBytes(mDemoFileName, bytes);
  if (read == DemoRead::kMissing) {
    error = "Demo file not found: " + mDemoFileName;
  } else if (read == DemoRead::kInvalid) {
    error = kInvalidDemoFile;
  } else {
    DemoFileHeader header;
    if (ParseDemoFile(bytes.data(), bytes.size(), mProductVersion, header, mDemoBuffer, error) &&
        !IsReplayableDrawSize(header.mDrawWidth, header.mDrawHeight)) {
      // The screens are laid out for the sizes the screen modes choose only.
      error = kInvalidDemoFile;
    }
    if (error.empty()) {
      mRandomSeed = header.mRandomSeed;
      SeedRandom(mRandomSeed);
      mDemoGameSeed = header.mGameSeed;
      mDemoMarkers = std::move(header.mMarkers);
      mDemoLength = header.mDemoLength;
      mDemoDrawWidth = header.mDrawWidth;
      mDemoDrawHeight = header.mDrawHeight;
      mLastDemoEventUpdate = 0;
      mDemoEventCount = 0;
      mDemoNeedHeader = true;
    }
  }
  if (errorText) *errorText = error;
  return error.empty();
}

void OrvoAppBase::WriteDemoFile() {
  if (!mRecordingDemo) return;
  DemoFileHeader header;
  header.mRandomSeed = mRandomSeed;
  header.mGameSeed = mDemoGameSeed;
  header.mVersionText = mProductVersion;
  header.mMarkers = mDemoMarkers;
  header.mDrawWidth = mWidth;
  header.mDrawHeight = mHeight;
  header.mDemoLength = mUpdateCount;
  const std::vector<uint8_t> file = BuildDemoFile(header, mDemoBuffer);
  // A file that cannot be written is left alone; nothing is reported.
  WriteWholeFile(mDemoFileName.c_str(), file.data(), file.size());
}

bool OrvoAppBase::ReadCrashDemoFile(Buffer& buffer) {
  std::vector<uint8_t> bytes;
  if (ReadDemoBytes(mDemoFileName, bytes) != DemoRead::kOk) return false;
  buffer.Clear();
  buffer.SetData(bytes.data(), bytes.size());
  return true;
}

bool OrvoAppBase::EndDemoAtCrash(CrashText& demoPath) {
  if (!mRecordingDemo) return false;
  // The stream's whole bytes go out as they are; its last, partial byte
  // starts the tail that carries the final filler (and any fillers before it).
  const int32_t bits = mDemoBuffer.mWriteBitPos;
  const size_t wholeBytes = static_cast<size_t>(bits) / 8;
  const int32_t partialBits = bits % 8;
  const uint8_t* data = mDemoBuffer.GetData();
  FixedBitWriter tail(gCrashTail, sizeof gCrashTail, partialBits != 0 && data != nullptr ? data[wholeBytes] : 0,
                      partialBits);
  constexpr size_t kEventBits = kDemoTimeBits + 1 + kDemoCommandBits;
  uint32_t last = static_cast<uint32_t>(mLastDemoEventUpdate);
  while (static_cast<int32_t>(static_cast<uint32_t>(mUpdateCount) - last) > kDemoMaxTimeStep &&
         tail.Fits(2 * kEventBits)) {
    tail.Write(kDemoMaxTimeStep, kDemoTimeBits);
    tail.Write(0, 1);
    tail.Write(static_cast<uint32_t>(DemoCommand::Filler), kDemoCommandBits);
    last += kDemoMaxTimeStep;
  }
  const uint32_t gap = std::min<uint32_t>(static_cast<uint32_t>(mUpdateCount) - last, kDemoMaxTimeStep);
  tail.Write(gap, kDemoTimeBits);
  tail.Write(0, 1);
  tail.Write(static_cast<uint32_t>(DemoCommand::Filler), kDemoCommandBits);

  const size_t headerSize = ComposeDemoFileHeader(mRandomSeed, mDemoGameSeed, mProductVersion, mDemoMarkers, mWidth,
                                                  mHeight, mUpdateCount, gCrashHeader, sizeof gCrashHeader);
  // No path yet means nothing was recorded before the crash.
  if (headerSize == 0 || mDemoCrashPath[0] == '\0') return false;
  const platform::FilePiece pieces[] = {
      {gCrashHeader, headerSize}, {data, data != nullptr ? wholeBytes : 0}, {gCrashTail, tail.Bytes()}};
  if (!platform::WriteFilePieces(mDemoCrashPath, pieces, 3)) return false;
  demoPath.Append(mDemoCrashPath);
  return true;
}

// ---- Window messages while recording ----

void OrvoAppBase::RecordDemoMessage(const platform::Message& message) {
  if (!mRecordingDemo || mShutdown) return;
  int32_t x = mDemoMouseX;
  int32_t y = mDemoMouseY;
  for (const DemoEvent& event : DemoEventsForMessage(message, x, y)) RecordDemoEvent(event);
  mDemoMouseX = x;
  mDemoMouseY = y;
}

void OrvoAppBase::RecordMouseEnteredOrLeft(bool entered) {
  if (!mRecordingDemo || mShutdown) return;
  RecordDemoEvent(DemoEvent::Command(entered ? DemoCommand::MouseEnter : DemoCommand::MouseLeave));
}

// ---- Values that pass through the stream ----

void OrvoAppBase::SyncDemoBuffer(Buffer& buffer) {
  if (mPlayingDemo) {
    if (mDemoClosed || !TakeDueCommand(*this, DemoCommand::DataBlock)) return;
    DemoEvent event = DemoEvent::Command(DemoCommand::DataBlock);
    if (!ReadDemoEventPayload(mDemoBuffer, event)) {
      EndDemoStream();
      return;
    }
    buffer.Clear();
    buffer.WriteBytes(event.mBytes.data(), event.mBytes.size());
  } else if (mRecordingDemo) {
    DemoEvent event = DemoEvent::Command(DemoCommand::DataBlock);
    const uint8_t* bytes = buffer.GetData();
    if (bytes != nullptr) event.mBytes.assign(bytes, bytes + buffer.GetDataLength());
    RecordDemoEvent(event);
  }
}

void OrvoAppBase::SyncDemoString(std::string& value) {
  Buffer buffer;
  buffer.WriteString(value);
  SyncDemoBuffer(buffer);
  value = buffer.ReadString();
}

void OrvoAppBase::SyncDemoBool(bool& value) {
  Buffer buffer;
  buffer.WriteBool(value);
  SyncDemoBuffer(buffer);
  value = buffer.ReadBool();
}

void OrvoAppBase::RecordRegistryRead(bool result, uint32_t type, const uint8_t* data, uint32_t length) {
  DemoEvent event = DemoEvent::Command(DemoCommand::RegistryRead);
  event.mFlag = result;
  if (result) {
    event.mNumber = type;
    if (data != nullptr) event.mBytes.assign(data, data + length);
  }
  RecordDemoEvent(event);
}

void OrvoAppBase::RecordRegistryWrite(bool result) {
  DemoEvent event = DemoEvent::Command(DemoCommand::RegistryWrite);
  event.mFlag = result;
  RecordDemoEvent(event);
}

bool OrvoAppBase::ReplayRegistryRead(uint32_t* type, uint8_t* data, uint32_t* length) {
  if (mDemoClosed || !TakeDueCommand(*this, DemoCommand::RegistryRead)) return false;
  DemoEvent event = DemoEvent::Command(DemoCommand::RegistryRead);
  if (!ReadDemoEventPayload(mDemoBuffer, event)) {
    EndDemoStream();
    return false;
  }
  if (!event.mFlag) return false;
  if (type) *type = event.mNumber;
  const uint32_t recorded = static_cast<uint32_t>(event.mBytes.size());
  if (length != nullptr) {
    // Never more than the caller's buffer holds; the length handed back is
    // what the buffer really got.
    const uint32_t copied = data != nullptr ? std::min(recorded, *length) : recorded;
    if (data != nullptr && copied > 0) std::memcpy(data, event.mBytes.data(), copied);
    *length = copied;
  }
  return true;
}

bool OrvoAppBase::ReplayRegistryWrite() {
  if (mDemoClosed) return true;
  if (!TakeDueCommand(*this, DemoCommand::RegistryWrite)) return false;
  return mDemoBuffer.ReadBits(1, false) == 1;
}

// ---- Player controls ----

void OrvoAppBase::HandleDemoPlayerKey(int32_t character) {
  if (!mPlayingDemo) return;
  const wchar_t c = static_cast<wchar_t>(character);
  if (DemoDialog* dialog = mDemoDialog.Get()) {
    dialog->KeyChar(c);
    if (dialog->IsDone()) mDemoDialog.Close();
    RedrawUnderDemoDialog();
    return;
  }
  switch (DemoKeyActionFor(c)) {
    case DemoKeyAction::SpeedUp: mSpeed *= 1.5; break;
    case DemoKeyAction::SpeedDown: mSpeed /= 1.5; break;
    case DemoKeyAction::SpeedReset: mSpeed = 1.0; break;
    case DemoKeyAction::JumpBeforeEnd: mDemoJumpTarget = DemoJumpTargetForDigit(c, mDemoLength, mFrameTime); break;
    case DemoKeyAction::SingleStep:
      mDemoJumpTarget = mUpdateCount + 1;
      mDemoStepDraw = true;
      break;
    case DemoKeyAction::FastForward: mDemoFastForward = true; break;
    case DemoKeyAction::TogglePause:
      mPaused = !mPaused;
      ResetElapsedTime();
      break;
    case DemoKeyAction::MarkerList: ShowMarkerListDialog(); break;
    case DemoKeyAction::JumpDialog: ShowJumpToTimeDialog(); break;
    case DemoKeyAction::ToggleSound: ToggleDemoSound(); break;
    case DemoKeyAction::None: break;
  }
}

void OrvoAppBase::ToggleDemoSound() {
  if (GetMusicVolume() != 0) {
    mSavedMusicVolume = GetMusicVolume();
    SetMusicVolume(0);
  } else {
    SetMusicVolume(mSavedMusicVolume);
  }
  if (GetSfxVolume() != 0) {
    mSavedSfxVolume = GetSfxVolume();
    SetSfxVolume(0);
  } else {
    SetSfxVolume(mSavedSfxVolume);
  }
}

void OrvoAppBase::ShowMarkerListDialog() {
  RedrawUnderDemoDialog();
  mDemoDialog.Open(std::make_unique<DemoMarkerDialog>(mDemoMarkers, mUpdateCount, mDemoLength, mFrameTime,
                                                      [this](int32_t update) {
                                                        if (update > mUpdateCount) mDemoJumpTarget = update;
                                                      }));
}

void OrvoAppBase::ShowJumpToTimeDialog() {
  // The last entry lives in the registry directly, never through the demo.
  char stored[1000] = {};
  uint32_t length = sizeof stored;
  std::string text;
  if (RegistryRead(GetRegistryStore(), mRegistryKey, "DemoJumpTime", nullptr, reinterpret_cast<uint8_t*>(stored),
                   &length)) {
    text.assign(stored, strnlen(stored, std::min<size_t>(length, sizeof stored)));
  }
  RedrawUnderDemoDialog();
  mDemoDialog.Open(std::make_unique<DemoJumpDialog>(text, [this](const std::string& entry) {
    // A string value with its terminating zero.
    RegistryWrite(GetRegistryStore(), mRegistryKey, "DemoJumpTime", REG_SZ,
                  reinterpret_cast<const uint8_t*>(entry.c_str()), static_cast<uint32_t>(entry.size() + 1));
    mDemoJumpTarget = DemoJumpTargetForSeconds(ParseDemoJumpSeconds(entry), mDemoLength, mFrameTime);
  }));
}

bool OrvoAppBase::IsDemoDialogOpen() const { return mDemoDialog.Get() != nullptr; }

void OrvoAppBase::RedrawUnderDemoDialog() {
  // The dialog is drawn over the frame: a redraw of everything shows its
  // change and wipes it away once closed.
  if (mWidgetManager) mWidgetManager->MarkAllDirty();
}

void OrvoAppBase::DrawDemoDialog(Graphics* g) {
  DemoDialog* dialog = mDemoDialog.Get();
  if (dialog == nullptr || g == nullptr) return;
  g->PushState();
  g->Translate(dialog->mX, dialog->mY);
  dialog->Draw(g);
  g->PopState();
}

bool OrvoAppBase::HandleDemoDialogPointer(const platform::Message& message) {
  DemoDialog* dialog = mDemoDialog.Get();
  if (dialog == nullptr || !platform::IsPointerMessage(message.mMessage)) return false;
  bool down = false;
  int32_t button = 0;
  if (DemoButtonOfMessage(message.mMessage, down, button) && down && button > 0) {
    dialog->MouseDown(platform::GetXLParam(message.mLParam) - dialog->mX,
                      platform::GetYLParam(message.mLParam) - dialog->mY, button);
    if (dialog->IsDone()) mDemoDialog.Close();
    RedrawUnderDemoDialog();
  }
  return true;
}

void OrvoAppBase::StopDemo() {
  mRecordingDemo = false;
  mPlayingDemo = false;
}

// ---- The network transfer's link ----

DemoTransferLink::DemoTransferLink(OrvoAppBase& app) : mApp(app) { gHTTPTransfer.SetDemoLink(this); }

DemoTransferLink::~DemoTransferLink() { gHTTPTransfer.SetDemoLink(nullptr); }

bool DemoTransferLink::IsPlayingDemo() const { return mApp.mPlayingDemo; }

bool DemoTransferLink::IsRecordingDemo() const { return mApp.mRecordingDemo; }

bool DemoTransferLink::TakeTransferResult(std::int32_t transferId, std::int32_t& result, std::string& content) {
  if (!mApp.ReadDemoEventHeader()) return false;
  if (mApp.mDemoEventIsMessage || mApp.mDemoEventCode != static_cast<int32_t>(DemoCommand::TransferResult)) {
    return false;
  }
  if (!ReadTransferResultPayload(mApp.mDemoBuffer, transferId, result, content)) return false;
  mApp.mDemoNeedHeader = true;
  return true;
}

void DemoTransferLink::RecordTransferResult(std::int32_t transferId, std::int32_t result,
                                            const std::string& content) {
  if (!mApp.mRecordingDemo) return;
  mApp.WriteDemoEventTime();
  WriteTransferResultEvent(mApp.mDemoBuffer, transferId, result, content);
}

}  // namespace Orvo
