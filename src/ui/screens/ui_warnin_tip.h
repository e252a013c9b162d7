// UIWarninTip: a warning banner. Two bars sweep open, the message types itself in, and the
// warning sign breathes for as long as the banner is up.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_handle.h"

namespace engine {
class Scene;
class SceneObject;
class Text;
class Transform;
}  // namespace engine

class UIWarninTip final : public engine::Component {
 public:
  UIWarninTip() = default;
  UIWarninTip(const UIWarninTip&) = default;

  engine::Ref<engine::Text> tipText;
  engine::Ref<engine::Transform> white;
  engine::Ref<engine::Transform> red;
  engine::Ref<engine::Transform> warning;

  // Plays the banner for `text` and answers its sequence (the sign's pulse loops on its own,
  // tagged with the sign's id).
  engine::Sequence PlayAnim(const std::string& text);
};

// The banner object: a white bar, a red bar over it, the text and a warning sign.
engine::SceneObject* BuildUIWarninTip(engine::Scene& scene, engine::Transform* parent);
