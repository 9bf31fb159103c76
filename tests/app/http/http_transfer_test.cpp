// HTTPTransfer against a scripted server on the loopback address.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "app/http/HttpTransfer.h"
#include "platform/system/Socket.h"

namespace Orvo {
namespace {

using Clock = std::chrono::steady_clock;
// Bounds the polling loops of the server and of WaitForResult, so that a transfer that hangs fails
// its test instead of blocking the run.
constexpr auto kLimit = std::chrono::seconds(5);

// Accepts one connection, reads the request (as many bytes as expected),
// sends the scripted pieces and closes, or holds the connection open until
// the test ends.
class ScriptedServer {
 public:
  // Listens before the thread starts, so port() and url() are valid as soon as the constructor
  // returns and a client can connect before Run reaches Accept.
  ScriptedServer(std::size_t requestSize, std::vector<std::string> pieces, bool close = true)
      : requestSize_(requestSize), pieces_(std::move(pieces)), close_(close) {
    listening_ = listener_.Listen(0);
    thread_ = std::thread([this] { Run(); });
  }
  // The flag has to be set before the join: a server that holds its connection open would
  // otherwise keep the destructor waiting until kLimit runs out.
  ~ScriptedServer() {
    done_ = true;
    thread_.join();
  }
  bool listening() const { return listening_; }
  std::uint16_t port() const { return listener_.Port(); }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port()) + "/report"; }
  // Waits for the script to end (stopNow: ends it at once) and gives the
  // bytes received.
  std::string received(bool stopNow = false) {
    if (stopNow) done_ = true;
    // Joining first is what makes reading received_ sound, as the server thread appends to it
    // without a lock.
    thread_.join();
    // An empty thread takes the joined one's place, because the destructor joins again and joining
    // a thread that is not joinable throws.
    thread_ = std::thread([] {});
    return received_;
  }

