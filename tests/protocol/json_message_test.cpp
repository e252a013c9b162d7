// JSON messages: keys as declared, in order, and replies from a server that may send anything.
#include "protocol/json_message.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "services/net/fake_data_server.h"
#include "protocol/rank_messages.h"
#include "support/engine_fixture.h"

namespace {

using net_test::Bytes;
using net_test::Text;
using OrvBasic::Common::JsonMessage;

class JsonMessageTest : public skyhull_test::EngineTest {};

TEST_F(JsonMessageTest, WritesFieldsInDeclarationOrderWithShortestFloats) {
  GameRank rank;
  rank.Machine = "m";
  rank.NickName = "Zoë";
  rank.RankType = 1;
  rank.Num = 12.3f;

  // KindID appears without being set here, so it comes from the message's own default. Widened to
  // double, 12.3f would print as 12.300000190734863; the writer must use the shortest digits that
  // still give the same float.
  EXPECT_EQ(Text(rank.GetBytes()), "{\"KindID\":19,\"Machine\":\"m\",\"NickName\":\"Zoë\",\"RankType\":1,\"Num\":12.3}");
  std::vector<uint8_t> data;
  rank.ToData(data);
  EXPECT_EQ(data, rank.GetBytes());
}

TEST_F(JsonMessageTest, UnwritableValuesStillGiveValidJson) {
  GameRank rank;
  rank.Machine = "m";
  // The explicit length keeps the stray byte. It is written as U+FFFD (EF BF BD), and NaN, which
  // JSON cannot express, as null.
  rank.NickName = std::string("A\xFF", 2);  // not UTF-8
  rank.Num = std::numeric_limits<float>::quiet_NaN();

  EXPECT_EQ(Text(rank.GetBytes()),
            "{\"KindID\":19,\"Machine\":\"m\",\"NickName\":\"A\xEF\xBF\xBD\",\"RankType\":0,\"Num\":null}");
}

TEST_F(JsonMessageTest, ReadsListedKeysAndKeepsDefaultsForMissingOnes) {
  // The second row's 2.0 is accepted for an integer field because it is whole. The unknown key
  // "Extra" is skipped, and keys left out keep their defaults.
  auto list = JsonMessage::Deserialize<GameRankList>(
      Bytes(R"({"list":[{"Rank":1,"NickName":"Ace","Num":99.5,"CountryID":86,"Machine":"abc"},{"Rank":2.0}],)"
            R"("UserRank":7,"Extra":[1,2,3]})"));
  ASSERT_TRUE(list.has_value());
  ASSERT_EQ(list->list.size(), 2u);
  EXPECT_EQ(list->list[0].NickName, "Ace");
  EXPECT_FLOAT_EQ(list->list[0].Num, 99.5f);
  EXPECT_EQ(list->list[1].Rank, 2);
  EXPECT_EQ(list->list[1].NickName, "");
  EXPECT_EQ(list->UserRank, 7);
  EXPECT_EQ(list->UserNickName, "");
  EXPECT_EQ(list->RankType, 0);
}

TEST_F(JsonMessageTest, NoBytesGiveNoObjectWithoutComplaint) {
  skyhull_test::LogCapture warnings;
  // An empty body counts as no answer rather than a broken one, so nothing is logged.
  EXPECT_FALSE(JsonMessage::Deserialize<CountryBack>({}).has_value());
  EXPECT_TRUE(warnings.lines.empty());
}

TEST_F(JsonMessageTest, BadRepliesGiveNoObjectAndAWarning) {
  // Each reply breaks one rule, and the object is dropped whole instead of being returned half
  // filled. 3000000000 is whole but above 2147483647, so it must not wrap to a negative id.
  const char* replies[] = {
      "{\"CountryID\":",                   // cut short
      "\xFF\xFE garbage",                  // not text
      "[1,2]",                             // not an object
      "null",                              //
      "{\"CountryID\":\"five\"}",          // wrong type
      "{\"CountryID\":2.5}",               // not whole
      "{\"CountryID\":3000000000}",        // beyond 32 bits
      "{\"Machine\":7}",                   //
      "{\"Machine\":\"\xFF\"}",            // a string that is not UTF-8
  };
  for (const char* reply : replies) {
    SCOPED_TRACE(reply);
    skyhull_test::LogCapture warnings;
    EXPECT_FALSE(JsonMessage::Deserialize<CountryBack>(Bytes(reply), "CountryBack").has_value());
    EXPECT_TRUE(warnings.Contains("CountryBack dropped"));
  }
  // A fault inside a row drops the entire list, and 1e300, though valid JSON, is too large for
  // UserNum.
  const char* lists[] = {R"({"list":{}})", R"({"list":[1]})", R"({"UserNum":1e300})", R"({"list":[{"Rank":"1"}]})"};
  for (const char* reply : lists) {
    SCOPED_TRACE(reply);
    skyhull_test::LogCapture warnings;
    EXPECT_FALSE(JsonMessage::Deserialize<GameRankList>(Bytes(reply), "GameRankList").has_value());
    EXPECT_TRUE(warnings.Contains("GameRankList dropped"));
  }
}

}  // namespace
