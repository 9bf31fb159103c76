/*
 * Turns the bytes of an HTTP response into an outcome and a body, however the bytes are split.
 * Feed appends to buffer_ and runs Parse, a state machine that consumes from pos_ and returns when
 * a step lacks bytes; phase_, pos_ and remaining_ let the next Feed resume there. Failures go
 * through Finish, which ends the loop, and once the outcome is no longer Pending, Feed and Close
 * change nothing.
 */
#include "app/http/HttpResponse.h"

namespace Orvo {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Digits of the given base only, without overflowing 64 bits.
bool ParseNumber(std::string_view text, unsigned base, std::uint64_t& value) {
  // Sixteen hexadecimal digits are exactly 64 bits; leading zeros count towards the limit.
  if (text.empty() || text.size() > 16) return false;
  std::uint64_t result = 0;
  for (char c : text) {
    unsigned digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return false;
    }
    if (digit >= base) return false;
    // Tested before multiplying, since unsigned overflow would wrap unnoticed: result * base +
    // digit fits just when result is at most (max - digit) / base.
    if (result > (~std::uint64_t{0} - digit) / base) return false;
    result = result * base + digit;
  }
  value = result;
  return true;
}

}  // namespace

HttpResponseParser::Outcome HttpResponseParser::Feed(std::string_view bytes) {
  if (outcome_ != Outcome::Pending) return outcome_;
  buffer_.append(bytes);
  Parse();
  // Drop what has been read so that the buffer stays small.
  if (pos_ > 4096 && pos_ * 2 > buffer_.size()) {
    // This waits until Parse has returned, because the line views used there point into buffer_.
    // With pos_ at 5000 of 9000 bytes, 4000 move to the front.
    buffer_.erase(0, pos_);
    pos_ = 0;
  }
  return outcome_;
}

HttpResponseParser::Outcome HttpResponseParser::Close() {
  if (outcome_ != Outcome::Pending) return outcome_;
  // Only a body that runs until the close may end here.
  Finish(phase_ == Phase::OpenBody ? Outcome::Done : Outcome::Bad);
  return outcome_;
}

// False means either that the line is incomplete, with pos_ left at its start for the next try, or
// that it is too long and the outcome is Bad; Parse returns in both cases. The view is good until
// buffer_ changes.
bool HttpResponseParser::TakeLine(std::string_view& line) {
  const std::size_t end = buffer_.find("\r\n", pos_);
  if (end == std::string::npos) {
    // Without this test a line that never ends would make buffer_ grow without bound.
    if (buffer_.size() - pos_ > kMaxHeaderLine) Finish(Outcome::Bad);
    return false;
  }
  if (end - pos_ > kMaxHeaderLine) {
    Finish(Outcome::Bad);
    return false;
  }
  line = std::string_view(buffer_).substr(pos_, end - pos_);
  pos_ = end + 2;
  return true;
}

void HttpResponseParser::AppendContent(std::string_view bytes) {
  if (content_.size() + bytes.size() > maxBody_) {
    Finish(Outcome::Bad);
    return;
  }
  content_.append(bytes);
}

void HttpResponseParser::HeaderLine(std::string_view line) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return;
  const std::string_view name = Trim(line.substr(0, colon));
  const std::string_view value = Trim(line.substr(colon + 1));
  if (EqualsNoCase(name, "Transfer-Encoding")) {
    if (EqualsNoCase(value, "chunked")) {
      chunked_ = true;
    } else if (!EqualsNoCase(value, "identity")) {
      Finish(Outcome::Bad);  // a coding we cannot undo
    }
  } else if (EqualsNoCase(name, "Content-Length")) {
    std::uint64_t length = 0;
    if (!ParseNumber(value, 10, length) || length > maxBody_) {
      Finish(Outcome::Bad);
      return;
    }
    // A length of 0 counts as none: the body runs until the close.
    haveLength_ = length > 0;
    remaining_ = length;
  }
}

void HttpResponseParser::Parse() {
  while (outcome_ == Outcome::Pending) {
    std::string_view line;
    switch (phase_) {
      case Phase::StatusLine: {
        if (!TakeLine(line)) return;
        // The shortest line accepted is like "HTTP/1.1 200", 12 characters: index 8 is the space
        // and 9 to 11 are the status. The length is tested first so that the indexing stays in
        // range.
        if (line.size() < 12 || line.substr(0, 7) != "HTTP/1." || line[8] != ' ') {
          Finish(Outcome::Bad);
          return;
        }
        const std::string_view status = line.substr(9, 3);
        if (status == "404") {
          Finish(Outcome::NotFound);
        } else if (status != "200") {
          Finish(Outcome::ErrorStatus);
        } else {
          phase_ = Phase::Headers;
        }
        break;
      }
      case Phase::Headers:
        if (!TakeLine(line)) return;
        if (line.empty()) {
          // Chunked wins over a length, whichever header came first.
          phase_ = chunked_ ? Phase::ChunkSize : haveLength_ ? Phase::SizedBody : Phase::OpenBody;
        } else {
          HeaderLine(line);
        }
        break;
      case Phase::ChunkSize: {
        if (!TakeLine(line)) return;
        const std::size_t extension = line.find(';');
        std::uint64_t size = 0;
        // "1A;name=x" gives 26. Without a semicolon, extension is npos and the whole line is the
        // number.
        if (!ParseNumber(Trim(line.substr(0, extension)), 16, size) || size > maxBody_) {
          Finish(Outcome::Bad);
          return;
        }
        if (size == 0) {
          Finish(Outcome::Done);  // trailers, if any, are of no interest
          return;
        }
        remaining_ = size;
        phase_ = Phase::ChunkData;
        break;
      }
      case Phase::ChunkData:
      case Phase::SizedBody: {
        const std::size_t available = buffer_.size() - pos_;
        if (available == 0) return;
        // With 26 bytes to go and 10 in the buffer, 10 are taken and 16 remain for the next Feed.
        const std::size_t take = remaining_ < available ? static_cast<std::size_t>(remaining_) : available;
        AppendContent(std::string_view(buffer_).substr(pos_, take));
        pos_ += take;
        remaining_ -= take;
        if (remaining_ == 0) {
          if (phase_ == Phase::SizedBody) {
            // This cannot hide a Bad from AppendContent: the length was held to maxBody_ and
            // content_ was empty when the body began.
            Finish(Outcome::Done);
          } else {
            phase_ = Phase::ChunkDataEnd;
          }
        }
        break;
      }
      case Phase::ChunkDataEnd:
        // The two bytes may arrive in separate feeds.
        if (buffer_.size() - pos_ < 2) return;
        if (buffer_.compare(pos_, 2, "\r\n") != 0) {
          Finish(Outcome::Bad);
          return;
        }
        pos_ += 2;
        phase_ = Phase::ChunkSize;
        break;
      case Phase::OpenBody:
        // This phase has no end of its own; Close turns it into Done.
        if (pos_ == buffer_.size()) return;
        AppendContent(std::string_view(buffer_).substr(pos_));
        pos_ = buffer_.size();
        break;
    }
  }
}

}  // namespace Orvo
