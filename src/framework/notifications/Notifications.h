#pragma once
// Notifications: one handler in front of a local and a remote notification service.
//   Notification, NotificationSetup, NotificationRepeatInterval, NotificationBuilder
//   INotificationService, ILocalNotification, IRemoteNotification, INotificationHandler
//   NotificationHandler            keeps the on/off setting under "Notification_Manager_Enabled"
//                                  (1 when absent) and passes it to both services
//   NullLocalNotificationService, NullRemoteNotificationService   accept everything, do nothing
//   LocalNotificationFactory, RemoteNotificationFactory           registries of the null services
// The scene components over the handler (NotificationBridgeBase, NotificationToAnalytics,
// NotificationToggleButton) are in framework/components/, above the bootstrap.
// Dates are instants of the system clock. Preferences are those of the running engine.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/common/Event.h"
#include "framework/common/Factory.h"
#include "framework/common/ServiceRef.h"
#include "platform/core/Core.h"

namespace Velmora::Notifications::Api {

using Common::Api::ServiceRef;
/// A point in time for scheduled notifications.
using DateTime = std::chrono::system_clock::time_point;

/// How often a scheduled notification repeats.
enum class NotificationRepeatInterval : std::int32_t {
    NONE = 0,
    MINUTE = 1,
    HOUR = 2,
    DAY = 3,
    WEEK = 4,
    MONTH = 5,
    YEAR = 6
};

/// A notification's content.
class Notification {
  public:
    std::string Title;
    std::string Text;
    /// Extra key-value data; none until the first AddUserData.
    std::optional<std::map<std::string, std::string>> UserData;
};

/// A notification template whose values are set in the scene.
struct NotificationSetup {
    TL_STRUCT(NotificationSetup);

  public:
    std::string Title;
    std::string Text;
    std::string AndroidTickerText;
    NotificationRepeatInterval Interval = NotificationRepeatInterval::WEEK;
};

/// Builds one notification; every setter returns the builder.
class NotificationBuilder {
  public:
    NotificationBuilder() : _notification(std::make_shared<Notification>()) {}
    virtual ~NotificationBuilder() = default;
    NotificationBuilder& SetTitle(const std::string& title);
    NotificationBuilder& SetText(const std::string& text);
    /// Adds a pair; a key already present gives std::invalid_argument("duplicate key : <key>").
    NotificationBuilder& AddUserData(const std::string& key, const std::string& value);
    /// The builder's notification (the same object on every call).
    std::shared_ptr<Notification> Build() { return _notification; }

  protected:
    std::shared_ptr<Notification> _notification;
};

/// An event about a notification.
using NotificationEvent = Common::Api::IEvent<const Notification&>;
using NotificationEventList = Common::Api::Event<const Notification&>;
/// Remote registration finished: device token, error.
using RegisterEvent = Common::Api::IEvent<const std::string&, const std::string&>;
using RegisterEventList = Common::Api::Event<const std::string&, const std::string&>;

class INotificationService {
  public:
    virtual ~INotificationService() = default;
    virtual NotificationEvent& OnNotificationClickedEvent() = 0;
    virtual NotificationEvent& OnNotificationReceivedEvent() = 0;
    virtual bool GetEnabledState() = 0;
    virtual void SetEnabledState(bool isEnabled) = 0;
};

class ILocalNotification : public virtual INotificationService {
  public:
    virtual void CancelNotification(const std::string& notificationID) = 0;
    virtual void CancelAllNotifications() = 0;
    virtual void PostLocalNotification(std::shared_ptr<Notification> notification) = 0;
    virtual void ScheduleNotification(DateTime dateTime, std::shared_ptr<Notification> notification) = 0;
    virtual void ScheduleRepeatingNotification(DateTime dateTime, NotificationRepeatInterval interval,
                                               std::shared_ptr<Notification> notification) = 0;
};

class IRemoteNotification : public virtual INotificationService {
  public:
    virtual RegisterEvent& OnFinishedRegister() = 0;
    virtual void RegisterForRemoteNotifications() = 0;
    virtual void UnRegisterForRemoteNotifiations() = 0;
};

class INotificationHandler {
  public:
    virtual ~INotificationHandler() = default;
    virtual void SetEnabledState(bool isEnabled) = 0;
    virtual bool GetEnabledState() = 0;
    virtual std::shared_ptr<NotificationBuilder> CreateNotification() = 0;
    virtual void PostLocalNotification(std::shared_ptr<Notification> notification) = 0;
    virtual void ScheduleNotification(DateTime dateTime, std::shared_ptr<Notification> notification) = 0;
    virtual void ScheduleRepeatingNotification(DateTime dateTime, NotificationRepeatInterval interval,
                                               std::shared_ptr<Notification> notification) = 0;
    virtual void CancelNotification(const std::string& notificationID) = 0;
    virtual void CancelAllNotifications() = 0;
};

/// The framework's notification handler. The on/off setting lives only in the preference store;
/// it reaches the services through their SetEnabledState and does not gate posting or scheduling.
class NotificationHandler : public INotificationHandler {
  public:
    /// Preference key of the on/off setting.
    static constexpr const char* _isEnabledPrefKey = "Notification_Manager_Enabled";
    /// Setting assumed when the key is absent.
    static constexpr int _defaultEnabledState = 1;

