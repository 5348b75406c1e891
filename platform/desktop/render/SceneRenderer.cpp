// The 3D pass: gathering instances from the world, culling, instanced drawing, sky, shadows.
#include "platform/desktop/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <set>

#include "engine/Component.h"
#include "engine/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "platform/desktop/render/Frustum.h"
#include "platform/desktop/render/MeshLibrary.h"

namespace platform {

namespace {

const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aSlotPart;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor0;
layout(location = 8) in vec4 iColor1;
layout(location = 9) in vec4 iColor2;
layout(location = 10) in vec4 iColor3;
layout(location = 11) in vec4 iParams;
uniform mat4 uViewProjection;
uniform vec3 uSunDirection;  // towards the sun
uniform vec3 uSun;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uWingHinge;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vec3 p = aPosition;
    vec3 n = aNormal;
    int part = int(aSlotPart.y + 0.5);
    if (part > 0) {
        // Wings turn about the body's long axis through their hinge, mirrored for the right one.
        float a = part == 1 ? iParams.x : -iParams.x;
        vec3 h = vec3(part == 1 ? uWingHinge.x : -uWingHinge.x, uWingHinge.yz);
        float c = cos(a), s = sin(a);
        vec3 q = p - h;
        p = h + vec3(c * q.x - s * q.y, s * q.x + c * q.y, q.z);
        n = vec3(c * n.x - s * n.y, s * n.x + c * n.y, n.z);
    }
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(p, 1.0);
    // Inverse transpose of a rotation-and-scale matrix: each column over its squared length.
    mat3 m = mat3(model);
    mat3 normalMatrix = mat3(m[0] / dot(m[0], m[0]), m[1] / dot(m[1], m[1]), m[2] / dot(m[2], m[2]));
    vec3 N = normalize(normalMatrix * n);
    int slot = int(aSlotPart.x + 0.5);
    vec4 base = slot == 0 ? iColor0 : slot == 1 ? iColor1 : slot == 2 ? iColor2 : iColor3;
    float diffuse = max(dot(N, uSunDirection), 0.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, N.y * 0.5 + 0.5);
    vColor = vec4(base.rgb * (ambient + uSun * diffuse), base.a);
    vWorld = world.xyz;
    gl_Position = uViewProjection * world;
}
)";

const char* kMeshFragment = R"(#version 330 core
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uCamera;
uniform vec3 uFogColor;
uniform vec2 uFog;  // start, 1 / (end - start)
uniform float uBrightness;
out vec4 outColor;
void main() {
    float f = clamp((distance(vWorld, uCamera) - uFog.x) * uFog.y, 0.0, 1.0);
    // Clamped first, as the framebuffer would, so that a dimmed colour is the drawn one darkened.
    vec3 lit = clamp(mix(vColor.rgb, uFogColor, f * f * (3.0 - 2.0 * f)), 0.0, 1.0);
    outColor = vec4(lit * uBrightness, vColor.a);
}
)";

const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in float iAlpha;
uniform mat4 uViewProjection;
uniform vec3 uCamera;
uniform vec2 uFog;
out vec2 vCorner;
out float vAlpha;
void main() {
    vec3 world = iPositionSize.xyz + vec3(aCorner.x, 0.0, aCorner.y) * iPositionSize.w;
    float f = clamp((distance(world, uCamera) - uFog.x) * uFog.y, 0.0, 1.0);
    vCorner = aCorner;
    vAlpha = iAlpha * (1.0 - f);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* kShadowFragment = R"(#version 330 core
in vec2 vCorner;
in float vAlpha;
uniform float uBrightness;
out vec4 outColor;
void main() {
    float r = length(vCorner);
    outColor = vec4(vec3(0.05, 0.06, 0.1) * uBrightness, vAlpha * (1.0 - smoothstep(0.35, 1.0, r)));
}
)";

// A full-screen triangle at the far plane: drawn after the opaque scene, it shades only what
// nothing covers. The gradient runs from the horizon (the fog colour) up to a deeper zenith.
const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;
out vec3 vRay;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vec4 near = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vRay = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec3 vRay;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform float uBrightness;
out vec4 outColor;
void main() {
    float up = normalize(vRay).y;
    outColor = vec4(mix(uHorizon, uZenith, clamp(up * 1.6, 0.0, 1.0)) * uBrightness, 1.0);
}
)";

glm::vec4 ToVec(engine::Color c) { return {c.r, c.g, c.b, c.a}; }

