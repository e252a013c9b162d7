// Curve evaluation (Hermite segments, clamped ends, steps), key editing, and the JSON form used by
// designer tables.
#include "engine/core/animation_curve.h"

#include <cmath>
#include <limits>
#include <ostream>

#include <gtest/gtest.h>

#include "engine/core/animation_curve_json.h"

namespace engine {

// Readable failure messages: the keys rather than the vector's bytes.
void PrintTo(const AnimationCurve& curve, std::ostream* os) {
  *os << "{";
  for (const Keyframe& k : curve.keys()) {
    *os << " (" << k.time << ", " << k.value << ", in " << k.inTangent << ", out " << k.outTangent << ")";
  }
  *os << " }";
}

namespace {

// Both infinities serve as stepped tangents and as evaluation times. NaN fails every ordered
// comparison, so code that only tests for less or greater would let it through.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Keeps the stored order and does not sort, so comparing the result with a list checks key order
// and key count together.
std::vector<float> Times(const AnimationCurve& c) {
  std::vector<float> t;
  for (const Keyframe& k : c.keys()) t.push_back(k.time);
  return t;
}

TEST(AnimationCurve, EmptyIsZeroAndSingleKeyIsConstant) {
  EXPECT_EQ(AnimationCurve().Evaluate(3.0f), 0.0f);
  // Key fields are time, value, in tangent, out tangent. The slopes of 5 must have no effect,
  // because a lone key has no segment to shape.
  AnimationCurve one{{2.0f, 7.0f, 5.0f, 5.0f}};
  for (float t : {-100.0f, 2.0f, 2.5f, 100.0f}) EXPECT_EQ(one.Evaluate(t), 7.0f);
}

TEST(AnimationCurve, EndsAreClamped) {
  // The inner tangents are steep so that extrapolation would show: running this segment's cubic
  // back to time 0 would give 54 instead of the clamped 10.
  AnimationCurve c{{1.0f, 10.0f, 0.0f, 3.0f}, {2.0f, 20.0f, -3.0f, 0.0f}};
  struct Case { float time, expected; };
  // A NaN time has no place on the axis and takes the first key's value, like a time before the
  // start.
  const Case cases[] = {{-kInf, 10.0f}, {0.0f, 10.0f}, {1.0f, 10.0f}, {2.0f, 20.0f},
                        {5.0f, 20.0f},  {kInf, 20.0f}, {kNaN, 10.0f}};
  for (const Case& c2 : cases) {
    SCOPED_TRACE(c2.time);
    EXPECT_EQ(c.Evaluate(c2.time), c2.expected);
  }
}

TEST(AnimationCurve, LinearIsAStraightLine) {
  AnimationCurve c = AnimationCurve::Linear(1.0f, 2.0f, 3.0f, 6.0f);
  for (float t : {1.0f, 1.25f, 1.5f, 2.0f, 2.9f, 3.0f}) {
    // The slope is (6 - 2) / (3 - 1) = 2, so time 1.25 expects 2.5.
    EXPECT_NEAR(c.Evaluate(t), 2.0f + (t - 1.0f) * 2.0f, 1e-5f) << t;
  }
  // Given in reverse, it is the same line.
  EXPECT_EQ(AnimationCurve::Linear(3.0f, 6.0f, 1.0f, 2.0f), c);
  // Two keys cannot share a time, so a line of zero duration shrinks to one key. Only the count is
  // checked, not which value stays.
  EXPECT_EQ(AnimationCurve::Linear(1.0f, 2.0f, 1.0f, 9.0f).length(), 1);
}

TEST(AnimationCurve, EaseInOutIsSmoothstep) {
  AnimationCurve c = AnimationCurve::EaseInOut(0.0f, 10.0f, 2.0f, 20.0f);
  for (float s : {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 1.0f}) {
    // A Hermite segment with flat ends is this cubic. At s = 0.25 it gives 0.0625 * 2.5 = 0.15625,
    // so time 0.5 expects 11.5625.
    float smooth = s * s * (3.0f - 2.0f * s);
    EXPECT_NEAR(c.Evaluate(2.0f * s), 10.0f + 10.0f * smooth, 1e-5f) << s;
  }
}

TEST(AnimationCurve, ConstantHoldsItsValue) {
  AnimationCurve c = AnimationCurve::Constant(0.0f, 4.0f, 1.5f);
  for (float t : {-1.0f, 0.0f, 1.3f, 4.0f, 9.0f}) EXPECT_EQ(c.Evaluate(t), 1.5f);
}

TEST(AnimationCurve, TangentsAreSlopesWhateverTheSegmentLength) {
  for (float duration : {0.25f, 1.0f, 8.0f}) {
    SCOPED_TRACE(duration);
    // Tangents are value per unit of time, so evaluation has to scale them by the segment's
    // duration. Without that, the segment of length 8 would leave its first key at slope 0.25
    // instead of 2.
    AnimationCurve c{{0.0f, 0.0f, 0.0f, 2.0f}, {duration, 1.0f, -3.0f, 0.0f}};
    // The probe is a fixed thousandth of the segment, which keeps the error from the curve's bend
    // small at each length. At duration 0.25 the start slope measures about 2.011, inside the 0.02
    // tolerance.
    float h = duration * 1e-3f;
    EXPECT_NEAR((c.Evaluate(h) - c.Evaluate(0.0f)) / h, 2.0f, 0.02f);
    EXPECT_NEAR((c.Evaluate(duration) - c.Evaluate(duration - h)) / h, -3.0f, 0.02f);
  }
}

TEST(AnimationCurve, InfiniteTangentHoldsTheLeftValue) {
  // Either side can make the step: here the left key's out tangent, below the right key's in
  // tangent with a negative infinity. The value jumps exactly at the right key's time, with no
  // blending just before it.
  AnimationCurve out{{0.0f, 1.0f, 0.0f, kInf}, {1.0f, 5.0f}, {2.0f, 9.0f}};
  AnimationCurve in{{0.0f, 1.0f}, {1.0f, 5.0f, -kInf, 0.0f}};
  for (const AnimationCurve* c : {&out, &in}) {
    EXPECT_EQ(c->Evaluate(0.5f), 1.0f);
    EXPECT_EQ(c->Evaluate(0.999f), 1.0f);
    EXPECT_EQ(c->Evaluate(1.0f), 5.0f);
  }
  // The step covers only the segment whose tangent is infinite.
  EXPECT_GT(out.Evaluate(1.5f), 5.0f);
  EXPECT_LT(out.Evaluate(1.5f), 9.0f);
}

TEST(AnimationCurve, FindsTheRightSegmentAmongManyKeys) {
  // A polyline through (i, i*i): each key's tangents are the slopes of its two segments.
  std::vector<Keyframe> keys;
  for (int i = 0; i <= 50; ++i) {
    float t = static_cast<float>(i);
    // The slope from (i-1)^2 to i^2 is 2i - 1 and the next one is 2i + 1, so key 3 gets 5 and 7.
    // Both tangents of a segment then equal its chord, which makes it straight.
    keys.push_back({t, t * t, 2.0f * t - 1.0f, 2.0f * t + 1.0f});
  }
  AnimationCurve c(keys);
  for (float t : {0.5f, 1.5f, 17.25f, 33.0f, 49.75f}) {
    // For 17.25 the chord runs from 289 to 324 and gives 297.75, while the parabola itself has
    // 297.5625. The tolerance tells the two apart, and 33.0 lands exactly on a key.
    float lo = std::floor(t), hi = lo + 1.0f, s = t - lo;
    EXPECT_NEAR(c.Evaluate(t), lo * lo + (hi * hi - lo * lo) * s, 1e-3f) << t;
  }
}

TEST(AnimationCurve, AddKeyKeepsTimeOrderAndRefusesTakenTimes) {
  AnimationCurve c;
  // The result is the index where the key landed, or -1 when it was refused. Time 0 added after
  // time 2 therefore reports 0 again.
  EXPECT_EQ(c.AddKey(2.0f, 20.0f), 0);
  EXPECT_EQ(c.AddKey(0.0f, 0.0f), 0);
  EXPECT_EQ(c.AddKey(1.0f, 10.0f), 1);
  EXPECT_EQ(c.AddKey(3.0f, 30.0f), 3);
  EXPECT_EQ(c.AddKey(1.0f, 99.0f), -1);
  EXPECT_EQ(c.AddKey(kNaN, 1.0f), -1);
  EXPECT_EQ(c.AddKey(5.0f, kInf), -1);
  EXPECT_EQ(Times(c), (std::vector<float>{0, 1, 2, 3}));
  // The refused key at time 1 must not have overwritten the value already there.
  EXPECT_EQ(c.Evaluate(1.0f), 10.0f);

  // Unlike a NaN time or an infinite value, NaN tangents do not refuse the key; they are stored as
  // 0.
  EXPECT_EQ(c.AddKey({4.0f, 1.0f, kNaN, kNaN}), 4);
  EXPECT_EQ(c.keys()[4].inTangent, 0.0f);
  EXPECT_EQ(c.keys()[4].outTangent, 0.0f);
}

TEST(AnimationCurve, MoveKeyResortsAndRefusesCollisions) {
  AnimationCurve c{{0.0f, 0.0f}, {1.0f, 10.0f}, {2.0f, 20.0f}};
  // The returned index is the position after sorting: the key moved from 0 to 3 ends up behind 1
  // and 2, at index 2.
  EXPECT_EQ(c.MoveKey(0, {3.0f, 30.0f}), 2);
  EXPECT_EQ(Times(c), (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(c.MoveKey(1, {2.0f, 25.0f}), 1);  // same time, new value
  EXPECT_EQ(c.Evaluate(2.0f), 25.0f);

  // A refused move has to leave the whole curve unchanged. The four attempts are a taken time, one
  // index past the end, a negative index and a NaN time.
  AnimationCurve before = c;
  EXPECT_EQ(c.MoveKey(0, {3.0f, 0.0f}), -1);
  EXPECT_EQ(c.MoveKey(3, {9.0f, 0.0f}), -1);
  EXPECT_EQ(c.MoveKey(-1, {9.0f, 0.0f}), -1);
  EXPECT_EQ(c.MoveKey(0, {kNaN, 0.0f}), -1);
  EXPECT_EQ(c, before);
}

TEST(AnimationCurve, RemoveKeyChecksTheIndex) {
  AnimationCurve c{{0.0f, 0.0f}, {1.0f, 10.0f}};
  EXPECT_FALSE(c.RemoveKey(2));
  EXPECT_FALSE(c.RemoveKey(-1));
  EXPECT_TRUE(c.RemoveKey(0));
  EXPECT_EQ(Times(c), (std::vector<float>{1}));
}

TEST(AnimationCurve, KeysSetterSortsAndDropsUnusableKeys) {
  AnimationCurve c;
  // Unusable keys must go before duplicates are resolved. Otherwise the infinite value at time 1
  // would win over the good key behind it, and time 1 would be lost.
  c.keys({{2.0f, 2.0f}, {kNaN, 0.0f}, {0.0f, 0.0f}, {2.0f, 99.0f}, {1.0f, kInf}, {1.0f, 1.0f}});
  EXPECT_EQ(Times(c), (std::vector<float>{0, 1, 2}));
  EXPECT_EQ(c.Evaluate(2.0f), 2.0f);  // the first of two keys at one time wins
}

AnimationCurve Parse(const char* text, bool& ok, std::string& error) {
  // The key at -1 marks an untouched curve, so callers can tell whether the reader replaced it.
  // The text must be well-formed JSON, since the parser throws on bad syntax before the reader
  // runs.
  AnimationCurve curve{{-1.0f, -1.0f}};
  ok = AnimationCurveFromJson(nlohmann::json::parse(text), curve, error);
  return curve;
}

TEST(AnimationCurveJson, ReadsArrayAndObjectForms) {
  bool ok;
  std::string error;
  AnimationCurve fromArray = Parse(R"([{"time":0,"value":1,"outTangent":2},{"time":1.5,"value":-3}])", ok, error);
  ASSERT_TRUE(ok) << error;
  // This form adds an unknown member and spells out a zero tangent. Neither may change the result:
  // unknown members are ignored and missing tangents read as 0.
  AnimationCurve fromObject = Parse(R"({"keys":[{"time":0,"value":1,"outTangent":2,"tangentMode":0},
                                                {"time":1.5,"value":-3,"inTangent":0}]})", ok, error);
  ASSERT_TRUE(ok) << error;
  AnimationCurve expected{{0.0f, 1.0f, 0.0f, 2.0f}, {1.5f, -3.0f, 0.0f, 0.0f}};
  EXPECT_EQ(fromArray, expected);
  EXPECT_EQ(fromObject, expected);
  // An empty array is valid input and clears the curve, so the marker key must be gone.
  EXPECT_EQ(Parse("[]", ok, error), AnimationCurve());
  EXPECT_TRUE(ok);
}

TEST(AnimationCurveJson, NamesWhatIsWrongAndLeavesTheCurveAlone) {
  struct Case { const char* text; const char* error; };
  // The time 1e39 is a valid double but exceeds the largest float, about 3.4e38, so it must be
  // caught around the narrowing to float.
  const Case cases[] = {
      {"5", "a curve must be an array of keys or an object with 'keys'"},
      {R"({"kees":[]})", "a curve object needs 'keys'"},
      {R"({"keys":{}})", "'keys' must be an array"},
      {R"([{"time":0,"value":0}, 3])", "key 1: must be an object"},
      {R"([{"value":0}])", "key 0: 'time' is missing"},
      {R"([{"time":0}])", "key 0: 'value' is missing"},
      {R"([{"time":"0","value":0}])", "key 0: 'time' must be a number"},
      {R"([{"time":0,"value":true}])", "key 0: 'value' must be a number"},
      {R"([{"time":1e39,"value":0}])", "key 0: 'time' must be a finite number"},
      {R"([{"time":0,"value":0,"inTangent":"steep"}])",
       "key 0: 'inTangent' must be a number, \"Infinity\" or \"-Infinity\""},
      {R"([{"time":0,"value":0,"outTangent":null}])",
       "key 0: 'outTangent' must be a number, \"Infinity\" or \"-Infinity\""},
      {R"([{"time":0,"value":0},{"time":2,"value":0},{"time":1,"value":0}])",
       "key 2: keys must be in increasing time order"},
      {R"([{"time":0,"value":0},{"time":0,"value":1}])", "key 1: keys must be in increasing time order"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    bool ok;
    std::string error;
    AnimationCurve curve = Parse(c.text, ok, error);
    EXPECT_FALSE(ok);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test
    // and the message may carry further detail after it.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    EXPECT_EQ(curve, AnimationCurve({{-1.0f, -1.0f}}));
  }
}

TEST(AnimationCurveJson, RoundTripsThroughText) {
  // Values such as 0.1, 1/3 and 3e-8 have no exact binary form, and the comparison below is exact,
  // so the text has to carry enough digits to restore each float.
  AnimationCurve curve{{-0.5f, 0.1f, 0.0f, 1.0f / 3.0f},
                       {0.7f, 123.456f, -2.5f, kInf},
                       {2.0f, -7.0f, -kInf, 0.0f},
                       {1e6f, 3e-8f, 4.0f, 5.0f}};
  std::string text = AnimationCurveToJson(curve).dump();
  AnimationCurve back;
  std::string error;
  ASSERT_TRUE(AnimationCurveFromJson(nlohmann::json::parse(text), back, error)) << error;
  EXPECT_EQ(back, curve);
  // JSON has no infinite number and the library would dump one as null, which the reader refuses
  // for a tangent. The writer therefore has to use a string.
  EXPECT_NE(text.find("\"outTangent\":\"Infinity\""), std::string::npos) << text;
}

}  // namespace
}  // namespace engine
