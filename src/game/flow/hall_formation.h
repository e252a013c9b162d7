// HallFormation: the hall shows the player's ship standing still with its first children, and
// the flying formation (points jittered around the host, headings following the last small
// moves) reads there as a clump. While the game is in the hall this lays the children out for
// the view in a tidy line abreast of the host, swept slightly back, all facing the host's
// heading. The line is for what is drawn only: the children's own poses are put back before
// any fixed step, update or late step of the game reads them, so the match starts from the
// same state either way.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/quaternion.h"
#include "engine/core/ref.h"
#include "engine/core/vector.h"

namespace engine {
class Transform;
}

class HallFormation final : public engine::Component {
 public:
  // Side and back spacing of the line, in world units.
  static constexpr float kSide = 0.95f;
  static constexpr float kBack = 0.25f;

  void FixedUpdate() override { Restore(); }
  void Update() override { Restore(); }
  void LateUpdate() override;
  void OnDisable() override { Restore(); }

  // The slot of child `index` in the host's space: pairs either side, each pair further out.
  static engine::Vector3 Slot(int index);

 private:
  struct Saved {
    engine::Ref<engine::Transform> transform;
    engine::Vector3 position;
    engine::Quaternion rotation;
  };
  void Restore();

  std::vector<Saved> saved_;
};
