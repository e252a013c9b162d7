// The tuning panel on a headless ImGui overlay: store reset, table edits and closing.
#include "ui/screens/ui_wgui.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>

#include "engine/debuggui/imgui_overlay.h"
#include "framework/event/event_const.h"
#include "framework/event/event_dispatch.h"
#include "game/data/main_config.h"
#include "game/data/map_config.h"
#include "game/data/skyhull_config.h"
#include "game/data/shop_skill_config.h"
#include "game/data/skyhull_ai_config.h"
#include "game/data/table_ranges.h"
#include "game/flow/game_tables.h"
#include "game/flow/tuned_tables.h"
#include "progression/user_config.h"
#include "ui/screens/menu_screen_fixture.h"

namespace {

class UIWGUITest : public skyhull_test::MenuScreenTest {
 protected:
  // The base set-up must come first, since opening the panel relies on it. The two frames draw the
  // panel, so that Press has widget positions to look up.
  void SetUp() override {
    MenuScreenTest::SetUp();
    panel = Open<UIWGUI>("Game/UI/UIWG");
    engine.RunFrames(2);
  }
  // Presses the widget noted as `key` in the last frame.
  void Press(const std::string& key) {
    // A missing widget ends only this helper, not the calling test. Move, press and release each
    // get their own frame, because ImGui compares the mouse state between frames and a button
    // fires on release over it.
    float x = 0, y = 0;
    ASSERT_TRUE(imgui.FindItem(key, x, y)) << key;
    imgui.Pointer(x, y, false);
    engine.Step();
    imgui.Pointer(x, y, true);
    engine.Step();
    imgui.Pointer(x, y, false);
    engine.Step();
  }
  // Types into the active text field, replacing its text (the field selects all when clicked).
  void Type(const std::string& text) {
    // ImGui keeps one global current context. It is switched to this overlay's for the input call
    // and then put back, so code that relies on the former context is not disturbed.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(imgui.context());
    ImGui::GetIO().AddInputCharactersUTF8(text.c_str());
    ImGui::SetCurrentContext(previous);
    engine.RunFrames(2);
  }
  // The field must be on the tab now showing, as Press finds only what the last frame drew. The
  // click comes first because typed characters go to the active field.
  void Edit(const std::string& label, const std::string& text) {
    Press("field:" + label);
    Type(text);
  }

