// HallFormation: the hall's line of children, laid out for the view and put back after it.
#include "game/flow/hall_formation.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/flow/game_logic.h"
#include "game/flow/game_main.h"
#include "game/ships/skyhull_child.h"
#include "game/ships/skyhull_player.h"

// Integer division pairs the children: indexes 0 and 1 are row 1 at x -0.95 and 0.95, z -0.25;
// indexes 2 and 3 are row 2 at x -1.9 and 1.9, z -0.5.
engine::Vector3 HallFormation::Slot(int index) {
  const int row = index / 2 + 1;
  const float side = index % 2 == 0 ? -1.0f : 1.0f;
  return {side * kSide * static_cast<float>(row), 0.0f, -kBack * static_cast<float>(row)};
}

void HallFormation::Restore() {
  for (const Saved& s : saved_) {
    if (engine::Transform* t = s.transform.Get()) {
      t->position(s.position);
      t->rotation(s.rotation);
    }
  }
  saved_.clear();
}

void HallFormation::LateUpdate() {
  // Must come before any pose is saved, or a line still in place would be stored as the children's
  // own poses.
  Restore();
  GameMain* main = GameMain::Ins();
  if (main == nullptr || main->GameStatus() != SBGameStatus::GameStatus::Hall) return;
  ::GameLogic* logic = main->GameLogic();
  SkyhullPlayer* host = logic ? logic->Player.Get() : nullptr;
  if (host == nullptr) return;
  const engine::Transform& ht = host->transform();
  int index = 0;
  for (const engine::Ref<SkyhullChild>& ref : host->skyhullChildrenList) {
    SkyhullChild* child = ref.Get();
    // A skipped child does not advance `index`, so the line has no gap.
    if (child == nullptr) continue;
    engine::Transform& t = child->transform();
    // Saved before the two writes below, which overwrite the pose.
    saved_.push_back({&t, t.position(), t.rotation()});
    t.position(ht.TransformPoint(Slot(index++)));
    t.rotation(ht.rotation());
  }
}
