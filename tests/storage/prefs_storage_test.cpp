// PrefsStorage: the engine's preference store behind StorageBase, across runs and without one.
#include "storage/prefs_storage.h"

#include <gtest/gtest.h>

#include "storage/s_values.h"
#include "storage_test_support.h"
#include "support/engine_fixture.h"

namespace storage_test {
namespace {

using namespace OrvBasic::Common;

// Uses PrefsStorage directly and through stored values, which Init ties to a storage and a key and
// Value reads or writes. An engine has to exist for anything to be kept, and a second engine on
// the same folder plays the next run.
TEST(PrefsStorage, ValuesSurviveAReopen) {
  TempFolder folder;
  {
    // The inner scope ends this engine before the next one opens the same file. Save is not
    // called, so the values have to be written out without it.
    engine::Engine run{folder.EngineOnFile()};
    PrefsStorage prefs;
    SInt level;
    SLong gold;
    SFloat speed;
    SString name;
    level.Init(prefs, "Level");
    gold.Init(prefs, "Gold");
    speed.Init(prefs, "Speed");
    name.Init(prefs, "UserName");
    level.Value(7);
    // Far outside 32 bits, so a value cut down to an int would not come back equal.
    gold.Value(-9999999999999);
    speed.Value(0.125f);
    name.Value("Tom");
  }
  engine::Engine run{folder.EngineOnFile()};
  PrefsStorage prefs;
  SInt level;
  SLong gold;
  SFloat speed;
  SString name;
  level.Init(prefs, "Level");
  gold.Init(prefs, "Gold");
  speed.Init(prefs, "Speed");
  name.Init(prefs, "UserName");
  EXPECT_EQ(level.Value(), 7);
  EXPECT_EQ(gold.Value(), -9999999999999);
  EXPECT_EQ(speed.Value(), 0.125f);
  EXPECT_EQ(name.Value(), "Tom");
}

TEST(PrefsStorage, OperationsMapToTheStore) {
  engine::Engine run{skyhull_test::HeadlessOptions()};
  PrefsStorage prefs;
  prefs.SetInt("i", 3);
  prefs.SetFloat("f", 2.5f);
  prefs.SetSrting("s", "x");
  EXPECT_EQ(prefs.GetInt("i", 0), 3);
  EXPECT_EQ(prefs.GetFloat("f", 0.0f), 2.5f);
  EXPECT_EQ(prefs.GetSrting("s", ""), "x");
  // A key holds one kind; the other getters answer their defaults.
  EXPECT_EQ(prefs.GetInt("s", -1), -1);
  EXPECT_EQ(prefs.GetSrting("i", "d"), "d");
  prefs.Delete("i");
  prefs.Delete("never");
  // Asks the engine's store directly, so the check does not rest on the class under test.
  EXPECT_FALSE(Prefs().HasKey("i"));
  EXPECT_EQ(prefs.GetInt("i", 9), 9);
  prefs.Save();
  EXPECT_EQ(Prefs().GetString("s", ""), "x");
}

TEST(PrefsStorage, WithoutAnEngineReadsDefaultsAndSaysSoOnce) {
  // An engine left over from an earlier test would make the rest meaningless.
  ASSERT_EQ(engine::Engine::TryGet(), nullptr);
  skyhull_test::LogCapture log(engine::LogLevel::Error);
  PrefsStorage prefs;
  SInt level;
  level.Def(4);
  level.Init(prefs, "Level");
  level.Value(5);
  prefs.Delete("Level");
  // The 5 can come only from the SInt itself, as there is no store behind it.
  EXPECT_EQ(level.Value(), 5);
  EXPECT_EQ(prefs.GetSrting("Level", "none"), "none");
  EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
}  // namespace storage_test
