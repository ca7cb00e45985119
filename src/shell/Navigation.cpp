/*
 * Moves the player between scenes and keeps the state that such moves depend on. Buttons call the
 * methods registered in each describe, and the loads go straight to the engine's scene manager.
 * The game mode and story progress live in statics of CommonManager and TempVars, so they carry
 * over from one scene to the next until ClearStory resets the progress. ExitPanel instead survives
 * loads as an object and polls the back key each update.
 */
#include "shell/Navigation.h"

#include "platform/ui/EventSystem.h"
#include "shell/GameState.h"
#include "shell/SceneData.h"

using tl::hasEntry;
using tl::isSet;

// ---------------------------------------------------------------- TreeMenu

void TreeMenu::describe(tl::ClassInfo<TreeMenu>& c) {
    c.field("levelplay", &TreeMenu::levelplay);
    c.method("setGameMode", &TreeMenu::setGameMode);
}

void TreeMenu::start() {
    // The mode is read once, at scene start; a later setGameMode changes the static but does not
    // show the panel in the running scene.
    if (CommonManager::IsGameMode != "LEVEL") return;
    if (isSet(levelplay, *this, "levelplay")) levelplay->setActive(true);
}

void TreeMenu::setGameMode(const std::string& gameMode) {
    CommonManager::IsGameMode = gameMode;
}

// ---------------------------------------------------------------- MenuManager

void MenuManager::describe(tl::ClassInfo<MenuManager>& c) {
    c.field("LevelNames", &MenuManager::LevelNames).field("scroll", &MenuManager::scroll);
    c.method("LoadLevel", &MenuManager::LoadLevel);
}

void MenuManager::start() {
    if (isSet(scroll, *this, "scroll")) scroll->setHorizontalNormalizedPosition(0.05f);
}

void MenuManager::LoadLevel(int n) {
    // The check has to come before the cast and the element access, since indexing a vector does
    // no bounds check of its own.
    if (!hasEntry(LevelNames, n, *this, "LevelNames")) return;
    const std::string& name = LevelNames[static_cast<size_t>(n)];
    if (name.empty()) return;
    engine().scenes().loadScene(name);
}

// ---------------------------------------------------------------- SwitchSceneOld

void SwitchSceneOld::describe(tl::ClassInfo<SwitchSceneOld>& c) {
    c.method("LoadLevel", &SwitchSceneOld::LoadLevel)
        .method("LoadLevelWithLoadingScreen", &SwitchSceneOld::LoadLevelWithLoadingScreen)
        .method("LoadLevelWithLoadingScreenAndAd", &SwitchSceneOld::LoadLevelWithLoadingScreenAndAd);
}

void SwitchSceneOld::LoadLevel(const std::string& levelName) {
    engine().scenes().loadScene(levelName);
}

// Both longer names go through LoadLevel, so a change made there reaches all three.
void SwitchSceneOld::LoadLevelWithLoadingScreen(const std::string& levelName) {
    LoadLevel(levelName);
}

void SwitchSceneOld::LoadLevelWithLoadingScreenAndAd(const std::string& levelName) {
    LoadLevel(levelName);
}

// ---------------------------------------------------------------- ReplayManager

void ReplayManager::describe(tl::ClassInfo<ReplayManager>&) {}

void ReplayManager::start() {
    ClearStory();
}

// Puts each progress static back to the initial value declared in GameState.h. A new progress
// static needs a line here too, or its old value carries into the replay. IsGameMode is left out
// on purpose of the replay: the mode chosen earlier still holds.
void ReplayManager::ClearStory() {
    CommonManager::isCleanCompleted = false;
    CommonManager::isDishMake = false;
    CommonManager::IsHallCleanup = false;
    CommonManager::kitchenId = 0;
    TempVars::playGroundValue[0] = 0;
    TempVars::playGroundValue[1] = 0;
    TempVars::playgroundCount = 0;
    TempVars::playgroundTemp = 0;
    TempVars::Checkvars = false;
    TempVars::BallHit = false;
    TempVars::popvar = false;
}

// ---------------------------------------------------------------- ExitPanel

void ExitPanel::describe(tl::ClassInfo<ExitPanel>& c) {
    c.field("Panel", &ExitPanel::Panel).field("BlockPanel", &ExitPanel::BlockPanel);
    c.method("PanelIn", &ExitPanel::PanelIn)
        .method("ClosePanel", &ExitPanel::ClosePanel)
        .method("ExitApplication", &ExitPanel::ExitApplication);
}

void ExitPanel::awake() {
    tl::Engine& e = engine();
    e.dontDestroyOnLoad(object());
    // The count includes this object when it carries the tag, so two means an earlier panel
    // already persists and this later copy gives way.
    if (e.findWithTag("GameController").size() >= 2) e.destroy(object());
}

void ExitPanel::update() {
    if (!tl::EventSystem::of(engine()).keyPressed(tl::Key::Back)) return;
    if (isPanelIn) {
        ClosePanel();
    } else {
        // The flag is raised here and not in PanelIn, so it records openings by the back key,
        // while ClosePanel clears it itself however it is called.
        isPanelIn = true;
        PanelIn();
    }
}

void ExitPanel::PanelIn() {
    // The two references are checked separately, so a missing blocker does not keep the dialog
    // from moving in.
    if (isSet(BlockPanel, *this, "BlockPanel")) BlockPanel->setActive(true);
    if (isSet(Panel, *this, "Panel")) shelldetail::playState(*Panel, "movein", *this, "Panel");
}

void ExitPanel::ClosePanel() {
    // Cleared before the references are checked, so the next back press opens the dialog again
    // even when one of them is unset.
    isPanelIn = false;
    if (isSet(BlockPanel, *this, "BlockPanel")) BlockPanel->setActive(false);
    if (isSet(Panel, *this, "Panel")) shelldetail::playState(*Panel, "moveout", *this, "Panel");
}

void ExitPanel::ExitApplication() {
    engine().requestQuit();
}

// ---------------------------------------------------------------- ObjManager

void ObjManager::describe(tl::ClassInfo<ObjManager>& c) {
    c.field("obj", &ObjManager::obj)
        .field("btn", &ObjManager::btn)
        .field("myImg", &ObjManager::myImg)
        .field("myAC", &ObjManager::myAC)
        .field("myParticle", &ObjManager::myParticle)
        .field("myID", &ObjManager::myID)
        .field("myGroup", &ObjManager::myGroup)
        .field("rewardPrice", &ObjManager::rewardPrice)
        .field("isDragable", &ObjManager::isDragable)
        .field("myParts", &ObjManager::myParts)
        .field("myStartPos", &ObjManager::myStartPos);
}

void ObjManager::start() {
    // Overwrites whatever value the scene data gave the field. The position is relative to the
    // parent and is taken once, so later moves do not change it.
    myStartPos = transform().localPosition();
}
