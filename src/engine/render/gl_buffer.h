// GL buffer helpers: a vertex/index/instance buffer that grows as needed and a vertex array
// describing its attributes. Dynamic data (UI batches, instance transforms) is streamed with
// Upload each frame; static meshes upload once. Needs a current GL context.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/render/gl_api.h"

namespace engine {

class GlBuffer {
 public:
  // target: GL_ARRAY_BUFFER (vertices and per-instance data) or GL_ELEMENT_ARRAY_BUFFER.
  // usage: GL_STATIC_DRAW for meshes, GL_STREAM_DRAW for data rewritten every frame.
  explicit GlBuffer(GLenum target = GL_ARRAY_BUFFER, GLenum usage = GL_STREAM_DRAW)
      : target_(target), usage_(usage) {}
  ~GlBuffer();
  GlBuffer(const GlBuffer&) = delete;
  GlBuffer& operator=(const GlBuffer&) = delete;
  GlBuffer(GlBuffer&& other) noexcept;
  GlBuffer& operator=(GlBuffer&& other) noexcept;

  // Creates the GL name on first use. Binds the buffer and replaces its contents with `bytes`
  // bytes from `data`, growing the storage (orphaning it) when it is too small so a
  // stream buffer never stalls on the previous frame's draw. bytes == 0 just binds.
  void Upload(const void* data, size_t bytes);
  void Bind() const;
  void Release();

  GLuint id() const { return id_; }
  GLenum target() const { return target_; }
  size_t capacity() const { return capacity_; }
  size_t size() const { return size_; }

 private:
  void Create();

  GLenum target_;
  GLenum usage_;
  GLuint id_ = 0;
  size_t capacity_ = 0;
  size_t size_ = 0;
};

class GlVertexArray {
 public:
  GlVertexArray() = default;
  ~GlVertexArray();
  GlVertexArray(const GlVertexArray&) = delete;
  GlVertexArray& operator=(const GlVertexArray&) = delete;
  GlVertexArray(GlVertexArray&& other) noexcept;
  GlVertexArray& operator=(GlVertexArray&& other) noexcept;

  // Creates the GL name on first use and binds it.
  void Bind();
  static void Unbind();
  void Release();
  GLuint id() const { return id_; }

  // Describes attribute `location` read from `buffer` (bound as GL_ARRAY_BUFFER here):
  // `components` values of `type` at `offset` bytes into each `stride`-byte record.
  // Integer types other than normalised ones go through glVertexAttribIPointer when
  // `asInteger`. divisor 0 = per vertex, 1 = per instance. Binds this array first.
  void Attribute(const GlBuffer& buffer, GLuint location, GLint components, GLenum type,
                 GLsizei stride, size_t offset, bool normalized = false, GLuint divisor = 0,
                 bool asInteger = false);
  // A per-instance mat4 takes four consecutive locations (one column each), divisor 1.
  void InstanceMatrix(const GlBuffer& buffer, GLuint firstLocation, GLsizei stride, size_t offset);
  // Attaches an element buffer to this array (element bindings are per-array state).
  void Elements(const GlBuffer& indices);

 private:
  GLuint id_ = 0;
};

}  // namespace engine
