/*
 * Turns a list of key sections into the text of the settings file and back. Writing escapes each
 * key and name and formats values by type; reading goes line by line, a [key] line opening a
 * section and the value lines after it joining the section opened last. The two directions must
 * stay in step: whatever Escape leaves as it is has to survive the parser's splits at brackets,
 * '=' and ':'. Nothing is kept between calls, and repeated keys or names are passed on as they
 * stand for the caller to merge.
 */
#include "platform/files/SettingsFileFormat.h"

#include <charconv>
#include <cstring>

namespace platform {
namespace {

const char kHex[] = "0123456789abcdef";

// Takes both letter cases, though the writers here produce only lower case; -1 marks anything
// else.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// `special` are the characters that must be escaped anywhere in this field.
std::string Escape(const std::string& s, const char* special) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // Some characters matter only at the ends: a name starting with '#' or '[' would read back as
    // a comment or a key. The text " a#b" becomes "%20a#b", its inner '#' left alone.
    const bool atEdge = i == 0 || i + 1 == s.size();
    if (c < 0x20 || c == 0x7f || c == '%' || (c != 0 && std::strchr(special, c) != nullptr) ||
        (atEdge && (c == ' ' || c == '#' || c == '['))) {
      out += '%';
      // High half first: '=' is 0x3d and comes out as "%3d".
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

bool Unescape(const std::string& s, std::string* out) {
  out->clear();
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      *out += s[i];
      continue;
    }
    // Both digits must lie inside the string: "%4" fails with 2 >= 2, "%41" passes with 2 < 3.
    if (i + 2 >= s.size()) return false;
    const int hi = HexDigit(s[i + 1]);
    const int lo = HexDigit(s[i + 2]);
    if (hi < 0 || lo < 0) return false;
    *out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return true;
}

std::string FormatValue(const SettingValue& v) {
  const std::string bytes(v.bytes.begin(), v.bytes.end());
  switch (v.type) {
    case SettingType::String:
      // No extra characters need escaping here: the parser splits at the first '=' and the first
      // ':', so later ones belong to the text.
      return "string:" + Escape(bytes, "");
    case SettingType::Dword: {
      uint32_t n = 0;
      // Shifts make the result independent of the machine's byte order, and absent bytes count as
      // zero: 55 00 00 00 in hex gives 85.
      for (size_t i = 0; i < 4 && i < v.bytes.size(); ++i) n |= static_cast<uint32_t>(v.bytes[i]) << (8 * i);
      char buf[16];
      auto r = std::to_chars(buf, buf + sizeof buf, n);
      return "dword:" + std::string(buf, r.ptr);
    }
    case SettingType::Binary: {
      std::string out = "binary:";
      for (uint8_t b : v.bytes) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
      }
      return out;
    }
  }
  // Reached only by a type code outside the enum, which WriteValue refuses.
  return std::string();
}

// On failure v may already have lost its old bytes, so the caller must drop it.
bool ParseValue(const std::string& typeAndData, SettingValue* v, std::string* error) {
  const size_t colon = typeAndData.find(':');
  const std::string type = typeAndData.substr(0, colon);
  const std::string data = colon == std::string::npos ? std::string() : typeAndData.substr(colon + 1);
  if (colon == std::string::npos) {
    *error = "expected name=type:value";
    return false;
  }
  v->bytes.clear();
  if (type == "string") {
    std::string text;
    if (!Unescape(data, &text)) {
      *error = "bad %-escape in text";
      return false;
    }
    v->type = SettingType::String;
    v->bytes.assign(text.begin(), text.end());
    return true;
  }
  if (type == "dword") {
    uint32_t n = 0;
    const char* end = data.data() + data.size();
    auto r = std::from_chars(data.data(), end, n);
    // from_chars takes no sign or leading space and reports overflow in ec; the comparison with
    // end catches trailing characters, as in "85x".
    if (data.empty() || r.ec != std::errc() || r.ptr != end) {
      *error = "bad dword '" + data + "' (expected 0 to 4294967295)";
      return false;
    }
    v->type = SettingType::Dword;
    for (int i = 0; i < 4; ++i) v->bytes.push_back(static_cast<uint8_t>(n >> (8 * i)));
    return true;
  }
  if (type == "binary") {
    if (data.size() % 2 != 0) {
      *error = "odd number of hex digits";
      return false;
    }
    for (size_t i = 0; i < data.size(); i += 2) {
      const int hi = HexDigit(data[i]);
      const int lo = HexDigit(data[i + 1]);
      if (hi < 0 || lo < 0) {
        *error = "bad hex digit in binary value";
        return false;
      }
      v->bytes.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    v->type = SettingType::Binary;
    return true;
  }
  *error = "unknown value type '" + type + "'";
  return false;
}

}  // namespace

std::string FormatSettingsFile(const std::vector<SettingsSection>& sections) {
  std::string out =
      "# Silvaquen settings, rewritten by the program on every change.\n"
      "# name=string:text, name=dword:number, name=binary:hex; %XX is one escaped byte.\n";
  for (const SettingsSection& s : sections) {
    out += "\n[" + Escape(s.key, "[]=") + "]\n";
    for (const auto& [name, value] : s.values) {
      out += Escape(name, "[]=") + "=" + FormatValue(value) + "\n";
    }
  }
  return out;
}

bool ParseSettingsFile(const std::string& text, std::vector<SettingsSection>* sections,
                       int* errorLine, std::string* error) {
  sections->clear();
  size_t pos = 0;
  int lineNo = 0;
  // Clearing the sections means a caller never sees the part of a file that came before the bad
  // line.
  auto fail = [&](const std::string& why) {
    *errorLine = lineNo;
    *error = why;
    sections->clear();
    return false;
  };
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    ++lineNo;
    // The extra byte leaves room for a CR that is stripped below. Checking before substr avoids
    // copying an overlong line.
    if (end - pos > kMaxSettingsLineLength + 1) {
      return fail("line longer than " + std::to_string(kMaxSettingsLineLength) + " bytes");
    }
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    // Tolerate a file that went through an editor using CR LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Nothing else is trimmed: a line of blanks is not empty and fails below for want of '='.
    if (line.empty() || line[0] == '#') continue;

    if (line[0] == '[') {
      if (line.back() != ']' || line.size() < 2) return fail("missing ']' after the key");
      SettingsSection s;
      s.line = lineNo;
      if (!Unescape(line.substr(1, line.size() - 2), &s.key)) return fail("bad %-escape in key");
      if (s.key.empty()) return fail("empty key");
      sections->push_back(std::move(s));
      continue;
    }
    // The first '=' ends the name, which is why names are written with their own '=' escaped.
    const size_t eq = line.find('=');
    if (eq == std::string::npos) return fail("expected name=type:value or [key]");
    if (sections->empty()) return fail("value before the first [key]");
    std::string name;
    if (!Unescape(line.substr(0, eq), &name)) return fail("bad %-escape in name");
    SettingValue value;
    std::string why;
    if (!ParseValue(line.substr(eq + 1), &value, &why)) return fail(why);
    sections->back().values.emplace_back(std::move(name), std::move(value));
  }
  return true;
}

}  // namespace platform
