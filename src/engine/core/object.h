// Object identity: every scene object and component has an id (slot index plus a serial) in
// its engine's registry, so weak references can tell a live object from a dead or reused slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct ObjectId {
  uint32_t index = 0;
  uint32_t serial = 0;  // 0 never names a live object

  bool operator==(const ObjectId&) const = default;
  explicit operator bool() const { return serial != 0; }
};

class Object;

// Slot table of live objects. A slot's serial comes from one process-wide counter, so an id
// from a freed slot, or from an engine that has been torn down, never matches a newer object.
class ObjectRegistry {
 public:
  ObjectId Add(Object* object);
  void Remove(ObjectId id);
  Object* Find(ObjectId id) const;
  bool IsAlive(ObjectId id) const { return Find(id) != nullptr; }
  size_t liveCount() const { return live_; }

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t serial = 0;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  size_t live_ = 0;
};

// Base of everything a Ref<T> can point at. Registers itself with the current engine.
class Object {
 public:
  virtual ~Object();
  ObjectId id() const { return id_; }

 protected:
  Object();
  // A copy is a new object with an id of its own.
  Object(const Object&);
  Object& operator=(const Object&) { return *this; }

 private:
  friend class Scene;
  // Called when the object is actually freed; the id stops resolving before the destructor.
  void Unregister();
  ObjectId id_;
};

// Resolves an id against the current engine's registry; null when dead or no engine runs.
Object* ResolveObject(ObjectId id);

}  // namespace engine
