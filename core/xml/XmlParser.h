#pragma once

// A pull parser for the framework's XML files: each NextElement call hands out
// the next start tag (with its attributes), end tag, run of text or
// processing instruction; comments are skipped. It builds no tree and does not
// validate: it is forgiving about attribute syntax (unquoted values, bare
// names, blanks around '=') and strict about stray angle brackets and control
// characters. Every item carries its section, the path of the open elements
// joined by '/'. Text comes out as UTF-16 units in wide strings, whatever the
// file's encoding. Files are read through the pak file layer.

#include <string>
#include <string_view>
#include <vector>

#include "core/xml/XmlAttributes.h"
#include "core/xml/XmlCharBuffer.h"

struct PakFile;

namespace Orvo {

enum XMLElementType {
  TYPE_NONE = 0,
  TYPE_START = 1,
  TYPE_END = 2,
  TYPE_TEXT = 3,
  TYPE_INSTRUCTION = 4,
  TYPE_COMMENT = 5,
};

struct XMLElement {
  XMLElementType type = TYPE_NONE;
  // The parser's section when the item began: for a start tag the path of its
  // parent, for an end tag the path including the element it closes. It looks
  // into the parser's one copy of the path (a deep file would otherwise cost
  // the square of its depth) and holds until the parser's next NextElement.
  std::wstring_view section;
  std::wstring value;        // tag name, text or instruction target (entities decoded)
  std::wstring instruction;  // rest of a processing instruction, raw
  XMLAttributes attributes;  // sorted by name
  std::vector<std::wstring> attributeOrder;  // names as they appeared (a repeat is listed again)
};

class XMLParser {
 public:
  enum Encoding { kSingleByte = 0, kUtf8 = 1, kUtf16WithMark = 2, kUtf16LE = 3, kUtf16BE = 4 };
  // Elements open at once beyond this many fail the parse with
  // "Elements Nested Too Deep": no file of ours comes near it, and every
  // reader that follows the nesting on the stack stays well inside it.
  static constexpr int kMaxDepth = 1024;

  XMLParser() = default;
  virtual ~XMLParser();
  XMLParser(const XMLParser&) = delete;
  XMLParser& operator=(const XMLParser&) = delete;

  // Forces the reader for the next OpenFile (one of Encoding); other values
  // change nothing. Without it the file's byte-order mark decides.
  void SetEncoding(int encoding);
  bool OpenFile(const std::string& name);
  // True when an item was delivered; false at the end of the input or on an
  // error (then HasFailed is true and the error text says why), and on every
  // call after an error.
  bool NextElement(XMLElement* element);

  // With runs off (set before OpenFile) every character takes the plain
  // one-at-a-time path; tests compare the scanning of runs of bytes with it.
  void UseRuns(bool on) { useRuns_ = on; }

  // Stops the parse with a reader's own error, as one of the parser's would:
  // HasFailed, the text, and the current line at the item just read.
  void Refuse(const std::wstring& text) { Error(text); }

  bool HasFailed() const { return failed_; }
  std::wstring GetErrorText() const { return errorText_; }
  int GetCurrentLine() const { return currentLine_; }
  std::string GetFileName() const { return fileName_; }

 private:
  enum class ReadResult { kChar, kEnd, kIllegal };
  enum class ItemResult { kComplete, kEnd, kFailed };

  ItemResult ReadItem(XMLElement& element);
  ReadResult GetCharacter(wchar_t& ch);
  ReadResult ReadFromFile(wchar_t& ch);
  ReadResult ReadSingleByte(wchar_t& ch);
  ReadResult ReadUtf8(wchar_t& ch);
  ReadResult ReadUtf16(wchar_t& ch, bool withMark, bool swap);
  bool ReadUnit(unsigned& unit, bool swap);
  bool ReadByte(unsigned& byte) {
    if (bufferPos_ == bufferEnd_ && !FillBuffer()) return false;
    byte = buffer_[bufferPos_++];
    return true;
  }
  bool FillBuffer();
  // Appends the bytes from the read position on that carry one of the run
  // flags (see XmlParser.cpp) to into, as characters; stops at any other byte,
  // the end of the block or while characters wait pushed back.
  void AppendRun(XmlCharBuffer& into, unsigned flags);
  void AppendRun(std::wstring& into, unsigned flags);
  size_t RunLength(unsigned flags) const;
  void SkipBlankRun();
  // Take the next byte from the block when it is the one asked for (a byte,
  // a byte with one of the run flags, an ordinary character outside quotes, a
  // blank); false, taking nothing, otherwise or while runs are off.
  bool TakeByte(unsigned char byte);
  bool TakeRunByte(wchar_t& ch, unsigned flags);
  bool TakeOrdinary(wchar_t& ch);
  bool TakeBlank();
  void PushBackEndTag(std::wstring_view name);
  // Takes the last name (from slash on) off the section at the next call.
  void CloseSection(size_t slash);
  bool Error(const std::wstring& text);
  void CloseFile();
  void ResetElement(XMLElement* element);
  std::wstring& AddAttribute(XMLElement* element, const XmlCharBuffer& name, const XmlCharBuffer& value);

  std::string fileName_;
  std::wstring errorText_;
  int currentLine_ = 0;
  PakFile* file_ = nullptr;
  // Bytes are pulled from the file a block at a time, not one call each.
  std::vector<unsigned char> buffer_;
  size_t bufferPos_ = 0;
  size_t bufferEnd_ = 0;
  // Run flags by byte for the open reader; null where runs are not scanned
  // (the UTF-16 readers, or runs switched off).
  const unsigned char* runFlags_ = nullptr;
  // Bytes below this read as the character of their value (256 for the
  // single-byte reader, 128 for UTF-8, 0 for UTF-16).
  unsigned directBelow_ = 0;
  // The end tag of the self-closing element just read is due next.
  bool pendingEnd_ = false;
  bool useRuns_ = true;
  bool failed_ = false;
  bool reportComments_ = false;
  std::vector<wchar_t> pushedBack_;  // a stack: the last one pushed is read first
  // The open elements' names joined by '/', kept once for every item.
  std::wstring section_;
  int depth_ = 0;  // elements open
  // The section's length once the end tag just delivered is taken off; the
  // item keeps seeing its element in the section until the next call.
  size_t sectionAfterEnd_ = std::wstring::npos;
  Encoding reader_ = kUtf8;
  bool encodingForced_ = false;
  bool firstCharacter_ = true;
  bool swapBytes_ = false;
  // The attribute being read, and the name strings of the last element's
  // attribute order, kept for the next: a scene file has tens of thousands of
  // attributes, and allocating each anew cost more than reading them.
  XmlCharBuffer value_;  // the item's value while it is read
  XmlCharBuffer attributeName_;
  XmlCharBuffer attributeValue_;
  std::wstring decodedName_;
  std::vector<std::wstring> spareNames_;
};

}  // namespace Orvo
