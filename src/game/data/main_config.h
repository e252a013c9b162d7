// MainConfig: the arena and match table (radius and its shrinking, food height, the colour
// palette with its per-colour materials, the camera move into the match). It also carries the
// run-time arena values currentRadius and currentTime, reset by the flow and never stored.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/animation_curve.h"
#include "engine/core/vector.h"
#include "engine/render/material.h"
#include "game/data/ui_color.h"

class TableNode;

class MainConfig {
 public:
  // The palette and every per-colour material array hold at least this many entries: a match
  // has ten hosts and the colour index wraps at ten.
  static constexpr int32_t kPaletteSize = 10;

  int32_t wallNum = 18;
  int32_t currentTime = 0;
  float currentRadius = 0.0f;
  float StartRadius = 0.0f;
  float EndRadius = 0.0f;
  int32_t ReduceRadiusTime = 0;
  float ReduceRadiusSpeed = 0.0f;
  float foodY = 0.0f;
  std::vector<UIColor> uiColors;
  std::vector<engine::MaterialPtr> materials;
  std::vector<engine::MaterialPtr> bulletTrailMats;
  std::vector<engine::MaterialPtr> bulletMats;
  std::vector<engine::MaterialPtr> foodMats;
  std::vector<engine::MaterialPtr> foodPsMats;
  engine::Vector3 CameraMovePostion;
  engine::AnimationCurve CameraMove;
  float MoveTime = 0.0f;

  // Entry `index` of the array; an index outside it yields entry 0 (null only for an empty array).
  engine::MaterialPtr GetMaterial(int32_t index) const { return Pick(materials, index); }
  engine::MaterialPtr GetBulletTralMaterial(int32_t index) const { return Pick(bulletTrailMats, index); }
  engine::MaterialPtr GetBulletMaterial(int32_t index) const { return Pick(bulletMats, index); }
  engine::MaterialPtr GetFoodMaterial(int32_t index) const { return Pick(foodMats, index); }
  engine::MaterialPtr GetFoodPsMaterial(int32_t index) const { return Pick(foodPsMats, index); }
  // The palette entry of `index`, entry 0 outside the palette.
  const UIColor& GetUIColor(int32_t index) const;

  // Designer operation: every ship material takes its palette entry's LightColor.
  void UpdateMateral();

  // Reads MainConfig.json (the run-time values are not in it).
  void FromJson(const TableNode& root);

 private:
  static engine::MaterialPtr Pick(const std::vector<engine::MaterialPtr>& list, int32_t index);
};
