// The tween runner: slots with generations for the handles, the root list it steps, and the
// deferred frees that make killing from callbacks safe.
#include "engine/tween/tweens.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "engine/tween/tween_core.h"

namespace engine {

namespace {
// Process-wide, like object serials: a handle from a torn-down engine never names a new tween.
std::atomic<uint32_t> g_nextGeneration{1};

// Zero marks an empty slot and must never be handed out. When the counter wraps, fetch_add returns
// 0 once and the second call takes 1 instead.
uint32_t NextGeneration() {
  uint32_t g = g_nextGeneration.fetch_add(1, std::memory_order_relaxed);
  return g != 0 ? g : g_nextGeneration.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

// Defined here because the header only forward-declares TweenCore, and destroying the slots'
// unique_ptrs needs the complete type.
Tweens::Tweens() = default;

// Teardown kills nothing loudly: no callback runs into an engine that is going away.
Tweens::~Tweens() = default;

Tweens* Tweens::Current() {
  Engine* e = Engine::TryGet();
  return e ? &e->tweens() : nullptr;
}

// Takes ownership and lists the tween as a root; even one bound for a sequence starts out as a
// root and leaves the list through Nest. Growing slots_ moves the Slot objects but not the tweens,
// so TweenCore pointers stay valid while Slot references do not.
uint32_t Tweens::Register(std::unique_ptr<TweenCore> tween) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[index];
  s.generation = NextGeneration();
  tween->slot = index;
  tween->generation = s.generation;
  s.tween = std::move(tween);
  roots_.push_back(index);
  return index;
}

TweenHandle Tweens::Adopt(std::unique_ptr<TweenCore> tween) {
  uint32_t index = Register(std::move(tween));
  return TweenHandle(index, slots_[index].generation);
}

Sequence Tweens::AdoptSequence(std::unique_ptr<SequenceCore> sequence) {
  uint32_t index = Register(std::move(sequence));
  return Sequence(index, slots_[index].generation);
}

// Resolves a handle, or gives null once it is stale. If slot 3 was freed at generation 7 and
// reused at 9, a handle (3, 7) no longer matches. A killed tween is hidden at once, even while its
// memory waits for Flush.
TweenCore* Tweens::Find(uint32_t slot, uint32_t generation) const {
  if (generation == 0 || slot >= slots_.size()) return nullptr;
  const Slot& s = slots_[slot];
  if (s.generation != generation || !s.tween || s.tween->killed) return nullptr;
  return s.tween.get();
}

void Tweens::Step(float deltaTime, float unscaledDeltaTime) {
  // Keeps depth_ above zero for the whole pass, so roots_ can grow but not shrink and the indices
  // below stay valid.
  Busy busy(*this);
  // Tweens created by callbacks during this pass land beyond `count` and wait for the next.
  const size_t count = roots_.size();
  for (size_t i = 0; i < count; ++i) {
    TweenCore* t = slots_[roots_[i]].tween.get();
    // Killed and newly nested tweens stay in roots_ until the next Flush, so every walk over the
    // list has to skip them.
    if (!t || t->killed || t->parent) continue;
    if (t->paused || t->complete) {
      // Not moving, but it still dies with its targets rather than lingering.
      if (!t->LinkAlive() || !t->TargetsAlive()) MarkKilled(*t, false);
      continue;
    }
    double next = t->elapsed + (t->ignoreTimeScale ? unscaledDeltaTime : deltaTime);
    t->busy = true;
    bool alive = t->Goto(next);
    t->busy = false;
    // The tween could not go on, for instance because its target is gone, so it is dropped without
    // running onKill.
    if (!alive) {
      MarkKilled(*t, false);
    } else if (t->complete && !t->killed && t->autoKill) {
      MarkKilled(*t, true);
    }
  }
}

// If this is the outermost call, Busy flushes on return and frees the tween, so callers must not
// touch the reference afterwards.
void Tweens::Kill(TweenCore& tween, bool complete) {
  if (tween.killed) return;
  if (tween.parent) {
    Log::Warning("Tweens: a tween inside a sequence lives and dies with its sequence");
    return;
  }
  Busy busy(*this);
  // The jump to the end is skipped for an endless tween, which has none, and for a busy one, whose
  // Goto is still on the stack and must not be entered again.
  if (complete && !tween.Endless() && !tween.complete && !tween.busy) {
    tween.busy = true;
    bool alive = tween.Goto(tween.Span());
    tween.busy = false;
    if (!alive) {
      MarkKilled(tween, false);
      return;
    }
  }
  MarkKilled(tween, true);
}

// Jumps to the end and then treats the tween as Step would on a natural finish: autoKill decides
// whether it is freed or kept.
void Tweens::Complete(TweenCore& tween) {
  if (tween.parent) {
    Log::Warning("Tweens: a tween inside a sequence is completed by its sequence");
    return;
  }
  if (tween.busy) {
    Log::Warning("Tweens: Complete from inside the tween's own callback is ignored");
    return;
  }
  if (tween.Endless()) return;
  Busy busy(*this);
  tween.busy = true;
  bool alive = tween.Goto(tween.Span());
  tween.busy = false;
  if (!alive) {
    MarkKilled(tween, false);
  } else if (tween.complete && !tween.killed && tween.autoKill) {
    MarkKilled(tween, true);
  }
}

void Tweens::Restart(TweenCore& tween) {
  if (tween.parent) {
    Log::Warning("Tweens: a tween inside a sequence is restarted by its sequence");
    return;
  }
  if (tween.busy) {
    Log::Warning("Tweens: Restart from inside the tween's own callback is ignored");
    return;
  }
  Busy busy(*this);
  if (!tween.Rewind()) {
    MarkKilled(tween, false);
    return;
  }
  // A paused tween plays again after a restart.
  tween.paused = false;
}

bool Tweens::Nest(SequenceCore& sequence, TweenCore& tween, double start) {
  auto refuse = [](const char* why) {
    Log::Warning(std::string("Sequence: ") + why);
    return false;
  };
  // A sequence is only laid out as a root (see Sequence), so the only cycle is itself.
  if (sequence.started || sequence.elapsed > 0)
    return refuse("it has already started playing; lay it out before its first step");
  if (&tween == &sequence) return refuse("a sequence cannot contain itself");
  if (tween.parent) return refuse("the tween is already in a sequence");
  if (tween.started || tween.elapsed > 0) return refuse("the tween has already started playing");
  // Must come before Span is read below, because the sequence needs a finite length for its item.
  if (tween.Endless()) {
    Log::Warning("Sequence: an endless tween plays once inside a sequence");
    tween.loops = 1;
  }
  // The slot still owns the tween; the sequence only gets a pointer. Setting parent is what makes
  // the runner's walks skip it from now on.
  tween.parent = &sequence;
  sequence.Add({start, tween.Span(), &tween, {}});
  rootsDirty_ = true;
  return true;
}

void Tweens::MarkKilled(TweenCore& tween, bool notify) {
  if (tween.killed) return;
  // Set before any callback, so an onKill that kills the same tween again returns at once and does
  // not queue the slot twice.
  tween.killed = true;
  if (SequenceCore* s = tween.AsSequence())
    for (const auto& item : s->items())
      if (item.tween) MarkKilled(*item.tween, notify);
  if (notify) tween.Fire(tween.onKill);
  // Only roots are queued; nested tweens are freed by FreeSlot along with their sequence.
  if (!tween.parent) {
    dead_.push_back(tween.slot);
    rootsDirty_ = true;
  }
}

int32_t Tweens::Kill(TweenId id, bool complete) {
  if (!id) return 0;
  // Holds back frees until the walk ends. Tweens started by an onKill land beyond count and are
  // spared, even with the same id.
  Busy busy(*this);
  int32_t n = 0;
  const size_t count = roots_.size();
  for (size_t i = 0; i < count; ++i) {
    TweenCore* t = slots_[roots_[i]].tween.get();
    if (!t || t->killed || t->parent || !(t->id == id)) continue;
    Kill(*t, complete);
    ++n;
  }
  return n;
}

int32_t Tweens::KillAll(bool complete) {
  Busy busy(*this);
  int32_t n = 0;
  const size_t count = roots_.size();
  for (size_t i = 0; i < count; ++i) {
    TweenCore* t = slots_[roots_[i]].tween.get();
    if (!t || t->killed || t->parent) continue;
    Kill(*t, complete);
    ++n;
  }
  return n;
}

// Runs no callbacks, so it needs no Busy. An empty id matches nothing and returns 0.
int32_t Tweens::Pause(TweenId id) {
  int32_t n = 0;
  for (uint32_t s : roots_) {
    TweenCore* t = slots_[s].tween.get();
    if (!t || t->killed || t->parent || !id || !(t->id == id)) continue;
    t->paused = true;
    ++n;
  }
  return n;
}

int32_t Tweens::Play(TweenId id) {
  int32_t n = 0;
  for (uint32_t s : roots_) {
    TweenCore* t = slots_[s].tween.get();
    if (!t || t->killed || t->parent || !id || !(t->id == id)) continue;
    t->paused = false;
    ++n;
  }
  return n;
}

// A finished tween with autoKill off still counts, since it stays live until killed.
bool Tweens::IsTweening(TweenId id) const {
  if (!id) return false;
  for (uint32_t s : roots_) {
    const TweenCore* t = slots_[s].tween.get();
    if (t && !t->killed && !t->parent && t->id == id) return true;
  }
  return false;
}

size_t Tweens::activeCount() const {
  size_t n = 0;
  for (uint32_t s : roots_) {
    const TweenCore* t = slots_[s].tween.get();
    if (t && !t->killed && !t->parent) ++n;
  }
  return n;
}

void Tweens::Flush() {
  if (depth_ > 0) return;
  // Freeing runs the destructors of captured state, which may reach back in here.
  ++depth_;
  // Repeats because a destructor may kill or nest more tweens. The raised depth_ keeps those calls
  // from flushing recursively and leaves the work to this loop.
  while (rootsDirty_ || !dead_.empty()) {
    if (rootsDirty_) {
      rootsDirty_ = false;
      // Runs before the slots are freed: a destructor may register a new tween in a freed slot,
      // and a stale entry would then list that slot twice.
      std::erase_if(roots_, [this](uint32_t s) {
        const TweenCore* t = slots_[s].tween.get();
        return !t || t->killed || t->parent;
      });
    }
    // Moved out so that tweens killed during the frees go into a fresh list rather than the one
    // being iterated.
    std::vector<uint32_t> dead = std::move(dead_);
    dead_.clear();
    for (uint32_t s : dead) FreeSlot(s);
  }
  --depth_;
}

void Tweens::FreeSlot(uint32_t slot) {
  // The tween is taken out and the slot reset first, so the bookkeeping is already consistent when
  // captured state is destroyed and calls back in.
  std::unique_ptr<TweenCore> tween = std::move(slots_[slot].tween);
  slots_[slot].generation = 0;
  free_.push_back(slot);
  if (!tween) return;
  if (SequenceCore* s = tween->AsSequence())
    for (const auto& item : s->items())
      if (item.tween) FreeSlot(item.tween->slot);
}

}  // namespace engine
