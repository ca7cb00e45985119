/*
 * Holds two independent helpers of the garden: one hands the pointer to a single button of a row
 * and dims the rest, the other hides a set of effects until they are asked for and carries them
 * over scene loads.
 */
#include <string>

#include "activities/garden/FlowerGarden.h"
#include "platform/core/SceneData.h"
#include "platform/ui/Graphic.h"
#include "toolkit/ExtensionMethods.h"

using EM = ExtensionMethods;

namespace {
/// Colours of the active button and of the others (white, alpha 255 and 95 of 255).
constexpr glm::vec4 kActiveColour{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kWaitingColour{1.0f, 1.0f, 1.0f, 95.0f / 255.0f};
/// Objects with this tag: a second one means the effects of an earlier visit are still there.
constexpr const char* kSurvivorTag = "Respawn";
}  // namespace

// ================================================================ FlowerPopup

void FlowerPopup::describe(tl::ClassInfo<FlowerPopup>& c) {
    c.field("btns", &FlowerPopup::btns);
    c.method("EnableBtn", &FlowerPopup::EnableBtn);
}

void FlowerPopup::start() {
    EnableBtn(0);
}

void FlowerPopup::EnableBtn(int n) {
    // Pointer input is first taken from every button, so whichever was active before need not be
    // remembered.
    for (int i = 0; i < static_cast<int>(btns.size()); ++i)
        if (tl::SceneObject* b = tl::entry(btns, i, *this, "btns")) EM::EnableDrag(b, false);
    for (int i = 0; i < static_cast<int>(btns.size()); ++i) {
        // Read directly, not through tl::entry, so that an empty entry is not reported a second
        // time in the same call.
        tl::SceneObject* b = btns[static_cast<size_t>(i)].get();
        if (!b) continue;  // reported above
        if (i == n) EM::EnableDrag(b, true);
        // A button without an Image keeps the pointer state set above; only its colour is skipped.
        if (auto* image = b->getComponent<tl::Image>())
            image->color = i == n ? kActiveColour : kWaitingColour;
        else
            tl::dataLog(*this, "btns[" + std::to_string(i) + "] has no Image");
    }
}

// ================================================================ FlowerParticle

void FlowerParticle::describe(tl::ClassInfo<FlowerParticle>& c) {
    c.field("FlowerP", &FlowerParticle::FlowerP);
    c.method("PlayFlowerParticle", &FlowerParticle::PlayFlowerParticle);
}

void FlowerParticle::awake() {
    for (int i = 0; i < static_cast<int>(FlowerP.size()); ++i)
        if (tl::ParticleSystem* p = tl::entry(FlowerP, i, *this, "FlowerP")) p->object().setActive(false);
    engine().dontDestroyOnLoad(object());
    // The object running this awake is the one removed, so the effects that survived from the
    // earlier visit stay.
    if (engine().findWithTag(kSurvivorTag).size() >= 2) engine().destroy(object());
}

void FlowerParticle::PlayFlowerParticle() {
    for (const auto& p : FlowerP) {
        // Empty entries are passed over silently because awake has already looked each one up
        // through tl::entry.
        if (!p) continue;
        // awake hid the object, so it is made active before the effect is started.
        p->object().setActive(true);
        p->play();
    }
}
