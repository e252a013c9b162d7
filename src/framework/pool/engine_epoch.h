// EngineEpoch: remembers which engine run something was made in, so process-wide singletons
// can start afresh when a new engine runs (tests build several engines in one process, and a
// reused engine address must not pass for the old run).
#pragma once

#include <memory>

namespace engine {
class Object;
}

namespace OrvBasic::Common {

class EngineEpoch {
 public:
  // Stamps the engine running now, or "no engine" when none is.
  EngineEpoch();
  ~EngineEpoch();
  EngineEpoch(EngineEpoch&&) noexcept;
  EngineEpoch& operator=(EngineEpoch&&) noexcept;

  // True while the engine that was running at the stamp is still the one running (or, for a
  // stamp made without an engine, while still none runs).
  bool IsCurrent() const;

 private:
  // An object registered with the stamped engine: its id carries a process-wide serial, so it
  // resolves in that engine's registry only, and never in a later one.
  std::unique_ptr<engine::Object> token_;
};

}  // namespace OrvBasic::Common
