// GoodsGrid: a drag-and-drop slot of a bag or board. It holds one item (IGoosForGrid), places
// it at the slot, and moves it with the pointer across the slot's plane while it is dragged.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/vector.h"
#include "engine/ui/event_handlers.h"

namespace engine {
class PointerEventData;
}

namespace OrvBasic::Common {

class GoodsGrid;

// What a slot holds.
class IGoosForGrid {
 public:
  virtual ~IGoosForGrid() = default;
  virtual void SetPositionByGrid(engine::Vector3 pos) = 0;
  virtual void SetGoodsGrid(GoodsGrid* gg) = 0;
  virtual void OnGridClick(bool draging) = 0;
  virtual void OnBeginDrag(GoodsGrid* grid) = 0;
  // `target`: the slot under the pointer where the drag ended, or null.
  virtual void OnEndDrag(GoodsGrid* self, GoodsGrid* target) = 0;
};

class GoodsGrid : public engine::Component,
                  public engine::BeginDragHandler,
                  public engine::DragHandler,
                  public engine::EndDragHandler,
                  public engine::PointerClickHandler {
 public:
  // Which of the slot's own axes is the normal of the plane items are dragged on.
  enum class NormalType : int32_t { Formard = 0, Up = 1, Right = 2 };

  // The item in the slot, or null; an item that is an engine object reads as null once it is
  // destroyed. Setting a different item places it at the slot and tells it its slot.
  IGoosForGrid* Goods() const;
  void Goods(IGoosForGrid* goods);
  bool Drag() const { return _drag; }
  void Drag(bool value) { _drag = value; }
  int32_t Id() const { return _id; }
  void Id(int32_t value) { _id = value; }
  int32_t BagType() const { return _bagtype; }
  void BagType(int32_t value) { _bagtype = value; }
  NormalType normalType() const { return _normalType; }
  void normalType(NormalType value) { _normalType = value; }
  // x along the slot's right axis, y along its up axis, z along its forward axis.
  engine::Vector3 centerOffest() const { return _centerOffest; }
  void centerOffest(engine::Vector3 value) { _centerOffest = value; }

  // Where an item sits: the slot's position plus the centre offset on the slot's axes.
  engine::Vector3 SlotPosition() const;
  // The normal of the drag plane; for a normal type outside the enumeration, the last one.
  engine::Vector3 Normal();
  // Where the ray from the pressing camera through the pointer meets the drag plane. With no
  // camera (an overlay canvas) the ray runs straight into the screen.
  engine::Vector3 TargetPosition(const engine::PointerEventData& e);

  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
  void OnPointerClick(engine::PointerEventData& e) override;

  // Both slots exist with equal BagType and Id, or both are absent.
  static bool Same(const GoodsGrid* a, const GoodsGrid* b);
  friend bool operator==(const GoodsGrid& a, const GoodsGrid& b) { return Same(&a, &b); }

 private:
  IGoosForGrid* _goods = nullptr;
  engine::ObjectId goodsId_;  // set when the item is an engine object
  bool _drag = true;
  bool dragging_ = false;
  int32_t _id = 0;
  int32_t _bagtype = 0;
  NormalType _normalType = NormalType::Formard;
  engine::Vector3 _centerOffest;
  engine::Vector3 _normal;  // the last normal answered
};

}  // namespace OrvBasic::Common
