// GlProgram: a linked OpenGL 3.3 core shader program made from vertex and fragment source,
// with the compile/link log reported through the engine log and uniform setters by name.
// Needs a current GL context for everything except construction and the destructor of an
// empty program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/gl_api.h"

#include "engine/core/color.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/vector.h"

namespace engine {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  GlProgram(GlProgram&& other) noexcept;
  GlProgram& operator=(GlProgram&& other) noexcept;

  // Compiles both stages and links them. `name` labels the log lines. On failure logs the
  // driver's message once (Log::Error), leaves the program empty and answers false.
  // `attributes` binds attribute names to locations before linking ("aPos" -> 0), for shaders
  // that do not carry layout qualifiers.
  bool Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
             const std::unordered_map<std::string, GLuint>& attributes = {});
  // Frees the GL program (context must be current).
  void Release();

  bool valid() const { return id_ != 0; }
  GLuint id() const { return id_; }
  const std::string& name() const { return name_; }

  void Use() const;
  // -1 when the program has no such active uniform; looked up once then cached.
  GLint Location(const std::string& uniform) const;

  // Setters act on the program currently in use (call Use() first); an unknown name does
  // nothing, as GL itself does for location -1.
  void SetInt(const std::string& uniform, int32_t value) const;
  void SetFloat(const std::string& uniform, float value) const;
  void SetVec2(const std::string& uniform, Vector2 value) const;
  void SetVec3(const std::string& uniform, Vector3 value) const;
  void SetVec4(const std::string& uniform, Vector4 value) const;
  void SetColor(const std::string& uniform, Color value) const;
  // Matrix4x4 is column-major like GL, so it goes up untransposed.
  void SetMatrix(const std::string& uniform, const Matrix4x4& value) const;

 private:
  GLuint id_ = 0;
  std::string name_;
  mutable std::unordered_map<std::string, GLint> locations_;
};

// Compiles one shader stage; 0 and a logged error (with the driver's log) on failure.
GLuint CompileGlShader(GLenum stage, std::string_view source, std::string_view name);

// Logs every pending glGetError under `where` (Log::Warning); true when there was none.
bool CheckGlErrors(std::string_view where);

}  // namespace engine
