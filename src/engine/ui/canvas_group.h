// CanvasGroup: fades and gates a whole subtree. Alpha multiplies down the tree; a group that
// does not block raycasts lets the pointer through everything under it, and one that is not
// interactable turns off every selectable under it. ignoreParentGroups starts afresh here.
#pragma once

#include "engine/core/component.h"

namespace engine {

class CanvasGroup : public Component {
 public:
  CanvasGroup() = default;
  CanvasGroup(const CanvasGroup&) = default;

  float alpha() const { return alpha_; }
  // Clamped to [0, 1]; NaN reads as 0.
  void alpha(float value);
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void blocksRaycasts(bool value) { blocksRaycasts_ = value; }
  bool interactable() const { return interactable_; }
  void interactable(bool value) { interactable_ = value; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void ignoreParentGroups(bool value) { ignoreParentGroups_ = value; }

  // What the groups from `object` up to the root allow, enabled groups only.
  struct Effect {
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool interactable = true;
  };
  static Effect EffectAt(const SceneObject& object);

 private:
  float alpha_ = 1.0f;
  bool blocksRaycasts_ = true;
  bool interactable_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine
