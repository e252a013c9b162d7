// The GL half of world drawing: shaders, the mesh library on the GPU, and one frame's passes
// (instanced meshes, blended meshes and sprites, trails with particles, labels).
#include "engine/render/world_renderer.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/gl_api.h"

#include "engine/core/engine.h"
#include "engine/core/mathf.h"
#include "engine/core/transform.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/gl_buffer.h"
#include "engine/render/gl_program.h"
#include "engine/render/label_builder.h"
#include "engine/render/mesh_library.h"
#include "engine/render/particle_field.h"
#include "engine/render/trail_ribbons.h"
#include "engine/render/world_batch.h"
#include "engine/ui/ui_root.h"

namespace engine {

namespace {

// Locations 0 to 2 are per vertex, 3 to 6 per instance. Each world coordinate is one matrix row
// dotted with the position. Light is worked out per vertex and scales only rgb, so alpha stays the
// product of vertex, tint and material. A normal that collapses to nearly zero length is replaced
// by straight up, which avoids a division by zero.
constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aRow0;
layout(location = 4) in vec4 aRow1;
layout(location = 5) in vec4 aRow2;
layout(location = 6) in vec4 aTint;
uniform mat4 uViewProj;
uniform vec4 uMaterial;
uniform vec3 uEye;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uLit;
out vec4 vColor;
void main() {
  vec4 p = vec4(aPos, 1.0);
  vec3 world = vec3(dot(aRow0, p), dot(aRow1, p), dot(aRow2, p));
  gl_Position = uViewProj * vec4(world, 1.0);
  vec4 base = aColor * aTint * uMaterial;
  if (uLit != 0) {
    vec3 n = vec3(dot(aRow0.xyz, aNormal), dot(aRow1.xyz, aNormal), dot(aRow2.xyz, aNormal));
    float len = length(n);
    n = len > 1e-6 ? n / len : vec3(0.0, 1.0, 0.0);
    // Faces are drawn from both sides: light the side the eye sees.
    if (dot(n, uEye - world) < 0.0) n = -n;
    base.rgb *= uAmbient + uLightColor * max(dot(n, uToLight), 0.0);
  }
  vColor = base;
}
)";

// Shared by the mesh and the effects program, so both vertex shaders must write vColor.
constexpr const char* kColorFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Positions arrive in world space already, so no model matrix is applied.
constexpr const char* kColoredVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
  gl_Position = uViewProj * vec4(aPos, 1.0);
  vColor = aColor;
}
)";

constexpr const char* kTexturedVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
void main() {
  gl_Position = uViewProj * vec4(aPos, 1.0);
  vUV = aUV;
  vColor = aColor;
}
)";

// Only the texture's alpha is read: it works as a coverage mask, and the colour comes from the
// vertices.
constexpr const char* kTexturedFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUV).a); }
)";

// Stored at the same index as its mesh in MeshLibrary, which is also the number in
// DrawBatch::mesh.
struct GpuMesh {
  GlVertexArray vao;
  GlBuffer vertices{GL_ARRAY_BUFFER, GL_STATIC_DRAW};
  GlBuffer indices{GL_ELEMENT_ARRAY_BUFFER, GL_STATIC_DRAW};
  GLsizei indexCount = 0;
};

// `uploaded` is kept apart from `revision` so that the first upload also happens when a page's
// revision is 0, the value a new entry starts with.
struct GpuTexture {
  GLuint id = 0;
  uint32_t revision = 0;
  bool uploaded = false;
};

Vector3 Rgb(Color c) { return {c.r, c.g, c.b}; }

}  // namespace

struct WorldRenderer::State {
  bool ready = false;
  GlProgram meshProgram, coloredProgram, texturedProgram;
  std::vector<GpuMesh> meshes;
  GlBuffer instanceBuffer{GL_ARRAY_BUFFER, GL_STREAM_DRAW};
  GlVertexArray coloredVao, texturedVao, streamedVao;
  GlBuffer coloredBuffer{GL_ARRAY_BUFFER, GL_STREAM_DRAW}, texturedBuffer{GL_ARRAY_BUFFER, GL_STREAM_DRAW};
  // The batches drawn as streams (DrawnAsStream), one after the other, with where each starts.
  GlBuffer streamedBuffer{GL_ARRAY_BUFFER, GL_STREAM_DRAW};
  std::vector<ColoredVertex> streamed;
  std::vector<size_t> streamedFirst;  // by batch; meaningful for streamed batches only
  // The instances of the batches drawn instanced, with where each batch's run starts.
  std::vector<InstanceData> drawnInstances;
  std::vector<size_t> drawnFirst;
  std::unordered_map<const Texture2D*, GpuTexture> textures;
  WorldBatcher batcher;
  TrailRibbons trails;
  ParticleField particles;
  std::unique_ptr<LabelBuilder> labels;
  // This frame's trail triangles followed by the particles', drawn in one call.
  std::vector<ColoredVertex> effects;
  // Negative until the first frame with a camera has been drawn; Render then takes a time step of
  // zero.
  double lastTime = -1.0;

