// XmlTool: writing and reading records, round trips of every field kind, root names, and text
// that does not read.
#include "services/config/xml_tool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/engine_fixture.h"

namespace {

using OrvBasic::Common::CfgFields;
using OrvBasic::Common::XmlTool;
using skyhull_test::LogCapture;

// Item and Everything describe their fields once in VisitFields, and XmlTool uses that both to
// write and to read them. Everything covers the field kinds, Sample fills it with awkward values,
// and the tests compare a written and reread copy or look at the text itself.
struct Item {
  int32_t id = 0;
  std::string label;
  void VisitFields(CfgFields& f) {
    f.Field("id", id);
    f.Field("label", label);
  }
  // Lets whole items, and vectors of them, be compared after a round trip.
  bool operator==(const Item&) const = default;
};

struct Everything {
  bool flag = false;
  int32_t small = 0;
  int64_t large = 0;
  float ratio = 0;
  double precise = 0;
  std::string text;
  Item item;
  std::vector<int32_t> numbers;
  // std::vector<bool> does not hand out real bool references, so it is a case of its own beside
  // the other lists.
  std::vector<bool> switches;
  std::vector<Item> items;
  // A list whose elements are lists, so nesting has to work without a record in between.
  std::vector<std::vector<float>> grid;
  void VisitFields(CfgFields& f) {
    f.Field("flag", flag);
    f.Field("small", small);
    f.Field("large", large);
    f.Field("ratio", ratio);
    f.Field("precise", precise);
    f.Field("text", text);
    f.Field("item", item);
    f.Field("numbers", numbers);
    f.Field("switches", switches);
    f.Field("items", items);
    f.Field("grid", grid);
  }
};

Everything Sample() {
  Everything e;
  e.flag = true;
  // The lowest 32-bit and highest 64-bit values fail if either passes through a narrower type or a
  // double.
  e.small = std::numeric_limits<int32_t>::min();
  e.large = std::numeric_limits<int64_t>::max();
  // Neither 0.1 nor a third is exact in binary, so they come back equal only if enough digits are
  // written.
  e.ratio = 0.1f;
  e.precise = 1.0 / 3.0;
  // Markup characters and quotes have to be escaped, and the letters beyond ASCII must survive as
  // UTF-8.
  e.text = "<a & 'b'> \"Zoë\" 飞机";
  e.item = {7, "seven"};
  e.numbers = {3, -1, 0};
  e.switches = {true, false, true};
  // The empty label has to come back as an empty string in an item that still counts.
  e.items = {{1, "one"}, {2, ""}};
  // The middle row is empty and must keep its place, and infinity needs a spelling that the reader
  // knows.
  e.grid = {{1.5f, -2}, {}, {std::numeric_limits<float>::infinity()}};
  return e;
}

TEST(XmlTool, RoundTripsEveryFieldKind) {
  const Everything source = Sample();
  std::optional<std::string> xml = XmlTool::SaveToXml(&source, "Everything");
  ASSERT_TRUE(xml);
  std::optional<Everything> back = XmlTool::LoadFromXml<Everything>(*xml);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->flag, source.flag);
  EXPECT_EQ(back->small, source.small);
  EXPECT_EQ(back->large, source.large);
  // Exact equality on purpose: a nearly equal number would mean that digits were lost.
  EXPECT_EQ(back->ratio, source.ratio);
  EXPECT_EQ(back->precise, source.precise);
  EXPECT_EQ(back->text, source.text);
  EXPECT_EQ(back->item, source.item);
  EXPECT_EQ(back->numbers, source.numbers);
  EXPECT_EQ(back->switches, source.switches);
  EXPECT_EQ(back->items, source.items);
  EXPECT_EQ(back->grid, source.grid);
}

TEST(XmlTool, WritesElementsNamedAfterFieldsAndItemTypes) {
  Everything e;
  e.numbers = {5};
  e.items = {{1, "x"}};
  // NaN never equals itself, so it is checked here in the text and not in the round trip.
  e.ratio = std::nanf("");
  const std::string xml = *XmlTool::SaveToXml(&e);
  EXPECT_NE(xml.find("<?xml version=\"1.0\" encoding=\"utf-8\"?>"), std::string::npos);
  EXPECT_NE(xml.find("<Everything>"), std::string::npos) << "an empty root name takes the class name";
  // List elements are named after their type, int for a 32-bit number and the class name for a
  // record, and are indented below the field.
  EXPECT_NE(xml.find("<numbers>\n    <int>5</int>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<Item>"), std::string::npos);
  EXPECT_NE(xml.find("<ratio>NaN</ratio>"), std::string::npos);
}

TEST(XmlTool, RootNames) {
  const Item item{1, "a"};
  // An XML name cannot contain a space or begin with a digit, so the last two names give way to
  // the class name with a warning. An empty name does the same silently, as it simply asks for the
  // default.
  struct Case {
    std::string given, root;
    bool warned;
  } cases[] = {{"Thing", "<Thing>", false}, {"", "<Item>", false}, {"two words", "<Item>", true}, {"9lives", "<Item>", true}};
  for (const Case& c : cases) {
    LogCapture log;
    const std::string xml = *XmlTool::SaveToXml(&item, c.given);
    EXPECT_NE(xml.find(c.root), std::string::npos) << c.given;
    EXPECT_EQ(!log.lines.empty(), c.warned) << c.given;
  }
}

TEST(XmlTool, NothingInNothingOut) {
  EXPECT_FALSE(XmlTool::SaveToXml<Item>(nullptr, "Item"));
  EXPECT_FALSE(XmlTool::LoadFromXml<Item>(""));
}

TEST(XmlTool, TextThatDoesNotReadGivesNothing) {
  // 99999999999 is above 2147483647 and is refused, not wrapped, and an empty number is an error
  // and not 0. The last text holds a NUL character, so its length of 31 is given explicitly;
  // without it the string would stop at the NUL.
  struct Case {
    std::string xml, error;
  } cases[] = {
      {"<Item><id>1</id>", "not valid XML"},
      {"no markup at all", "not valid XML"},
      {"<Item><id>twelve</id></Item>", "field \"id\": expected a 32-bit integer, found \"twelve\""},
      {"<Item><id>99999999999</id></Item>", "expected a 32-bit integer"},
      {"<Item><id></id></Item>", "expected a 32-bit integer"},
      {std::string("<Item><label>a\0b</label></Item>", 31), "not valid XML"},
  };
  for (const Case& c : cases) {
    LogCapture log(engine::LogLevel::Error);
    EXPECT_FALSE(XmlTool::LoadFromXml<Item>(c.xml, "probe")) << c.xml;
    EXPECT_TRUE(log.Contains(c.error)) << c.xml << " -> " << (log.lines.empty() ? "" : log.lines[0]);
  }
}

TEST(XmlTool, ReadsLeniently) {
  // The root name is not compared with the class, id comes from an attribute in single quotes with
  // spaces and a plus sign, and the unknown element extra is skipped.
  std::optional<Item> item = XmlTool::LoadFromXml<Item>("<Whatever id=' +12 '><label>  keep  </label><extra/></Whatever>");
  ASSERT_TRUE(item);
  EXPECT_EQ(item->id, 12);
  EXPECT_EQ(item->label, "  keep  ") << "text keeps its spaces; numbers are trimmed";
}

}  // namespace
