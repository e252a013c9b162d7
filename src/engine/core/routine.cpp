// Routine awaitables and the scheduler that resumes them.
#include "engine/core/routine.h"

#include <exception>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/platform/log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& ex) {
    Log::Error(std::string("routine ended by an exception: ") + ex.what());
  } catch (...) {
    Log::Error("routine ended by an unknown exception");
  }
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
  wait = {RoutineWait::Kind::Seconds, Engine::Get().clock().time() + w.seconds, 0, {}};
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  wait = {RoutineWait::Kind::Realtime, Engine::Get().clock().realtimeSinceStartup() + w.seconds, 0, {}};
  return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = {RoutineWait::Kind::Frame, 0, Engine::Get().clock().frameCount(), {}};
  return {};
}

std::suspend_always Routine::promise_type::await_transform(EndOfFrame) {
  wait = {RoutineWait::Kind::EndOfFrame, 0, 0, {}};
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  wait = {RoutineWait::Kind::Until, 0, 0, std::move(w.condition)};
  return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine&& nested) {
  wait = {};
  child = nested.Release();
  return {};
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

Routine::Handle Routine::Release() {
  Handle h = handle_;
  handle_ = {};
  return h;
}

namespace {

bool WaitOver(const RoutineWait& w, bool endOfFrame) {
  const Clock& clock = Engine::Get().clock();
  switch (w.kind) {
    case RoutineWait::Kind::None: return !endOfFrame;
    case RoutineWait::Kind::Seconds: return !endOfFrame && clock.time() >= w.until;
    case RoutineWait::Kind::Realtime: return !endOfFrame && clock.realtimeSinceStartup() >= w.until;
    case RoutineWait::Kind::Frame: return !endOfFrame && clock.frameCount() > w.frame;
    case RoutineWait::Kind::EndOfFrame: return endOfFrame;
    case RoutineWait::Kind::Until: return !endOfFrame && (!w.condition || w.condition());
  }
  return false;
}

void DestroyChain(Routine::Handle h) {
  while (h) {
    Routine::Handle child = h.promise().child;
    h.destroy();
    h = child;
  }
}

}  // namespace

RoutineScheduler::~RoutineScheduler() {
  for (Entry& e : entries_) DestroyEntry(e);
}

RoutineId RoutineScheduler::Start(Component& owner, Routine routine) {
  if (!routine.valid()) return 0;
  RoutineId id = nextId_++;
  entries_.push_back({id, Ref<Component>(&owner), routine.Release(), false});
  ++owner.routineCount_;
  // Run at once up to the first wait, as the caller expects.
  Entry& e = entries_.back();
  ++depth_;
  bool alive = Step(e, false, true);
  --depth_;
  if (!alive || e.stopped) DestroyEntry(e);
  if (depth_ == 0) Compact();
  return alive ? id : 0;
}

void RoutineScheduler::Stop(RoutineId id) {
  for (Entry& e : entries_) {
    if (e.id == id && !e.stopped) {
      e.stopped = true;
      if (depth_ == 0) DestroyEntry(e);
    }
  }
  if (depth_ == 0) Compact();
}

void RoutineScheduler::StopAll(const Component* owner) {
  // Every deactivated component asks; most never started a routine.
  if (owner->routineCount_ == 0) return;
  for (Entry& e : entries_) {
    if (!e.stopped && e.owner.unsafePointer() == owner && e.owner.id() == owner->id()) {
      e.stopped = true;
      if (depth_ == 0) DestroyEntry(e);
    }
  }
  if (depth_ == 0) Compact();
}

void RoutineScheduler::ResumeFrame() { Resume(false); }
void RoutineScheduler::ResumeEndOfFrame() { Resume(true); }

size_t RoutineScheduler::count() const {
  // A routine whose owner went without stopping it (only possible between passes) does not
  // count: the next pass that looks at it ends it.
  size_t n = 0;
  for (const Entry& e : entries_) {
    const Component* owner = e.stopped ? nullptr : e.owner.Get();
    n += owner && owner->gameObject().activeInHierarchy() ? 1 : 0;
  }
  return n;
}

bool RoutineScheduler::Asleep(const Entry& e, bool endOfFrame, double now) {
  if (endOfFrame) return e.kind != RoutineWait::Kind::EndOfFrame;
  switch (e.kind) {
    case RoutineWait::Kind::Seconds: return now < e.until;
    case RoutineWait::Kind::EndOfFrame: return true;
    default: return false;
  }
}

void RoutineScheduler::Resume(bool endOfFrame) {
  // Routines started during this pass wait for the next one.
  size_t n = entries_.size();
  const double now = Engine::Get().clock().time();
  ++depth_;
  for (size_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    // Deactivating or destroying an owner stops its routines at once, so a sleeping routine
    // can wait for its owner to be looked at until it wakes.
    if (e.stopped || Asleep(e, endOfFrame, now)) continue;
    Component* owner = e.owner.Get();
    if (!owner || !owner->gameObject().activeInHierarchy()) {
      e.stopped = true;
      continue;
    }
    if (!Step(e, endOfFrame, false)) e.stopped = true;
  }
  --depth_;
  for (Entry& e : entries_) {
    if (e.stopped && e.handle) DestroyEntry(e);
  }
  Compact();
}

bool RoutineScheduler::Step(Entry& e, bool endOfFrame, bool force) {
  // Walk down to the innermost running routine; it is the one that waits.
  Routine::Handle leaf = e.handle;
  while (leaf.promise().child) leaf = leaf.promise().child;
  if (!force && !WaitOver(leaf.promise().wait, endOfFrame)) {
    e.kind = leaf.promise().wait.kind;
    e.until = leaf.promise().wait.until;
    return true;
  }
  std::vector<Routine::Handle> chain{e.handle};
  while (chain.back() != leaf) chain.push_back(chain.back().promise().child);
  // Resume the leaf; when a nested routine finishes, its caller continues in the same frame.
  for (;;) {
    leaf.promise().wait = {};
    leaf.resume();
    if (e.stopped) return true;  // stopped itself; destroyed once it is suspended (now)
    if (leaf.promise().child) {
      // It started a nested routine: run that up to its first wait.
      leaf = leaf.promise().child;
      chain.push_back(leaf);
      continue;
    }
    if (!leaf.done()) {
      e.kind = leaf.promise().wait.kind;
      e.until = leaf.promise().wait.until;
      return true;
    }
    if (chain.size() == 1) return false;
    chain.pop_back();
    leaf.destroy();
    leaf = chain.back();
    leaf.promise().child = {};
  }
}

void RoutineScheduler::DestroyEntry(Entry& e) {
  if (e.handle) {
    DestroyChain(e.handle);
    ++destroyed_;
    if (Component* owner = e.owner.Get(); owner && owner->routineCount_ > 0) --owner->routineCount_;
  }
  e.handle = {};
  e.stopped = true;
}

void RoutineScheduler::Compact() {
  if (destroyed_ == 0) return;
  std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
  destroyed_ = 0;
}

}  // namespace engine
