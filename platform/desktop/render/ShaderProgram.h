// A linked GLSL 3.30 program with cached uniform locations (GLSL ES 3.00 in the browser build).
#pragma once

#include <string>
#include <unordered_map>

#include "platform/desktop/render/Gl.h"

namespace platform {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; on failure returns false with the compiler's log in error.
    bool Build(const std::string& name, const char* vertex, const char* fragment, std::string& error);
    void Use() const { glUseProgram(id_); }
    GLint Uniform(const char* name);
    GLuint id() const { return id_; }

    // A GLSL 3.30 core source in its GLSL ES 3.00 form: the version line replaced, default
    // precisions declared. What Build compiles in the browser build.
    static std::string EsSource(const char* source);
    // Whether Build compiles that form: always in the browser build; a desktop test turns it on
    // where the driver takes ES shaders, to build the renderer as WebGL 2 will.
#ifdef __EMSCRIPTEN__
    static inline bool esForm = true;
#else
    static inline bool esForm = false;
#endif

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace platform
