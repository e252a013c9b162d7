// SkyhullConfig: the selected skin, the unlock flags, the row lookups and the table's loading.
#include "game/data/skyhull_config.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "engine/prefs/prefs_store.h"
#include "framework/event/event_const.h"
#include "framework/event/event_dispatch.h"
#include "game/data/table_loader.h"

using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;

namespace {

// Null while there is no engine, so the table can be used without one. Every caller in this file
// tests the pointer and has its own answer for null.
engine::PrefsStore* Prefs() {
  engine::Engine* e = engine::Engine::TryGet();
  return e ? &e->prefs() : nullptr;
}

// A 2-vector written as [x, y].
bool ReadVector2(const TableNode& node, const TableRange& range, engine::Vector2& out) {
  // The order of the two numbers is not checked here. FromJson compares x and y itself for the
  // pairs that form a range.
  std::vector<float> values;
  if (!node.FloatArray(range, 2, values)) return false;
  if (!node.Check(values.size() == 2, range.name, "must hold exactly 2 numbers [x, y]")) return false;
  out = {values[0], values[1]};
  return true;
}

void ReadMove(const TableNode& node, SkyhullMoveCfg& move) {
  namespace range = table_range::skyhull_config;
  node.Float(range::speed, move.speed);
  // The turn rule divides by 10 x turnSpeedFactor: it is above 0.
  node.Float(range::turnSpeedFactor, move.turnSpeedFactor);
  node.Float(range::maxTiltAngle, move.maxTiltAngle);
  node.Float(range::turnSpeed, move.turnSpeed);
  node.Float(range::chaseSpeed, move.chaseSpeed);
}

void ReadRow(const TableNode& node, SkyhullConfigStruct& row) {
  node.String("skinPath", row.skinPath);
  node.String("skinChildPath", row.skinChildPath);
  node.String("bulletPath", row.bulletPath);
  node.String("shadowPath", row.shadowPath);
  ReadMove(node.Object("moveStructs"), row.moveStructs);
  // The child node is kept in a variable because the key is checked on it again further down.
  TableNode skin = node.Object("airSkinCfg");
  skin.String("key", row.airSkinCfg.key);
  skin.Int(table_range::skyhull_config::UnlockLevel, row.airSkinCfg.UnlockLevel);
  skin.String("shopSprite", row.airSkinCfg.shopSprite);
  node.MaterialArray("materials", SkyhullConfig::kMinMaterials, row.materials);
  // A string that could not be read may still be empty, so the checks for emptiness run only after
  // a proper read and do not add a second message for the same field.
  if (!node.ok()) return;
  node.Check(!row.skinPath.empty(), "skinPath", "must name a template");
  node.Check(!row.skinChildPath.empty(), "skinChildPath", "must name a template");
  node.Check(!row.bulletPath.empty(), "bulletPath", "must name a template");
  node.Check(!row.shadowPath.empty(), "shadowPath", "must name a template");
  skin.Check(!row.airSkinCfg.key.empty(), "key", "must not be empty");
}

}  // namespace

bool AirSkinCfg::isUnLock() const {
  engine::PrefsStore* prefs = Prefs();
  // Without a store or a key the skin counts as locked. An absent entry reads as 0, and any stored
  // number other than 1 also means locked.
  return prefs && !key.empty() && prefs->GetInt(key, 0) == 1;
}

void AirSkinCfg::isUnLock(bool value) {
  engine::PrefsStore* prefs = Prefs();
  if (!prefs || key.empty()) {
    engine::Log::Warning("AirSkinCfg: no preference store or no key; unlock flag not stored");
    return;
  }
  // Locking writes 0 and does not remove the entry; both read back as locked.
  prefs->SetInt(key, value ? 1 : 0);
}

int32_t SkyhullConfig::SkyhullCurrentIndex() const {
  engine::PrefsStore* prefs = Prefs();
  // The number is returned as stored, without a clamp to the rows. A caller must pass it through
  // GetRow, which answers null for an index outside the table, before using it as a row.
  return prefs ? prefs->GetInt(kCurrentIndexKey, 0) : 0;
}

void SkyhullConfig::SkyhullCurrentIndex(int32_t value) {
  // The floor of 0 keeps the clamp valid for an empty table, where size - 1 is -1. With four rows
  // a value of 9 is stored as 3.
  const int32_t last = std::max(0, static_cast<int32_t>(SkyhullConfigStructs.size()) - 1);
  const int32_t clamped = std::clamp(value, 0, last);
  // The store comes before the event, so a listener that asks SkyhullCurrentIndex finds the new
  // skin. The event carries the clamped index, and it is sent even when there is no store or the
  // selection did not change.
  if (engine::PrefsStore* prefs = Prefs()) prefs->SetInt(kCurrentIndexKey, clamped);
  EventDispatch::Dispatch<int32_t>(EventConst::UpdateSkinIndex, clamped);
}

