// UIKillInfo: the kill-feed banner of the play screen, "killer <kill icon> victim" in the two
// ships' colours, unfolding, staying a moment and folding away.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/data/skyhull_config.h"

namespace engine {
class Scene;
class SceneObject;
class Text;
class Transform;
}  // namespace engine

class UIKillInfo final : public engine::Component {
 public:
  UIKillInfo() = default;
  UIKillInfo(const UIKillInfo&) = default;

  engine::Ref<engine::Text> infoText;  // rich text; icon "0" is the kill mark

  // Shows `killInfo`, unfolding over `time`, folding after `stayTime`; the banner deactivates
  // itself once folded.
  void Init(const KillInfo& killInfo, float time, float stayTime);

  // "<color=#RRGGBB>name</color>".
  static std::string ColoredName(engine::Color color, const std::string& name);
};

// The banner object (a dark strip with the rich text), inactive until a kill is shown.
engine::SceneObject* BuildUIKillInfo(engine::Scene& scene, engine::Transform* parent);
