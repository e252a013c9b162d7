// The tween recipes.
#include "framework/tween/tween_manager.h"

#include <memory>
#include <utility>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_ui.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/common/xdebug.h"

using engine::Sequence;
namespace Tween = engine::Tween;

namespace {
// Builds short animations as sequences whose appended steps run one after another and whose joined
// steps run alongside. The breathing recipes loop by calling themselves from their completion
// hook, so every round is a new sequence with the same id and the same arguments. Those hooks hold
// the target through a Ref and check it before going on, so a round is not started on a destroyed
// object.
constexpr uint32_t kTintChannel = 2147483648u;  // bit 31
const char* const kTintColor = "_TintColor";
}  // namespace

Sequence TweenManager::PlayKillInfoAnim(engine::Transform* transform, float time, float stayTime) {
  if (!transform) return {};
  // Flattened before the sequence is built, so the first step opens from y = 0 whatever the scale
  // was.
  transform->localScale({1, 0, 1});
  // With time 0.2 and stayTime 1 the whole takes 0.2 + 1 + 0.2 = 1.4 s.
  return Tween::NewSequence()
      .Append(Tween::ScaleY(transform, 1, time))
      .AppendInterval(stayTime)
      .Append(Tween::ScaleY(transform, 0, time));
}

Sequence TweenManager::PlayTipTextAnim(engine::Transform* transform, float time) {
  if (!transform) return {};
  Sequence seq = Tween::NewSequence();
  // Only a rectangle transform has an anchored position; with a plain one the sequence holds at
  // most the fade.
  if (auto* rect = dynamic_cast<engine::RectTransform*>(transform)) {
    // From y = 10 the text jumps to 60 and then glides to 160; the target is counted from the
    // raised position, not the original one.
    engine::Vector2 raised = rect->anchoredPosition() + engine::Vector2(0, 50);
    rect->anchoredPosition(raised);
    seq.Append(Tween::AnchoredPositionY(rect, raised.y + 100, time));
  }
  // Join rather than Append, so the fade runs during the rise instead of after it.
  if (auto* text = transform->gameObject().GetComponent<engine::Text>()) seq.Join(Tween::Fade(text, 0, time));
  return seq;
}

Sequence TweenManager::PlayTipTextAnimTwo(engine::Transform* transform, std::function<void()> tweenCallback) {
  if (!transform) return {};
  // The three steps add up to 0.1 + 0.3 + 0.8 = 1.2 s, which is when the callback runs.
  Sequence seq = Tween::NewSequence()
                     .Append(Tween::Scale(transform, 1.5f, 0.1f))
                     .Append(Tween::Scale(transform, 0.4f, 0.3f))
                     .Append(Tween::Scale(transform, 1.0f, 0.8f));
  // An empty std::function throws when called, so it is not hooked at all.
  if (tweenCallback) seq.OnComplete(std::move(tweenCallback));
  return seq;
}

Sequence TweenManager::PlayBreatheAnim(engine::Transform* transform, float bigFactor, float smallFactor, float time,
                                       bool isLoop) {
  // The two overloads order their arguments differently: the third is smallFactor here but the
  // growing time there.
  return PlayBreatheAnim(transform, bigFactor, time, smallFactor, time, isLoop);
}

Sequence TweenManager::PlayBreatheAnim(engine::Transform* transform, float bigFactor, float bTime, float smallFactor,
                                       float sTime, bool isLoop) {
  if (!transform) return {};
  Sequence seq = Tween::NewSequence()
                     .Append(Tween::Scale(transform, bigFactor, bTime))
                     .Append(Tween::Scale(transform, smallFactor, sTime))
                     .SetId(transform->id());
  if (isLoop)
    seq.OnComplete([target = engine::Ref<engine::Transform>(transform), bigFactor, bTime, smallFactor, sTime] {
      // The literal true keeps the loop going; this hook exists only when isLoop was set.
      if (engine::Transform* t = target.Get()) PlayBreatheAnim(t, bigFactor, bTime, smallFactor, sTime, true);
    });
  return seq;
}

Sequence TweenManager::PlayBreatheColor(engine::SpriteRenderer* render, float alphaOrgin, float alphaAim,
                                        float timeAim, float timeOrgin, engine::TweenId ID) {
  if (!render) return {};
  // The first fade starts from the sprite's present alpha; alphaOrgin is not applied up front and
  // is first reached when the round ends.
  return Tween::NewSequence()
      .Append(Tween::Fade(render, alphaAim, timeAim))
      .Append(Tween::Fade(render, alphaOrgin, timeOrgin))
      .SetId(ID)
      .OnComplete([target = engine::Ref<engine::SpriteRenderer>(render), alphaOrgin, alphaAim, timeAim, timeOrgin, ID] {
        if (engine::SpriteRenderer* r = target.Get()) PlayBreatheColor(r, alphaOrgin, alphaAim, timeAim, timeOrgin, ID);
      });
}

Sequence TweenManager::PlayBreatheAlpha(engine::TrailRenderer* render, float alphaOrgin, float alphaAim,
                                        float timeAim, float timeOrgin, engine::TweenId ID) {
  if (!render) return {};
  const engine::MaterialPtr& material = render->material();
  // The material is tested first because HasProperty is called through it.
  if (!material || !material->HasProperty(kTintColor)) {
    XDebug::Log("No _TintColor", kTintChannel);
    return {};
  }
  // Only the alpha is replaced: (1, 0.8, 0.2, 0.9) is remembered as (1, 0.8, 0.2, 0.5). The value
  // is captured before the fades change the material.
  const engine::Color remembered = material->GetColor(kTintColor).WithAlpha(0.5f);
  return Tween::NewSequence()
      .Append(Tween::Fade(material, kTintColor, alphaAim, timeAim))
      .Append(Tween::Fade(material, kTintColor, alphaOrgin, timeOrgin))
      .SetId(ID)
      .SetLink(*render)  // the material may outlive the trail that breathes it
      .OnComplete([target = engine::Ref<engine::TrailRenderer>(render), alphaOrgin, alphaAim, timeAim, timeOrgin, ID] {
        // This goes through the whole recipe again, so the property check and the remembered
        // colour are renewed each round.
        if (engine::TrailRenderer* r = target.Get()) PlayBreatheAlpha(r, alphaOrgin, alphaAim, timeAim, timeOrgin, ID);
      })
      .OnKill([weak = std::weak_ptr<engine::Material>(material), remembered] {
        // The hook holds only a weak pointer, so it does not keep the material alive; if that is
        // gone, there is nothing to restore.
        if (auto m = weak.lock()) m->SetColor(kTintColor, remembered);
      });
}

Sequence TweenManager::PlayScaleBigSmall(engine::Transform* transform, float bigFactor, float smallFactor,
                                         float timeAim, float timeOrgin, engine::TweenId ID) {
  if (!transform) return {};
  // The same two steps as a breathe pulse, but without a restart, so the target is left at
  // smallFactor.
  return Tween::NewSequence()
      .Append(Tween::Scale(transform, bigFactor, timeAim))
      .Append(Tween::Scale(transform, smallFactor, timeOrgin))
      .SetId(ID);
}

Sequence TweenManager::PlayScaleBigSmallStay(engine::Transform* transform, float bigFactor, float smallFactor,
                                             float timeBig, float timeSmall, float StayTime, engine::TweenId ID) {
  // The stay is the whole sequence's start delay.
  return PlayScaleBigSmall(transform, bigFactor, smallFactor, timeBig, timeSmall, ID).SetDelay(StayTime);
}
