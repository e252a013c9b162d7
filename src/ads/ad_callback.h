// ADCallback: an outcome callback that may hold several subscribers, each removable by the id
// its Add answered. Subscribers may add or remove subscribers (themselves included) while it is
// being invoked: an invocation calls the subscribers present when it began and still present.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace OrvBasic::AD {

template <class... Args>
class ADCallback {
 public:
  using Fn = std::function<void(Args...)>;

  // Answers the subscription id (never 0); an empty function is not added and answers 0.
  int32_t Add(Fn fn) {
    if (!fn) return 0;
    int32_t id = nextId_++;
    subscribers_.emplace(id, std::move(fn));
    return id;
  }
  void Remove(int32_t id) { subscribers_.erase(id); }
  void Clear() { subscribers_.clear(); }
  bool empty() const { return subscribers_.empty(); }
  size_t size() const { return subscribers_.size(); }

  void Invoke(Args... args) const {
    std::vector<int32_t> ids;
    ids.reserve(subscribers_.size());
    for (const auto& [id, fn] : subscribers_) ids.push_back(id);
    for (int32_t id : ids) {
      auto it = subscribers_.find(id);
      if (it == subscribers_.end()) continue;
      // A copy, so a subscriber that removes itself does not destroy the function it runs in.
      Fn fn = it->second;
      fn(args...);
    }
  }

 private:
  std::map<int32_t, Fn> subscribers_;  // ordered: subscribers run in the order they were added
  int32_t nextId_ = 1;
};

}  // namespace OrvBasic::AD
