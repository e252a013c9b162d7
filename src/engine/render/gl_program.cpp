// GlProgram: compile, link and uniform plumbing over the raw GL calls.
#include "engine/render/gl_program.h"

#include <string>
#include <utility>

#include "engine/platform/log.h"

namespace engine {

namespace {

// GL_INFO_LOG_LENGTH counts the terminating zero, so a length of 0 or 1 means there is no text.
// Otherwise the buffer takes the full count and is then cut by one: a reported 20 gives a string
// of 19 characters.
std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  if (length <= 1) return {};
  std::string text(static_cast<size_t>(length), '\0');
  glGetShaderInfoLog(shader, length, nullptr, text.data());
  text.resize(static_cast<size_t>(length - 1));
  return text;
}

// Works as ShaderLog does, but through the program queries. It has to run before the program is
// deleted, as Build does on a failed link.
std::string ProgramLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  if (length <= 1) return {};
  std::string text(static_cast<size_t>(length), '\0');
  glGetProgramInfoLog(program, length, nullptr, text.data());
  text.resize(static_cast<size_t>(length - 1));
  return text;
}

const char* StageName(GLenum stage) {
  return stage == GL_VERTEX_SHADER ? "vertex" : stage == GL_FRAGMENT_SHADER ? "fragment" : "shader";
}

}  // namespace

// The caller owns the returned shader and must delete it; `name` only labels log lines.
GLuint CompileGlShader(GLenum stage, std::string_view source, std::string_view name) {
  GLuint shader = glCreateShader(stage);
  if (shader == 0) {
    Log::Error("GL: cannot create a " + std::string(StageName(stage)) + " shader for " + std::string(name));
    return 0;
  }
  // The source's own "#version" line gives way to this target's version and precision lines.
  std::string_view body = source;
  // GLSL wants its version line first, and kGlslHeader takes that place. "#version 330\nvoid
  // main..." leaves "void main..."; a version line with no newline leaves an empty body. Only a
  // directive at the very first character is cut, so a blank line or comment ahead of it keeps it
  // in the text.
  if (body.starts_with("#version")) {
    const size_t lineEnd = body.find('\n');
    body = lineEnd == std::string_view::npos ? std::string_view() : body.substr(lineEnd + 1);
  }
  const GLchar* texts[2] = {kGlslHeader, body.data()};
  // -1 tells GL that the header ends in a zero. The body is a view into a longer string and may
  // have no terminator, so its length is passed explicitly.
  const GLint lengths[2] = {-1, static_cast<GLint>(body.size())};
  glShaderSource(shader, 2, texts, lengths);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    Log::Error("GL: " + std::string(StageName(stage)) + " shader of " + std::string(name) +
               " does not compile: " + ShaderLog(shader));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Each glGetError call returns and clears one flag, hence the loop. Errors left by earlier GL
// calls are reported here too, so `where` marks where they were noticed, not always where they
// arose.
bool CheckGlErrors(std::string_view where) {
  bool clean = true;
  // Bounded: a lost context can answer errors for ever.
  for (int i = 0; i < 16; ++i) {
    GLenum error = glGetError();
    if (error == GL_NO_ERROR) break;
    clean = false;
    Log::Warning("GL error " + std::to_string(error) + " at " + std::string(where));
  }
  return clean;
}

GlProgram::~GlProgram() { Release(); }

// Zeroing the source's id leaves one owner, so the program is deleted once. The cached locations
// move along because they belong to that id.
GlProgram::GlProgram(GlProgram&& other) noexcept
    : id_(std::exchange(other.id_, 0)), name_(std::move(other.name_)), locations_(std::move(other.locations_)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
  if (this != &other) {
    Release();
    id_ = std::exchange(other.id_, 0);
    name_ = std::move(other.name_);
    locations_ = std::move(other.locations_);
  }
  return *this;
}

bool GlProgram::Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
                      const std::unordered_map<std::string, GLuint>& attributes) {
  // Dropping the old program first means a failed rebuild leaves id_ at 0, with no locations from
  // the previous link.
  Release();
  name_ = std::string(name);
  GLuint vs = CompileGlShader(GL_VERTEX_SHADER, vertexSource, name);
  if (vs == 0) return false;
  GLuint fs = CompileGlShader(GL_FRAGMENT_SHADER, fragmentSource, name);
  if (fs == 0) {
    glDeleteShader(vs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  // Attribute bindings take effect at link time, so they must precede glLinkProgram.
  for (const auto& [attribute, location] : attributes) glBindAttribLocation(program, location, attribute.c_str());
  glLinkProgram(program);
  // The program keeps the compiled stages alive as long as it needs them.
  glDetachShader(program, vs);
  glDetachShader(program, fs);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    Log::Error("GL: program " + name_ + " does not link: " + ProgramLog(program));
    glDeleteProgram(program);
    return false;
  }
  // Set only after a successful link, so valid() implies a linked program.
  id_ = program;
  return true;
}

// Can be called repeatedly; name_ is kept.
void GlProgram::Release() {
  if (id_ != 0) glDeleteProgram(id_);
  id_ = 0;
  locations_.clear();
}

// With an empty program this passes 0, which leaves no program in use.
void GlProgram::Use() const { glUseProgram(id_); }

// A result of -1 is cached as well, so a missing uniform is asked of the driver only once per
// build.
GLint GlProgram::Location(const std::string& uniform) const {
  if (id_ == 0) return -1;
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  GLint location = glGetUniformLocation(id_, uniform.c_str());
  locations_.emplace(uniform, location);
  return location;
}

void GlProgram::SetInt(const std::string& uniform, int32_t value) const {
  if (GLint l = Location(uniform); l >= 0) glUniform1i(l, value);
}

void GlProgram::SetFloat(const std::string& uniform, float value) const {
  if (GLint l = Location(uniform); l >= 0) glUniform1f(l, value);
}

void GlProgram::SetVec2(const std::string& uniform, Vector2 value) const {
  if (GLint l = Location(uniform); l >= 0) glUniform2f(l, value.x, value.y);
}

void GlProgram::SetVec3(const std::string& uniform, Vector3 value) const {
  if (GLint l = Location(uniform); l >= 0) glUniform3f(l, value.x, value.y, value.z);
}

void GlProgram::SetVec4(const std::string& uniform, Vector4 value) const {
  if (GLint l = Location(uniform); l >= 0) glUniform4f(l, value.x, value.y, value.z, value.w);
}

void GlProgram::SetColor(const std::string& uniform, Color value) const {
  if (GLint l = Location(uniform); l >= 0) glUniform4f(l, value.r, value.g, value.b, value.a);
}

// GL reads sixteen consecutive floats starting at m[0][0], so the matrix storage must stay
// contiguous.
void GlProgram::SetMatrix(const std::string& uniform, const Matrix4x4& value) const {
  if (GLint l = Location(uniform); l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, &value.m[0][0]);
}

}  // namespace engine
