// CommonTool: hashing, identity, decoding, texture scaling, random picks and the line-plane
// meeting point.
#include "framework/common/common_tool.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>

#include "engine/platform/device_info.h"
#include "engine/prefs/prefs_store.h"
#include "support/engine_fixture.h"

namespace {

using engine::Vector3;
using OrvBasic::Common::CommonTool;

// Checks CommonTool's static helpers one by one, mostly through tables of inputs and expected
// results. The tests of the machine identifier and of the random picks run with an engine, and
// those for bad input capture the log to count or search the warnings. Random picks are checked
// mainly by properties that hold whatever is drawn, such as range, distinctness and zero weights,
// so they rest on no particular seed.
TEST(CommonTool, GetMD5String) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
  };
  for (const auto& [text, digest] : cases) EXPECT_EQ(CommonTool::GetMD5String(text), digest) << text;
  // ASCII bytes: each non-ASCII character hashes as one '?'.
  EXPECT_EQ(CommonTool::GetMD5String("é总"), CommonTool::GetMD5String("??"));
}

class CommonToolEngine : public skyhull_test::EngineTest {
 protected:
  // The identifier is kept in static state that outlives an engine, so it is dropped before and
  // after each test; otherwise a test could see the value made from an earlier engine's prefs.
  void SetUp() override { CommonTool::ForgetMachineID(); }
  void TearDown() override { CommonTool::ForgetMachineID(); }
};

TEST_F(CommonToolEngine, MachineIdIsTheMD5OfTheDeviceIdentifierAndIsKept) {
  std::string id = CommonTool::GetMachineID();
  EXPECT_EQ(id, CommonTool::GetMD5String(engine::DeviceInfo::UniqueIdentifier(engine.prefs())));
  ASSERT_EQ(id.size(), 32u);
  EXPECT_TRUE(std::all_of(id.begin(), id.end(), [](char c) { return std::isdigit(c) || (c >= 'a' && c <= 'f'); }));
  // The stored identifier changes, but the value from the first call must stay.
  engine.prefs().SetString(engine::DeviceInfo::kUniqueIdentifierKey, std::string(32, 'a'));
  EXPECT_EQ(CommonTool::GetMachineID(), id);
}

TEST(CommonTool, NativeBridgeAnswersUnknown) {
  EXPECT_EQ(CommonTool::GetOperators(), "android_Unknow");
  EXPECT_EQ(CommonTool::GetPhoneBrand(), "android_Unknow");
}

