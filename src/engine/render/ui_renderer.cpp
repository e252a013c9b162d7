// UIRenderer: one streamed vertex buffer per frame, a list of draw runs, a texture cache.
#include "engine/render/ui_renderer.h"

#include "engine/render/gl_api.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/matrix4x4.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/gl_buffer.h"
#include "engine/render/gl_program.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

namespace {

// Turns the frame's UI items into one vertex list and one index list, then draws them in runs, a
// new run starting where texture, view, clip box or grey-out changes. Render fills the lists in
// State item by item: ViewFor picks a matrix, TextureFor finds or uploads a texture, and the
// triangles are appended with shifted indices. After that it sets up blending, uploads both
// buffers and walks the runs. Textures stay cached across frames until DropUnused or Shutdown
// deletes them. Init must succeed first, as Render returns at once while ready is false.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPos, 1.0);
}
)";

// The grey weights add up to 1, so white stays white, while pure red (1, 0, 0) becomes 0.299 in
// all three channels. Alpha is left alone, so a greyed item blends as before.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uGrayscale;
out vec4 fragColor;
void main() {
  vec4 c = texture(uTexture, vUv) * vColor;
  if (uGrayscale != 0) c.rgb = vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114)));
  fragColor = c;
}
)";

// Nine packed floats, 36 bytes. Init takes the stride and offsets from this struct, so a change of
// field type or count must be matched there and in the vertex shader's inputs.
struct Vertex {
  float x, y, z;
  float u, v;
  float r, g, b, a;
};

// One uploaded texture. The weak pointer lets the cache notice that a texture has died without
// keeping it alive; id 0 means nothing has been uploaded yet.
struct TextureEntry {
  std::weak_ptr<Texture2D> texture;
  GLuint id = 0;
  uint32_t revision = 0;
};

// A run of triangles drawn with one call.
struct DrawRun {
  GLuint texture = 0;
  int32_t view = 0;  // index into the frame's view matrices
  bool clipped = false;
  GLint scissor[4] = {0, 0, 0, 0};
  bool grayscale = false;
  size_t firstIndex = 0;
  size_t indexCount = 0;

  // Whether two runs can share a draw call. The scissor boxes count only when clipping is on,
  // since an unclipped run never sets its box; the index range is left out because Render checks
  // that separately.
  bool SameState(const DrawRun& o) const {
    return texture == o.texture && view == o.view && clipped == o.clipped && grayscale == o.grayscale &&
           (!clipped || std::equal(scissor, scissor + 4, o.scissor));
  }
};

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

struct UIRenderer::State {
  GlProgram program;
  GlVertexArray vao;
  GlBuffer vertices{GL_ARRAY_BUFFER, GL_STREAM_DRAW};
  GlBuffer indices{GL_ELEMENT_ARRAY_BUFFER, GL_STREAM_DRAW};
  GLuint white = 0;
  // Keyed by address, which can be reused after a texture dies, so TextureFor also compares the
  // weak pointer in the entry before it trusts a hit.
  std::unordered_map<const Texture2D*, TextureEntry> textures;
  bool ready = false;

  // Frame scratch, kept to avoid reallocating every frame.
  std::vector<Vertex> vertexData;
  // 32 bits wide because all batches of a frame share one vertex buffer, which may pass the 65536
  // vertices a 16-bit index can reach.
  std::vector<uint32_t> indexData;
  std::vector<DrawRun> runs;
  std::vector<Matrix4x4> views;
  // Parallel to views: viewCameras[i] is the camera behind views[i], null for the overlay matrix.
  // Both must be cleared and extended together.
  std::vector<const Camera*> viewCameras;

  GLuint TextureFor(const TexturePtr& texture, uint32_t revision);
  void Upload(TextureEntry& entry, const Texture2D& texture);
  int32_t ViewFor(const UIDrawItem& item, int widthPx, int heightPx);
  void DropUnused();
};

