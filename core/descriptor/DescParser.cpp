/*
 * Executes a descriptor one statement at a time. LoadDescriptor gathers characters into
 * currentStatement_ up to an unquoted semicolon, then HandleStatement has Tokenize build a tree of
 * values and passes it to the subclass's HandleCommand. The handler converts its arguments with
 * the Get methods, which look names up in defines_. The defines are dropped when the load ends, so
 * names have to be resolved while the handler runs. A statement that returns false ends the file.
 */
#include "core/descriptor/DescParser.h"

#include "core/pak/PakFileApi.h"
#include "core/util/StringUtils.h"

namespace Orvo {

namespace {

// Deeper nesting than any descriptor needs; it keeps hostile input from
// exhausting the stack.
constexpr int kMaxListDepth = 200;

bool IsQuote(wchar_t ch) { return ch == L'\'' || ch == L'"'; }

}  // namespace

std::unique_ptr<DataElement> SingleDataElement::Duplicate() const {
  return std::make_unique<SingleDataElement>(value);
}

ListDataElement::ListDataElement(const ListDataElement& other) : DataElement(true) { Assign(other); }

std::unique_ptr<DataElement> ListDataElement::Duplicate() const { return std::make_unique<ListDataElement>(*this); }

// The self check matters because clearing first would destroy the elements about to be copied.
// Each element is duplicated, so the two lists share nothing.
void ListDataElement::Assign(const ListDataElement& other) {
  if (&other == this) return;
  elements.clear();
  elements.reserve(other.elements.size());
  for (const auto& element : other.elements) elements.push_back(element->Duplicate());
}

DescParser::~DescParser() { ClearDefines(); }

bool DescParser::Error(const std::string& text) {
  errorText_ = text;
  return false;
}

// The name is upper-cased before the lookup, so whoever fills defines_ must use upper-case keys.
// The map keeps ownership; the pointer dies with its entry.
DataElement* DescParser::FindDefine(const std::wstring& name) {
  auto found = defines_.find(ToUpperWide(name));
  return found == defines_.end() ? nullptr : found->second.get();
}

void DescParser::ClearDefines() { defines_.clear(); }

bool DescParser::LoadDescriptor(const std::string& fileName) {
  currentLine_ = 0;
  errorText_.clear();
  PakFile* file = PakFileOpen(fileName.c_str(), "rb");
  if (file == nullptr) return false;

  bool ok = true;
  bool inputLeft = true;
  int lines = 0;
  while (ok && inputLeft && !PakFileAtEnd(file)) {
    bool atLineStart = true;
    bool inSingle = false;
    bool inDouble = false;
    bool escapePending = false;
    bool inComment = false;
    currentStatement_.clear();
    for (;;) {
      unsigned char bytes[2];
      if (PakFileRead(bytes, 2, 1, file) != 1) {
        inputLeft = false;  // also an odd last byte: it can never form a unit
        break;
      }
      // The low byte comes first: 3B 00 gives 0x003B, the semicolon.
      wchar_t ch = static_cast<wchar_t>(bytes[0] | bytes[1] << 8);
      // Carriage returns and byte order marks are dropped wherever they occur, so both line-end
      // styles read alike.
      if (ch == L'\r' || ch == 0xFEFF) continue;
      if (ch == L'\n') ++lines;
      // Blanks and empty lines before a line's first character are skipped. This also holds in the
      // middle of a statement, so a comment line may stand between its lines.
      if (atLineStart) {
        if (ch == L'\t' || ch == L' ' || ch == L'\n') continue;
        atLineStart = false;
        if (ch == L'#') inComment = true;
      }
      // A line end inside a statement is kept and later separates tokens; the one that closes a
      // comment is dropped with it.
      if (ch == L'\n') {
        atLineStart = true;
        if (inComment) {
          inComment = false;
          continue;
        }
      } else if (inComment) {
        continue;
      } else if (inSingle || inDouble) {
        // An escaped quote does not close the text, so a semicolon after it still belongs to the
        // statement. The backslash itself stays in for Tokenize to remove.
        if (escapePending) {
          escapePending = false;
        } else if (ch == L'\\') {
          escapePending = true;
        } else if (ch == L'\'' && inSingle) {
          inSingle = false;
        } else if (ch == L'"' && inDouble) {
          inDouble = false;
        }
      } else if (ch == L'\'') {
        inSingle = true;
      } else if (ch == L'"') {
        inDouble = true;
      } else if (ch == L';') {
        break;
      }
      if (currentStatement_.empty()) currentLine_ = lines + 1;
      currentStatement_ += ch;
    }
    // Also runs for a last statement that the end of the file cuts off without a semicolon.
    if (!currentStatement_.empty() && !HandleStatement()) ok = false;
    currentStatement_.clear();
  }

  currentStatement_.clear();
  currentLine_ = 0;
  PakFileClose(file);
  // Done after a failure too, while errorText_ is kept for the caller.
  ClearDefines();
  return ok;
}

bool DescParser::HandleStatement() {
  ListDataElement list;
  size_t position = 0;
  if (!Tokenize(currentStatement_, &list, false, &position, 0)) return false;
  // Nothing but separators, as between two semicolons, counts as success and never reaches the
  // handler.
  if (list.elements.empty()) return true;
  if (list.elements.front()->isList) return Error("Missing Command");
  return HandleCommand(list);
}

// Appends the tokens of text to list, calling itself for each parenthesis. All levels advance the
// same position, so the outer one resumes right after the closing parenthesis. For example, Size
// (1, 'a b') 5 gives the word Size, a list of 1 and 'a b', and the word 5.
bool DescParser::Tokenize(const std::wstring& text, ListDataElement* list, bool insideList, size_t* position,
                          int depth) {
  bool inSingle = false;
  bool inDouble = false;
  bool escape = false;
  SingleDataElement* building = nullptr;
  while (*position < text.size()) {
    wchar_t ch = text[(*position)++];
    bool literal = false;
    // The character after a backslash joins the token whatever it is, even a blank or a
    // parenthesis; the backslash is dropped.
    if (escape) {
      escape = false;
      literal = true;
    } else if (ch == L'\\') {
      escape = true;
      continue;
    } else if (ch == L'\'' && !inDouble) {
      inSingle = !inSingle;
      // Quotes stay in the token, because the later steps need them to tell a quoted text from the
      // name of a define.
      literal = true;
    } else if (ch == L'"' && !inSingle) {
      inDouble = !inDouble;
      literal = true;
    } else if (inSingle || inDouble) {
      literal = true;
    }
    if (!literal) {
      if (ch == L')') {
        if (insideList) return true;
        return Error("Unexpected List End");
      }
      if (ch == L'(') {
        // A list may not touch the word before it: a (b) is accepted, a(b) is an error.
        if (building != nullptr) return Error("Unexpected List Start");
        // The statement itself is depth 0, so 200 lists inside one another pass and the 201st is
        // refused.
        if (depth >= kMaxListDepth) return Error("Lists Nested Too Deeply");
        auto sublist = std::make_unique<ListDataElement>();
        // Taken before the move; the sublist stays at this address while list owns it.
        ListDataElement* filling = sublist.get();
        list->elements.push_back(std::move(sublist));
        if (!Tokenize(text, filling, true, position, depth + 1)) return false;
        continue;
      }
      if (ch == L'\t' || ch == L'\n' || ch == L' ' || ch == L',') {
        // Ends the current token; the next one is created only when a character arrives, so a,,b
        // gives two elements, not three.
        building = nullptr;
        continue;
      }
    }
    if (building == nullptr) {
      auto single = std::make_unique<SingleDataElement>();
      building = single.get();
      list->elements.push_back(std::move(single));
    }
    building->value += ch;
  }
  // Quotes are checked before the list, so a quote left open inside a list is reported as the
  // cause.
  if (inSingle) return Error("Unterminated Single Quotes");
  if (inDouble) return Error("Unterminated Double Quotes");
  if (insideList) return Error("Unterminated List");
  return true;
}

// Looks at the first character only, so 12pt counts as a literal although it is no number.
bool DescParser::IsImmediate(const std::wstring& text) {
  if (text.empty()) return false;
  wchar_t first = text[0];
  return (first >= L'0' && first <= L'9') || first == L'-' || first == L'+' || IsQuote(first);
}

// Drops each quote of the opening kind unless another one stands right before it. In "a""b" the
// first, second and last quotes go and the third stays, giving a"b. Quotes of the other kind are
// untouched.
std::wstring DescParser::Unquote(const std::wstring& text) {
  if (text.empty() || !IsQuote(text[0])) return text;
  wchar_t quote = text[0];
  std::wstring out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == quote && !(i > 0 && text[i - 1] == quote)) continue;
    out += text[i];
  }
  return out;
}

