// The GL entry points for this target and the first lines every shader starts with. Shaders
// are written once, in GLSL 3.30 core; CompileGlShader swaps their "#version" line for this
// target's: the desktop's GL 3.3 core (through libepoxy), or WebGL 2's GLSL ES 3.00 with its
// precision lines in the browser build.
#pragma once

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#include <emscripten/html5.h>
// The page only ever makes a WebGL 2 context, which carries every call the renderers make (the
// GL 3.3 core subset they use); asked as the desktop asks libepoxy.
inline int epoxy_gl_version() { return 33; }
#else
#include <SDL.h>
#include <epoxy/gl.h>
#endif

namespace engine {

// True while a GL context is current on this thread: GL calls are only made then.
#if defined(__EMSCRIPTEN__)
inline bool GlContextCurrent() { return emscripten_webgl_get_current_context() != 0; }
#else
inline bool GlContextCurrent() { return SDL_GL_GetCurrentContext() != nullptr; }
#endif

#if defined(__EMSCRIPTEN__)
inline constexpr const char* kGlslHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr const char* kGlslHeader = "#version 330 core\n";
#endif

}  // namespace engine
