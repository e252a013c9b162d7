// UINumBase, UINumber and UINumberX.
#include "ui/framework/ui_number.h"

#include <algorithm>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "ui/framework/num_font.h"

namespace OrvBasic::UI {

namespace {
// Null when no font is set; the callers pass that null on, so the slot is still shown, just
// without a sprite.
engine::SpritePtr DigitSprite(const engine::Ref<NumFont>& font, int32_t digit) {
  NumFont* f = font.Get();
  return f ? f->NumSprite(digit) : nullptr;
}
}  // namespace

std::vector<int32_t> UINumBase::splitNum(int64_t num) {
  // Zero would skip the loop below and give an empty list, so it is answered here; negative
  // remainders are kept out as well.
  if (num <= 0) return {0};
  std::vector<int32_t> digits;
  // Digits come off lowest first: 305 gives 5, 0, 3, which the reverse turns into 3, 0, 5.
  for (; num > 0; num /= 10) digits.push_back(static_cast<int32_t>(num % 10));
  std::reverse(digits.begin(), digits.end());
  return digits;
}

void UINumber::Value(int64_t value) {
  if (value == _value) return;
  _value = value;
  Draw();
}

void UINumber::Draw() {
  const std::vector<int32_t> digits = splitNum(std::max<int64_t>(0, _value));
  const size_t slots = numbers.size();
  // Capped at the slot count, so the unsigned subtraction for `free` cannot wrap and no index runs
  // past either list.
  const size_t k = std::min(digits.size(), slots);
  auto show = [&](size_t slot, int32_t digit) {
    if (engine::Image* image = numbers[slot].Get()) {
      image->gameObject().SetActive(true);
      image->sprite(DigitSprite(font, digit));
    }
  };
  auto hide = [&](size_t slot) {
    if (engine::Image* image = numbers[slot].Get()) image->gameObject().SetActive(false);
  };
  if (align == AlignType::rihgt) {
    const size_t free = slots - k;
    // With five slots and the value 42, `free` is 3: slots 0 to 2 show zeros or are hidden, and
    // slots 3 and 4 take 4 and 2.
    for (size_t i = 0; i < free; ++i) showZreo ? show(i, 0) : hide(i);
    for (size_t i = 0; i < k; ++i) show(free + i, digits[i]);
  } else {
    for (size_t i = 0; i < slots; ++i) i < k ? show(i, digits[i]) : hide(i);
  }
}

void UINumberX::Value(int64_t value) {
  if (value == _value) return;
  _value = value;
  Draw();
}

// Three digits at space 30 get x -60, -30, 0 aligned right, -30, 0, 30 centred, and 0, 30, 60
// aligned left.
float UINumberX::SlotX(size_t p, size_t d) const {
  const auto fp = static_cast<float>(p), fd = static_cast<float>(d);
  switch (align) {
    case AlignType::rihgt: return space * (fp - (fd - 1));
    case AlignType::center: return space * (fp - (fd * 0.5f - 0.5f));
    case AlignType::left: return space * fp;
  }
  return 0;
}

void UINumberX::Draw() {
  // Children are adopted once, on the first draw; a child without an image still takes an entry,
  // so indexes match the child order.
  if (!inited) {
    inited = true;
    for (size_t i = 0; i < transform().childCount(); ++i)
      numbers.emplace_back(transform().GetChild(i)->gameObject().GetComponent<engine::Image>());
  }
  const std::vector<int32_t> digits = splitNum(std::max<int64_t>(0, _value));
  const size_t d = digits.size();
  for (size_t p = 0; p < d; ++p) {
    engine::Image* slot = p < numbers.size() ? numbers[p].Get() : nullptr;
    // Made on demand for an index past the list, or in place of an empty entry, so entry p keeps
    // drawing digit p.
    if (!slot) {
      engine::SceneObject* o = gameObject().scene().CreateObject<engine::RectTransform>(std::to_string(p), &transform());
      o->layer(gameObject().layer());
      o->transform().localScale(engine::Vector3::one());
      slot = o->AddComponent<engine::Image>();
      if (p < numbers.size()) {
        numbers[p] = slot;
      } else {
        numbers.emplace_back(slot);
      }
    }
    slot->enabled(true);
    slot->sprite(DigitSprite(font, digits[p]));
    slot->SetNativeSize();
    // After the native size: closing the anchors may shift a template slot's local position.
    slot->transform().localPosition({SlotX(p, d), 1, 1});
  }
  // Slots left from a longer number are switched off and kept: 42 after 1000 disables slots 2 and
  // 3.
  for (size_t p = d; p < numbers.size(); ++p)
    if (engine::Image* slot = numbers[p].Get()) slot->enabled(false);
}

}  // namespace OrvBasic::UI
