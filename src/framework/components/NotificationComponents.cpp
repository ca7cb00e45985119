/*
 * Schedules a repeating reminder and turns notification launches into analytics events. The bridge
 * checks a stored flag at its start, and only when it is clear builds a notification from its
 * setup, hands it to the notification handler and sets the flag. The analytics component works
 * separately: its launch methods differ only in the action text they pass to one sending method.
 */
#include "framework/components/NotificationComponents.h"

#include <chrono>

#include "framework/bootstrap/VelmoraManager.h"
#include "platform/prefs/Prefs.h"

namespace Velmora::Notifications::Api {

// ---- NotificationBridgeBase ----

void NotificationBridgeBase::describe(tl::ClassInfo<NotificationBridgeBase>& c) {
    c.field("RepeatableNotification", &NotificationBridgeBase::RepeatableNotification)
        .field("OnLaunchedWithLocalNotification", &NotificationBridgeBase::OnLaunchedWithLocalNotification)
        .field("OnLaunchedWithRemoteNotification", &NotificationBridgeBase::OnLaunchedWithRemoteNotification);
    c.method("Reset", &NotificationBridgeBase::Reset);
}

bool NotificationBridgeBase::FirstNotificationLaunched() const {
    // A missing key reads as 0, so a fresh preference store counts as not yet scheduled.
    return tl::prefs().getInt(FirstLaunchedKey, 0) != 0;
}

void NotificationBridgeBase::FirstNotificationLaunched(bool value) {
    tl::prefs().setInt(FirstLaunchedKey, value ? 1 : 0);
}

void NotificationBridgeBase::start() {
    _notificationHandler = VelmoraManager::NotificationHandler();
    engine().dontDestroyOnLoad(object());
    if (FirstNotificationLaunched()) return;
    // The first reminder is due 72 hours from now; later ones follow at the setup's interval, a
    // week by default.
    const DateTime date = std::chrono::system_clock::now() + std::chrono::days(3);
    std::shared_ptr<Notification> notification = CreateNotification(&RepeatableNotification);
    _notificationHandler->ScheduleRepeatingNotification(date, RepeatableNotification.Interval, notification);
    // Written after scheduling, so if that throws, the flag stays clear and the next start tries
    // again.
    FirstNotificationLaunched(true);
}

std::shared_ptr<Notification> NotificationBridgeBase::CreateNotification(const NotificationSetup* setup) {
    if (!setup) return nullptr;
    // Needs the handler that start() takes. Only title and text are copied here; the interval is
    // passed separately when scheduling.
    std::shared_ptr<Notification> notification = _notificationHandler->CreateNotification()->Build();
    notification->Title = setup->Title;
    notification->Text = setup->Text;
    return notification;
}

void NotificationBridgeBase::Reset() {
    // Starts from an empty setup so that fields not named below lose earlier values too.
    RepeatableNotification = NotificationSetup{};
    RepeatableNotification.Title = DefaultTitle;
    RepeatableNotification.Text = DefaultText;
    RepeatableNotification.AndroidTickerText = DefaultTitle;
    RepeatableNotification.Interval = NotificationRepeatInterval::WEEK;
}

// ---- NotificationToAnalytics ----

void NotificationToAnalytics::describe(tl::ClassInfo<NotificationToAnalytics>& c) {
    c.field("_debug", &NotificationToAnalytics::_debug);
    c.method("LaunchedWithLocal", &NotificationToAnalytics::LaunchedWithLocal)
        .method("LaunchedWithRemote", &NotificationToAnalytics::LaunchedWithRemote);
}

void NotificationToAnalytics::start() {
    if (_debug) SendEventHit(Local);
}

void NotificationToAnalytics::LaunchedWithLocal() {
    SendEventHit(Local);
}
void NotificationToAnalytics::LaunchedWithRemote() {
    SendEventHit(Remote);
}

void NotificationToAnalytics::SendEventHit(const std::string& action) {
    // Fetched on demand, so the launch methods do not depend on start() having run.
    if (!_analyticsHandler) _analyticsHandler = VelmoraManager::AnalyticsHandler();
    _analyticsHandler->LogEvent(Category, action, std::nullopt, 0);
}

}  // namespace Velmora::Notifications::Api
