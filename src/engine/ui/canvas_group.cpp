// Canvas group values and their effect through the parents.
#include "engine/ui/canvas_group.h"

#include <cmath>

#include "engine/core/mathf.h"
#include "engine/core/scene_object.h"

namespace engine {

void CanvasGroup::alpha(float value) { alpha_ = std::isnan(value) ? 0.0f : Mathf::Clamp01(value); }

CanvasGroup::Effect CanvasGroup::EffectAt(const SceneObject& object) {
  Effect e;
  for (const SceneObject* o = &object; o; o = o->parent()) {
    bool stop = false;
    // Selectables ask every frame: walk the components in place rather than collect them.
    for (const auto& c : o->components()) {
      auto* g = dynamic_cast<const CanvasGroup*>(c.get());
      if (!g || !g->enabled() || g->destroying()) continue;
      e.alpha *= g->alpha_;
      e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts_;
      e.interactable = e.interactable && g->interactable_;
      stop = stop || g->ignoreParentGroups_;
    }
    if (stop) break;
  }
  return e;
}

}  // namespace engine
