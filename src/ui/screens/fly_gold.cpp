// The hall's flying coins: legs along curves, staggered arrivals, a pool per coin type.
#include "ui/screens/fly_gold.h"

#include <algorithm>

#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "game/flow/audio_cues.h"
#include "game/flow/game_main.h"
#include "game/flow/scene_reflection.h"
#include "ui/screens/screen_game.h"
#include "ui/screens/screen_style.h"

namespace {

// The fly that the static calls act on: Awake sets it, and it is null before that and after
// teardown, when those calls do nothing. Both teardown paths clear it only if it still points at
// the object going away, so an older fly cannot wipe out the claim of a newer one.
FlyGold* gInstance = nullptr;

double Now() { return engine::Engine::Get().clock().time(); }

// A bump from 0 through `height` at the middle back to 0: the arc of a leg, as a fraction of
// the leg's length.
engine::AnimationCurve Arc(float height) {
  // The end slopes of 4 x height and the flat middle are those of the parabola 4 x height x p x (1
  // - p), so the two halves join without a kink.
  return engine::AnimationCurve({{0.0f, 0.0f, 4.0f * height, 4.0f * height},
                                 {0.5f, height, 0.0f, 0.0f},
                                 {1.0f, 0.0f, -4.0f * height, -4.0f * height}});
}

}  // namespace

const char* ToString(FlyGold::ItemType type) {
  switch (type) {
    case FlyGold::ItemType::jin_gold:
      return "jin_gold";
  }
  return "unknown";
}

// The start must be settled before the offset is measured, because the offset is straight up and
// as long as the leg. An arc of 0.15 on a leg 400 units long therefore lifts the coin 60 units at
// the middle.
void FlyGold::TFData::Init(engine::Transform& tf) {
  if (noBegin) beginPos = tf.position();
  startTime = Now();
  offsetDir = {0.0f, engine::Vector3::Distance(beginPos, endPos), 0.0f};
}

// Returns true while the leg still runs. Elapsed time is capped, so a late frame cannot overshoot:
// with time 0.5 and 0.6 elapsed, t is 1, the coin is placed for the end of the curves and the
// result is false.
bool FlyGold::TFData::Handle(engine::Transform& tf) {
  const float elapsed = static_cast<float>(Now() - startTime);
  // A leg of no length in time is over at once, at its end.
  const float t = time > 0.0f ? std::min(elapsed, time) / time : 1.0f;
  const float p = posAc.Evaluate(t);
  const engine::Vector3 delta = endPos - beginPos;
  const float d = delta.magnitude();
  // When both ends coincide there is no direction to normalise; a zero vector avoids dividing by
  // zero.
  const engine::Vector3 dir = d > 0.0f ? delta / d : engine::Vector3{};
  // The arc is read at p, the share of the distance covered, not at t. Easing thus changes the
  // pace along the path but not its shape.
  tf.position(beginPos + dir * (d * p) + offsetDir * offsetAc.Evaluate(p));
  return elapsed < time;
}

void FlyGold::TFGroup::AddData(float time, engine::Vector3 p, engine::Vector3 p1, const engine::AnimationCurve& pac,
                               const engine::AnimationCurve& oac) {
  auto data = std::make_shared<TFData>();
  data->time = time;
  data->beginPos = p;
  data->endPos = p1;
  data->posAc = pac;
  data->offsetAc = oac;
  auto state = std::make_shared<TFTool::TransformState>(itemCount);
  state->SetData(std::move(data));
  AddState(std::move(state));
}

FlyGold::FlyGold()
    : range(-220.0f, -160.0f, 440.0f, 320.0f),
      posAc(engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f)),
      offsetAc(Arc(0.15f)),
      posAc1(engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f)),
      offsetAc1(Arc(0.2f)) {}

// A copy keeps the settings; coins in flight and idle ones belong to the original.
FlyGold::FlyGold(const FlyGold& o)
    : engine::Component(o),
      m_Camera(o.m_Camera),
      scaleFactor(o.scaleFactor),
      range(o.range),
      time(o.time),
      posAc(o.posAc),
      offsetAc(o.offsetAc),
      time1(o.time1),
      posAc1(o.posAc1),
      offsetAc1(o.offsetAc1),
      path(o.path) {}

