// Floating.
#include <cmath>

#include "toolkit/PointerComponents.h"

// Oscillates the object's world position along one axis in a sine wave around the point captured
// at start, with the speed optionally drawn at random there; each update recomputes the position
// from that stored point, so offsets never accumulate.
void Floating::describe(tl::ClassInfo<Floating>& c) {
    c.field("floatSpeed", &Floating::floatSpeed)
        .field("floatDistance", &Floating::floatDistance)
        .field("isFloating", &Floating::isFloating)
        .field("Vertical", &Floating::Vertical)
        .field("Horizontal", &Floating::Horizontal)
        .field("RandomSpeed", &Floating::RandomSpeed)
        .field("FloatSpeedRange", &Floating::FloatSpeedRange);
}

void Floating::start() {
    const glm::vec3 p = transform().position();
    posX = p.x;
    posY = p.y;
    if (RandomSpeed) floatSpeed = engine().random().range(FloatSpeedRange.x, FloatSpeedRange.y);
}

void Floating::update() {
    if (!isFloating || (!Vertical && !Horizontal)) return;
    // Phase from the global game clock (double, so long sessions keep their precision).
    const double t = engine().time().time;
    const float wave = floatDistance * static_cast<float>(std::sin(static_cast<double>(floatSpeed) * t));
    tl::Transform& tr = transform();
    glm::vec3 p = tr.position();
    // Vertical wins when both flags are set; a wave of 5 around posY 100 gives y 105.
    if (Vertical)
        p.y = posY + wave;
    else
        p.x = posX + wave;
    tr.setPosition(p);
}
