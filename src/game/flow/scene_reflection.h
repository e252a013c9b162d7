// SceneReflection: the lookup of named scene objects ("MCam", "TMCam", "Cam", "UICam",
// "Canvas"). The designer list reflectObject is set by the scene builder; Init builds the
// dictionary the game reads through Get<T>.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

class SceneReflection final : public engine::Component {
 public:
  struct ReflectObject {
    std::string key;
    engine::Ref<engine::SceneObject> sceneObject;
  };

  std::vector<ReflectObject> reflectObject;
  std::unordered_map<std::string, engine::Ref<engine::SceneObject>> reflectObjectDic;

  // Builds reflectObjectDic from reflectObject. A duplicate key is a configuration error:
  // logged, and the first entry is kept.
  void Init();

  // The component T of the object registered under `key`; null when the key is not registered,
  // the object is gone or has no T. Get<engine::Transform> answers the object's transform.
  template <class T>
  T* Get(const std::string& key) const {
    engine::SceneObject* object = Find(key);
    if (object == nullptr) return nullptr;
    if constexpr (std::is_base_of_v<engine::Transform, T>) {
      return dynamic_cast<T*>(&object->transform());
    } else {
      return object->GetComponent<T>();
    }
  }
  engine::SceneObject* Find(const std::string& key) const;
};
