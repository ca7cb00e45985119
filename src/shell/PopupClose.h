#pragma once
// Every popup and dialog can be left: PopupClose on a popup's root closes it on the back key
// (the top-most open popup only, the one opened last), on a tap outside it and on its close or
// "no thanks" buttons (the scene binds those to Close). Closing runs `onClose` when the scene
// bound it (the settings panel's own closing animation, the exit dialog's ClosePanel), else the
// popup simply hides. A back key that closed a popup is used up, so the exit dialog does not
// open on the same press. A popup that closes through its own animation counts as closing for
// kClosingSeconds (longer than the shipped closing animations): a second back key then goes to
// the popup below it, not to this one again; still shown after that, it is open again.
//   PopupClose   Close(), isTopMost(), anyOpen(engine)
#include "platform/core/Core.h"
#include "platform/ui/Pointer.h"

/// Makes its object a popup the child can always leave.
class PopupClose : public tl::Component, public tl::KeyHandler {
    TL_COMPONENT(PopupClose);

  public:
    /// Real seconds a popup counts as closing after Close().
    static constexpr double kClosingSeconds = 0.7;

    /// What closing does; with no binding the object hides itself.
    tl::SceneEvent onClose;

    /// Becomes the top-most open popup.
    void onEnable() override;
    /// Leaves the open popups.
    void onDisable() override;
    /// The back key closes the top-most open popup and uses the key up.
    void onKeyDown(tl::Key key) override;
    /// Closes the popup (once while it counts as closing).
    void Close();
    /// True when this is the open popup opened last (and not already closing).
    bool isTopMost() const;
    /// True while some popup of the engine is shown and not closing (hints wait meanwhile).
    static bool anyOpen(tl::Engine& e);

  private:
    bool closing() const;
    double closedAt_ = -1.0;
};