  void ReleaseGl() {
    meshProgram.Release();
    coloredProgram.Release();
    texturedProgram.Release();
    for (GpuMesh& m : meshes) {
      m.vao.Release();
      m.vertices.Release();
      m.indices.Release();
    }
    meshes.clear();
    instanceBuffer.Release();
    coloredVao.Release();
    texturedVao.Release();
    streamedVao.Release();
    streamedBuffer.Release();
    coloredBuffer.Release();
    texturedBuffer.Release();
    for (auto& [key, t] : textures)
      if (t.id) glDeleteTextures(1, &t.id);
    textures.clear();
    ready = false;
  }
};

WorldRenderer::WorldRenderer() : state_(std::make_unique<State>()) {}

WorldRenderer::~WorldRenderer() { Shutdown(); }

void WorldRenderer::Shutdown() {
  if (!state_ || !state_->ready) return;
  // With its context gone the GL objects went with it; calling GL now would be the fault.
  if (!GlContextCurrent()) {
    state_->ready = false;
    return;
  }
  state_->ReleaseGl();
}

bool WorldRenderer::Init() {
  State& s = *state_;
  if (s.ready) return true;
  if (!GlContextCurrent()) {
    Log::Error("world renderer: no current OpenGL context");
    return false;
  }
  if (epoxy_gl_version() < 33) {
    Log::Error("world renderer: OpenGL 3.3 core is needed, the context offers " + std::to_string(epoxy_gl_version()));
    return false;
  }
  if (!s.meshProgram.Build("world mesh", kMeshVertex, kColorFragment) ||
      !s.coloredProgram.Build("world effects", kColoredVertex, kColorFragment) ||
      !s.texturedProgram.Build("world labels", kTexturedVertex, kTexturedFragment)) {
    s.ReleaseGl();
    return false;
  }
  const MeshLibrary& library = MeshLibrary::Get();
  s.meshes = std::vector<GpuMesh>(library.meshes().size());
  for (size_t i = 0; i < library.meshes().size(); ++i) {
    const Mesh& mesh = library.meshes()[i];
    GpuMesh& g = s.meshes[i];
    g.vao.Bind();
    g.vertices.Upload(mesh.vertices().data(), mesh.vertices().size() * sizeof(MeshVertex));
    g.indices.Upload(mesh.indices().data(), mesh.indices().size() * sizeof(uint16_t));
    g.vao.Elements(g.indices);
    constexpr GLsizei kStride = sizeof(MeshVertex);
    g.vao.Attribute(g.vertices, 0, 3, GL_FLOAT, kStride, offsetof(MeshVertex, position));
    g.vao.Attribute(g.vertices, 1, 3, GL_FLOAT, kStride, offsetof(MeshVertex, normal));
    g.vao.Attribute(g.vertices, 2, 4, GL_FLOAT, kStride, offsetof(MeshVertex, color));
    g.indexCount = static_cast<GLsizei>(mesh.indices().size());
  }
  // The instance buffer needs a name before the first per-batch attribute set-up.
  s.instanceBuffer.Upload(nullptr, 0);
  s.coloredBuffer.Upload(nullptr, 0);
  s.texturedBuffer.Upload(nullptr, 0);
  s.streamedBuffer.Upload(nullptr, 0);
  s.streamedVao.Attribute(s.streamedBuffer, 0, 3, GL_FLOAT, sizeof(ColoredVertex), offsetof(ColoredVertex, position));
  s.streamedVao.Attribute(s.streamedBuffer, 1, 4, GL_FLOAT, sizeof(ColoredVertex), offsetof(ColoredVertex, color));
  s.coloredVao.Attribute(s.coloredBuffer, 0, 3, GL_FLOAT, sizeof(ColoredVertex), offsetof(ColoredVertex, position));
  s.coloredVao.Attribute(s.coloredBuffer, 1, 4, GL_FLOAT, sizeof(ColoredVertex), offsetof(ColoredVertex, color));
  s.texturedVao.Attribute(s.texturedBuffer, 0, 3, GL_FLOAT, sizeof(TexturedVertex), offsetof(TexturedVertex, position));
  s.texturedVao.Attribute(s.texturedBuffer, 1, 2, GL_FLOAT, sizeof(TexturedVertex), offsetof(TexturedVertex, uv));
  s.texturedVao.Attribute(s.texturedBuffer, 2, 4, GL_FLOAT, sizeof(TexturedVertex), offsetof(TexturedVertex, color));
  GlVertexArray::Unbind();
  s.labels = std::make_unique<LabelBuilder>(Font::Default());
  if (!CheckGlErrors("world renderer set-up")) {
    s.ReleaseGl();
    Log::Error("world renderer: the GL refused the mesh set-up");
    return false;
  }
  s.ready = true;
  return true;
}

