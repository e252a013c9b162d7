// The meshes of the world, built from a few parametric shapes. Planes point along +z with
// y up and sit around their origin; flat things lie in the plane their template expects.
#include "engine/render/mesh_library.h"

#include <cmath>

#include "engine/core/mathf.h"
#include "engine/platform/log.h"

namespace engine {

namespace {

constexpr Color kBody = Color::white();
constexpr Color kCanopy{0.22f, 0.28f, 0.38f, 1.0f};
constexpr Color kTrim{0.72f, 0.72f, 0.76f, 1.0f};

// The outline of one plane design: a fuselage of `sides` facets from nose to tail, a pair of
// wings, a tail plane and a fin. Distances in units of a plane about one unit long.
struct PlaneShape {
  int sides = 4;             // fuselage cross-section corners
  bool midSection = false;   // a straight middle band (hosts) or nose and tail cones only
  bool canopy = false;
  float length = 1.0f;
  float bodyRadius = 0.12f;
  float span = 1.0f;
  float rootChord = 0.35f;
  float tipChord = 0.15f;
  float sweep = 0.1f;        // how far the wing tip sits behind the root's leading edge
  float wingZ = 0.05f;       // the wing root's leading edge along the body
  float dihedral = 0.0f;     // tip height
  float tailSpan = 0.4f;
  float finHeight = 0.22f;
  Color wingColor = kBody;
};

Vector3 Ring(const PlaneShape& s, int i, float z, float scale) {
  float a = Mathf::PI * 2.0f * static_cast<float>(i) / static_cast<float>(s.sides) + Mathf::PI / static_cast<float>(s.sides);
  return {std::cos(a) * s.bodyRadius * scale, std::sin(a) * s.bodyRadius * scale * 0.8f, z};
}

void AddWing(Mesh& m, const PlaneShape& s, float side, Color color) {
  const float rootX = side * s.bodyRadius * 0.6f;
  const float tipX = side * s.span * 0.5f;
  Vector3 rootLead{rootX, 0.0f, s.wingZ};
  Vector3 rootTrail{rootX, 0.0f, s.wingZ - s.rootChord};
  Vector3 tipLead{tipX, s.dihedral, s.wingZ - s.sweep};
  Vector3 tipTrail{tipX, s.dihedral, s.wingZ - s.sweep - s.tipChord};
  m.AddQuad(rootLead, tipLead, tipTrail, rootTrail, color);
}

Mesh BuildPlane(const std::string& name, const PlaneShape& s) {
  Mesh m(name);
  const float nose = s.length * 0.5f, tail = -s.length * 0.5f;
  const float front = s.midSection ? s.length * 0.18f : 0.05f;
  const float back = s.midSection ? -s.length * 0.2f : 0.05f;
  for (int i = 0; i < s.sides; ++i) {
    const int j = (i + 1) % s.sides;
    // Facets above the centre line take the canopy tint on the nose cone.
    const bool top = Ring(s, i, 0, 1).y + Ring(s, j, 0, 1).y > 0.0f;
    m.AddFacet(Vector3(0, 0, nose), Ring(s, j, front, 1), Ring(s, i, front, 1), s.canopy && top ? kCanopy : kBody);
    if (s.midSection) m.AddQuad(Ring(s, i, front, 1), Ring(s, j, front, 1), Ring(s, j, back, 1), Ring(s, i, back, 1));
    m.AddFacet(Vector3(0, 0.02f, tail), Ring(s, i, back, 1), Ring(s, j, back, 1), kTrim);
  }
  AddWing(m, s, 1.0f, s.wingColor);
  AddWing(m, s, -1.0f, s.wingColor);
  const float tailZ = tail + 0.06f;
  m.AddFacet(Vector3(0, 0, tailZ + 0.18f), Vector3(s.tailSpan * 0.5f, 0, tailZ - 0.02f), Vector3(-s.tailSpan * 0.5f, 0, tailZ - 0.02f), s.wingColor);
  m.AddFacet(Vector3(0, 0, tailZ + 0.2f), Vector3(0, s.finHeight, tailZ - 0.04f), Vector3(0, 0, tailZ - 0.04f), kTrim);
  if (s.canopy) {
    // A raised bubble on the host's back, so it reads as the lead plane from above.
    const float h = s.bodyRadius * 1.7f, w = s.bodyRadius * 0.55f;
    Vector3 apex{0, h, s.length * 0.12f};
    Vector3 a{-w, s.bodyRadius * 0.6f, s.length * 0.3f}, b{w, s.bodyRadius * 0.6f, s.length * 0.3f};
    Vector3 c{w, s.bodyRadius * 0.6f, -s.length * 0.05f}, d{-w, s.bodyRadius * 0.6f, -s.length * 0.05f};
    m.AddFacet(apex, b, a, kCanopy);
    m.AddFacet(apex, c, b, kCanopy);
    m.AddFacet(apex, d, c, kCanopy);
    m.AddFacet(apex, a, d, kCanopy);
  }
  return m;
}

// One design per skin row; the child plane is the same design with fewer facets and smaller.
PlaneShape SkinShape(int32_t row) {
  PlaneShape s;
  switch (row) {
    case 0:  // classic straight wing
      s.span = 1.1f; s.rootChord = 0.32f; s.tipChord = 0.24f; s.sweep = 0.04f;
      break;
    case 1:  // swept jet
      s.span = 0.95f; s.rootChord = 0.42f; s.tipChord = 0.14f; s.sweep = 0.3f; s.length = 1.1f;
      break;
    case 2:  // delta
      s.span = 0.9f; s.rootChord = 0.62f; s.tipChord = 0.04f; s.sweep = 0.52f; s.wingZ = 0.18f; s.tailSpan = 0.0f;
      break;
    case 3:  // glider: long thin wing with dihedral
      s.span = 1.5f; s.rootChord = 0.22f; s.tipChord = 0.12f; s.sweep = 0.06f; s.dihedral = 0.1f; s.length = 0.95f;
      break;
    case 4:  // forward-swept
      s.span = 1.0f; s.rootChord = 0.3f; s.tipChord = 0.2f; s.sweep = -0.18f; s.wingZ = -0.02f; s.finHeight = 0.3f;
      break;
    default:  // stubby racer with a tall fin
      s.span = 0.8f + 0.05f * static_cast<float>(row - 5); s.rootChord = 0.4f; s.tipChord = 0.3f; s.sweep = 0.12f;
      s.bodyRadius = 0.16f; s.finHeight = 0.34f; s.tailSpan = 0.5f;
      break;
  }
  s.wingColor = row % 2 == 0 ? kBody : kTrim;
  return s;
}

// The lead plane is drawn half as large again as its children, so it is told apart at a
// glance at the match's camera height.
constexpr float kHostScale = 1.5f;

PlaneShape Scaled(PlaneShape s, float k) {
  s.length *= k;
  s.bodyRadius *= k;
  s.span *= k;
  s.rootChord *= k;
  s.tipChord *= k;
  s.sweep *= k;
  s.wingZ *= k;
  s.dihedral *= k;
  s.tailSpan *= k;
  s.finHeight *= k;
  return s;
}

Mesh BuildHost(int32_t row) {
  PlaneShape s = Scaled(SkinShape(row), kHostScale);
  s.sides = 6;
  s.midSection = true;
  s.canopy = true;
  return BuildPlane(MeshLibrary::HostPlaneName(row), s);
}

Mesh BuildChild(int32_t row) {
  // 4 + 4 fuselage facets, 4 wing, 1 tail plane, 1 fin: 14 triangles.
  PlaneShape s = SkinShape(row);
  s.sides = 4;
  s.midSection = false;
  s.canopy = false;
  return BuildPlane(MeshLibrary::ChildPlaneName(row), s);
}

// A disc of `segments` in the plane spanned by axes u and v, facing `normal`; rings of other
// colours from the centre out make each map's floor recognisable.
Mesh BuildDisc(const std::string& name, Vector3 u, Vector3 v, Vector3 normal, int segments,
               const std::vector<std::pair<float, Color>>& rings) {
  Mesh m(name);
  float inner = 0.0f;
  for (const auto& [outer, color] : rings) {
    for (int i = 0; i < segments; ++i) {
      float a0 = Mathf::PI * 2.0f * static_cast<float>(i) / static_cast<float>(segments);
      float a1 = Mathf::PI * 2.0f * static_cast<float>(i + 1) / static_cast<float>(segments);
      Vector3 d0 = u * std::cos(a0) + v * std::sin(a0), d1 = u * std::cos(a1) + v * std::sin(a1);
      uint16_t o0 = m.AddVertex(d0 * outer, normal, color), o1 = m.AddVertex(d1 * outer, normal, color);
      if (inner <= 0.0f) {
        uint16_t c = m.AddVertex(Vector3::zero(), normal, color);
        m.AddTriangle(c, o0, o1);
      } else {
        uint16_t i0 = m.AddVertex(d0 * inner, normal, color), i1 = m.AddVertex(d1 * inner, normal, color);
        m.AddTriangle(i0, o0, o1);
        m.AddTriangle(i0, o1, i1);
      }
    }
    inner = outer;
  }
  return m;
}

Mesh BuildGround(int32_t map) {
  // The disc lies in its own y-z plane facing +x; the ground template turns it flat.
  const Vector3 u = Vector3::up(), v = Vector3::forward(), n = Vector3::right();
  const Color dark{0.86f, 0.86f, 0.86f, 1.0f}, edge{0.62f, 0.62f, 0.62f, 1.0f};
  switch (map) {
    case 0:
      return BuildDisc(MeshLibrary::GroundName(map), u, v, n, 40, {{0.3f, Color::white()}, {0.34f, dark}, {0.7f, Color::white()}, {0.74f, dark}, {1.0f, Color::white()}, {1.03f, edge}});
    case 1:
      return BuildDisc(MeshLibrary::GroundName(map), u, v, n, 24, {{0.5f, dark}, {1.0f, Color::white()}, {1.03f, edge}});
    default:
      return BuildDisc(MeshLibrary::GroundName(map), u, v, n, 12, {{0.2f, dark}, {0.6f, Color::white()}, {0.64f, dark}, {1.0f, Color::white()}, {1.03f, edge}});
  }
}

// The stand-in of a child plane a few pixels across: one flat triangle from the nose to the
// wing tips, facing up, so it keeps the fleet's colour and shows the heading.
Mesh BuildChildStandIn(int32_t row) {
  const PlaneShape s = SkinShape(row);
  Mesh m(MeshLibrary::ChildStandInName(row));
  const Vector3 up = Vector3::up();
  const float tipZ = s.wingZ - s.sweep - s.tipChord;
  uint16_t nose = m.AddVertex({0, 0, s.length * 0.5f}, up);
  uint16_t right = m.AddVertex({s.span * 0.5f, 0, tipZ}, up);
  uint16_t left = m.AddVertex({-s.span * 0.5f, 0, tipZ}, up);
  m.AddTriangle(nose, right, left);
  return m;
}

// Upright disc in the y-z plane, thickness along x: the coin template is thin in x.
Mesh BuildCoin() {
  Mesh m("coin");
  constexpr int kSides = 8;
  constexpr float r = 1.4f, t = 0.5f;
  const Color rim{0.8f, 0.66f, 0.2f, 1.0f};
  for (int i = 0; i < kSides; ++i) {
    float a0 = Mathf::PI * 2.0f * static_cast<float>(i) / kSides, a1 = Mathf::PI * 2.0f * static_cast<float>(i + 1) / kSides;
    Vector3 p0{0, std::cos(a0) * r, std::sin(a0) * r}, p1{0, std::cos(a1) * r, std::sin(a1) * r};
    Vector3 off{t, 0, 0};
    m.AddFacet(off, p0 + off, p1 + off);
    m.AddFacet(-off, p1 - off, p0 - off);
    m.AddQuad(p0 + off, p0 - off, p1 - off, p1 + off, rim);
  }
  return m;
}

// A stretched octahedron along z, half a unit across and a unit long before scale.
Mesh BuildBullet() {
  Mesh m("bullet");
  const Vector3 tip{0, 0, 0.5f}, back{0, 0, -0.5f};
  const Vector3 ring[4] = {{0.5f, 0, 0.1f}, {0, 0.5f, 0.1f}, {-0.5f, 0, 0.1f}, {0, -0.5f, 0.1f}};
  for (int i = 0; i < 4; ++i) {
    m.AddFacet(tip, ring[i], ring[(i + 1) % 4]);
    m.AddFacet(back, ring[(i + 1) % 4], ring[i], kTrim);
  }
  return m;
}

Mesh BuildCrown() {
  Mesh m("crown");
  constexpr int kPoints = 5;
  constexpr int kSegments = kPoints * 2;
  const Color jewel{0.9f, 0.25f, 0.3f, 1.0f};
  for (int i = 0; i < kSegments; ++i) {
    float a0 = Mathf::PI * 2.0f * static_cast<float>(i) / kSegments, a1 = Mathf::PI * 2.0f * static_cast<float>(i + 1) / kSegments;
    Vector3 b0{std::cos(a0), 0, std::sin(a0)}, b1{std::cos(a1), 0, std::sin(a1)};
    Vector3 up{0, 0.5f, 0};
    m.AddQuad(b0, b1, b1 + up, b0 + up);
    if (i % 2 == 0) {
      float am = (a0 + a1) * 0.5f;
      m.AddFacet(b0 + up, b1 + up, Vector3(std::cos(am) * 1.05f, 1.0f, std::sin(am) * 1.05f));
      m.AddFacet(Vector3(std::cos(am) * 1.02f, 0.2f, std::sin(am) * 1.02f), b0 + up * 0.5f, b1 + up * 0.5f, jewel);
    }
  }
  return m;
}

// The wall's box collider is a unit cube standing on its origin.
Mesh BuildWall() {
  Mesh m("wall");
  const float h = 0.5f;
  Vector3 p[8] = {{-h, 0, -h}, {h, 0, -h}, {h, 1, -h}, {-h, 1, -h}, {-h, 0, h}, {h, 0, h}, {h, 1, h}, {-h, 1, h}};
  const Color top{0.85f, 0.85f, 0.9f, 1.0f};
  m.AddQuad(p[0], p[3], p[2], p[1]);
  m.AddQuad(p[4], p[5], p[6], p[7]);
  m.AddQuad(p[0], p[4], p[7], p[3]);
  m.AddQuad(p[1], p[2], p[6], p[5]);
  m.AddQuad(p[3], p[7], p[6], p[2], top);
  m.AddQuad(p[0], p[1], p[5], p[4]);
  return m;
}

Mesh BuildRing(const std::string& name, float inner, float outer, int segments) {
  Mesh m(name);
  for (int i = 0; i < segments; ++i) {
    float a0 = Mathf::PI * 2.0f * static_cast<float>(i) / static_cast<float>(segments);
    float a1 = Mathf::PI * 2.0f * static_cast<float>(i + 1) / static_cast<float>(segments);
    Vector3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
    m.AddQuad(d0 * inner, d0 * outer, d1 * outer, d1 * inner);
  }
  return m;
}

Mesh BuildQuad(const std::string& name, Vector3 u, Vector3 v, Vector3 normal) {
  Mesh m(name);
  uint16_t a = m.AddVertex((-u - v) * 0.5f, normal), b = m.AddVertex((u - v) * 0.5f, normal);
  uint16_t c = m.AddVertex((u + v) * 0.5f, normal), d = m.AddVertex((v - u) * 0.5f, normal);
  m.AddTriangle(a, b, c);
  m.AddTriangle(a, c, d);
  return m;
}

// A triangle in the x-z plane, facing up, centred on the origin, of the area of a square
// `side` across.
Mesh BuildBlob(const std::string& name, float side) {
  Mesh m(name);
  // An equilateral triangle of area side^2 has sides of side * sqrt(4 / sqrt(3)).
  const float radius = side * std::sqrt(4.0f / std::sqrt(3.0f)) / std::sqrt(3.0f);
  uint16_t corner[3];
  for (int i = 0; i < 3; ++i) {
    const float a = Mathf::PI * 0.5f + Mathf::PI * 2.0f * static_cast<float>(i) / 3.0f;
    corner[i] = m.AddVertex({std::cos(a) * radius, 0, std::sin(a) * radius}, Vector3::up());
  }
  m.AddTriangle(corner[0], corner[2], corner[1]);
  return m;
}

// A searchlight's beam over the unit box x in [-0.5, 0.5], z in [0, 1] (the zone's own space,
// so the zone's scale fits it to the trigger): it widens from the ship and fades towards its far
// end, with a brighter core along its axis.
Mesh BuildBeam() {
  Mesh m(MeshLibrary::SpriteMeshName("searchlight"));
  const Vector3 n = Vector3::up();
  const Color nearEdge{1, 1, 1, 0.8f}, farEdge{1, 1, 1, 0.35f}, nearCore{1, 1, 1, 1.0f}, farCore{1, 1, 1, 0.6f};
  const uint16_t nl = m.AddVertex({-0.2f, 0, 0}, n, nearEdge), nr = m.AddVertex({0.2f, 0, 0}, n, nearEdge);
  const uint16_t fl = m.AddVertex({-0.5f, 0, 1}, n, farEdge), fr = m.AddVertex({0.5f, 0, 1}, n, farEdge);
  const uint16_t nc = m.AddVertex({0, 0, 0}, n, nearCore), fc = m.AddVertex({0, 0, 1}, n, farCore);
  m.AddTriangle(nl, nc, fc);
  m.AddTriangle(nl, fc, fl);
  m.AddTriangle(nc, nr, fr);
  m.AddTriangle(nc, fr, fc);
  return m;
}

}  // namespace

const MeshLibrary& MeshLibrary::Get() {
  static const MeshLibrary library;
  return library;
}

MeshLibrary::MeshLibrary() {
  for (int32_t row = 0; row < kSkinRows; ++row) {
    Add(BuildHost(row));
    Add(BuildChild(row));
    Add(BuildChildStandIn(row));
    SetStandIn(ChildPlaneName(row), ChildStandInName(row));
  }
  for (int32_t map = 0; map < kGroundCount; ++map) Add(BuildGround(map));
  Add(BuildCoin());
  Add(BuildBullet());
  Add(BuildCrown());
  Add(BuildWall());
  Add(BuildDisc("shadow", Vector3::right(), Vector3::forward(), Vector3::up(), 12, {{0.6f, Color::white()}}));
  // A shadow a few pixels across: one triangle of the area of a square 0.85 across, which at
  // that size reads as the same blob.
  Add(BuildBlob(kShadowStandIn, 0.85f));
  SetStandIn("shadow", kShadowStandIn);
  Add(BuildQuad(kParticleQuad, Vector3::right(), Vector3::up(), Vector3::back()));
  Add(BuildQuad(kSpriteQuad, Vector3::right(), Vector3::forward(), Vector3::up()));
  Add(BuildRing(SpriteMeshName("catch_marker"), 0.75f, 1.0f, 24));
  Add(BuildBeam());
}

void MeshLibrary::Add(Mesh mesh) {
  if (byName_.count(mesh.name())) {
    Log::Warning("mesh library: \"" + mesh.name() + "\" made twice; the first stays");
    return;
  }
  byName_[mesh.name()] = static_cast<int32_t>(meshes_.size());
  meshes_.push_back(std::move(mesh));
}

void MeshLibrary::SetStandIn(std::string_view mesh, std::string_view standIn) {
  const int32_t full = Find(mesh), cheap = Find(standIn);
  if (full < 0 || cheap < 0) return;
  if (standIns_.size() < meshes_.size()) standIns_.resize(meshes_.size(), -1);
  standIns_[static_cast<size_t>(full)] = cheap;
}

int32_t MeshLibrary::standIn(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= standIns_.size()) return -1;
  return standIns_[static_cast<size_t>(index)];
}

int32_t MeshLibrary::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? -1 : it->second;
}

const Mesh* MeshLibrary::mesh(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= meshes_.size()) return nullptr;
  return &meshes_[static_cast<size_t>(index)];
}

}  // namespace engine
