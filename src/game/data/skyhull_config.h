// SkyhullConfig: the ship table (template keys of the player ship, the bot ship and the child
// plane, the growth rates tied to fleet size, the food curves, what a destroyed ship leaves
// behind, one row per skin), and the small shared types of the combat code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/animation_curve.h"
#include "engine/core/color.h"
#include "engine/core/vector.h"
#include "engine/render/material.h"

class TableNode;

// What a target record names: a host ship or one of its child planes.
enum class SkyhullType : int32_t {
  SkyhullHost = 0,
  SkyhullChild = 1,
};

// A host's life: created and standing still, flying and steering, destroyed.
enum class SkyhullStatus : int32_t {
  Ready = 0,
  Alive = 1,
  Dead = 2,
};

// Whether a plane may still be targeted: Deading once a bullet is on its way to it.
enum class ShootedStatus : int32_t {
  Alive = 0,
  Deading = 1,
};

// The kill notice (payload of UpdateKillInfo).
struct KillInfo {
  std::string KillerName;
  std::string DeaderName;
  engine::Color killcolor;    // the killer's light colour
  engine::Color deaderColor;  // the destroyed ship's light colour

  KillInfo() = default;
  KillInfo(std::string killerName, std::string deaderName, engine::Color killc, engine::Color deadc)
      : KillerName(std::move(killerName)), DeaderName(std::move(deaderName)), killcolor(killc), deaderColor(deadc) {}
};

// Movement values of one skin.
struct SkyhullMoveCfg {
  float speed = 0.0f;            // units per second
  float turnSpeedFactor = 1.0f;  // steering precision: proportional within 10 x this many degrees
  float maxTiltAngle = 0.0f;     // degrees of bank while turning
  float turnSpeed = 0.0f;        // degrees of yaw per fixed step at full steering
  float chaseSpeed = 0.0f;       // approached while chasing a ship ahead
};

// Unlock data of one skin.
struct AirSkinCfg {
  std::string key;  // preference key of the unlock flag
  int32_t UnlockLevel = 0;
  std::string shopSprite;

  // Stored integer under `key` equals 1.
  bool isUnLock() const;
  void isUnLock(bool value);
};

// One ship skin.
struct SkyhullConfigStruct {
  std::string skinPath;       // host model template (pooled)
  std::string skinChildPath;  // child plane model template
  std::string bulletPath;     // bullet template fired by ships of this skin
  std::string shadowPath;     // ground shadow of host and children
  SkyhullMoveCfg moveStructs;
  AirSkinCfg airSkinCfg;
  std::vector<engine::MaterialPtr> materials;  // ship material per palette colour index
};

class SkyhullConfig {
 public:
  // The flow indexes a skin row's materials by palette colour (ten hosts, ten colours).
  static constexpr size_t kMinMaterials = 10;
  static constexpr const char* kCurrentIndexKey = "SkyhullCurrentIndex";

  engine::Vector2 camYLimit{30.0f, 60.0f};
  float camYoffsetSpeed = 0.33f;
  float camfieldOfViewSpeed = 0.5f;
  float FoodColliderOrginRadius = 1.5f;
  float FoodColliderGrowSpeed = 0.001f;
  float ShooterColliderZGrowSpeed = 0.1f;
  float skyhullChildSpeed = 20.0f;
  float CirclePercentage = 1.0f;
  float TariangleOffSet = 0.5f;
  engine::AnimationCurve FoodCurve;
  engine::AnimationCurve FoodOnEatCurve;
  engine::AnimationCurve FoodOnGroundScaleCurve;
  engine::AnimationCurve FoodOnEatScaleCurve;
  int32_t AirDeadFoodNum = 10;
  float AirDeadFoodRadius = 5.0f;
  engine::Vector2 AirDeadFoodDistance{1.0f, 2.0f};
  int32_t AirChildFoodRate = 50;
  std::string PlayerPath;
  std::string AIPath;
  std::string ChildPath;
  std::vector<SkyhullConfigStruct> SkyhullConfigStructs;

  // The selected skin row: stored "SkyhullCurrentIndex"; the setter clamps to the rows, stores
  // and raises UpdateSkinIndex with the stored index.
  int32_t SkyhullCurrentIndex() const;
  void SkyhullCurrentIndex(int32_t value);

  const std::string& GetPlayerPath() const { return PlayerPath; }
  // skinPath of the selected row (empty without rows).
  const std::string& GetSkinPath() const;
  // The row's material of a palette colour; null (logged) for an index outside the table.
  engine::MaterialPtr GetMaterial(int32_t skinIndex, int32_t colorIndex) const;
  // Row `skinIndex`, or null (logged) outside the table.
  const SkyhullConfigStruct* GetRow(int32_t skinIndex) const;

  // Reads SkyhullConfig.json: every field, at least one skin row, and at least kMinMaterials
  // materials in every row.
  void FromJson(const TableNode& root);
};