float MaxScale(const glm::mat4& m) {
    return std::sqrt(
        std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                  glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

}  // namespace

std::unique_ptr<SceneRenderer> SceneRenderer::Create(std::shared_ptr<engine::ILog> log, std::string& error) {
    std::unique_ptr<SceneRenderer> r(new SceneRenderer());
    r->log_ = std::move(log);
    if (!r->Init(error)) return nullptr;
    return r;
}

SceneRenderer::~SceneRenderer() {
    GLuint buffers[] = {vertexBuffer_, instanceBuffer_, shadowBuffer_};
    glDeleteBuffers(3, buffers);
    GLuint arrays[] = {vao_, shadowVao_, skyVao_};
    glDeleteVertexArrays(3, arrays);
}

bool SceneRenderer::Init(std::string& error) {
    if (!meshShader_.Build("mesh", kMeshVertex, kMeshFragment, error) ||
        !shadowShader_.Build("shadow", kShadowVertex, kShadowFragment, error) ||
        !skyShader_.Build("sky", kSkyVertex, kSkyFragment, error))
        return false;

    // Every model in one vertex buffer; a model is a range of it.
    std::vector<MeshVertex> all;
    for (const MeshData& m : MeshLibrary::All()) {
        ranges_.push_back({static_cast<GLint>(all.size()), static_cast<GLsizei>(m.vertices.size())});
        all.insert(all.end(), m.vertices.begin(), m.vertices.end());
    }
    batches_.resize(ranges_.size());
    particleMesh_ = MeshLibrary::Find("particle");
    boxMesh_ = MeshLibrary::Find("box");

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(MeshVertex)), all.data(),
                 GL_STATIC_DRAW);
    auto offset = [](size_t o) { return reinterpret_cast<const void*>(o); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, slot)));
    glGenBuffers(1, &instanceBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (GLuint i = 3; i <= 11; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }

    // Shadows: a unit quad of corners, instanced.
    glGenVertexArrays(1, &shadowVao_);
    glBindVertexArray(shadowVao_);
    GLuint corners;
    const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenBuffers(1, &shadowBuffer_);
    glGenBuffers(1, &corners);
    glBindBuffer(GL_ARRAY_BUFFER, corners);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer_);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Shadow), offset(offsetof(Shadow, positionSize)));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(Shadow), offset(offsetof(Shadow, alpha)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
    glDeleteBuffers(1, &corners);  // the VAO keeps it alive

    glGenVertexArrays(1, &skyVao_);
    return true;
}

View SceneRenderer::ViewOf(const engine::Camera* camera, int width, int height) {
    View v;
    if (camera) {
        // The camera's own matrices, so what is drawn is what WorldToScreenPoint computes (the
        // front end keeps Screen at the framebuffer size).
        v.view = camera->ViewMatrix();
        v.projection = camera->ProjectionMatrix();
        v.position = camera->transform().position();
        v.background = camera->backgroundColor;
        return v;
    }
    // No camera: look at the origin from behind and above, as a follow camera would, built the
    // way Camera builds its view (its own axes, then z flipped).
    v.position = {0, 14, -16};
    glm::quat rotation = glm::quatLookAtLH(glm::normalize(-v.position), glm::vec3(0, 1, 0));
    v.view = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::mat4_cast(glm::conjugate(rotation)) *
             glm::translate(glm::mat4(1), -v.position);
    float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    v.projection = glm::perspective(60 * engine::Deg2Rad, aspect, 0.3f, 1000.0f);
    return v;
}

int SceneRenderer::MeshIndex(const std::string& name) {
    auto it = meshByName_.find(name);
    if (it != meshByName_.end()) return it->second;
    int index = MeshLibrary::Find(name);
    if (index < 0) {
        if (log_)
            log_->Write(engine::LogLevel::Warning, "renderer: unknown mesh \"" + name + "\"; drawing a box");
        index = boxMesh_;
    }
    meshByName_.emplace(name, index);
    return index;
}

