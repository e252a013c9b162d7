// Object registry and the registration done by every object's constructor.
#include "engine/core/object.h"

#include <atomic>

#include "engine/core/address_sanitizer.h"
#include "engine/core/engine.h"
#include "engine/core/slab.h"

namespace engine {

namespace {
std::atomic<uint32_t> g_nextSerial{1};

// Size classes of 16 bytes up to 512; larger objects (rare) use the general heap, and so does
// every object in sanitizer builds, whose heap checks catch an object used after it was freed.
#if defined(SKYHULL_ADDRESS_SANITIZER)
constexpr size_t kLargestSlabbed = 0;
#else
constexpr size_t kLargestSlabbed = 512;
#endif
constexpr size_t kClassBytes = 16;
constexpr size_t kBlocksPerChunk = 1024;

Slab* SlabFor(size_t size) {
  if (size == 0 || size > kLargestSlabbed) return nullptr;
  // Made on first use and never destroyed: objects freed during exit still come back here.
  static Slab** slabs = [] {
    auto** table = new Slab*[kLargestSlabbed / kClassBytes + 1]();
    for (size_t c = 1; c <= kLargestSlabbed / kClassBytes; ++c) table[c] = new Slab(c * kClassBytes, kBlocksPerChunk);
    return table;
  }();
  return slabs[(size + kClassBytes - 1) / kClassBytes];
}

}  // namespace

void* Object::operator new(size_t size) {
  if (Slab* slab = SlabFor(size)) return slab->Allocate();
  return ::operator new(size);
}

void Object::operator delete(void* p, size_t size) {
  if (Slab* slab = SlabFor(size)) {
    slab->Free(p);
  } else {
    ::operator delete(p, size);
  }
}

ObjectId ObjectRegistry::Add(Object* object) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(serials_.size());
    serials_.push_back(0);
    objects_.push_back(nullptr);
  }
  uint32_t serial = g_nextSerial.fetch_add(1, std::memory_order_relaxed);
  if (serial == 0) serial = g_nextSerial.fetch_add(1, std::memory_order_relaxed);  // wrapped
  serials_[index] = serial;
  objects_[index] = object;
  ++live_;
  live_registry_ = this;
  return {index, serial};
}

uint32_t ObjectRegistry::nextSerial() { return g_nextSerial.load(std::memory_order_relaxed); }

ObjectRegistry::~ObjectRegistry() {
  if (live_registry_ == this) live_registry_ = nullptr;
}

void ObjectRegistry::Remove(ObjectId id) {
  if (!IsAlive(id)) return;
  serials_[id.index] = 0;
  objects_[id.index] = nullptr;
  free_.push_back(id.index);
  --live_;
  ++removals_;
}

Object::Object() {
  if (Engine* e = Engine::TryGet()) id_ = e->objects().Add(this);
}

Object::Object(const Object&) : Object() {}

Object::~Object() { Unregister(); }

void Object::Unregister() {
  if (!id_) return;
  // The registry that issued the id, even while its engine is being torn down: a slot left
  // behind would answer for a freed object. An id from another registry fails the serial test.
  if (ObjectRegistry* r = ObjectRegistry::live()) r->Remove(id_);
  id_ = {};
}

}  // namespace engine
