// BusRecorder: the payloads one event id carries while the recorder lives.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/event/event_dispatch.h"

namespace skyhull_test {

template <class T>
class BusRecorder {
 public:
  explicit BusRecorder(int32_t id) : id_(id), action_([this](T value) { values.push_back(value); }) {
    EventDispatchSync::EventDispatch::RegisterReceiver<T>(id_, action_);
  }
  ~BusRecorder() { EventDispatchSync::EventDispatch::UnRegisterReceiver<T>(id_, action_); }
  BusRecorder(const BusRecorder&) = delete;

  std::vector<T> values;

 private:
  int32_t id_;
  EventDispatchSync::Action<T> action_;
};

}  // namespace skyhull_test