float SceneRenderer::GroundHeightAt(glm::vec3 p) const {
    float best = -1e30f;
    for (const GroundBox& g : grounds_) {
        if (g.hi.y > p.y + 0.01f || g.hi.y <= best) continue;
        glm::vec2 c = (glm::vec2(g.lo.x, g.lo.z) + glm::vec2(g.hi.x, g.hi.z)) * 0.5f;
        glm::vec2 half = (glm::vec2(g.hi.x, g.hi.z) - glm::vec2(g.lo.x, g.lo.z)) * 0.5f;
        glm::vec2 d = (glm::vec2(p.x, p.z) - c) / glm::max(half, glm::vec2(1e-4f));
        bool inside = g.round ? glm::dot(d, d) <= 1.0f : std::abs(d.x) <= 1.0f && std::abs(d.y) <= 1.0f;
        if (inside) best = g.hi.y;
    }
    return best;
}

void SceneRenderer::Gather(engine::World& world, const View& view, float dt) {
    clock_ += dt;
    for (Batch& b : batches_) b.opaque.clear(), b.mirrored.clear();
    transparent_.clear();
    shadows_.clear();
    grounds_.clear();
    flyers_.clear();
    flyerRadius_.clear();
    stats_ = {};
    const auto& meshes = MeshLibrary::All();
    Frustum frustum(view.viewProjection());
    glm::vec3 forward = -glm::vec3(glm::inverse(view.view)[2]);

    // Animated objects first: the pose of each, about its own origin, as a world matrix.
    struct Posed {
        glm::mat4 world;
        float wing;
    };
    std::unordered_map<const engine::GameObject*, Posed> posed;
    std::vector<engine::MeshRenderer*> renderers;
    for (engine::Component* c : world.components()) {
        if (!c) continue;
        if (auto* r = dynamic_cast<engine::MeshRenderer*>(c)) {
            if (r->isActiveAndEnabled()) renderers.push_back(r);
        } else if (auto* a = dynamic_cast<engine::Animator*>(c)) {
            if (!a->isActiveAndEnabled()) continue;
            AnimatorMotion::Pose pose = motion_.Update(*a, clock_);
            glm::mat4 m = a->transform().localToWorldMatrix();
            posed[&a->gameObject()] = {m * pose.local * glm::inverse(m), pose.wingAngle};
        } else if (auto* p = dynamic_cast<engine::ParticleSystem*>(c)) {
            particles_.Emit(*p, dt);
        }
    }
    if (frame_++ % 120 == 0) motion_.Prune();

    for (engine::MeshRenderer* r : renderers) {
        ++stats_.renderers;
        int mi = MeshIndex(r->mesh);
        const MeshData& mesh = meshes[static_cast<size_t>(mi)];
        glm::mat4 model = r->transform().localToWorldMatrix();
        float wing = 0;
        bool animated = false;
        for (const engine::Transform* t = &r->transform(); t; t = t->parent()) {
            auto it = posed.find(&t->gameObject());
            if (it == posed.end()) continue;
            model = it->second.world * model;
            wing = it->second.wing;
            animated = true;
            break;
        }
        if (!animated && mesh.flies) {
            AnimatorMotion::Pose pose = AnimatorMotion::Unanimated(clock_, PhaseOf(r->handle()));
            model = model * pose.local;
            wing = pose.wingAngle;
        }
        glm::vec3 center = glm::vec3(model * glm::vec4(mesh.boundsCenter, 1));
        float radius = mesh.boundsRadius * MaxScale(model);
        if (mesh.ground) {
            glm::vec3 lo(1e30f), hi(-1e30f);
            for (int i = 0; i < 8; ++i) {
                glm::vec3 corner{i & 1 ? mesh.boundsMax.x : mesh.boundsMin.x,
                                 i & 2 ? mesh.boundsMax.y : mesh.boundsMin.y,
                                 i & 4 ? mesh.boundsMax.z : mesh.boundsMin.z};
                glm::vec3 w = glm::vec3(model * glm::vec4(corner, 1));
                lo = glm::min(lo, w);
                hi = glm::max(hi, w);
            }
            grounds_.push_back({lo, hi, mesh.round});
        }
        if (mesh.flies) {
            flyers_.push_back(center);
            flyerRadius_.push_back(radius);
        }
        if (!frustum.Intersects(center, radius)) {
            ++stats_.culled;
            continue;
        }
        Instance inst;
        inst.model = model;
        std::vector<engine::Material>& materials = r->materials();
        bool transparent = false;
        for (size_t s = 0; s < 4; ++s) {
            engine::Color c = s < materials.size()            ? materials[s].GetColor("_BaseColor")
                              : s < mesh.defaultColors.size() ? mesh.defaultColors[s]
                                                              : engine::Color{};
            inst.colors[s] = ToVec(c);
            if (s < mesh.defaultColors.size() && c.a < 0.999f) transparent = true;
        }
        inst.params = {wing, 0, 0, 0};
        ++stats_.drawn;
        if (transparent)
            transparent_.push_back({mi, glm::dot(center - view.position, forward), inst});
        else if (glm::determinant(glm::mat3(model)) < 0)
            batches_[static_cast<size_t>(mi)].mirrored.push_back(inst);
        else
            batches_[static_cast<size_t>(mi)].opaque.push_back(inst);
    }

    // Particles are instances of the particle model, one colour for every slot.
    particles_.Advance(dt);
    for (const ParticleField::Particle& p : particles_.particles()) {
        float size = p.size * ParticleField::ScaleAt(p);
        if (size <= 1e-4f || !frustum.Intersects(p.position, size)) continue;
        Instance inst;
        inst.model = glm::translate(glm::mat4(1), p.position) *
                     glm::rotate(glm::mat4(1), p.spin * p.age, p.spinAxis) *
                     glm::scale(glm::mat4(1), glm::vec3(size));
        glm::vec4 c = ToVec(p.color);
        inst.colors[0] = inst.colors[1] = inst.colors[2] = inst.colors[3] = c;
        inst.params = glm::vec4(0);
        if (c.a < 0.999f)
            transparent_.push_back({particleMesh_, glm::dot(p.position - view.position, forward), inst});
        else
            batches_[static_cast<size_t>(particleMesh_)].opaque.push_back(inst);
        ++stats_.particles;
    }

    // A soft shadow on the highest ground below each flying model, fading with height.
    for (size_t i = 0; i < flyers_.size(); ++i) {
        glm::vec3 c = flyers_[i];
        float ground = GroundHeightAt(c);
        if (ground < -1e29f) ground = 0;
        float height = c.y - ground;
        if (height < -0.05f) continue;
        float alpha = light.shadowStrength * std::clamp(1.0f - height / 12.0f, 0.0f, 1.0f);
        float size = flyerRadius_[i] * (0.75f + 0.03f * height);
        glm::vec3 at{c.x, ground + 0.03f, c.z};
        if (alpha <= 0.01f || !frustum.Intersects(at, size)) continue;
        shadows_.push_back({glm::vec4(at, size), alpha});
    }
    stats_.shadows = static_cast<int>(shadows_.size());
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Transparent& a, const Transparent& b) { return a.depth > b.depth; });
}

