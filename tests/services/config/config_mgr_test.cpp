// The configuration manager over a resources folder of its own: loading once and reloading,
// the three formats and the others, Init, preloads, and documents that do not load.
#include "services/config/config_mgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/assets/assets.h"
#include "support/engine_fixture.h"

namespace {

using OrvBasic::Common::CfgAttribute;
using OrvBasic::Common::CfgFields;
using OrvBasic::Common::CfgType;
using OrvBasic::Common::ConfigMgr;
using skyhull_test::LogCapture;

// Row is the element type of the lists in SpeedCfg and TableCfg, so the same VisitFields is used
// for JSON objects and XML elements. The structs below each pair a Cfg marker holding a path,
// whose ending picks the format, with defaults that show whether a document touched a field. The
// fixture writes matching files, and the tests pass the types to ConfigMgr, which finds, fills,
// initialises and caches one instance per class.
struct Row {
  int32_t id = 0;
  std::string name;
  void VisitFields(CfgFields& f) {
    f.Field("id", id);
    f.Field("name", name);
  }
};

struct SpeedCfg {
  static constexpr CfgAttribute Cfg{"cfg/speed.json"};
  // A default other than zero lets a test tell a field left alone from one set to zero.
  float speed = 1;
  // Read from 9000000000, which does not fit in 32 bits, so a narrowing read would show.
  int64_t big = 0;
  std::vector<std::string> names;
  std::vector<Row> rows;
  // Left out of VisitFields, so no document can set it: it counts Init calls alone.
  int32_t inits = 0;
  void VisitFields(CfgFields& f) {
    f.Field("speed", speed);
    f.Field("big", big);
    f.Field("names", names);
    f.Field("rows", rows);
  }
  void Init() { ++inits; }
};

struct TableCfg {
  static constexpr CfgAttribute Cfg{"cfg/table.xml"};
  bool on = false;
  std::vector<Row> rows;
  void VisitFields(CfgFields& f) {
    f.Field("on", on);
    f.Field("rows", rows);
  }
};

// The .asset ending is read as JSON, as the fixture's text for it shows.
struct TuningCfg {
  static constexpr CfgAttribute Cfg{"cfg/tuning.asset"};
  double rate = 0;
  void VisitFields(CfgFields& f) { f.Field("rate", rate); }
};

// Neither XML nor JSON: made with its defaults, and its private Init still runs.
class PlainCfg {
 public:
  static constexpr CfgAttribute Cfg{"cfg/plain.bin"};
  bool initialised() const { return initialised_; }

 private:
  // CfgType makes the call to Init, so this friendship is what lets it stay private.
  friend class OrvBasic::Common::CfgType;
  void Init() { initialised_ = true; }
  bool initialised_ = false;
};

// No test writes this file, so loading the class fails although its marker is in order.
struct MissingCfg {
  static constexpr CfgAttribute Cfg{"cfg/missing.json"};
};

// Has no Cfg member, which makes it a class the manager has to refuse.
struct NoMarkerCfg {
  int32_t x = 0;
};

class ConfigMgrTest : public skyhull_test::EngineTest {
 protected:
  ConfigMgrTest() {
    // An output stream does not create folders, so cfg has to exist before the first Write.
    std::filesystem::create_directories(dir / "cfg");
    Write("cfg/speed.json", R"({"speed": 2.5, "big": 9000000000, "names": ["a", "b"], "rows": [{"id": 1, "name": "one"}]})");
    // The second row gives its id as an attribute and has no name, covering both spellings of a
    // field in one list.
    Write("cfg/table.xml", "<TableCfg><on>true</on><rows><Row><id>4</id><name>four</name></Row><Row id=\"5\"/></rows></TableCfg>");
    Write("cfg/tuning.asset", R"({"rate": 0.125})");
  }
  ~ConfigMgrTest() override { std::filesystem::remove_all(dir); }

  // Opening the stream truncates the file, so writing a name again replaces its text, and the
  // stream is closed before Write returns.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }

