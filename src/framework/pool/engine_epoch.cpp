// EngineEpoch: a registry token per engine run.
#include "framework/pool/engine_epoch.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace OrvBasic::Common {

namespace {
struct EpochToken final : engine::Object {};
}  // namespace

EngineEpoch::EngineEpoch() : token_(std::make_unique<EpochToken>()) {}
EngineEpoch::~EngineEpoch() = default;
EngineEpoch::EngineEpoch(EngineEpoch&&) noexcept = default;
EngineEpoch& EngineEpoch::operator=(EngineEpoch&&) noexcept = default;

bool EngineEpoch::IsCurrent() const {
  if (!token_) return false;
  // Made without an engine: the id names nothing, and the stamp holds until one starts.
  if (!token_->id()) return engine::Engine::TryGet() == nullptr;
  return engine::ResolveObject(token_->id()) == token_.get();
}

}  // namespace OrvBasic::Common
