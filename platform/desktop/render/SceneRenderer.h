// Draws the 3D scene: every MeshRenderer as an instance of its named model, grouped by model
// into instanced draws after frustum culling; a directional sun with sky and ground ambient and
// distance fog; soft blob shadows under flying models; particle bursts; Animator-driven motion.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/Services.h"
#include "platform/desktop/render/AnimatorMotion.h"
#include "platform/desktop/render/Gl.h"
#include "platform/desktop/render/ParticleField.h"
#include "platform/desktop/render/ShaderProgram.h"

namespace engine {
class World;
class Camera;
}  // namespace engine

namespace platform {

// The look of the light; the inspector edits these.
struct LightSettings {
    glm::vec3 sunDirection{-0.45f, -1.0f, 0.35f};  // the way the light travels
    glm::vec3 sunColor{1.0f, 0.95f, 0.85f};
    float sunIntensity = 0.7f;
    glm::vec3 skyAmbient{0.52f, 0.58f, 0.7f};
    glm::vec3 groundAmbient{0.38f, 0.34f, 0.3f};
    float fogStart = 45, fogEnd = 160;  // world units from the camera
    float shadowStrength = 0.35f;
};

// What the last frame drew, for the inspector and the benchmark.
struct SceneStats {
    int renderers = 0, drawn = 0, culled = 0, drawCalls = 0, shadows = 0, particles = 0;
};

// The camera a frame is drawn with.
struct View {
    glm::mat4 view{1.0f}, projection{1.0f};
    glm::vec3 position{0, 0, 0};
    engine::Color background{0.55f, 0.78f, 0.95f, 1};
    glm::mat4 viewProjection() const { return projection * view; }
};

class SceneRenderer {
public:
    // Needs a current GL 3.3 context; null with the reason in error when shaders fail.
    static std::unique_ptr<SceneRenderer> Create(std::shared_ptr<engine::ILog> log, std::string& error);
    ~SceneRenderer();

    // The main camera's view for a framebuffer of this aspect, or a default view of the origin
    // when the scene has no camera.
    static View ViewOf(const engine::Camera* camera, int width, int height);
    // Draws sky and scene into the bound framebuffer. dt is the frame's scaled seconds.
    // brightness scales every colour drawn: the scene as seen through full-screen black layers
    // of the interface (at 0 nothing is drawn but the cleared black; the scene still advances).
    void Render(engine::World& world, const View& view, float dt, float brightness = 1);

    LightSettings light;
    const SceneStats& stats() const { return stats_; }

private:
    SceneRenderer() = default;
    bool Init(std::string& error);
    struct Instance {
        glm::mat4 model;
        glm::vec4 colors[4];
        glm::vec4 params;  // x: wing angle
    };
    struct Batch {
        std::vector<Instance> opaque, mirrored;  // mirrored: negative determinant, opposite winding
    };
    struct Shadow {
        glm::vec4 positionSize;  // xyz centre on the ground, w radius
        float alpha;
    };
    struct Transparent {
        int mesh;
        float depth;
        Instance instance;
    };
    struct GroundBox {
        glm::vec3 lo, hi;
        bool round;
    };
    int MeshIndex(const std::string& name);
    void Gather(engine::World& world, const View& view, float dt);
    float GroundHeightAt(glm::vec3 p) const;
    void DrawSky(const View& view);
    void DrawOpaque(const View& view);
    void DrawTransparent(const View& view);
    void DrawShadows(const View& view);
    void SetMeshUniforms(const View& view);
    // Draws count instances of a model from the uploaded instances at bufferOffset.
    void DrawInstances(int mesh, size_t count, size_t bufferOffset);

    std::shared_ptr<engine::ILog> log_;
    ShaderProgram meshShader_, shadowShader_, skyShader_;
    GLuint vao_ = 0, vertexBuffer_ = 0, instanceBuffer_ = 0;
    GLuint shadowVao_ = 0, shadowBuffer_ = 0, skyVao_ = 0;
    size_t instanceCapacity_ = 0;
    struct MeshRange {
        GLint first = 0;
        GLsizei count = 0;
    };
    std::vector<MeshRange> ranges_;
    std::unordered_map<std::string, int> meshByName_;
    std::vector<Batch> batches_;
    std::vector<Transparent> transparent_;
    std::vector<Shadow> shadows_;
    std::vector<GroundBox> grounds_;
    std::vector<glm::vec3> flyers_;  // centres of flying models, for their shadows
    std::vector<float> flyerRadius_;
    std::vector<Instance> upload_;
    AnimatorMotion motion_;
    ParticleField particles_;
    SceneStats stats_;
    int particleMesh_ = -1, boxMesh_ = -1;
    float clock_ = 0;
    float brightness_ = 1;  // of the frame being drawn
    size_t transparentStart_ = 0;
    uint64_t frame_ = 0;
};

}  // namespace platform