// Returns a reference in both cases: to the row's own string, which lasts until the rows are
// replaced, or to a static empty string when the stored index has no row.
const std::string& SkyhullConfig::GetSkinPath() const {
  static const std::string kNone;
  const SkyhullConfigStruct* row = GetRow(SkyhullCurrentIndex());
  return row ? row->skinPath : kNone;
}

// The pointer leads into the vector and ends with the next successful load. Null must be expected
// for an index that came from the store or from a caller.
const SkyhullConfigStruct* SkyhullConfig::GetRow(int32_t skinIndex) const {
  if (skinIndex < 0 || static_cast<size_t>(skinIndex) >= SkyhullConfigStructs.size()) {
    engine::Log::Warning("SkyhullConfig: skin row " + std::to_string(skinIndex) + " is outside the " +
                         std::to_string(SkyhullConfigStructs.size()) + " rows");
    return nullptr;
  }
  return &SkyhullConfigStructs[static_cast<size_t>(skinIndex)];
}

engine::MaterialPtr SkyhullConfig::GetMaterial(int32_t skinIndex, int32_t colorIndex) const {
  const SkyhullConfigStruct* row = GetRow(skinIndex);
  // GetRow has already logged the missing row, so nothing more is written here.
  if (!row) return nullptr;
  // A colour outside the list yields null, whereas the material getters of MainConfig fall back to
  // entry 0. Callers cannot treat the two alike.
  if (colorIndex < 0 || static_cast<size_t>(colorIndex) >= row->materials.size()) {
    engine::Log::Warning("SkyhullConfig: colour " + std::to_string(colorIndex) + " is outside the " +
                         std::to_string(row->materials.size()) + " materials of skin row " +
                         std::to_string(skinIndex));
    return nullptr;
  }
  return row->materials[static_cast<size_t>(colorIndex)];
}

// The single values are read straight into the members, while the rows are gathered aside and
// replace the old ones only if everything was read. The checks at the end tie fields together and
// report through root, so the caller has to look at root.ok() after this returns.
void SkyhullConfig::FromJson(const TableNode& root) {
  namespace range = table_range::skyhull_config;
  ReadVector2(root, range::camYLimit, camYLimit);
  root.Float(range::camYoffsetSpeed, camYoffsetSpeed);
  root.Float(range::camfieldOfViewSpeed, camfieldOfViewSpeed);
  root.Float(range::FoodColliderOrginRadius, FoodColliderOrginRadius);
  root.Float(range::FoodColliderGrowSpeed, FoodColliderGrowSpeed);
  root.Float(range::ShooterColliderZGrowSpeed, ShooterColliderZGrowSpeed);
  root.Float(range::skyhullChildSpeed, skyhullChildSpeed);
  root.Float(range::CirclePercentage, CirclePercentage);
  root.Float(range::TariangleOffSet, TariangleOffSet);
  root.Curve(range::FoodCurve, FoodCurve);
  root.Curve(range::FoodOnEatCurve, FoodOnEatCurve);
  root.Curve(range::FoodOnGroundScaleCurve, FoodOnGroundScaleCurve);
  root.Curve(range::FoodOnEatScaleCurve, FoodOnEatScaleCurve);
  root.Int(range::AirDeadFoodNum, AirDeadFoodNum);
  root.Float(range::AirDeadFoodRadius, AirDeadFoodRadius);
  ReadVector2(root, range::AirDeadFoodDistance, AirDeadFoodDistance);
  root.Int(range::AirChildFoodRate, AirChildFoodRate);
  root.String("PlayerPath", PlayerPath);
  root.String("AIPath", AIPath);
  root.String("ChildPath", ChildPath);
  std::vector<SkyhullConfigStruct> rows;
  // Row 0 is every bot's skin and the default skin: the table needs at least that one.
  root.ObjectArray("SkyhullConfigStructs", 1, [&](const TableNode& node, size_t) {
    SkyhullConfigStruct row;
    ReadRow(node, row);
    rows.push_back(std::move(row));
  });
  if (!root.ok()) return;
  SkyhullConfigStructs = std::move(rows);

  // Comparisons between the halves of a pair wait until here, because only after the ok test do
  // both hold numbers from the table. A camYLimit of [5, 3] is refused and [4, 4] passes.
  root.Check(camYLimit.x <= camYLimit.y, "camYLimit", "must have x (lowest height) not above y (highest)");
  root.Check(AirDeadFoodDistance.x <= AirDeadFoodDistance.y, "AirDeadFoodDistance",
             "must have x (min) not above y (max)");
  root.Check(!PlayerPath.empty(), "PlayerPath", "must name a template");
  root.Check(!AIPath.empty(), "AIPath", "must name a template");
  root.Check(!ChildPath.empty(), "ChildPath", "must name a template");
}
