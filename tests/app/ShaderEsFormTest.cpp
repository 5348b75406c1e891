// The renderer's shaders in their GLSL ES 3.00 form, the one the browser build compiles for
// WebGL 2, build on the desktop's driver where it takes ES shaders: a shader change that only
// desktop GLSL accepts fails here, without a browser.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/render/Renderer.h"
#include "platform/desktop/render/ShaderProgram.h"

TEST(ShaderProgram, EveryShaderOfTheRendererBuildsInItsGlslEsForm) {
    platform::WindowOptions o;
    o.width = 64;
    o.height = 64;
    o.hidden = true;
    std::string error;
    auto window = platform::DesktopWindow::Open(o, error);
    ASSERT_NE(window, nullptr) << error;
    if (!epoxy_has_gl_extension("GL_ARB_ES3_compatibility")) GTEST_SKIP() << "the driver takes no ES shaders";
    platform::ShaderProgram::esForm = true;
    auto renderer = platform::Renderer::Create(HIVE_CONTENT_DIR, nullptr, error);
    platform::ShaderProgram::esForm = false;
    EXPECT_NE(renderer, nullptr) << error;

    // And the form itself: the version line replaced, the body kept.
    const std::string es = platform::ShaderProgram::EsSource("#version 330 core\nvoid main() {}\n");
    EXPECT_EQ(es.rfind("#version 300 es\n", 0), 0u);
    EXPECT_EQ(es.find("330"), std::string::npos);
    EXPECT_NE(es.find("precision highp float;"), std::string::npos);
    EXPECT_NE(es.find("void main() {}"), std::string::npos);
}
