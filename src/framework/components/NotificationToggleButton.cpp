/*
 * Forwards a toggle's changes to the notification handler as its enabled state.
 */
#include "framework/components/NotificationToggleButton.h"

#include "framework/bootstrap/VelmoraManager.h"

namespace Velmora::Notifications::UI {

void NotificationToggleButton::describe(tl::ClassInfo<NotificationToggleButton>& c) {
    c.base<Velmora::UI::Api::ToggleBase>();
}

void NotificationToggleButton::onEnable() {
    // The handler must be in place before the base class starts listening, because OnValueChanged
    // uses it directly.
    if (!_notificationsHandler) _notificationsHandler = Velmora::VelmoraManager::NotificationHandler();
    ToggleBase::onEnable();
}

void NotificationToggleButton::OnValueChanged(bool isEnabled) {
    _notificationsHandler->SetEnabledState(isEnabled);
}

}  // namespace Velmora::Notifications::UI
