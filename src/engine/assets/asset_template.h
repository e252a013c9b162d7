// AssetTemplate: a loaded template (the prepared record of one asset key), and AssetInstance,
// the hidden component on every object made from one that keeps its template loaded.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"

namespace engine {

class Scene;
class SceneObject;
class Transform;

// Creates the object tree of an asset under `parent` (null: at the scene root) and returns its
// root. It runs inside a Scene::BuildScope, so the components it adds wake after it returns.
using TemplateBuilder = std::function<SceneObject*(Scene& scene, Transform* parent)>;

class AssetTemplate {
 public:
  AssetTemplate(std::string key, TemplateBuilder builder) : key_(std::move(key)), builder_(std::move(builder)) {}
  AssetTemplate(const AssetTemplate&) = delete;

  const std::string& key() const { return key_; }
  // Instances made from this template that have not been freed yet.
  int32_t liveInstances() const { return liveInstances_; }

 private:
  friend class Assets;
  friend class AssetInstance;

  std::string key_;
  TemplateBuilder builder_;
  // Counted by the instances themselves, so the count stays right whichever of the template,
  // the instances or the asset service goes first.
  mutable int32_t liveInstances_ = 0;
};

// Holds its template while the instance lives: release is tied to the destruction of the
// object. A copy of an instance (Scene::Instantiate of a live one) is an instance too.
class AssetInstance final : public Component {
 public:
  explicit AssetInstance(std::shared_ptr<const AssetTemplate> source) : source_(std::move(source)) {
    ++source_->liveInstances_;
  }
  AssetInstance(const AssetInstance& other) : Component(other), source_(other.source_) {
    ++source_->liveInstances_;
  }
  ~AssetInstance() override { --source_->liveInstances_; }

  const std::string& key() const { return source_->key(); }
  const std::shared_ptr<const AssetTemplate>& source() const { return source_; }

 private:
  std::shared_ptr<const AssetTemplate> source_;  // never null
};

}  // namespace engine
