// MultiKeyDictionary: a map from a first key to a map from a second key to a value. Indexing
// by the first key makes and keeps an empty inner map when there is none.
#pragma once

#include <map>

template <class K1, class K2, class V>
class MultiKeyDictionary : public std::map<K1, std::map<K2, V>> {
 public:
  // True when the inner map of key1 exists and holds key2; never creates an inner map.
  bool ContainsKey(const K1& key1, const K2& key2) const {
    auto outer = this->find(key1);
    return outer != this->end() && outer->second.count(key2) != 0;
  }
  bool ContainsKey(const K1& key1) const { return this->count(key1) != 0; }
};
