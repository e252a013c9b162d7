// TweenExtensions lookups.
#include "framework/tween/tween_extensions.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "framework/tween/game_tween_base.h"

// Looks tweens up through the transform's scene object; a null target is caught before that object
// is reached and gives null or an empty list.
GameTweenBase* TweenExtensions::GetTween(engine::Transform* target) {
  return target ? target->gameObject().GetComponent<GameTweenBase>() : nullptr;
}

std::vector<GameTweenBase*> TweenExtensions::GetTweens(engine::Transform* target) {
  return target ? target->gameObject().GetComponents<GameTweenBase>() : std::vector<GameTweenBase*>{};
}
