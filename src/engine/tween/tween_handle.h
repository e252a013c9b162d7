// Handles to tweens: TweenHandle and Sequence are small copyable values that resolve to the
// live tween or to nothing, like a weak reference, and carry the fluent settings:
//
//   Tween::Scale(&transform, 1.2f, 0.2f).SetEase(Ease::OutQuad).SetLoops(-1, LoopType::Yoyo);
//
// Every operation on a handle whose tween is gone does nothing (queries read as inactive).
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/object.h"
#include "engine/tween/ease.h"

namespace engine {

class AnimationCurve;
class TweenCore;
class Tweens;
class Sequence;

// How a looping tween repeats: from the start again, back and forth, or continuing from where
// the last loop ended (each loop adds the whole change once more).
enum class LoopType : uint8_t { Restart, Yoyo, Incremental };

// What a tween is tagged with for Tweens::Kill and friends: a number or an object's id. A number
// never matches an object's id, even when the bits agree.
struct TweenId {
  enum class Kind : uint8_t { None, Number, Object };

  TweenId() = default;
  TweenId(int64_t number) : kind(Kind::Number), value(number) {}  // NOLINT: ids read naturally as numbers
  TweenId(ObjectId object)  // NOLINT: and as an object's id
      : kind(object ? Kind::Object : Kind::None),
        value(object ? static_cast<int64_t>((static_cast<uint64_t>(object.index) << 32) | object.serial) : 0) {}

  explicit operator bool() const { return kind != Kind::None; }
  bool operator==(const TweenId&) const = default;

  Kind kind = Kind::None;
  int64_t value = 0;
};

namespace detail {

// Queries and controls shared by both handle types.
class TweenHandleBase {
 public:
  // Alive: not killed, not completed-and-gone, its targets not destroyed (as of the last step).
  bool IsActive() const;
  // Active, not paused and not complete (a tween waiting out its delay is playing).
  bool IsPlaying() const;
  bool IsComplete() const;
  // Seconds played, delay excluded; with includeLoops false, within the current loop only.
  float Elapsed(bool includeLoops = true) const;
  // Seconds of one loop, or of all loops (infinite for endless loops); delay excluded.
  float Duration(bool includeLoops = true) const;
  int32_t CompletedLoops() const;
  TweenId id() const;

  // A tween nested in a sequence is played by the sequence: these do nothing on it.
  void Pause() const;
  void Play() const;
  // Resumes playing forward (tweens here only ever play forward): the same as Play.
  void PlayForward() const { Play(); }
  void TogglePause() const;
  // Back to the start values and playing, delay included; start values are not captured again.
  void Restart() const;
  // Jumps to the end, runs the completion callbacks and (auto-kill) kills it. Endless loops
  // have no end: nothing happens.
  void Complete() const;
  // With `complete` the tween first jumps to its end as Complete does. OnKill runs either way.
  void Kill(bool complete = false) const;

  explicit operator bool() const { return IsActive(); }
  bool operator==(const TweenHandleBase& o) const { return slot_ == o.slot_ && generation_ == o.generation_; }

 protected:
  TweenHandleBase() = default;
  TweenHandleBase(uint32_t slot, uint32_t generation) : slot_(slot), generation_(generation) {}
  TweenCore* Resolve() const;

  void ApplyEase(Ease ease) const;
  void ApplyEase(const AnimationCurve& curve) const;
  void ApplyLoops(int32_t loops, LoopType type) const;
  void ApplyDelay(float seconds) const;
  void ApplyId(TweenId id) const;
  void ApplyLink(ObjectId owner) const;
  void ApplyIgnoreTimeScale(bool ignore) const;
  void ApplyAutoKill(bool autoKill) const;
  enum class Hook : uint8_t { Start, Update, StepComplete, Complete, Kill };
  void ApplyCallback(Hook hook, std::function<void()> callback) const;

  uint32_t slot_ = 0;
  uint32_t generation_ = 0;  // 0 never names a tween

