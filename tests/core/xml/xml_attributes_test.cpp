// The flat attribute set behaves as the map it stands in for, also when one
// set is cleared and refilled element after element; in-place entity decoding
// gives what DecodeXmlEntities gives.
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/util/StringUtils.h"
#include "core/xml/XmlAttributes.h"
#include "core/xml/XmlEntities.h"

namespace xml_attributes_test {

using Orvo::XMLAttributes;
using Map = std::map<std::wstring, std::wstring>;

TEST(XmlAttributes, RefilledSetsMatchAMapFilledAlike) {
  // Each element's attributes in order of appearance; a repeat replaces.
  const std::vector<std::vector<std::pair<std::wstring, std::wstring>>> elements = {
      {{L"time", L"1.2"}, {L"x", L"3"}, {L"alpha", L"255"}, {L"angle", L"0"}, {L"a", L"short"}},
      {{L"b", L"1"}},
      {},
      {{L"x", L"first"}, {L"ab", L"2"}, {L"x", L"again"}, {L"", L"empty name"}, {L"aa", L""}},
      {{L"zz", L"1"}, {L"z", L"2"}, {L"\u00e9", L"3"}, {L"Z", L"4"}, {L"time", L"5"}, {L"x", L"6"}},
  };
  XMLAttributes set;
  for (const auto& attributes : elements) {
    set.clear();
    Map map;
    for (const auto& [name, value] : attributes) {
      set.Slot(name) = value;
      map[name] = value;
    }
    EXPECT_EQ(set.ToMap(), map);
    EXPECT_EQ(set.size(), map.size());
    EXPECT_EQ(set.empty(), map.empty());
    // Iteration runs in the map's order.
    std::vector<std::wstring> names;
    for (const auto& [name, value] : set) names.push_back(name);
    std::vector<std::wstring> mapNames;
    for (const auto& [name, value] : map) mapNames.push_back(name);
    EXPECT_EQ(names, mapNames);
    for (const auto& [name, value] : map) {
      auto found = set.find(name);
      ASSERT_NE(found, set.end());
      EXPECT_EQ(found->second, value);
      EXPECT_TRUE(set.contains(name));
      EXPECT_EQ(set.at(name), value);
    }
    // A name left from an earlier element is gone.
    EXPECT_EQ(set.count(L"time") + set.count(L"b"), map.count(L"time") + map.count(L"b"));
  }
}

TEST(XmlAttributes, MissingNamesAsAMapWouldHaveThem) {
  XMLAttributes set;
  set.Slot(L"b") = L"2";
  EXPECT_EQ(set.find(L"a"), set.end());
  EXPECT_EQ(set.count(L"a"), 0u);
  EXPECT_THROW((void)set.at(L"a"), std::out_of_range);
  // operator[] adds the missing name, empty, in its sorted place.
  EXPECT_EQ(set[L"a"], L"");
  EXPECT_EQ(set.ToMap(), (Map{{L"a", L""}, {L"b", L"2"}}));
  EXPECT_EQ(set.begin()->first, L"a");
}

TEST(XmlAttributes, LargeSetsWithRepeatsMatchAMapAcrossRefills) {
  // Sizes on both sides of the switch from a plain look to the hash table,
  // one set refilled large, small, large again; names drawn with repeats.
  std::mt19937 random(11);
  XMLAttributes set;
  for (int size : {300, 3, 17, 0, 16, 2000, 40, 5}) {
    set.clear();
    Map map;
    for (int i = 0; i < size; ++i) {
      const std::wstring name = L"k" + std::to_wstring(random() % (size + 1)) + (random() % 3 == 0 ? L"" : L"_");
      const std::wstring value = std::to_wstring(i);
      if (random() % 5 == 0) {
        // A lookup before the add sees what the map sees.
        EXPECT_EQ(set.contains(name), map.count(name) != 0);
      }
      set.Slot(name) = value;
      map[name] = value;
    }
    ASSERT_EQ(set.ToMap(), map) << size;
    for (const auto& [name, value] : map) {
      auto found = set.find(name);
      ASSERT_NE(found, set.end()) << Orvo::WideToString(name);
      EXPECT_EQ(found->first, name);
      EXPECT_EQ(set.at(name), value);
    }
    EXPECT_EQ(set.find(L"absent"), set.end());
    EXPECT_EQ(set.count(L"k"), map.count(L"k"));
  }
}

TEST(XmlEntities, DecodingInPlaceMatchesDecodeXmlEntities) {
  std::vector<std::wstring> texts = {
      L"",      L"plain",       L"&amp;lt;",  L"&lt;&gt;&quot;&apos;&nbsp;&cr;", L"&AMP;", L"&what;x",
      L"& no",  L"a&b&c;d",     L"&;",        L"&&amp;",                         L"x&",    L"&amp",
      L"&lt;;", L"&a&amp;&amp", L";&lt;&lt;", L"&quot&quot;",
  };
  // And every jumble of entity pieces.
  std::mt19937 random(7);
  const std::wstring pieces[] = {L"&", L";", L"amp", L"lt", L"gt", L"quot", L"x", L" ", L"nbsp", L"cr", L"q"};
  for (int i = 0; i < 3000; ++i) {
    std::wstring text;
    const int count = static_cast<int>(random() % 9);
    for (int k = 0; k < count; ++k) text += pieces[random() % std::size(pieces)];
    texts.push_back(text);
  }
  for (const std::wstring& text : texts) {
    std::wstring decoded = text;
    Orvo::DecodeXmlEntitiesInPlace(decoded);
    ASSERT_EQ(decoded, Orvo::DecodeXmlEntities(text)) << Orvo::WideToString(text);
    EXPECT_EQ(Orvo::HasXmlEntity(text), text.find(L'&') != std::wstring::npos);
  }
}

}  // namespace xml_attributes_test
