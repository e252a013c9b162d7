// The stored profile's check: values of the wrong kind, out of range or negative are kept aside,
// repaired where their number can be read and removed only where it cannot, each one logged.
#include "support/temp_folder.h"
#include "progression/stored_profile_check.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "engine/core/engine.h"
#include "engine/prefs/prefs_store.h"
#include "progression/user_config.h"
#include "support/engine_fixture.h"

namespace {

using skyhull_test::TempFolder;

// A store whose one row is written as another program (or an older build) left it.
std::unique_ptr<engine::PrefsStore> StoreWithRow(const std::string& path, const std::string& key, int kind,
                                                 const std::string& sqlValue) {
  { auto fresh = engine::PrefsStore::Open(path, nullptr); }
  // The store opened just before has gone out of scope by now, so the prefs table exists and the
  // raw connection edits a file that no PrefsStore has open.
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // The value goes into the statement as SQL text, so the caller's quoting picks SQLite's storage
  // type: '600' in quotes is text, 600 an integer, NULL no value. The kind column is set
  // separately and may contradict it.
  const std::string sql = "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES ('" + key + "', " +
                          std::to_string(kind) + ", " + sqlValue + ")";
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
  // A function that returns a value cannot use ASSERT macros, so a failed open is only recorded
  // here and the callers must check the pointer before using it.
  std::string error;
  auto store = engine::PrefsStore::Open(path, &error);
  EXPECT_TRUE(store) << error;
  return store;
}

using Stored = std::variant<std::monostate, int32_t, std::string>;  // monostate: absent

TEST(StoredProfileCheck, DamagedValuesAreKeptAsideAndRepairedOrRemoved) {
  std::vector<StoredKeyRule> rules = StoredProfileRules();
  // A flag rule limited to 0 and 1 is added by hand, so the stored 7 in the unlock flag case comes
  // back as the nearest limit, 1.
  rules.push_back({"AirSkin0", StoredKeyRule::Shape::Int, 0, 1});
  struct Case {
    const char* name;
    std::string key;
    int kind;  // 0 integer, 1 float, 2 text, others nobody's
    std::string sqlValue;
    Stored expected;           // what the key holds afterwards
    const char* kept;          // the raw value kept aside; null: left alone
  };
  // A readable number outside its range moves to the nearest limit: 99999999999 becomes 2147483647
  // and -40 becomes 0. A readable number of the wrong kind keeps its value and changes type. Text
  // without a number, and NULL, lose the key.
  const Case cases[] = {
      {"gold stored as an integer", "Gold", 0, "600", std::string("600"), "600"},
      {"experience stored as text", "EX", 2, "'50'", int32_t{50}, "50"},
      {"experience level beyond 32 bits", "EXLevel", 0, "99999999999", int32_t{2147483647}, "99999999999"},
      {"negative gold", "Gold", 2, "'-40'", std::string("0"), "-40"},
      {"negative experience", "EX", 0, "-5", int32_t{0}, "-5"},
      {"negative experience level", "EXLevel", 0, "-3", int32_t{0}, "-3"},
      {"negative shop level", "SAttackRC", 0, "-1", int32_t{0}, "-1"},
      {"gold beyond 64 bits", "Gold", 2, "'99999999999999999999999'", std::string("9223372036854775807"),
       "99999999999999999999999"},
      {"difficulty level as a float", "Level", 1, "2.0", int32_t{2}, "2"},
      {"unlock flag out of range", "AirSkin0", 0, "7", int32_t{1}, "7"},
      {"name stored as an integer", "UserName", 0, "42", std::string("42"), "42"},
      {"quit moment as an integer", "OfflineTime", 0, "638000000000000000", std::string("638000000000000000"),
       "638000000000000000"},
      {"a kind of nobody's", "EX", 9, "12", int32_t{12}, "12"},
      {"gold that is not a number", "Gold", 2, "'lots'", std::monostate{}, "lots"},
      {"experience that is not a number", "EX", 2, "'x'", std::monostate{}, "x"},
      {"experience as NULL", "EX", 0, "NULL", std::monostate{}, ""},
      {"sound gold", "Gold", 2, "'600'", std::string("600"), nullptr},
      {"sound experience", "EX", 0, "90", int32_t{90}, nullptr},
      {"a key the check does not know", "Other", 2, "'x'", std::monostate{}, nullptr},
  };
  TempFolder folder;
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own file (p0, p1 and so on), so a kept value from one case cannot shift
    // the name chosen in the next.
    auto store = StoreWithRow(folder.File("p" + std::to_string(index++)), c.key, c.kind, c.sqlValue);
    ASSERT_TRUE(store);
    // Capturing starts after the store is open, so the line counts below cover the check alone.
    skyhull_test::LogCapture log;
    const std::vector<StoredKeyRepair> repairs = CheckStoredProfile(*store, rules);
    if (c.kept == nullptr) {
      EXPECT_TRUE(repairs.empty());
      EXPECT_TRUE(log.lines.empty());
      EXPECT_FALSE(store->HasKey(c.key + ".kept"));
      if (const auto* text = std::get_if<std::string>(&c.expected)) {
        EXPECT_EQ(store->GetString(c.key), *text);
      }
      if (const auto* number = std::get_if<int32_t>(&c.expected)) {
        // The fallback -1 differs from the expected numbers, so a missing key cannot pass as a
        // stored one.
        EXPECT_EQ(store->GetInt(c.key, -1), *number);
      }
      continue;
    }
    ASSERT_EQ(repairs.size(), 1u);
    EXPECT_EQ(repairs[0].key, c.key);
    EXPECT_EQ(repairs[0].keptAs, c.key + ".kept");
    // The fallback "?" tells a missing copy from an empty one, which is what the NULL case expects
    // to be kept.
    EXPECT_EQ(store->GetString(c.key + ".kept", "?"), c.kept);
    // Removed must be true exactly when the case expects the key to be absent; a repaired key
    // reports false.
    EXPECT_EQ(repairs[0].removed, std::holds_alternative<std::monostate>(c.expected));
    if (const auto* text = std::get_if<std::string>(&c.expected)) {
      EXPECT_EQ(store->GetString(c.key, "?"), *text);
    }
    if (const auto* number = std::get_if<int32_t>(&c.expected)) {
      EXPECT_EQ(store->GetInt(c.key, -1), *number);
    }
    if (std::holds_alternative<std::monostate>(c.expected)) {
      EXPECT_FALSE(store->HasKey(c.key));
    }
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("\"" + c.key + "\""), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("kept aside as \"" + c.key + ".kept\""), std::string::npos) << log.lines[0];
    // Repaired once: a second check finds the key sound.
    EXPECT_TRUE(CheckStoredProfile(*store, rules).empty());
  }
}