 private:
  // Runs on the server thread: accept, read, send, then close or hold. Waits are cut into 50 ms
  // slices so that done_ and the deadline are looked at often. The peer socket is local, so
  // returning is what ends the connection.
  void Run() {
    const auto deadline = Clock::now() + kLimit;
    platform::TcpSocket peer;
    while (!peer.IsOpen() && !done_ && Clock::now() < deadline) peer = listener_.Accept(50);
    if (!peer.IsOpen()) return;
    char buffer[4096];
    // Counts bytes instead of parsing HTTP, so requestSize_ must equal the length of the request
    // sent. A larger value would wait for bytes that never come.
    while (received_.size() < requestSize_ && !done_ && Clock::now() < deadline) {
      if (peer.Wait(true, false, 50) != platform::TcpSocket::WaitResult::Ready) continue;
      const long n = peer.Receive(buffer, sizeof buffer);
      // Ends only the reading; the scripted pieces are still sent.
      if (n <= 0) break;
      received_.append(buffer, static_cast<std::size_t>(n));
    }
    for (const std::string& piece : pieces_) {
      std::size_t sent = 0;
      while (sent < piece.size() && Clock::now() < deadline) {
        if (peer.Wait(false, true, 50) != platform::TcpSocket::WaitResult::Ready) continue;
        const long n = peer.Send(piece.data() + sent, piece.size() - sent);
        // Gives up on this piece alone, and the loop goes on to the next. A client that has its
        // answer may already have closed the connection.
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
      }
      // The pause makes it likely that the client receives the pieces separately, though TCP does
      // not promise it.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (close_) return;
    while (!done_ && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

  platform::TcpListener listener_;
  bool listening_ = false;
  std::size_t requestSize_;
  std::vector<std::string> pieces_;
  bool close_;
  // Atomic because the test's thread sets it while the server's thread polls it.
  std::atomic<bool> done_{false};
  std::string received_;
  // Started at the end of the constructor's body, when the members that Run uses are all set up.
  std::thread thread_;
};

// Its size tells the test servers when the request is complete. The Host value does not matter, as
// the connection goes to the address in the URL.
const std::string kRequest = "POST /report HTTP/1.1\r\nHost: x\r\nContent-Length: 4\r\n\r\nbody";

// Polls every 5 ms until the code is neither idle nor in progress. After kLimit it returns the
// unfinished code, which then fails the caller's comparison. Each poll is a GetResultCode call, so
// with a demo link set it can also record or replay an event.
std::int32_t WaitForResult(HTTPTransfer& transfer) {
  const auto deadline = Clock::now() + kLimit;
  std::int32_t result = transfer.GetResultCode();
  while ((result == kHttpInProgress || result == kHttpIdle) && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    result = transfer.GetResultCode();
  }
  return result;
}

TEST(HttpTransfer, UrlsSplitIntoHostAndPort) {
  struct Case {
    const char* url;
    const char* protocol;
    const char* host;
    int port;
  };
  // The port defaults to 80. A colon without slashes after it separates the port and not a
  // protocol, so "host:8080" has an empty protocol. A URL with nothing after the slashes gives an
  // empty host.
  const Case cases[] = {
      {"host:8080", "", "host", 8080},
      {"scheme://host/path", "scheme", "host", 80},
      {"http://reports.example:81/a/b", "http", "reports.example", 81},
      {"reports.example", "", "reports.example", 80},
      {"http://", "http", "", 80},
  };
  for (const Case& c : cases) {
    HTTPTransfer transfer;
    transfer.ParseUrl(c.url);
    EXPECT_EQ(transfer.protocol(), c.protocol) << c.url;
    EXPECT_EQ(transfer.host(), c.host) << c.url;
    EXPECT_EQ(transfer.port(), c.port) << c.url;
    EXPECT_EQ(transfer.GetResultCode(), kHttpInProgress);
  }
}

TEST(HttpTransfer, IdleUntilARequestAndNewIdsOnEachStart) {
  HTTPTransfer transfer;
  EXPECT_EQ(transfer.GetResultCode(), kHttpIdle);
  const std::int32_t first = transfer.transferId();
  transfer.ParseUrl("h");
  EXPECT_EQ(transfer.transferId(), first + 2);  // one for the reset, one for the request
  transfer.Reset();
  EXPECT_EQ(transfer.GetResultCode(), kHttpIdle);
}

TEST(HttpTransfer, ResponsesEndWithTheirResultCodes) {
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    std::int32_t result;
    std::string content;
  };
  const std::string alphabet = "abcdefghijklmnopqrstuvwxyz";
  std::vector<std::string> chunkedBytes;
  // Every byte becomes a piece of its own, so the headers, the chunk size and the line ends can
  // each arrive split.
  for (char c : "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1a\r\n" + alphabet + "\r\n0\r\n\r\n") {
    chunkedBytes.emplace_back(1, c);
  }
  chunkedBytes.pop_back();  // the string literal's terminator
  // A failed body keeps what was decoded before the error, as in "short body" and "bad chunk
  // size", while an error status leaves the content empty even if a body was sent. An empty script
  // closes right after the request, which counts as a bad response.
  const Case cases[] = {
      {"sized", {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n", "helloWORLD"}, kHttpDone, "hello"},
      {"until close", {"HTTP/1.1 200 OK\r\n\r\nsome", " text"}, kHttpDone, "some text"},
      {"chunked, byte by byte", chunkedBytes, kHttpDone, alphabet},
      {"not found", {"HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nnah"}, kHttpNotFound, ""},
      {"server error", {"HTTP/1.0 500 Internal Server Error\r\n\r\n"}, kHttpErrorStatus, ""},
      {"no status line", {"hello\r\n\r\n"}, kHttpBadResponse, ""},
      {"nothing at all", {}, kHttpBadResponse, ""},
      {"short body", {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabcd"}, kHttpBadResponse, "abcd"},
      {"bad chunk size", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nab\r\nzz\r\n"}, kHttpBadResponse, "ab"},
      {"unsupported coding", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\nxx"}, kHttpBadResponse, ""},
  };
  for (const Case& c : cases) {
    ScriptedServer server(kRequest.size(), c.pieces);
    ASSERT_TRUE(server.listening());
    HTTPTransfer transfer;
    transfer.SendRequest(server.url(), kRequest);
    EXPECT_EQ(WaitForResult(transfer), c.result) << c.name;
    EXPECT_EQ(transfer.content(), c.content) << c.name;
    // Waits for the server's script to end, then checks that the request went out byte for byte.
    EXPECT_EQ(server.received(), kRequest) << c.name;
  }
}

// Serves one connection: reads the request, sends the response bytes, then
// ends the connection with a reset (or in order) instead of a close.
class ResettingServer {
 public:
  // Port 0 from the zeroed address lets the system choose a free port, and getsockname reads back
  // which one. Plain sockets are used because the reset needs a socket option on the accepted
  // connection.
  ResettingServer(std::string response, bool reset) : response_(std::move(response)), reset_(reset) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(fd_, 1) == 0 &&
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      port_ = ntohs(address.sin_port);
    }
    thread_ = std::thread([this] { Run(); });
  }
  ~ResettingServer() {
    // The thread polls and accepts on fd_, so it must have ended before the descriptor is closed.
    thread_.join();
    close(fd_);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/report"; }

 private:
  void Run() {
    pollfd entry{fd_, POLLIN, 0};
    // Waits at most 10 seconds for a client, so that the destructor's join cannot block forever in
    // accept.
    if (poll(&entry, 1, 10000) != 1) return;
    const int peer = accept(fd_, nullptr, nullptr);
    if (peer < 0) return;
    std::string request;
    char buffer[4096];
    // The request must be read in full: closing a socket with unread input makes Linux send a
    // reset, which would spoil the orderly case.
    while (request.size() < kRequest.size()) {
      const ssize_t n = recv(peer, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request.append(buffer, static_cast<size_t>(n));
    }
    // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a SIGPIPE
    // that would end the test program.
    send(peer, response_.data(), response_.size(), MSG_NOSIGNAL);
    // Gives the client time to read the response first, since a reset can discard data that it has
    // received but not yet read.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (reset_) {
      // Lingering switched on with a time of zero makes close drop the connection with a reset
      // instead of the normal ending.
      const linger abortive{1, 0};
      setsockopt(peer, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
    }
    close(peer);
  }

  std::string response_;
  bool reset_;
  int fd_ = -1;
  std::uint16_t port_ = 0;
  std::thread thread_;
};

TEST(HttpTransfer, AResetBodyIsAFailureAndACloseItsEnd) {
  struct Case {
    const char* name;
    std::string response;
    bool reset;
    std::int32_t result;
  };
  // The first and last cases have no Content-Length, so the end of the connection is the only sign
  // that the body is over. Only an orderly end may count as done.
  const Case cases[] = {
      // Once "done" with the truncated body.
      {"reset inside a body of unknown length", "HTTP/1.1 200 OK\r\n\r\npart of the", true, kHttpBadResponse},
      {"reset inside the headers", "HTTP/1.1 200 OK\r\nServer: x", true, kHttpBadResponse},
      {"orderly close ends the body", "HTTP/1.1 200 OK\r\n\r\nthe whole body", false, kHttpDone},
  };
  for (const Case& c : cases) {
    ResettingServer server(c.response, c.reset);
    HTTPTransfer transfer;
    transfer.SendRequest(server.url(), kRequest);
    EXPECT_EQ(WaitForResult(transfer), c.result) << c.name;
  }
}

TEST(HttpTransfer, RefusedConnectionAndUnknownHost) {
  std::uint16_t port = 0;
  {
    // Borrows a free port from the system and gives it back at the end of the block, which makes a
    // refused connection likely without a fixed port number.
    platform::TcpListener probe;
    ASSERT_TRUE(probe.Listen(0));
    port = probe.Port();
  }  // closed again: nothing listens there now
  HTTPTransfer transfer;
  transfer.SendRequest("127.0.0.1:" + std::to_string(port), kRequest);
  EXPECT_EQ(WaitForResult(transfer), kHttpConnectFailed);

  // Three slashes leave the host empty, so the failure does not depend on a name server. The same
  // object is used again after its failed connection.
  transfer.SendRequest("http:///nowhere", kRequest);
  EXPECT_EQ(WaitForResult(transfer), kHttpHostNotFound);
}

TEST(HttpTransfer, AbortEndsAWaitingTransferPromptly) {
  ScriptedServer server(kRequest.size(), {}, false);  // says nothing, keeps the line open
  ASSERT_TRUE(server.listening());
  HTTPTransfer transfer;
  transfer.SendRequest(server.url(), kRequest);
  // Give the transfer time to connect and send.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  // Shows that the transfer was still running, so the aborted code below comes from Abort and not
  // from an earlier failure.
  EXPECT_EQ(transfer.GetResultCode(), kHttpInProgress);
  const auto start = Clock::now();
  transfer.Abort();
  EXPECT_EQ(WaitForResult(transfer), kHttpAborted);
  // Every socket wait lasts at most 100 ms; allow a loaded machine plenty.
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1500));
}

TEST(HttpTransfer, SendingAgainAbortsAndReplacesTheRunningTransfer) {
  ScriptedServer silent(kRequest.size(), {}, false);
  ScriptedServer answering(kRequest.size(), {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"});
  HTTPTransfer transfer;
  transfer.SendRequest(silent.url(), kRequest);
  // Lets the first transfer get under way, so that the second request has something to replace.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  transfer.SendRequest(answering.url(), kRequest);
  EXPECT_EQ(WaitForResult(transfer), kHttpDone);
  // The answer belongs to the second server alone; the first never sends a byte.
  EXPECT_EQ(transfer.content(), "ok");
}

// Stands in for the demo stream: the tests set the two flags, queue events in pending for playback
// and read what was written from recorded.
class FakeDemo : public TransferDemoLink {
 public:
  struct Event {
    std::int32_t id;
    std::int32_t result;
    std::string content;
  };
  bool IsPlayingDemo() const override { return playing; }
  bool IsRecordingDemo() const override { return recording; }
  bool TakeTransferResult(std::int32_t id, std::int32_t& result, std::string& content) override {
    // Looks at the front event only, as in a stream: an event for another id blocks those behind
    // it until it is taken.
    if (pending.empty() || pending.front().id != id) return false;  // left in place
    result = pending.front().result;
    content = pending.front().content;
    pending.pop_front();
    return true;
  }
  void RecordTransferResult(std::int32_t id, std::int32_t result, const std::string& content) override {
    recorded.push_back({id, result, content});
  }

  bool playing = false;
  bool recording = false;
  std::deque<Event> pending;
  std::vector<Event> recorded;
};

TEST(HttpTransfer, RecordingWritesEachResultChangeOnce) {
  FakeDemo demo;
  demo.recording = true;
  HTTPTransfer transfer;
  transfer.SetDemoLink(&demo);
  {
    // Repeated calls with an unchanged code must add nothing, so however often WaitForResult
    // polls, the count stays at two: in progress, then aborted.
    ScriptedServer silent(kRequest.size(), {}, false);
    transfer.SendRequest(silent.url(), kRequest);
    transfer.GetResultCode();
    transfer.GetResultCode();
    transfer.Abort();
    EXPECT_EQ(WaitForResult(transfer), kHttpAborted);
    transfer.GetResultCode();
  }
  ASSERT_EQ(demo.recorded.size(), 2u);
  EXPECT_EQ(demo.recorded[0].id, transfer.transferId());
  EXPECT_EQ(demo.recorded[0].result, kHttpInProgress);
  EXPECT_EQ(demo.recorded[1].result, kHttpAborted);

  // Leaves only the next transfer's events to count. It has a new id, so its results must be
  // recorded afresh.
  demo.recorded.clear();
  ScriptedServer server(kRequest.size(), {"HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabc"});
  transfer.SendRequest(server.url(), kRequest);
  EXPECT_EQ(WaitForResult(transfer), kHttpDone);
  transfer.GetResultCode();
  // The caller may or may not have seen "in progress"; never the content with it.
  ASSERT_FALSE(demo.recorded.empty());
  for (const auto& event : demo.recorded) {
    EXPECT_EQ(event.id, transfer.transferId());
    if (event.result == kHttpInProgress) {
      EXPECT_EQ(event.content, "");
    }
  }
  EXPECT_EQ(demo.recorded.back().result, kHttpDone);
  EXPECT_EQ(demo.recorded.back().content, "abc");
  EXPECT_LE(demo.recorded.size(), 2u);
}

TEST(HttpTransfer, PlaybackReplaysResultsWithoutAConnection) {
  ScriptedServer server(kRequest.size(), {"HTTP/1.1 200 OK\r\n\r\nlive"});
  FakeDemo demo;
  demo.playing = true;
  HTTPTransfer transfer;
  transfer.SetDemoLink(&demo);
  transfer.SendRequest(server.url(), kRequest);
  const std::int32_t id = transfer.transferId();
  // An id that is not this transfer's: the event must be neither applied nor removed.
  demo.pending.push_back({id + 100, kHttpDone, "other"});
  EXPECT_EQ(transfer.GetResultCode(), kHttpInProgress);
  EXPECT_EQ(demo.pending.size(), 1u);  // another transfer's event stays
  // The foreign event has to go first, or it would stay at the front and hide the two queued next.
  demo.pending.clear();
  demo.pending.push_back({id, kHttpInProgress, ""});
  demo.pending.push_back({id, kHttpNotFound, "recorded"});
  // Each call takes one event, so the two codes appear one after the other although both are
  // already queued.
  EXPECT_EQ(transfer.GetResultCode(), kHttpInProgress);
  EXPECT_EQ(transfer.GetResultCode(), kHttpNotFound);
  EXPECT_EQ(transfer.content(), "recorded");
  EXPECT_FALSE(transfer.busy());
  // Must return although no transfer ever ran; a wait for a connection would hang here.
  transfer.WaitFinished();
  // Nothing ever connected to the server.
  EXPECT_EQ(server.received(true), "");
}

}  // namespace
}  // namespace Orvo
