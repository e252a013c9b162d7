// UIWGUI's pages: each edits one table of the running game in place.
#include <imgui.h>

#include <algorithm>
#include <string>

#include "game/data/skyhull_ai_config.h"
#include "game/data/main_config.h"
#include "game/data/map_config.h"
#include "game/data/skyhull_config.h"
#include "game/data/shop_skill_config.h"
#include "progression/user_config.h"
#include "ui/screens/ui_wgui.h"
#include "ui/screens/ui_wgui_fields.h"

namespace {

using WGField::Float;
using WGField::Int;
using WGField::Label;
using WGField::Long;

// Draws the pages that edit the running game's tables, writing through references so that an edit
// is in the table at once. Each page first checks the tables it needs and draws nothing when one
// is missing. Pages with a selector draw the slider, clamp the kept index to the table's present
// size and only then take the row. The WGField editors do the parsing and clamping, with ranges
// from table_range, and numbered labels keep repeated rows apart.
std::string N(const char* label, size_t i) { return label + std::to_string(i); }

// The size is made signed before 1 is taken off, so an empty table gives 0 rather than a huge
// number. 0 is no valid row there, so callers must check for an empty table before indexing.
int32_t LastIndex(size_t size) { return std::max(0, static_cast<int32_t>(size) - 1); }

// Every field clamps to the range the table loader checks.
namespace A = table_range::ai_config;
namespace K = table_range::shop_skill_config;
namespace M = table_range::main_config;
namespace P = table_range::map_config;
namespace S = table_range::skyhull_config;
namespace U = table_range::user_config;

}  // namespace

void UIWGUI::DrawScene() {
  // The page mixes fields of three tables, so all three must be present before anything is drawn.
  if (mainConfig == nullptr || mapConfig == nullptr || skyhullConfig == nullptr) return;
  // The slider reaches the three maps the designers tune, never past the table.
  WGField::Slider("场景", mapIndex, 0, std::min(2, LastIndex(mapConfig->MapStructs.size())));
  // The slider writes only when moved, so an index kept from an earlier draw is brought inside the
  // table here. With two maps, an index of 2 becomes 1.
  mapIndex = std::clamp(mapIndex, 0, LastIndex(mapConfig->MapStructs.size()));
  MainConfig& m = *mainConfig;
  WGField::StrictFloat("地图开始大小", m.StartRadius, M::StartRadius);
  Float("地图结束大小", m.EndRadius, M::EndRadius);
  Int("开始缩圈时间", m.ReduceRadiusTime, M::ReduceRadiusTime);
  Float("缩圈速度 单位s", m.ReduceRadiusSpeed, M::ReduceRadiusSpeed);
  // x holds the starting height and y the greatest; both are checked against the same range.
  Float("相机高度起始值", skyhullConfig->camYLimit.x, S::camYLimit);
  Float("相机高度最大值", skyhullConfig->camYLimit.y, S::camYLimit);
  Float("相机高度提升速度 间隔10", skyhullConfig->camYoffsetSpeed, S::camYoffsetSpeed);
  // With no maps the index is 0 but there is no row 0. The match and camera fields above do not
  // depend on a map and are still shown.
  if (mapConfig->MapStructs.empty()) return;
  MapStruct& map = mapConfig->MapStructs[static_cast<size_t>(mapIndex)];
  Label("地图" + std::to_string(mapIndex) + "  是否解锁" + (map.isUnLock() ? "True" : "False"));
  Int("初始食物数量", map.FoodNum, P::FoodNum);
  Int("补充食物数量", map.AddFoodNum, P::AddFoodNum);
  Int("解锁等级", map.UnlockLevel, P::UnlockLevel);
}

