/*
 * Answers the two scenario checks that compare what a label or a picture shows with an expected
 * word. Each handler counts itself as a check before anything can fail, takes the path and the
 * expected value from its two arguments, and finds the object through findObject. A mismatch
 * returns false with what was found in err. addUiExpectations hands both handlers to the runner.
 */
#include "platform/ui/detail/UiExpectations.h"

#include <string>
#include <vector>

#include "platform/render/SpriteRenderer.h"
#include "platform/scenario/ScenarioRunner.h"
#include "platform/ui/Graphic.h"

namespace {

using Args = std::vector<std::string>;

// Inactive objects are found as well, so a hidden label or picture can still be checked.
tl::SceneObject* findObject(tl::ScenarioRunner& r, const std::string& path, std::string& err) {
    tl::SceneObject* o = r.engine().findIncludingInactive(path);
    if (!o) err = "no object " + path;
    return o;
}

bool expectText(tl::ScenarioRunner& r, const Args& a, std::string& err) {
    r.countCheck();
    if (a.size() != 2) return err = "usage: expect text PATH \"TEXT\"", false;
    tl::SceneObject* o = findObject(r, a[0], err);
    if (!o) return false;
    const tl::Text* text = o->getComponent<tl::Text>();
    if (!text) return err = a[0] + " has no Text", false;
    if (text->text != a[1]) return err = "found \"" + text->text + "\"", false;
    return true;
}

bool expectSprite(tl::ScenarioRunner& r, const Args& a, std::string& err) {
    r.countCheck();
    if (a.size() != 2) return err = "usage: expect sprite PATH ID|none|off", false;
    tl::SceneObject* o = findObject(r, a[0], err);
    if (!o) return false;
    std::string got;
    // An Image wins when the object also has a SpriteRenderer. Being switched off is tested first,
    // so a disabled picture reads "off" even with a sprite set.
    if (const tl::Image* image = o->getComponent<tl::Image>()) {
        got = !image->enabled() ? "off" : image->sprite.empty() ? "none" : image->sprite.id();
    } else if (const tl::SpriteRenderer* sprite = o->getComponent<tl::SpriteRenderer>()) {
        got = !sprite->enabled() ? "off" : sprite->sprite.empty() ? "none" : sprite->sprite.id();
    } else {
        return err = a[0] + " has neither an Image nor a SpriteRenderer", false;
    }
    if (got != a[1]) return err = "found " + got, false;
    return true;
}

}  // namespace

namespace tl::detail {

void addUiExpectations(tl::ScenarioRunner& runner) {
    runner.addCommand("expect text", expectText);
    runner.addCommand("expect sprite", expectSprite);
}

}  // namespace tl::detail
