// Demo recording and playback.

#include "app/AppBase.h"

namespace Orvo {

void OrvoAppBase::WriteDemoEventTime() {}

bool OrvoAppBase::ReadDemoEventHeader() { return false; }

void OrvoAppBase::ProcessDemoEvents() {}

bool OrvoAppBase::ReadDemoHeader(std::string* errorText) {
  if (errorText) errorText->clear();
  return false;
}

void OrvoAppBase::WriteDemoFile() {}

void OrvoAppBase::SyncDemoBuffer(Buffer& buffer) { (void)buffer; }

void OrvoAppBase::SyncDemoString(std::string& value) { (void)value; }

void OrvoAppBase::SyncDemoBool(bool& value) { (void)value; }

void OrvoAppBase::ShowMarkerListDialog() {}

void OrvoAppBase::ShowJumpToTimeDialog() {}

void OrvoAppBase::ToggleDemoSound() {}

bool OrvoAppBase::ReadCrashDemoFile(Buffer& buffer) {
  (void)buffer;
  return false;
}

void OrvoAppBase::RecordDemoMessage(const platform::Message& message) { (void)message; }

void OrvoAppBase::RecordMouseEnteredOrLeft(bool entered) { (void)entered; }

void OrvoAppBase::HandleDemoPlayerKey(int32_t character) { (void)character; }

bool OrvoAppBase::EndDemoAtCrash(CrashText& demoPath) {
  (void)demoPath;
  return false;
}

void OrvoAppBase::StopDemo() {
  mRecordingDemo = false;
  mPlayingDemo = false;
}

}  // namespace Orvo
