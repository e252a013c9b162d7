// Culling and batching of the mesh and sprite renderers.
#include "engine/render/world_batch.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/mathf.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

namespace {
// Buckets of materials that no longer exist pile up as pooled objects change colour; past
// this many the table starts again.
constexpr size_t kMaxBuckets = 4096;
}  // namespace

// A point is inside when each of its clip coordinates lies between -w and w. Writing w + x >= 0 in
// terms of the matrix gives row 3 plus row 0 as the left plane, and the other five follow the same
// way, all facing inwards. For the identity matrix the left plane is (1, 0, 0, 1).
Frustum Frustum::FromViewProjection(const Matrix4x4& m) {
  Frustum f;
  auto row = [&](int r) { return Vector4(m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)); };
  const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  const Vector4 raw[6] = {
      {r3.x + r0.x, r3.y + r0.y, r3.z + r0.z, r3.w + r0.w}, {r3.x - r0.x, r3.y - r0.y, r3.z - r0.z, r3.w - r0.w},
      {r3.x + r1.x, r3.y + r1.y, r3.z + r1.z, r3.w + r1.w}, {r3.x - r1.x, r3.y - r1.y, r3.z - r1.z, r3.w - r1.w},
      {r3.x + r2.x, r3.y + r2.y, r3.z + r2.z, r3.w + r2.w}, {r3.x - r2.x, r3.y - r2.y, r3.z - r2.z, r3.w - r2.w},
  };
  for (int i = 0; i < 6; ++i) {
    // Dividing by the normal's length makes a plane's result a distance in world units, which
    // Intersects needs to compare it with a radius.
    float len = std::sqrt(raw[i].x * raw[i].x + raw[i].y * raw[i].y + raw[i].z * raw[i].z);
    // A degenerate plane (a broken matrix) must cull nothing rather than everything.
    f.planes_[i] = len > 1e-12f && std::isfinite(len) ? Vector4(raw[i].x / len, raw[i].y / len, raw[i].z / len, raw[i].w / len)
                                                     : Vector4(0, 0, 0, 1);
  }
  return f;
}

// A sphere is out only when it lies wholly behind one plane. Against the plane (1, 0, 0, 1), a
// centre at x = -3 gives -2, which is out for radius 1 but kept for radius 2. Near a corner a
// sphere outside may still pass, which costs a draw but loses nothing visible.
bool Frustum::Intersects(Vector3 c, float radius) const {
  for (const Vector4& p : planes_)
    if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) return false;
  return true;
}

// Only spreads the keys over the table. Keys that share a hash are still told apart by comparison,
// so a collision costs time, not correctness.
size_t WorldBatcher::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<const void*>()(k.material);
  return h ^ (static_cast<size_t>(k.mesh) * 0x9E3779B97F4A7C15ull) ^ (k.sprite ? 0x5bd1e995u : 0u);
}

// Sprites come out unlit and transparent whatever their material. Otherwise the shader's name
// decides about light, and a material goes to the transparent pass when it is for particles or its
// alpha is below 0.999, so 0.5 blends and 1 does not.
BatchLook WorldBatcher::LookOf(const Material* material, bool sprite) {
  BatchLook look;
  if (sprite) return {false, true};
  if (!material) return look;
  const std::string& shader = material->shader();
  const bool particles = shader == "Particles";
  look.lit = !(particles || shader == "Unlit");
  look.transparent = particles || material->color().a < 0.999f;
  return look;
}

// The top three rows, with the translation in elements 3, 7 and 11. The fourth row is dropped, so
// the matrix must be a plain transform and not a projection.
void WriteInstanceRows(const Matrix4x4& m, float rows[12]) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) rows[r * 4 + c] = m.at(r, c);
}