FlyGold::~FlyGold() {
  if (gInstance == this) gInstance = nullptr;
}

FlyGold* FlyGold::Ins() { return gInstance; }

void FlyGold::Awake() {
  gInstance = this;
  // The pool keeps the loader below, so it captures a checked reference instead of a bare this.
  engine::Ref<FlyGold> self = this;
  pool = std::make_unique<CoinPool>(
      [self](const ItemType& type, std::function<void(engine::Ref<engine::SceneObject>)> done) {
        FlyGold* fly = self.Get();
        const size_t index = static_cast<size_t>(type);
        engine::SceneObject* coin = nullptr;
        if (fly != nullptr && index < fly->path.size() && engine::Engine::Get().assets().Has(fly->path[index]))
          coin = engine::Engine::Get().assets().Instantiate(fly->path[index], &fly->transform());
        // A failed load is logged and still reported through done as null, which Launch then
        // treats as the end of its batch.
        if (coin == nullptr) engine::Log::Error(std::string("FlyGold no type:") + ToString(type));
        done(coin);
      },
      [](const ItemType&, engine::Ref<engine::SceneObject> coin) {
        if (engine::SceneObject* o = coin.Get()) o->scene().Destroy(o);
      });
}

// The coins are children of this object and go with it; only the bookkeeping is dropped.
void FlyGold::OnDestroy() {
  items.clear();
  // Cleared here as well as in the destructor, so static calls stop reaching this object as soon
  // as it is torn down.
  if (gInstance == this) gInstance = nullptr;
}

void FlyGold::Play(engine::Vector2 start, engine::Vector2 end, int32_t count, ItemType type, bool isSound) {
  if (FlyGold* fly = Ins()) fly->Add(start, end, count, type, isSound);
}

void FlyGold::Play_Random(engine::Vector2 start, engine::Vector2 end, int32_t count,
                          const std::vector<ItemType>& types) {
  FlyGold* fly = Ins();
  if (fly == nullptr || types.empty()) return;
  engine::Random& random = engine::Engine::Get().random();
  // Each coin is its own batch of one, so its index is 0 and it gets no extra landing delay.
  for (int32_t i = 0; i < count; ++i)
    fly->Add(start, end, 1, types[static_cast<size_t>(random.Range(0, static_cast<int32_t>(types.size())))], false);
}

void FlyGold::ReleaseAll() {
  if (FlyGold* fly = Ins()) fly->ReleaseAllItems();
}

void FlyGold::ClearPool() {
  FlyGold* fly = Ins();
  if (fly == nullptr) return;
  // Coins in flight go back to the pool first, so that ClearAll covers them too.
  fly->ReleaseAllItems();
  if (fly->pool) fly->pool->ClearAll();
}

engine::Vector3 FlyGold::ToWorld(engine::Vector2 screen) {
  return m_Camera ? m_Camera->ScreenToWorldPoint({screen.x, screen.y, z}) : engine::Vector3{screen.x, screen.y, 0.0f};
}

void FlyGold::Add(engine::Vector2 start, engine::Vector2 end, int32_t count, ItemType type, bool isSound) {
  // Also keeps Launch from dividing by a zero count.
  if (count <= 0) return;
  if (!m_Camera) {
    // The template cannot know the scene's UI camera; the scene lookup has it.
    GameMain* main = ScreenGame(*this);
    if (main != nullptr && main->SceneReflection()) m_Camera = main->SceneReflection()->Get<engine::Camera>("UICam");
  }
  if (!m_Camera) {
    engine::Log::Warning("FlyGold: no camera, no coins");
    return;
  }
  // The lowest float marks a depth not measured yet. It is taken once, from this object's own
  // place in front of the camera, and ToWorld needs it to put coins on that plane.
  if (z == -std::numeric_limits<float>::max()) z = m_Camera->WorldToScreenPoint(transform().position()).z;
  bool failed = false;
  // The first coin that cannot be had stops the batch, so the error is not repeated for the rest;
  // coins already launched fly on.
  for (int32_t i = 0; i < count && !failed; ++i) Launch(type, isSound, start, end, i, count, failed);
}

