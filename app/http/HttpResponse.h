#pragma once

// Reads an HTTP/1.x response as its bytes arrive: the status line, the
// headers that shape the body, and a body sized by Content-Length, chunked,
// or running until the connection closes. Anything it cannot read for sure
// is a bad response, never a finished one.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Orvo {

class HttpResponseParser {
 public:
  enum class Outcome {
    Pending,      // wants more bytes
    Done,         // status 200, the whole body read
    NotFound,     // status 404
    ErrorStatus,  // any other status
    Bad,          // not a response that can be read for sure
  };

  static constexpr std::size_t kDefaultMaxBody = 1u << 20;
  static constexpr std::size_t kMaxHeaderLine = 8192;

  explicit HttpResponseParser(std::size_t maxBody = kDefaultMaxBody) : maxBody_(maxBody) {}

  // Takes the next received bytes; the outcome once it is known.
  Outcome Feed(std::string_view bytes);
  // The peer closed the connection.
  Outcome Close();

  Outcome outcome() const { return outcome_; }
  const std::string& content() const { return content_; }

 private:
  enum class Phase { StatusLine, Headers, ChunkSize, ChunkData, ChunkDataEnd, SizedBody, OpenBody };

  void Parse();
  bool TakeLine(std::string_view& line);
  void HeaderLine(std::string_view line);
  void AppendContent(std::string_view bytes);
  void Finish(Outcome outcome) { outcome_ = outcome; }

  std::size_t maxBody_;
  Outcome outcome_ = Outcome::Pending;
  Phase phase_ = Phase::StatusLine;
  std::string buffer_;
  std::size_t pos_ = 0;
  std::string content_;
  bool chunked_ = false;
  bool haveLength_ = false;
  std::uint64_t remaining_ = 0;
};

}  // namespace Orvo
