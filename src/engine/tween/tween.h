// Tween: the factories of the tweening package. Each makes a tween of one target that starts
// playing in the next tween step, takes its start value when its delay is over, and dies
// silently when its target is destroyed. A null target makes no tween (an empty handle and a
// warning). Durations are seconds of scaled game time; negative or NaN ones count as 0.
//
//   Tween::Scale(&t, 1.2f, 0.2f).SetEase(Ease::OutQuad).SetLoops(-1, LoopType::Yoyo);
//   Tween::NewSequence().Append(Tween::Move(&t, target, 1)).AppendCallback([] { ... });
//
// UI shortcuts (rect transforms, graphics, canvas groups) are in tween_ui.h.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/color.h"
#include "engine/core/vector.h"
#include "engine/render/material.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_handle.h"
#include "engine/tween/tweens.h"

namespace engine {

class Transform;
class SpriteRenderer;
class Camera;

namespace Tween {

// Local scale, whole, uniform, or one axis (the others are left as they are).
TweenHandle Scale(Transform* target, Vector3 to, float duration);
TweenHandle Scale(Transform* target, float uniform, float duration);
TweenHandle ScaleX(Transform* target, float to, float duration);
TweenHandle ScaleY(Transform* target, float to, float duration);
TweenHandle ScaleZ(Transform* target, float to, float duration);

// World and local position.
TweenHandle Move(Transform* target, Vector3 to, float duration);
TweenHandle LocalMove(Transform* target, Vector3 to, float duration);

// World or local rotation to the given Euler angles, the shortest way round.
TweenHandle Rotate(Transform* target, Vector3 eulerTo, float duration);
TweenHandle LocalRotate(Transform* target, Vector3 eulerTo, float duration);
// Turns by `eulerBy` about the object's own axes; turns of more than 360 degrees spin round.
TweenHandle RotateBy(Transform* target, Vector3 eulerBy, float duration);

// A sprite renderer's whole colour, or its alpha alone.
TweenHandle Tint(SpriteRenderer* target, Color to, float duration);
TweenHandle Fade(SpriteRenderer* target, float alpha, float duration);

// A colour property of a material ("_TintColor"), whole or its alpha alone. The tween holds
// the material weakly: it dies when the material does.
TweenHandle Tint(const MaterialPtr& material, std::string property, Color to, float duration);
TweenHandle Fade(const MaterialPtr& material, std::string property, float alpha, float duration);

// A camera's vertical field of view, in degrees.
TweenHandle FieldOfView(Camera* target, float to, float duration);

// The value types a plain-value tween can carry.
template <class V>
concept Tweenable = std::is_same_v<V, float> || std::is_same_v<V, int32_t> || std::is_same_v<V, int64_t> ||
                    std::is_same_v<V, Vector2> || std::is_same_v<V, Vector3> || std::is_same_v<V, Color>;

// A plain value behind a getter and a setter; the end value's type picks the kind (integers
// round to the nearest). Nothing watches what the functions capture: link the tween to their
// owner with SetLink so that it dies with it.
//   Tween::To<int64_t>([this] { return gold; }, [this](int64_t v) { gold = v; }, total, 0.8f).SetLink(*this);
template <Tweenable V>
TweenHandle To(std::type_identity_t<std::function<V()>> getter, std::type_identity_t<std::function<void(V)>> setter,
               V to, float duration);

// An empty sequence, playing from the next step; lay it out before then.
Sequence NewSequence();

}  // namespace Tween

}  // namespace engine