void UIWGUI::DrawBots() {
  if (shipAIConfig == nullptr || shipAIConfig->SkyhullAIConfigStructs.empty()) return;
  auto& rows = shipAIConfig->SkyhullAIConfigStructs;
  // The slider offers rows 0 to 2 at most, or fewer when the table is shorter: two rows give 0 to
  // 1.
  WGField::Slider("难度", botIndex, 0, std::min(2, LastIndex(rows.size())));
  botIndex = std::clamp(botIndex, 0, LastIndex(rows.size()));
  SkyhullAIConfigStruct& r = rows[static_cast<size_t>(botIndex)];
  Label(r.LeveKey);
  Float("开始可以进入攻击状态时间", r.CanGotoAttackTime, A::CanGotoAttackTime);
  Float("攻击状态缓冲时间", r.GotoAttackDelayTime, A::GotoAttackDelayTime);
  Float("食物状态：食物检测范围", r.ForeachFoodRadius, A::ForeachFoodRadius);
  Int("食物状态：最小飞机数量（自身）", r.EatFoodChildCount, A::EatFoodChildCount);
  Float("攻击状态：判定范围", r.ForeachAttackRadius, A::ForeachAttackRadius);
  Float("攻击状态：最小飞机数量（自身）", r.AttackChildCounts, A::AttackChildCounts);
  Float("攻击状态：判定角度Min", r.ForeachAttackAngle.x, A::ForeachAttackAngle);
  Float("攻击状态：判定角度Max", r.ForeachAttackAngle.y, A::ForeachAttackAngle);
  Float("攻击状态：逃离角度Min", r.RunAwayAngle.x, A::RunAwayAngle);
  Float("攻击状态：逃离角度Max", r.RunAwayAngle.y, A::RunAwayAngle);
  Float("攻击状态：最短追击时间", r.RunAwayDelayTimer, A::RunAwayDelayTimer);
  Float("攻击状态：最长追击时间", r.MaxAttackTimer, A::MaxAttackTimer);
  Float("攻击状态：逃跑范围", r.RunRadius, A::RunRadius);
  Label("攻击范围");
  // value and value2 are a general pair whose meaning depends on the skill: width and length here,
  // starting speed and acceleration for FireSkill below. Each use therefore has its own range.
  Float("宽度", r.RangeSkill.value, A::RangeWidth);
  Float("长度", r.RangeSkill.value2, A::RangeLength);
  Label("攻击频率");
  Float("子弹初始速度", r.FireSkill.value, A::FireSpeed);
  Float("子弹加速度", r.FireSkill.value2, A::FireAcceleration);
}

void UIWGUI::DrawPlayer() {
  if (skyhullConfig == nullptr) return;
  SkyhullConfig& s = *skyhullConfig;
  if (!s.SkyhullConfigStructs.empty()) {
    // Only row 0's movement is edited; the other rows keep their own.
    SkyhullMoveCfg& move = s.SkyhullConfigStructs[0].moveStructs;
    Float("直行速度", move.speed, S::speed);
    Float("加速追赶速度", move.chaseSpeed, S::chaseSpeed);
    // The factor set below follows this speed on every draw, not just after an edit, so showing
    // the page is enough to replace the loaded factor.
    Float("转弯速度", move.turnSpeed, S::turnSpeed);
    // The turn rule divides by the factor: a turn speed of 0 leaves it at its smallest.
    move.turnSpeedFactor = S::turnSpeedFactor.Clamp(move.turnSpeed);
    Float("旋转斜面", move.maxTiltAngle, S::maxTiltAngle);
  }
  Float("小飞机跟随速度", s.skyhullChildSpeed, S::skyhullChildSpeed);
  Int("食物掉落概率", s.AirChildFoodRate, S::AirChildFoodRate);
  Float("相交圆百分比", s.CirclePercentage, S::CirclePercentage);
  Float("探照灯成长速度 间隔10", s.ShooterColliderZGrowSpeed, S::ShooterColliderZGrowSpeed);
}

