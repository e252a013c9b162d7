// The ten fleet colours as the match draws them (ship material under the sun) told apart from
// each other and from every map's ground, by CIE76 colour difference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "game/flow/flow_templates.h"
#include "game/data/main_config.h"
#include "game/flow/match_fixture.h"

namespace skyhull_test {
namespace {

// A colour in CIE L*a*b*: L runs from 0 for black to 100 for white, and a and b are near zero for
// greys.
struct Lab {
  double L, a, b;
};

// Goes from sRGB to linear light, then to XYZ divided by the D65 white point, then to Lab; alpha
// is ignored. White gives y = 1 and f = 1, so L = 116 - 16 = 100, with a and b close to 0.
Lab ToLab(engine::Color c) {
  auto lin = [](double v) {
    // Lit can return channels above 1 when ambient and sun add up, so they are cut to the
    // displayable range first.
    v = std::clamp(v, 0.0, 1.0);
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  const double r = lin(c.r), g = lin(c.g), b = lin(c.b);
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047, y = 0.2126 * r + 0.7152 * g + 0.0722 * b,
               z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  // Near black a straight line replaces the cube root; t = 0 gives 16/116, which makes L exactly
  // 0.
  auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}
double DeltaE(engine::Color p, engine::Color q) {
  const Lab a = ToLab(p), b = ToLab(q);
  return std::sqrt((a.L - b.L) * (a.L - b.L) + (a.a - b.a) * (a.a - b.a) + (a.b - b.b) * (a.b - b.b));
}

// A face turned to the sky, lit as the world renderer lights it.
engine::Color Lit(engine::Color c) {
  const engine::DirectionalLight sun;
  // The direction is the way the light travels, so its negation points at the sun. The y part is
  // the cosine against an upward face: 1 for a sun overhead, and clamped to 0 for light from
  // below.
  const float n = std::max(0.0f, (-sun.direction).normalized().y);
  return {c.r * (sun.ambient.r + sun.color.r * n), c.g * (sun.ambient.g + sun.color.g * n),
          c.b * (sun.ambient.b + sun.color.b * n), 1.0f};
}

class FleetColorsTest : public MatchTest {};

TEST_F(FleetColorsTest, EveryFleetStandsApartFromTheOthersAndFromEveryGround) {
  const MainConfig& cfg = *tables.mainCfg;
  ASSERT_EQ(cfg.materials.size(), 10u);
  std::vector<engine::Color> fleets;
  for (int32_t i = 0; i < 10; ++i) fleets.push_back(Lit(cfg.GetMaterial(i)->color()));
  // Starting j after i compares each pair once, 45 pairs for ten fleets.
  for (size_t i = 0; i < fleets.size(); ++i)
    for (size_t j = i + 1; j < fleets.size(); ++j)
      EXPECT_GE(DeltaE(fleets[i], fleets[j]), 15.0) << "fleet colours " << i << " and " << j;
  // The colour is read from the instantiated ground template, so a changed map material is tested
  // too. The limit is stricter than between fleets, 25 against 15.
  for (int32_t map = 0; map < FlowTemplates::kGroundCount; ++map) {
    engine::SceneObject* ground = engine.assets().Instantiate(FlowTemplates::kGroundPrefix + std::to_string(map));
    ASSERT_NE(ground, nullptr);
    auto* renderer = ground->GetComponentInChildren<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(renderer->material());
    const engine::Color floor = Lit(renderer->material()->color());
    for (size_t i = 0; i < fleets.size(); ++i)
      EXPECT_GE(DeltaE(fleets[i], floor), 25.0) << "fleet colour " << i << " on the ground of map " << map;
  }
}

}  // namespace
}  // namespace skyhull_test
