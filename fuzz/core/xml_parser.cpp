// Fuzzes the XML pull parser. The first byte picks the reader: a forced
// encoding or the byte-order-mark probe.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/xml/XmlParser.h"
#include "fuzz/FuzzScratchFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzz::ScratchFile("xml", ".xml");
  if (size == 0) return 0;
  fuzz::WriteScratchFile(path, data + 1, size - 1);
  Orvo::XMLParser parser;
  int encoding = data[0] % 6;
  if (encoding < 5) parser.SetEncoding(encoding);
  if (parser.OpenFile(path)) {
    Orvo::XMLElement element;
    while (parser.NextElement(&element)) {
      for (const std::wstring& name : element.attributeOrder) (void)element.attributes.at(name);
    }
    parser.HasFailed();
    parser.GetCurrentLine();
  }
  std::filesystem::remove(path);
  return 0;
}
