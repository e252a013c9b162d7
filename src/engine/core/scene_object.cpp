// SceneObject activity, layers and component attachment.
#include "engine/core/scene_object.h"

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/platform/log.h"
#include "engine/render/renderer.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name, std::unique_ptr<Transform> transform)
    : scene_(&scene), name_(std::move(name)), transform_(transform.get()) {
  transform_->owner_ = this;
  components_.push_back(std::move(transform));
  cloners_.push_back(nullptr);  // the transform is copied by value, never through a cloner
}

SceneObject::~SceneObject() = default;

void SceneObject::layer(int32_t value) {
  if (value < 0 || value > 31) {
    Log::Warning("layer " + std::to_string(value) + " of \"" + name_ + "\" is outside 0..31; kept " +
                 std::to_string(layer_));
    return;
  }
  if (layer_ == value) return;
  layer_ = value;
  // The physics world keeps each collider's layer beside its other settings, and each
  // renderer keeps its own copy for drawing.
  for (const auto& c : components_) {
    if (auto* collider = dynamic_cast<Collider*>(c.get())) collider->Changed();
    if (auto* renderer = dynamic_cast<Renderer*>(c.get())) renderer->layer_ = value;
  }
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshHierarchy();
}

void SceneObject::RefreshHierarchy() {
  bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Index loops and a snapshot of the children: callbacks may add components or move children.
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->RefreshActiveState(true);
  std::vector<Ref<SceneObject>> kids;
  kids.reserve(children_.size());
  for (auto& c : children_) kids.emplace_back(c.get());
  for (auto& k : kids) {
    SceneObject* child = k.Get();
    if (child && child->parent_ == this) child->RefreshHierarchy();
  }
}

void SceneObject::Attach(std::unique_ptr<Component> c, uint8_t phases, CloneFunction clone) {
  Component* raw = c.get();
  raw->owner_ = this;
  raw->phases_ = phases;
  if (phases & detail::kPhaseTrigger) ++triggerComponents_;
  components_.push_back(std::move(c));
  cloners_.push_back(clone);
  scene_->Register(raw);
  scene_->Wake(raw);
}

}  // namespace engine
