#pragma once
// NotificationToggleButton: a toggle that switches notifications on or off through the shared
// notification handler (taken from VelmoraManager when the component is enabled).
#include "framework/common/ServiceRef.h"
#include "framework/notifications/Notifications.h"
#include "framework/ui/UIComponents.h"

namespace Velmora::Notifications::UI {

class NotificationToggleButton : public Velmora::UI::Api::ToggleBase {
    TL_COMPONENT(NotificationToggleButton);

  public:
    /// Takes the notification handler when it has none yet, then listens to the toggle.
    void onEnable() override;

  protected:
    /// Passes the toggle's state to the notification handler.
    void OnValueChanged(bool isEnabled) override;

  private:
    Common::Api::ServiceRef<Api::INotificationHandler> _notificationsHandler;
};

}  // namespace Velmora::Notifications::UI
