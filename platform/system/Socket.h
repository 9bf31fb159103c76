#pragma once

// TCP over IPv4 with non-blocking sockets, for the crash report upload and
// for the small servers that tests run on the loopback address.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class TcpSocket {
 public:
  enum class ConnectResult { Connected, InProgress, Failed };
  enum class WaitResult { Ready, Timeout, Error };

  TcpSocket() = default;
  explicit TcpSocket(int fd) : fd_(fd) {}
  ~TcpSocket() { Close(); }
  TcpSocket(const TcpSocket&) = delete;
  TcpSocket& operator=(const TcpSocket&) = delete;
  TcpSocket(TcpSocket&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  TcpSocket& operator=(TcpSocket&& other) noexcept;

  // A new non-blocking stream socket; false when none can be made.
  bool Open();
  bool IsOpen() const { return fd_ >= 0; }
  void Close();

  // ipv4 in host byte order.
  ConnectResult Connect(std::uint32_t ipv4, std::uint16_t port);
  // The outcome of a connection that was in progress: 0 when made, else the
  // system's error code.
  int PendingError() const;

  // Waits at most timeoutMs for the socket to become readable or writable as
  // asked. An error or hang-up on the socket counts as ready, so that the
  // next call reports it; Error means the wait itself failed.
  WaitResult Wait(bool readable, bool writable, int timeoutMs) const;

  // Bytes sent or received; -1 on error (would-block included in Send).
  // Receive gives 0 when the peer closed the connection in order, and
  // kWouldBlock when nothing is there yet. Sending never raises SIGPIPE.
  static constexpr long kWouldBlock = -2;
  long Send(const void* data, std::size_t size);
  long Receive(void* data, std::size_t size);
  // Half-closes the sending side.
  void ShutdownSend();

 private:
  int fd_ = -1;
};

// Resolves a host to an IPv4 address (host byte order): a dotted address
// first, else a name lookup (which cannot be interrupted). False when neither
// gives one.
bool ResolveHostIPv4(const std::string& host, std::uint32_t* ipv4);

// A listening socket on 127.0.0.1.
class TcpListener {
 public:
  TcpListener() = default;
  ~TcpListener();
  TcpListener(const TcpListener&) = delete;
  TcpListener& operator=(const TcpListener&) = delete;

  // Port 0 takes a free port; Port() tells which.
  bool Listen(std::uint16_t port = 0);
  std::uint16_t Port() const { return port_; }
  // A connection accepted within timeoutMs (non-blocking), or a closed socket.
  TcpSocket Accept(int timeoutMs);
  void Close();

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

}  // namespace platform