TEST(CommonTool, LocalIPNumberIsTheTextsBytesLittleEndian) {
  std::string text = CommonTool::LocalIPStr();
  uint32_t number = CommonTool::LocalIPUInt();
  // With no local address the text is empty, and the number must then be 0.
  if (text.empty()) {
    EXPECT_EQ(number, 0u);
    return;
  }
  uint8_t bytes[4];
  ASSERT_EQ(inet_pton(AF_INET, text.c_str(), bytes), 1) << text;
  // inet_pton writes the first number of the text to bytes[0], which must end up in the lowest
  // byte: bytes 1, 2, 3, 4 give 0x04030201. The cast keeps a last byte of 128 or more from being
  // shifted into the sign bit of an int.
  EXPECT_EQ(number, bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}

TEST(CommonTool, ByteToString) {
  struct Case {
    std::vector<uint8_t> bytes;
    bool trim;
    std::string expected;
  };
  // The second row loses 0, the quote, '<', '|' and 0x1F from its ends and leaves "a". Without
  // trimming such characters stay, while bytes from 0x80 up, being outside ASCII, turn into '?'.
  const Case cases[] = {
      {{'a', 'b'}, false, "ab"},
      {{0, '"', 'a', '<', '|', 0x1F}, true, "a"},
      {{'<', 'a', '>', 'b', '|'}, true, "a>b"},  // only the ends are trimmed
      {{' ', 'a', ' '}, true, " a "},            // a space is a valid path character
      {{'|', '\n', '"'}, true, ""},
      {{'|', 'a'}, false, "|a"},
      {{0x80, 'x', 0xFF}, false, "?x?"},
      {{}, true, ""},
  };
  for (const auto& c : cases) {
    std::string got = CommonTool::ByteToString(c.bytes, c.trim);
    EXPECT_EQ(got, c.expected) << c.bytes.size();
  }
}

TEST(CommonTool, ScaleTexureKeepsTheSourceAtItsOwnSize) {
  auto source = std::make_shared<engine::Texture2D>(4, 2);
  // Compares pointers: the caller gets the source itself, not a copy, so writing to the result
  // would change the source too.
  EXPECT_EQ(CommonTool::ScaleTexure(source, 4, 2), source);
}

TEST(CommonTool, ScaleTexureSamplesIntoANewTexture) {
  // A black-to-white ramp, two pixels wide, scaled to eight.
  auto source = std::make_shared<engine::Texture2D>(2, 1, engine::TextureFormat::RGB24, true);
  source->SetPixel(0, 0, engine::Color::black());
  source->SetPixel(1, 0, engine::Color::white());
  engine::TexturePtr scaled = CommonTool::ScaleTexure(source, 8, 3);
  ASSERT_NE(scaled, source);
  EXPECT_EQ(scaled->width(), 8);
  EXPECT_EQ(scaled->height(), 3);
  EXPECT_EQ(scaled->format(), engine::TextureFormat::RGB24);
  EXPECT_FALSE(scaled->mipmaps());
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(scaled->GetPixel(0, i).ToColor32(), engine::Color32(0, 0, 0, 255));
    // Only a rising ramp is required, so the exact sample positions stay free. The ends are pinned
    // separately: the first pixel is black and the last one brighter than mid grey.
    for (int32_t j = 1; j < 8; ++j) EXPECT_GE(scaled->GetPixel(j, i).r, scaled->GetPixel(j - 1, i).r);
  }
  EXPECT_GT(scaled->GetPixel(7, 0).r, 0.5f);
}

TEST(CommonTool, ScaleTexureWithoutSourceOrSizeWarns) {
  skyhull_test::LogCapture warnings;
  EXPECT_EQ(CommonTool::ScaleTexure(nullptr, 4, 4), nullptr);
  auto source = std::make_shared<engine::Texture2D>(2, 2);
  EXPECT_EQ(CommonTool::ScaleTexure(source, 0, 4), source);
  EXPECT_EQ(CommonTool::ScaleTexure(source, 4, -1), source);
  // One warning per call: a missing source gives null, while a zero or negative side gives the
  // source back unchanged.
  EXPECT_EQ(warnings.lines.size(), 3u);
}

class CommonToolRandom : public skyhull_test::EngineTest {};