  // Being a member, the overlay exists before SetUp opens the panel, so the first frames already
  // draw into it.
  engine::ImGuiOverlay imgui{engine.overlay(), 1080, 1920};
  UIWGUI* panel = nullptr;
};

TEST_F(UIWGUITest, ClearingTheSaveResetsEveryStoredValue) {
  UserConfig& user = *main->UserCfg();
  user.Gold(500);
  user.EXLevel(4);
  user.UserName("Ace");
  main->shopSkillCfg()->SkillAttackRangeIndex(2);
  main->mapConfig()->MapSelectIndex(1);
  main->mapConfig()->MapStructs[1].isUnLock(true);
  main->SkyhullCfg()->SkyhullCurrentIndex(1);
  engine.Step();

  Press("清空存档");
  EXPECT_EQ(user.Gold(), 0);
  EXPECT_EQ(user.EXLevel(), 0);
  EXPECT_EQ(user.UserName(), "Player");
  EXPECT_EQ(main->shopSkillCfg()->SkillAttackRangeIndex(), 0);
  EXPECT_EQ(main->mapConfig()->MapSelectIndex(), 0);
  EXPECT_FALSE(main->mapConfig()->MapStructs[1].isUnLock());
  EXPECT_EQ(main->SkyhullCfg()->SkyhullCurrentIndex(), 0);
}

TEST_F(UIWGUITest, AnEditedValueReachesTheTableAndABrokenStartRadiusIsKept) {
  // Kept before any edit, to compare with after the unreadable input at the end.
  const float start = main->mainCfg()->StartRadius;
  Edit("地图结束大小", "42.5");
  EXPECT_FLOAT_EQ(main->mainCfg()->EndRadius, 42.5f);
  Edit("开始缩圈时间", "abc");
  // Text that isn't a number turns this field into 0, whereas the start radius below keeps its old
  // value.
  EXPECT_EQ(main->mainCfg()->ReduceRadiusTime, 0);
  Edit("地图开始大小", "abc");
  EXPECT_FLOAT_EQ(main->mainCfg()->StartRadius, start);

  Press("tab:shop子弹");
  Edit("花费1", "77");
  EXPECT_EQ(main->shopSkillCfg()->SkillAttackRates[1].goldValue, 77);
}

TEST_F(UIWGUITest, AZeroLevelRequirementDoesNotBreakTheLevelUps) {
  Press("tab:升级经验");
  // The field keeps a level's cost at 1 or more, as the table loader wants it...
  Edit("等级9", "0");
  // The typed 0 is raised to 1, the lowest cost the field allows.
  EXPECT_EQ(main->UserCfg()->EXLevelInfos[9], 1);
  // ...and the level-ups still end on a table edited to 0 by other means.
  main->UserCfg()->EXLevelInfos[9] = 0;
  // The run up to the top level passes level 9, whose cost is now 0. It has to stop at 99 without
  // driving the experience below zero.
  Press("满级");
  EXPECT_EQ(main->UserCfg()->EXLevel(), 99);
  EXPECT_GE(main->UserCfg()->EX(), 0);
}

TEST_F(UIWGUITest, EditedValuesClampToTheRangesTheTablesLoadWith) {
  // This is 2^63, one more than a signed 64-bit integer holds. It must come out as the upper limit
  // of 1000, not wrap to a negative number and land on the lower one.
  Edit("地图结束大小", "9223372036854775808");
  EXPECT_FLOAT_EQ(main->mainCfg()->EndRadius, 1000.0f);
  Edit("补充食物数量", "-4");
  EXPECT_EQ(main->mapConfig()->MapStructs[0].AddFoodNum, 0);

  Press("tab:机器人配置");
  Edit("食物状态：最小飞机数量（自身）", "5000");
  EXPECT_EQ(main->SkyhullAICfg()->SkyhullAIConfigStructs[0].EatFoodChildCount, kFleetLimit);
  Edit("攻击状态：逃跑范围", "0");
  // Only membership of the range is checked, so the test still holds if the table's limits are
  // changed.
  EXPECT_TRUE(table_range::ai_config::RunRadius.Contains(main->SkyhullAICfg()->SkyhullAIConfigStructs[0].RunRadius));

  Press("tab:玩家配置");
  Edit("转弯速度", "0");
  const SkyhullMoveCfg& move = main->SkyhullCfg()->SkyhullConfigStructs[0].moveStructs;
  // Zero is a valid turn speed and is stored as it is, but turnSpeedFactor must still stay within
  // its own range after the edit.
  EXPECT_EQ(move.turnSpeed, 0.0f);
  EXPECT_TRUE(table_range::skyhull_config::turnSpeedFactor.Contains(move.turnSpeedFactor));

  Press("tab:难度配置表");
  Edit("索引0", "7");
  // The panel edits the row of the user's current level. An entry is an index into the AI configs,
  // so 7 is cut to the last one: with 5 configs it would become 4.
  EXPECT_EQ(main->SkyhullAICfg()->AiLevelIndexStructs[static_cast<size_t>(main->UserCfg()->Level())].AiLevelIndex[0],
            static_cast<int32_t>(main->SkyhullAICfg()->SkyhullAIConfigStructs.size()) - 1);
}

TEST_F(UIWGUITest, TheSwitchesFlipTheDebugFlags) {
  ASSERT_FALSE(main->UserCfg()->isShowLineDebug);
  Press("是否开启辅助线");
  EXPECT_TRUE(main->UserCfg()->isShowLineDebug);
  Press("是否开启飞机复活逻辑");
  EXPECT_TRUE(main->UserCfg()->isPlayerReLiveDebug);
  Press("加钱");
  // The sum is far beyond 32 bits, so this also shows that gold is kept in a wider type.
  EXPECT_EQ(main->UserCfg()->Gold(), 9999999999999);
}

TEST_F(UIWGUITest, SavingWritesTheEditedTablesAsAFileThatLoads) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "skyhull-wgui-save";
  // Clears what an earlier, interrupted run may have left, so the files found later come from this
  // test.
  std::filesystem::remove_all(folder);
  // Must be set before the save button is pressed, so that the file goes to the temporary folder.
  panel->saveFolder = folder.string();
  Edit("地图结束大小", "17.5");
  Press("tab:机器人配置");
  Edit("子弹加速度", "6.25");
  Press("保存配置表");
  // lastSave holds the path of the written file after a success and the reason after a refusal;
  // the parent folder check tells the two apart.
  const std::string saved = panel->lastSave();
  ASSERT_EQ(std::filesystem::path(saved).parent_path(), folder) << saved;
  GameTables back;
  std::string error;
  ASSERT_TRUE(LoadTunedTables(SKYHULL_DATA_DIR, saved, back, &error)) << error;
  // 17.5 and 6.25 have exact binary forms, so plain equality is fair after the trip through text.
  EXPECT_EQ(back.mainCfg->EndRadius, 17.5f);
  EXPECT_EQ(back.SkyhullAICfg->SkyhullAIConfigStructs[0].FireSkill.value2, 6.25f);

