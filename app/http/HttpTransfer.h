#pragma once

// One HTTP/1.1 request at a time, sent on a worker thread while the caller
// polls a result code. The request text is sent as given; the response body
// is collected. Results take part in demo recording and playback: recorded
// as they change, replayed without any connection.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace Orvo {

enum HTTPResult : std::int32_t {
  kHttpDone = 0,            // status 200 and the whole body
  kHttpIdle = 1,            // nothing started since construction or Reset
  kHttpInProgress = 2,
  kHttpNotFound = 3,        // status 404
  kHttpErrorStatus = 4,     // another status
  kHttpAborted = 5,
  kHttpSocketError = 6,     // no socket, or the wait failed
  kHttpHostNotFound = 7,
  kHttpConnectFailed = 8,
  kHttpSendFailed = 9,
  kHttpBadResponse = 10,    // a response that cannot be read for sure
};

// The demo stream as the transfer sees it; the application object
// implements it with its demo buffer.
class TransferDemoLink {
 public:
  virtual ~TransferDemoLink() = default;
  virtual bool IsPlayingDemo() const = 0;
  virtual bool IsRecordingDemo() const = 0;
  // Playback: when the event due at the current update is a transfer result
  // of this transfer, reads it, consumes it and returns true; an event of
  // another transfer stays in place.
  virtual bool TakeTransferResult(std::int32_t transferId, std::int32_t& result,
                                  std::string& content) = 0;
  // Recording: writes a transfer-result event at the current update.
  virtual void RecordTransferResult(std::int32_t transferId, std::int32_t result,
                                    const std::string& content) = 0;
};

class HTTPTransfer {
 public:
  HTTPTransfer();
  virtual ~HTTPTransfer();
  HTTPTransfer(const HTTPTransfer&) = delete;
  HTTPTransfer& operator=(const HTTPTransfer&) = delete;

  // Sends the complete request text to the URL's host and port.
  void SendRequest(const std::string& url, const std::string& request);
  void ParseUrl(const std::string& url);
  void StartThread();
  void Abort();
  void Reset();
  void WaitFinished();
  std::int32_t GetResultCode();
  void UpdateStatus();

  void SetDemoLink(TransferDemoLink* link) { demoLink_ = link; }
  std::int32_t transferId() const { return transferId_; }
  std::string content() const;
  const std::string& url() const { return url_; }
  const std::string& host() const { return host_; }
  const std::string& protocol() const { return protocol_; }
  int port() const { return port_; }
  bool busy() const { return busy_; }

 private:
  void SetResult(std::int32_t code);
  bool WaitForSocket(void* socket, bool readable, bool writable);
  void Worker();
  void JoinWorker();

  std::int32_t transferId_;
  std::string request_;
  std::string url_;
  std::string protocol_;
  std::string host_;
  int port_ = 80;
  mutable std::mutex contentLock_;
  std::string content_;
  std::atomic<bool> busy_{false};
  std::atomic<bool> running_{false};
  std::atomic<bool> stop_{false};
  std::atomic<bool> aborted_{false};
  std::atomic<std::int32_t> result_{kHttpIdle};
  std::int32_t lastExchangedResult_ = kHttpIdle;
  TransferDemoLink* demoLink_ = nullptr;
  std::thread worker_;
};

// The one transfer of the process; the crash report upload uses it.
extern HTTPTransfer gHTTPTransfer;

}  // namespace Orvo
