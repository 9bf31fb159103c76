#include "core/xml/XmlParser.h"

#include <string_view>

#include "core/pak/PakFileApi.h"
#include "core/util/StringUtils.h"

namespace Orvo {

namespace {

// The blanks of the C locale; fixed so that a Latin-1 no-break space in text
// stays what it is.
bool IsBlank(wchar_t ch) { return ch == L' ' || (ch >= 9 && ch <= 13); }

bool EndsWith(const std::wstring& text, const wchar_t* suffix, size_t length) {
  return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

// Stores the text with its entities decoded, in a string that may already
// have room for it. Most names and values hold no entity.
void AssignDecoded(std::wstring& into, const std::wstring& text) {
  if (text.find(L'&') == std::wstring::npos) {
    into.assign(text);
  } else {
    into = DecodeXmlEntities(text);
  }
}

// At most this many spare attributes are kept between elements.
constexpr size_t kMaxSpareAttributes = 256;

}  // namespace

XMLParser::~XMLParser() { CloseFile(); }

std::wstring XMLParser::TakeSpareString() {
  if (spareStrings_.empty()) return std::wstring();
  std::wstring spare = std::move(spareStrings_.back());
  spareStrings_.pop_back();
  return spare;
}

void XMLParser::AddAttribute(XMLElement* element, const std::wstring& name, const std::wstring& value) {
  std::wstring decodedName = TakeSpareString();
  AssignDecoded(decodedName, name);
  auto& attributes = element->attributes;
  auto found = attributes.find(decodedName);
  if (found != attributes.end()) {
    AssignDecoded(found->second, value);
  } else if (!spareAttributes_.empty()) {
    auto node = std::move(spareAttributes_.back());
    spareAttributes_.pop_back();
    node.key().assign(decodedName);
    AssignDecoded(node.mapped(), value);
    attributes.insert(std::move(node));
  } else {
    std::wstring decodedValue;
    AssignDecoded(decodedValue, value);
    attributes.emplace(decodedName, std::move(decodedValue));
  }
  element->attributeOrder.push_back(std::move(decodedName));
}

void XMLParser::ResetElement(XMLElement* element) {
  element->type = TYPE_NONE;
  element->section = section_;
  element->value.clear();
  element->instruction.clear();
  auto& attributes = element->attributes;
  while (!attributes.empty() && spareAttributes_.size() < kMaxSpareAttributes) {
    spareAttributes_.push_back(attributes.extract(attributes.begin()));
  }
  attributes.clear();
  for (std::wstring& name : element->attributeOrder) {
    if (spareStrings_.size() >= kMaxSpareAttributes) break;
    spareStrings_.push_back(std::move(name));
  }
  element->attributeOrder.clear();
}

void XMLParser::CloseFile() {
  if (file_ != nullptr) PakFileClose(file_);
  file_ = nullptr;
  bufferPos_ = bufferEnd_ = 0;
}

void XMLParser::SetEncoding(int encoding) {
  if (encoding < kSingleByte || encoding > kUtf16BE) return;
  reader_ = static_cast<Encoding>(encoding);
  encodingForced_ = true;
}

bool XMLParser::OpenFile(const std::string& name) {
  CloseFile();
  pushedBack_.clear();
  file_ = PakFileOpen(name.c_str(), "r");
  if (file_ == nullptr) {
    currentLine_ = 0;
    return Error(L"Unable to open file " + StringToWide(name));
  }
  if (!encodingForced_) {
    PakFileSeek(file_, 0, 2);
    long size = PakFileTell(file_);
    PakFileSeek(file_, 0, 0);
    reader_ = kSingleByte;
    unsigned char mark[3] = {0, 0, 0};
    size_t got = size >= 2 ? PakFileRead(mark, 1, size >= 3 ? 3 : 2, file_) : 0;
    if (got >= 2 && ((mark[0] == 0xFF && mark[1] == 0xFE) || (mark[0] == 0xFE && mark[1] == 0xFF))) {
      reader_ = kUtf16WithMark;
    } else if (got >= 3 && mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF) {
      reader_ = kUtf8;
    }
    // The reader deals with the mark itself.
    PakFileSeek(file_, 0, 0);
  }
  bufferPos_ = bufferEnd_ = 0;
  fileName_ = name;
  section_.clear();
  errorText_.clear();
  currentLine_ = 1;
  failed_ = false;
  firstCharacter_ = true;
  swapBytes_ = false;
  return true;
}

bool XMLParser::Error(const std::wstring& text) {
  errorText_ = text;
  failed_ = true;
  return false;
}

void XMLParser::PushBack(const std::wstring& text) {
  for (size_t i = text.size(); i > 0; --i) pushedBack_.push_back(text[i - 1]);
}

bool XMLParser::FillBuffer() {
  constexpr size_t kBlock = 64 * 1024;
  if (file_ == nullptr) return false;
  if (buffer_.size() != kBlock) buffer_.resize(kBlock);
  bufferPos_ = 0;
  bufferEnd_ = PakFileRead(buffer_.data(), 1, kBlock, file_);
  return bufferEnd_ > 0;
}

bool XMLParser::ReadUnit(unsigned& unit, bool swap) {
  unsigned first = 0, second = 0;
  if (!ReadByte(first) || !ReadByte(second)) return false;
  unit = swap ? (first << 8 | second) : (second << 8 | first);
  return true;
}

XMLParser::ReadResult XMLParser::ReadSingleByte(wchar_t& ch) {
  unsigned byte = 0;
  if (!ReadByte(byte)) return ReadResult::kEnd;
  ch = static_cast<wchar_t>(byte);
  return ReadResult::kChar;
}

XMLParser::ReadResult XMLParser::ReadUtf8(wchar_t& ch) {
  for (;;) {
    unsigned lead = 0;
    if (!ReadByte(lead)) return ReadResult::kEnd;
    if (lead < 0x80) {
      ch = static_cast<wchar_t>(lead);
      return ReadResult::kChar;
    }
    int more = 0;
    uint32_t value = 0;
    if ((lead & 0xE0) == 0xC0) {
      more = 1, value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      more = 2, value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      more = 3, value = lead & 0x07;
    } else if ((lead & 0xFC) == 0xF8) {
      more = 4, value = lead & 0x03;
    } else {
      return ReadResult::kIllegal;
    }
    if (lead == 0xC0 || lead == 0xC1) return ReadResult::kIllegal;
    for (int i = 0; i < more; ++i) {
      unsigned next = 0;
      if (!ReadByte(next) || (next & 0xC0) != 0x80) return ReadResult::kIllegal;
      if (i == 0 && ((lead == 0xE0 && next < 0xA0) || (lead == 0xF0 && next < 0x90) ||
                     (lead == 0xF8 && next < 0x88))) {
        return ReadResult::kIllegal;
      }
      value = value << 6 | (next & 0x3F);
    }
    if ((value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF) return ReadResult::kIllegal;
    if (value == 0xFEFF && firstCharacter_) {
      firstCharacter_ = false;
      continue;
    }
    if (value > 0x10FFFF) {
      ch = 0xFFFD;
    } else if (value > 0xFFFF) {
      // Both units of the pair, the low one through the push-back stack.
      value -= 0x10000;
      ch = static_cast<wchar_t>(0xD800 + (value >> 10));
      pushedBack_.push_back(static_cast<wchar_t>(0xDC00 + (value & 0x3FF)));
    } else {
      ch = static_cast<wchar_t>(value);
    }
    return ReadResult::kChar;
  }
}

XMLParser::ReadResult XMLParser::ReadUtf16(wchar_t& ch, bool withMark, bool swap) {
  unsigned unit = 0;
  if (!ReadUnit(unit, swap)) return ReadResult::kEnd;
  if (withMark && firstCharacter_) {
    firstCharacter_ = false;
    if (unit == 0xFEFF || unit == 0xFFFE) {
      swapBytes_ = unit == 0xFFFE;
      swap = swapBytes_;
      if (!ReadUnit(unit, swap)) return ReadResult::kEnd;
    }
  }
  if (unit >= 0xD800 && unit <= 0xDFFF) {
    unsigned low = 0;
    if (!ReadUnit(low, swap) || low < 0xDC00 || low > 0xDFFF) return ReadResult::kEnd;
    pushedBack_.push_back(static_cast<wchar_t>(low));
  }
  ch = static_cast<wchar_t>(unit);
  return ReadResult::kChar;
}

XMLParser::ReadResult XMLParser::ReadFromFile(wchar_t& ch) {
  switch (reader_) {
    case kSingleByte: return ReadSingleByte(ch);
    case kUtf8: return ReadUtf8(ch);
    case kUtf16WithMark: return ReadUtf16(ch, true, swapBytes_);
    case kUtf16LE: return ReadUtf16(ch, false, false);
    case kUtf16BE: return ReadUtf16(ch, false, true);
  }
  return ReadResult::kEnd;
}

XMLParser::ReadResult XMLParser::GetCharacter(wchar_t& ch) {
  // Plain ASCII straight from the block, as every reader but UTF-16 reads it.
  if (pushedBack_.empty() && bufferPos_ < bufferEnd_ && buffer_[bufferPos_] < 0x80 &&
      (reader_ == kSingleByte || reader_ == kUtf8)) {
    ch = static_cast<wchar_t>(buffer_[bufferPos_++]);
    if (ch == L'\n') ++currentLine_;
    return ReadResult::kChar;
  }
  ReadResult result = ReadResult::kChar;
  if (!pushedBack_.empty()) {
    ch = pushedBack_.back();
    pushedBack_.pop_back();
  } else if (file_ != nullptr) {
    result = ReadFromFile(ch);
  } else {
    result = ReadResult::kEnd;
  }
  if (result == ReadResult::kChar && ch == L'\n') ++currentLine_;
  return result;
}

bool XMLParser::NextElement(XMLElement* element) {
  if (element == nullptr) return false;
  for (;;) {
    ResetElement(element);
    bool inQuotes = false;
    bool quoteClosed = false;
    bool pendingSpace = false;
    bool inAttributes = false;
    bool afterEquals = false;
    std::wstring attributeName;
    std::wstring attributeValue;
    bool complete = false;

    while (!complete) {
      wchar_t ch = 0;
      ReadResult got = GetCharacter(ch);
      if (got == ReadResult::kEnd) {
        if (element->type == TYPE_NONE) return false;
        return Error(L"Unexpected End of File");
      }
      if (got == ReadResult::kIllegal) {
        return Error(element->type == TYPE_NONE ? L"Illegal Character" : L"Unexpected End of File");
      }

      XMLElementType& type = element->type;
      if (type == TYPE_COMMENT) {
        element->instruction += ch;
        if (ch == L'>' && EndsWith(element->instruction, L"-->", 3)) {
          element->instruction.resize(element->instruction.size() - 3);
          complete = true;
        }
        continue;
      }
      if (type == TYPE_INSTRUCTION) {
        std::wstring& into =
            (!element->instruction.empty() || IsBlank(ch)) ? element->instruction : element->value;
        into += ch;
        if (ch == L'>' && EndsWith(into, L"?>", 2)) {
          into.resize(into.size() - 2);
          complete = true;
        }
        continue;
      }

      if (ch == L'"') {
        inQuotes = !inQuotes;
        if (!inQuotes) quoteClosed = true;
        // In tags the quote only delimits; in text it stays.
        if (type == TYPE_START || type == TYPE_END) continue;
      } else if (!inQuotes) {
        if (ch == L'<') {
          if (type == TYPE_NONE) {
            type = TYPE_START;
            continue;
          }
          if (type == TYPE_TEXT) {
            pushedBack_.push_back(ch);
            complete = true;
            continue;
          }
          return Error(L"Unexpected '<'");
        }
        if (ch == L'>') {
          if (type == TYPE_START) {
            quoteClosed = false;
            bool selfClosing = false;
            if (attributeName == L"/") {
              // A lone slash closes the tag and is no attribute. A bare
              // attribute written against it ("b/") keeps the slash in its
              // name and leaves the tag open.
              selfClosing = true;
              attributeName.clear();
              attributeValue.clear();
            } else if (!attributeName.empty()) {
              AddAttribute(element, attributeName, attributeValue);
              std::wstring& stored = element->attributes[element->attributeOrder.back()];
              if (!stored.empty() && stored.back() == L'/') {
                selfClosing = true;
                stored.pop_back();
              }
              attributeName.clear();
              attributeValue.clear();
            } else if (!element->value.empty() && element->value.back() == L'/') {
              selfClosing = true;
              element->value.pop_back();
            }
            if (selfClosing) PushBack(L"</" + element->value + L">");
            if (!section_.empty()) section_ += L'/';
            section_ += element->value;
            complete = true;
            continue;
          }
          if (type == TYPE_END) {
            size_t slash = section_.find_last_of(L'/');
            const std::wstring_view last =
                slash == std::wstring::npos ? std::wstring_view(section_) : std::wstring_view(section_).substr(slash + 1);
            if (section_.empty()) return Error(L"Unexpected End");
            if (last != element->value) {
              return Error(L"End '" + element->value + L"' Doesn't Match Start '" + std::wstring(last) + L"'");
            }
            section_.resize(slash == std::wstring::npos ? 0 : slash);
            complete = true;
            continue;
          }
          return Error(L"Unexpected '>'");
        }
        if (ch == L'/' && type == TYPE_START && element->value.empty()) {
          type = TYPE_END;
          continue;
        }
        if (ch == L'?' && type == TYPE_START && element->value.empty()) {
          type = TYPE_INSTRUCTION;
          continue;
        }
        if (IsBlank(ch)) {
          if (!element->value.empty()) pendingSpace = true;
          if (type == TYPE_START && element->value.size() == 3 && element->value == L"!--") type = TYPE_COMMENT;
          continue;
        }
        if (ch <= 32) return Error(L"Illegal Character");
      }

      // An ordinary character.
      if (type == TYPE_NONE) type = TYPE_TEXT;
      if (type == TYPE_START) {
        if (pendingSpace) {
          if (!inAttributes) {
            inAttributes = true;
            afterEquals = false;
          } else if ((afterEquals && (!attributeValue.empty() || quoteClosed)) || (!afterEquals && ch != L'=')) {
            AddAttribute(element, attributeName, attributeValue);
            attributeName.clear();
            attributeValue.clear();
            afterEquals = false;
          }
          pendingSpace = false;
        }
        if (!inAttributes) {
          element->value += ch;
        } else if (ch == L'=' && !inQuotes) {
          afterEquals = true;
          quoteClosed = false;
        } else if (afterEquals) {
          attributeValue += ch;
        } else {
          attributeName += ch;
        }
      } else {
        if (pendingSpace) {
          element->value += L' ';
          pendingSpace = false;
        }
        element->value += ch;
      }
    }

    if (!attributeName.empty() || !attributeValue.empty()) AddAttribute(element, attributeName, attributeValue);
    if (element->value.find(L'&') != std::wstring::npos) element->value = DecodeXmlEntities(element->value);
    if (element->type != TYPE_COMMENT || reportComments_) return true;
  }
}

}  // namespace Orvo