// The length of each of the first three columns is how far the model stretches that axis, whatever
// its rotation. Scales of 1, 2 and 3 give 3, so a sphere of radius 0.5 must grow to 1.5 to still
// hold the mesh. Squares are compared, leaving one root at the end.
float MaxAxisScale(const Matrix4x4& m) {
  float best = 0.0f;
  for (int c = 0; c < 3; ++c) {
    float s = m.at(0, c) * m.at(0, c) + m.at(1, c) * m.at(1, c) + m.at(2, c) * m.at(2, c);
    best = std::max(best, s);
  }
  return std::sqrt(best);
}

// Starts a frame and must come before any Add. The frustum is copied, so the caller's may go away;
// null turns culling off. Buckets keep their place and their allocated room and lose only their
// instances.
void WorldBatcher::Begin(const Frustum* frustum) {
  if (frustum) {
    frustumCopy_ = *frustum;
    frustum_ = &frustumCopy_;
  } else {
    frustum_ = nullptr;
  }
  if (buckets_.size() > kMaxBuckets) {
    // The map holds positions in buckets_, so the two must be emptied together, or a key would
    // lead to the wrong bucket or past the end.
    buckets_.clear();
    bucketOf_.clear();
  }
  for (Bucket& b : buckets_) b.items.clear();
  // The buckets may just have been cleared, so the remembered position can no longer be used.
  lastBucket_ = -1;
  culled_ = 0;
  instances_.clear();
  batches_.clear();
}

bool WorldBatcher::InView(const Matrix4x4& model, float radius) const {
  if (!frustum_) return true;
  return InViewScaled(model, radius, MaxAxisScale(model));
}

// The sphere is centred on the model's translation, so the radius has to be measured from the
// mesh's own origin. Without a frustum the scale is not looked at, which is why Add may pass 0.
bool WorldBatcher::InViewScaled(const Matrix4x4& model, float radius, float axisScale) const {
  if (!frustum_) return true;
  const Vector3 centre(model.at(0, 3), model.at(1, 3), model.at(2, 3));
  return frustum_->Intersects(centre, radius * axisScale);
}

bool WorldBatcher::Add(int32_t mesh, const Material* material, const Matrix4x4& model, Color tint, float radius, bool sprite) {
  if (mesh < 0) return false;
  return AddScaled(mesh, material, model, tint, radius, frustum_ ? MaxAxisScale(model) : 0.0f, sprite);
}

// True means the instance was stored. Both a negative mesh and a culled one give false, but only
// the latter is added to the culled count.
bool WorldBatcher::AddScaled(int32_t mesh, const Material* material, const Matrix4x4& model, Color tint, float radius,
                             float axisScale, bool sprite) {
  if (mesh < 0) return false;
  if (!InViewScaled(model, radius, axisScale)) {
    ++culled_;
    return false;
  }
  const Key key{mesh, material, sprite};
  // Neighbouring renderers often share mesh and material, and this skips the hash lookup for them.
  // A position is remembered rather than a pointer, since adding a bucket may move them all.
  Bucket* bucket = lastBucket_ >= 0 ? &buckets_[static_cast<size_t>(lastBucket_)] : nullptr;
  if (!bucket || !(bucket->key == key)) {
    // The new key is given the current bucket count, which is just where the push below puts its
    // bucket.
    auto [it, fresh] = bucketOf_.try_emplace(key, static_cast<uint32_t>(buckets_.size()));
    if (fresh) buckets_.push_back({key, Color::white(), {}, {}});
    lastBucket_ = it->second;
    bucket = &buckets_[it->second];
  }
  // Begin empties the lists, so an empty one marks the bucket's first instance this frame.
  if (bucket->items.empty()) {
    // Read once per frame per batch: the material may have changed colour since the last.
    bucket->materialColor = material ? material->color() : Color::white();
    bucket->look = LookOf(material, sprite);
  }
  InstanceData& d = bucket->items.emplace_back();
  WriteInstanceRows(model, d.rows);
  d.tint[0] = tint.r;
  d.tint[1] = tint.g;
  d.tint[2] = tint.b;
  d.tint[3] = tint.a;
  return true;
}