  // Process id and test name together give each test its own folder, so one test's rewritten files
  // cannot reach another.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("skyhull-cfg-" + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Must stay below dir: members are initialised in declaration order and this one reads dir.
  engine::Assets assets{dir.string()};
};

TEST_F(ConfigMgrTest, ReadsEachFormatIntoItsFields) {
  ConfigMgr cfg(&assets);
  auto speed = cfg.Get<SpeedCfg>();
  ASSERT_NE(speed, nullptr);
  EXPECT_FLOAT_EQ(speed->speed, 2.5f);
  EXPECT_EQ(speed->big, 9000000000);
  EXPECT_EQ(speed->names, (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(speed->rows.size(), 1u);
  EXPECT_EQ(speed->rows[0].name, "one");
  EXPECT_EQ(speed->inits, 1);

  auto table = cfg.Get<TableCfg>();
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(table->on);
  ASSERT_EQ(table->rows.size(), 2u);
  EXPECT_EQ(table->rows[0].name, "four");
  EXPECT_EQ(table->rows[1].id, 5) << "a field may come as an attribute";

  auto tuning = cfg.Get<TuningCfg>();
  ASSERT_NE(tuning, nullptr);
  EXPECT_DOUBLE_EQ(tuning->rate, 0.125);
}

// The file is rewritten after the first Get, so an unchanged pointer and an Init count of 1 prove
// that the second Get did not read it again.
TEST_F(ConfigMgrTest, LoadsOnceUntilAskedToReload) {
  ConfigMgr cfg(&assets);
  auto first = cfg.Get<SpeedCfg>();
  Write("cfg/speed.json", R"({"speed": 7})");
  EXPECT_EQ(cfg.Get<SpeedCfg>(), first);
  EXPECT_EQ(first->inits, 1);

  // Reloading builds a new instance instead of refilling the old one: first keeps 2.5 while
  // reloaded has 7, and later plain calls return the new one.
  auto reloaded = cfg.Get<SpeedCfg>(/*reload=*/true);
  ASSERT_NE(reloaded, first);
  EXPECT_FLOAT_EQ(reloaded->speed, 7);
  EXPECT_FLOAT_EQ(first->speed, 2.5f) << "a holder of the old instance keeps it as it was";
  EXPECT_EQ(cfg.Get<SpeedCfg>(), reloaded);
}

TEST_F(ConfigMgrTest, RemoveForgetsTheInstance) {
  ConfigMgr cfg(&assets);
  // Holding first keeps the old object alive, so the new one cannot land at the same address and
  // the comparison below is sound.
  auto first = cfg.Get<SpeedCfg>();
  cfg.Remove<SpeedCfg>();
  EXPECT_FALSE(cfg.Has(CfgType::Of<SpeedCfg>()));
  EXPECT_NE(cfg.Get<SpeedCfg>(), first);
  cfg.Remove<NoMarkerCfg>();  // never loaded: nothing happens
}

// The constructor loads the listed classes at once. One that fails is left out without stopping
// the others, and no file is still held afterwards. The rewrite at the end shows that Get serves
// the preloaded value, 2.5 and not 7.
TEST_F(ConfigMgrTest, PreloadsEveryClassAndReleasesTheFilesTogether) {
  ConfigMgr cfg(&assets, {&CfgType::Of<SpeedCfg>(), &CfgType::Of<TableCfg>(), &CfgType::Of<MissingCfg>()});
  EXPECT_TRUE(cfg.Has(CfgType::Of<SpeedCfg>()));
  EXPECT_TRUE(cfg.Has(CfgType::Of<TableCfg>()));
  EXPECT_FALSE(cfg.Has(CfgType::Of<MissingCfg>()));
  EXPECT_EQ(cfg.heldFiles(), 0u);
  Write("cfg/speed.json", R"({"speed": 7})");
  EXPECT_FLOAT_EQ(cfg.Get<SpeedCfg>()->speed, 2.5f);
}

// No plain.bin is ever written, so this ending yields an instance without needing a file.
TEST_F(ConfigMgrTest, OtherEndingsGiveADefaultInstanceThatIsInitialised) {
  ConfigMgr cfg(&assets);
  auto plain = cfg.Get<PlainCfg>();
  ASSERT_NE(plain, nullptr);
  EXPECT_TRUE(plain->initialised());
}

TEST_F(ConfigMgrTest, AClassWithoutMarkerIsNotLoaded) {
  ConfigMgr cfg(&assets);
  LogCapture log(engine::LogLevel::Error);
  EXPECT_EQ(cfg.Get<NoMarkerCfg>(), nullptr);
  // Exactly one line is expected, so a refusal must not be logged twice.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], "NoMarkerCfg no CfgAttribute");
}

TEST_F(ConfigMgrTest, DocumentsThatDoNotLoadGiveNothingAndSayWhy) {
  // Each error is a part of the expected log line, and field errors give the full path to the
  // value, such as rows[0].id. Numbers are not bent to fit: 1e300 is a valid double but beyond
  // float, and 1.5 is refused for an integer field. The byte \xff cannot occur in UTF-8, so that
  // document counts as broken JSON.
  struct Case {
    std::string path, text, error;
  } cases[] = {
      {"cfg/absent.json", "", "the file cannot be read"},
      {"cfg/garbage.json", "{\"speed\": 2.5,,", "not valid JSON"},
      {"cfg/list.json", "[1, 2]", "expected a JSON object"},
      {"cfg/type.json", R"({"speed": "fast"})", "field \"speed\": expected a number in float range"},
      {"cfg/range.json", R"({"speed": 1e300})", "field \"speed\": expected a number in float range"},
      {"cfg/big.json", R"({"big": 1.5})", "field \"big\": expected a 64-bit integer"},
      {"cfg/nested.json", R"({"rows": [{"id": "x"}]})", "field \"rows[0].id\": expected a 32-bit integer"},
      {"cfg/items.json", R"({"names": [1]})", "field \"names[0]\": expected a string"},
      {"cfg/utf8.json", "{\"names\": [\"\xff\"]}", "not valid JSON"},
      {"cfg/garbage.xml", "<TableCfg><on>true</on>", "not valid XML"},
      {"cfg/empty.xml", "   ", "not valid XML"},
      {"cfg/bool.xml", "<T><on>maybe</on></T>", "field \"on\": expected true or false"},
      {"cfg/garbage.asset", "rate = 1", "not valid JSON"},
  };
  ConfigMgr cfg(&assets);
  for (const Case& c : cases) {
    // Empty text means the file is not created, which only the absent case uses; the three spaces
    // for empty.xml are written.
    if (!c.text.empty()) Write(c.path, c.text);
    LogCapture log(engine::LogLevel::Error);
    // LoadRes takes the path separately from the class, so the path in the type's own marker plays
    // no part here.
    const CfgType& type = c.path.ends_with(".xml") ? CfgType::Of<TableCfg>() : CfgType::Of<SpeedCfg>();
    EXPECT_EQ(cfg.LoadRes(c.path, type), nullptr) << c.path;
    EXPECT_TRUE(log.Contains(c.error)) << c.path << ": " << (log.lines.empty() ? "" : log.lines[0]);
    EXPECT_TRUE(log.Contains(c.path)) << "the line names the file";
  }
  // Failed loads must let go of their files as well.
  EXPECT_EQ(cfg.heldFiles(), 0u);
}

// When a reload fails, the caller gets the earlier instance and not null, so a broken edit does
// not take a working configuration away.
TEST_F(ConfigMgrTest, AFailedReloadKeepsTheCachedInstance) {
  ConfigMgr cfg(&assets);
  auto first = cfg.Get<SpeedCfg>();
  Write("cfg/speed.json", "not json");
  LogCapture log(engine::LogLevel::Error);
  EXPECT_EQ(cfg.Get<SpeedCfg>(true), first);
  EXPECT_TRUE(log.Contains("not valid JSON"));
}

// A null speed leaves the default of 1 instead of turning into 0, the absent big and rows are no
// error, and the unknown key other is skipped whatever its value.
TEST_F(ConfigMgrTest, MissingAndNullKeysKeepDefaultsAndUnknownKeysAreIgnored) {
  Write("cfg/speed.json", R"({"speed": null, "other": [1, 2], "names": ["x"]})");
  ConfigMgr cfg(&assets);
  auto speed = cfg.Get<SpeedCfg>();
  ASSERT_NE(speed, nullptr);
  EXPECT_FLOAT_EQ(speed->speed, 1);
  EXPECT_EQ(speed->names, std::vector<std::string>{"x"});
}

}  // namespace
