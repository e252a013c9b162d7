// Object identity: every scene object and component has an id (slot index plus a serial) in
// its engine's registry, so weak references can tell a live object from a dead or reused slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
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
// The registry that last registered an object is the one ids resolve against (only the running
// engine's registry registers objects), so a resolve needs no call into the engine.
class ObjectRegistry {
 public:
  ObjectRegistry() = default;
  ~ObjectRegistry();
  ObjectRegistry(const ObjectRegistry&) = delete;
  ObjectRegistry& operator=(const ObjectRegistry&) = delete;

  ObjectId Add(Object* object);
  void Remove(ObjectId id);
  Object* Find(ObjectId id) const { return IsAlive(id) ? objects_[id.index] : nullptr; }
  // Serials are never reused, so a matching serial alone says the object is the one named.
  bool IsAlive(ObjectId id) const { return id && id.index < serials_.size() && serials_[id.index] == id.serial; }
  size_t liveCount() const { return live_; }
  // Objects removed so far from any registry in this process: while it and the live registry
  // stand still, no id that was alive has stopped being so (a list of references needs no
  // pruning).
  static uint64_t removals() { return removals_; }
  // The serial table as it stands, for loops that check many ids: the view holds the table's
  // address and size in locals, where a check through the registry reloads them after every
  // store the loop makes. Valid until the next object is made.
  struct AliveView {
    const uint32_t* serials;
    size_t slots;
    bool IsAlive(ObjectId id) const { return id && id.index < slots && serials[id.index] == id.serial; }
  };
  AliveView aliveView() const { return {serials_.data(), serials_.size()}; }
  // Asks for an id's slot ahead of a Find, for loops resolving many ids. A prefetch never
  // faults, so the address is not checked against the table (and is formed as an integer,
  // where it may lie past the end).
  void Prefetch(ObjectId id) const {
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(serials_.data()) +
                                                     uintptr_t{id.index} * sizeof(uint32_t)));
  }

  // The registry ids resolve against: the running engine's, or null.
  static ObjectRegistry* live() { return live_registry_; }
  // The serial the next object will get: objects made after this call have serials in
  // [returned value, a later call's value), modulo wrap-around.
  static uint32_t nextSerial();

 private:
  static inline ObjectRegistry* live_registry_ = nullptr;
  // By slot. The serials lie apart from the objects: a Ref check reads only a serial, and
  // sixteen of them share a cache line.
  std::vector<uint32_t> serials_;  // 0: a free slot
  std::vector<Object*> objects_;
  std::vector<uint32_t> free_;
  size_t live_ = 0;
  static inline uint64_t removals_ = 0;
};

// Base of everything a Ref<T> can point at. Registers itself with the current engine.
class Object {
 public:
  virtual ~Object();
  ObjectId id() const { return id_; }

  // Objects come from slabs by size (see ObjectHeap in object.cpp): a fleet's planes, their
  // transforms and components, made one after another, then lie side by side in about the
  // order the per-step loops walk them, instead of wherever the general heap put them.
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);
  // Over-aligned objects (none so far) keep the general heap's aligned forms.
  static void* operator new(size_t size, std::align_val_t align) { return ::operator new(size, align); }
  static void operator delete(void* p, size_t size, std::align_val_t align) { ::operator delete(p, size, align); }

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

// Resolves an id against the running engine's registry; null when dead or no engine runs.
// Inline: every Ref read comes through here.
inline Object* ResolveObject(ObjectId id) {
  const ObjectRegistry* r = ObjectRegistry::live();
  return r ? r->Find(id) : nullptr;
}
// Whether the id names a live object of the running engine; for Ref checks, which hold the
// pointer already.
inline bool IsLiveObject(ObjectId id) {
  const ObjectRegistry* r = ObjectRegistry::live();
  return r && r->IsAlive(id);
}

}  // namespace engine
