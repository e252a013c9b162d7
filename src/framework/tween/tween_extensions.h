// TweenExtensions: the GameTweenBase components on a transform's object.
#pragma once

#include <vector>

namespace engine {
class Transform;
}
class GameTweenBase;

class TweenExtensions {
 public:
  // The first GameTweenBase on the object, or null (also for a null target).
  static GameTweenBase* GetTween(engine::Transform* target);
  // Every GameTweenBase on the object, in component order.
  static std::vector<GameTweenBase*> GetTweens(engine::Transform* target);
};
