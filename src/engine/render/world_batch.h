// WorldBatcher: the GL-free half of world drawing. Every frame the mesh and sprite renderers
// are read once (transform, mesh, material), culled against the camera's frustum and sorted
// into batches of one mesh and one material, each a run of instances in one contiguous buffer
// that goes to the GPU in a single upload; each batch is one instanced draw call.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/vector.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/world_vertices.h"

namespace engine {

// The six planes of a view-projection matrix; a sphere outside any of them is not drawn.
class Frustum {
 public:
  static Frustum FromViewProjection(const Matrix4x4& viewProjection);
  bool Intersects(Vector3 center, float radius) const;

 private:
  Vector4 planes_[6];
};

// One instance as the mesh shader reads it: the first three rows of the world matrix (the
// last is always 0 0 0 1) and a tint multiplied with the batch's material colour.
struct InstanceData {
  float rows[12];
  float tint[4];
};

// How a batch is shaded: lit by the sun or flat, and blended over what is behind it.
struct BatchLook {
  bool lit = true;
  bool transparent = false;
};

struct DrawBatch {
  int32_t mesh = -1;
  const Material* material = nullptr;  // null: plain white
  Color materialColor = Color::white();
  BatchLook look;
  uint32_t firstInstance = 0;
  uint32_t instanceCount = 0;
};

class WorldBatcher {
 public:
  // Starts a frame; `frustum` null keeps everything.
  void Begin(const Frustum* frustum);
  // One instance of `mesh` with `material` (null: white) at `model`, tinted. `radius` is the
  // mesh's bounding radius before scale. `sprite` batches apart from meshes of the same
  // material and is always flat and blended. False when culled or the mesh is unknown.
  bool Add(int32_t mesh, const Material* material, const Matrix4x4& model, Color tint, float radius, bool sprite = false);
  // Add with MaxAxisScale(model) already made (by a caller that needs it too).
  bool AddScaled(int32_t mesh, const Material* material, const Matrix4x4& model, Color tint, float radius, float axisScale,
                 bool sprite = false);
  // Whether Add would keep an instance at `model` of a mesh of bounding radius `radius`; the
  // second form with MaxAxisScale(model) already made.
  bool InView(const Matrix4x4& model, float radius) const;
  bool InViewScaled(const Matrix4x4& model, float radius, float axisScale) const;
  // Lays the batches out: opaque ones first, then the blended ones, each a contiguous run of
  // instances().
  void Finish();

  const std::vector<InstanceData>& instances() const { return instances_; }
  const std::vector<DrawBatch>& batches() const { return batches_; }
  int32_t culledCount() const { return culled_; }

  // What a material asks for: "Unlit" and "Particles" are flat, "Particles" and any colour
  // with alpha below one blend.
  static BatchLook LookOf(const Material* material, bool sprite);

 private:
  struct Key {
    int32_t mesh;
    const Material* material;
    bool sprite;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Bucket {
    Key key;
    Color materialColor;
    BatchLook look;
    std::vector<InstanceData> items;
  };

  const Frustum* frustum_ = nullptr;
  Frustum frustumCopy_;
  std::unordered_map<Key, uint32_t, KeyHash> bucketOf_;
  std::vector<Bucket> buckets_;
  // The bucket of the last Add: neighbours in the renderer list usually share one.
  int64_t lastBucket_ = -1;
  std::vector<InstanceData> instances_;
  std::vector<DrawBatch> batches_;
  int32_t culled_ = 0;
};

// The affine world matrix as instance rows; the largest axis scale (for culling spheres).
void WriteInstanceRows(const Matrix4x4& model, float rows[12]);
float MaxAxisScale(const Matrix4x4& model);

// Stand-ins come in their thousands at full fleets, a triangle or two each. A software
// rasteriser runs its whole vertex pipeline once per instance, so such batches draw far faster
// as one stream of triangles already in world space, coloured and lit as the mesh shader would
// light them; on any GPU the stream is no more data than the instances. True for a batch of a
// mesh of at most kStreamedTriangles triangles with at least kStreamedInstances instances.
inline constexpr int32_t kStreamedTriangles = 2;
inline constexpr uint32_t kStreamedInstances = 64;
bool DrawnAsStream(const DrawBatch& batch);
// Appends the batch's triangles to `out`: each instance's mesh in world space, the vertex
// colour times the tint and the material colour, lit by `light` as seen from `eye` when the
// batch is lit (the mesh shader's arithmetic).
void StreamBatch(const DrawBatch& batch, const std::vector<InstanceData>& instances, Vector3 eye,
                 const DirectionalLight& light, std::vector<ColoredVertex>& out);

class Camera;
// Screen pixels per world unit at unit distance in front of a perspective camera (0 for an
// orthographic one): what decides whether a thing is drawn as its stand-in.
float PixelsPerUnitAtUnitDistance(const Camera& camera);
// Reads every enrolled mesh and sprite renderer of the current engine into `batcher`
// (Begin .. Finish included), culled by `camera`'s view when given. With a camera, a mesh
// with a stand-in draws the stand-in under MeshLibrary::kStandInPixels, and the full meshes
// in view stay within MeshLibrary::kFullDetailTriangles, the largest on screen first.
void SubmitWorld(WorldBatcher& batcher, const Camera* camera);

}  // namespace engine
