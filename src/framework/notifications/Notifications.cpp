/*
 * Puts one handler in front of a local and a remote notification service and keeps the on/off
 * setting in the preference store. Construction reads that setting, passes it to both services and
 * then subscribes log handlers to their events; destruction takes the handlers off again. Posting,
 * scheduling and cancelling go straight to the local service, with content usually put together by
 * NotificationBuilder. The remote service receives only the setting and the subscriptions from
 * here.
 */
#include "framework/notifications/Notifications.h"

#include <stdexcept>

#include "platform/prefs/Prefs.h"

namespace Velmora::Notifications::Api {

using Common::Api::ClassEntry;

// ---- NotificationBuilder ----

NotificationBuilder& NotificationBuilder::SetTitle(const std::string& title) {
    // Writes into the object that Build hands out, so a setter called after Build also changes the
    // notification a caller already holds.
    _notification->Title = title;
    return *this;
}

NotificationBuilder& NotificationBuilder::SetText(const std::string& text) {
    _notification->Text = text;
    return *this;
}

NotificationBuilder& NotificationBuilder::AddUserData(const std::string& key, const std::string& value) {
    // UserData stays unset until the first pair arrives, which lets a reader tell "no data" from a
    // map with entries.
    if (!_notification->UserData) _notification->UserData.emplace();
    // The map's emplace does not overwrite. After the pair ("id", "1"), adding ("id", "2") throws
    // and the stored value stays "1"; the builder can still be used.
    if (!_notification->UserData->emplace(key, value).second)
        throw std::invalid_argument("duplicate key : " + key);
    return *this;
}

// ---- NotificationHandler ----

namespace {
// Joins title and text with one space for the four click and receive handlers below: title "Hi"
// and text "there" end the line with "Hi there".
void logNotification(const Notification& n) {
    tl::log("OnRemoteNotificationReceivedEvent - Notification : " + n.Title + " " + n.Text);
}
}  // namespace

NotificationHandler::NotificationHandler(ServiceRef<ILocalNotification> localNotification,
                                         ServiceRef<IRemoteNotification> remoteNotification)
    : _localNotificationService(std::move(localNotification)),
      _remoteNotificationService(std::move(remoteNotification)) {
    // The setting goes out before the subscriptions are made, so an event that a service raises
    // while it is being switched does not reach the log handlers. From here on the members are
    // used, because the constructor's parameters have been moved from.
    const bool enabled = IsEnabled();
    _localNotificationService->SetEnabledState(enabled);
    _remoteNotificationService->SetEnabledState(enabled);

    if (IRemoteNotification* remote = _remoteNotificationService.get()) {
        // The callback captures this, so the returned listener is kept: the destructor needs it to
        // unsubscribe before the handler's memory goes away.
        remoteRegistered_ = remote->OnFinishedRegister().subscribe(
            [this](const std::string& token, const std::string& error) {
                OnRemoteFinishedRegister(token, error);
            });
        remoteClicked_ = remote->OnNotificationClickedEvent().subscribe(
            [this](const Notification& n) { OnRemoteNotificationClickedEvent(n); });
        remoteReceived_ = remote->OnNotificationReceivedEvent().subscribe(
            [this](const Notification& n) { OnRemoteNotificationReceivedEvent(n); });
    }
    if (ILocalNotification* local = _localNotificationService.get()) {
        // A static member needs no captured object, so its address is enough; its listener is
        // still kept and removed in the destructor.
        localClicked_ = local->OnNotificationClickedEvent().subscribe(
            &NotificationHandler::OnLocalNotificationClickedEvent);
        localReceived_ = local->OnNotificationReceivedEvent().subscribe(
            [this](const Notification& n) { OnLocalNotificationReceivedEvent(n); });
    }
}

// The services may be shared and outlive this handler, and callbacks left behind would then run on
// a destroyed object. Each reference is read again here, because one that only watches its target
// reads as empty once the target is gone. A new subscription in the constructor needs its
// counterpart here.
NotificationHandler::~NotificationHandler() {
    if (IRemoteNotification* remote = _remoteNotificationService.get()) {
        remote->OnFinishedRegister().unsubscribe(remoteRegistered_);
        remote->OnNotificationClickedEvent().unsubscribe(remoteClicked_);
        remote->OnNotificationReceivedEvent().unsubscribe(remoteReceived_);
    }
    if (ILocalNotification* local = _localNotificationService.get()) {
        local->OnNotificationClickedEvent().unsubscribe(localClicked_);
        local->OnNotificationReceivedEvent().unsubscribe(localReceived_);
    }
}

bool NotificationHandler::IsEnabled() const {
    // An absent key gives _defaultEnabledState, 1, and so true. Only 0 reads as off; a stored 2
    // would also count as on.
    return tl::prefs().getInt(_isEnabledPrefKey, _defaultEnabledState) != 0;
}
void NotificationHandler::IsEnabled(bool value) {
    tl::prefs().setInt(_isEnabledPrefKey, value ? 1 : 0);
}

void NotificationHandler::SetEnabledState(bool isEnabled) {
    // The store is written first, so a service that asks GetEnabledState during the calls below
    // already sees the new value.
    IsEnabled(isEnabled);
    _localNotificationService->SetEnabledState(isEnabled);
    _remoteNotificationService->SetEnabledState(isEnabled);
}

bool NotificationHandler::GetEnabledState() {
    // The answer comes from the store and not from the services: with the null services, which
    // both report false, it is still true while the stored value is 1.
    return IsEnabled();
}

// Every call gives a new builder with its own Notification, so two notifications under
// construction share nothing.
std::shared_ptr<NotificationBuilder> NotificationHandler::CreateNotification() {
    return std::make_shared<NotificationBuilder>();
}

// Only the pointer moves on, not a copy of the content, so the service works with the same object
// that the caller's builder may still change. A null pointer is forwarded unchecked.
void NotificationHandler::PostLocalNotification(std::shared_ptr<Notification> notification) {
    _localNotificationService->PostLocalNotification(std::move(notification));
}
void NotificationHandler::ScheduleNotification(DateTime dateTime,
                                               std::shared_ptr<Notification> notification) {
    // The time is not compared with the clock here; a moment in the past reaches the service as
    // given.
    _localNotificationService->ScheduleNotification(dateTime, std::move(notification));
}
void NotificationHandler::ScheduleRepeatingNotification(DateTime dateTime,
                                                        NotificationRepeatInterval interval,
                                                        std::shared_ptr<Notification> notification) {
    // The interval is forwarded unchanged, NONE included, so what it means for repetition is up to
    // the service.
    _localNotificationService->ScheduleRepeatingNotification(dateTime, interval, std::move(notification));
}
void NotificationHandler::CancelNotification(const std::string& notificationID) {
    _localNotificationService->CancelNotification(notificationID);
}
void NotificationHandler::CancelAllNotifications() {
    _localNotificationService->CancelAllNotifications();
}

void NotificationHandler::OnLocalNotificationClickedEvent(const Notification& notification) {
    logNotification(notification);
}
void NotificationHandler::OnLocalNotificationReceivedEvent(const Notification& notification) {
    logNotification(notification);
}
void NotificationHandler::OnRemoteNotificationClickedEvent(const Notification& notification) {
    logNotification(notification);
}
void NotificationHandler::OnRemoteNotificationReceivedEvent(const Notification& notification) {
    logNotification(notification);
}
void NotificationHandler::OnRemoteFinishedRegister(const std::string& deviceToken, const std::string& error) {
    tl::log("OnRemoteNotificationReceivedEvent - devicetoken : " + deviceToken + " || error : " + error);
}

// ---- registration lists and factories ----

std::vector<ClassEntry<ILocalNotification>> localNotificationClasses() {
    // A further local service becomes known to LocalNotificationFactory through an entry in this
    // list.
    return {ClassEntry<ILocalNotification>::of<NullLocalNotificationService>()};
}

std::vector<ClassEntry<IRemoteNotification>> remoteNotificationClasses() {
    return {ClassEntry<IRemoteNotification>::of<NullRemoteNotificationService>()};
}

// The base gets the list first and _null is filled afterwards, so GetNullIdentifier would return
// an empty string before the body has run.
LocalNotificationFactory::LocalNotificationFactory() : DefaultFactoryBase(localNotificationClasses()) {
    _null = Common::Api::identifierOf<NullLocalNotificationService>();
}

RemoteNotificationFactory::RemoteNotificationFactory() : DefaultFactoryBase(remoteNotificationClasses()) {
    _null = Common::Api::identifierOf<NullRemoteNotificationService>();
}

// ---- NotificationSetup ----

void NotificationSetup::describe(tl::ClassInfo<NotificationSetup>& c) {
    // Ties each member to a text name. A field added to NotificationSetup needs its own entry here
    // to be part of the description, and renaming a member leaves its text name as it was.
    c.field("Title", &NotificationSetup::Title)
        .field("Text", &NotificationSetup::Text)
        .field("AndroidTickerText", &NotificationSetup::AndroidTickerText)
        .field("Interval", &NotificationSetup::Interval);
}

}  // namespace Velmora::Notifications::Api
