// Handles: each call resolves the tween through the current engine's runner and does nothing
// when it is gone.
#include "engine/tween/tween_handle.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/platform/log.h"
#include "engine/tween/tween_core.h"
#include "engine/tween/tweens.h"

namespace engine {

namespace {

// Negative, NaN and infinite times become 0, so no timeline is ever undefined.
double Seconds(float s) { return std::isfinite(s) && s > 0 ? s : 0.0; }

// Pause refuses nested tweens, so the outermost sequence's flag decides for everything inside it.
// A tween with no parent is its own root.
const TweenCore& RootOf(const TweenCore& t) {
  const TweenCore* r = &t;
  while (r->parent) r = r->parent;
  return *r;
}

}  // namespace

namespace detail {

// A non-null result implies there is a current runner, which is why the methods below use
// `Tweens::Current()` unchecked after resolving.
TweenCore* TweenHandleBase::Resolve() const {
  Tweens* runner = Tweens::Current();
  return runner ? runner->Find(slot_, generation_) : nullptr;
}

bool TweenHandleBase::IsActive() const { return Resolve() != nullptr; }

// A nested tween can be finished while its sequence still runs, so its own `complete` is checked
// as well as the root's state. One that its sequence has not reached yet counts as playing.
bool TweenHandleBase::IsPlaying() const {
  const TweenCore* t = Resolve();
  if (!t || t->complete) return false;
  const TweenCore& root = RootOf(*t);
  return !root.paused && !root.complete;
}

bool TweenHandleBase::IsComplete() const {
  const TweenCore* t = Resolve();
  return t && t->complete;
}

// With delay 0.5, duration 2 and elapsed 5, this gives 4.5 over all loops and 0.5 within the
// current one. The remainder would be 0 at the very end, so a complete tween reports its full
// duration, and zero durations return early because fmod by 0 is NaN.
float TweenHandleBase::Elapsed(bool includeLoops) const {
  const TweenCore* t = Resolve();
  if (!t) return 0;
  double played = std::max(0.0, t->elapsed - t->delay);
  if (includeLoops || t->duration <= 0) return static_cast<float>(played);
  if (t->complete) return t->duration;
  return static_cast<float>(std::fmod(played, static_cast<double>(t->duration)));
}

float TweenHandleBase::Duration(bool includeLoops) const {
  const TweenCore* t = Resolve();
  if (!t) return 0;
  if (!includeLoops) return t->duration;
  if (t->Endless()) return std::numeric_limits<float>::infinity();
  return t->duration * static_cast<float>(t->loops);
}

int32_t TweenHandleBase::CompletedLoops() const {
  const TweenCore* t = Resolve();
  if (!t) return 0;
  // The count is 64-bit and an endless tween can outgrow int32, so it is capped instead of
  // wrapping.
  return static_cast<int32_t>(std::min<int64_t>(t->completedLoops, std::numeric_limits<int32_t>::max()));
}

TweenId TweenHandleBase::id() const {
  const TweenCore* t = Resolve();
  return t ? t->id : TweenId{};
}

void TweenHandleBase::Pause() const {
  TweenCore* t = Resolve();
  if (!t) return;
  if (t->parent) {
    Log::Warning("Tween: a tween inside a sequence is paused with its sequence");
    return;
  }
  t->paused = true;
}

void TweenHandleBase::Play() const {
  TweenCore* t = Resolve();
  if (!t) return;
  if (t->parent) {
    Log::Warning("Tween: a tween inside a sequence is played by its sequence");
    return;
  }
  t->paused = false;
}

// A tween that completed but was kept is not playing, so this takes the Play branch, which clears
// `paused` but does not start it over.
void TweenHandleBase::TogglePause() const {
  if (IsPlaying()) Pause();
  else Play();
}

void TweenHandleBase::Restart() const {
  if (TweenCore* t = Resolve()) Tweens::Current()->Restart(*t);
}

void TweenHandleBase::Complete() const {
  if (TweenCore* t = Resolve()) Tweens::Current()->Complete(*t);
}

void TweenHandleBase::Kill(bool complete) const {
  if (TweenCore* t = Resolve()) Tweens::Current()->Kill(*t, complete);
}

void TweenHandleBase::ApplyEase(Ease ease) const {
  if (TweenCore* t = Resolve()) {
    t->ease = ease;
    // EaseAt prefers the curve, so one left in place would hide the new preset.
    t->curve.reset();
  }
}

void TweenHandleBase::ApplyEase(const AnimationCurve& curve) const {
  // The tween keeps its own copy, so the caller's curve may change or go away afterwards.
  if (TweenCore* t = Resolve()) t->curve = std::make_shared<const AnimationCurve>(curve);
}

void TweenHandleBase::ApplyLoops(int32_t loops, LoopType type) const {
  TweenCore* t = Resolve();
  if (!t) return;
  if (t->parent) {
    Log::Warning("Tween: loops of a tween already in a sequence cannot change");
    return;
  }
  // -5 becomes -1 and 0 becomes 1. Zero must not be stored: Goto would treat it as endless while
  // `Endless()` says it is not.
  t->loops = loops < 0 ? -1 : std::max(loops, 1);
  t->loopType = type;
}

void TweenHandleBase::ApplyDelay(float seconds) const {
  TweenCore* t = Resolve();
  if (!t) return;
  // `started` stays false during the delay, so `elapsed` is checked too: time already counted
  // against the old delay also locks it.
  if (t->parent || t->started || t->elapsed > 0) {
    Log::Warning("Tween: the delay of a tween that started or sits in a sequence cannot change");
    return;
  }
  t->delay = static_cast<float>(Seconds(seconds));
}

void TweenHandleBase::ApplyId(TweenId id) const {
  if (TweenCore* t = Resolve()) t->id = id;
}

void TweenHandleBase::ApplyLink(ObjectId owner) const {
  if (TweenCore* t = Resolve()) t->link = owner;
}

void TweenHandleBase::ApplyIgnoreTimeScale(bool ignore) const {
  if (TweenCore* t = Resolve()) t->ignoreTimeScale = ignore;
}

void TweenHandleBase::ApplyAutoKill(bool autoKill) const {
  if (TweenCore* t = Resolve()) t->autoKill = autoKill;
}

// Each hook holds one function: setting it again replaces the previous one, and an empty function
// clears it.
void TweenHandleBase::ApplyCallback(Hook hook, std::function<void()> callback) const {
  TweenCore* t = Resolve();
  if (!t) return;
  switch (hook) {
    case Hook::Start: t->onStart = std::move(callback); break;
    case Hook::Update: t->onUpdate = std::move(callback); break;
    case Hook::StepComplete: t->onStepComplete = std::move(callback); break;
    case Hook::Complete: t->onComplete = std::move(callback); break;
    case Hook::Kill: t->onKill = std::move(callback); break;
  }
  // Tells a Fire in progress to leave the hooks alone. Without it, a callback that installs its
  // own successor would be put back over it.
  ++t->callbackEpoch;
}

}  // namespace detail

namespace {

// The sequence behind a handle when it can still be laid out; null (with a warning) otherwise.
SequenceCore* Editable(TweenCore* t, const char* operation) {
  // A dead handle gives null without a log line; the warnings below are for live sequences that
  // can no longer change.
  SequenceCore* s = t ? t->AsSequence() : nullptr;
  if (!s) return nullptr;
  // A sequence waiting out its delay has not started, but its time is already running, so it is
  // refused as well.
  if (s->started || s->elapsed > 0) {
    Log::Warning(std::string("Sequence.") + operation + ": the sequence has already started playing");
    return nullptr;
  }
  // Its parent laid out its length when it was nested.
  if (s->parent) {
    Log::Warning(std::string("Sequence.") + operation + ": the sequence is inside another; lay it out first");
    return nullptr;
  }
  return s;
}

}  // namespace

bool Sequence::NestAt(const TweenHandle& tween, double start, const char* operation) const {
  SequenceCore* s = Editable(Resolve(), operation);
  if (!s) return false;
  TweenCore* child = tween.Resolve();
  if (!child) {
    Log::Warning(std::string("Sequence.") + operation + ": the tween is gone");
    return false;
  }
  if (!Tweens::Current()->Nest(*s, *child, start)) return false;
  // Set only after nesting succeeded, so a refused tween does not move the point where Join places
  // the next one.
  s->lastInsert = start;
  return true;
}

Sequence Sequence::Append(const TweenHandle& tween) const {
  // The end is read before nesting, which can extend it. Checking here as well as in NestAt still
  // logs one warning, since a refusal here skips NestAt.
  if (SequenceCore* s = Editable(Resolve(), "Append")) NestAt(tween, s->duration, "Append");
  return *this;
}

Sequence Sequence::Join(const TweenHandle& tween) const {
  // Intervals and callbacks leave `lastInsert` alone, so a Join after Append and AppendInterval
  // still starts with the appended tween. On an empty sequence it starts at 0.
  if (SequenceCore* s = Editable(Resolve(), "Join")) NestAt(tween, s->lastInsert, "Join");
  return *this;
}

Sequence Sequence::Insert(float seconds, const TweenHandle& tween) const {
  // Needs nothing from the sequence beforehand, so the check is left to NestAt.
  NestAt(tween, Seconds(seconds), "Insert");
  return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
  // An interval is no item, just a longer duration: 0.5 added to a 2 second sequence makes the
  // next Append start at 2.5. At the end it keeps the sequence running that much longer.
  if (SequenceCore* s = Editable(Resolve(), "AppendInterval"))
    s->duration = static_cast<float>(s->duration + Seconds(seconds));
  return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const {
  // The span is 0, so the duration stays as it is and the next Append starts at the same time. Add
  // keeps equal starts in order, so the callback runs before that tween is moved.
  if (SequenceCore* s = Editable(Resolve(), "AppendCallback")) s->Add({s->duration, 0, nullptr, std::move(callback)});
  return *this;
}

Sequence Sequence::InsertCallback(float seconds, std::function<void()> callback) const {
  // A time past the end extends the sequence: a callback at 3 makes a 2 second sequence last 3.
  if (SequenceCore* s = Editable(Resolve(), "InsertCallback")) s->Add({Seconds(seconds), 0, nullptr, std::move(callback)});
  return *this;
}

}  // namespace engine
