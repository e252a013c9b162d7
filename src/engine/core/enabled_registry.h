// EnabledRegistry<T>: the enabled components of one type on active objects in the current
// engine, kept current by the components' own OnEnable and OnDisable (destruction disables
// first), so a lookup by type never walks the scene. One table per type for the current
// engine; it starts empty again when another engine becomes current, and every entry is
// checked against the object registry, whose serials never repeat, before it is handed out.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace engine {

template <class T>
class EnabledRegistry {
 public:
  static void Add(T* component) {
    auto& list = Table().entries;
    const ObjectId id = component->id();
    // Kept in creation order (serials only grow), so the answer does not depend on the order
    // things were enabled in.
    auto at = std::lower_bound(list.begin(), list.end(), id.serial,
                               [](const Entry& e, uint32_t serial) { return e.id.serial < serial; });
    if (at != list.end() && at->id == id) return;
    list.insert(at, {id, component});
  }

  static void Remove(T* component) {
    auto& list = Table().entries;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Entry& e) { return e.component == component; }),
               list.end());
  }

  // The enrolled components in creation order; pointers are good for the length
  // of the caller's call. Empty without an engine.
  static std::vector<T*> Enabled() {
    std::vector<T*> out;
    if (!Engine::TryGet()) return out;
    for (const Entry& e : Table().entries)
      if (Live(e)) out.push_back(e.component);
    return out;
  }

  // The first enrolled component (in creation order) that `pred` accepts, or null.
  template <class Pred>
  static T* First(Pred pred) {
    if (!Engine::TryGet()) return nullptr;
    for (const Entry& e : Table().entries)
      if (Live(e) && pred(*e.component)) return e.component;
    return nullptr;
  }

 private:
  struct Entry {
    ObjectId id;
    T* component;
  };
  struct State {
    const Engine* engine = nullptr;
    std::vector<Entry> entries;
  };

  static State& Table() {
    static State state;
    const Engine* current = Engine::TryGet();
    if (state.engine != current) {
      state.engine = current;
      state.entries.clear();
    }
    return state;
  }

  static bool Live(const Entry& e) { return ResolveObject(e.id) == static_cast<Object*>(e.component); }
};

}  // namespace engine
