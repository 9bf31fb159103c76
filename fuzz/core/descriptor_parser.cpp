// Fuzzes the descriptor language with a handler that defines names and runs
// every conversion on every argument.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/descriptor/DescParser.h"
#include "core/util/StringUtils.h"
#include "fuzz/FuzzScratchFile.h"

namespace {

class FuzzParser : public Orvo::DescParser {
 public:
  bool HandleCommand(const Orvo::ListDataElement& params) override {
    // From the 501st command on, nothing is defined or converted, which bounds the work one input
    // can cause here.
    if (++commands_ > 500) return false;
    const auto& args = params.elements;
    // Three elements are the command, a name and a value. The name must not be a list, or the cast
    // below would be invalid.
    if (args.size() == 3 && !args[1]->isList) {
      const auto& name = static_cast<const Orvo::SingleDataElement&>(*args[1]).value;
      // The size is tested before the name is looked up, so with 16 names held even a redefinition
      // is skipped.
      if (defines_.size() < 16) {
        defines_[Orvo::ToUpperWide(name)] = args[2]->Duplicate();
      }
    }
    // Element 0 is the command's own name. Results are dropped: the conversions run on values of
    // every shape, whether they fit or not.
    for (size_t i = 1; i < args.size(); ++i) {
      const Orvo::DataElement* value = args[i].get();
      std::wstring text;
      GetString(value, &text);
      std::vector<std::wstring> strings;
      GetStringList(value, &strings);
      std::vector<int> ints;
      GetIntList(value, &ints);
      std::vector<double> doubles;
      GetDoubleList(value, &doubles);
      Orvo::ListDataElement list;
      GetList(value, &list);
      DataToText(&list);
    }
    return true;
  }

 private:
  int commands_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzz::ScratchFile("desc", ".txt");
  fuzz::WriteScratchFile(path, data, size);
  // A new parser for each input, so neither the definitions nor the command count carry over to
  // the next one.
  FuzzParser parser;
  parser.LoadDescriptor(path);
  std::filesystem::remove(path);
  return 0;
}
