// GlBuffer and GlVertexArray: growing buffers and attribute layouts.
#include "engine/render/gl_buffer.h"

#include <utility>

namespace engine {

// Owns GL buffer and vertex array names, where id 0 means nothing is held. Names are generated on
// the first Upload or Bind, handed over by moves that zero the source, and deleted on release or
// destruction. Attribute, InstanceMatrix and Elements record a buffer's current id in the vertex
// array, so the buffer needs an Upload before them; they also leave the array bound.
GlBuffer::~GlBuffer() { Release(); }

GlBuffer::GlBuffer(GlBuffer&& other) noexcept
    : target_(other.target_),
      usage_(other.usage_),
      id_(std::exchange(other.id_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      size_(std::exchange(other.size_, 0)) {}

// The name held so far is deleted before the new one is taken, or it would leak; the self check
// keeps that delete from destroying the very buffer being assigned.
GlBuffer& GlBuffer::operator=(GlBuffer&& other) noexcept {
  if (this != &other) {
    Release();
    target_ = other.target_;
    usage_ = other.usage_;
    id_ = std::exchange(other.id_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

void GlBuffer::Create() {
  if (id_ == 0) glGenBuffers(1, &id_);
}

void GlBuffer::Upload(const void* data, size_t bytes) {
  Create();
  glBindBuffer(target_, id_);
  if (bytes == 0 || data == nullptr) return;
  // Static storage that is large enough is rewritten in place; any other usage is reallocated on
  // each upload. From capacity 1000, 1200 bytes allocate 1800, and a following 1500 stays at 1800.
  if (bytes > capacity_ || usage_ != GL_STATIC_DRAW) {
    // Grow by half again so a slowly growing stream does not reallocate every frame; a
    // stream buffer is orphaned each upload so the driver never waits on last frame's draw.
    size_t capacity = bytes > capacity_ ? bytes + bytes / 2 : capacity_;
    glBufferData(target_, static_cast<GLsizeiptr>(capacity), nullptr, usage_);
    capacity_ = capacity;
  }
  glBufferSubData(target_, 0, static_cast<GLsizeiptr>(bytes), data);
  size_ = bytes;
}

void GlBuffer::Bind() const {
  if (id_ != 0) glBindBuffer(target_, id_);
}

// Zeroing the capacity matters as well as the id: the next Upload generates a fresh name without
// storage, and must see it as too small.
void GlBuffer::Release() {
  if (id_ != 0) glDeleteBuffers(1, &id_);
  id_ = 0;
  capacity_ = 0;
  size_ = 0;
}

GlVertexArray::~GlVertexArray() { Release(); }

GlVertexArray::GlVertexArray(GlVertexArray&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

GlVertexArray& GlVertexArray::operator=(GlVertexArray&& other) noexcept {
  if (this != &other) {
    Release();
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void GlVertexArray::Bind() {
  if (id_ == 0) glGenVertexArrays(1, &id_);
  glBindVertexArray(id_);
}

void GlVertexArray::Unbind() { glBindVertexArray(0); }

void GlVertexArray::Release() {
  if (id_ != 0) glDeleteVertexArrays(1, &id_);
  id_ = 0;
}

void GlVertexArray::Attribute(const GlBuffer& buffer, GLuint location, GLint components, GLenum type,
                              GLsizei stride, size_t offset, bool normalized, GLuint divisor, bool asInteger) {
  Bind();
  // The attribute pointer call captures whichever buffer is bound here, and the pointer argument
  // is then a byte offset into it.
  glBindBuffer(GL_ARRAY_BUFFER, buffer.id());
  glEnableVertexAttribArray(location);
  const void* pointer = reinterpret_cast<const void*>(offset);
  if (asInteger) {
    glVertexAttribIPointer(location, components, type, stride, pointer);
  } else {
    glVertexAttribPointer(location, components, type, normalized ? GL_TRUE : GL_FALSE, stride, pointer);
  }
  glVertexAttribDivisor(location, divisor);
}

void GlVertexArray::InstanceMatrix(const GlBuffer& buffer, GLuint firstLocation, GLsizei stride, size_t offset) {
  for (GLuint column = 0; column < 4; ++column) {
    // Columns lie 16 bytes apart: firstLocation 4 and offset 0 give locations 4 to 7 at bytes 0,
    // 16, 32 and 48.
    Attribute(buffer, firstLocation + column, 4, GL_FLOAT, stride, offset + column * 4 * sizeof(float), false, 1);
  }
}

void GlVertexArray::Elements(const GlBuffer& indices) {
  Bind();
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices.id());
}

}  // namespace engine
