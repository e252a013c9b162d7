// HUDMgr: keeps UI elements over objects of the 3D scene. Each item names a scene target seen
// through one camera and a UI element drawn through another; every frame the element is put
// where the target appears, at the screen depth the element had when the item was added.
#pragma once

#include <map>
#include <string>

#include "engine/core/ref.h"
#include "framework/pool/mono_singletion.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace OrvBasic::UI {

class HUDMgr : public OrvBasic::Common::MonoSingletion<HUDMgr> {
 public:
  struct Item {
    std::string key;
    engine::Ref<engine::Camera> targetCamera;
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Camera> followCamera;
    engine::Ref<engine::Transform> follow;
    float followZ = 0;  // screen depth of `follow` through followCamera when the item was made
  };

  std::map<std::string, Item> itemDic;

  // Ignored when `key` is already there.
  void Add(const std::string& key, engine::Camera* tc, engine::Transform* tt, engine::Camera* fc, engine::Transform* ft);
  void Remove(const std::string& key);
  // Only for an existing key.
  void SetTarget(const std::string& key, engine::Transform* target);
  void Clear();

  // After the frame's updates, so targets have moved already.
  void LateUpdate() override;
};

}  // namespace OrvBasic::UI
