// Designer-table loading: typed readers, array sizes and the one message a broken file gives.
#include "game/data/table_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A small table in the shape the real ones have: scalars and an array of rows with a nested record.
struct ToyTable {
  int32_t count = 0;
  float speed = 0;
  std::string path;
  // Needs at least two entries, which is what the case holding a single one breaks.
  std::vector<int32_t> levels;
  // Gathers one number per row, taken from the record nested in it.
  std::vector<int32_t> unlock;

  // The order of these reads decides which fault is reported, because the first one wins. A text
  // holding only "count" is reported for "speed", though path, levels and Rows are missing as
  // well.
  void FromJson(const TableNode& root) {
    root.Int("count", count);
    root.Float("speed", speed);
    root.String("path", path);
    root.IntArray("levels", 2, levels);
    root.ObjectArray("Rows", 1, [&](const TableNode& row, size_t) {
      // Set to 0 first, so a defined number is pushed even if the read below fails and leaves it
      // alone.
      int32_t level = 0;
      row.Object("airSkinCfg").Int("UnlockLevel", level);
      unlock.push_back(level);
    });
  }
};

// The level written as 2.0 is deliberate: a number with no fractional part is accepted as the
// integer 2, while 3.5 is refused further down.
const char* kGood = R"({"count": 3, "speed": 2.5, "path": "Game/X", "levels": [1, 2.0],
  "Rows": [{"airSkinCfg": {"UnlockLevel": 0}}, {"airSkinCfg": {"UnlockLevel": 4}}]})";

TEST(TableLoader, ReadsEveryTypedField) {
  ToyTable t;
  std::string error;
  ASSERT_TRUE(LoadTableFromText("Toy", kGood, t, &error)) << error;
  EXPECT_EQ(t.count, 3);
  EXPECT_FLOAT_EQ(t.speed, 2.5f);
  EXPECT_EQ(t.path, "Game/X");
  EXPECT_EQ(t.levels, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(t.unlock, (std::vector<int32_t>{0, 4}));
}

// Many of the texts stop right after the broken field, which works because fields are read in the
// order of FromJson and later gaps are not reported. 3000000000 is a whole number but exceeds the
// 32-bit maximum of 2147483647, so it gets the same message as a fraction. The unfinished text is
// 12 bytes long, so the parser reports byte 13, just past its end.
TEST(TableLoader, ReportsTheFirstFaultByFileFieldAndExpectation) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {R"({"count": 3})", "Toy.json: field \"speed\" is missing (expected a number)"},
      {R"({"count": "3", "speed": 1})", "Toy.json: field \"count\" must be an integer"},
      {R"({"count": 3.5, "speed": 1})", "Toy.json: field \"count\" must be an integer"},
      {R"({"count": 3000000000, "speed": 1})", "Toy.json: field \"count\" must be an integer"},
      {R"({"count": 3, "speed": 1, "path": 7})", "Toy.json: field \"path\" must be a text"},
      {R"({"count": 3, "speed": 1, "path": "", "levels": [1]})",
       "Toy.json: field \"levels\" must hold at least 2 entries (it holds 1)"},
      {R"({"count": 3, "speed": 1, "path": "", "levels": [1, true]})",
       "Toy.json: field \"levels[1]\" must be an integer"},
      {R"({"count": 3, "speed": 1, "path": "", "levels": [1, 2],
          "Rows": [{"airSkinCfg": {"UnlockLevel": 1}}, {"airSkinCfg": {"UnlockLevel": "x"}}]})",
       "Toy.json: field \"Rows[1].airSkinCfg.UnlockLevel\" must be an integer"},
      {R"({"count": 3, "speed": 1, "path": "", "levels": [1, 2], "Rows": [{"airSkinCfg": 4}]})",
       "Toy.json: field \"Rows[0].airSkinCfg\" must be an object"},
      {R"({"count": 3,)", "Toy.json: is not valid JSON (at byte 13)"},
      {R"([1, 2])", "Toy.json: must hold one JSON object whose keys are the table's fields"},
  };
  for (const Case& c : cases) {
    ToyTable t;
    std::string error;
    EXPECT_FALSE(LoadTableFromText("Toy", c.text, t, &error)) << c.text;
    // Compares the whole message, so a second fault added to it would fail the case.
    EXPECT_EQ(error, c.message) << c.text;
  }
}

TEST(TableLoader, ColoursVectorsCurvesAndMaterials) {
  const char* text = R"({"c": "#FF000080", "v": [1, 2, 3],
    "curve": [{"time": 0, "value": 0}, {"time": 1, "value": 2}],
    "mats": ["#00FF00", {"shader": "Unlit", "color": "#0000FF"}]})";
  engine::Color c;
  engine::Vector3 v;
  engine::AnimationCurve curve;
  std::vector<engine::MaterialPtr> mats;
  std::string error;
  // This form takes the file name as given and a function that does the reading; LoadTableFromText
  // takes the bare table name and adds ".json" itself.
  ASSERT_TRUE(LoadTableText("T.json", text, [&](const TableNode& root) {
    root.Color("c", c);
    root.Vector3("v", v);
    root.Curve("curve", curve);
    root.MaterialArray("mats", 2, mats);
  }, &error)) << error;
  // The last pair of digits is the alpha: hex 80 is 128, out of 255.
  EXPECT_EQ(c, engine::Color(1, 0, 0, 128.0f / 255.0f));
  EXPECT_EQ(v, engine::Vector3(1, 2, 3));
  // Halfway between the keys (0, 0) and (1, 2) the curve gives 1.
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 1.0f);
  ASSERT_EQ(mats.size(), 2u);
  EXPECT_EQ(mats[1]->shader(), "Unlit");
  EXPECT_EQ(mats[1]->color(), engine::Color::blue());
  // A material can be written as a colour text alone or as a record with a shader; the colour form
  // takes its name from the field and its position.
  EXPECT_EQ(mats[0]->name(), "mats[0]");

  // The same error string is used again, and the exact comparison shows that the new message
  // replaces the old one.
  EXPECT_FALSE(LoadTableText("T.json", R"({"v": [1, 2]})", [&](const TableNode& root) { root.Vector3("v", v); }, &error));
  EXPECT_EQ(error, "T.json: field \"v\" must be an array of three numbers [x, y, z]");
  EXPECT_FALSE(LoadTableText("T.json", R"({"c": "red"})", [&](const TableNode& root) { root.Color("c", c); }, &error));
  EXPECT_EQ(error, "T.json: field \"c\" must be a colour text \"#RRGGBB\" or \"#RRGGBBAA\"");
}

// The path in the message shows how it is built: the folder, then "tables", then the table name
// with ".json".
TEST(TableLoader, MissingFileNamesThePath) {
  ToyTable t;
  std::string error;
  EXPECT_FALSE(LoadTable("/nonexistent-skyhull", "Toy", t, &error));
  EXPECT_EQ(error, "Toy.json: cannot be read (/nonexistent-skyhull/tables/Toy.json)");
}

}  // namespace
