// Image: simple, sliced and filled geometry, native size and sprites from the registry.
#include "engine/ui/image.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/sprite.h"
#include "ui_fixture.h"

using namespace engine;
using skyhull_test::ExpectNear2;

namespace {
class ImageTest : public skyhull_test::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    atlas = std::make_shared<Texture2D>(256, 128);
  }
  // Sums half the absolute cross product of each triangle's edges, so winding order does not
  // matter. Overlapping triangles count twice and gaps count as nothing, so a match with the
  // expected area also catches badly split geometry.
  static float Area(const UIMesh& mesh) {
    float area = 0;
    for (const auto& b : mesh.batches())
      for (size_t i = 0; i + 2 < b.indices.size(); i += 3) {
        Vector3 p = b.vertices[b.indices[i]].position, q = b.vertices[b.indices[i + 1]].position,
                r = b.vertices[b.indices[i + 2]].position;
        area += std::fabs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) * 0.5f;
      }
    return area;
  }
  static UIMesh MeshOf(const Image& img) {
    UIMesh m;
    img.PopulateMesh(m, {});
    return m;
  }
  TexturePtr atlas;
};
}  // namespace

TEST_F(ImageTest, SimpleImageMapsTheSpriteRegion) {
  Image* img = Box("img", {500, 500}, {100, 50});
  // The region is x, y, width and height in pixels of the 256 x 128 atlas: 64/256 and 32/128 give
  // 0.25 at one corner, 128/256 and 64/128 give 0.5 at the opposite one.
  img->sprite(MakeSprite("icon", atlas, {64, 32, 64, 32}));
  UIMesh m = MeshOf(*img);
  ASSERT_EQ(m.batches().size(), 1u);
  EXPECT_EQ(m.batches()[0].texture, atlas);
  ExpectNear2(m.batches()[0].vertices[0].uv, {0.25f, 0.25f});
  ExpectNear2(m.batches()[0].vertices[2].uv, {0.5f, 0.5f});
  EXPECT_NEAR(Area(m), 5000, 1e-2f);
}

TEST_F(ImageTest, FilledImagesCoverTheFillAmount) {
  Image* img = Box("bar", {500, 500}, {200, 200});
  img->type(Image::Type::Filled);
  struct Case {
    Image::FillMethod method;
    float amount;
  };
  // A radial fill sweeps angles; on a square, every eighth of a turn from an edge's middle
  // covers an eighth of the area.
  for (const Case& c : {Case{Image::FillMethod::Horizontal, 0.25f}, Case{Image::FillMethod::Vertical, 0.6f},
                        Case{Image::FillMethod::Horizontal, 0}, Case{Image::FillMethod::Radial360, 0.125f},
                        Case{Image::FillMethod::Radial360, 0.5f}, Case{Image::FillMethod::Radial360, 0.625f},
                        Case{Image::FillMethod::Radial360, 1}}) {
    img->fillMethod(c.method);
    img->fillAmount(c.amount);
    // The box is 200 x 200, so an amount of 0.125 must cover 5000 of 40000 units. One image serves
    // all cases, so each mesh must depend only on the method and amount set last.
    EXPECT_NEAR(Area(MeshOf(*img)), 40000 * c.amount, 1.0f) << static_cast<int>(c.method) << " " << c.amount;
  }
  // NaN is stored as an empty fill, so it never reaches the geometry.
  img->fillAmount(NAN);
  EXPECT_FLOAT_EQ(img->fillAmount(), 0);
}

TEST_F(ImageTest, HorizontalFillGrowsFromItsOrigin) {
  Image* img = Box("bar", {500, 500}, {200, 100});
  img->type(Image::Type::Filled);
  img->fillAmount(0.25f);
  // The box spans -100 to 100 around its pivot and a quarter of its width is 50. No fill method is
  // set here, so the test also relies on the image's default one.
  img->fillOrigin(1);
  UIMesh m = MeshOf(*img);
  EXPECT_NEAR(m.batches()[0].vertices[0].position.x, 50, 1e-3f) << "right-anchored: from 50 to 100";
  EXPECT_NEAR(m.batches()[0].vertices[2].position.x, 100, 1e-3f);
}

TEST_F(ImageTest, SlicedImageKeepsItsBorders) {
  Image* img = Box("panel", {500, 500}, {300, 200});
  img->sprite(MakeSprite("frame", atlas, {0, 0, 64, 64}, {16, 16, 16, 16}));
  img->type(Image::Type::Sliced);
  UIMesh m = MeshOf(*img);
  // Nine cells of two triangles each, six indices a cell. Together they must still fill the whole
  // 300 x 200 box.
  EXPECT_EQ(m.batches()[0].indices.size(), 9u * 6u);
  EXPECT_NEAR(Area(m), 60000, 1e-2f);
  const auto& v = m.batches()[0].vertices;
  // Vertices 0 and 2 are opposite corners of the first cell, so their distance in x is the left
  // border's width.
  EXPECT_NEAR(v[2].position.x - v[0].position.x, 16, 1e-3f) << "the corner keeps its pixel size";
}

TEST_F(ImageTest, NativeSizeIsTheSpritesPixelSize) {
  // The anchors stretch over the whole canvas, so the size cannot simply be copied into the size
  // delta: that would make the rectangle 48 x 20 larger than its parent.
  RectTransform& rt = Rect("img", nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Image* img = rt.gameObject().AddComponent<Image>();
  img->sprite(MakeSprite("icon", atlas, {0, 0, 48, 20}));
  img->SetNativeSize();
  ExpectNear2(rt.rect().size(), {48, 20});
}

TEST(SpriteRegistry, FindsSpritesByNameAndClipsRegions) {
  SpriteRegistry& reg = SpriteRegistry::Get();
  // The registry is shared by the whole process, so it is emptied before and after to keep sprites
  // from passing between tests.
  reg.Clear();
  auto atlas = std::make_shared<Texture2D>(64, 64);
  // Region b starts at 32 and asks for 64 pixels, which would end at 96 on a 64-pixel texture; 32
  // are left.
  reg.RegisterAtlas(atlas, {{"a", {0, 0, 32, 32}, {}}, {"b", {32, 32, 64, 64}, {}}});
  ASSERT_TRUE(reg.Find("a"));
  EXPECT_EQ(reg.Find("a")->texture, atlas);
  EXPECT_EQ(reg.Find("b")->rect.width, 32) << "clipped to the texture";
  EXPECT_EQ(reg.Find("missing"), nullptr);
  EXPECT_TRUE(reg.Remove("a"));
  EXPECT_EQ(reg.Find("a"), nullptr);
  reg.Clear();
}