// Fills the entry's GL texture, making its name on first use and keeping it on later uploads, so
// runs already recorded this frame with that id stay valid. It leaves the texture bound.
void UIRenderer::State::Upload(TextureEntry& entry, const Texture2D& texture) {
  if (entry.id == 0) glGenTextures(1, &entry.id);
  glBindTexture(GL_TEXTURE_2D, entry.id);
  // Rows are tightly packed, whatever alignment other code has set. With an alignment of 8, a row
  // of 3 pixels (12 bytes) would be read as 16.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const auto& pixels = texture.pixels();
  const size_t expected = static_cast<size_t>(std::max(texture.width(), 0)) * static_cast<size_t>(std::max(texture.height(), 0));
  // A size that does not match the pixel list would make GL read past its end, so such a texture
  // becomes a single transparent pixel and its batches draw nothing visible.
  if (texture.width() <= 0 || texture.height() <= 0 || pixels.size() != expected) {
    const uint8_t transparent[4] = {0, 0, 0, 0};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, transparent);
  } else {
    // Texture2D rows run from the bottom, as GL's do: no flip needed.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
  }
  const bool mipmaps = texture.mipmaps();
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  // A mipmap filter on a texture without mipmaps leaves it incomplete in GL's terms, and it would
  // not sample properly; hence the choice follows the flag.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Batches without a texture get the white pixel, which leaves their vertex colour unchanged when
// the shader multiplies the two. Otherwise the cached id is returned, after an upload if the entry
// is new, stale or of another revision.
GLuint UIRenderer::State::TextureFor(const TexturePtr& texture, uint32_t revision) {
  if (!texture) return white;
  TextureEntry& entry = textures[texture.get()];
  // A texture freed and another made at the same address must not inherit the old upload.
  const bool stale = entry.texture.lock() != texture;
  if (entry.id == 0 || stale || entry.revision != revision) {
    entry.texture = texture;
    entry.revision = revision;
    Upload(entry, *texture);
  }
  return entry.id;
}

void UIRenderer::State::DropUnused() {
  // erase returns the next iterator, so the loop steps forward only when nothing was erased.
  for (auto it = textures.begin(); it != textures.end();) {
    // Kept while the texture lives, even if this frame did not draw it (a screen hidden for a
    // moment should not pay the upload again); freed once nobody holds the texture.
    if (it->second.texture.expired()) {
      if (it->second.id != 0) glDeleteTextures(1, &it->second.id);
      it = textures.erase(it);
    } else {
      ++it;
    }
  }
}

// Returns the index of the item's matrix, building it the first time a camera turns up in the
// frame. A world-space item without a camera falls back to the main one; if there is still none,
// or a camera-space item has lost its camera, it is drawn in window pixels.
int32_t UIRenderer::State::ViewFor(const UIDrawItem& item, int widthPx, int heightPx) {
  const Camera* camera = nullptr;
  if (item.renderMode != RenderMode::ScreenSpaceOverlay) {
    camera = item.camera.Get();
    if (!camera && item.renderMode == RenderMode::WorldSpace) camera = Camera::main();
  }
  // Null takes part in the search as well, so all overlay items share one matrix and can be merged
  // into the same run.
  for (size_t i = 0; i < viewCameras.size(); ++i) {
    if (viewCameras[i] == camera) return static_cast<int32_t>(i);
  }
  Matrix4x4 view;
  if (camera) {
    view = camera->projectionMatrix() * camera->worldToCameraMatrix();
  } else {
    // Overlay space is window pixels from the bottom-left; z only has to stay inside the box.
    view = Matrix4x4::Ortho(0.0f, static_cast<float>(std::max(widthPx, 1)), 0.0f,
                            static_cast<float>(std::max(heightPx, 1)), -100000.0f, 100000.0f);
  }
  views.push_back(view);
  viewCameras.push_back(camera);
  return static_cast<int32_t>(views.size() - 1);
}

UIRenderer::UIRenderer() : state_(std::make_unique<State>()) {}

UIRenderer::~UIRenderer() { Shutdown(); }

