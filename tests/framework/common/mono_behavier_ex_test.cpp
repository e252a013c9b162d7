// MonoBehavierEx: names, time and number texts, waits on the virtual clock, geometry.
#include "framework/common/mono_behavier_ex.h"

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <set>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/platform/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "support/engine_fixture.h"

namespace {

using engine::Vector3;

// Checks MonoBehavierEx's static helpers: number and time texts by tables, random names and points
// by the properties every draw must have, then waits, countdowns and UI helpers. Tests that draw
// random numbers create a headless engine first, and the surname tests also set its seed. The
// routine fixture moves the engine's clock by running frames, with Host, an empty component, as
// the owner of the waits. The UI fixture builds a canvas and places the pointer by hand for its
// hit tests.
struct Host : engine::Component {};

TEST(MonoBehavierEx, ConvertIntToTime) {
  // Minutes are not carried into hours, so 3600 gives "60:00", and negative seconds show as zero.
  const std::pair<int32_t, const char*> cases[] = {
      {0, "00:00"}, {9, "00:09"}, {65, "01:05"}, {599, "09:59"}, {600, "10:00"}, {3600, "60:00"}, {-5, "00:00"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(MonoBehavierEx::ConvertIntToTime(seconds), text) << seconds;
}

TEST(MonoBehavierEx, TextThousandUnit) {
  // Grouping starts above 1000: 1000 itself stays plain while 1001 gets its comma, and -5000 is
  // left ungrouped.
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0"},         {999, "999"},         {1000, "1000"},         {1001, "1,001"},
      {12345, "12,345"}, {1000000, "1,000,000"}, {1234567890, "1,234,567,890"}, {-5000, "-5000"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(MonoBehavierEx::TextThousandUnit(value), text) << value;
}

TEST(MonoBehavierEx, LongUnitString) {
  struct Case {
    int64_t value;
    int32_t remainder;
    const char* expected;
  };
  // Below 10000 the value is printed whole, and k runs on until 100000000 switches to m. The
  // remainder is the number of decimals, cut off rather than rounded: 123456789 with 1 gives
  // 123.4m. A fraction of only zeros is dropped, so 12005 with 2 is 12k. INT64_MIN has no positive
  // int64_t counterpart, so a plain negation would overflow.
  const Case cases[] = {
      {9999, 1, "9999"},
      {10000, 1, "10k"},
      {12345, 1, "12.3k"},
      {12000, 1, "12k"},
      {12050, 2, "12.05k"},  // the fraction keeps its leading zero
      {12005, 2, "12k"},
      {99999999, 1, "99999.9k"},
      {123456789, 1, "123.4m"},
      {100000000, 1, "100m"},
      {1234567890123, 2, "1234.56b"},
      {12345, 0, "12k"},
      // Mended: negative values, and a remainder beyond what the unit holds or below zero.
      {-12345, 1, "-12.3k"},
      {-42, 1, "-42"},
      {12345, 5, "12.345k"},
      {12345, -1, "12k"},
      {INT64_MIN, 1, "-9223372036.8b"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MonoBehavierEx::LongUnitString(c.value, c.remainder, ""), c.expected) << c.value << " " << c.remainder;
  EXPECT_EQ(MonoBehavierEx::LongUnitString(12345, 1, "金币 "), "金币 12.3k");
}

TEST(MonoBehavierEx, GetASCLL) {
  // 0 to 3 are symbols, 4 to 29 the capitals, 30 to 55 the small letters; a number on either side
  // of that gives a space.
  const std::pair<int32_t, char> cases[] = {
      {0, '*'}, {1, '.'}, {2, '?'}, {3, '@'}, {4, 'A'}, {29, 'Z'}, {30, 'a'}, {55, 'z'}, {56, ' '}, {-1, ' '},
  };
  for (const auto& [a, c] : cases) EXPECT_EQ(MonoBehavierEx::GetASCLL(a), c) << a;
}

TEST(MonoBehavierEx, RangeANickDrawsItsLengthAndCharacters) {
  engine::Engine e(skyhull_test::HeadlessOptions());
  std::set<size_t> lengths;
  for (int i = 0; i < 300; ++i) {
    std::string nick = MonoBehavierEx::RangeANick(3, 8);
    ASSERT_GE(nick.size(), 3u);
    ASSERT_LT(nick.size(), 8u);
    lengths.insert(nick.size());
    // These are the characters GetASCLL gives for 0 to 55, so a space here would mean a number
    // outside its table.
    for (char c : nick) EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(c)) || c == '*' || c == '.' || c == '?' || c == '@') << c;
  }
  // The upper bound is exclusive, which leaves the five lengths 3 to 7; 300 draws are all but
  // certain to meet each of them.
  EXPECT_EQ(lengths.size(), 5u);
  EXPECT_EQ(MonoBehavierEx::RangeANick(-5, -1), "");  // mended: no negative length
}

// Whether `name` (lower case, without "Mc") splits into 1..maxSyllables syllables of
// consonant + vowel from the surname lists, followed by one of the endings or none.
bool SplitsIntoSyllables(const std::string& name, size_t pos, int syllables, int maxSyllables) {
  static const std::vector<std::string> consonants = {"s",  "t",  "n",  "r",  "l",  "d",  "sm", "sl", "sh", "th",
                                                      "st", "b",  "c",  "f",  "g",  "h",  "k",  "m",  "p",  "ph",
                                                      "wh", "x",  "ss", "ch", "ck", "dd", "kn", "rt", "gh", "mm",
                                                      "nd", "nn", "pp", "ps", "tt", "ff", "rr", "rk", "mp", "ll",
                                                      "j",  "v",  "w",  "z",  "qu"};
  static const std::vector<std::string> vowels = {"a",  "e",   "i",    "o",  "u",  "y",    "ee", "ea",
                                                  "ey", "eau", "eigh", "oa", "oo", "ou", "ough", "ay"};
  static const std::vector<std::string> endings = {"",   "s",  "t",  "n",  "r",  "l",  "d",  "sm", "sl", "sh",
                                                   "th", "st", "b",  "c",  "f",  "g",  "h",  "k",  "m",  "p",
                                                   "ph", "wh", "ski", "son", "ez"};
  std::string_view rest = std::string_view(name).substr(pos);
  // An ending needs at least one syllable before it. The empty ending in the list lets a name stop
  // right after a vowel.
  if (syllables >= 1) {
    for (const auto& end : endings)
      if (rest == end) return true;
  }
  if (syllables == maxSyllables) return false;
  // The lists overlap, so each match is tried and a dead end moves on to the next. For "sha", "s"
  // fits first but "ha" starts with no vowel; then "sh" and "a" fit, and the empty ending closes
  // the name.
  for (const auto& c : consonants) {
    if (!rest.starts_with(c)) continue;
    for (const auto& v : vowels) {
      if (rest.substr(c.size()).starts_with(v) &&
          SplitsIntoSyllables(name, pos + c.size() + v.size(), syllables + 1, maxSyllables))
        return true;
    }
  }
  return false;
}

TEST(MonoBehavierEx, SurnamesHaveAtMostFourSyllablesAndACapital) {
  std::set<std::string> distinct;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    engine::EngineOptions o = skyhull_test::HeadlessOptions();
    o.seed = seed;
    engine::Engine e(o);
    for (int i = 0; i < 50; ++i) {
      std::string name = MonoBehavierEx::GenerateSurname();
      // The shortest name is one consonant and one vowel of a letter each.
      ASSERT_GE(name.size(), 2u);
      // The cast matters: std::isupper and its relatives are undefined for a negative char.
      EXPECT_TRUE(std::isupper(static_cast<unsigned char>(name[0]))) << name;
      for (char c : name) EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(c))) << name;
      // The splitter knows neither the prefix nor capitals. Cutting "Mc" is unambiguous, since no
      // consonant and vowel pair in the lists begins with those letters.
      std::string body = name.starts_with("Mc") ? name.substr(2) : name;
      for (char& c : body) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      EXPECT_TRUE(SplitsIntoSyllables(body, 0, 0, 4)) << name;
      distinct.insert(name);
    }
  }
  // More than half of the 40 x 50 = 2000 names must differ.
  EXPECT_GT(distinct.size(), 1000u);
}