// Joins the buckets' instances into one array and makes a batch for each bucket in use. Opaque
// batches come first, so transparent ones blend over them; within a pass they follow the order in
// which the buckets were made. Opaque 3, transparent 2 and opaque 4 instances give starts 0, 3 for
// the second opaque one, and 7.
void WorldBatcher::Finish() {
  size_t total = 0;
  for (const Bucket& b : buckets_) total += b.items.size();
  instances_.reserve(total);
  for (int pass = 0; pass < 2; ++pass) {
    const bool wantTransparent = pass == 1;
    for (const Bucket& b : buckets_) {
      if (b.items.empty() || b.look.transparent != wantTransparent) continue;
      DrawBatch batch;
      batch.mesh = b.key.mesh;
      batch.material = b.key.material;
      batch.materialColor = b.materialColor;
      batch.look = b.look;
      batch.firstInstance = static_cast<uint32_t>(instances_.size());
      batch.instanceCount = static_cast<uint32_t>(b.items.size());
      instances_.insert(instances_.end(), b.items.begin(), b.items.end());
      batches_.push_back(batch);
    }
  }
}

// Streaming pays for many instances of a mesh with few triangles. The triangle limit is also what
// StreamBatch sizes its arrays by. A mesh that is not in the library gives false.
bool DrawnAsStream(const DrawBatch& batch) {
  if (batch.instanceCount < kStreamedInstances) return false;
  const Mesh* mesh = MeshLibrary::Get().mesh(batch.mesh);
  return mesh != nullptr && mesh->triangleCount() <= kStreamedTriangles;
}

namespace {
// Four instances side by side in vector lanes (GCC/Clang vector extension): each lane is the
// scalar arithmetic below in the same order, the same IEEE results.
typedef float Lanes __attribute__((vector_size(16)));
// Comparing two Lanes gives all bits set in a lane where it holds and none where it does not, so
// the result can be used directly as a bit mask.
typedef int32_t LaneMask __attribute__((vector_size(16)));

// Picks per lane without a branch. Both values have been worked out by then, so a division by zero
// in an unused lane is simply masked away.
inline Lanes Select(LaneMask mask, Lanes yes, Lanes no) {
  return reinterpret_cast<Lanes>((mask & reinterpret_cast<LaneMask>(yes)) | (~mask & reinterpret_cast<LaneMask>(no)));
}
inline Lanes Splat(float v) { return Lanes{v, v, v, v}; }
}  // namespace

