// The engine generator: a pinned sequence per seed, range bounds, unbiased integers and uniform
// shapes. Every test is seeded, so the statistical checks are deterministic.
#include "engine/core/random.h"

#include <climits>
#include <cmath>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// For a share of one half the standard error at this count is about 0.0035, so the 0.02 tolerances
// below leave more than five of those.
constexpr int kDraws = 20000;

TEST(Random, SequenceIsPinnedPerSeed) {
  // xoshiro128** over splitmix64: these words are the same on every platform and library.
  struct Case { uint64_t seed; std::vector<uint32_t> words; };
  const Case cases[] = {
      {0, {0xdec9045du, 0x9a089d75u, 0xab77d362u, 0xc3e16405u, 0x5c95a8dau}},
      {42, {0x69e85a2au, 0xf843fad0u, 0x0105185fu, 0x8a1f1ea6u, 0xa66be2a9u}},
  };
  for (const Case& c : cases) {
    Random random(c.seed);
    std::vector<uint32_t> words;
    for (size_t i = 0; i < c.words.size(); ++i) words.push_back(random.NextUInt());
    EXPECT_EQ(words, c.words) << "seed " << c.seed;
  }
}

TEST(Random, SeedRestartsAndStateReplays) {
  Random a(7), b(8);
  EXPECT_NE(a.NextUInt(), b.NextUInt());
  // One word has already been drawn, so reseeding has to rewind the sequence and not merely
  // continue it.
  a.Seed(7);
  Random fresh(7);
  EXPECT_EQ(a.NextUInt(), fresh.NextUInt());

  Random::State saved = a.state();
  // Braced lists evaluate left to right, so the words are stored in the order drawn. Restoring the
  // state returns to this point, not to the seed.
  std::vector<uint32_t> first = {a.NextUInt(), a.NextUInt(), a.NextUInt()};
  a.state(saved);
  EXPECT_EQ(first, (std::vector<uint32_t>{a.NextUInt(), a.NextUInt(), a.NextUInt()}));

  // An all-zero state would yield zeros forever.
  a.state(Random::State{});
  // The unusable state is replaced by the one that seed 0 produces.
  EXPECT_EQ(a.state(), Random(0).state());
}

TEST(Random, ValueIsInHalfOpenUnitInterval) {
  Random random(1);
  double sum = 0;
  for (int i = 0; i < kDraws; ++i) {
    float v = random.value();
    ASSERT_GE(v, 0.0f);
    // Turning the largest 32-bit word into a float rounds it up to 2^32, so a plain division by
    // 2^32 could return exactly 1.
    ASSERT_LT(v, 1.0f);
    sum += v;
  }
  EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
}

TEST(Random, IntegerRangesHitExactlyTheirValues) {
  struct Case { int32_t min, max; bool inclusive; std::set<int32_t> expected; };
  // Half-open ranges include the first argument and exclude the second in either order, so (10, 5)
  // gives 6 to 10. Equal ends return that value. The rows at the integer limits catch an overflow
  // when one is added to the maximum.
  const Case cases[] = {
      {0, 6, false, {0, 1, 2, 3, 4, 5}},
      {-2, 2, false, {-2, -1, 0, 1}},
      {5, 5, false, {5}},
      {10, 5, false, {6, 7, 8, 9, 10}},
      {1, 6, true, {1, 2, 3, 4, 5, 6}},
      {6, 1, true, {1, 2, 3, 4, 5, 6}},
      {7, 7, true, {7}},
      {INT32_MAX - 1, INT32_MAX, true, {INT32_MAX - 1, INT32_MAX}},
      {INT32_MIN, INT32_MIN + 2, false, {INT32_MIN, INT32_MIN + 1}},
  };
  Random random(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << (c.inclusive ? ".." : "..<") << c.max);
    std::set<int32_t> seen;
    // With at most six values, 500 draws make missing one of them practically impossible.
    for (int i = 0; i < 500; ++i) {
      seen.insert(c.inclusive ? random.RangeInclusive(c.min, c.max) : random.Range(c.min, c.max));
    }
    EXPECT_EQ(seen, c.expected);
  }
}

TEST(Random, FullIntegerRangesStayInBounds) {
  Random random(4);
  bool negative = false, positive = false;
  for (int i = 0; i < 1000; ++i) {
    // This range holds 2^32 values, a count that wraps to 0 in 32 bits and needs separate care.
    int32_t v = random.RangeInclusive(INT32_MIN, INT32_MAX);
    negative |= v < 0;
    positive |= v > 0;
    EXPECT_NE(random.Range(INT32_MIN, INT32_MAX), INT32_MAX);
  }
  EXPECT_TRUE(negative && positive);
}

