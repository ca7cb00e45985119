#pragma once
// Moving between scenes: the mode buttons, the level menu, direct scene switches, the replay reset
// and the exit dialog of the back key. Every load here replaces the current scene.
//   TreeMenu        setGameMode (bound to the STORY / LEVEL buttons); shows `levelplay` in LEVEL mode
//   MenuManager     a horizontal scroll of entries; LoadLevel(n) loads LevelNames[n] unless it is empty
//   SwitchSceneOld  LoadLevel and its two loading-screen names, all a direct load
//   ReplayManager   clears the story progress (all but the mode) when its scene starts
//   ExitPanel       persistent exit dialog (tag "GameController"): back key opens and closes it
//   ObjManager      passive holder of scene-set references and values
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Core.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"

/// The mode buttons of a scene.
class TreeMenu : public tl::Component {
    TL_COMPONENT(TreeMenu);

  public:
    /// The panel shown when the scene starts in LEVEL mode.
    tl::Ref<tl::SceneObject> levelplay;

    /// Shows `levelplay` when the mode is "LEVEL"; otherwise leaves it as the scene has it.
    void start() override;
    /// Sets CommonManager::IsGameMode to `gameMode` ("STORY" or "LEVEL").
    void setGameMode(const std::string& gameMode);
};

/// The level menu.
class MenuManager : public tl::Component {
    TL_COMPONENT(MenuManager);

  public:
    /// Scene name of each entry; an empty name marks an entry that loads nothing.
    std::vector<std::string> LevelNames;
    /// The menu's horizontal scroll view.
    tl::Ref<tl::ScrollView> scroll;

    /// Scrolls to the horizontal normalized position 0.05.
    void start() override;
    /// Loads LevelNames[n] unless it is empty; an index past the list is one log line.
    void LoadLevel(int n);
};

/// Scene switches bound to buttons; all three load directly (no loading screen, no advert).
class SwitchSceneOld : public tl::Component {
    TL_COMPONENT(SwitchSceneOld);

  public:
    /// Loads the scene named `levelName`.
    void LoadLevel(const std::string& levelName);
    /// The same direct load.
    void LoadLevelWithLoadingScreen(const std::string& levelName);
    /// The same direct load.
    void LoadLevelWithLoadingScreenAndAd(const std::string& levelName);
};

/// Clears the story progress when its scene starts, so that a story can be played again.
class ReplayManager : public tl::Component {
    TL_COMPONENT(ReplayManager);

  public:
    /// Resets the kitchen and hall flags and the playground statics; the game mode stays.
    void start() override;
    /// The reset itself.
    static void ClearStory();
};

/// The exit dialog. The first one created since launch persists; the copies later scenes bring
/// destroy themselves (two objects tagged "GameController").
class ExitPanel : public tl::Component {
    TL_COMPONENT(ExitPanel);

  public:
    /// The dialog, with an Animator holding the states "movein" and "moveout".
    tl::Ref<tl::SceneObject> Panel;
    /// Full-screen blocker shown behind the dialog.
    tl::Ref<tl::SceneObject> BlockPanel;

    /// Survives scene loads; destroys itself when another "GameController" object exists.
    void awake() override;
    /// On the back key: closes the dialog when it is in, else opens it.
    void update() override;
    /// Shows BlockPanel and plays "movein" on Panel.
    void PanelIn();
    /// Clears the open flag, hides BlockPanel and plays "moveout" on Panel.
    void ClosePanel();
    /// Quits the application.
    void ExitApplication();
    /// True while the back key has the dialog open.
    bool panelIn() const { return isPanelIn; }

  private:
    bool isPanelIn = false;
};

/// Holder of references and values for other scene data; fills `myStartPos` at scene start.
class ObjManager : public tl::Component {
    TL_COMPONENT(ObjManager);

  public:
    tl::Ref<tl::SceneObject> obj;
    tl::Ref<tl::Button> btn;
    tl::Ref<tl::Image> myImg;
    tl::Ref<tl::Animator> myAC;
    tl::Ref<tl::ParticleSystem> myParticle;
    int myID = 0;
    tl::Ref<tl::UiGroup> myGroup;
    int rewardPrice = 0;
    bool isDragable = false;
    std::vector<tl::Ref<tl::SceneObject>> myParts;
    /// The object's local position at scene start.
    glm::vec3 myStartPos{0.0f};

    /// Stores the local position in myStartPos.
    void start() override;
};
