// The OpenGL the renderer draws with: desktop GL 3.3 core through libepoxy, or WebGL 2 (OpenGL ES
// 3.0) in the browser build. The renderer's calls are the subset both have; the shaders are
// written once in GLSL 3.30 and ShaderProgram gives the ES build their GLSL ES 3.00 form.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>

// ES names the double-precision clear depth with an f.
inline void glClearDepth(double depth) { glClearDepthf(static_cast<GLfloat>(depth)); }
#else
#include <epoxy/gl.h>
#endif
