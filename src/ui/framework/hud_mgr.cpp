// HUDMgr.
#include "ui/framework/hud_mgr.h"

#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace OrvBasic::UI {

// Projects each target to the screen through its own camera, then back into the world through the
// element's camera. Add fixes the depth used for that second step, and LateUpdate repeats both
// steps for each complete item.
void HUDMgr::Add(const std::string& key, engine::Camera* tc, engine::Transform* tt, engine::Camera* fc,
                 engine::Transform* ft) {
  if (itemDic.contains(key)) return;
  Item item{key, tc, tt, fc, ft, 0.0f};
  if (fc && ft) item.followZ = fc->WorldToScreenPoint(ft->position()).z;
  itemDic.emplace(key, std::move(item));
}

void HUDMgr::Remove(const std::string& key) { itemDic.erase(key); }

void HUDMgr::SetTarget(const std::string& key, engine::Transform* target) {
  auto it = itemDic.find(key);
  if (it != itemDic.end()) it->second.target = target;
}

void HUDMgr::Clear() { itemDic.clear(); }

void HUDMgr::LateUpdate() {
  for (auto& [key, item] : itemDic) {
    engine::Camera* tc = item.targetCamera.Get();
    engine::Camera* fc = item.followCamera.Get();
    engine::Transform* target = item.target.Get();
    engine::Transform* follow = item.follow.Get();
    // An incomplete item is skipped but stays in the map, so SetTarget can still supply its target
    // later.
    if (!tc || !fc || !target || !follow) continue;
    engine::Vector3 screen = tc->WorldToScreenPoint(target->position());
    follow->position(fc->ScreenToWorldPoint({screen.x, screen.y, item.followZ}));
  }
}

}  // namespace OrvBasic::UI