void FlyGold::Launch(ItemType type, bool isSound, engine::Vector2 start, engine::Vector2 end, int32_t index,
                     int32_t count, bool& failed) {
  engine::Random& random = engine::Engine::Get().random();
  const engine::Vector2 scatter{start.x + random.Range(range.xMin(), range.xMax()),
                                start.y + random.Range(range.yMin(), range.yMax())};
  engine::SceneObject* coin = Take(type);
  if (coin == nullptr) {
    engine::Log::Error(std::string("No FlyGold:") + ToString(type));
    failed = true;
    return;
  }
  coin->SetActive(true);
  coin->transform().SetParent(&transform(), false);
  coin->transform().localScale({scaleFactor, scaleFactor, scaleFactor});
  auto group = std::make_unique<TFGroup>(&coin->transform());
  group->type = type;
  group->isSound = isSound;
  const engine::Vector3 from = ToWorld(start);
  const engine::Vector3 mid = ToWorld(scatter);
  // The first leg lasts the same for the whole batch. The second adds index / count seconds to
  // time1: with four coins 0, 0.25, 0.5 and 0.75, so the spread stays under one second however
  // many there are.
  group->AddData(time, from, mid, posAc, offsetAc);
  // Later coins take longer on the second leg, so they land one after another.
  group->AddData(static_cast<float>(index) / static_cast<float>(count) + time1, mid, ToWorld(end), posAc1, offsetAc1);
  // A reused coin still stands where Release parked it, so it is moved to the start before GoNext.
  coin->transform().position(from);
  group->GoNext();
  items.push_back(std::move(group));
}

engine::SceneObject* FlyGold::Take(ItemType type) {
  if (!pool) return nullptr;
  if (!pool->HasPool(type)) pool->AddPool(type);
  return pool->Get(type).Get();
}

// Parks the coin far off, hides it and hands it to the pool. The caller must then drop the group
// from items, or it would go on steering a coin that may be reused. A destroyed coin is skipped.
void FlyGold::Release(TFGroup& group) {
  engine::Transform* tf = group.m_TF.Get();
  if (tf == nullptr) return;
  tf->position({0.0f, 0.0f, 1000.0f});
  tf->gameObject().SetActive(false);
  if (pool) pool->Add(group.type, engine::Ref<engine::SceneObject>(&tf->gameObject()));
}

void FlyGold::ReleaseAllItems() {
  for (auto& group : items) Release(*group);
  items.clear();
}

void FlyGold::Update() {
  for (size_t i = 0; i < items.size();) {
    TFGroup& group = *items[i];
    // This test comes before OnUpdate, so a group that finishes during its update is collected on
    // the next frame. A coin destroyed in flight is dropped here without a sound.
    if (group.IsOver || !group.m_TF) {
      // A coin that reached the gold counter rings as it lands.
      if (group.IsOver && group.isSound) PlayCue(AudioCues::Cue::Coin);
      Release(group);
      // Erasing shifts the next group into slot i, so i is not advanced.
      items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    group.OnUpdate();
    ++i;
  }
}

engine::SceneObject* BuildFlyGoldCoin(engine::Scene& scene, engine::Transform* parent) {
  engine::Image* coin = ScreenStyle::MakeImage(scene, parent, "Gold", ScreenStyle::kCoin);
  // 10 units square: the fly's scale factor (7.5) makes it a 75-unit coin.
  ScreenStyle::Place(&coin->gameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {10.0f, 10.0f});
  return &coin->gameObject();
}

engine::SceneObject* BuildFlyGold(engine::Scene& scene, engine::Transform* parent) {
  engine::SceneObject* root = ScreenStyle::MakeObject(scene, parent, "FlyGold");
  ScreenStyle::Stretch(root);
  // No camera is set here; the first Add looks it up.
  root->AddComponent<FlyGold>();
  return root;
}
