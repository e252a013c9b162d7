// UINumGun.
#include "ui/framework/ui_num_gun.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "ui/framework/ui_number.h"

namespace OrvBasic::UI {

namespace {
float Now() { return static_cast<float>(engine::Engine::Get().clock().time()); }
}  // namespace

void UINumGun::SetData(int32_t start, int32_t end, float time_) {
  startValue = start;
  endValue = end;
  if (time_ != -1.0f) time = time_;
  if (UINumBase* n = num.Get()) n->Value(start);
}

void UINumGun::GunDong() {
  endTime = Now() + time;
  open = true;
}

void UINumGun::Update() {
  if (!open) return;
  // A count without a duration (or a broken one) lands on its end at once.
  float a = time > 0 ? 1.0f - (endTime - Now()) / time : 1.0f;
  if (!(a < 1.0f)) {
    a = 1.0f;
    open = false;
  }
  a = std::clamp(a, 0.0f, 1.0f);
  const float value = static_cast<float>(startValue) + (static_cast<float>(endValue) - static_cast<float>(startValue)) * a;
  if (UINumBase* n = num.Get()) n->Value(static_cast<int64_t>(value));
}

}  // namespace OrvBasic::UI
