// UIMgr: layers, ids, the reuse cache, and the synchronous and asynchronous openings.
#include "ui/framework/ui_mgr.h"

#include <algorithm>
#include <limits>

#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_root.h"

namespace OrvBasic::UI {

namespace {
// Wider than this (16:9) the reference layout would overflow the height, so match the height.
constexpr float kWideAspect = 1.7777778f;
// Local z of the first layer; with the step below, the layers get 200, 100, 0, -100 and so on in
// the order of kAllUITypes.
constexpr float kFirstLayerDepth = 200.0f;
constexpr float kLayerDepthStep = 100.0f;
}  // namespace

// Finds the scene's canvas and builds the layers under it. Without an object named "Canvas" it
// stops early: no layer exists, and the canvas and camera accessors return null. token_ holds this
// object's address; pending loads keep only a weak pointer to it, which expires with the manager.
UIMgr::UIMgr(engine::Assets& assets_) : assets(assets_), token_(std::make_shared<UIMgr*>(this)) {
  engine::Engine& e = engine::Engine::Get();
  engine::SceneObject* canvasObject = e.scene().Find("Canvas");
  if (!canvasObject) {
    engine::Log::Error("UIRoot not found");
    return;
  }
  CanvasTrans_ = dynamic_cast<engine::RectTransform*>(&canvasObject->transform());
  Canvas_ = canvasObject->GetComponent<engine::Canvas>();
  UICamera_ = engine::Camera::main();

  const float width = static_cast<float>(e.screenWidth());
  const float height = static_cast<float>(e.screenHeight());
  // A 2400 by 1080 screen gives about 2.22 and matches the height; 1920 by 1080 is not above the
  // limit and keeps the scaler's own setting. The height is tested first to avoid dividing by
  // zero.
  if (height > 0 && width / height > kWideAspect) {
    if (auto* scaler = canvasObject->GetComponent<engine::CanvasScaler>()) scaler->matchWidthOrHeight(1.0f);
  }
  BuildLayers();
}

UIMgr::~UIMgr() = default;

engine::Camera* UIMgr::UICamera() const { return UICamera_.Get(); }
engine::RectTransform* UIMgr::CanvasTrans() const { return CanvasTrans_.Get(); }
engine::Canvas* UIMgr::Canvas() const { return Canvas_.Get(); }

void UIMgr::BuildLayers() {
  engine::Transform* canvas = CanvasTrans_.Get();
  if (!canvas) return;
  engine::Transform* main = canvas->Find("Main");
  if (!main) {
    // The layers still get made, so screens open, only not where the scene expects them.
    engine::Log::Error("UIRoot has no \"Main\" child; the layers go under the canvas");
    main = canvas;
  }
  // Also the first parent of new instances, until Register moves them to their layer.
  layersRoot_ = main;
  engine::Scene& scene = engine::Engine::Get().scene();
  float depth = kFirstLayerDepth;
  for (UIType type : kAllUITypes) {
    engine::SceneObject* node = scene.CreateObject<engine::RectTransform>(UITypeName(type), main);
    node->layer(engine::kUILayer);
    auto& rect = static_cast<engine::RectTransform&>(node->transform());
    // Anchors on opposite corners with a zero size delta make the layer fill its parent at any
    // size.
    rect.anchorMin({0, 0});
    rect.anchorMax({1, 1});
    rect.pivot({0.5f, 0.5f});
    rect.sizeDelta({0, 0});
    rect.localScale(engine::Vector3::one());
    rect.anchoredPosition3D({0, 0, depth});
    depth -= kLayerDepthStep;
    const auto value = static_cast<int32_t>(type);
    // Layers with values below SceneUI get no canvas of their own. SceneUI itself sorts at 0, the
    // ones above it at their enum value.
    if (value >= static_cast<int32_t>(UIType::SceneUI)) {
      auto* layerCanvas = node->AddComponent<engine::Canvas>();
      layerCanvas->overrideSorting(true);
      layerCanvas->sortingOrder(type == UIType::SceneUI ? 0 : value);
      node->AddComponent<engine::GraphicRaycaster>();
    }
    m_UIParentCache[type] = &rect;
  }
}

engine::Transform* UIMgr::GetUIParent(UIType type) const {
  auto it = m_UIParentCache.find(type);
  return it == m_UIParentCache.end() ? nullptr : it->second.Get();
}

int64_t UIMgr::GetNextGUID() {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  // The loop ends: there are far fewer open screens than ids.
  do {
    // The limit is tested before adding, so the id can't overflow: after kMax - 1 comes 0, and ids
    // still held by open screens are passed over.
    m_nextGUID = m_nextGUID >= kMax - 1 ? 0 : m_nextGUID + 1;
  } while (std::any_of(m_UIOpening.begin(), m_UIOpening.end(), [this](const auto& e) { return e.first == m_nextGUID; }));
  return m_nextGUID;
}

UIBase* UIMgr::FindOpen(int64_t id) const {
  for (const auto& [key, screen] : m_UIOpening)
    if (key == id) return screen.Get();
  return nullptr;
}

UIBase* UIMgr::GetUIByPath(const std::string& uiPath) const {
  for (const auto& [id, ref] : m_UIOpening) {
    UIBase* screen = ref.Get();
    // A screen destroyed by other means still answers until the end of the frame: skip it.
    if (screen && !screen->gameObject().destroyPending() && screen->UIPath == uiPath) return screen;
  }
  return nullptr;
}

size_t UIMgr::hiddenCount(const std::string& uiPath) const {
  auto it = m_UIClose.find(uiPath);
  if (it == m_UIClose.end()) return 0;
  // Counts live references only; entries of destroyed screens may stay in the list until Reuse
  // pops them.
  return static_cast<size_t>(std::count_if(it->second.begin(), it->second.end(), [](const auto& r) { return r.Get(); }));
}

bool UIMgr::isLoading(const std::string& uiPath) const {
  auto it = loadStateDic_.find(uiPath);
  return it != loadStateDic_.end() && it->second;
}

engine::Transform* UIMgr::InstantiateParent() const { return layersRoot_.Get(); }

// Looks for a screen that needs no loading: with onlyOne an open one, which keeps its GUID,
// otherwise the one hidden last, which gets a new GUID from Register. Null means the caller has to
// instantiate.
UIBase* UIMgr::Reuse(const std::string& uiPath, bool onlyOne) {
  if (onlyOne) {
    if (UIBase* open = GetUIByPath(uiPath)) {
      open->gameObject().SetActive(true);
      return open;
    }
  }
  auto it = m_UIClose.find(uiPath);
  if (it == m_UIClose.end()) return nullptr;
  std::vector<engine::Ref<UIBase>>& hidden = it->second;
  while (!hidden.empty()) {
    engine::Ref<UIBase> last = hidden.back();
    hidden.pop_back();
    // A hidden screen destroyed by other means is only dropped.
    UIBase* screen = last.Get();
    if (!screen || screen->gameObject().destroyPending()) continue;
    Register(&screen->gameObject());
    screen->gameObject().SetActive(true);
    return screen;
  }
  return nullptr;
}

// The common step for new and reused screens: moves the screen to its layer, gives it a fresh id,
// lists it as open and binds it to this manager. An object without a UIBase gets a plain one.
// UIPath is left to the caller, since a reused screen already has its own.
UIBase* UIMgr::Register(engine::SceneObject* instance) {
  UIBase* screen = instance->GetComponent<UIBase>();
  if (!screen) screen = instance->AddComponent<UIBase>();
  const UIType type = screen->UIType();
  if (engine::Transform* node = GetUIParent(type)) {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&instance->transform())) {
      SetUIParent(rect, node, true);
    } else {
      engine::Log::Warning("UIMgr: screen \"" + instance->name() + "\" has no rect transform");
      instance->transform().SetParent(node, false);
    }
  } else {
    engine::Log::Warning("UIMgr: no layer node for screen \"" + instance->name() + "\" (type " +
                         std::to_string(static_cast<int32_t>(type)) + ")");
  }
  screen->GUID = GetNextGUID();
  engine::Ref<UIBase> ref(screen);
  auto it = std::find_if(m_UIOpening.begin(), m_UIOpening.end(), [&](const auto& e) { return e.first == screen->GUID; });
  if (it != m_UIOpening.end()) {
    it->second = ref;
  } else {
    m_UIOpening.emplace_back(screen->GUID, ref);
  }
  screen->Init(this);
  return screen;
}

