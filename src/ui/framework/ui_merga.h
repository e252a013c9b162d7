// The drag-and-merge grid: UIMergaItemBase<DataType> is one grid cell holding an item of some
// level; dragging it onto a cell of the same level merges the two into the next level, onto a
// cell of another level swaps them. UIMergaMgr<DataType> owns the cells and the levels' data.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"

namespace OrvBasic::UI {

// Runs drag and merge with two templates that refer to each other. During a drag, OnDrag records
// the pointer and casts a ray that keeps the target cell in RaycastItem; OnEndDrag then swaps with
// that cell or merges into it. The manager, reached through HostUpgradle, supplies the level
// limit, follows the highest level and swaps its list entries when two cells trade places. What
// the player sees of a level is left to the Apply hooks of the concrete grid.
template <class DataType>
class UIMergaMgr;

template <class DataType>
class UIMergaItemBase : public engine::Component,
                        public engine::BeginDragHandler,
                        public engine::DragHandler,
                        public engine::EndDragHandler {
 public:
  engine::Ref<UIMergaMgr<DataType>> HostUpgradle;
  int32_t Index = -1;                // the item's level, -1 when empty
  engine::Ref<engine::Image> MoveImg;  // follows the finger during a drag
  engine::Ref<engine::Image> SelfImg;  // the item's own image

  bool IsEmpty() const { return isEmpty; }
  void IsEmpty(bool value) {
    isEmpty = value;
    if (engine::Image* self = SelfImg.Get()) self->enabled(!value);
    // Both values clear the level, so code that fills a cell must set Index after this call, as
    // AddItem does.
    Index = -1;
  }

  void AddItem(int32_t index, const DataType& data) {
    IsEmpty(false);
    Index = index;
    ApplyItemView(index, data);
    // Looked up at the first item and kept; FingerPosition uses plain screen pixels as long as
    // either is missing.
    if (!canvasRect || !canvasScaler) {
      if (engine::SceneObject* canvas = engine::Engine::Get().scene().Find("Canvas")) {
        canvasRect = dynamic_cast<engine::RectTransform*>(&canvas->transform());
        canvasScaler = canvas->GetComponent<engine::CanvasScaler>();
      }
    }
  }

  // One level up; the manager's highest level follows.
  void UpgradleSuccess() {
    ++Index;
    // With the highest level at 3, a cell going from 3 to 4 raises it to 4, while one going from 1
    // to 2 leaves it alone.
    if (UIMergaMgr<DataType>* host = HostUpgradle.Get(); host && Index >= host->CurrentIndex())
      host->CurrentIndex(Index);
    ApplyItemMergeSuccessView(static_cast<int32_t>(transform().GetSiblingIndex()));
  }

  // The cell under the pointer, by a physics ray from the main camera onto the cells' colliders
  // (objects named "GridItem..."); no hit forgets the last one.
  void RayCastUpgradle() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    engine::RaycastHit hit;
    if (!engine::Engine::Get().physics().Raycast(cam->ScreenPointToRay(pointer_), hit)) {
      RaycastItem = nullptr;
      return;
    }
    engine::SceneObject& o = hit.collider->gameObject();
    // A hit on an object with another name leaves RaycastItem as it was.
    if (std::string_view(o.name()).starts_with("GridItem")) RaycastItem = o.GetComponent<UIMergaItemBase>();
  }

  void OnBeginDrag(engine::PointerEventData&) override {
    if (isEmpty) return;
    if (engine::Image* move = MoveImg.Get()) {
      engine::Image* self = SelfImg.Get();
      move->sprite(self ? self->sprite() : nullptr);
      move->gameObject().SetActive(true);
    }
    ApplyItemOnBeginDrag();
  }

  void OnDrag(engine::PointerEventData& e) override {
    if (isEmpty) return;
    // Stored before the ray is cast, because RayCastUpgradle aims at pointer_.
    pointer_ = e.position;
    if (engine::Image* move = MoveImg.Get()) {
      move->transform().localScale({1.1f, 1.1f, 1.1f});
      move->transform().localPosition(FingerPosition(e.position));
    }
    RayCastUpgradle();
  }

  void OnEndDrag(engine::PointerEventData&) override {
    if (isEmpty) return;
    ApplyItemOnDraged();
    if (engine::Image* move = MoveImg.Get()) move->gameObject().SetActive(false);
    UIMergaItemBase* other = RaycastItem.Get();
    // Cleared at once, so that a next drag which ends without an OnDrag finds no leftover target.
    RaycastItem = nullptr;
    if (!other || other == this) return;
    UIMergaMgr<DataType>* host = HostUpgradle.Get();
    // An empty target has Index -1, so a level 2 item dropped on it takes the swap branch and
    // simply moves there. Level 2 on level 2 makes the target 3 and empties this cell, unless
    // MaxIndex is 2 or lower, when nothing happens.
    if (other->Index != Index) {
      SwapPlaces(*other);
    } else if (host && Index < host->MaxIndex) {
      other->UpgradleSuccess();
      IsEmpty(true);
    }
  }

