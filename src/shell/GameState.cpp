/*
 * Makes UI copies of a template object and reads stored preferences with defaults from one table.
 * CreateSceneObject places and shows the copy, then hands it to SetSprite, which also works alone
 * on an existing object. The typed readers look their key up through tableEntry, which logs a key
 * the table lacks, and pass the default they find to the store as the fallback.
 */
#include "shell/GameState.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"

void CommonManager::describe(tl::ClassInfo<CommonManager>&) {}

void TempVars::describe(tl::ClassInfo<TempVars>&) {}

tl::SceneObject* CommonManager::CreateSceneObject(tl::SceneObject* obj, const tl::Sprite& spr, glm::vec3 pos,
                                                  tl::SceneObject* parentObj, float ratio) {
    if (!obj) {
        tl::log("CommonManager.CreateSceneObject: no template object");
        return nullptr;
    }
    tl::Engine& engine = obj->engine();
    tl::SceneObject& copy = engine.instantiate(*obj);
    // A template that never woke still carries its scene position; settle it now so that it cannot
    // move the copy later, when the copy is shown and wakes.
    if (auto* rt = copy.getComponent<tl::RectTransform>()) rt->applyScenePosition();
    copy.transform().setPosition(pos);
    copy.transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // The world position is set before this and kept through the parenting, so `pos` is not read
    // in the parent's space. The local scale follows, so it ends equal to the template's whatever
    // the parent's scale is.
    if (parentObj) copy.transform().setParent(&parentObj->transform(), true);
    copy.transform().setLocalScale(obj->transform().localScale());
    copy.setActive(true);
    return SetSprite(&copy, spr, ratio);
}

tl::SceneObject* CommonManager::SetSprite(tl::SceneObject* obj, const tl::Sprite& spr, float ratio) {
    if (!obj) {
        tl::log("CommonManager.SetSprite: no object");
        return nullptr;
    }
    if (auto* img = obj->getComponent<tl::Image>())
        img->sprite = spr;
    else
        tl::log("CommonManager.SetSprite: " + obj->path() + " has no Image");
    // A sprite of 1.2 by 0.8 world units with ratio 100 gives a rectangle of 120 by 80.
    if (auto* rt = obj->getComponent<tl::RectTransform>())
        rt->setSize(spr.worldSize() * ratio);
    else
        tl::log("CommonManager.SetSprite: " + obj->path() + " has no RectTransform");
    return obj;
}

std::string PrefKeys::DressPart(std::string_view levelName, int part) {
    return std::string(levelName) + std::to_string(part) + "DRESSUP";
}

const PrefKey* prefKey(std::string_view key) {
    for (const PrefKey& k : kPrefKeys)
        if (k.key == key && !key.starts_with('<')) return &k;
    return nullptr;
}

namespace {
// A key built at run time, such as "Dress3DRESSUP", has no entry of its own: it is logged, and
// readPrefInt then falls back to 0, not to the pattern's -1.
const PrefKey* tableEntry(std::string_view key, const char* reader) {
    const PrefKey* k = prefKey(key);
    if (!k)
        tl::log(std::string(reader) + ": \"" + std::string(key) + "\" is not in the preference key table");
    return k;
}
}  // namespace

int readPrefInt(const tl::Prefs& prefs, std::string_view key) {
    const PrefKey* k = tableEntry(key, "readPrefInt");
    return prefs.getInt(key, k ? static_cast<int>(k->number) : 0);
}

float readPrefFloat(const tl::Prefs& prefs, std::string_view key) {
    const PrefKey* k = tableEntry(key, "readPrefFloat");
    return prefs.getFloat(key, k ? k->number : 0.0f);
}

std::string readPrefString(const tl::Prefs& prefs, std::string_view key) {
    const PrefKey* k = tableEntry(key, "readPrefString");
    return prefs.getString(key, k ? k->text : std::string_view{});
}
