/*
 * Implements controls that turn pointer events into state and push that state out to graphics and
 * rectangles. Button recomputes its tint on every update, while Toggle and Slider refresh their
 * visuals through their setters, so a direct write to isOn or value is not shown by itself. A
 * slider drag runs from world point to normalized value to clamped value, then to the visuals and
 * last to the event. Slider and ScrollView measure in the local space of the track or view and
 * convert back to world space to move other objects.
 */
#include "platform/ui/Controls.h"

#include <algorithm>
#include <cmath>

namespace tl {

// ---------------------------------------------------------------- Selectable

void Selectable::describe(ClassInfo<Selectable>& c) {
    c.field("interactable", &Selectable::interactable);
    c.method("setInteractable", &Selectable::setInteractable);
}

// Computed on each call and not cached, so a change in a group above counts from the next check.
bool Selectable::isInteractable() const {
    return interactable && isActiveAndEnabled() && uiGroupInteractable(object());
}

// ---------------------------------------------------------------- Button

void Button::describe(ClassInfo<Button>& c) {
    c.base<Selectable>()
        .field("onClick", &Button::onClick)
        .field("targetGraphic", &Button::targetGraphic)
        .field("normalColor", &Button::normalColor)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor);
    c.method("press", &Button::press);
}

void Button::awake() {
    if (!targetGraphic) targetGraphic = getComponent<Graphic>();
    applyTint();
}

void Button::update() {
    applyTint();
}

// Disabled takes precedence over pressed. A button switched off while held shows disabledColor,
// but pressed_ is kept, so the pressed tint returns if it is switched on again before release.
void Button::applyTint() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    if (!isInteractable())
        g->tint = disabledColor;
    else
        g->tint = pressed_ ? pressedColor : normalColor;
}

void Button::onPointerDown(PointerData&) {
    pressed_ = true;
    applyTint();
}

void Button::onPointerUp(PointerData&) {
    pressed_ = false;
    applyTint();
}

void Button::onPointerClick(PointerData&) {
    press();
}

void Button::press() {
    if (isInteractable()) onClick.invoke();
}

// ---------------------------------------------------------------- Toggle

void Toggle::describe(ClassInfo<Toggle>& c) {
    c.base<Selectable>()
        .field("isOn", &Toggle::isOn)
        .field("onValueChanged", &Toggle::onValueChanged)
        .field("graphic", &Toggle::graphic);
    c.method("setIsOn", &Toggle::setIsOn).method("setIsOnWithoutNotify", &Toggle::setIsOnWithoutNotify);
}

void Toggle::awake() {
    // Matches the graphic to the scene's flag without raising onValueChanged.
    showGraphic();
}

void Toggle::onPointerClick(PointerData&) {
    if (isInteractable()) setIsOn(!isOn);
}

void Toggle::setIsOn(bool on) {
    // An unchanged flag ends here, so a listener that sets the same value again does not start
    // another round of events. The graphic is updated before the event, so listeners find the new
    // state in place.
    if (on == isOn) return;
    setIsOnWithoutNotify(on);
    onValueChanged.invoke(Arg(on));
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn = on;
    showGraphic();
}

void Toggle::showGraphic() {
    // Hiding works through alpha alone; the graphic's object stays active.
    if (Graphic* g = graphic.get()) g->setAlpha(isOn ? 1.0f : 0.0f);
}

// ---------------------------------------------------------------- Slider