  // Hooks of the concrete grid, in slot order.
  virtual void ApplyItemView(int32_t index, const DataType& data) = 0;
  virtual void ApplyItemMergeSuccessView(int32_t gridIndex) = 0;
  virtual void ApplyItemOnBeginDrag() = 0;
  // Runs at the end of each drag of a filled cell, before the target is examined, so it can't tell
  // whether a merge or swap follows.
  virtual void ApplyItemOnDraged() = 0;
  // After a swap both cells get this call, each with its new sibling index.
  virtual void OnGridIndexChanged(int32_t gridIndex) = 0;

 private:
  engine::Vector3 FingerPosition(engine::Vector2 pointer) const {
    engine::Engine& e = engine::Engine::Get();
    const engine::Vector2 screen{static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight())};
    engine::CanvasScaler* scaler = canvasScaler.Get();
    engine::RectTransform* canvas = canvasRect.Get();
    if (!scaler || !canvas || scaler->screenMatchMode() != engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight ||
        screen.x <= 0 || screen.y <= 0) {
      // Without a usable scaler the result is the pixel offset from the screen's centre.
      const engine::Vector2 p = pointer - screen * 0.5f;
      return {p.x, p.y, 0};
    }
    const engine::Vector2 size = canvas->rect().size();
    const engine::Vector2 ref = scaler->referenceResolution();
    // Scales the pointer from screen to canvas units, then takes off half the reference
    // resolution. On a 1920 by 1080 screen with canvas and reference both 1280 by 720, pointer
    // (1440, 540) becomes (960 - 640, 360 - 360) = (320, 0).
    return {pointer.x * size.x / screen.x - ref.x * 0.5f, pointer.y * size.y / screen.y - ref.y * 0.5f, 0};
  }

  void SwapPlaces(UIMergaItemBase& other) {
    engine::Transform& a = transform();
    engine::Transform& b = other.transform();
    const engine::Vector3 pa = a.localPosition(), pb = b.localPosition();
    a.localPosition(pb);
    b.localPosition(pa);
    // Both indexes are read before either is set, since moving one cell can shift the other. With
    // a at 1 and b at 3 under one parent, setting a to 3 slides b to 2, and the saved 1 still puts
    // b in the right place.
    const size_t ia = a.GetSiblingIndex(), ib = b.GetSiblingIndex();
    a.SetSiblingIndex(ib);
    b.SetSiblingIndex(ia);
    // The old sibling indexes serve as list positions, so mergaItems has to be kept in sibling
    // order.
    if (UIMergaMgr<DataType>* host = HostUpgradle.Get())
      host->ExchangeIndexFromDataList(static_cast<int32_t>(ia), static_cast<int32_t>(ib));
    OnGridIndexChanged(static_cast<int32_t>(a.GetSiblingIndex()));
    other.OnGridIndexChanged(static_cast<int32_t>(b.GetSiblingIndex()));
  }

  bool isEmpty = false;
  engine::Ref<UIMergaItemBase> RaycastItem;
  engine::Ref<engine::RectTransform> canvasRect;
  engine::Ref<engine::CanvasScaler> canvasScaler;
  engine::Vector2 pointer_;
};

template <class DataType>
class UIMergaMgr : public engine::Component {
 public:
  // The highest level reached.
  virtual int32_t CurrentIndex() const { return currentIndex_; }
  // UpgradleSuccess also calls this when the level reached equals the current highest, so an
  // override must not take each call as a new record.
  virtual void CurrentIndex(int32_t value) { currentIndex_ = value; }
  // Two items merge only while their level is below this.
  int32_t MaxIndex = 0;
  std::vector<DataType> mergeDatas;

  virtual void InitMergaGrids(const std::vector<DataType>& dataTypes) = 0;

  // Swaps two cells of the list when both are in it and differ.
  void ExchangeIndexFromDataList(int32_t index, int32_t otherIndex) {
    const auto n = static_cast<int32_t>(mergaItems.size());
    if (index == otherIndex || index < 0 || otherIndex < 0 || index >= n || otherIndex >= n) return;
    std::swap(mergaItems[index], mergaItems[otherIndex]);
  }

 protected:
  std::vector<engine::Ref<UIMergaItemBase<DataType>>> mergaItems;

 private:
  int32_t currentIndex_ = 0;
};

}  // namespace OrvBasic::UI
