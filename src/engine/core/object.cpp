// Object registry and the registration done by every object's constructor.
#include "engine/core/object.h"

#include <atomic>

#include "engine/core/engine.h"

namespace engine {

namespace {
std::atomic<uint32_t> g_nextSerial{1};
}

ObjectId ObjectRegistry::Add(Object* object) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  uint32_t serial = g_nextSerial.fetch_add(1, std::memory_order_relaxed);
  if (serial == 0) serial = g_nextSerial.fetch_add(1, std::memory_order_relaxed);  // wrapped
  slots_[index] = {object, serial};
  ++live_;
  live_registry_ = this;
  return {index, serial};
}

uint32_t ObjectRegistry::nextSerial() { return g_nextSerial.load(std::memory_order_relaxed); }

ObjectRegistry::~ObjectRegistry() {
  if (live_registry_ == this) live_registry_ = nullptr;
}

void ObjectRegistry::Remove(ObjectId id) {
  if (id.index >= slots_.size() || slots_[id.index].serial != id.serial || !id) return;
  slots_[id.index] = {};
  free_.push_back(id.index);
  --live_;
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