// Appends the batch's triangles to out in world space, with their lighting already in the colours.
// Flat meshes go four instances at a time; the rest, and any remainder, take the scalar loop at
// the end. Nothing is appended if the mesh is missing or empty, has too many corners, or the batch
// reaches past the instances.
void StreamBatch(const DrawBatch& batch, const std::vector<InstanceData>& instances, Vector3 eye,
                 const DirectionalLight& light, std::vector<ColoredVertex>& out) {
  const Mesh* mesh = MeshLibrary::Get().mesh(batch.mesh);
  if (!mesh || batch.firstInstance + batch.instanceCount > instances.size()) return;
  const std::vector<MeshVertex>& vertices = mesh->vertices();
  const std::vector<uint16_t>& indices = mesh->indices();
  const size_t corners = indices.size();
  if (corners == 0) return;
  // The triangles' corners in order, their colours already times the material's: the same for
  // every instance of the batch.
  constexpr size_t kMaxCorners = 3 * kStreamedTriangles;
  Vector3 cornerAt[kMaxCorners], cornerNormal[kMaxCorners];
  Color cornerColor[kMaxCorners];
  // The arrays above have a fixed size and the loop below fills them without checking, so a larger
  // mesh has to stop here.
  if (corners > kMaxCorners) return;
  const Color m = batch.materialColor;
  // Whether every corner shares the first one's normal (a flat stand-in): each instance then
  // turns one normal, however many corners.
  bool oneNormal = true;
  for (size_t k = 0; k < corners; ++k) {
    const MeshVertex& v = vertices[indices[k]];
    cornerAt[k] = v.position;
    cornerNormal[k] = v.normal;
    cornerColor[k] = {v.color.r * m.r, v.color.g * m.g, v.color.b * m.b, v.color.a * m.a};
    const Vector3 q = cornerNormal[k], first = cornerNormal[0];
    if (q.x != first.x || q.y != first.y || q.z != first.z) oneNormal = false;
  }
  // The light's direction is the way it shines; turned round, it can be compared with surface
  // normals.
  const Vector3 toLight = (-light.direction).normalized();
  const bool lit = batch.look.lit;
  // Reserved, not resized: each vertex is written once, in order.
  out.reserve(out.size() + static_cast<size_t>(batch.instanceCount) * corners);
  const InstanceData* first = instances.data() + batch.firstInstance;

  // Shared by both loops: the scalar one carries on where the lanes stop. Of 10 instances the
  // lanes take 8 and leave 2; when the normals differ it starts from 0 and does them all.
  uint32_t i = 0;
  if (oneNormal) {
    // Four instances at a time: the rows and tints laid out by lane.
    const Lanes ambientR = Splat(light.ambient.r), ambientG = Splat(light.ambient.g), ambientB = Splat(light.ambient.b);
    const Lanes sunR = Splat(light.color.r), sunG = Splat(light.color.g), sunB = Splat(light.color.b);
    const Lanes zero = Splat(0.0f), one = Splat(1.0f), tiny = Splat(1e-6f);
    const LaneMask signBit = LaneMask{} + static_cast<int32_t>(0x80000000u);
    const Vector3 q = cornerNormal[0];
    for (; i + 4 <= batch.instanceCount; i += 4) {
      const InstanceData* d = first + i;
      Lanes r[12], tint[4];
      // Turns the layout round: r[e] holds element e of four different instances, so one line of
      // arithmetic below works on all four.
      for (int e = 0; e < 12; ++e) r[e] = Lanes{d[0].rows[e], d[1].rows[e], d[2].rows[e], d[3].rows[e]};
      for (int e = 0; e < 4; ++e) tint[e] = Lanes{d[0].tint[e], d[1].tint[e], d[2].tint[e], d[3].tint[e]};
      Lanes nx = zero, ny = one, nz = zero;
      if (lit) {
        // Elements 3, 7 and 11 are left out, since a normal is a direction and must not be moved
        // by the translation.
        nx = r[0] * q.x + r[1] * q.y + r[2] * q.z;
        ny = r[4] * q.x + r[5] * q.y + r[6] * q.z;
        nz = r[8] * q.x + r[9] * q.y + r[10] * q.z;
        const Lanes squared = nx * nx + ny * ny + nz * nz;
        const Lanes len{std::sqrt(squared[0]), std::sqrt(squared[1]), std::sqrt(squared[2]), std::sqrt(squared[3])};
        // A model scaled to nothing leaves a normal without length. Such lanes get straight up
        // instead, as in the scalar loop.
        const LaneMask usable = len > tiny;
        nx = Select(usable, nx / len, zero);
        ny = Select(usable, ny / len, one);
        nz = Select(usable, nz / len, zero);
      }
      Lanes wxs[kMaxCorners], wys[kMaxCorners], wzs[kMaxCorners], crs[kMaxCorners], cgs[kMaxCorners], cbs[kMaxCorners],
          cas[kMaxCorners];
      for (size_t k = 0; k < corners; ++k) {
        const Vector3 p = cornerAt[k];
        const Lanes wx = r[0] * p.x + r[1] * p.y + r[2] * p.z + r[3];
        const Lanes wy = r[4] * p.x + r[5] * p.y + r[6] * p.z + r[7];
        const Lanes wz = r[8] * p.x + r[9] * p.y + r[10] * p.z + r[11];
        const Color b = cornerColor[k];
        Lanes cr = b.r * tint[0], cg = b.g * tint[1], cb = b.b * tint[2];
        const Lanes ca = b.a * tint[3];
        if (lit) {
          // Faces are drawn from both sides: light the side the eye sees.
          const Lanes facing = nx * (eye.x - wx) + ny * (eye.y - wy) + nz * (eye.z - wz);
          // Only the sign bit survives in lanes that face away, and flipping it negates the normal
          // there; the other lanes get zero and stay as they are.
          const LaneMask flip = (facing < zero) & signBit;
          const Lanes sx = reinterpret_cast<Lanes>(reinterpret_cast<LaneMask>(nx) ^ flip);
          const Lanes sy = reinterpret_cast<Lanes>(reinterpret_cast<LaneMask>(ny) ^ flip);
          const Lanes sz = reinterpret_cast<Lanes>(reinterpret_cast<LaneMask>(nz) ^ flip);
          Lanes sun = sx * toLight.x + sy * toLight.y + sz * toLight.z;
          // A surface turned away from the light gets none from it, rather than a negative amount
          // that would eat into the ambient light.
          sun = Select(sun < zero, zero, sun);
          // With ambient 0.2, light 0.8 and a sun of 0.5 the colour is multiplied by 0.6. Alpha is
          // not lit.
          cr *= ambientR + sunR * sun;
          cg *= ambientG + sunG * sun;
          cb *= ambientB + sunB * sun;
        }
        wxs[k] = wx;
        wys[k] = wy;
        wzs[k] = wz;
        crs[k] = cr;
        cgs[k] = cg;
        cbs[k] = cb;
        cas[k] = ca;
      }
      // The lanes are written out one instance after another, so that three vertices in a row are
      // always one triangle and the order matches the scalar loop's.
      for (int lane = 0; lane < 4; ++lane)
        for (size_t k = 0; k < corners; ++k)
          out.push_back({{wxs[k][lane], wys[k][lane], wzs[k][lane]}, {crs[k][lane], cgs[k][lane], cbs[k][lane], cas[k][lane]}});
    }
  }
  for (; i < batch.instanceCount; ++i) {
    const InstanceData& d = first[i];
    const float* r = d.rows;
    // The world normal of the last corner: a flat stand-in's corners share theirs.
    Vector3 lastNormal(0, 0, 0), n = Vector3::up();
    bool haveNormal = false;
    for (size_t k = 0; k < corners; ++k) {
      const Vector3 p = cornerAt[k];
      const Vector3 world(r[0] * p.x + r[1] * p.y + r[2] * p.z + r[3], r[4] * p.x + r[5] * p.y + r[6] * p.z + r[7],
                          r[8] * p.x + r[9] * p.y + r[10] * p.z + r[11]);
      // The vertex colour times the material (above), times the tint.
      const Color base = cornerColor[k];
      Color c{base.r * d.tint[0], base.g * d.tint[1], base.b * d.tint[2], base.a * d.tint[3]};
      if (lit) {
        const Vector3 q = cornerNormal[k];
        // The normal is turned again only when it differs from the last corner's, so a face with
        // one normal pays for one square root instead of three.
        if (!haveNormal || q.x != lastNormal.x || q.y != lastNormal.y || q.z != lastNormal.z) {
          n = Vector3(r[0] * q.x + r[1] * q.y + r[2] * q.z, r[4] * q.x + r[5] * q.y + r[6] * q.z, r[8] * q.x + r[9] * q.y + r[10] * q.z);
          const float len = n.magnitude();
          n = len > 1e-6f ? n / len : Vector3::up();
          lastNormal = q;
          haveNormal = true;
        }
        // Faces are drawn from both sides: light the side the eye sees.
        const Vector3 seen = Vector3::Dot(n, eye - world) < 0.0f ? -n : n;
        const float sun = std::max(Vector3::Dot(seen, toLight), 0.0f);
        c.r *= light.ambient.r + light.color.r * sun;
        c.g *= light.ambient.g + light.color.g * sun;
        c.b *= light.ambient.b + light.color.b * sun;
      }
      out.push_back({world, c});
    }
  }
}