TEST(Random, IntegerRangeHasNoModuloBias) {
  // 2^32 mod 3*2^30 is 2^30: plain modulo would land in the lowest third half of the time.
  const int64_t span = int64_t{1} << 30;
  // 3 * 2^30 does not fit in 32 bits, so the sum is formed in 64 bits. The result, 2^30, fits
  // again.
  const int32_t min = INT32_MIN, max = static_cast<int32_t>(min + 3 * span);
  Random random(5);
  int thirds[3] = {0, 0, 0};
  for (int i = 0; i < kDraws; ++i) {
    // Widened before subtracting, as the offset can exceed the 32-bit maximum. Because max is
    // excluded, the offset stays below 3 * span and the index below stays within 0 to 2.
    int64_t offset = int64_t{random.Range(min, max)} - min;
    ++thirds[offset / span];
  }
  for (int count : thirds) EXPECT_NEAR(count / double(kDraws), 1.0 / 3.0, 0.02);
}

TEST(Random, FloatRangeStaysInsideEitherOrder) {
  Random random(6);
  for (int i = 0; i < kDraws; ++i) {
    float a = random.Range(-2.0f, 3.0f);
    float b = random.Range(3.0f, -2.0f);
    // Both ends are allowed, unlike for integers, because rounding can carry a float result onto
    // the far bound.
    ASSERT_TRUE(a >= -2.0f && a <= 3.0f) << a;
    ASSERT_TRUE(b >= -2.0f && b <= 3.0f) << b;
  }
  EXPECT_EQ(random.Range(1.5f, 1.5f), 1.5f);
  // The width, 6e38, exceeds the largest float, so computing max - min in float would give
  // infinity.
  float huge = random.Range(-3e38f, 3e38f);
  EXPECT_TRUE(std::isfinite(huge));
}

TEST(Random, InsideUnitCircleIsUniformOverTheDisc) {
  Random random(7);
  int inner = 0, right = 0, up = 0;
  for (int i = 0; i < kDraws; ++i) {
    Vector2 p = random.insideUnitCircle();
    ASSERT_LE(p.sqrMagnitude(), 1.0f);
    // Drawing the radius itself uniformly would put half the points here and crowd the centre.
    inner += p.magnitude() < 0.5f;  // a quarter of the area
    right += p.x > 0.0f;
    up += p.y > 0.0f;
  }
  EXPECT_NEAR(inner / double(kDraws), 0.25, 0.02);
  EXPECT_NEAR(right / double(kDraws), 0.5, 0.02);
  EXPECT_NEAR(up / double(kDraws), 0.5, 0.02);
}

TEST(Random, InsideUnitSphereIsUniformOverTheBall) {
  Random random(8);
  int inner = 0;
  for (int i = 0; i < kDraws; ++i) {
    Vector3 p = random.insideUnitSphere();
    ASSERT_LE(p.sqrMagnitude(), 1.0f);
    inner += p.magnitude() < 0.5f;  // an eighth of the volume
  }
  EXPECT_NEAR(inner / double(kDraws), 0.125, 0.02);
}

TEST(Random, OnUnitSphereAndRotationAreUniformDirections) {
  // On a uniform sphere each coordinate is uniform in [-1, 1].
  Random random(9);
  // The band from -0.5 to 0.5 is half of that interval, so both counts should come to one half. A
  // uniform rotation carries any fixed vector to a uniform direction, which is why forward can
  // stand for the whole rotation.
  int sphereBand = 0, rotatedBand = 0;
  Vector3 sum;
  for (int i = 0; i < kDraws; ++i) {
    Vector3 p = random.onUnitSphere();
    ASSERT_NEAR(p.magnitude(), 1.0f, 1e-5f);
    sum += p;
    sphereBand += std::fabs(p.y) < 0.5f;

    Quaternion q = random.rotation();
    ASSERT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.0f, 1e-5f);
    rotatedBand += std::fabs((q * Vector3::forward()).z) < 0.5f;
  }
  // Uniform directions cancel out: the mean of this many has a typical length near 0.007, so a
  // clear lean to one side would exceed the limit.
  EXPECT_LT((sum / kDraws).magnitude(), 0.03f);
  EXPECT_NEAR(sphereBand / double(kDraws), 0.5, 0.02);
  EXPECT_NEAR(rotatedBand / double(kDraws), 0.5, 0.02);
}

}  // namespace
}  // namespace engine