void WorldRenderer::DrawMeshBatches(const Matrix4x4& viewProj, Vector3 eye, RenderStats& stats) {
  State& s = *state_;
  const auto& batches = s.batcher.batches();
  // The batches of stand-ins by the thousand, as lit world-space triangles in one upload.
  s.streamed.clear();
  s.streamedFirst.assign(batches.size(), 0);
  // The instances of the other batches, packed: the streamed ones need no upload of their own.
  s.drawnInstances.clear();
  s.drawnFirst.assign(batches.size(), 0);
  const auto& allInstances = s.batcher.instances();
  for (size_t i = 0; i < batches.size(); ++i) {
    const DrawBatch& b = batches[i];
    if (!DrawnAsStream(b)) {
      s.drawnFirst[i] = s.drawnInstances.size();
      s.drawnInstances.insert(s.drawnInstances.end(), allInstances.begin() + b.firstInstance,
                              allInstances.begin() + b.firstInstance + b.instanceCount);
      continue;
    }
    s.streamedFirst[i] = s.streamed.size();
    StreamBatch(b, allInstances, eye, light_, s.streamed);
  }
  if (!s.streamed.empty()) {
    s.streamedBuffer.Upload(s.streamed.data(), s.streamed.size() * sizeof(ColoredVertex));
    s.coloredProgram.Use();
    s.coloredProgram.SetMatrix("uViewProj", viewProj);
  }
  // Meshes: one instanced call per batch, opaque batches first with depth writes.
  s.instanceBuffer.Upload(s.drawnInstances.data(), s.drawnInstances.size() * sizeof(InstanceData));
  s.meshProgram.Use();
  s.meshProgram.SetMatrix("uViewProj", viewProj);
  s.meshProgram.SetVec3("uEye", eye);
  s.meshProgram.SetVec3("uToLight", (-light_.direction).normalized());
  s.meshProgram.SetVec3("uLightColor", Rgb(light_.color));
  s.meshProgram.SetVec3("uAmbient", Rgb(light_.ambient));
  const MeshLibrary& library = MeshLibrary::Get();
  bool blending = false;
  bool meshProgramInUse = true;
  for (size_t i = 0; i < batches.size(); ++i) {
    const DrawBatch& b = batches[i];
    if (b.mesh < 0 || static_cast<size_t>(b.mesh) >= s.meshes.size()) continue;
    if (b.look.transparent != blending) {
      blending = b.look.transparent;
      if (blending) {
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
      }
    }
    const int32_t triangles = library.meshes()[static_cast<size_t>(b.mesh)].triangleCount();
    if (DrawnAsStream(b)) {
      if (meshProgramInUse) s.coloredProgram.Use();
      meshProgramInUse = false;
      s.streamedVao.Bind();
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(s.streamedFirst[i]), static_cast<GLsizei>(b.instanceCount) * triangles * 3);
      ++stats.drawCalls;
      stats.triangles += triangles * static_cast<int32_t>(b.instanceCount);
      continue;
    }
    if (!meshProgramInUse) s.meshProgram.Use();
    meshProgramInUse = true;
    GpuMesh& g = s.meshes[static_cast<size_t>(b.mesh)];
    constexpr GLsizei kStride = sizeof(InstanceData);
    const size_t base = s.drawnFirst[i] * sizeof(InstanceData);
    // GL 3.3 has no base instance: the batch's run is found by the attribute offsets.
    for (GLuint row = 0; row < 3; ++row)
      g.vao.Attribute(s.instanceBuffer, 3 + row, 4, GL_FLOAT, kStride, base + offsetof(InstanceData, rows) + row * 4 * sizeof(float),
                      false, 1);
    g.vao.Attribute(s.instanceBuffer, 6, 4, GL_FLOAT, kStride, base + offsetof(InstanceData, tint), false, 1);
    s.meshProgram.SetColor("uMaterial", b.materialColor);
    s.meshProgram.SetInt("uLit", b.look.lit ? 1 : 0);
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(b.instanceCount));
    ++stats.drawCalls;
    stats.triangles += triangles * static_cast<int32_t>(b.instanceCount);
  }

  if (blending) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
}