// Declared ahead because ScreenSizeOf calls it before its definition.
float PixelsPerUnitAtUnitDistance(const Camera& camera);

namespace {
// How many pixels a length at a point covers on the camera's screen.
struct ScreenSize {
  Vector3 eye, forward;
  float pixelsPerUnit = 0;  // at unit distance (perspective) or anywhere (orthographic)
  bool orthographic = false;

  // Size shrinks with depth along the view direction, not with straight distance to the eye. At
  // 500 pixels per unit, a length of 2 at depth 10 covers 100 pixels. In an orthographic view the
  // depth plays no part.
  float PixelsAcross(Vector3 point, float length) const {
    if (orthographic) return length * pixelsPerUnit;
    const Vector3 d = point - eye;
    const float depth = d.x * forward.x + d.y * forward.y + d.z * forward.z;
    // Behind the eye or at it: no stand-in (culling leaves out what is not seen).
    if (depth <= 1e-4f) return 1e9f;
    return length * pixelsPerUnit / depth;
  }
};

ScreenSize ScreenSizeOf(const Camera& camera) {
  ScreenSize s;
  s.eye = camera.transform().position();
  s.forward = camera.transform().forward();
  s.orthographic = camera.orthographic();
  const float height = static_cast<float>(camera.pixelHeight());
  if (s.orthographic) {
    // The orthographic size is half the view's height: 1080 pixels with a size of 5 give 108
    // pixels per unit.
    s.pixelsPerUnit = height / (2 * camera.orthographicSize());
  } else {
    s.pixelsPerUnit = PixelsPerUnitAtUnitDistance(camera);
  }
  return s;
}
}  // namespace