// Nested lists are written recursively, as in (1, (a, b)), and tokens appear as stored, quotes
// included. Null gives an empty text.
std::wstring DescParser::DataToText(const DataElement* value) {
  if (value == nullptr) return std::wstring();
  if (!value->isList) return static_cast<const SingleDataElement*>(value)->value;
  const auto* list = static_cast<const ListDataElement*>(value);
  std::wstring text = L"(";
  for (size_t i = 0; i < list->elements.size(); ++i) {
    if (i > 0) text += L", ";
    text += DataToText(list->elements[i].get());
  }
  return text + L")";
}

bool DescParser::DereferenceError(const std::wstring& name) {
  return Error("Unable to Dereference \"" + WideToString(name) + "\"");
}

bool DescParser::ResolveList(const ListDataElement& source, ListDataElement* dest) {
  // dest is cleared before source is read, so the same list for both would lose its contents.
  // After a later failure dest holds the elements resolved so far.
  if (dest == nullptr || dest == &source) return false;
  dest->elements.clear();
  for (const auto& element : source.elements) {
    if (element->isList) {
      auto sublist = std::make_unique<ListDataElement>();
      ListDataElement* filling = sublist.get();
      dest->elements.push_back(std::move(sublist));
      if (!ResolveList(static_cast<const ListDataElement&>(*element), filling)) return false;
      continue;
    }
    const std::wstring& text = static_cast<const SingleDataElement&>(*element).value;
    // Tested before IsImmediate, which also accepts quoted texts but would lead to a copy with the
    // quotes still on.
    if (!text.empty() && IsQuote(text[0])) {
      dest->elements.push_back(std::make_unique<SingleDataElement>(Unquote(text)));
    } else if (IsImmediate(text)) {
      dest->elements.push_back(element->Duplicate());
    } else {
      DataElement* define = FindDefine(text);
      if (define == nullptr) return DereferenceError(text);
      // The define's value is copied as stored; names inside it are not looked up again.
      dest->elements.push_back(define->Duplicate());
    }
  }
  return true;
}

