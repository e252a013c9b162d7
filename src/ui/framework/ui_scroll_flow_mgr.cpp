// UIScrollFlowMgr: layout, wrapping, automatic moves, drags and draw order.
#include "ui/framework/ui_scroll_flow_mgr.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/platform/log.h"
#include "engine/ui/pointer_event_data.h"

namespace OrvBasic::UI {

namespace {
// Wrapping needs cards to spare beyond both ends of the visible five.
constexpr int32_t kWrapCount = 5;

// One-sided on purpose: scanning in track order, the last card below 0.55 is the centred one.
bool Centred(float v) { return static_cast<double>(v) - 0.5 < 0.05; }

// Slots are sums of float steps: a card resting on the last slot can land a hair past the
// bound computed for it (2.3000002 against 2.3 with twelve cards) and must not wrap.
constexpr float kSlotTolerance = 1e-4f;
}  // namespace

void UIScrollFlowMgr::Prune() {
  std::erase_if(Items, [](const engine::Ref<UIScrollFlowItem>& r) { return !r; });
}

void UIScrollFlowMgr::RefreshCards(std::vector<engine::Ref<UIScrollFlowItem>> cards) {
  std::erase_if(cards, [](const engine::Ref<UIScrollFlowItem>& r) { return !r; });
  Items = std::move(cards);
  // A card of an earlier list is no card of this one.
  Current = nullptr;
  for (int32_t i = 0; i < count(); ++i) {
    UIScrollFlowItem* card = Items[i].Get();
    card->Init(this);
    card->Drag(StartValue + AddValue * static_cast<float>(i));
    if (Centred(card->v)) Current = card;
  }

  const int32_t n = count();
  if (n > 4) {
    VMin = 0.1f;
    VMax = AddValue * static_cast<float>(n - 5) + 0.9f;
  } else if (n > 0) {
    static constexpr std::array<float, 4> kMax = {0.7f, 0.7f, 0.9f, 1.1f};
    static constexpr std::array<float, 4> kMin = {0.3f, 0.3f, 0.1f, -0.1f};
    VMax = kMax[n - 1];
    VMin = kMin[n - 1];
  }

  if (UIScrollFlowItem* current = Current.Get()) current->OnSelectedThisItem();
  Check(1);
  for (const auto& card : Items) card->Refresh();
}

void UIScrollFlowMgr::Check(float v) {
  Prune();
  if (count() < kWrapCount) return;
  if (v < 0) {
    for (const auto& card : Items)
      if (card->v < VMin - AddValue * 0.5f) GotoLaserItems.push_back(card);
    for (const auto& card : GotoLaserItems) {
      std::erase(Items, card);
      card->v = Items.back()->v + AddValue;
      Items.push_back(card);
      card->Refresh();
    }
    GotoLaserItems.clear();
  } else if (v > 0) {
    for (int32_t i = count() - 1; i >= 1; --i)
      if (Items[i]->v > VMax + kSlotTolerance) GotoFirstItems.push_back(Items[i]);
    for (const auto& card : GotoFirstItems) {
      std::erase(Items, card);
      card->v = Items.front()->v - AddValue;
      Items.insert(Items.begin(), card);
      card->Refresh();
    }
    GotoFirstItems.clear();
  }
}

void UIScrollFlowMgr::StartMove(float distance) {
  AddV = distance;
  if (distance > 0) Vk = 1;
  if (distance < 0) Vk = -1;
  Vtotal = 0;
  _anim = true;
}

void UIScrollFlowMgr::ToNext() {
  Prune();
  UIScrollFlowItem* current = Current.Get();
  if (!current) return;
  if (count() <= 4 && Items.front()->v - VMin < 0.05f) return;
  StartMove(0.5f - AddValue - current->v);
}

void UIScrollFlowMgr::ToBefore() {
  Prune();
  UIScrollFlowItem* current = Current.Get();
  if (!current) return;
  if (count() <= 4 && Items.back()->v - VMax > -0.05f) return;
  StartMove(AddValue + 0.5f - current->v);
}

void UIScrollFlowMgr::ToIndex(int32_t index) {
  Prune();
  if (index < 0 || index >= count()) {
    engine::Log::Warning("UIScrollFlowMgr.ToIndex: no card " + std::to_string(index) + " of " +
                         std::to_string(count()));
    return;
  }
  // Card index - 1 does not exist for the first card: there is nothing to check then.
  if (count() <= 4 && index >= 1 && Items[index - 1]->v - VMax > -0.05f) return;
  Current = Items[index];
  StartMove(0.5f - AddValue - Current->v);
}

void UIScrollFlowMgr::AnimToEnd(float k) { StartMove(k); }

void UIScrollFlowMgr::Update() {
  if (!_anim) return;
  Prune();
  CurrentV = engine::Engine::Get().clock().deltaTime() * _anim_speed * Vk;
  VT = Vtotal + CurrentV;
  // Vk is 0 only before any move had a distance: such a move has none to make either.
  bool ended = (Vk >= 0 && VT >= AddV) || (Vk < 0 && VT <= AddV);
  if (ended) CurrentV = AddV - Vtotal;
  for (const auto& card : Items) card->Drag(CurrentV);
  for (const auto& card : Items) {
    if (Centred(card->v)) {
      Current = card;
    } else if (UIScrollFlowItem* current = Current.Get()) {
      current->OnUnSelectedThisItem();
    }
  }
  Check(CurrentV);
  Vtotal = VT;
  if (ended) {
    _anim = false;
    if (UIScrollFlowItem* current = Current.Get()) current->OnSelectedThisItem();
  }
}

void UIScrollFlowMgr::OnBeginDrag(engine::PointerEventData& e) {
  start_point = e.position;
  add_vect = engine::Vector2::zero();
  _anim = false;
}

void UIScrollFlowMgr::OnDrag(engine::PointerEventData& e) {
  Prune();
  add_vect = e.position - start_point;
  const float step = Width != 0 ? e.delta.x / Width : 0.0f;
  for (const auto& card : Items) card->Drag(step);
  Check(step);
}

void UIScrollFlowMgr::OnEndDrag(engine::PointerEventData&) {
  Prune();
  float distance = 0;
  bool decided = false;
  if (count() > 0 && count() <= 4) {
    if (Items.back()->v > VMax) {
      distance = VMax - Items.back()->v;
      decided = true;
    } else if (Items.front()->v < VMin) {
      distance = VMin - Items.front()->v;
      decided = true;
    }
  }
  if (!decided) {
    auto first = std::find_if(Items.begin(), Items.end(), [this](const auto& card) { return card->v >= VMin; });
    if (first != Items.end()) {
      const float r = std::fmod((*first)->v - VMin, AddValue);
      distance = add_vect.x >= 0 ? AddValue - r : -r;
    }
  }
  add_vect = engine::Vector2::zero();
  StartMove(distance);
}

void UIScrollFlowMgr::LateUpdate() {
  Prune();
  SortValues.clear();
  for (const auto& card : Items) {
    if (card->v < 0.1f || card->v > 0.9f) continue;
    auto after = std::find_if(SortValues.begin(), SortValues.end(), [&](const auto& ranked) { return ranked->sv > card->sv; });
    SortValues.insert(after, card);
  }
  for (size_t index = 0; index < SortValues.size(); ++index) SortValues[index]->transform().SetSiblingIndex(index);
}

}  // namespace OrvBasic::UI
