// ScrollRandomList: a list that moves its content a fixed step per cell, along one axis, and
// tells the subclass which cell it reached.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vector.h"

namespace engine {
class RectTransform;
}

namespace OrvBasic::UI {

class ScrollRandomList : public engine::Component {
 public:
  enum class AxisType : int32_t { H = 0, V = 1 };

  AxisType type = AxisType::H;
  float time = 0;  // seconds of a move
  engine::Vector2 CellSize;
  engine::Vector2 Spaceing;
  engine::Ref<engine::RectTransform> content;              // what moves
  std::vector<engine::Ref<engine::RectTransform>> Datas;  // the cells

  // Sizes the cells and lays them out diagonally, one spacing apart.
  virtual void Init();
  // Moves the content to cell `index`; SelectdToIndex(index) once it is there.
  void ScrollToIndex(int32_t index);
  virtual void SelectdToIndex(int32_t index) = 0;
};

}  // namespace OrvBasic::UI
