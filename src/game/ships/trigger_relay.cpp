// TriggerRelay: the contact forwarding.
#include "game/ships/trigger_relay.h"

#include "engine/core/scene_object.h"

// Passes each of the three trigger callbacks to its own delegate, while Add gives an object one
// shared relay by returning an existing component before creating one.
TriggerRelay* TriggerRelay::Add(engine::SceneObject& obj) {
  if (TriggerRelay* relay = obj.GetComponent<TriggerRelay>()) return relay;
  return obj.AddComponent<TriggerRelay>();
}

void TriggerRelay::OnTriggerEnter(engine::Collider& other) { EnterAction.Invoke(other); }
void TriggerRelay::OnTriggerStay(engine::Collider& other) { StayAction.Invoke(other); }
void TriggerRelay::OnTriggerExit(engine::Collider& other) { ExitAction.Invoke(other); }

// Empties the delegates so the relay keeps no subscribers once destroyed.
void TriggerRelay::OnDestroy() {
  Enter2DAction = nullptr;
  EnterAction = nullptr;
  StayAction = nullptr;
  ExitAction = nullptr;
}
