// GoodsGrid: slot placement, the drag plane and the pointer callbacks.
#include "services/config/goods_grid.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/pointer_event_data.h"
#include "framework/common/common_tool.h"

namespace OrvBasic::Common {

// The id is checked before the pointer is handed out, so a destroyed engine object is not touched.
// An item that is no engine object has an empty id; its pointer is returned unchecked and must
// stay valid while it is in the slot.
IGoosForGrid* GoodsGrid::Goods() const {
  if (goodsId_ && !engine::ResolveObject(goodsId_)) return nullptr;
  return _goods;
}

void GoodsGrid::Goods(IGoosForGrid* goods) {
  // Comparing with Goods() instead of _goods makes a destroyed item count as null. The previous
  // item is not told that it was replaced.
  if (goods == Goods()) return;
  _goods = goods;
  // The interface is not derived from engine::Object, so only a run-time cast can find an item
  // that is both. A null item also gives null here, which empties the id.
  auto* object = dynamic_cast<engine::Object*>(goods);
  goodsId_ = object ? object->id() : engine::ObjectId{};
  if (!goods) return;
  goods->SetPositionByGrid(SlotPosition());
  goods->SetGoodsGrid(this);
}

engine::Vector3 GoodsGrid::SlotPosition() const {
  const engine::Transform& t = transform();
  // A slot at (5, 1, 0) whose up axis is (0, 1, 0), with offset (0, 2, 0), places its item at (5,
  // 3, 0).
  return t.position() + t.right() * _centerOffest.x + t.up() * _centerOffest.y + t.forward() * _centerOffest.z;
}

engine::Vector3 GoodsGrid::Normal() {
  switch (_normalType) {
    case NormalType::Formard: _normal = transform().forward(); break;
    case NormalType::Up: _normal = transform().up(); break;
    case NormalType::Right: _normal = transform().right(); break;
  }
  return _normal;
}

engine::Vector3 GoodsGrid::TargetPosition(const engine::PointerEventData& e) {
  engine::Ray ray;
  if (engine::Camera* cam = e.pressEventCamera()) {
    ray = cam->ScreenPointToRay(e.position);
  } else {
    ray = engine::Ray({e.position.x, e.position.y, 0}, engine::Vector3::forward());
  }
  // The plane passes through SlotPosition, so the centre offset shifts it too.
  return CommonTool::PointOfLineAndPlane(ray.origin, ray.direction, Normal(), SlotPosition());
}

void GoodsGrid::OnBeginDrag(engine::PointerEventData& e) {
  IGoosForGrid* goods = Goods();
  if (!_drag || !goods) return;
  // The drag is latched here: OnDrag and OnEndDrag test this flag and not _drag, so switching
  // _drag off midway does not cut a running drag short.
  dragging_ = true;
  goods->OnBeginDrag(this);
  goods->SetPositionByGrid(TargetPosition(e));
}

void GoodsGrid::OnDrag(engine::PointerEventData& e) {
  if (!dragging_) return;
  if (IGoosForGrid* goods = Goods()) goods->SetPositionByGrid(TargetPosition(e));
}

void GoodsGrid::OnEndDrag(engine::PointerEventData& e) {
  if (!dragging_) return;
  // Cleared before the item is looked up, so an item destroyed during the drag does not leave the
  // slot dragging.
  dragging_ = false;
  IGoosForGrid* goods = Goods();
  if (!goods) return;
  GoodsGrid* target = nullptr;
  // The pointer may be over a child of a slot, so the search goes up through the parents. The
  // result can be this same slot.
  if (engine::SceneObject* under = e.pointerCurrentRaycast.gameObject.Get()) target = under->GetComponentInParent<GoodsGrid>();
  goods->OnEndDrag(this, target);
}

void GoodsGrid::OnPointerClick(engine::PointerEventData& e) {
  if (IGoosForGrid* goods = Goods()) goods->OnGridClick(e.dragging && _drag);
}

bool GoodsGrid::Same(const GoodsGrid* a, const GoodsGrid* b) {
  if (!a || !b) return !a && !b;
  return a->_bagtype == b->_bagtype && a->_id == b->_id;
}

}  // namespace OrvBasic::Common