  // The fields clamp to their ranges, but a table whose values disagree with each other (an end
  // radius above the start) is refused by the shipped checks: no file, and the reason said.
  std::filesystem::remove_all(folder);
  // The robot tab is still showing, and the radius field can be found only once its own tab is
  // drawn again.
  Press("tab:场景配置");
  Edit("地图结束大小", "60");
  Press("保存配置表");
  EXPECT_NE(panel->lastSave().find("EndRadius"), std::string::npos) << panel->lastSave();
  // The folder was removed above, so a refused save may either leave it absent or create it empty;
  // both pass.
  EXPECT_FALSE(std::filesystem::exists(folder) && !std::filesystem::is_empty(folder));
  std::filesystem::remove_all(folder);
}

TEST_F(UIWGUITest, ClosingReturnsToAFreshHall) {
  std::vector<SBGameStatus::GameStatus> statuses;
  EventDispatchSync::EventDispatch::RegisterReceiver<SBGameStatus::GameStatus>(
      EventDispatchSync::EventConst::UpGameStatus,
      EventDispatchSync::Action<SBGameStatus::GameStatus>([&](SBGameStatus::GameStatus s) { statuses.push_back(s); }));
  // Closing destroys the panel, and this reference turns false when that happens.
  engine::Ref<UIWGUI> ref(panel);
  const int64_t gold = main->UserCfg()->Gold();
  const int32_t ex = main->UserCfg()->EX();
  Press("tab:关闭");
  engine.Step();
  // The order matters: the running state must end with Over before Hall begins, and neither may be
  // raised twice.
  EXPECT_EQ(statuses,
            (std::vector<SBGameStatus::GameStatus>{SBGameStatus::GameStatus::Over, SBGameStatus::GameStatus::Hall}));
  EXPECT_EQ(main->GameStatus(), SBGameStatus::GameStatus::Hall);
  EXPECT_FALSE(ref);
  // No match was played: the rebuilt hall pays nothing (the coins would land after 1.2 s).
  engine.RunFrames(150);
  // Comparing only after the wait is what gives this check its worth, since a wrong payment would
  // still be on its way right after closing.
  EXPECT_EQ(main->UserCfg()->Gold(), gold);
  EXPECT_EQ(main->UserCfg()->EX(), ex);
}

}  // namespace