// The screen's height over the height the camera sees at distance 1. With 1000 pixels and a field
// of view of 90 degrees that is 1000 / 2, so 500. Gives 0 for an orthographic camera, whose scale
// does not come from a field of view.
float PixelsPerUnitAtUnitDistance(const Camera& camera) {
  if (camera.orthographic()) return 0;
  return static_cast<float>(camera.pixelHeight()) / (2 * std::tan(camera.fieldOfView() * 0.5f * Mathf::Deg2Rad));
}

void SubmitWorld(WorldBatcher& batcher, const Camera* camera) {
  Frustum frustum;
  if (camera) frustum = Frustum::FromViewProjection(camera->projectionMatrix() * camera->worldToCameraMatrix());
  batcher.Begin(camera ? &frustum : nullptr);
  const MeshLibrary& library = MeshLibrary::Get();
  const ScreenSize size = camera ? ScreenSizeOf(*camera) : ScreenSize{};
  // Full meshes with stand-ins in view, held back until their triangles are counted.
  struct FullDetail {
    // The choice between index and cheap is made after the loop, so both are kept, with the screen
    // size to rank by. The material pointer is used only within this call.
    float pixels;
    int32_t index, cheap;
    const Material* material;
    Matrix4x4 model;
  };
  // Static so that its memory is reused from frame to frame, and one per thread so that calls on
  // different threads do not share it.
  static thread_local std::vector<FullDetail> full;
  full.clear();
  int64_t fullTriangles = 0;
  const std::vector<Renderer*> meshes = Renderer::Enrolled(RendererKind::Mesh);
  for (size_t i = 0, n = meshes.size(); i < n; ++i) {
    // Renderers and transforms lie apart in memory: ask for them a few renderers ahead.
    if (i + 8 < n) __builtin_prefetch(meshes[i + 8]);
    if (i + 4 < n) {
      const Transform& ahead = meshes[i + 4]->objectTransform();
      ahead.Prefetch();
      ahead.PrefetchMatrix();
    }
    // A model's chain (holder, plane) is read on the way to its matrix.
    if (i + 2 < n)
      if (const Transform* up = meshes[i + 2]->objectTransform().knownParent()) {
        up->Prefetch();
        up->PrefetchMatrix();
        if (const Transform* top = up->knownParent()) {
          top->Prefetch();
          top->PrefetchMatrix();
        }
      }
    auto* mr = static_cast<MeshRenderer*>(meshes[i]);
    if (camera && !camera->RendersLayer(mr->layer())) continue;
    // Comes before the mesh index and material are read, so that both are the ones in force after
    // it.
    mr->Sync();
    int32_t index = mr->meshIndex();
    const Mesh* mesh = library.mesh(index);
    if (!mesh) continue;
    const Matrix4x4 model = mr->objectTransform().localToWorldMatrix();
    // The largest axis scale once per renderer: the stand-in's size and the culling share it.
    const float axisScale = MaxAxisScale(model);
    if (const int32_t cheap = library.standIn(index); cheap >= 0 && camera) {
      const Vector3 centre(model.at(0, 3), model.at(1, 3), model.at(2, 3));
      const float pixels = size.PixelsAcross(centre, 2 * mesh->boundingRadius() * axisScale);
      if (pixels < MeshLibrary::kStandInPixels) {
        index = cheap;
        mesh = library.mesh(cheap);
      } else if (batcher.InViewScaled(model, mesh->boundingRadius(), axisScale)) {
        full.push_back({pixels, index, cheap, mr->material().get(), model});
        fullTriangles += mesh->triangleCount();
        continue;
      }
    }
    batcher.AddScaled(index, mr->material().get(), model, Color::white(), mesh->boundingRadius(), axisScale);
  }
  // Within the budget nothing is sorted, and the meshes keep the order in which they were
  // enrolled.
  if (fullTriangles > MeshLibrary::kFullDetailTriangles) {
    // Over the budget: the largest on screen keep their meshes while it lasts.
    std::sort(full.begin(), full.end(), [](const FullDetail& a, const FullDetail& b) { return a.pixels > b.pixels; });
    int64_t left = MeshLibrary::kFullDetailTriangles;
    for (FullDetail& f : full) {
      const int32_t triangles = library.mesh(f.index)->triangleCount();
      if (triangles <= left) {
        left -= triangles;
      } else {
        left = 0;
        f.index = f.cheap;
      }
    }
  }
  // The radius is looked up through the final index, since the loop above may have swapped the
  // mesh.
  for (const FullDetail& f : full) batcher.Add(f.index, f.material, f.model, Color::white(), library.mesh(f.index)->boundingRadius());
  const int32_t quad = library.Find(MeshLibrary::kSpriteQuad);
  for (Renderer* r : Renderer::Enrolled(RendererKind::Sprite)) {
    auto* sr = static_cast<SpriteRenderer*>(r);
    if (sr->sprite().empty()) continue;
    if (camera && !camera->RendersLayer(sr->layer())) continue;
    int32_t index = library.Find(MeshLibrary::SpriteMeshName(sr->sprite()));
    // A sprite without a mesh of its own is drawn on the shared quad.
    if (index < 0) index = quad;
    const Mesh* mesh = library.mesh(index);
    if (!mesh) continue;
    // The sprite's colour travels as the instance's tint and the material is null, so sprites of
    // different colours on the same mesh still share a batch.
    batcher.Add(index, nullptr, sr->objectTransform().localToWorldMatrix(), sr->color(), mesh->boundingRadius(), true);
  }
  // The batches are built only here, so it has to follow the last Add.
  batcher.Finish();
}

}  // namespace engine
