// Shader compilation and linking.
#include "platform/desktop/render/ShaderProgram.h"

#include <vector>

namespace platform {

namespace {
GLuint Compile(GLenum type, const char* glsl, std::string& log) {
    const std::string es = ShaderProgram::esForm ? ShaderProgram::EsSource(glsl) : std::string();
    const char* source = ShaderProgram::esForm ? es.c_str() : glsl;
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint n = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &n);
        std::vector<char> text(static_cast<size_t>(n) + 1);
        glGetShaderInfoLog(s, n, nullptr, text.data());
        log = text.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

std::string ShaderProgram::EsSource(const char* source) {
    static const std::string core = "#version 330 core\n";
    std::string text = source;
    if (text.compare(0, core.size(), core) == 0) text.erase(0, core.size());
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n" +
           text;
}

ShaderProgram::~ShaderProgram() {
    if (id_) glDeleteProgram(id_);
}

bool ShaderProgram::Build(const std::string& name, const char* vertex, const char* fragment,
                          std::string& error) {
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, log);
    if (!vs) {
        error = name + " vertex shader: " + log;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, log);
    if (!fs) {
        glDeleteShader(vs);
        error = name + " fragment shader: " + log;
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // The shaders are still attached, so GL only marks them here and frees them together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint n = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &n);
        std::vector<char> text(static_cast<size_t>(n) + 1);
        glGetProgramInfoLog(id_, n, nullptr, text.data());
        error = name + " link: " + text.data();
        glDeleteProgram(id_);
        id_ = 0;
        return false;
    }
    return true;
}

GLint ShaderProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    GLint loc = glGetUniformLocation(id_, name);
    // A name the program lacks is cached as -1 too; glUniform calls ignore that location.
    uniforms_.emplace(name, loc);
    return loc;
}

}  // namespace platform
