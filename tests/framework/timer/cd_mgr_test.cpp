// Cooldowns on the real-time clock: restart, cancellation, expiry and absent keys.
#include "framework/timer/cd_mgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "support/engine_fixture.h"

namespace {

using OrvBasic::Common::CDMgr;

// Steps the engine by half seconds and compares what the cooldown manager reports with the time
// gone by. SetCD stores a length under a key, the queries work out what is left, and the manager's
// frame update removes finished keys and announces them through OnCDOver. The fixture collects
// those announcements in over, so tests can check both that they come and that they come once.
class CDMgrTest : public skyhull_test::EngineTest {
 protected:
  void SetUp() override {
    CDMgr::Instance()->OnCDOver = [this](const std::string& key) { over.push_back(key); };
  }
  // Half-second frames keep the clock exact.
  void Seconds(int halves) {
    // The argument counts half seconds, so Seconds(4) advances the clock by 2 s.
    for (int i = 0; i < halves; ++i) engine.Step(0.5);
  }
  std::vector<std::string> over;
};

TEST_F(CDMgrTest, SettingARunningCooldownRestartsIt) {
  CDMgr::SetCD("skill", 5, 0);
  Seconds(4);
  EXPECT_FLOAT_EQ(CDMgr::LeftTime("skill"), 3);
  CDMgr::SetCD("skill", 5, 0);
  EXPECT_FLOAT_EQ(CDMgr::LeftTime("skill"), 5);
  EXPECT_FLOAT_EQ(CDMgr::Percent("skill"), 1);
  Seconds(2);
  // One second of the restarted five is gone: 4 / 5 = 0.8.
  EXPECT_FLOAT_EQ(CDMgr::Percent("skill"), 0.8f);
  EXPECT_TRUE(over.empty());
}

TEST_F(CDMgrTest, ExpiryIsAnnouncedOnceAndForgetsTheKey) {
  CDMgr::SetCD("dash", 1, 0);
  Seconds(1);
  EXPECT_TRUE(CDMgr::HaveCD("dash"));
  Seconds(1);  // the frame update at 1 s finds it over
  EXPECT_EQ(over, (std::vector<std::string>{"dash"}));
  EXPECT_FALSE(CDMgr::HaveCD("dash"));
  EXPECT_FLOAT_EQ(CDMgr::LeftTime("dash"), 0) << "removed, so absent";
  Seconds(4);
  EXPECT_EQ(over.size(), 1u);
}

TEST_F(CDMgrTest, LeftTimeGoesNegativeBeforeTheFrameUpdateRemovesIt) {
  CDMgr::SetCD("dash", 1, 0);
  CDMgr::Instance()->enabled(false);  // no frame update comes to remove it
  Seconds(3);
  // Three half seconds against a length of 1 s: 1 - 1.5 = -0.5. The entry is still stored, yet
  // HaveCD already says no.
  EXPECT_FLOAT_EQ(CDMgr::LeftTime("dash"), -0.5f);
  EXPECT_FALSE(CDMgr::HaveCD("dash"));
  CDMgr::Instance()->enabled(true);
  Seconds(1);
  EXPECT_EQ(over, (std::vector<std::string>{"dash"}));
}

TEST_F(CDMgrTest, ZeroLengthCancelsAndAnnounces) {
  CDMgr::SetCD("shield", 3, 0);
  Seconds(1);
  CDMgr::SetCD("shield", 0, 0);
  // The announcement comes from inside SetCD, with no frame in between.
  EXPECT_EQ(over, (std::vector<std::string>{"shield"}));
  EXPECT_FALSE(CDMgr::HaveCD("shield"));
  CDMgr::SetCD("never", 0, 0);
  EXPECT_EQ(over.size(), 1u) << "cancelling an absent key says nothing";
  Seconds(10);
  EXPECT_EQ(over.size(), 1u);
}

TEST_F(CDMgrTest, AbsentKeyReadsAsNoCooldown) {
  EXPECT_FALSE(CDMgr::HaveCD("none"));
  EXPECT_FLOAT_EQ(CDMgr::Percent("none"), 0);
  EXPECT_FLOAT_EQ(CDMgr::LeftTime("none"), 0);
}

TEST_F(CDMgrTest, RestartFromTheAnnouncementKeepsTheCooldown) {
  CDMgr::Instance()->OnCDOver = [this](const std::string& key) {
    over.push_back(key);
    // Restarts on the first announcement only, or the cooldown would renew itself at each expiry.
    // The update must not drop the key after this call, as that would lose the new 2 s.
    if (over.size() == 1) CDMgr::SetCD(key, 2, 0);
  };
  CDMgr::SetCD("burst", 1, 0);
  Seconds(2);
  EXPECT_TRUE(CDMgr::HaveCD("burst"));
  EXPECT_FLOAT_EQ(CDMgr::LeftTime("burst"), 2);
  Seconds(4);
  EXPECT_EQ(over, (std::vector<std::string>{"burst", "burst"}));
}

TEST_F(CDMgrTest, CooldownsRunOnRealTimeNotScaledTime) {
  engine.clock().timeScale(0);
  CDMgr::SetCD("pause", 1, 0);
  // Scaled time stands still while 1.5 s of real time pass, enough for the 1 s cooldown.
  Seconds(3);
  EXPECT_EQ(over, (std::vector<std::string>{"pause"}));
}

}  // namespace
