// NumFont: the ten digit sprites a number display draws with.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/component.h"
#include "engine/ui/sprite.h"

namespace OrvBasic::UI {

class NumFont : public engine::Component {
 public:
  engine::SpritePtr num_0, num_1, num_2, num_3, num_4, num_5, num_6, num_7, num_8, num_9;

  // The sprite of digit 0 to 9; null for anything else.
  engine::SpritePtr NumSprite(int32_t num) const;
  // Replaces the sprite of the digit named by "0" to "9"; other strings are ignored.
  void SetSprite(std::string_view num, engine::SpritePtr sprite);

  void OnDestroy() override;

 private:
  engine::SpritePtr* Slot(int32_t num);
};

}  // namespace OrvBasic::UI
