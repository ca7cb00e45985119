#pragma once
// The end of an activity whose own components only report that it is done (the salon, the
// cleaning chain, the bird and fish stations, the salad, the juice...). The scene binds the
// activity's completion event to Finish(); the end then shows what it lists and the next button
// of the game mode: NextArr[0] ("STORY": on to the next scene of the story) or NextArr[1]
// ("LEVEL": back to the menu), neither for another mode. GoNext() and GoMenu(), bound to those
// buttons, change scene through the loading screen (the SwitchScene component on the same object).
// The EndPopup prefab is this component with its popup and buttons wired; a scene sets
// `nextScene` and binds its completion to EndPopup's Finish.
//   ActivityEnd   Finish() (once per visit), finished(), GoNext(), GoMenu()
#include <string>
#include <vector>

#include "platform/core/Core.h"

/// One activity's end, shared by every activity that reports completion only.
class ActivityEnd : public tl::Component {
    TL_COMPONENT(ActivityEnd);

  public:
    /// Entry 0: the next button of "STORY" mode; entry 1: that of "LEVEL" mode.
    std::vector<tl::Ref<tl::SceneObject>> NextArr;
    /// Shown with the button (the end popup, a more button...), in order; unset entries skipped
    /// with one line.
    std::vector<tl::Ref<tl::SceneObject>> showOnEnd;
    /// Seconds of game time from Finish() to the end showing (0: at once).
    float delay = 0.0f;
    /// Plays the level-finished sound when the end shows.
    bool playSound = true;
    /// The scene the story goes on to (GoNext).
    std::string nextScene;
    /// Raised when the end shows (after the buttons are up).
    tl::SceneEvent onShown;

    /// Shows the end (after `delay`). Called more than once in a visit, it does nothing again,
    /// so an activity that reports completion twice shows one end.
    void Finish();
    /// True from the first Finish() on.
    bool finished() const { return finished_; }
    /// Loads `nextScene` through the loading screen (one line when it is empty).
    void GoNext();
    /// Loads "Menu" through the loading screen.
    void GoMenu();

  private:
    void ShowEnd();
    bool finished_ = false;
};
