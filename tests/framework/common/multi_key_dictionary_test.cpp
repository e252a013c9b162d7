// MultiKeyDictionary: the two-level map.
#include "framework/common/multi_key_dictionary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks that indexing a first-level key creates its inner map on demand, while both forms of
// ContainsKey look without inserting; size() counts first-level keys.
TEST(MultiKeyDictionary, IndexerMakesAndKeepsAnEmptyInnerMap) {
  MultiKeyDictionary<int, std::string, float> dict;
  EXPECT_TRUE(dict[7].empty());
  // The read above already stored an empty map under 7; the later write reuses it, so the size
  // stays 1.
  EXPECT_EQ(dict.size(), 1u);
  dict[7]["speed"] = 2.5f;
  EXPECT_FLOAT_EQ(dict[7]["speed"], 2.5f);
  EXPECT_EQ(dict.size(), 1u);
}

TEST(MultiKeyDictionary, ContainsKeyNeedsBothKeysAndCreatesNothing) {
  MultiKeyDictionary<int, std::string, float> dict;
  dict[1]["a"] = 1;
  struct Case {
    int key1;
    const char* key2;
    bool expected;
  };
  const Case cases[] = {{1, "a", true}, {1, "b", false}, {2, "a", false}};
  for (const auto& c : cases) EXPECT_EQ(dict.ContainsKey(c.key1, c.key2), c.expected) << c.key1 << c.key2;
  EXPECT_FALSE(dict.ContainsKey(2));
  // The lookups of key 2 must leave no entry behind, or the size would be 2.
  EXPECT_EQ(dict.size(), 1u);
}

}  // namespace