TEST(StoredProfileCheck, AnEarlierKeptValueIsNotOverwritten) {
  TempFolder folder;
  auto store = StoreWithRow(folder.File("p"), "Gold", 0, "600");
  ASSERT_TRUE(store);
  // The first name for a kept copy is taken before the check runs, so the repair has to move on to
  // "Gold.kept2".
  store->SetString("Gold.kept", "from an earlier repair");
  const auto repairs = CheckStoredProfile(*store, StoredProfileRules());
  ASSERT_EQ(repairs.size(), 1u);
  EXPECT_EQ(repairs[0].keptAs, "Gold.kept2");
  EXPECT_EQ(store->GetString("Gold.kept"), "from an earlier repair");
  EXPECT_EQ(store->GetString("Gold.kept2"), "600");
}

// The fault this check mends: gold stored as an integer read as 0, and the next payment stored
// 0 + the match's gold over the player's 600.
TEST(StoredProfileCheck, RepairedGoldIsPaidOnTopOfWhatWasStored) {
  TempFolder folder;
  const std::string path = folder.File("prefs.sqlite3");
  // Resetting the returned pointer closes the store before the engine opens the same path.
  StoreWithRow(path, "Gold", 0, "600").reset();
  engine::EngineOptions options = skyhull_test::HeadlessOptions();
  options.prefsPath = path;
  engine::Engine run(options);
  // The check has to run before the profile reads its gold; the payment then adds place 0's 100 to
  // the repaired 600.
  CheckStoredProfile(run.prefs(), StoredProfileRules());
  ::UserConfig user;
  user.GoldRwards[0] = 100;
  user.CurrentRankIndex(0);
  user.ByRankSaveGold();
  EXPECT_EQ(user.Gold(), 700);
}

}  // namespace
