#pragma once

// The descriptor language of bitmap-font files: a file (UTF-16LE) is a list of
// statements ended by ';', each a command name followed by values. A value is
// a word, a number, a quoted string ('...' or "...", a doubled quote stands for
// one) or a parenthesised list of values; named values, defines, can stand for
// other values. Lines whose first non-blank character is '#' are comments.
//
// DescParser splits a file into statements, turns each into a list of
// DataElement values and hands it to HandleCommand, which a subclass supplies;
// the conversion helpers resolve defines for the handler.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Orvo {

class DataElement {
 public:
  explicit DataElement(bool list) : isList(list) {}
  virtual ~DataElement() = default;
  // A new deep copy.
  virtual std::unique_ptr<DataElement> Duplicate() const = 0;

  const bool isList;
};

class SingleDataElement : public DataElement {
 public:
  SingleDataElement() : DataElement(false) {}
  explicit SingleDataElement(std::wstring text) : DataElement(false), value(std::move(text)) {}
  std::unique_ptr<DataElement> Duplicate() const override;

  std::wstring value;  // the token as written, quotes included
};

class ListDataElement : public DataElement {
 public:
  ListDataElement() : DataElement(true) {}
  ListDataElement(const ListDataElement& other);
  ListDataElement& operator=(const ListDataElement& other) = delete;
  std::unique_ptr<DataElement> Duplicate() const override;
  // Drops the own elements and takes copies of the other's.
  void Assign(const ListDataElement& other);

  std::vector<std::unique_ptr<DataElement>> elements;
};

class DescParser {
 public:
  DescParser() = default;
  virtual ~DescParser();
  DescParser(const DescParser&) = delete;
  DescParser& operator=(const DescParser&) = delete;

  // Stores the text as the error text and returns false; subclasses show it.
  virtual bool Error(const std::string& text);
  // The define of a name (any case), or null.
  virtual DataElement* FindDefine(const std::wstring& name);
  // The first element is the command, the others its arguments; false stops
  // the file.
  virtual bool HandleCommand(const ListDataElement& params) = 0;

  // Reads and executes a file. False when it cannot be opened (no error
  // text) or a statement fails. The defines are cleared afterwards.
  bool LoadDescriptor(const std::string& fileName);
  void ClearDefines();

  // A literal rather than a define name: begins with a digit, a sign or a quote.
  static bool IsImmediate(const std::wstring& text);
  static std::wstring Unquote(const std::wstring& text);
  static std::wstring DataToText(const DataElement* value);

  // Copies source into dest with quotes removed and define names replaced by
  // their values. Reports a name with no define.
  bool ResolveList(const ListDataElement& source, ListDataElement* dest);
  bool GetString(const DataElement* value, std::wstring* out);
  bool GetStringList(const DataElement* value, std::vector<std::wstring>* out);
  bool GetList(const DataElement* value, ListDataElement* out);
  bool GetIntList(const DataElement* value, std::vector<int>* out);
  bool GetDoubleList(const DataElement* value, std::vector<double>* out);

  const std::string& GetErrorText() const { return errorText_; }

 protected:
  bool HandleStatement();
  bool Tokenize(const std::wstring& text, ListDataElement* list, bool insideList, size_t* position, int depth);
  bool DereferenceError(const std::wstring& name);

  int statementSeparatorFlags_ = 1;  // statements end at ';'
  std::string errorText_;
  int currentLine_ = 0;  // line on which the statement being handled began
  std::wstring currentStatement_;
  std::map<std::wstring, std::unique_ptr<DataElement>> defines_;  // keys upper-cased
};

}  // namespace Orvo
