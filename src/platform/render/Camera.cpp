/*
 * Fits the reference screen into the window and converts between window pixels and world points.
 * The conversions run on a CameraView, a snapshot that view() takes of the transform, size and
 * viewport, so a later move or resize needs a new one.
 */
#include "platform/render/Camera.h"

#include <algorithm>

namespace tl {

void Screen::setWindowSize(float w, float h) {
    // At least one pixel each way keeps the letterbox scale above zero.
    width_ = std::max(w, 1.0f);
    height_ = std::max(h, 1.0f);
    viewport_ = letterbox(width_, height_);
}

ViewRect Screen::letterbox(float w, float h) {
    // The smaller ratio fits both ways: 1920 x 1200 gives scale 1 and bars of 60 pixels above and
    // below.
    float scale = std::min(w / kReferenceWidth, h / kReferenceHeight);
    float vw = kReferenceWidth * scale;
    float vh = kReferenceHeight * scale;
    return {(w - vw) * 0.5f, (h - vh) * 0.5f, vw, vh};
}

glm::vec3 CameraView::screenToWorld(float x, float y, float depth) const {
    float u = viewport.w > 0.0f ? (x - viewport.x) / viewport.w : 0.5f;
    float v = viewport.h > 0.0f ? (y - viewport.y) / viewport.h : 0.5f;
    float halfH = orthographicSize;
    float halfW = halfH * aspect();
    // Pixel y grows downwards and world y upwards, hence 0.5 - v; the viewport's centre gives (0,
    // 0, depth).
    glm::vec3 local((u - 0.5f) * 2.0f * halfW, (0.5f - v) * 2.0f * halfH, depth);
    return position + rotation * local;
}

glm::vec3 CameraView::worldToScreen(const glm::vec3& world) const {
    glm::vec3 local = glm::inverse(rotation) * (world - position);
    float halfH = orthographicSize;
    float halfW = halfH * aspect();
    // A view without extent maps to the viewport's centre instead of dividing by zero.
    float u = halfW > 0.0f ? local.x / (2.0f * halfW) + 0.5f : 0.5f;
    float v = halfH > 0.0f ? 0.5f - local.y / (2.0f * halfH) : 0.5f;
    return {viewport.x + u * viewport.w, viewport.y + v * viewport.h, local.z};
}

void Camera::describe(ClassInfo<Camera>& c) {
    c.field("orthographicSize", &Camera::orthographicSize);
}

Camera* Camera::main(Engine& e) {
    SceneObject* o = e.find("Main Camera");
    return o ? o->getComponent<Camera>() : nullptr;
}

CameraView Camera::mainView(Engine& e) {
    if (Camera* c = main(e)) return c->view();
    CameraView v;
    v.viewport = Screen::of(e).viewport();
    return v;
}

CameraView Camera::view() const {
    CameraView v;
    v.position = transform().position();
    v.rotation = transform().rotation();
    v.orthographicSize = orthographicSize;
    v.viewport = hasViewport_ ? viewport_ : Screen::of(engine()).viewport();
    return v;
}

void Camera::setViewport(const ViewRect& r) {
    viewport_ = r;
    hasViewport_ = true;
}

}  // namespace tl
