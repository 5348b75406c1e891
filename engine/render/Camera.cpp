// Camera registry, view and projection matrices, and point projection.
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/World.h"
#include "engine/render/Screen.h"

namespace engine {

HIVE_COMPONENT(Camera)

namespace {
// Cameras of the current world that have woken, in the order they woke.
WorldLocal<std::vector<Camera*>> woken;
std::vector<Camera*>& Woken() { return woken; }
}  // namespace

void Camera::Reflect(Fields& f) {
    f("fieldOfView", fieldOfView);
    f("nearClipPlane", nearClipPlane);
    f("farClipPlane", farClipPlane);
    f("backgroundColor", backgroundColor);
}

void Camera::Awake() { Woken().push_back(this); }
void Camera::OnDestroy() { std::erase(Woken(), this); }
Camera::~Camera() { std::erase(Woken(), this); }

std::vector<Camera*> Camera::allCameras() {
    if (!World::HasCurrent()) return {};
    return Woken();
}

Camera* Camera::main() {
    if (!World::HasCurrent()) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : Woken()) {
        if (!c->isActiveAndEnabled() || c->gameObject().destroying()) continue;
        if (c->gameObject().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

float Camera::aspect() const {
    return Screen::width > 0 && Screen::height > 0
               ? static_cast<float>(Screen::width) / static_cast<float>(Screen::height)
               : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const {
    const uint64_t stamp = transform().worldStamp();
    if (view_.stamp != stamp) {
        // Into the camera's own axes (x right, y up, z forward), then z flipped to look down -z.
        view_.matrix = glm::scale(glm::mat4(1), Vector3(1, 1, -1)) *
                       glm::mat4_cast(glm::conjugate(transform().rotation())) *
                       glm::translate(glm::mat4(1), -transform().position());
        view_.stamp = stamp;
    }
    return view_.matrix;
}

glm::mat4 Camera::ProjectionMatrix() const {
    const float values[4] = {fieldOfView, aspect(), nearClipPlane, farClipPlane};
    if (!projection_.known || !SameBits(values, projection_.values)) {
        projection_.matrix = glm::perspectiveRH_NO(values[0] * Deg2Rad, values[1], values[2], values[3]);
        std::memcpy(projection_.values, values, sizeof values);
        projection_.known = true;
    }
    return projection_.matrix;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    glm::vec4 view = ViewMatrix() * glm::vec4(world, 1);
    glm::vec4 clip = ProjectionMatrix() * view;
    // A point in the camera's plane has no projection; keep the sign and avoid dividing by zero.
    float w = std::abs(clip.w) < 1e-7f ? std::copysign(1e-7f, clip.w) : clip.w;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(Screen::width), v.y * static_cast<float>(Screen::height), v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    float halfHeight = std::tan(fieldOfView * Deg2Rad * 0.5f) * viewport.z;
    Vector3 view((viewport.x * 2 - 1) * halfHeight * aspect(), (viewport.y * 2 - 1) * halfHeight,
                 -viewport.z);
    return Vector3(glm::inverse(ViewMatrix()) * glm::vec4(view, 1));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    float w = Screen::width > 0 ? static_cast<float>(Screen::width) : 1.0f;
    float h = Screen::height > 0 ? static_cast<float>(Screen::height) : 1.0f;
    return ViewportToWorldPoint({screen.x / w, screen.y / h, screen.z});
}

}  // namespace engine
