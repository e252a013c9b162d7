// Number displays drawn with digit sprites: UINumBase (the value), UINumber (a fixed row of
// digit slots from the template, aligned right with optional leading zeros, or left) and
// UINumberX (slots laid out by spacing, made on demand). Both draw negative values as 0, and
// setting the value they already show does nothing.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
}

namespace OrvBasic::UI {

class NumFont;

class UINumBase : public engine::Component {
 public:
  virtual int64_t Value() const { return value_; }
  virtual void Value(int64_t value) { value_ = value; }

  // The decimal digits of `num`, most significant first; 0 (and anything below) gives {0}.
  static std::vector<int32_t> splitNum(int64_t num);

 private:
  int64_t value_ = 0;
};

class UINumber : public UINumBase {
 public:
  enum class AlignType : int32_t { rihgt = 0, left = 1 };

  AlignType align = AlignType::rihgt;
  engine::Ref<NumFont> font;
  std::vector<engine::Ref<engine::Image>> numbers;  // one image per digit slot, in order
  bool showZreo = false;                            // right-aligned: pad free slots with zeros

  int64_t Value() const override { return _value; }
  void Value(int64_t value) override;

 private:
  void Draw();

  // The smallest value, so that the first assignment always draws.
  int64_t _value = std::numeric_limits<int64_t>::min();
};

class UINumberX : public UINumBase {
 public:
  enum class AlignType : int32_t { rihgt = 0, center = 1, left = 2 };

  AlignType align = AlignType::rihgt;
  engine::Ref<NumFont> font;
  float space = 0;  // distance between digit centres

  int64_t Value() const override { return _value; }
  void Value(int64_t value) override;

  // The digit slots so far (null where a child had no image).
  const std::vector<engine::Ref<engine::Image>>& slots() const { return numbers; }

 private:
  void Draw();
  // The x of digit `p` of `d`.
  float SlotX(size_t p, size_t d) const;

  std::vector<engine::Ref<engine::Image>> numbers;
  bool inited = false;
  int64_t _value = std::numeric_limits<int64_t>::min();
};

}  // namespace OrvBasic::UI