// Returns null, with nothing registered, when the load or the instantiation yields nothing.
engine::SceneObject* UIMgr::CreateUIByPath(const std::string& uiPath, bool onlyOne) {
  if (UIBase* reused = Reuse(uiPath, onlyOne)) return &reused->gameObject();
  std::shared_ptr<const engine::AssetTemplate> source = assets.Load(uiPath);
  if (!source) return nullptr;
  engine::SceneObject* instance = assets.Instantiate(source, InstantiateParent());
  if (!instance) return nullptr;
  Register(instance)->UIPath = uiPath;
  return instance;
}

void UIMgr::CreateUIByPathAsyncEx(const std::string& uiPath, LoadCallback act, bool onlyOne) {
  if (UIBase* reused = Reuse(uiPath, onlyOne)) {
    // For a reused screen the callback runs before this method returns, so callers can't count on
    // a delay.
    if (act) act(&reused->gameObject());
    return;
  }
  // Queued before the loading check, so requests made during a load join it: three calls for one
  // key start one load and make one instance, which all three callbacks receive.
  if (act) loadActionDic_[uiPath].push_back(std::move(act));
  if (isLoading(uiPath)) return;
  // Set before the load starts, so that a load completing within the call would still have its
  // mark erased by FinishAsyncLoad.
  loadStateDic_[uiPath] = true;
  std::weak_ptr<UIMgr*> token = token_;
  assets.LoadAsync(uiPath, [token, uiPath](std::shared_ptr<const engine::AssetTemplate> source) {
    auto alive = token.lock();
    // The load may finish after the manager is gone; then nothing is instantiated and no callback
    // runs.
    if (!alive) return;
    UIMgr& self = **alive;
    engine::SceneObject* instance = source ? self.assets.Instantiate(source, self.InstantiateParent()) : nullptr;
    if (instance) {
      self.Register(instance)->UIPath = uiPath;
    } else {
      engine::Log::Warning("UIMgr: \"" + uiPath + "\" loaded nothing");
    }
    // Reached after a failure too, so the waiting callbacks get null instead of waiting forever.
    self.FinishAsyncLoad(uiPath, instance);
  });
}

