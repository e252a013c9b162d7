// MainConfig: the arena table's lookups and its loading.
#include "game/data/main_config.h"

#include "engine/platform/log.h"
#include "game/data/table_loader.h"

engine::MaterialPtr MainConfig::Pick(const std::vector<engine::MaterialPtr>& list, int32_t index) {
  if (list.empty()) return nullptr;
  // A negative index would read before the array: it falls back like one past the end.
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return list[0];
  return list[static_cast<size_t>(index)];
}

const UIColor& MainConfig::GetUIColor(int32_t index) const {
  static const UIColor kNone{engine::Color::white(), engine::Color::gray()};
  if (uiColors.empty()) return kNone;
  if (index < 0 || static_cast<size_t>(index) >= uiColors.size()) return uiColors[0];
  return uiColors[static_cast<size_t>(index)];
}

void MainConfig::UpdateMateral() {
  for (size_t i = 0; i < uiColors.size() && i < materials.size(); ++i) {
    if (materials[i]) materials[i]->color(uiColors[i].LightColor);
  }
}

void MainConfig::FromJson(const TableNode& root) {
  namespace range = table_range::main_config;
  root.Int(range::wallNum, wallNum);
  root.Float(range::StartRadius, StartRadius);
  root.Float(range::EndRadius, EndRadius);
  root.Int(range::ReduceRadiusTime, ReduceRadiusTime);
  root.Float(range::ReduceRadiusSpeed, ReduceRadiusSpeed);
  root.Float(range::foodY, foodY);
  std::vector<UIColor> palette;
  root.ObjectArray("uiColors", kPaletteSize, [&](const TableNode& entry, size_t) {
    UIColor c;
    entry.Color("LightColor", c.LightColor);
    entry.Color("BottomColor", c.BottomColor);
    palette.push_back(c);
  });
  root.MaterialArray("materials", kPaletteSize, materials);
  root.MaterialArray("bulletTrailMats", kPaletteSize, bulletTrailMats);
  root.MaterialArray("bulletMats", kPaletteSize, bulletMats);
  root.MaterialArray("foodMats", kPaletteSize, foodMats);
  root.MaterialArray("foodPsMats", kPaletteSize, foodPsMats);
  root.Vector3(range::CameraMovePostion, CameraMovePostion);
  root.Curve(range::CameraMove, CameraMove);
  root.Float(range::MoveTime, MoveTime);
  if (!root.ok()) return;
  uiColors = std::move(palette);

  // Floor food is scattered within currentRadius - 5 and the begin points stand 2 inside the
  // edge, so a fresh arena must be wider than 5 (the range of StartRadius).
  root.Check(EndRadius <= StartRadius, "EndRadius", "must not be above StartRadius");
  currentRadius = StartRadius;
  currentTime = 0;
}
