// TriggerRelay: forwards the trigger contacts of its object's colliders to delegates, so a
// ship can handle the contacts of its eating and searchlight zones (sub-objects) in its own
// component.
#pragma once

#include "engine/core/component.h"
#include "framework/event/action.h"

namespace engine {
class Collider;
class SceneObject;
}  // namespace engine

class TriggerRelay : public engine::Component {
 public:
  using TriggerAction = OrvBasic::Common::Action<engine::Collider&>;

  // The engine has no 2-D contacts; kept so the relay offers what the zones are built against.
  TriggerAction Enter2DAction;
  TriggerAction EnterAction;
  TriggerAction StayAction;
  TriggerAction ExitAction;

  // The relay on `obj`, added when it has none.
  static TriggerRelay* Add(engine::SceneObject& obj);

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void OnDestroy() override;
};