TEST(MonoBehavierEx, SurnamesRepeatUnderTheSameSeed) {
  // The engine is created inside the lambda, so each call starts its random numbers afresh from
  // the seed.
  auto names = [](uint64_t seed) {
    engine::EngineOptions o = skyhull_test::HeadlessOptions();
    o.seed = seed;
    engine::Engine e(o);
    std::vector<std::string> out;
    for (int i = 0; i < 20; ++i) out.push_back(MonoBehavierEx::GenerateSurname());
    return out;
  };
  EXPECT_EQ(names(9), names(9));
  EXPECT_NE(names(9), names(10));
}

TEST(MonoBehavierEx, GetTurnFactorForInput) {
  struct Case {
    float current, wanted, factor, expected;
  };
  // The result is the shorter signed turn, divided by 30 for a factor of 3 and limited to -1 to 1.
  // 350 to 10 is a turn of +20, giving 20 / 30, while 0 to 90 would give 3 and is cut to 1.
  const Case cases[] = {
      {350, 10, 3, 20.0f / 30.0f},   // across 360, towards increasing yaw
      {10, 350, 3, -20.0f / 30.0f},  // across 0, towards decreasing yaw
      {100, 110, 3, 10.0f / 30.0f},
      {110, 100, 3, -10.0f / 30.0f},
      {0, 90, 3, 1},
      {90, 0, 3, -1},
      {180, 0, 3, -1},  // half a turn either way: the decreasing way
      {45, 45, 3, 0},
      {0, 360, 3, 0},
      {100, 100, 0, 0},  // mended: no 0 / 0 for a zero factor
      {100, 101, 0, 1},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(MonoBehavierEx::GetTurnFactorForInput(c.current, c.wanted, c.factor), c.expected, 1e-5f)
        << c.current << " -> " << c.wanted;
}

TEST(MonoBehavierEx, YZeroMatrixFlattensOntoTheGround) {
  engine::Matrix4x4 m = MonoBehavierEx::GetYZeroMatrix4x4();
  EXPECT_EQ(m.MultiplyPoint(Vector3(3, 4, 5)), Vector3(3, 0, 5));
  EXPECT_EQ(m.MultiplyPoint(Vector3(0, 0, 0)), Vector3(0, 0, 0));
}

TEST(MonoBehavierEx, RandomXZStaysInTheDiscOnTheGround) {
  engine::Engine e(skyhull_test::HeadlessOptions());
  int quadrants[4] = {};
  for (int i = 0; i < 400; ++i) {
    Vector3 p = MonoBehavierEx::RandomXZ(5);
    EXPECT_EQ(p.y, 0);
    // Compares squared distances, 5 x 5 = 25, with a little room for rounding at the rim.
    EXPECT_LE(p.x * p.x + p.z * p.z, 25.0f + 1e-4f);
    // The sign of x picks the low bit of the index and the sign of z the high one. 400 points
    // average 100 per quadrant, so more than 50 in each rules out a lopsided spread without fixing
    // exact numbers.
    ++quadrants[(p.x >= 0 ? 1 : 0) + (p.z >= 0 ? 2 : 0)];
  }
  for (int q : quadrants) EXPECT_GT(q, 50);
}

class MonoBehavierExRoutines : public skyhull_test::EngineTest {
 protected:
  // Runs while the fixture is being constructed, so the base class must already have its scene by
  // then, before any SetUp.
  Host* host = scene().CreateObject("host")->AddComponent<Host>();
  double now() { return engine.clock().time(); }
};

TEST_F(MonoBehavierExRoutines, WaitCallsOnceAfterTheDelay) {
  std::vector<double> calls;
  MonoBehavierEx::Wait(*host, 1.2f, [&] { calls.push_back(now()); });
  MonoBehavierEx::Wait(*host, 0.5f, nullptr);  // no function: nothing to call
  engine.RunFrames(180);
  // 180 frames are 3 s, long enough to catch a second call. The one call comes on the first frame
  // at or past the delay, so it can be up to a frame late but not early.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_GE(calls[0], 1.2 - 1e-6);
  EXPECT_LT(calls[0], 1.2 + 1.0 / 60.0 + 1e-6);
}

TEST_F(MonoBehavierExRoutines, WaitFollowsScaledTime) {
  engine.clock().timeScale(0.5f);
  bool called = false;
  MonoBehavierEx::Wait(*host, 1.0f, [&] { called = true; });
  engine.RunFrames(90);  // 1.5 s of real frames, 0.75 s of game time
  EXPECT_FALSE(called);
  // 130 frames in all: about 2.17 s of real time and 1.08 s of game time, just past the delay.
  engine.RunFrames(40);
  EXPECT_TRUE(called);
}

TEST_F(MonoBehavierExRoutines, WaitDiesWithItsObject) {
  bool called = false;
  MonoBehavierEx::Wait(*host, 1.0f, [&] { called = true; });
  scene().Destroy(&host->gameObject());
  // 120 frames are 2 s, twice the delay, so a wait that outlived its object would have called by
  // now.
  engine.RunFrames(120);
  EXPECT_FALSE(called);
}

TEST_F(MonoBehavierExRoutines, CountDownShowsEachSecond) {
  std::vector<std::pair<std::string, double>> shown;
  MonoBehavierEx::CountDown(*host, 3, [&](const std::string& text) { shown.emplace_back(text, now()); });
  engine.RunFrames(300);
  ASSERT_EQ(shown.size(), 3u);
  // Each text appears at the end of its second, not at the start: "00:03" after about 1 s and
  // "00:01" after about 3 s. "00:00" is never shown.
  const char* texts[] = {"00:03", "00:02", "00:01"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(shown[i].first, texts[i]);
    // Each second's wait starts at the frame that ended the last one, so a frame can be lost
    // per second, never gained.
    EXPECT_GE(shown[i].second, static_cast<double>(i + 1) - 1e-6);
    EXPECT_LT(shown[i].second, static_cast<double>(i + 1) * (1 + 1.0 / 60.0) + 1e-6);
  }
}

TEST_F(MonoBehavierExRoutines, CountDownOfNothingCallsNothing) {
  int calls = 0;
  for (int32_t n : {0, -3}) MonoBehavierEx::CountDown(*host, n, [&](const std::string&) { ++calls; });
  engine.RunFrames(300);
  EXPECT_EQ(calls, 0);
}

class MonoBehavierExUi : public skyhull_test::EngineTest {
 protected:
  // The canvas gets no raycaster here; the hit test adds its own.
  engine::SceneObject* canvas = [this] {
    engine::SceneObject* c = scene().CreateObject<engine::RectTransform>("Canvas");
    c->AddComponent<engine::Canvas>();
    return c;
  }();
  engine::SceneObject* AddChild(const char* name) {
    return scene().CreateObject<engine::RectTransform>(name, &canvas->transform());
  }
  // The check reads the pointer position just set, with no step in between.
  bool HitAt(engine::Vector2 screen) {
    engine.input().SetPointerPosition(screen);
    return MonoBehavierEx::CheckGuiRaycastObjects();
  }
};

TEST_F(MonoBehavierExUi, TextLongUnitSetsTheText) {
  engine::Text* text = AddChild("gold")->AddComponent<engine::Text>();
  MonoBehavierEx::TextLongUnit(text, 123456789, 1, "x");
  EXPECT_EQ(text->text(), "x123.4m");
  MonoBehavierEx::TextLongUnit(nullptr, 5, 1, "");  // no text: nothing to do
}

TEST_F(MonoBehavierExUi, GuiRaycastHitsOnlyOverAUiElement) {
  canvas->AddComponent<engine::GraphicRaycaster>();
  engine::SceneObject* button = AddChild("button");
  button->AddComponent<engine::Image>();
  static_cast<engine::RectTransform&>(button->transform()).sizeDelta({200, 200});
  engine.Step();
  // (540, 960) is the middle of the 1080 x 1920 screen, where the button sits. At (10, 10) there
  // is only the canvas, which does not count as a hit by itself.
  EXPECT_TRUE(HitAt({540, 960}));
  EXPECT_FALSE(HitAt({10, 10}));
  // The image stays in place, but with raycastTarget off the same point no longer hits anything.
  button->GetComponent<engine::Image>()->raycastTarget(false);
  EXPECT_FALSE(HitAt({540, 960}));
}

}  // namespace