bool DescParser::GetString(const DataElement* value, std::wstring* out) {
  if (out == nullptr) return false;
  out->clear();
  if (value == nullptr || value->isList) return false;
  const std::wstring& text = static_cast<const SingleDataElement*>(value)->value;
  // A define wins over the text itself. Without one the word stands for itself, so unlike in
  // ResolveList an unknown name is no error.
  if (DataElement* define = FindDefine(text)) {
    if (define->isList) return false;
    *out = Unquote(static_cast<const SingleDataElement*>(define)->value);
    return true;
  }
  *out = Unquote(text);
  return true;
}

// Accepts a list written in place or the name of a define that holds one. Elements that are lists
// themselves are refused, and out is empty after every failure.
bool DescParser::GetStringList(const DataElement* value, std::vector<std::wstring>* out) {
  if (out == nullptr) return false;
  out->clear();
  if (value == nullptr) return false;
  // Declared out here because list may point to it until the loop below is done.
  ListDataElement resolved;
  const ListDataElement* list = nullptr;
  if (value->isList) {
    if (!ResolveList(static_cast<const ListDataElement&>(*value), &resolved)) return false;
    list = &resolved;
  } else {
    const std::wstring& name = static_cast<const SingleDataElement*>(value)->value;
    DataElement* define = FindDefine(name);
    if (define == nullptr) return DereferenceError(name);
    if (!define->isList) return false;
    list = static_cast<const ListDataElement*>(define);
  }
  for (const auto& element : list->elements) {
    if (element->isList) {
      out->clear();
      return false;
    }
    out->push_back(static_cast<const SingleDataElement&>(*element).value);
  }
  return true;
}

// A list written in place is resolved, while a define's list is copied unchanged. An unknown name
// returns false without setting an error text.
bool DescParser::GetList(const DataElement* value, ListDataElement* out) {
  if (value == nullptr || out == nullptr) return false;
  if (value->isList) return ResolveList(static_cast<const ListDataElement&>(*value), out);
  DataElement* define = FindDefine(static_cast<const SingleDataElement*>(value)->value);
  if (define == nullptr || !define->isList) return false;
  out->Assign(static_cast<const ListDataElement&>(*define));
  return true;
}

bool DescParser::GetIntList(const DataElement* value, std::vector<int>* out) {
  if (out == nullptr) return false;
  out->clear();
  std::vector<std::wstring> texts;
  if (!GetStringList(value, &texts)) return false;
  for (const std::wstring& text : texts) {
    int number = 0;
    // Numbers read before a failure remain in out: if the third text does not parse, out holds
    // two.
    if (!ParseIntWide(text, &number)) return false;
    out->push_back(number);
  }
  return true;
}

bool DescParser::GetDoubleList(const DataElement* value, std::vector<double>* out) {
  if (out == nullptr) return false;
  out->clear();
  std::vector<std::wstring> texts;
  if (!GetStringList(value, &texts)) return false;
  for (const std::wstring& text : texts) {
    double number = 0;
    // As in GetIntList, a failure leaves the earlier numbers in out, so callers must check the
    // result.
    if (!ParseDoubleWide(text, &number)) return false;
    out->push_back(number);
  }
  return true;
}

}  // namespace Orvo