void UIWGUI::DrawDifficulty() {
  if (shipAIConfig == nullptr || userConfig == nullptr || shipAIConfig->AiLevelIndexStructs.empty()) return;
  auto& levels = shipAIConfig->AiLevelIndexStructs;
  // The level is passed to the user table only when the slider moves, so opening the page does not
  // change it. The index starts at 0 and is not read from that table.
  if (WGField::Slider("等级", diffIndex, 0, LastIndex(levels.size()))) userConfig->Level(diffIndex);
  diffIndex = std::clamp(diffIndex, 0, LastIndex(levels.size()));
  Label("难度配置表");
  auto& row = levels[static_cast<size_t>(diffIndex)].AiLevelIndex;
  // Each entry of the level's row is itself an index into the bot difficulty rows, so its range
  // comes from that table's present size: three rows allow 0 to 2.
  const TableRange rows = Between("AiLevelIndex", 0, LastIndex(shipAIConfig->SkyhullAIConfigStructs.size()));
  for (size_t i = 0; i < row.size(); ++i) Int(N("索引", i), row[i], rows);
}

void UIWGUI::DrawRankRewards() {
  if (userConfig == nullptr) return;
  UserConfig& u = *userConfig;
  Label("排名获得经验");
  // Experience and gold rows carry the same visible label on one page. The hidden suffix gives
  // them different IDs, without which ImGui would take them for the same field.
  for (size_t i = 0; i < u.EXRwards.size(); ++i) Int(N("排名", i) + "##ex", u.EXRwards[i], U::Reward);
  Label("排名获得金币");
  // Rows are those of the experience table; a shorter gold table shows what it has.
  for (size_t i = 0; i < u.EXRwards.size() && i < u.GoldRwards.size(); ++i)
    Int(N("排名", i) + "##gold", u.GoldRwards[i], U::Reward);
}

void UIWGUI::DrawLevelEX() {
  if (userConfig == nullptr) return;
  // The number in each label is the entry's index, so "等级3" edits entry 3.
  Label("等级所需经验");
  // Entry 0 is never read; every later level costs at least 1.
  for (size_t i = 0; i < userConfig->EXLevelInfos.size(); ++i)
    Int(N("等级", i), userConfig->EXLevelInfos[i], i == 0 ? U::Reward : U::LevelCost);
}

void UIWGUI::DrawShopBullets() {
  if (skillConfig == nullptr) return;
  Label("攻击频率");
  Float("子弹最大速度", skillConfig->bulletMaxSpeed, K::bulletMaxSpeed);
  for (size_t i = 0; i < skillConfig->SkillAttackRates.size(); ++i) {
    // Taken by reference, so the edits land in the table and not in a copy. On this page value is
    // the starting speed and value2 the acceleration.
    ShopSkillConfig::SkillProperty& p = skillConfig->SkillAttackRates[i];
    Float(N("子弹初始速度", i), p.value, K::BulletSpeed);
    Float(N("子弹加速度", i), p.value2, K::BulletAcceleration);
    Long(N("花费", i), p.goldValue, K::goldValue);
  }
}

void UIWGUI::DrawShopLight() {
  if (skillConfig == nullptr) return;
  Label("攻击范围");
  for (size_t i = 0; i < skillConfig->SkillAttackRanges.size(); ++i) {
    // The same property type as on the bullet page, but here value is the width and value2 the
    // length, so the ranges differ while the cost keeps its own.
    ShopSkillConfig::SkillProperty& p = skillConfig->SkillAttackRanges[i];
    Float(N("宽度", i), p.value, K::RangeWidth);
    Float(N("长度", i), p.value2, K::RangeLength);
    Long(N("花费", i), p.goldValue, K::goldValue);
  }
}

void UIWGUI::DrawSkins() {
  if (skyhullConfig == nullptr) return;
  Label("皮肤");
  for (size_t i = 0; i < skyhullConfig->SkyhullConfigStructs.size(); ++i) {
    AirSkinCfg& skin = skyhullConfig->SkyhullConfigStructs[i].airSkinCfg;
    // The lock state is asked for on each draw, before the level field below, so an edit to that
    // level can show here on the next draw at the earliest.
    Label("皮肤" + std::to_string(i) + "解锁" + (skin.isUnLock() ? "True" : "False"));
    Int(N("解锁等级", i), skin.UnlockLevel, S::UnlockLevel);
  }
}