// Safe to repeat: once ready it returns true without making anything again. If the shader fails to
// build, ready stays false and no texture or buffer has been made.
bool UIRenderer::Init() {
  State& s = *state_;
  if (s.ready) return true;
  if (!s.program.Build("ui", kVertexShader, kFragmentShader)) return false;
  glGenTextures(1, &s.white);
  glBindTexture(GL_TEXTURE_2D, s.white);
  const uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // GL's default minifying filter expects mipmaps, which this one-pixel texture does not have.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  s.vao.Bind();
  s.vertices.Upload(nullptr, 0);
  s.indices.Upload(nullptr, 0);
  // Locations 0, 1 and 2 match the layout numbers in the vertex shader: position, texture
  // coordinate, colour.
  s.vao.Attribute(s.vertices, 0, 3, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, x));
  s.vao.Attribute(s.vertices, 1, 2, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, u));
  s.vao.Attribute(s.vertices, 2, 4, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, r));
  s.vao.Elements(s.indices);
  GlVertexArray::Unbind();
  CheckGlErrors("UI renderer set-up");
  s.ready = true;
  return true;
}

// Clears ready at the end, so a second call, such as the destructor's after an explicit one, does
// nothing, and Init can build everything afresh.
void UIRenderer::Shutdown() {
  State& s = *state_;
  if (!s.ready) return;
  for (auto& [key, entry] : s.textures) {
    if (entry.id != 0) glDeleteTextures(1, &entry.id);
  }
  s.textures.clear();
  if (s.white != 0) glDeleteTextures(1, &s.white);
  s.white = 0;
  s.vao.Release();
  s.vertices.Release();
  s.indices.Release();
  s.program.Release();
  s.ready = false;
}

size_t UIRenderer::cachedTextures() const { return state_->textures.size(); }

void UIRenderer::Render(int widthPx, int heightPx, RenderStats& stats) {
  Render(BuildUIDrawList(), widthPx, heightPx, stats);
}

