// PayloadType: the descriptor of an event payload type. Comparing two is one pointer compare,
// which keeps typed dispatch cheap when receivers of several payload types share an id.
#pragma once

#include <typeinfo>

namespace EventDispatchSync {

class PayloadType {
 public:
  template <class T>
  static PayloadType Of() {
    return PayloadType(&Tag<T>::key, typeid(T).name());
  }

  bool operator==(const PayloadType& other) const { return key_ == other.key_; }
  // The compiler's name of the type, for log lines.
  const char* name() const { return name_; }

 private:
  // One inline variable per type: its address is the same in every translation unit.
  template <class T>
  struct Tag {
    static constexpr char key = 0;
  };

  PayloadType(const void* key, const char* name) : key_(key), name_(name) {}

  const void* key_;
  const char* name_;
};

}  // namespace EventDispatchSync