void WorldRenderer::RenderOverlay(int widthPx, int heightPx, RenderStats& stats) {
  State& s = *state_;
  if (!s.ready || widthPx <= 0 || heightPx <= 0 || !Engine::TryGet()) return;
  Camera* main = Camera::main();
  for (Camera* camera : Camera::allCameras()) {
    if (camera == main || !camera->RendersLayer(kUILayer)) continue;
    const ViewportRect rect = camera->viewportRect();
    glViewport(static_cast<GLint>(rect.x * static_cast<float>(widthPx)), static_cast<GLint>(rect.y * static_cast<float>(heightPx)),
               static_cast<GLsizei>(rect.width * static_cast<float>(widthPx)),
               static_cast<GLsizei>(rect.height * static_cast<float>(heightPx)));
    SubmitWorld(s.batcher, camera);
    if (s.batcher.batches().empty()) continue;
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawMeshBatches(camera->projectionMatrix() * camera->worldToCameraMatrix(), camera->transform().position(), stats);
    glDisable(GL_DEPTH_TEST);
  }
  GlVertexArray::Unbind();
  glUseProgram(0);
}

void WorldRenderer::Render(int widthPx, int heightPx, RenderStats& stats) {
  State& s = *state_;
  if (!s.ready || widthPx <= 0 || heightPx <= 0) return;
  Camera* camera = Engine::TryGet() ? Camera::main() : nullptr;

  const ViewportRect rect = camera ? camera->viewportRect() : ViewportRect{};
  const auto vx = static_cast<GLint>(rect.x * static_cast<float>(widthPx));
  const auto vy = static_cast<GLint>(rect.y * static_cast<float>(heightPx));
  const auto vw = static_cast<GLsizei>(rect.width * static_cast<float>(widthPx));
  const auto vh = static_cast<GLsizei>(rect.height * static_cast<float>(heightPx));
  glViewport(vx, vy, vw, vh);
  glEnable(GL_SCISSOR_TEST);
  glScissor(vx, vy, vw, vh);
  GLbitfield clear = GL_DEPTH_BUFFER_BIT;
  if (camera && camera->clearFlags() == CameraClearFlags::SolidColor) {
    const Color c = camera->clearColor();
    glClearColor(c.r, c.g, c.b, 1.0f);
    clear |= GL_COLOR_BUFFER_BIT;
  }
  glDepthMask(GL_TRUE);
  glClear(clear);
  glDisable(GL_SCISSOR_TEST);
  if (!camera || vw <= 0 || vh <= 0) return;

  // A shake moves the eye for the drawing only; culling keeps the camera's own view.
  const Matrix4x4 viewProj =
      camera->projectionMatrix() * camera->worldToCameraMatrix() * Matrix4x4::Translate(-camera->shakeOffset());
  const Transform& eye = camera->transform();
  ViewAxes view{eye.position(), eye.right(), eye.up()};
  view.pixelsPerUnit = PixelsPerUnitAtUnitDistance(*camera);
  const double now = Engine::Get().clock().time();
  const float dt = s.lastTime < 0.0 ? 0.0f : static_cast<float>(now - s.lastTime);
  s.lastTime = now;

  SubmitWorld(s.batcher, camera);
  const Frustum frustum = Frustum::FromViewProjection(viewProj);
  s.effects.clear();
  s.trails.Update(now, view, &frustum);
  s.trails.SwapVertices(s.effects);
  s.particles.Update(dt, view, s.effects);
  s.labels->Update(view);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  DrawMeshBatches(viewProj, view.eye, stats);

  // Trails and particles: one stream of blended triangles.
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  if (!s.effects.empty()) {
    s.coloredProgram.Use();
    s.coloredProgram.SetMatrix("uViewProj", viewProj);
    s.coloredVao.Bind();
    s.coloredBuffer.Upload(s.effects.data(), s.effects.size() * sizeof(ColoredVertex));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(s.effects.size()));
    ++stats.drawCalls;
    stats.triangles += static_cast<int32_t>(s.effects.size() / 3);
  }

  // Labels over everything, so a name is never hidden by the planes it names.
  glDisable(GL_DEPTH_TEST);
  bool labelsBound = false;
  for (const LabelBuilder::Page& page : s.labels->pages()) {
    if (page.vertices.empty() || !page.texture) continue;
    GpuTexture& t = s.textures[page.texture.get()];
    if (!t.id) glGenTextures(1, &t.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, t.id);
    if (!t.uploaded || t.revision != page.revision) {
      glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, page.texture->width(), page.texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   page.texture->pixels().data());
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      t.revision = page.revision;
      t.uploaded = true;
    }
    if (!labelsBound) {
      s.texturedProgram.Use();
      s.texturedProgram.SetMatrix("uViewProj", viewProj);
      s.texturedProgram.SetInt("uTexture", 0);
      s.texturedVao.Bind();
      labelsBound = true;
    }
    s.texturedBuffer.Upload(page.vertices.data(), page.vertices.size() * sizeof(TexturedVertex));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(page.vertices.size()));
    ++stats.drawCalls;
    stats.triangles += static_cast<int32_t>(page.vertices.size() / 3);
  }

  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindTexture(GL_TEXTURE_2D, 0);
  GlVertexArray::Unbind();
  glUseProgram(0);
}

}  // namespace engine