  friend class engine::Tweens;
  friend class engine::Sequence;
};

// The fluent settings; each returns the handle so calls chain.
template <class Self>
class TweenSettings : public TweenHandleBase {
 public:
  // Preset easing; the default is OutQuad for tweens and Linear for sequences.
  Self SetEase(Ease ease) const { ApplyEase(ease); return self(); }
  // Easing by a curve (copied), its last key's time standing for the end.
  Self SetEase(const AnimationCurve& curve) const { ApplyEase(curve); return self(); }
  // `loops` plays in all; -1 is endless and 0 counts as 1. Inside a sequence an endless tween
  // plays once. Ignored on a tween already nested in a sequence (its length is laid out).
  Self SetLoops(int32_t loops, LoopType type = LoopType::Restart) const { ApplyLoops(loops, type); return self(); }
  // Seconds before the first loop starts and start values are taken; ignored once started or
  // nested.
  Self SetDelay(float seconds) const { ApplyDelay(seconds); return self(); }
  Self SetId(TweenId id) const { ApplyId(id); return self(); }
  // Ties the tween's life to an object besides its targets: it dies silently with it. Value
  // tweens whose getter and setter capture a component should link to it.
  Self SetLink(const Object& owner) const { ApplyLink(owner.id()); return self(); }
  // Steps by unscaled frame time (menus while the game is paused).
  Self SetIgnoreTimeScale(bool ignore = true) const { ApplyIgnoreTimeScale(ignore); return self(); }
  // On by default: a completed tween is killed. Off, it stays (complete) until killed, and
  // Restart can play it again.
  Self SetAutoKill(bool autoKill) const { ApplyAutoKill(autoKill); return self(); }

  // Callbacks. OnStart runs once, when the delay is over and the start values are taken;
  // OnUpdate after every step that moved it; OnStepComplete when a loop ends; OnComplete at the
  // end; OnKill when it is killed or auto-killed after completing. A tween whose target is
  // destroyed dies without any of them.
  Self OnStart(std::function<void()> f) const { ApplyCallback(Hook::Start, std::move(f)); return self(); }
  Self OnUpdate(std::function<void()> f) const { ApplyCallback(Hook::Update, std::move(f)); return self(); }
  Self OnStepComplete(std::function<void()> f) const { ApplyCallback(Hook::StepComplete, std::move(f)); return self(); }
  Self OnComplete(std::function<void()> f) const { ApplyCallback(Hook::Complete, std::move(f)); return self(); }
  Self OnKill(std::function<void()> f) const { ApplyCallback(Hook::Kill, std::move(f)); return self(); }

 protected:
  using TweenHandleBase::TweenHandleBase;
  TweenSettings() = default;
  explicit TweenSettings(const TweenHandleBase& other) : TweenHandleBase(other) {}

 private:
  Self self() const { return static_cast<const Self&>(*this); }
};

}  // namespace detail

class TweenHandle final : public detail::TweenSettings<TweenHandle> {
 public:
  TweenHandle() = default;
  // Any handle, a Sequence's included, converts to a plain one.
  TweenHandle(const detail::TweenHandleBase& other)  // NOLINT: a Sequence is a tween
      : TweenSettings(other) {}

 private:
  using TweenSettings::TweenSettings;
  friend class Tweens;
};

// A timeline of tweens and callbacks played as one tween. It is laid out before it first steps
// (and before it is itself nested): adding to it afterwards, or adding a tween that has already
// stepped or is nested elsewhere, is refused with a warning.
class Sequence final : public detail::TweenSettings<Sequence> {
 public:
  Sequence() = default;

  // At the current end of the sequence.
  Sequence Append(const TweenHandle& tween) const;
  // At the start of the last tween appended, joined or inserted: it runs with the previous one.
  Sequence Join(const TweenHandle& tween) const;
  // At `seconds` from the start of the sequence.
  Sequence Insert(float seconds, const TweenHandle& tween) const;
  Sequence AppendInterval(float seconds) const;
  Sequence AppendCallback(std::function<void()> callback) const;
  Sequence InsertCallback(float seconds, std::function<void()> callback) const;

 private:
  using TweenSettings::TweenSettings;
  bool NestAt(const TweenHandle& tween, double start, const char* operation) const;
  friend class Tweens;
};

}  // namespace engine
