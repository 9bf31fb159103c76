/*
 * Runs one HTTP request at a time on a worker thread, or replays its results from a demo.
 * SendRequest ends any earlier transfer, splits the url and starts Worker, which resolves the
 * host, connects, sends request_ and feeds the reply to HttpResponseParser. The owner polls
 * GetResultCode, which also records or replays results through demoLink_. stop_ cuts the worker's
 * steps short, busy_ spans the transfer, and contentLock_ guards content_. host_, port_ and
 * request_ have no lock, so they are set only while no worker runs.
 */
#include "app/http/HttpTransfer.h"

#include <cstdlib>

#include "app/http/HttpResponse.h"
#include "platform/system/Process.h"
#include "platform/system/Signals.h"
#include "platform/system/Socket.h"

namespace Orvo {
namespace {

// Constant initialisation makes the counter ready before the constructor of any static
// HTTPTransfer runs.
std::atomic<std::int32_t> gNextTransferId{1};
constexpr int kSocketWaitMs = 100;
constexpr int kPollSleepMs = 20;
constexpr std::size_t kReceiveBlock = 256;

std::int32_t NextTransferId() { return gNextTransferId.fetch_add(1); }

bool IsFinal(std::int32_t result) { return result != kHttpIdle && result != kHttpInProgress; }

}  // namespace

HTTPTransfer gHTTPTransfer;

HTTPTransfer::HTTPTransfer() : transferId_(NextTransferId()) {}

HTTPTransfer::~HTTPTransfer() {
  Abort();
  JoinWorker();
}

void HTTPTransfer::JoinWorker() {
  if (worker_.joinable()) worker_.join();
}

void HTTPTransfer::SendRequest(const std::string& url, const std::string& request) {
  ParseUrl(url);
  // This must follow ParseUrl, whose Reset clears request_. The text is sent byte for byte, so the
  // caller supplies the complete request.
  request_ = request;
  StartThread();
}

void HTTPTransfer::ParseUrl(const std::string& url) {
  Reset();
  transferId_ = NextTransferId();
  url_ = url;
  stop_ = false;
  aborted_ = false;
  result_ = kHttpInProgress;
  {
    std::lock_guard<std::mutex> lock(contentLock_);
    content_.clear();
  }
  port_ = 80;
  protocol_.clear();
  std::size_t hostStart = 0;
  const std::size_t slashes = url.find("//");
  if (slashes != std::string::npos) {
    protocol_ = url.substr(0, slashes > 0 ? slashes - 1 : 0);
    hostStart = slashes + 2;
  }
  const std::size_t pathStart = url.find('/', hostStart);
  host_ = url.substr(hostStart, pathStart == std::string::npos ? std::string::npos : pathStart - hostStart);
  const std::size_t colon = host_.find(':');
  if (colon != std::string::npos) {
    // "h:81" gives port 81 and host "h". Text without digits gives 0, which Worker answers with
    // kHttpConnectFailed.
    port_ = std::atoi(host_.c_str() + colon + 1);
    host_.resize(colon);
  }
}

void HTTPTransfer::StartThread() {
  busy_ = true;
  if (demoLink_ != nullptr && demoLink_->IsPlayingDemo()) return;  // results come from the demo
  // Assigning to worker_ while it is joinable would terminate the program, even if its thread has
  // finished.
  JoinWorker();
  // Set before the thread exists; set afterwards, it could overwrite the false that a quick worker
  // has already stored.
  running_ = true;
  worker_ = std::thread(&HTTPTransfer::Worker, this);
}

void HTTPTransfer::Abort() {
  stop_ = true;
  aborted_ = true;
}

void HTTPTransfer::Reset() {
  // In playback no worker starts and running_ stays false, so this does not wait for a recorded
  // result that may never come.
  if (running_) {
    Abort();
    WaitFinished();
  }
  JoinWorker();
  busy_ = false;
  transferId_ = NextTransferId();
  result_ = kHttpIdle;
  lastExchangedResult_ = kHttpIdle;
  {
    std::lock_guard<std::mutex> lock(contentLock_);
    content_.clear();
  }
  url_.clear();
  request_.clear();
  stop_ = false;
  aborted_ = false;
}

void HTTPTransfer::WaitFinished() {
  while (busy_) {
    UpdateStatus();
    platform::SleepMilliseconds(kPollSleepMs);
  }
}

std::int32_t HTTPTransfer::GetResultCode() {
  UpdateStatus();
  return result_;
}

std::string HTTPTransfer::content() const {
  std::lock_guard<std::mutex> lock(contentLock_);
  return content_;
}

void HTTPTransfer::UpdateStatus() {
  if (demoLink_ == nullptr) return;
  if (demoLink_->IsPlayingDemo()) {
    std::int32_t result = 0;
    std::string content;
    if (demoLink_->TakeTransferResult(transferId_, result, content)) {
      {
        std::lock_guard<std::mutex> lock(contentLock_);
        content_ = content;
      }
      result_ = result;
      lastExchangedResult_ = result;
      // No worker runs in playback: a final recorded result ends the transfer.
      if (IsFinal(result)) busy_ = false;
    }
  } else if (demoLink_->IsRecordingDemo()) {
    // Read once, because the worker may change result_ meanwhile: the code recorded and the code
    // remembered must be the same.
    const std::int32_t result = result_;
    if (result != lastExchangedResult_) {
      demoLink_->RecordTransferResult(transferId_, result,
                                      result == kHttpInProgress ? std::string() : content());
      lastExchangedResult_ = result;
    }
  }
}

// Setting stop_ makes the later steps of Worker fall through to its closing part.
void HTTPTransfer::SetResult(std::int32_t code) {
  result_ = code;
  stop_ = true;
}

// True means ready or stopped, so callers test stop_ again; false means a socket error whose code
// is already set. socketPointer must point to a TcpSocket. Waiting in steps of 100 ms bounds how
// long an abort goes unnoticed here.
bool HTTPTransfer::WaitForSocket(void* socketPointer, bool readable, bool writable) {
  auto& socket = *static_cast<platform::TcpSocket*>(socketPointer);
  while (!stop_) {
    switch (socket.Wait(readable, writable, kSocketWaitMs)) {
      case platform::TcpSocket::WaitResult::Ready:
        return true;
      case platform::TcpSocket::WaitResult::Error:
        SetResult(kHttpSocketError);
        return false;
      case platform::TcpSocket::WaitResult::Timeout:
        break;
    }
  }
  return true;
}

void HTTPTransfer::Worker() {
  platform::EnsureSignalStack();  // so that a fault here still reaches the crash reporter
  platform::TcpSocket socket;
  if (!socket.Open()) SetResult(kHttpSocketError);

  std::uint32_t address = 0;
  if (!stop_ && !platform::ResolveHostIPv4(host_, &address)) SetResult(kHttpHostNotFound);

  if (!stop_) {
    if (port_ <= 0 || port_ > 65535) {
      SetResult(kHttpConnectFailed);
    } else {
      const auto connected = socket.Connect(address, static_cast<std::uint16_t>(port_));
      if (connected == platform::TcpSocket::ConnectResult::Failed) {
        SetResult(kHttpConnectFailed);
      } else if (connected == platform::TcpSocket::ConnectResult::InProgress) {
        // A failed connection attempt also makes the socket writable, so PendingError has to tell
        // the two apart.
        if (!WaitForSocket(&socket, false, true)) {
          SetResult(kHttpConnectFailed);
        } else if (!stop_ && socket.PendingError() != 0) {
          SetResult(kHttpConnectFailed);  // refused, unreachable, timed out
        }
      }
    }
  }

  std::size_t sent = 0;
  while (!stop_ && sent < request_.size()) {
    if (!WaitForSocket(&socket, false, true) || stop_) break;
    const long n = socket.Send(request_.data() + sent, request_.size() - sent);
    if (n <= 0) {
      SetResult(kHttpSendFailed);
      break;
    }
    sent += static_cast<std::size_t>(n);
  }

  HttpResponseParser parser;
  char block[kReceiveBlock];
  while (!stop_) {
    if (!WaitForSocket(&socket, true, false) || stop_) break;
    const long n = socket.Receive(block, sizeof block);
    // Tested before n < 0, so that a wake-up without data does not end the transfer as an error.
    if (n == platform::TcpSocket::kWouldBlock) continue;
    if (n < 0) {
      // A reset or other receive error is no end of the body: only an
      // orderly close ends a body of unknown length.
      std::lock_guard<std::mutex> lock(contentLock_);
      content_ = parser.content();
      SetResult(kHttpBadResponse);
      break;
    }
    const auto outcome = n > 0 ? parser.Feed(std::string_view(block, static_cast<std::size_t>(n)))
                               : parser.Close();
    if (outcome == HttpResponseParser::Outcome::Pending) continue;
    {
      // Stored before the result code is set, so whoever sees a final code finds the content that
      // goes with it.
      std::lock_guard<std::mutex> lock(contentLock_);
      content_ = parser.content();
    }
    switch (outcome) {
      // Leaves result_ at kHttpInProgress; the closing part turns that into kHttpDone.
      case HttpResponseParser::Outcome::Done: stop_ = true; break;
      case HttpResponseParser::Outcome::NotFound: SetResult(kHttpNotFound); break;
      case HttpResponseParser::Outcome::ErrorStatus: SetResult(kHttpErrorStatus); break;
      default: SetResult(kHttpBadResponse); break;
    }
  }
  if (parser.outcome() == HttpResponseParser::Outcome::Pending) {
    std::lock_guard<std::mutex> lock(contentLock_);
    content_ = parser.content();  // whatever arrived before an abort
  }

  socket.Close();
  // An abort overrides any other result, even that of a body read completely.
  if (aborted_) {
    SetResult(kHttpAborted);
  } else if (result_ == kHttpInProgress) {
    result_ = kHttpDone;
  }
  running_ = false;
  // Cleared last: WaitFinished watches busy_ and must not return before result_ and content_ are
  // final.
  busy_ = false;
}

}  // namespace Orvo