// Collects first and draws second: the buffers are uploaded once with the whole frame in them, so
// the runs can only be drawn after the last item has been read.
void UIRenderer::Render(const std::vector<UIDrawItem>& items, int widthPx, int heightPx, RenderStats& stats) {
  State& s = *state_;
  if (!s.ready || widthPx <= 0 || heightPx <= 0) return;
  s.vertexData.clear();
  s.indexData.clear();
  s.runs.clear();
  s.views.clear();
  s.viewCameras.clear();

  for (const UIDrawItem& item : items) {
    DrawRun state;
    state.view = s.ViewFor(item, widthPx, heightPx);
    state.grayscale = item.grayscale;
    state.clipped = item.clipped;
    if (item.clipped) {
      const Rect& r = item.clipRect;
      // An empty or non-finite clip box hides the whole item. The finite check matters because a
      // NaN would slip through the comparisons with zero.
      if (!Finite(r.x) || !Finite(r.y) || !Finite(r.width) || !Finite(r.height) || r.width <= 0 || r.height <= 0) continue;
      // Scissor boxes are whole pixels; round outwards so an edge pixel half inside still shows.
      const float x0 = std::clamp(std::floor(r.xMin()), -1e6f, 1e6f), y0 = std::clamp(std::floor(r.yMin()), -1e6f, 1e6f);
      const float x1 = std::clamp(std::ceil(r.xMax()), -1e6f, 1e6f), y1 = std::clamp(std::ceil(r.yMax()), -1e6f, 1e6f);
      // The clamp above keeps these casts within GLint's range. A box from x 10.4 to 20.2 becomes
      // 10 to 21, so the scissor starts at 10 and is 11 wide.
      state.scissor[0] = static_cast<GLint>(x0);
      state.scissor[1] = static_cast<GLint>(y0);
      state.scissor[2] = static_cast<GLint>(x1 - x0);
      state.scissor[3] = static_cast<GLint>(y1 - y0);
    }
    for (const UIMeshBatch& batch : item.batches) {
      if (batch.vertices.empty() || batch.indices.size() < 3) continue;
      state.texture = s.TextureFor(batch.texture, batch.textureRevision);
      const size_t base = s.vertexData.size();
      const size_t firstIndex = s.indexData.size();
      for (const UIVertex& v : batch.vertices) {
        s.vertexData.push_back({v.position.x, v.position.y, v.position.z, v.uv.x, v.uv.y, v.color.r, v.color.g,
                                v.color.b, v.color.a});
      }
      // Whole triangles only, and none that point past the batch's vertices.
      const size_t whole = batch.indices.size() - batch.indices.size() % 3;
      for (size_t i = 0; i < whole; i += 3) {
        const uint32_t a = batch.indices[i], b = batch.indices[i + 1], c = batch.indices[i + 2];
        if (a >= batch.vertices.size() || b >= batch.vertices.size() || c >= batch.vertices.size()) continue;
        // Batch indices count from the batch's own first vertex, so they are moved by the vertices
        // already collected: after a batch of 4 vertices, the triangle 0, 1, 2 becomes 4, 5, 6.
        s.indexData.push_back(static_cast<uint32_t>(base + a));
        s.indexData.push_back(static_cast<uint32_t>(base + b));
        s.indexData.push_back(static_cast<uint32_t>(base + c));
      }
      const size_t count = s.indexData.size() - firstIndex;
      // The vertices stay in the list unused, which does no harm, as no index points at them.
      if (count == 0) continue;
      // Only the last run is tried, which keeps the back-to-front order. Textures A, A, B, A give
      // three runs, since joining the last A to the first would draw it under B.
      if (!s.runs.empty() && s.runs.back().SameState(state) &&
          s.runs.back().firstIndex + s.runs.back().indexCount == firstIndex) {
        s.runs.back().indexCount += count;
      } else {
        DrawRun run = state;
        run.firstIndex = firstIndex;
        run.indexCount = count;
        s.runs.push_back(run);
      }
    }
  }
  // Runs before the early return below, so a frame with nothing to draw still frees dead textures.
  // Those recorded in the runs are held by the items, which outlive this call.
  s.DropUnused();
  if (s.runs.empty()) return;

  glViewport(0, 0, widthPx, heightPx);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Straight alpha for colour; destination alpha accumulates coverage so a screenshot of the
  // back buffer keeps an opaque background opaque.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  s.program.Use();
  s.program.SetInt("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  s.vao.Bind();
  s.vertices.Upload(s.vertexData.data(), s.vertexData.size() * sizeof(Vertex));
  s.indices.Upload(s.indexData.data(), s.indexData.size() * sizeof(uint32_t));

  // Values no run can have, so the first run sets both uniforms whatever the program held from the
  // last frame.
  int32_t view = -1;
  int grayscale = -1;
  bool scissorOn = false;
  for (const DrawRun& run : s.runs) {
    if (run.view != view) {
      view = run.view;
      s.program.SetMatrix("uViewProjection", s.views[static_cast<size_t>(view)]);
    }
    if ((run.grayscale ? 1 : 0) != grayscale) {
      grayscale = run.grayscale ? 1 : 0;
      s.program.SetInt("uGrayscale", grayscale);
    }
    if (run.clipped != scissorOn) {
      scissorOn = run.clipped;
      if (scissorOn) {
        glEnable(GL_SCISSOR_TEST);
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
    }
    if (run.clipped) glScissor(run.scissor[0], run.scissor[1], std::max(run.scissor[2], 0), std::max(run.scissor[3], 0));
    glBindTexture(GL_TEXTURE_2D, run.texture);
    // With an element buffer bound, the last argument is an offset in bytes, not an index: a run
    // starting at index 6 starts at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(run.firstIndex * sizeof(uint32_t)));
    ++stats.drawCalls;
    stats.triangles += static_cast<int32_t>(run.indexCount / 3);
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  GlVertexArray::Unbind();
  glUseProgram(0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace engine
