// MeshLibrary: every mesh the world draws, made in code once per process and constant after:
// one host plane and one child plane per skin row, the food coin, the bullet, the particle
// quad, the crown, the wall segment, one ground disc per map, the shadow blob and the sprite
// shapes. Renderers name meshes; the library answers a stable index for a name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/mesh.h"

namespace engine {

class MeshLibrary {
 public:
  static constexpr int32_t kSkinRows = 6;
  static constexpr int32_t kGroundCount = 3;
  // Child planes fly by the ten thousand: their triangle budget keeps software GL in time.
  static constexpr int32_t kChildTriangleBudget = 16;

  static const MeshLibrary& Get();

  // The index of the mesh called `name`, or -1 when there is none.
  int32_t Find(std::string_view name) const;
  // The mesh at `index`; null outside the library.
  const Mesh* mesh(int32_t index) const;
  const std::vector<Mesh>& meshes() const { return meshes_; }

  static std::string HostPlaneName(int32_t skin) { return "plane_host_" + std::to_string(skin); }
  static std::string ChildPlaneName(int32_t skin) { return "plane_child_" + std::to_string(skin); }
  static std::string ChildStandInName(int32_t skin) { return "plane_child_far_" + std::to_string(skin); }
  static constexpr const char* kShadowStandIn = "shadow_far";
  // Below this many pixels across on screen, a mesh with a stand-in draws the stand-in.
  static constexpr float kStandInPixels = 8.0f;
  // At most this many triangles of full meshes that have stand-ins go into one frame: past it
  // the smallest on screen draw their stand-ins too, larger than kStandInPixels as they are
  // (a thousand planes made at once while the camera has yet to pull back). A normal match
  // stays far below it.
  static constexpr int32_t kFullDetailTriangles = 12000;
  // The cheap mesh drawn for `index` when it covers only a few pixels (a child plane's flat
  // arrowhead, the shadow's triangle), or -1 when it has none.
  int32_t standIn(int32_t index) const;
  static std::string GroundName(int32_t map) { return "ground_" + std::to_string(map); }
  // The flat shape a SpriteRenderer's sprite draws with ("sprite_" + its name); sprites with
  // no shape of their own draw kSpriteQuad.
  static std::string SpriteMeshName(std::string_view sprite) { return "sprite_" + std::string(sprite); }
  static constexpr const char* kSpriteQuad = "sprite_quad";
  static constexpr const char* kParticleQuad = "particle";

 private:
  MeshLibrary();
  void Add(Mesh mesh);
  void SetStandIn(std::string_view mesh, std::string_view standIn);

  std::vector<Mesh> meshes_;
  std::unordered_map<std::string, int32_t> byName_;
  std::vector<int32_t> standIns_;  // by mesh index; -1: none
};

}  // namespace engine
