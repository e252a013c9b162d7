// FlyGold: the flying coins of the hall's payment. Each coin scatters from the start point and
// then flies to the target along two curved legs; the second legs are staggered so the coins
// arrive one after another. Idle coins wait in a pool per coin type. One instance serves the
// scene through the static operations.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/animation_curve.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vector.h"
#include "engine/ui/rect.h"
#include "framework/pool/pool_manager.h"
#include "framework/tween/tf_tool.h"

namespace engine {
class Camera;
class Scene;
class SceneObject;
class Transform;
}  // namespace engine

class FlyGold final : public engine::Component {
 public:
  enum class ItemType : int32_t { jin_gold = 0 };

  // One leg of a coin's flight.
  class TFData : public TFTool::TransformData {
   public:
    bool noBegin = false;  // start from wherever the coin is when the leg starts
    float time = 0.0f;
    engine::Vector3 beginPos, endPos;
    engine::AnimationCurve posAc, offsetAc;

    void Init(engine::Transform& tf) override;
    bool Handle(engine::Transform& tf) override;

   private:
    double startTime = 0.0;
    engine::Vector3 offsetDir;
  };

  // A coin and its legs.
  class TFGroup : public TFTool::TransformGroup {
   public:
    explicit TFGroup(engine::Transform* tf) : TransformGroup(tf) {}
    bool IsOver = false;
    ItemType type = ItemType::jin_gold;
    bool isSound = false;
    void AddData(float time, engine::Vector3 p, engine::Vector3 p1, const engine::AnimationCurve& pac,
                 const engine::AnimationCurve& oac);
    void OnOver() override { IsOver = true; }
  };

  FlyGold();
  FlyGold(const FlyGold& other);
  ~FlyGold() override;

  engine::Ref<engine::Camera> m_Camera;
  float scaleFactor = 7.5f;
  engine::Rect range;  // scatter area around the start, screen units
  float time = 0.35f;
  engine::AnimationCurve posAc, offsetAc;
  float time1 = 0.5f;
  engine::AnimationCurve posAc1, offsetAc1;
  std::vector<std::unique_ptr<TFGroup>> items;
  using CoinPool = OrvBasic::Common::PoolManager<ItemType, engine::Ref<engine::SceneObject>>;
  std::unique_ptr<CoinPool> pool;  // idle coins by type; made when the component wakes
  std::array<std::string, 1> path{"Game/Gold"};
  float z = -std::numeric_limits<float>::max();  // screen depth of this object, computed on first use

  // The instance serving the scene, or null.
  static FlyGold* Ins();
  static void Play(engine::Vector2 start, engine::Vector2 end, int32_t count, ItemType type, bool isSound);
  static void Play_Random(engine::Vector2 start, engine::Vector2 end, int32_t count,
                          const std::vector<ItemType>& types);
  static void ReleaseAll();
  static void ClearPool();

  void Add(engine::Vector2 start, engine::Vector2 end, int32_t count, ItemType type, bool isSound);
  // Coins in flight.
  size_t flyingCount() const { return items.size(); }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // One coin of `type` from the pool, or null (logged) when its template is missing.
  engine::SceneObject* Take(ItemType type);
  void Release(TFGroup& group);
  void ReleaseAllItems();
  engine::Vector3 ToWorld(engine::Vector2 screen);
  void Launch(ItemType type, bool isSound, engine::Vector2 start, engine::Vector2 end, int32_t index, int32_t count,
              bool& failed);
};

const char* ToString(FlyGold::ItemType type);

// The coin template "Game/Gold" and the FlyGold object.
engine::SceneObject* BuildFlyGoldCoin(engine::Scene& scene, engine::Transform* parent);
engine::SceneObject* BuildFlyGold(engine::Scene& scene, engine::Transform* parent);
