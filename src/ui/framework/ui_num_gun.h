// UINumGun: counts a number display from one value to another over a time, linearly, in the
// frame step (scaled game time).
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace OrvBasic::UI {

class UINumBase;

class UINumGun : public engine::Component {
 public:
  engine::Ref<UINumBase> num;
  float time = 0;  // seconds the count takes
  int32_t startValue = 0;
  int32_t endValue = 0;

  // Stores the values (`time` -1 keeps the previous time) and shows `start`.
  void SetData(int32_t start, int32_t end, float time);
  // Starts counting from now.
  void GunDong();
  bool counting() const { return open; }

  void Update() override;

 private:
  float endTime = 0;
  bool open = false;
};

}  // namespace OrvBasic::UI
