// The enrolment lists behind Renderer::Enrolled.
#include "engine/render/renderer.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace engine {

namespace {

struct Entry {
  ObjectId id;
  Renderer* renderer;
};

// One table for the current engine. When another engine becomes current the table starts
// again empty; entries are also checked against the object registry, whose serials never
// repeat across engines, so a left-over entry can never be mistaken for a live renderer.
struct Enrolment {
  const Engine* engine = nullptr;
  std::vector<Entry> lists[kRendererKindCount];
};

Enrolment& Table() {
  static Enrolment table;
  const Engine* current = Engine::TryGet();
  if (table.engine != current) {
    table.engine = current;
    for (auto& list : table.lists) list.clear();
  }
  return table;
}

bool Live(const Entry& e) { return ResolveObject(e.id) == static_cast<Object*>(e.renderer); }

}  // namespace

void Renderer::OnEnable() {
  ++enableCount_;
  layer_ = gameObject().layer();
  transform_ = &transform();
  auto& list = Table().lists[static_cast<int>(kind_)];
  slot_ = static_cast<int32_t>(list.size());
  list.push_back({id(), this});
}

void Renderer::OnDisable() {
  auto& list = Table().lists[static_cast<int>(kind_)];
  const int32_t slot = slot_;
  slot_ = -1;
  // The slot may belong to a table that was reset since (another engine ran meanwhile).
  if (slot < 0 || static_cast<size_t>(slot) >= list.size() || list[slot].renderer != this || !(list[slot].id == id()))
    return;
  list[slot] = list.back();
  list.pop_back();
  if (static_cast<size_t>(slot) < list.size() && Live(list[slot])) list[slot].renderer->slot_ = slot;
}

std::vector<Renderer*> Renderer::Enrolled(RendererKind kind) {
  std::vector<Renderer*> out;
  const ObjectRegistry* registry = ObjectRegistry::live();
  if (!Engine::TryGet() || registry == nullptr) return out;
  const auto& list = Table().lists[static_cast<int>(kind)];
  out.reserve(list.size());
  // Serials are never reused, so a live serial alone says the entry's renderer is alive: one
  // read of the serial table per entry, asked for a few entries ahead (tens of thousands of
  // renderers at full fleets).
  const ObjectRegistry::AliveView alive = registry->aliveView();
  constexpr size_t kAhead = 16;
  for (size_t i = 0, n = list.size(); i < n; ++i) {
    if (i + kAhead < n) registry->Prefetch(list[i + kAhead].id);
    if (alive.IsAlive(list[i].id)) out.push_back(list[i].renderer);
  }
  return out;
}

size_t Renderer::EnrolledCount(RendererKind kind) {
  if (!Engine::TryGet()) return 0;
  return Table().lists[static_cast<int>(kind)].size();
}

}  // namespace engine