const std::vector<std::pair<std::string, int>>& EnumNames<SliderDirection>::get() {
    // The numbers follow the declaration order of SliderDirection, which has no explicit values,
    // so reordering the enumerators means changing this table too.
    static const std::vector<std::pair<std::string, int>> v{
        {"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}};
    return v;
}

void Slider::describe(ClassInfo<Slider>& c) {
    c.base<Selectable>()
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("value", &Slider::value)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("direction", &Slider::direction)
        .field("handleRect", &Slider::handleRect)
        .field("fillRect", &Slider::fillRect)
        .field("onValueChanged", &Slider::onValueChanged);
    c.method("setValue", &Slider::setValue)
        .method("setValueWithoutNotify", &Slider::setValueWithoutNotify)
        .method("setNormalizedValue", &Slider::setNormalizedValue);
}

namespace {
bool horizontalDir(SliderDirection d) {
    return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft;
}
// Reversed directions grow towards lower local coordinates. The track conversions mirror n as 1 -
// n for them, and the fill is anchored at its high edge.
bool reversedDir(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}
}  // namespace

void Slider::awake() {
    // Assigned directly and not through setValue, so correcting the scene value raises no event.
    value = clampValue(value);
    updateVisuals();
}

float Slider::clampValue(float v) const {
    // NaN has to be replaced first, because std::clamp would pass it through. The bounds are
    // ordered next, since std::clamp requires low <= high and a slider may have minValue above
    // maxValue.
    if (std::isnan(v)) v = minValue;
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::setValue(float v) {
    float old = value;
    setValueWithoutNotify(v);
    // Compares the stored results, not the argument. With wholeNumbers and a value of 2,
    // setValue(2.4) rounds back to 2 and raises nothing.
    if (value != old) onValueChanged.invoke(Arg(value));
}

void Slider::setValueWithoutNotify(float v) {
    value = clampValue(v);
    updateVisuals();
}

float Slider::normalizedValue() const {
    // Avoids dividing by zero. A descending range still works: min 10, max 0 and value 2.5 give
    // -7.5 / -10 = 0.75.
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float n) {
    if (std::isnan(n)) n = 0.0f;
    setValue(minValue + std::clamp(n, 0.0f, 1.0f) * (maxValue - minValue));
}

// Without a RectTransform the track is a 100 by 100 square around the origin. On that square, n =
// 0.25 with RightToLeft is mirrored to 0.75 and lands at local x = 25, halfway up the cross axis.
glm::vec3 Slider::trackPoint(float n) const {
    glm::vec2 lo{-50.0f, -50.0f}, hi{50.0f, 50.0f};
    if (auto* rt = getComponent<RectTransform>()) {
        lo = rt->localMin();
        hi = rt->localMax();
    }
    if (reversedDir(direction)) n = 1.0f - n;
    glm::vec2 c = (lo + hi) * 0.5f;
    glm::vec3 local = horizontalDir(direction) ? glm::vec3(lo.x + n * (hi.x - lo.x), c.y, 0.0f)
                                               : glm::vec3(c.x, lo.y + n * (hi.y - lo.y), 0.0f);
    return transform().transformPoint(local);
}

// Inverse of trackPoint, using the same fallback square. The cross-axis position is ignored, so a
// pointer that strays off the track sideways still counts. Local x = 25 on the square gives 0.75,
// or 0.25 for RightToLeft.
float Slider::normalizedAt(const glm::vec3& world) const {
    glm::vec2 lo{-50.0f, -50.0f}, hi{50.0f, 50.0f};
    if (auto* rt = getComponent<RectTransform>()) {
        lo = rt->localMin();
        hi = rt->localMax();
    }
    glm::vec3 local = transform().inverseTransformPoint(world);
    int axis = horizontalDir(direction) ? 0 : 1;
    float len = hi[axis] - lo[axis];
    float n = len > 0.0f ? (local[axis] - lo[axis]) / len : 0.0f;
    n = std::clamp(n, 0.0f, 1.0f);
    return reversedDir(direction) ? 1.0f - n : n;
}

// Works along one axis in the slider's local space, leaving the handle's and fill's cross-axis
// positions as they are. applyScenePosition is called on each rectangle before its geometry is
// read.
void Slider::updateVisuals() {
    const float n = normalizedValue();
    const int axis = horizontalDir(direction) ? 0 : 1;
    Transform& self = transform();
    if (auto* rt = getComponent<RectTransform>()) rt->applyScenePosition();
    if (RectTransform* h = handleRect.get()) {
        h->applyScenePosition();
        // Move the handle's centre onto the track along the slider's axis only.
        glm::vec3 at = self.inverseTransformPoint(h->worldCenter());
        glm::vec3 want = self.inverseTransformPoint(trackPoint(n));
        glm::vec3 target = at;
        target[axis] = want[axis];
        // Subtracting two transformed points gives a world offset that stays right when the slider
        // is rotated or scaled.
        glm::vec3 delta = self.transformPoint(target) - self.transformPoint(at);
        h->transform().setPosition(h->transform().position() + delta);
    }
    if (RectTransform* f = fillRect.get()) {
        f->applyScenePosition();
        Image* img = f->getComponent<Image>();
        if (img && img->fillMethod != FillMethod::None) {
            // A filled image shows the value through its fill amount, so its rectangle is left
            // alone.
            img->setFillAmount(n);
        } else {
            // Resize the fill to cover the track from its start to the value.
            glm::vec3 start = self.inverseTransformPoint(trackPoint(0.0f));
            glm::vec3 end = self.inverseTransformPoint(trackPoint(n));
            float span = std::abs(end[axis] - start[axis]);
            // Converts a length in slider units to fill units. A span of 60 with slider scale 1
            // and fill scale 0.5 needs a size of 120. The floor of 1e-6 prevents division by zero
            // when the fill is scaled to nothing.
            float ratio =
                self.lossyScale()[axis] / std::max(1e-6f, std::abs(f->transform().lossyScale()[axis]));
            glm::vec2 size = f->size;
            size[axis] = span * ratio;
            f->setSize(size);
            // Put the fill's edge at the track's start.
            glm::vec2 lo = f->localMin(), hi = f->localMax();
            glm::vec2 c = (lo + hi) * 0.5f;
            glm::vec3 edgeLocal(c.x, c.y, 0.0f);
            edgeLocal[axis] = reversedDir(direction) ? hi[axis] : lo[axis];
            glm::vec3 edge = self.inverseTransformPoint(f->transform().transformPoint(edgeLocal));
            glm::vec3 target = edge;
            target[axis] = start[axis];
            glm::vec3 delta = self.transformPoint(target) - self.transformPoint(edge);
            f->transform().setPosition(f->transform().position() + delta);
        }
    }
}

void Slider::onPointerDown(PointerData& d) {
    if (!isInteractable()) return;
    // Cleared on each accepted press, so a press on the track puts the value exactly at the
    // pointer.
    grabOffset_ = glm::vec3(0.0f);
    RectTransform* h = handleRect.get();
    SceneObject* hit = d.hit.get();
    if (h && hit && hit->transform().isChildOf(h->transform())) {
        // Grabbing the handle keeps it under the finger where it was taken.
        grabOffset_ = h->worldCenter() - d.world;
        return;
    }
    dragTo(d);
}

void Slider::onBeginDrag(PointerData& d) {
    if (isInteractable()) dragTo(d);
}

void Slider::onDrag(PointerData& d) {
    if (isInteractable()) dragTo(d);
}

void Slider::dragTo(const PointerData& d) {
    setNormalizedValue(normalizedAt(d.world + grabOffset_));
}

// ---------------------------------------------------------------- ScrollView

void ScrollView::describe(ClassInfo<ScrollView>& c) {
    c.field("content", &ScrollView::content)
        .field("viewport", &ScrollView::viewport)
        .field("horizontal", &ScrollView::horizontal)
        .field("vertical", &ScrollView::vertical)
        .field("onValueChanged", &ScrollView::onValueChanged);
    c.method("setHorizontalNormalizedPosition", &ScrollView::setHorizontalNormalizedPosition)
        .method("setVerticalNormalizedPosition", &ScrollView::setVerticalNormalizedPosition);
}

RectTransform* ScrollView::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return getComponent<RectTransform>();
}

// Expresses view and content in the view's local space so they can be compared directly. Returns
// false, leaving x and y unset, when either rectangle is absent.
bool ScrollView::spans(Span& x, Span& y) const {
    RectTransform* view = viewRect();
    RectTransform* c = content.get();
    if (!view || !c) return false;
    glm::vec2 vlo = view->localMin(), vhi = view->localMax();
    // Starts from an inverted box so the first corner replaces both bounds. Taking the minimum and
    // maximum of the corners also gives a bounding box for content rotated against the view.
    glm::vec2 clo(1e30f), chi(-1e30f);
    for (const glm::vec3& w : c->worldCorners()) {
        glm::vec2 p(view->transform().inverseTransformPoint(w));
        clo = glm::min(clo, p);
        chi = glm::max(chi, p);
    }
    x = {vlo.x, vhi.x, clo.x, chi.x};
    y = {vlo.y, vhi.y, clo.y, chi.y};
    return true;
}

namespace {
float normalizedOf(float viewLo, float viewHi, float contentLo, float contentHi) {
    // The range is how far the content can travel. A view of 0..100 over content of -50..250 has a
    // range of 200 and a position of 50 / 200 = 0.25. Content that fits the view reports 0.
    float range = (contentHi - contentLo) - (viewHi - viewLo);
    if (range <= 1e-4f) return 0.0f;
    return std::clamp((viewLo - contentLo) / range, 0.0f, 1.0f);
}
// How far content may move along one axis from `d`: kept so that it covers the view.
float clampMove(float d, float viewLo, float viewHi, float contentLo, float contentHi) {
    float width = contentHi - contentLo;
    // Content no larger than the view does not move. This also guarantees viewHi - width < viewLo,
    // the order the clamp below needs. For a view of 0..100 and content of -50..250, a move of 80
    // would put the low edge at 30; it is held at 0, so 50 is returned.
    if (width <= (viewHi - viewLo) + 1e-4f) return 0.0f;
    float lo = contentLo + d;
    lo = std::clamp(lo, viewHi - width, viewLo);
    return lo - contentLo;
}
}  // namespace

float ScrollView::horizontalNormalizedPosition() const {
    Span x, y;
    return spans(x, y) ? normalizedOf(x.viewLo, x.viewHi, x.contentLo, x.contentHi) : 0.0f;
}

float ScrollView::verticalNormalizedPosition() const {
    Span x, y;
    return spans(x, y) ? normalizedOf(y.viewLo, y.viewHi, y.contentLo, y.contentHi) : 0.0f;
}

void ScrollView::setHorizontalNormalizedPosition(float n) {
    Span x, y;
    if (!spans(x, y)) return;
    float range = (x.contentHi - x.contentLo) - (x.viewHi - x.viewLo);
    if (range <= 1e-4f) return;
    // Raising n moves the content towards lower coordinates, undoing normalizedOf: with viewLo 0
    // and range 200, n = 0.25 puts the content's low edge at -50. The horizontal flag is not
    // consulted; it limits scrollBy only.
    float want = x.viewLo - std::clamp(n, 0.0f, 1.0f) * range;
    moveContentLocal({want - x.contentLo, 0.0f});
}

void ScrollView::setVerticalNormalizedPosition(float n) {
    Span x, y;
    if (!spans(x, y)) return;
    float range = (y.contentHi - y.contentLo) - (y.viewHi - y.viewLo);
    if (range <= 1e-4f) return;
    float want = y.viewLo - std::clamp(n, 0.0f, 1.0f) * range;
    moveContentLocal({0.0f, want - y.contentLo});
}

void ScrollView::moveContentLocal(const glm::vec2& d) {
    RectTransform* view = viewRect();
    RectTransform* c = content.get();
    // A zero move returns before the event, so dragging against an edge does not notify listeners.
    if (!view || !c || (d.x == 0.0f && d.y == 0.0f)) return;
    const Transform& vt = view->transform();
    // Subtracting the transformed origin removes the view's translation and leaves a pure world
    // offset.
    glm::vec3 worldDelta = vt.transformPoint({d.x, d.y, 0.0f}) - vt.transformPoint({0.0f, 0.0f, 0.0f});
    c->transform().setPosition(c->transform().position() + worldDelta);
    onValueChanged.invoke();
}

void ScrollView::scrollBy(const glm::vec3& worldDelta) {
    RectTransform* view = viewRect();
    Span x, y;
    if (!view || !spans(x, y)) return;
    const Transform& vt = view->transform();
    glm::vec3 origin = vt.position();
    // Converts the offset as a difference of two points, so the view's position cancels out.
    // Disabled axes are zeroed in view space, which keeps the limits aligned with a rotated view.
    glm::vec2 d(vt.inverseTransformPoint(origin + worldDelta) - vt.inverseTransformPoint(origin));
    d.x = horizontal ? clampMove(d.x, x.viewLo, x.viewHi, x.contentLo, x.contentHi) : 0.0f;
    d.y = vertical ? clampMove(d.y, y.viewLo, y.viewHi, y.contentLo, y.contentHi) : 0.0f;
    moveContentLocal(d);
}

void ScrollView::onDrag(PointerData& d) {
    scrollBy(d.worldDelta);
}

}  // namespace tl
