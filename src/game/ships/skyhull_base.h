// SkyhullBase: what every host ship of a match does, the player's and the bots' alike. It
// flies forward at its speed, keeps its fleet of child planes at fixed formation points
// around it, eats food through its eating zone, shoots automatically at enemy planes in its
// searchlight zone (one bullet at a time, from its children in turn), and, once it has no
// children left, can be destroyed: it explodes, scatters food and credits its killer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/quaternion.h"
#include "engine/core/ref.h"
#include "engine/core/vector.h"
#include "engine/render/material.h"
#include "game/data/ui_color.h"
#include "game/ships/ship_interfaces.h"
#include "game/data/shop_skill_config.h"
#include "game/data/skyhull_config.h"
#include "game/ships/fleet_math.h"
#include "game/ships/trigger_relay.h"

namespace engine {
class Collider;
class SphereCollider;
class Transform;
}  // namespace engine
class FoodBase;
class SkyhullChild;
class ShadowBase;
class SkinBase;
class NameLabel;

class SkyhullBase : public engine::Component, public ICanBeShooted, public IShootedStatus, public IOnDestroy {
 public:
  // The most children a host can have: the number of formation points.
  static constexpr int32_t kFormationPointCount = 1252;
  static constexpr const char* kBoomEffPath = "Game/Bullet/BoomEff";
  static constexpr float kNameFontSize = 2.8f;

  SkyhullBase();
  ~SkyhullBase() override;
  SkyhullBase(const SkyhullBase&) = delete;

  // --- Fields, in the design's order -----------------------------------------------------
  int32_t DeadNum = 0;  // times this host has been destroyed
  bool IsPlayer() const { return isPlayer_; }
  void IsPlayer(bool value) { isPlayer_ = value; }
  ::ShootedStatus ShootedStatus() const override { return shootedStatus_; }
  void ShootedStatus(::ShootedStatus value) override { shootedStatus_ = value; }
  SkyhullStatus status = SkyhullStatus::Ready;  // the host moves only while Alive
  float shootCD = 0.33f;                        // base interval between shots, seconds
  float shootDymCD = 0.33f;                     // current interval (from the score)
  float shootTimer = 0.0f;                      // real time of the last shot
  float triangleOffset = 5.0f;                  // spacing of the triangle layout
  float densityFatorX = 0.5f;                   // sideways sway of the formation
  float densityFatorY = 0.5f;                   // vertical bob of the formation
  float densityFatorZ = 0.0f;                   // fore-and-aft bob during a match
  float forwardDistance = 0.0f;                 // formation shift along forward (from the score)
  SkyhullConfigStruct cfg;                      // the current skin row
  float speed = 0.0f;                           // current forward speed
  float childSpeed = 20.0f;                     // follow speed of the children
  std::vector<engine::Ref<SkyhullChild>> skyhullChildrenList;  // the fleet, in order of joining
  engine::Vector3 orgin;                                       // forward x forwardDistance
  engine::Ref<engine::SphereCollider> SkyhullCollider;         // body, on the model holder
  engine::Ref<engine::SphereCollider> FoodCollider;            // eating zone (trigger)
  engine::Ref<engine::Collider> shooterCollider;               // searchlight zone (trigger)
  engine::Ref<NameLabel> texNickName;                          // name label above the ship
  engine::Ref<ShadowBase> shadowBase;
  engine::Ref<SkinBase> skinBase;
  engine::Vector3 shootterColliderScale{1.0f, 2.0f, 1.0f};  // base scale of the searchlight zone
  int32_t DiffIndex() const { return diffIndex_; }
  void DiffIndex(int32_t value) { diffIndex_ = value; }
  int32_t SkinIndex() const { return skinIndex_; }
  void SkinIndex(int32_t value) { skinIndex_ = value; }
  int32_t MaterialIndex() const { return materialIndex_; }
  void MaterialIndex(int32_t value) { materialIndex_ = value; }
  int32_t UserID = 0;  // identity within the match
  int32_t Level() const { return level_; }
  void Level(int32_t value) { level_ = value; }
  bool isChampion() const { return isChampion_; }
  void isChampion(bool value) { isChampion_ = value; }
  int32_t score = 0;  // number of child planes, refreshed by SetScore
  int32_t Score() const { return score; }
  // Stores the score and raises UpdateUIRank.
  void Score(int32_t value);
  const std::string& UserName() const { return userName_; }
  void UserName(std::string value) { userName_ = std::move(value); }
  int32_t KillNum() const { return killNum_; }
  void KillNum(int32_t value) { killNum_ = value; }
  UIColor uIColor;
  engine::MaterialPtr material;
  engine::Vector3 childAim;
  engine::Quaternion childQua;
  engine::Vector3 orginChild;
  engine::Vector3 disanceVec;
  float disanceAngle = 0.0f;
  engine::Ref<engine::Transform> ChaseAir;  // the ship being chased, or none
  int32_t shootIndex = 0;                   // the child that fired last
  std::vector<engine::Vector3> trianglePointList;  // formation points, host's local space

