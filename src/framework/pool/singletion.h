// Singletion<T>: the base of a plain process-wide object, made with T's default constructor on
// first access to Instance(), which then calls its Init().
//
//   class ScoreBook : public OrvBasic::Common::Singletion<ScoreBook> { ... };
//   ScoreBook::Instance().Add(3);
//
// The instance belongs to the engine run it was made in: the first access under a new engine
// (or after the last one stopped) replaces it with a fresh one, so runs never share state.
#pragma once

#include <memory>
#include <utility>

#include "framework/pool/engine_epoch.h"

namespace OrvBasic::Common {

template <class T>
class Singletion {
 public:
  virtual ~Singletion() = default;
  Singletion(const Singletion&) = delete;
  Singletion& operator=(const Singletion&) = delete;

  static T& Instance() {
    if (!m_instance || !m_epoch.IsCurrent()) {
      // The stale one goes once the fresh one is in place: its destructor may ask for Instance().
      std::unique_ptr<T> stale = std::move(m_instance);
      m_epoch = EngineEpoch();
      m_instance.reset(new T());
      stale.reset();
      // Stored first: an Init that reaches Instance() finds this instance, not a second one.
      m_instance->Init();
    }
    return *m_instance;
  }
  // True when an instance of the current run exists (Instance() would not make one).
  static bool HasInstance() { return m_instance && m_epoch.IsCurrent(); }

  virtual void Init() {}

 protected:
  Singletion() = default;

 private:
  inline static std::unique_ptr<T> m_instance;
  inline static EngineEpoch m_epoch;
};

}  // namespace OrvBasic::Common
