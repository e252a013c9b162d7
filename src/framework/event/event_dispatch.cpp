// EventDispatch: the one Dispatcher of the process and the run it currently belongs to.
#include "framework/event/event_dispatch.h"

#include "framework/pool/engine_epoch.h"

namespace EventDispatchSync {

namespace {

struct Bus {
  Dispatcher dispatcher;
  OrvBasic::Common::EngineEpoch run;  // the engine run the receivers belong to
};

Bus& TheBus() {
  static Bus bus;
  return bus;
}

}  // namespace

Dispatcher& EventDispatch::mDispatcher() {
  Bus& bus = TheBus();
  if (!bus.run.IsCurrent()) {
    bus.dispatcher.Clear();
    bus.run = OrvBasic::Common::EngineEpoch();
  }
  return bus.dispatcher;
}

}  // namespace EventDispatchSync