  // --- Virtual operations, in the design's slot order -----------------------------------
  TargetTransform OnGetTransform() override;
  // Whether OnGetTransform would offer a plane now, without making the record.
  bool OffersTarget() const;
  SkyhullBase* OnGetAirHost() override { return this; }
  // The creation step (subclasses call this one).
  void Awake() override;
  // The fixed step (subclasses call this one first).
  void FixedUpdate() override;
  // The late step: the name label faces the main camera (subclasses call this one first).
  void LateUpdate() override;
  // An enemy plane entered or stayed in (true) or left (false) the searchlight zone.
  virtual void OnShooterEnterOrExit(bool isStay) {}
  // Searchlight length from the child count: one growth step per full ten children.
  virtual void GrowShooterCollider();
  // Two large fleets overlap and hold their fire.
  virtual void OnCirclePercentageReturn() {}
  // Hit by a bullet: nothing while children remain; otherwise explosion, food, kill credit.
  void OnBeDestroy(SkyhullBase* killer, const std::string& killerName) override;
  // Recycles the model (subclasses extend it).
  virtual void CloseAllComponet();
  // The fire skill of a bot's difficulty row (its bullets' speeds), null for other ships.
  virtual const ShopSkillConfig::SkillProperty* BotFireSkill() const { return nullptr; }

  // --- Interfaces --------------------------------------------------------------------------
  void SpwnAirChilds(int32_t OrginCreatChildNum);
  // One child plane joins the fleet (refused beyond the formation points and while under fire).
  void AddSkyhullChild();
  // A child plane leaves the fleet (it was destroyed); the score follows at once.
  void RemoveSkyhullChild(SkyhullChild* child);
  // Score, shot interval, eating radius and formation shift from the fleet size.
  void SetScore();
  // Speed and chase, once per fixed step.
  void UpdateSpeed();
  void SetSkin(int32_t skinIndex);
  void SetSkinMaterials(int32_t skinIndex, int32_t colorIndex);
  void SetSkinColor(int32_t colorIndex);
  void SetChampion(bool isChampionIcon);
  void OnEatFood(engine::Collider& other);
  void OnShooterStay(engine::Collider& other);
  void OnShooterExit(engine::Collider& other);
  // What `other` in the searchlight is (GetComponentInParent<ICanBeShooted>), remembered per
  // collider while the answer sits on the collider's own object and is alive: a searchlight
  // meets the same planes step after step.
  ICanBeShooted* ShootedOf(engine::Collider& other);
  // The piece of food `other` in the mouth belongs to (GetComponentInParent<FoodBase>),
  // remembered the same way.
  FoodBase* FoodOf(engine::Collider& other);
  void Shoot(ICanBeShooted* shooted);
  void ShotBullet(const TargetTransform& targetTran, engine::Vector3 pos);
  // Distance from the host to the formation point of its last child (0 without children).
  float GetChildRadius() const;
  int32_t childAirPlaneCount() const { return static_cast<int32_t>(skyhullChildrenList.size()); }
  // The current radius of the arena.
  float radius() const;

  // Formation layouts: rings of jittered points (the match layout), or a trailing wedge.
  void SetCircleRadius(float rad);
  void InitCircleOffset();
  void InitTriangleOffset();

  // The host's first sub-object: it carries the body collider, the skin model and the bank.
  engine::Transform* ModelHolder() const;

 protected:
  // Moves the fleet to its formation points (the middle of the fixed step).
  void UpdateFormation(bool inPlay, float time, float dt);
  void RefreshChildTransforms();

 private:
  bool isPlayer_ = false;
  // A window draws this run (the name label is turned only then).
  bool drawn_ = false;
  struct KnownShooted {
    uint32_t serial = 0;                   // the collider's; 0: an empty slot (no object has 0)
    engine::Ref<engine::Component> owner;  // the component that is the answer
    ICanBeShooted* shooted = nullptr;
  };
  // One slot per serial modulo the count (a later collider takes the slot over), made at the
  // first look-up: templates and pooled copies carry none.
  static constexpr size_t kKnownShootedSlots = 1024;
  std::vector<KnownShooted> knownShooted_;
  // The same for the food the mouth touches: the piece a collider belongs to.
  struct KnownFood {
    uint32_t serial = 0;
    engine::Ref<FoodBase> food;
  };
  static constexpr size_t kKnownFoodSlots = 1024;
  std::vector<KnownFood> knownFood_;
  ::ShootedStatus shootedStatus_ = ::ShootedStatus::Alive;
  int32_t diffIndex_ = 0;
  int32_t skinIndex_ = 0;
  int32_t materialIndex_ = 0;
  int32_t level_ = 0;
  bool isChampion_ = false;
  std::string userName_;
  int32_t killNum_ = 0;
  // The fleet's transforms, parallel to skyhullChildrenList: the formation step reads them
  // without going through each plane's component and object.
  std::vector<engine::Transform*> childTransforms_;
  std::vector<uint8_t> childAtRoot_;  // 1 where the plane had no parent when it joined
  size_t childrenOffRoot_ = 0;         // zeros in childAtRoot_
  // The formation step's per-plane inputs, kept between steps to reuse the storage.
  FleetMath::FormationLanes formation_;
  // The formation when some plane sits under a parent: one plane after the other.
  void UpdateFormationInTurn(bool inPlay, float time, float dt);
  struct FormationFrame;
  FormationFrame FrameForFormation(float time, float dt) const;
  // Lays the live planes out in formation_; answers how many, and the index of the last one.
  size_t LayOutFormation(const FormationFrame& f, float time, size_t& last);
  // Where the formation centres plane i this step (inlined: the formation asks once per plane).
  [[gnu::always_inline]] inline engine::Vector3 FormationOrigin(const FormationFrame& f, bool inPlay, float time, size_t i) const;
};