TEST_F(CommonToolRandom, RandomNumsDrawsDistinctNumbersOfTheRange) {
  struct Case {
    int32_t startv, endv, count;
  };
  // The range is half open, startv included and endv not. {0, 10, 10} has to use up every number,
  // and INT_MIN to INT_MAX spans 2^32 - 1 values, more than an int32_t can count.
  const Case cases[] = {{0, 10, 10}, {5, 15, 4}, {-3, 3, 1}, {INT_MIN, INT_MAX, 6}};
  for (const auto& c : cases) {
    for (int round = 0; round < 20; ++round) {
      std::vector<int32_t> picks = CommonTool::RandomNums(c.startv, c.endv, c.count);
      ASSERT_EQ(picks.size(), static_cast<size_t>(c.count));
      EXPECT_EQ(std::set<int32_t>(picks.begin(), picks.end()).size(), picks.size());
      for (int32_t p : picks) {
        EXPECT_GE(p, c.startv);
        EXPECT_LT(p, c.endv);
      }
    }
  }
  // Without a start the range begins at 0. The picks come in no promised order, so they are sorted
  // before the comparison.
  std::vector<int32_t> all = CommonTool::RandomNums(10, 10);
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(CommonToolRandom, RandomNumsBeyondTheRangeGivesTheWholeRange) {
  skyhull_test::LogCapture warnings;
  std::vector<int32_t> picks = CommonTool::RandomNums(0, 3, 5);
  std::sort(picks.begin(), picks.end());
  EXPECT_EQ(picks, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_TRUE(CommonTool::RandomNums(5, 2, 1).empty());
  // Counted before the last two calls, so it covers just the request for 5 out of 3 and the
  // reversed range.
  EXPECT_EQ(warnings.lines.size(), 2u);
  EXPECT_TRUE(CommonTool::RandomNums(0, 3, 0).empty());
  EXPECT_TRUE(CommonTool::RandomNums(0, 3, -2).empty());
}

TEST_F(CommonToolRandom, RandomNumArrFollowsTheWeights) {
  struct Case {
    std::vector<int32_t> weights;
    int32_t expected;
  };
  // Each row has exactly one weight above 0, so the index is certain whatever number is drawn; the
  // -5 counts as no weight.
  const Case cases[] = {{{0, 5, 0}, 1}, {{1, 0, 0}, 0}, {{0, 0, 3}, 2}, {{-5, 0, 2}, 2}, {{7}, 0}};
  for (const auto& c : cases)
    for (int i = 0; i < 100; ++i) ASSERT_EQ(CommonTool::RandomNumArr(c.weights), c.expected);
  const std::vector<float> floats = {0.0f, 2.5f, 0.0f};
  for (int i = 0; i < 100; ++i) ASSERT_EQ(CommonTool::RandomNumArr(floats), 1);
  std::set<int32_t> seen;
  const std::vector<int32_t> even = {1, 1, 1};
  // With equal weights, the chance that 100 draws miss one of the three indices is about 3 x
  // (2/3)^100, under 1e-16.
  for (int i = 0; i < 100; ++i) seen.insert(CommonTool::RandomNumArr(even));
  EXPECT_EQ(seen, (std::set<int32_t>{0, 1, 2}));
}

TEST_F(CommonToolRandom, RandomNumArrWithoutWeightsWarns) {
  skyhull_test::LogCapture warnings;
  // -1 is no valid index, so callers whose list may be empty have to check for it.
  EXPECT_EQ(CommonTool::RandomNumArr(std::vector<int32_t>{}), -1);
  std::set<int32_t> seen;
  const std::vector<int32_t> zeros = {0, 0, 0};
  for (int i = 0; i < 100; ++i) seen.insert(CommonTool::RandomNumArr(zeros));
  EXPECT_EQ(seen, (std::set<int32_t>{0, 1, 2}));  // every index equally possible
  EXPECT_TRUE(warnings.Contains("no weights"));
  EXPECT_TRUE(warnings.Contains("every weight is 0"));
}

TEST(CommonTool, PointOfLineAndPlane) {
  struct Case {
    Vector3 point, direct, normal, planePoint, expected;
  };
  // The meeting point is point + t * direct, with t = dot(planePoint - point, normal) /
  // dot(direct, normal). In the third row that is -6 / -20 = 0.3, so y = 5 - 0.3 x 10 = 2. In the
  // last row t is -2: the line runs both ways, unlike a ray.
  const Case cases[] = {
      {{0, 5, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 0}},
      {{0, 5, 0}, {1, -1, 0}, {0, 1, 0}, {0, 0, 0}, {5, 0, 0}},
      {{0, 5, 0}, {0, -10, 0}, {0, 2, 0}, {7, 2, 7}, {0, 2, 0}},  // neither vector normalised
      {{1, 1, -4}, {0, 0, 1}, {0, 0, -1}, {0, 0, 3}, {1, 1, 3}},
      {{0, -2, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 0}},  // behind the starting point
  };
  for (const auto& c : cases)
    EXPECT_EQ(CommonTool::PointOfLineAndPlane(c.point, c.direct, c.normal, c.planePoint), c.expected)
        << c.expected.ToString();
}

TEST(CommonTool, PointOfLineAndPlaneWithoutAMeetingWarns) {
  skyhull_test::LogCapture warnings;
  // A direction parallel to the plane, then a zero direction: both make the divisor 0, so the
  // starting point comes back.
  EXPECT_EQ(CommonTool::PointOfLineAndPlane({0, 5, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}), Vector3(0, 5, 0));
  EXPECT_EQ(CommonTool::PointOfLineAndPlane({0, 5, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}), Vector3(0, 5, 0));
  EXPECT_EQ(warnings.lines.size(), 2u);
}

}  // namespace
