#pragma once
// The application object's side of the network transfer's demo exchange: a
// member of the application object that installs itself into the one
// transfer while it lives, so results are recorded and replayed with the
// rest of the demo stream.
#include <cstdint>
#include <string>

#include "app/http/HttpTransfer.h"

namespace Orvo {

class OrvoAppBase;

class DemoTransferLink : public TransferDemoLink {
 public:
  explicit DemoTransferLink(OrvoAppBase& app);
  ~DemoTransferLink() override;
  DemoTransferLink(const DemoTransferLink&) = delete;
  DemoTransferLink& operator=(const DemoTransferLink&) = delete;

  bool IsPlayingDemo() const override;
  bool IsRecordingDemo() const override;
  bool TakeTransferResult(std::int32_t transferId, std::int32_t& result, std::string& content) override;
  void RecordTransferResult(std::int32_t transferId, std::int32_t result, const std::string& content) override;

 private:
  OrvoAppBase& mApp;
};

}  // namespace Orvo
