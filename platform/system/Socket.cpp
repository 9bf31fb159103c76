/*
 * Wraps IPv4 stream sockets in non-blocking mode, so that waits for a peer happen in poll under
 * the caller's timeout. A client calls Open, then Connect; on InProgress it waits for writability
 * and checks PendingError before sending. Each object owns at most one descriptor, -1 meaning
 * none, and a TcpSocket passes its own on only by move. Addresses and ports are in host byte order
 * for callers and swapped at the system calls.
 */
#include "platform/system/Socket.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace platform {
namespace {

bool SetNonBlocking(int fd) {
  const int flags = fcntl(fd, F_GETFL, 0);
  // F_SETFL replaces the whole set of status flags, so the current ones are read first and kept.
  return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

sockaddr_in MakeAddress(std::uint32_t ipv4, std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(ipv4);
  return address;
}

}  // namespace

TcpSocket& TcpSocket::operator=(TcpSocket&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    // Without this, both objects would close the same descriptor number, which may by then belong
    // to another file.
    other.fd_ = -1;
  }
  return *this;
}

bool TcpSocket::Open() {
  Close();
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return false;
  if (!SetNonBlocking(fd_)) {
    Close();
    return false;
  }
  return true;
}

void TcpSocket::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

TcpSocket::ConnectResult TcpSocket::Connect(std::uint32_t ipv4, std::uint16_t port) {
  const sockaddr_in address = MakeAddress(ipv4, port);
  if (connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    return ConnectResult::Connected;
  }
  return errno == EINPROGRESS ? ConnectResult::InProgress : ConnectResult::Failed;
}

int TcpSocket::PendingError() const {
  int error = 0;
  socklen_t length = sizeof error;
  // Reading SO_ERROR also clears it, so a second call can return 0 after a failed connection.
  if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return errno;
  return error;
}

TcpSocket::WaitResult TcpSocket::Wait(bool readable, bool writable, int timeoutMs) const {
  if (fd_ < 0) return WaitResult::Error;
  pollfd entry{};
  entry.fd = fd_;
  entry.events = static_cast<short>((readable ? POLLIN : 0) | (writable ? POLLOUT : 0));
  const int n = poll(&entry, 1, timeoutMs);
  // A signal ends the wait early as Timeout, possibly well before timeoutMs has passed.
  if (n < 0) return errno == EINTR ? WaitResult::Timeout : WaitResult::Error;
  if (n == 0) return WaitResult::Timeout;
  if (entry.revents & POLLNVAL) return WaitResult::Error;
  return WaitResult::Ready;
}

long TcpSocket::Send(const void* data, std::size_t size) {
  // The kernel may take fewer bytes than size; the caller must go on from the returned count.
  const ssize_t n = send(fd_, data, size, MSG_NOSIGNAL);
  return n < 0 ? -1 : static_cast<long>(n);
}

long TcpSocket::Receive(void* data, std::size_t size) {
  for (;;) {
    const ssize_t n = recv(fd_, data, size, 0);
    if (n >= 0) return static_cast<long>(n);
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EWOULDBLOCK ? kWouldBlock : -1;
  }
}

void TcpSocket::ShutdownSend() {
  if (fd_ >= 0) shutdown(fd_, SHUT_WR);
}

bool ResolveHostIPv4(const std::string& host, std::uint32_t* ipv4) {
  in_addr numeric{};
  if (inet_pton(AF_INET, host.c_str(), &numeric) == 1) {
    *ipv4 = ntohl(numeric.s_addr);
    return true;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return false;
  // The AF_INET hint makes this cast valid. The result points into the list, so it is read before
  // freeaddrinfo.
  const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
  *ipv4 = ntohl(address->sin_addr.s_addr);
  freeaddrinfo(found);
  return *ipv4 != 0xFFFFFFFFu;
}

TcpListener::~TcpListener() { Close(); }

bool TcpListener::Listen(std::uint16_t port) {
  Close();
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return false;
  const int on = 1;
  setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address = MakeAddress(INADDR_LOOPBACK, port);
  socklen_t length = sizeof address;
  // getsockname overwrites address with the bound one, so a request for port 0 yields the port the
  // kernel picked.
  if (bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(fd_, 8) != 0 ||
      getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      !SetNonBlocking(fd_)) {
    Close();
    return false;
  }
  port_ = ntohs(address.sin_port);
  return true;
}

TcpSocket TcpListener::Accept(int timeoutMs) {
  if (fd_ < 0) return TcpSocket();
  pollfd entry{};
  entry.fd = fd_;
  entry.events = POLLIN;
  if (poll(&entry, 1, timeoutMs) <= 0) return TcpSocket();
  // Linux does not pass O_NONBLOCK on from the listener, so it is requested here. The listener's
  // own flag keeps accept4 from blocking if the connection vanished after poll.
  const int fd = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  return fd >= 0 ? TcpSocket(fd) : TcpSocket();
}

void TcpListener::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  port_ = 0;
}

}  // namespace platform