void UIMgr::FinishAsyncLoad(const std::string& uiPath, engine::SceneObject* instance) {
  // The mark goes before the callbacks run; otherwise one that asks for the same key again would
  // be queued behind a load that has already ended.
  loadStateDic_.erase(uiPath);
  auto it = loadActionDic_.find(uiPath);
  if (it == loadActionDic_.end()) return;
  // Taken out first: a callback may open the same key again, or close the manager's screens.
  std::vector<LoadCallback> waiting = std::move(it->second);
  loadActionDic_.erase(it);
  for (const LoadCallback& act : waiting) act(instance);
}

// Takes the screen off the open list, lets it run OnClose, then hides or destroys it. An unknown
// id does nothing, and force destroys even a screen whose CloseType is 1.
void UIMgr::Close(int64_t uiGUID, bool force) {
  auto it = std::find_if(m_UIOpening.begin(), m_UIOpening.end(), [&](const auto& e) { return e.first == uiGUID; });
  if (it == m_UIOpening.end()) return;
  engine::Ref<UIBase> ref = it->second;
  // Out of the open screens before OnClose runs, so an OnClose that closes again ends here.
  m_UIOpening.erase(it);
  UIBase* screen = ref.Get();
  if (!screen || screen->gameObject().destroyPending()) return;
  screen->OnClose();
  // OnClose runs screen code that may destroy the screen, so the reference is read again before
  // use.
  if (!(screen = ref.Get())) return;
  if (screen->CloseType() == 1 && !force) {
    screen->gameObject().SetActive(false);
    // Filed under UIPath, the key by which Reuse finds it at the next opening.
    m_UIClose[screen->UIPath].push_back(ref);
  } else {
    engine::Engine::Get().scene().Destroy(&screen->gameObject());
  }
}

void UIMgr::CloseAll(bool force) {
  // The ids are copied because Close erases from m_UIOpening, which would upset a loop over it. An
  // id closed meanwhile by some OnClose is ignored, and a screen opened meanwhile stays open.
  std::vector<int64_t> ids;
  ids.reserve(m_UIOpening.size());
  for (const auto& entry : m_UIOpening) ids.push_back(entry.first);
  for (int64_t id : ids) Close(id, force);
}

void UIMgr::SetUIParent(engine::RectTransform* uiRect, engine::Transform* parent, bool matchParent) {
  if (!uiRect) return;
  uiRect->SetParent(parent, false);
  uiRect->localScale(engine::Vector3::one());
  if (matchParent) {
    // Zero offsets fit the rect to the area its anchors span, which is the whole layer only when
    // they are stretched to its corners.
    uiRect->offsetMin({0, 0});
    uiRect->offsetMax({0, 0});
  }
  uiRect->anchoredPosition3D({0, 0, 0});
}

}  // namespace OrvBasic::UI
