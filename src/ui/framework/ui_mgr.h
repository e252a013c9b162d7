// UIMgr: opens, finds and closes the game's screens. A screen is an object template loaded by
// its asset key and placed under the UI canvas in the layer node of its UIType; every open
// screen has a unique 64-bit id. Closing destroys a screen, or hides it so the next opening of
// the same key reuses it. One manager lives for the whole run (the entry component owns it).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_type.h"

namespace engine {
class Assets;
class Camera;
class Canvas;
class RectTransform;
class Transform;
}  // namespace engine

namespace OrvBasic::UI {

class UIMgr {
 public:
  using LoadCallback = std::function<void(engine::SceneObject*)>;

  // Finds the scene's "Canvas" (logging "UIRoot not found" when there is none), matches the
  // canvas scaler to the height on screens wider than 16:9, and builds the layer nodes under
  // the canvas's "Main" child.
  explicit UIMgr(engine::Assets& assets);
  ~UIMgr();
  UIMgr(const UIMgr&) = delete;
  UIMgr& operator=(const UIMgr&) = delete;

  engine::Camera* UICamera() const;
  engine::RectTransform* CanvasTrans() const;
  engine::Canvas* Canvas() const;

  // The layer node of `type`, or null when it has none.
  engine::Transform* GetUIParent(UIType type) const;
  // Advances the id counter: one more than the last id, wrapping to 0 before the largest
  // 64-bit value; ids still held by an open screen are passed over.
  int64_t GetNextGUID();

  // Opens a screen now. With `onlyOne` an open screen of the key is shown again as it is;
  // otherwise (or when none is open) a hidden one of the key is reused with a new id; otherwise
  // a new one is made. Null when the template cannot be loaded.
  engine::SceneObject* CreateUIByPath(const std::string& uiPath, bool onlyOne);
  // The same, answering the screen's component as a T (null when it is not one).
  template <class T>
  T* CreateUIByPath(const std::string& uiPath, bool onlyOne) {
    engine::SceneObject* o = CreateUIByPath(uiPath, onlyOne);
    return o ? dynamic_cast<T*>(o->GetComponent<UIBase>()) : nullptr;
  }

  // Opens a screen with an asynchronous load and calls `act` with it once it exists: at once
  // when an open or hidden screen serves, otherwise when the load completes (with null when
  // it loaded nothing). Openings of one key while its load runs share that load.
  void CreateUIByPathAsync(const std::string& uiPath, LoadCallback act, bool onlyOne) {
    CreateUIByPathAsyncEx(uiPath, std::move(act), onlyOne);
  }
  template <class T>
  void CreateUIByPathAsync(const std::string& uiPath, std::function<void(T*)> act, bool onlyOne) {
    if (!act) {
      CreateUIByPathAsyncEx(uiPath, nullptr, onlyOne);
      return;
    }
    CreateUIByPathAsyncEx(
        uiPath,
        [act = std::move(act)](engine::SceneObject* o) { act(o ? dynamic_cast<T*>(o->GetComponent<UIBase>()) : nullptr); },
        onlyOne);
  }
  void CreateUIByPathAsyncEx(const std::string& uiPath, LoadCallback act, bool onlyOne);

  // The first open screen (in opening order) made from `uiPath`, skipping destroyed ones.
  UIBase* GetUIByPath(const std::string& uiPath) const;
  // Closes the open screen `uiGUID`: OnClose, then destroyed (CloseType 0, or `force`) or hidden
  // for reuse (CloseType 1). An id that is not open does nothing.
  void Close(int64_t uiGUID, bool force);
  void CloseAll(bool force);

  // Puts `uiRect` under `parent` at scale 1 and anchored position zero; with `matchParent`
  // its offsets become zero as well.
  static void SetUIParent(engine::RectTransform* uiRect, engine::Transform* parent, bool matchParent);

  // --- Inspection ---------------------------------------------------------------------------
  // The last id handed out (0 at start); settable so a long run can be reproduced.
  int64_t lastGUID() const { return m_nextGUID; }
  void lastGUID(int64_t value) { m_nextGUID = value; }
  // Open screens, destroyed ones included until they are closed.
  size_t openCount() const { return m_UIOpening.size(); }
  // Hidden screens of `uiPath` waiting for reuse.
  size_t hiddenCount(const std::string& uiPath) const;
  bool isLoading(const std::string& uiPath) const;
  // Lets a screen reach its manager without outliving it.
  std::weak_ptr<UIMgr*> liveToken() const { return token_; }
  // The component the screens serve (the game's entry object), handed in by the one that owns
  // this manager; screens reach their game through it. Null until set and once it is gone.
  void Host(engine::Component* host) { host_ = host; }
  engine::Component* Host() const { return host_.Get(); }

 private:
  void BuildLayers();
  // The screen an opening can use without loading, already registered and shown; or null.
  UIBase* Reuse(const std::string& uiPath, bool onlyOne);
  // Takes `instance` into the open screens under a new id, in its layer.
  UIBase* Register(engine::SceneObject* instance);
  void FinishAsyncLoad(const std::string& uiPath, engine::SceneObject* instance);
  // Where a fresh instance is made: under the layers' root, so it wakes inside the canvas.
  engine::Transform* InstantiateParent() const;
  UIBase* FindOpen(int64_t id) const;

  engine::Ref<engine::Component> host_;
  engine::Ref<engine::Camera> UICamera_;
  engine::Ref<engine::RectTransform> CanvasTrans_;
  engine::Ref<engine::Canvas> Canvas_;
  engine::Ref<engine::Transform> layersRoot_;
  std::map<UIType, engine::Ref<engine::Transform>> m_UIParentCache;
  // In opening order, as the screens are walked in that order.
  std::vector<std::pair<int64_t, engine::Ref<UIBase>>> m_UIOpening;
  // Most recently hidden last.
  std::map<std::string, std::vector<engine::Ref<UIBase>>> m_UIClose;
  int64_t m_nextGUID = 0;
  engine::Assets& assets;
  std::map<std::string, std::vector<LoadCallback>> loadActionDic_;
  std::map<std::string, bool> loadStateDic_;
  std::shared_ptr<UIMgr*> token_;
};

}  // namespace OrvBasic::UI
