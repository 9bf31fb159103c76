/*
 * Splits an XML file into items, one for each successful NextElement call: a start tag, an end
 * tag, text, an instruction or a comment. OpenFile comes first and picks the byte reader and the
 * tables that fit it. ReadItem is the state machine; it draws characters from GetCharacter, which
 * serves pushed-back units before the file, and uses the run and Take helpers as shortcuts through
 * bytes already in the block. section_ keeps the path of open elements between calls, and once
 * failed_ is set NextElement returns false until a file is opened successfully.
 */
#include "core/xml/XmlParser.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "core/pak/PakFileApi.h"
#include "core/util/StringUtils.h"
#include "core/xml/XmlEntities.h"

namespace Orvo {

namespace {

// What a character does outside quotes in text and tags. Characters from 128
// up are all ordinary; the blanks are those of the C locale, fixed, so that a
// Latin-1 no-break space in text stays what it is.
enum CharClass : unsigned char { kOrdinary, kQuote, kOpen, kClose, kSlash, kQuestion, kBlank, kControl };

constexpr std::array<unsigned char, 128> MakeCharClasses() {
  std::array<unsigned char, 128> classes{};
  for (int c = 0; c < 128; ++c) {
    // Blanks are tested first because codes 9 to 13 also lie below 32; the rest below 32 are
    // control characters, which ReadItem refuses outside quotes in tags and text.
    classes[c] = c == ' ' || (c >= 9 && c <= 13) ? kBlank : c < 32 ? kControl : kOrdinary;
  }
  classes['"'] = kQuote;
  classes['<'] = kOpen;
  classes['>'] = kClose;
  classes['/'] = kSlash;
  classes['?'] = kQuestion;
  return classes;
}
constexpr std::array<unsigned char, 128> kCharClasses = MakeCharClasses();

CharClass ClassOf(wchar_t ch) {
  // The unsigned cast sends a negative wchar_t to the ordinary branch instead of indexing before
  // the table.
  return static_cast<uint32_t>(ch) < 128 ? static_cast<CharClass>(kCharClasses[ch]) : kOrdinary;
}

bool IsBlank(wchar_t ch) { return ClassOf(ch) == kBlank; }

// Run flags: which bytes continue a run of characters that all go the same
// way. A run never holds a line feed, except a blank run (which counts them),
// nor, for UTF-8, a byte of a multi-byte sequence.
enum RunFlag : unsigned {
  kRunText = 1,     // text, an end tag's name, a start tag's name once begun
  kRunAttribute = 2,  // an attribute's name or unquoted value ('=' ends it)
  kRunQuoted = 4,   // inside quotes
  kRunBlank = 8,    // blanks outside quotes
  kRunComment = 16,  // a comment or an instruction's text, up to a '>'
};

constexpr std::array<unsigned char, 256> MakeRunFlags(bool singleByte) {
  std::array<unsigned char, 256> flags{};
  for (int b = 0; b < 256; ++b) {
    if (b >= 128) {
      // In a single-byte file a byte from 128 up is a whole character and may continue a run. In
      // UTF-8 it belongs to a longer sequence and has to go through ReadUtf8, so it stops each
      // kind of run.
      flags[b] = singleByte ? (kRunText | kRunAttribute | kRunQuoted | kRunComment) : 0;
      continue;
    }
    unsigned f = 0;
    const CharClass c = static_cast<CharClass>(kCharClasses[b]);
    if (c == kOrdinary || c == kSlash || c == kQuestion) f |= kRunText | kRunAttribute;
    // '=' is ordinary in text but parts an attribute's name from its value, so the state machine
    // has to see it.
    if (b == '=') f &= ~unsigned{kRunAttribute};
    if (b != '"' && b != '\n') f |= kRunQuoted;
    if (c == kBlank) f |= kRunBlank;
    // Stopping at '>' gives ReadItem the chance to test for the closing "-->" or "?>"; stopping at
    // a line feed leaves the line count to GetCharacter.
    if (b != '>' && b != '\n') f |= kRunComment;
    flags[b] = static_cast<unsigned char>(f);
  }
  return flags;
}
constexpr std::array<unsigned char, 256> kSingleByteRuns = MakeRunFlags(true);
constexpr std::array<unsigned char, 256> kUtf8Runs = MakeRunFlags(false);

bool EndsWith(const std::wstring& text, const wchar_t* suffix, size_t length) {
  return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

// True when "</" + name + ">" read back gives an end tag of just this name:
// no character in it that would end, split or change the name there.
bool ReadsBackAsEndTag(std::wstring_view name) {
  // A '/' is refused below because the short way for end tags takes the name after the last '/' of
  // section_, and would cut such a name in two.
  if (name.empty()) return false;
  for (wchar_t ch : name) {
    const CharClass c = ClassOf(ch);
    if (c != kOrdinary && c != kQuestion) return false;
  }
  return true;
}

// At most this many spare attribute names are kept between elements.
constexpr size_t kMaxSpareNames = 256;

}  // namespace

XMLParser::~XMLParser() { CloseFile(); }

// Stores one finished attribute, decoding entities in name and value. A repeated name overwrites
// the earlier value but is listed again in attributeOrder: a="1" a="2" leaves a as 2 and two
// entries in the order. The returned reference points into the element's attributes and holds
// until another attribute is added.
std::wstring& XMLParser::AddAttribute(XMLElement* element, const XmlCharBuffer& name, const XmlCharBuffer& value) {
  std::wstring_view decodedName = name.view();
  if (name.MayHoldEntity()) {
    // Decoded in a member string, since the buffer is passed as const; decodedName then views that
    // string until the name has been copied.
    name.CopyTo(decodedName_);
    DecodeXmlEntitiesInPlace(decodedName_);
    decodedName = decodedName_;
  }
  std::wstring& stored = element->attributes.Slot(decodedName);
  value.CopyTo(stored);
  if (value.MayHoldEntity()) DecodeXmlEntitiesInPlace(stored);
  auto& order = element->attributeOrder;
  if (spareNames_.empty()) {
    order.emplace_back(decodedName);
  } else {
    // Reuses the storage of a name that ResetElement set aside, so a long run of similar elements
    // needs few allocations.
    order.push_back(std::move(spareNames_.back()));
    spareNames_.pop_back();
    order.back().clear();
    order.back().append(decodedName);
  }
  return stored;
}

// Empties the element but keeps its storage for the next item. The old section view has to go too,
// because NextElement may shorten section_ right afterwards.
void XMLParser::ResetElement(XMLElement* element) {
  element->type = TYPE_NONE;
  element->section = {};
  element->value.clear();
  element->instruction.clear();
  element->attributes.clear();
  for (std::wstring& name : element->attributeOrder) {
    // Names beyond the limit are freed by the clear below, so one element with a huge number of
    // attributes does not hold their memory for good.
    if (spareNames_.size() >= kMaxSpareNames) break;
    spareNames_.push_back(std::move(name));
  }
  element->attributeOrder.clear();
}

void XMLParser::CloseFile() {
  if (file_ != nullptr) PakFileClose(file_);
  file_ = nullptr;
  bufferPos_ = bufferEnd_ = 0;
}

// Values outside kSingleByte to kUtf16BE are ignored. Call it before OpenFile, which derives
// directBelow_ and runFlags_ from reader_ and, with encodingForced_ set, does not look for a
// byte-order mark.
void XMLParser::SetEncoding(int encoding) {
  if (encoding < kSingleByte || encoding > kUtf16BE) return;
  reader_ = static_cast<Encoding>(encoding);
  encodingForced_ = true;
}

// Opens a file and resets the parser's state for it. On failure the line is 0, the error text is
// set and NextElement returns false.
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
    // Stays in force when no mark is found: UTF-8 or UTF-16 without a mark is recognised only
    // through SetEncoding.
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
  // Bytes below this limit are whole characters that GetCharacter may take straight from the
  // block: any byte for single-byte files, ASCII for UTF-8, none for UTF-16.
  directBelow_ = reader_ == kSingleByte ? 256 : reader_ == kUtf8 ? 0x80 : 0;
  pendingEnd_ = false;
  // A null table turns the run and Take helpers off, and the state machine then handles each
  // character singly. UTF-16 needs this, as one byte is not a character there.
  runFlags_ = !useRuns_                ? nullptr
              : reader_ == kSingleByte ? kSingleByteRuns.data()
              : reader_ == kUtf8       ? kUtf8Runs.data()
                                       : nullptr;
  fileName_ = name;
  section_.clear();
  depth_ = 0;
  sectionAfterEnd_ = std::wstring::npos;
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

// Only notes where the path is to be cut; NextElement cuts it on the following call. So the end
// tag of b in "a/b" still reports the section "a/b", and slash = 1 leaves "a" afterwards. Without
// a slash the path becomes empty.
void XMLParser::CloseSection(size_t slash) {
  sectionAfterEnd_ = slash == std::wstring::npos ? 0 : slash;
  if (depth_ > 0) --depth_;
}

// The stack gives back the last unit first, so the tag goes in from its end: for b the pushes are
// '>', 'b', '/', '<' and the reads give "</b>".
void XMLParser::PushBackEndTag(std::wstring_view name) {
  pushedBack_.push_back(L'>');
  for (size_t i = name.size(); i > 0; --i) pushedBack_.push_back(name[i - 1]);
  pushedBack_.push_back(L'/');
  pushedBack_.push_back(L'<');
}

// Replaces the block, so it may be called only when the old one is used up. False means that there
// is no file or that no more bytes came.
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
  // With swap the first byte is the high one: 00 41 gives 0x41, as does 41 00 without it.
  unit = swap ? (first << 8 | second) : (second << 8 | first);
  return true;
}

XMLParser::ReadResult XMLParser::ReadSingleByte(wchar_t& ch) {
  unsigned byte = 0;
  if (!ReadByte(byte)) return ReadResult::kEnd;
  ch = static_cast<wchar_t>(byte);
  return ReadResult::kChar;
}

// Gives one UTF-16 unit per call. Sequences that are broken, overlong or cut off by the end of the
// file are illegal, as are surrogates, FFFE and FFFF; well-formed ones above 10FFFF become U+FFFD.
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
      // The first continuation byte shows an overlong form: E0 needs at least A0, since E0 9F BF
      // would be 7FF, which fits in two bytes.
      if (i == 0 && ((lead == 0xE0 && next < 0xA0) || (lead == 0xF0 && next < 0x90) ||
                     (lead == 0xF8 && next < 0x88))) {
        return ReadResult::kIllegal;
      }
      value = value << 6 | (next & 0x3F);
    }
    if ((value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF) return ReadResult::kIllegal;
    if (value == 0xFEFF && firstCharacter_) {
      // A mark at the start of the file is not content, so the loop goes on to the next sequence.
      firstCharacter_ = false;
      continue;
    }
    if (value > 0x10FFFF) {
      ch = 0xFFFD;
    } else if (value > 0xFFFF) {
      // Both units of the pair, the low one through the push-back stack.
      value -= 0x10000;
      ch = static_cast<wchar_t>(0xD800 + (value >> 10));
      // Direct pushing keeps the order because GetCharacter calls the readers only while the stack
      // is empty. F0 9F 98 80 gives D83D now and DE00 on the next call.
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
      // The first unit is read low byte first, so a little-endian mark shows as FEFF and a
      // big-endian one as FFFE. The choice is kept in swapBytes_ for later calls.
      swapBytes_ = unit == 0xFFFE;
      swap = swapBytes_;
      if (!ReadUnit(unit, swap)) return ReadResult::kEnd;
    }
  }
  if (unit >= 0xD800 && unit <= 0xDFFF) {
    unsigned low = 0;
    // A surrogate not followed by a low one ends the input here; it is not reported as an illegal
    // character.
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
  if (bufferPos_ < bufferEnd_ && buffer_[bufferPos_] < directBelow_ && pushedBack_.empty()) {
    ch = static_cast<wchar_t>(buffer_[bufferPos_++]);
    if (ch == L'\n') ++currentLine_;
    return ReadResult::kChar;
  }
  ReadResult result = ReadResult::kChar;
  // Pushed-back units precede what is left in the block, so they go first; the shortcut above and
  // the run helpers stand aside while there are some.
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

// Looks no further than the block in memory. A run cut off at its end is no error: the main loop
// reads the next character through GetCharacter, which goes on to the following block, and then
// starts a new run.
size_t XMLParser::RunLength(unsigned flags) const {
  if (runFlags_ == nullptr || !pushedBack_.empty()) return 0;
  const unsigned char* const flagsOf = runFlags_;
  const unsigned char* const first = buffer_.data() + bufferPos_;
  const unsigned char* const end = buffer_.data() + bufferEnd_;
  const unsigned char* at = first;
  while (at != end && (flagsOf[*at] & flags) != 0) ++at;
  return static_cast<size_t>(at - first);
}

void XMLParser::AppendRun(XmlCharBuffer& into, unsigned flags) {
  const size_t count = RunLength(flags);
  into.AppendBytes(buffer_.data() + bufferPos_, count);
  bufferPos_ += count;
}

void XMLParser::AppendRun(std::wstring& into, unsigned flags) {
  const size_t count = RunLength(flags);
  const unsigned char* from = buffer_.data() + bufferPos_;
  for (size_t i = 0; i < count; ++i) into.push_back(from[i]);
  bufferPos_ += count;
}

bool XMLParser::TakeByte(unsigned char byte) {
  if (runFlags_ == nullptr || bufferPos_ == bufferEnd_ || buffer_[bufferPos_] != byte || !pushedBack_.empty()) {
    return false;
  }
  ++bufferPos_;
  return true;
}

// Does not count lines, so flags must be of a kind that leaves out the line feed, as kRunQuoted
// does.
bool XMLParser::TakeRunByte(wchar_t& ch, unsigned flags) {
  if (runFlags_ == nullptr || bufferPos_ == bufferEnd_ || (runFlags_[buffer_[bufferPos_]] & flags) == 0 ||
      !pushedBack_.empty()) {
    return false;
  }
  ch = buffer_[bufferPos_++];
  return true;
}

bool XMLParser::TakeOrdinary(wchar_t& ch) {
  if (runFlags_ == nullptr || bufferPos_ == bufferEnd_ || !pushedBack_.empty()) return false;
  const unsigned char byte = buffer_[bufferPos_];
  // Both tests are needed: ClassOf calls a UTF-8 lead byte ordinary, while kRunText alone would
  // admit '/' and '?', which have a meaning at the start of a tag.
  if ((runFlags_[byte] & kRunText) == 0 || ClassOf(byte) != kOrdinary) return false;
  ch = byte;
  ++bufferPos_;
  return true;
}

bool XMLParser::TakeBlank() {
  if (runFlags_ == nullptr || bufferPos_ == bufferEnd_ || (runFlags_[buffer_[bufferPos_]] & kRunBlank) == 0 ||
      !pushedBack_.empty()) {
    return false;
  }
  if (buffer_[bufferPos_++] == '\n') ++currentLine_;
  return true;
}

void XMLParser::SkipBlankRun() {
  if (runFlags_ == nullptr || !pushedBack_.empty()) return;
  const unsigned char* const first = buffer_.data() + bufferPos_;
  const unsigned char* const end = buffer_.data() + bufferEnd_;
  const unsigned char* at = first;
  int lines = 0;
  // These bytes bypass GetCharacter, so their line feeds are counted here.
  for (; at != end && (runFlags_[*at] & kRunBlank) != 0; ++at) lines += *at == '\n';
  currentLine_ += lines;
  bufferPos_ += static_cast<size_t>(at - first);
}

// Fills element with the next item and returns false at the end of the file as well as on an
// error; only an error sets failed_. The section is a view into section_, so it is good until the
// next call.
bool XMLParser::NextElement(XMLElement* element) {
  if (element == nullptr || failed_) return false;
  for (;;) {
    ResetElement(element);
    if (sectionAfterEnd_ != std::wstring::npos) {
      // The cut left over from the last end tag, put off until now so that the caller could still
      // read that element's section.
      section_.resize(sectionAfterEnd_);
      sectionAfterEnd_ = std::wstring::npos;
    }
    // Measured before the read, so a start tag reports the path around it and not its own name.
    const size_t sectionAtStart = section_.size();
    const ItemResult result = ReadItem(*element);
    // Taken after the read: a start tag may have moved the path's storage.
    element->section = std::wstring_view(section_).substr(0, sectionAtStart);
    value_.CopyTo(element->value);
    if (result != ItemResult::kComplete) return false;
    // ReadItem empties both buffers after storing an attribute, so something is left only when no
    // store took place, as for a value without a name.
    if (!attributeName_.empty() || !attributeValue_.empty()) AddAttribute(element, attributeName_, attributeValue_);
    if (value_.MayHoldEntity()) DecodeXmlEntitiesInPlace(element->value);
    if (element->type != TYPE_COMMENT || reportComments_) return true;
  }
}

// Reads one item, character by character; where a character starts a run of
// bytes that all go the same way (the rest of a name, a value, a word of text,
// blanks, a comment), the run is taken in one step.
XMLParser::ItemResult XMLParser::ReadItem(XMLElement& element) {
  XMLElementType& type = element.type;
  XmlCharBuffer& value = value_;  // copied into the element's value afterwards
  value.clear();
  std::wstring& instruction = element.instruction;
  bool inQuotes = false;
  bool quoteClosed = false;
  bool pendingSpace = false;
  bool inAttributes = false;
  bool afterEquals = false;
  attributeName_.clear();
  attributeValue_.clear();
  const auto fail = [this](const std::wstring& text) {
    Error(text);
    return ItemResult::kFailed;
  };
  if (pendingEnd_) {
    // The end tag of a self-closing element whose name reads back unchanged:
    // what "</name>" pushed back would give, without reading it.
    pendingEnd_ = false;
    type = TYPE_END;
    const size_t slash = section_.find_last_of(L'/');
    const size_t from = slash == std::wstring::npos ? 0 : slash + 1;
    const std::wstring_view name = std::wstring_view(section_).substr(from);
    for (wchar_t unit : name) value.push_back(unit);
    CloseSection(slash);
    return ItemResult::kComplete;
  }

  for (;;) {
    wchar_t ch = 0;
    const ReadResult got = GetCharacter(ch);
    if (got != ReadResult::kChar) {
      // Blanks do not set a type, so a file may end in them. Once an item has begun, running out
      // of characters is an error, even for plain text.
      if (type == TYPE_NONE) return got == ReadResult::kEnd ? ItemResult::kEnd : fail(L"Illegal Character");
      return fail(L"Unexpected End of File");
    }

    if (type == TYPE_COMMENT) {
      // Comments and instructions are handled before quotes and character classes, so '<' or a
      // quote in them has no effect.
      instruction += ch;
      if (ch == L'>' && EndsWith(instruction, L"-->", 3)) {
        instruction.resize(instruction.size() - 3);
        return ItemResult::kComplete;
      }
      AppendRun(instruction, kRunComment);
      continue;
    }
    if (type == TYPE_INSTRUCTION) {
      // The first blank parts the name from the rest: "<?xml a?>" gives the value "xml" and the
      // instruction " a", blank included.
      if (!instruction.empty() || IsBlank(ch)) {
        instruction += ch;
        if (ch == L'>' && EndsWith(instruction, L"?>", 2)) {
          instruction.resize(instruction.size() - 2);
          return ItemResult::kComplete;
        }
        AppendRun(instruction, kRunComment);
      } else {
        value.push_back(ch);
        if (ch == L'>' && value.size() >= 2 && value.view().ends_with(L"?>")) {
          value.pop_back();
          value.pop_back();
          return ItemResult::kComplete;
        }
      }
      continue;
    }

    const CharClass charClass = ClassOf(ch);
    if (charClass == kQuote) {
      // Inside quotes the class switch is skipped, so blanks, '<' and '>' count as plain
      // characters, in text as well as in tags.
      inQuotes = !inQuotes;
      if (!inQuotes) quoteClosed = true;
      // In tags the quote only delimits; in text it stays.
      if (type == TYPE_START || type == TYPE_END) continue;
    } else if (!inQuotes && charClass != kOrdinary) {
      switch (charClass) {
        case kOpen:
          if (type == TYPE_NONE) {
            type = TYPE_START;
            // The name's first character at once.
            if (TakeOrdinary(ch)) goto ordinary;
            continue;
          }
          if (type == TYPE_TEXT) {
            // The '<' that ends the text also begins the next item, so it goes back for the next
            // call.
            pushedBack_.push_back(ch);
            return ItemResult::kComplete;
          }
          return fail(L"Unexpected '<'");
        case kClose:
          if (type == TYPE_START) {
            quoteClosed = false;
            bool selfClosing = false;
            if (attributeName_.size() == 1 && attributeName_.back() == L'/') {
              // A lone slash closes the tag and is no attribute. A bare
              // attribute written against it ("b/") keeps the slash in its
              // name and leaves the tag open.
              selfClosing = true;
              attributeName_.clear();
              attributeValue_.clear();
            } else if (!attributeName_.empty()) {
              std::wstring& stored = AddAttribute(&element, attributeName_, attributeValue_);
              // In b="c"/> the slash comes after the closing quote and is appended to the value,
              // giving "c/"; it is taken off again here.
              if (!stored.empty() && stored.back() == L'/') {
                selfClosing = true;
                stored.pop_back();
              }
              attributeName_.clear();
              attributeValue_.clear();
            } else if (!value.empty() && value.back() == L'/') {
              // A value without a name ("<a =v>") is still added when the
              // item completes.
              selfClosing = true;
              // "<a/>" has no attributes, so the slash has been collected as part of the name.
              value.pop_back();
            }
            if (selfClosing) {
              if (runFlags_ != nullptr && ReadsBackAsEndTag(value.view())) {
                pendingEnd_ = true;
              } else {
                PushBackEndTag(value.view());
              }
            }
            // depth_ counts the open elements, this one not yet included; CloseSection lowers it
            // again.
            if (depth_ >= kMaxDepth) return fail(L"Elements Nested Too Deep");
            ++depth_;
            if (!section_.empty()) section_ += L'/';
            // The path takes the name as written, entities not decoded, and an end tag is compared
            // in the same form.
            section_ += value.view();
            return ItemResult::kComplete;
          }
          if (type == TYPE_END) {
            const size_t slash = section_.find_last_of(L'/');
            const std::wstring_view last = slash == std::wstring::npos
                                               ? std::wstring_view(section_)
                                               : std::wstring_view(section_).substr(slash + 1);
            if (section_.empty()) return fail(L"Unexpected End");
            if (last != value.view()) {
              return fail(L"End '" + std::wstring(value.view()) + L"' Doesn't Match Start '" + std::wstring(last) + L"'");
            }
            CloseSection(slash);
            return ItemResult::kComplete;
          }
          return fail(L"Unexpected '>'");
        case kSlash:
          if (type == TYPE_START && value.empty()) {
            type = TYPE_END;
            if (TakeOrdinary(ch)) goto ordinary;
            continue;
          }
          break;  // an ordinary character
        case kQuestion:
          if (type == TYPE_START && value.empty()) {
            type = TYPE_INSTRUCTION;
            continue;
          }
          break;
        case kBlank:
        blank:
          // Blanks are only remembered and take effect when another character follows. That drops
          // them at both ends of a text and shrinks those between words to one space.
          if (!value.empty()) pendingSpace = true;
          // A comment is recognised by a blank after "<!--"; that blank is not kept in its text.
          if (type == TYPE_START && value.size() == 3 && value.view() == L"!--") {
            type = TYPE_COMMENT;
            continue;
          }
          // Every further blank would do just what this one did; the word or
          // name after them is taken at once.
          SkipBlankRun();
          if (TakeOrdinary(ch)) goto ordinary;
          continue;
        default:
          return fail(L"Illegal Character");
      }
    }

  ordinary:
    if (type == TYPE_NONE) type = TYPE_TEXT;
    XmlCharBuffer* into = &value;
    unsigned run = inQuotes ? kRunQuoted : kRunText;
    if (type == TYPE_START) {
      if (pendingSpace) {
        if (!inAttributes) {
          // The first blank after the element's name ends the name; what follows belongs to
          // attributes.
          inAttributes = true;
          // A blank ends an attribute only when it is complete. In "a = b" the name waits because
          // '=' follows, and after the '=' the value is still empty. In a="" b the closed quote
          // shows that the empty value is meant.
          afterEquals = false;
        } else if ((afterEquals && (!attributeValue_.empty() || quoteClosed)) || (!afterEquals && ch != L'=')) {
          AddAttribute(&element, attributeName_, attributeValue_);
          attributeName_.clear();
          attributeValue_.clear();
          afterEquals = false;
        }
        pendingSpace = false;
      }
      if (inAttributes) {
        if (ch == L'=' && !inQuotes) {
          afterEquals = true;
          // Forgets earlier quotes, so that quoteClosed speaks for this attribute's value alone.
          quoteClosed = false;
          continue;
        }
        into = afterEquals ? &attributeValue_ : &attributeName_;
        if (!inQuotes) run = kRunAttribute;
      }
    } else if (pendingSpace) {
      value.push_back(L' ');
      pendingSpace = false;
    }
    into->push_back(ch);
    // The first character has been judged by the state machine; the run adds the following bytes
    // that would go to the same buffer without a change of state.
    AppendRun(*into, run);
    // Straight on through the delimiters of name="value" and the blanks
    // after it, each doing what the character would do on its own.
    if (type == TYPE_START && inAttributes) {
      if (!inQuotes) {
        if (!afterEquals && TakeByte('=')) {
          afterEquals = true;
          quoteClosed = false;
          if (TakeByte('"')) {
            inQuotes = true;
            // A quote or line feed right after the opening quote is not taken here and goes
            // through the main loop, which closes the value or counts the line.
            if (TakeRunByte(ch, kRunQuoted)) goto ordinary;
          }
        }
      } else if (TakeByte('"')) {
        inQuotes = false;
        quoteClosed = true;
      }
    }
    // A blank outside quotes would reach the same case through the class switch, so control goes
    // straight there; TakeBlank has already counted its line feed.
    if (!inQuotes && TakeBlank()) goto blank;
  }
}

}  // namespace Orvo
