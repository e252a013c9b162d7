// NumFont.
#include "ui/framework/num_font.h"

namespace OrvBasic::UI {

// Maps a digit to its sprite field in one switch, which the reading, replacing and releasing
// methods share.
engine::SpritePtr* NumFont::Slot(int32_t num) {
  switch (num) {
    case 0: return &num_0;
    case 1: return &num_1;
    case 2: return &num_2;
    case 3: return &num_3;
    case 4: return &num_4;
    case 5: return &num_5;
    case 6: return &num_6;
    case 7: return &num_7;
    case 8: return &num_8;
    case 9: return &num_9;
    default: return nullptr;
  }
}

engine::SpritePtr NumFont::NumSprite(int32_t num) const {
  // Slot is not const, so the cast lets this reader share it; the sprite pointer is only copied.
  engine::SpritePtr* slot = const_cast<NumFont*>(this)->Slot(num);
  return slot ? *slot : nullptr;
}

void NumFont::SetSprite(std::string_view num, engine::SpritePtr sprite) {
  // This check keeps Slot from returning null, which the next line would dereference.
  if (num.size() != 1 || num[0] < '0' || num[0] > '9') return;
  *Slot(num[0] - '0') = std::move(sprite);
}

void NumFont::OnDestroy() {
  for (int32_t i = 0; i <= 9; ++i) Slot(i)->reset();
}

}  // namespace OrvBasic::UI
