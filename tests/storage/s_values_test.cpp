// Stored numbers and strings: round trips, defaults, write-through, bounds, 64-bit text.
#include "storage/s_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "storage/prefs_storage.h"
#include "storage_test_support.h"
#include "support/engine_fixture.h"

namespace storage_test {
namespace {

using OrvBasic::Common::PrefsStorage;
using OrvBasic::Common::SFloat;
using OrvBasic::Common::SInt;
using OrvBasic::Common::SLong;
using OrvBasic::Common::SString;

// Tests the four stored value types, SInt, SLong, SFloat and SString, on their own. Def and the
// bounds are set up first, Init then binds the object to a key and reads it, and Value either
// returns the value held or sets a new one. The tests look at both sides, the object and the raw
// store behind Prefs(), since the two must agree after each step. Most start a headless engine
// with in-memory preferences, so nothing carries over from one test to the next.
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kLongMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kLongMin = std::numeric_limits<int64_t>::min();

// Sets `v` through one object, then reads it through a fresh object bound to the same key.
template <class V, class N>
N RoundTrip(PrefsStorage& prefs, const std::string& key, const N& v) {
  V writer;
  writer.Init(prefs, key);
  writer.Value(v);
  // With no default or bounds set, this object would return the type's empty value if the key were
  // missing.
  V reader;
  reader.Init(prefs, key);
  return reader.Value();
}

TEST(SInt, RoundTripsThroughAFreshObject) {
  engine::Engine run{skyhull_test::HeadlessOptions()};
  PrefsStorage prefs;
  // Neighbouring values differ and share one key, so a write that failed to replace the previous
  // value would show up.
  for (int32_t v : {1, -1, 12345, kIntMax, kIntMin}) {
    EXPECT_EQ(RoundTrip<SInt>(prefs, "Level", v), v);
    EXPECT_EQ(Prefs().GetInt("Level", 0), v);
  }
}

TEST(SFloat, RoundTripsThroughAFreshObject) {
  engine::Engine run{skyhull_test::HeadlessOptions()};
  PrefsStorage prefs;
  // Infinity and the smallest denormal would expose a store that goes through limited decimal text
  // or flushes tiny values to zero.
  for (float v : {0.25f, -1e30f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::denorm_min()})
    EXPECT_EQ(RoundTrip<SFloat>(prefs, "Speed", v), v);
  // Tested apart from the loop because NaN never compares equal, not even to itself.
  EXPECT_TRUE(std::isnan(RoundTrip<SFloat>(prefs, "Speed", std::numeric_limits<float>::quiet_NaN())));
}

TEST(SString, RoundTripsThroughAFreshObject) {
  engine::Engine run{skyhull_test::HeadlessOptions()};
  PrefsStorage prefs;
  // The third string passes its length of 10 explicitly; built from the bare literal it would stop
  // at the NUL and hold only "nul".
  for (const std::string& v :
       std::vector<std::string>{"Tom", "金币 \"quoted\"", std::string("nul\0inside", 10), std::string(10000, 'x')}) {
    EXPECT_EQ(RoundTrip<SString>(prefs, "UserName", v), v);
  }
}

TEST(SLong, StoresDecimalText) {
  engine::Engine run{skyhull_test::HeadlessOptions()};
  PrefsStorage prefs;
  const std::vector<std::pair<int64_t, std::string>> cases = {
      {9999999999999, "9999999999999"}, {-42, "-42"}, {kLongMax, "9223372036854775807"},
      {kLongMin, "-9223372036854775808"}, {1, "1"}};
  for (const auto& [v, text] : cases) {
    EXPECT_EQ(RoundTrip<SLong>(prefs, "Gold", v), v);
    EXPECT_EQ(Prefs().GetString("Gold", ""), text);
  }
}

TEST(SLong, ReadsStoredText) {
  struct Case {
    std::string stored;
    int64_t value;
    std::string storedAfter;  // "" when the key is gone
    bool warns;
  };
  // Three outcomes are covered. Text that is a whole number is accepted, with blanks around it or
  // one plus sign, and stays as stored. Text that is not a number gives the default of 5, removes
  // the key and warns. A number out of range is pulled to the nearest limit, written back and
  // warned about: twenty nines become 9223372036854775807.
  const std::vector<Case> cases = {
      {"123", 123, "123", false},
      {" +17 ", 17, " +17 ", false},
      {"-9223372036854775808", kLongMin, "-9223372036854775808", false},
      {"", 5, "", false},
      {"abc", 5, "", true},
      {"12abc", 5, "", true},
      {"1.5", 5, "", true},
      {"+-3", 5, "", true},
      {"99999999999999999999", kLongMax, "9223372036854775807", true},
      {"-99999999999999999999", kLongMin, "-9223372036854775808", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("stored \"" + c.stored + "\"");
    // A new engine for each case starts with an empty in-memory store, so a key mended by the
    // previous case cannot leak in.
    engine::Engine run{skyhull_test::HeadlessOptions()};
    PrefsStorage prefs;
    // An empty entry stands for an absent key, so nothing is written for it.
    if (!c.stored.empty()) Prefs().SetString("Gold", c.stored);
    skyhull_test::LogCapture log;
    SLong gold;
    // Set before Init, which reads the key. Using 5 rather than 0 tells the default apart from a
    // plain zero.
    gold.Def(5);
    gold.Init(prefs, "Gold");
    EXPECT_EQ(gold.Value(), c.value);
    EXPECT_EQ(Prefs().GetString("Gold", ""), c.storedAfter);
    EXPECT_EQ(Prefs().HasKey("Gold"), !c.storedAfter.empty());
    EXPECT_EQ(!log.lines.empty(), c.warns);
    // Once read, memory and store agree: reading again finds nothing to mend.
    skyhull_test::LogCapture again;
    SLong fresh;
    fresh.Def(5);
    fresh.Init(prefs, "Gold");
    EXPECT_EQ(fresh.Value(), c.value);
    // This capture began after the first read, so the warning from that read is not in it.
    EXPECT_TRUE(again.lines.empty());
  }
}

TEST(SInt, AbsentKeysReadTheDefault) {
  engine::Engine run{skyhull_test::HeadlessOptions()};
  PrefsStorage prefs;
  SInt i;
  SLong l;
  SFloat f;
  SString s;
  i.Init(prefs, "i");
  l.Init(prefs, "l");
  f.Init(prefs, "f");
  s.Init(prefs, "s");
  EXPECT_EQ(i.Value(), 0);
  EXPECT_EQ(l.Value(), 0);
  EXPECT_EQ(f.Value(), 0.0f);
  EXPECT_EQ(s.Value(), "");

  i.Def(7);
  s.Def("none");
  // Binding again to the same key repeats the read, and the absent key now yields the new default.
  i.Init(prefs, "i");
  s.Init(prefs, "s");
  EXPECT_EQ(i.Value(), 7);
  EXPECT_EQ(s.Value(), "none");
  // The default is what an absent key means, so it is not written.
  EXPECT_FALSE(Prefs().HasKey("i"));
  EXPECT_FALSE(Prefs().HasKey("s"));
}

TEST(SInt, EqualValueWritesNothing) {
  engine::Engine run{skyhull_test::HeadlessOptions()};
  RecordingStorage store;
  SInt i;
  SString s;
  SFloat f;
  i.Init(store, "i");
  s.Init(store, "s");
  f.Init(store, "f");
  // Zero is already the value of an unset SInt, so this must not be logged, and the same goes for
  // the empty string.
  i.Value(0);
  s.Value(std::string());
  i.Value(4);
  i.Value(4);
  s.Value("abc");
  // Builds an equal string in a separate buffer, so the comparison has to be by content.
  s.Value(std::string("ab") + "c");
  // A plain inequality test would call two NaNs different and write twice; only one "set f" is
  // expected.
  f.Value(std::numeric_limits<float>::quiet_NaN());
  f.Value(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(store.log, (std::vector<std::string>{"set i", "set s", "set f"}));
}

TEST(SString, DeleteRemovesTheKeyAndRestoresTheDefault) {
  engine::Engine run{skyhull_test::HeadlessOptions()};
  PrefsStorage prefs;
  SString name;
  name.Def("Player");
  name.Init(prefs, "UserName");
  name.Value("Tom");
  ASSERT_TRUE(Prefs().HasKey("UserName"));
  name.Delete();
  EXPECT_FALSE(Prefs().HasKey("UserName"));
  EXPECT_EQ(name.Value(), "Player");
  // Has no default of its own, so it would read "Player" if Delete had stored the default instead
  // of removing the key.
  SString fresh;
  fresh.Init(prefs, "UserName");
  EXPECT_EQ(fresh.Value(), "");

  SInt level;
  level.Def(1);
  level.Init(prefs, "Level");
  level.Value(9);
  level.Delete();
  EXPECT_FALSE(Prefs().HasKey("Level"));
  EXPECT_EQ(level.Value(), 1);
}

TEST(SInt, RebindingReadsTheOtherKey) {
  engine::Engine run{skyhull_test::HeadlessOptions()};
  PrefsStorage prefs;
  Prefs().SetInt("a", 1);
  Prefs().SetInt("b", 2);
  SInt v;
  v.Init(prefs, "a");
  v.Init(prefs, "b");
  EXPECT_EQ(v.Value(), 2);
  // After rebinding, writes must go to b alone, and a keeps its 1.
  v.Value(3);
  EXPECT_EQ(Prefs().GetInt("a", 0), 1);
  EXPECT_EQ(Prefs().GetInt("b", 0), 3);
}

TEST(SInt, SettersClampOrWrap) {
  enum Mode { Clamp, Wrap };
  struct Case {
    Mode mode;
    int32_t min, max, input, expected;
  };
  // Wrap counts both ends: 0 to 9 holds ten values, so 25 gives 5 and -11 gives -11 + 20 = 9. The
  // last row has 2147483649 values, more than an int32_t can count, and kIntMin plus that width is
  // 1.
  const std::vector<Case> cases = {
      {Clamp, 0, 10, 5, 5},          {Clamp, 0, 10, -5, 0},         {Clamp, 0, 10, 15, 10},
      {Clamp, 10, 0, 15, 10},        // bounds given the other way round
      {Wrap, 0, 9, 10, 0},           {Wrap, 0, 9, -1, 9},           {Wrap, 0, 9, 25, 5},
      {Wrap, 0, 9, -11, 9},          {Wrap, 3, 3, 8, 3},            {Wrap, kIntMin, kIntMax, kIntMin, kIntMin},
      {Wrap, -1, kIntMax, kIntMin, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.mode == Clamp ? "clamp" : "wrap") << " [" << c.min << ", " << c.max
                                    << "] " << c.input);
    engine::Engine run{skyhull_test::HeadlessOptions()};
    PrefsStorage prefs;
    // Applies the same bounds to both objects and returns the reference so that Init can be
    // chained.
    auto bounded = [&c](SInt& v) -> SInt& {
      if (c.mode == Clamp) {
        v.Clamp(c.min, c.max);
      } else {
        v.Wrap(c.min, c.max);
      }
      return v;
    };
    SInt v;
    bounded(v).Init(prefs, "UserColorIndex");
    v.Value(c.input);
    EXPECT_EQ(v.Value(), c.expected);
    SInt fresh;
    bounded(fresh).Init(prefs, "UserColorIndex");
    // A value already inside the bounds must pass through them unchanged when it is read.
    EXPECT_EQ(fresh.Value(), c.expected);
  }
}

TEST(SLong, SettersClampOrWrapAcrossTheFullRange) {
  engine::Engine run{skyhull_test::HeadlessOptions()};
  PrefsStorage prefs;
  SLong gold;
  gold.Clamp(0, kLongMax).Init(prefs, "Gold");
  gold.Value(-1);
  EXPECT_EQ(gold.Value(), 0);
  gold.Value(kLongMax);
  EXPECT_EQ(Prefs().GetString("Gold", ""), "9223372036854775807");

  SLong id;
  // The full range has 2 to the power of 64 values, a width that no 64-bit integer can hold, and
  // each value must map to itself.
  id.Wrap(kLongMin, kLongMax).Init(prefs, "Id");
  id.Value(kLongMin);
  EXPECT_EQ(id.Value(), kLongMin);
  // Changes the bounds on a bound object. The range now holds kLongMax values, so kLongMax wraps
  // to 0 and -1 wraps to kLongMax - 1.
  id.Wrap(0, kLongMax - 1);
  id.Value(kLongMax);
  EXPECT_EQ(id.Value(), 0);
  id.Value(-1);
  EXPECT_EQ(id.Value(), kLongMax - 1);
}

TEST(SFloat, SetterClampsAndTakesNaNAsTheLowBound) {
  engine::Engine run{skyhull_test::HeadlessOptions()};
  PrefsStorage prefs;
  SFloat volume;
  volume.Clamp(0.0f, 1.0f).Init(prefs, "Volume");
  // NaN fails both comparisons of an ordinary clamp and would slip through, so it has its own
  // rule: it becomes the low bound.
  const std::vector<std::pair<float, float>> cases = {{0.5f, 0.5f},
                                                      {2.0f, 1.0f},
                                                      {-std::numeric_limits<float>::infinity(), 0.0f},
                                                      {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (const auto& [input, expected] : cases) {
    volume.Value(input);
    EXPECT_EQ(volume.Value(), expected);
    EXPECT_EQ(Prefs().GetFloat("Volume", -1.0f), expected);
  }
}

TEST(SInt, StoredValueOutsideTheBoundsIsPulledInAndStoredBack) {
  engine::Engine run{skyhull_test::HeadlessOptions()};
  PrefsStorage prefs;
  // Must be in the store before Init, because the bounds are applied to what Init reads there.
  Prefs().SetInt("SAttackRC", 40);
  skyhull_test::LogCapture log;
  SInt level;
  level.Clamp(0, 5).Init(prefs, "SAttackRC");
  EXPECT_EQ(level.Value(), 5);
  EXPECT_EQ(Prefs().GetInt("SAttackRC", -1), 5);
  EXPECT_TRUE(log.Contains("SAttackRC"));

  // A default outside the bounds is what an absent key means: pulled in, never written.
  SInt other;
  other.Def(-3);
  other.Clamp(0, 5).Init(prefs, "Other");
  EXPECT_EQ(other.Value(), 0);
  EXPECT_FALSE(Prefs().HasKey("Other"));
}

// No engine is started and Init is not called, so none of this may depend on a store. Bounds still
// apply, turning 7 into 3, and Delete falls back to the default of 0.
TEST(SInt, UnboundValueLivesInMemory) {
  SInt v;
  v.Clamp(0, 3);
  v.Value(7);
  EXPECT_EQ(v.Value(), 3);
  v.Delete();
  EXPECT_EQ(v.Value(), 0);
}

}  // namespace
}  // namespace storage_test