void SceneRenderer::SetMeshUniforms(const View& view) {
    meshShader_.Use();
    glUniformMatrix4fv(meshShader_.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(view.viewProjection()));
    glm::vec3 toSun = -glm::normalize(light.sunDirection);
    glUniform3fv(meshShader_.Uniform("uSunDirection"), 1, glm::value_ptr(toSun));
    glm::vec3 sun = light.sunColor * light.sunIntensity;
    glUniform3fv(meshShader_.Uniform("uSun"), 1, glm::value_ptr(sun));
    glUniform3fv(meshShader_.Uniform("uSkyAmbient"), 1, glm::value_ptr(light.skyAmbient));
    glUniform3fv(meshShader_.Uniform("uGroundAmbient"), 1, glm::value_ptr(light.groundAmbient));
    glUniform3fv(meshShader_.Uniform("uCamera"), 1, glm::value_ptr(view.position));
    glm::vec3 fog{view.background.r, view.background.g, view.background.b};
    glUniform3fv(meshShader_.Uniform("uFogColor"), 1, glm::value_ptr(fog));
    glUniform2f(meshShader_.Uniform("uFog"), light.fogStart,
                1.0f / std::max(light.fogEnd - light.fogStart, 1e-3f));
    glUniform1f(meshShader_.Uniform("uBrightness"), brightness_);
}

void SceneRenderer::DrawInstances(int mesh, size_t count, size_t bufferOffset) {
    if (count == 0) return;
    const MeshData& data = MeshLibrary::All()[static_cast<size_t>(mesh)];
    glUniform3fv(meshShader_.Uniform("uWingHinge"), 1, glm::value_ptr(data.wingHinge));
    size_t base = bufferOffset * sizeof(Instance);
    for (GLuint i = 0; i < 9; ++i)
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<const void*>(base + i * sizeof(glm::vec4)));
    const MeshRange& range = ranges_[static_cast<size_t>(mesh)];
    glDrawArraysInstanced(GL_TRIANGLES, range.first, range.count, static_cast<GLsizei>(count));
    ++stats_.drawCalls;
}

