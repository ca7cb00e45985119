/*
 * Turns an activity's report of completion into its end screen, then leads on to another scene.
 * Finish lets the first report through and runs ShowEnd at once or after the delay; ShowEnd
 * activates the listed objects and the button for the game mode, plays the sound and raises
 * onShown last. GoNext and GoMenu share one helper that asks a component on the same object to
 * load the scene.
 */
#include "shell/ActivityEnd.h"

#include "shell/GameState.h"
#include "shell/Settings.h"

void ActivityEnd::describe(tl::ClassInfo<ActivityEnd>& c) {
    c.field("NextArr", &ActivityEnd::NextArr)
        .field("showOnEnd", &ActivityEnd::showOnEnd)
        .field("delay", &ActivityEnd::delay)
        .field("playSound", &ActivityEnd::playSound)
        .field("nextScene", &ActivityEnd::nextScene)
        .field("onShown", &ActivityEnd::onShown);
    // ShowEnd is private yet listed here, since Finish schedules it by this name.
    c.method("Finish", &ActivityEnd::Finish)
        .method("ShowEnd", &ActivityEnd::ShowEnd)
        .method("GoNext", &ActivityEnd::GoNext)
        .method("GoMenu", &ActivityEnd::GoMenu);
}

void ActivityEnd::Finish() {
    if (finished_) return;
    // Set before the delay starts, so a second report during the wait schedules nothing.
    finished_ = true;
    if (delay > 0.0f)
        invoke("ShowEnd", delay);
    else
        ShowEnd();
}

void ActivityEnd::ShowEnd() {
    for (size_t i = 0; i < showOnEnd.size(); ++i)
        if (tl::SceneObject* o = tl::entry(showOnEnd, static_cast<int>(i), *this, "showOnEnd"))
            o->setActive(true);
    const std::string& mode = CommonManager::IsGameMode;
    // "STORY" picks entry 0 and "LEVEL" entry 1; another mode gives -1 and NextArr is not touched.
    const int button = mode == "STORY" ? 0 : mode == "LEVEL" ? 1 : -1;
    if (button >= 0)
        if (tl::SceneObject* b = tl::entry(NextArr, button, *this, "NextArr")) b->setActive(true);
    if (playSound)
        if (SettingsManager* s = SettingsManager::Instance.get()) s->LevelFinishSnd();
    onShown.invoke();
}

namespace {

// The loading screen's switch sits beside this component (the framework's SwitchScene); it is
// reached by name, as scene bindings reach it, so the shell needs no framework header.
void loadThroughLoadingScreen(const ActivityEnd& end, const std::string& scene) {
    if (SettingsManager* s = SettingsManager::Instance.get()) s->BtnClickSnd();
    // A result of 0 means nothing took the message, so the scene stays and a line is logged with
    // its name.
    if (tl::sendMessage(end.object(), "LoadLevelWithLoadingScreen", tl::Arg(scene)) == 0)
        tl::dataLog(end, "no SwitchScene beside it to load \"" + scene + "\"");
}

}  // namespace

void ActivityEnd::GoNext() {
    if (nextScene.empty()) {
        tl::dataLog(*this, "nextScene is not set");
        return;
    }
    loadThroughLoadingScreen(*this, nextScene);
}

void ActivityEnd::GoMenu() {
    loadThroughLoadingScreen(*this, "Menu");
}