    /// Passes the stored setting to both services, then subscribes its log handlers to them.
    NotificationHandler(ServiceRef<ILocalNotification> localNotification,
                        ServiceRef<IRemoteNotification> remoteNotification);
    /// Removes its handlers from the services.
    ~NotificationHandler() override;
    NotificationHandler(const NotificationHandler&) = delete;
    NotificationHandler& operator=(const NotificationHandler&) = delete;

    /// Stores 1 or 0, then tells the local and then the remote service.
    void SetEnabledState(bool isEnabled) override;
    /// The stored setting (true when absent).
    bool GetEnabledState() override;
    std::shared_ptr<NotificationBuilder> CreateNotification() override;
    void PostLocalNotification(std::shared_ptr<Notification> notification) override;
    void ScheduleNotification(DateTime dateTime, std::shared_ptr<Notification> notification) override;
    void ScheduleRepeatingNotification(DateTime dateTime, NotificationRepeatInterval interval,
                                       std::shared_ptr<Notification> notification) override;
    void CancelNotification(const std::string& notificationID) override;
    void CancelAllNotifications() override;

  private:
    bool IsEnabled() const;
    void IsEnabled(bool value);

    static void OnLocalNotificationClickedEvent(const Notification& notification);
    void OnLocalNotificationReceivedEvent(const Notification& notification);
    void OnRemoteNotificationClickedEvent(const Notification& notification);
    void OnRemoteNotificationReceivedEvent(const Notification& notification);
    void OnRemoteFinishedRegister(const std::string& deviceToken, const std::string& error);

    ServiceRef<ILocalNotification> _localNotificationService;
    ServiceRef<IRemoteNotification> _remoteNotificationService;
    NotificationEvent::Listener localClicked_, localReceived_, remoteClicked_, remoteReceived_;
    RegisterEvent::Listener remoteRegistered_;
};

/// Accepts every call and does nothing; reports notifications as switched off.
class NullLocalNotificationService : public ILocalNotification {
  public:
    NotificationEvent& OnNotificationClickedEvent() override { return _onNotificationClickedEvent; }
    NotificationEvent& OnNotificationReceivedEvent() override { return _onNotificationReceivedEvent; }
    bool GetEnabledState() override { return false; }
    void SetEnabledState(bool) override {}
    void CancelNotification(const std::string&) override {}
    void CancelAllNotifications() override {}
    void PostLocalNotification(std::shared_ptr<Notification>) override {}
    void ScheduleNotification(DateTime, std::shared_ptr<Notification>) override {}
    void ScheduleRepeatingNotification(DateTime, NotificationRepeatInterval,
                                       std::shared_ptr<Notification>) override {}

    /// Number of subscriptions on its two events.
    std::size_t subscriberCount() const {
        return _onNotificationClickedEvent.subscriberCount() + _onNotificationReceivedEvent.subscriberCount();
    }

  private:
    NotificationEventList _onNotificationClickedEvent, _onNotificationReceivedEvent;
};

/// Accepts every call and does nothing; reports notifications as switched off.
class NullRemoteNotificationService : public IRemoteNotification {
  public:
    RegisterEvent& OnFinishedRegister() override { return _onFinishedRegister; }
    NotificationEvent& OnNotificationClickedEvent() override { return _onNotificationClickedEvent; }
    NotificationEvent& OnNotificationReceivedEvent() override { return _onNotificationReceivedEvent; }
    bool GetEnabledState() override { return false; }
    void SetEnabledState(bool) override {}
    void RegisterForRemoteNotifications() override {}
    void UnRegisterForRemoteNotifiations() override {}

    /// Number of subscriptions on its three events.
    std::size_t subscriberCount() const {
        return _onFinishedRegister.subscriberCount() + _onNotificationClickedEvent.subscriberCount() +
               _onNotificationReceivedEvent.subscriberCount();
    }

  private:
    RegisterEventList _onFinishedRegister;
    NotificationEventList _onNotificationClickedEvent, _onNotificationReceivedEvent;
};

/// Every class implementing ILocalNotification, in declaration order.
std::vector<Common::Api::ClassEntry<ILocalNotification>> localNotificationClasses();
/// Every class implementing IRemoteNotification, in declaration order.
std::vector<Common::Api::ClassEntry<IRemoteNotification>> remoteNotificationClasses();

class LocalNotificationFactory : public Common::Impl::DefaultFactoryBase<ILocalNotification> {
  public:
    LocalNotificationFactory();
    /// The identifier of NullLocalNotificationService.
    std::string GetNullIdentifier() const override { return _null; }

  private:
    std::string _null;
};

class RemoteNotificationFactory : public Common::Impl::DefaultFactoryBase<IRemoteNotification> {
  public:
    RemoteNotificationFactory();
    /// The identifier of NullRemoteNotificationService.
    std::string GetNullIdentifier() const override { return _null; }

  private:
    std::string _null;
};

}  // namespace Velmora::Notifications::Api

template <>
struct tl::EnumNames<Velmora::Notifications::Api::NotificationRepeatInterval> {
    static const std::vector<std::pair<std::string, int>>& get() {
        static const std::vector<std::pair<std::string, int>> names{
            {"NONE", 0}, {"MINUTE", 1}, {"HOUR", 2}, {"DAY", 3}, {"WEEK", 4}, {"MONTH", 5}, {"YEAR", 6}};
        return names;
    }
};