void SceneRenderer::DrawOpaque(const View& view) {
    // One upload of every instance of the frame, opaque batches first, then the transparent.
    upload_.clear();
    struct Call {
        int mesh;
        size_t offset, count;
        bool mirrored;
    };
    std::vector<Call> calls;
    for (size_t m = 0; m < batches_.size(); ++m)
        for (bool mirrored : {false, true}) {
            auto& list = mirrored ? batches_[m].mirrored : batches_[m].opaque;
            if (list.empty()) continue;
            calls.push_back({static_cast<int>(m), upload_.size(), list.size(), mirrored});
            upload_.insert(upload_.end(), list.begin(), list.end());
        }
    transparentStart_ = upload_.size();
    for (const Transparent& t : transparent_) upload_.push_back(t.instance);
    if (upload_.empty()) {
        DrawSky(view);
        return;
    }

    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    size_t bytes = upload_.size() * sizeof(Instance);
    if (upload_.size() > instanceCapacity_) {
        instanceCapacity_ = upload_.size() * 3 / 2 + 64;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Instance)), nullptr,
                     GL_STREAM_DRAW);
    } else {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Instance)), nullptr,
                     GL_STREAM_DRAW);  // orphan last frame's storage rather than wait for it
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), upload_.data());

    SetMeshUniforms(view);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    // The view matrix mirrors z (the runtime's world is left-handed like its source engine), so
    // faces wound counter-clockwise in model space arrive clockwise on screen.
    for (const Call& c : calls) {
        glFrontFace(c.mirrored ? GL_CCW : GL_CW);
        DrawInstances(c.mesh, c.count, c.offset);
    }
    glFrontFace(GL_CW);

    glDisable(GL_CULL_FACE);
    DrawSky(view);
    glBindVertexArray(0);
}

void SceneRenderer::DrawTransparent(const View& view) {
    if (transparent_.empty()) return;
    SetMeshUniforms(view);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // Back to front; neighbours of the same model share a draw.
    size_t i = 0;
    while (i < transparent_.size()) {
        size_t j = i + 1;
        while (j < transparent_.size() && transparent_[j].mesh == transparent_[i].mesh) ++j;
        DrawInstances(transparent_[i].mesh, j - i, transparentStart_ + i);
        i = j;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

void SceneRenderer::DrawSky(const View& view) {
    skyShader_.Use();
    glm::mat4 inverse = glm::inverse(view.viewProjection());
    glUniformMatrix4fv(skyShader_.Uniform("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
    glm::vec3 horizon{view.background.r, view.background.g, view.background.b};
    glm::vec3 zenith = horizon * glm::vec3(0.55f, 0.7f, 0.95f);
    glUniform3fv(skyShader_.Uniform("uHorizon"), 1, glm::value_ptr(horizon));
    glUniform3fv(skyShader_.Uniform("uZenith"), 1, glm::value_ptr(zenith));
    glUniform1f(skyShader_.Uniform("uBrightness"), brightness_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

void SceneRenderer::DrawShadows(const View& view) {
    if (shadows_.empty()) return;
    shadowShader_.Use();
    glUniformMatrix4fv(shadowShader_.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(view.viewProjection()));
    glUniform3fv(shadowShader_.Uniform("uCamera"), 1, glm::value_ptr(view.position));
    glUniform2f(shadowShader_.Uniform("uFog"), light.fogStart,
                1.0f / std::max(light.fogEnd - light.fogStart, 1e-3f));
    glUniform1f(shadowShader_.Uniform("uBrightness"), brightness_);
    glBindVertexArray(shadowVao_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadows_.size() * sizeof(Shadow)), shadows_.data(),
                 GL_STREAM_DRAW);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-2, -2);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(shadows_.size()));
    ++stats_.drawCalls;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void SceneRenderer::Render(engine::World& world, const View& view, float dt, float brightness) {
    Gather(world, view, dt);
    brightness_ = std::clamp(brightness, 0.0f, 1.0f);
    glClearColor(view.background.r * brightness_, view.background.g * brightness_,
                 view.background.b * brightness_, 1);
    glClearDepth(1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (brightness_ <= 0) return;  // behind an opaque black layer
    DrawOpaque(view);
    DrawShadows(view);
    DrawTransparent(view);
}

}  // namespace platform
