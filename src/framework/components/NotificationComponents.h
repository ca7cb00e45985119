#pragma once
// Scene components over the framework's notification handler:
//   NotificationBridgeBase    schedules the repeating reminder once per preference store
//   NotificationToAnalytics   reports launches from a notification to analytics
// Both take their services from VelmoraManager (building the framework on first use).
#include <memory>
#include <string>

#include "framework/analytics/Analytics.h"
#include "framework/common/ServiceRef.h"
#include "framework/notifications/Notifications.h"
#include "platform/core/Core.h"

namespace Velmora::Notifications::Api {

/// Schedules one repeating reminder, three days ahead, the first time it starts on a device
/// (remembered under "FIRST_LAUNCHED_KEY"), and persists across scene loads.
class NotificationBridgeBase : public tl::Component {
    TL_COMPONENT(NotificationBridgeBase);

  public:
    static constexpr const char* FirstLaunchedKey = "FIRST_LAUNCHED_KEY";
    static constexpr const char* DefaultTitle = "Time to have some fun?";
    static constexpr const char* DefaultText = "Play now!";

    NotificationBridgeBase() { Reset(); }

    /// The reminder's text and repeat interval (set in the scene).
    NotificationSetup RepeatableNotification;
    /// Bound in the scene; nothing raises them in this build.
    tl::SceneEvent OnLaunchedWithLocalNotification;
    tl::SceneEvent OnLaunchedWithRemoteNotification;

    /// True once the reminder has been scheduled on this device.
    bool FirstNotificationLaunched() const;
    /// Stores 1 for true, 0 for false.
    void FirstNotificationLaunched(bool value);

    /// Takes the notification handler, persists, and schedules the reminder the first time.
    void start() override;
    /// A notification with the setup's title and text; none when `setup` is none.
    virtual std::shared_ptr<Notification> CreateNotification(const NotificationSetup* setup);
    /// Restores the reminder's default setup (the values a newly placed bridge starts with).
    virtual void Reset();

  protected:
    ServiceRef<INotificationHandler> _notificationHandler;
};

/// Reports to analytics that the app was launched from a notification.
class NotificationToAnalytics : public tl::Component {
    TL_COMPONENT(NotificationToAnalytics);

  public:
    static constexpr const char* Category = "Launched With Notification";
    static constexpr const char* Local = "Local";
    static constexpr const char* Remote = "Remote";

    /// When set, a local launch is reported at scene start.
    bool _debug = false;

    void start() override;
    /// Logs the event "Launched With Notification" / "Local".
    void LaunchedWithLocal();
    /// Logs the event "Launched With Notification" / "Remote".
    void LaunchedWithRemote();

  protected:
    /// The shared analytics handler, taken from VelmoraManager on first use when none is set.
    ServiceRef<Analytics::Api::IAnalyticsHandler> _analyticsHandler;

  private:
    void SendEventHit(const std::string& action);
};

}  // namespace Velmora::Notifications::Api
