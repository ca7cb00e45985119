/*
 * Checks the notification handler, its builder and factories, and the two components built on
 * them. The handler is tested between two recording services: calls going down are kept as text,
 * and events coming up are raised by the test itself. The preference store is the state they
 * share, holding the on/off setting under one key and the mark for an already scheduled reminder
 * under another. Building a handler already passes the stored setting to both services, so tests
 * that compare later calls clear the journals first. Component tests run a frame after adding a
 * component, so that its start has happened before they look.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "framework/components/NotificationComponents.h"
#include "framework/notifications/Notifications.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "support/Doubles.h"

using namespace Velmora::Notifications::Api;

namespace {

// Plays the platform's local service. The two event lists are open so that a test can raise them
// as the platform would. GetEnabledState is fixed at true, so when the handler answers false, that
// answer cannot have come from here.
struct RecordingLocal : ILocalNotification, fwtest::Journal {
    NotificationEventList clicked, received;
    NotificationEvent& OnNotificationClickedEvent() override { return clicked; }
    NotificationEvent& OnNotificationReceivedEvent() override { return received; }
    bool GetEnabledState() override { return true; }
    void SetEnabledState(bool on) override {
        calls.push_back(std::string("local SetEnabledState ") + (on ? "1" : "0"));
    }
    void CancelNotification(const std::string& id) override { calls.push_back("CancelNotification " + id); }
    void CancelAllNotifications() override { calls.push_back("CancelAllNotifications"); }
    void PostLocalNotification(std::shared_ptr<Notification> n) override {
        calls.push_back("Post " + n->Title);
    }
    void ScheduleNotification(DateTime, std::shared_ptr<Notification> n) override {
        calls.push_back("Schedule " + n->Title);
    }
    void ScheduleRepeatingNotification(DateTime, NotificationRepeatInterval i,
                                       std::shared_ptr<Notification> n) override {
        // The interval is written as its enum number; a daily repeat of a notification titled T
        // reads "Repeat T 3".
        calls.push_back("Repeat " + n->Title + " " + std::to_string(static_cast<int>(i)));
    }
};

// Adds the registration event, which carries a device token and an error text, to the same pattern
// as the local double. The register and unregister calls leave no trace in the journal, so it
// cannot tell whether they were made.
struct RecordingRemote : IRemoteNotification, fwtest::Journal {
    RegisterEventList registered;
    NotificationEventList clicked, received;
    RegisterEvent& OnFinishedRegister() override { return registered; }
    NotificationEvent& OnNotificationClickedEvent() override { return clicked; }
    NotificationEvent& OnNotificationReceivedEvent() override { return received; }
    bool GetEnabledState() override { return true; }
    void SetEnabledState(bool on) override {
        calls.push_back(std::string("remote SetEnabledState ") + (on ? "1" : "0"));
    }
    void RegisterForRemoteNotifications() override {}
    void UnRegisterForRemoteNotifiations() override {}
};

struct NotificationTest : ::testing::Test {
    tl::Engine engine;  // its preference store starts empty, in memory
    std::shared_ptr<RecordingLocal> local = std::make_shared<RecordingLocal>();
    std::shared_ptr<RecordingRemote> remote = std::make_shared<RecordingRemote>();
    // Puts the local calls in front of the remote ones. The result fixes the order within each
    // service, but says nothing about which service was called first.
    std::vector<std::string> both() {
        std::vector<std::string> all = local->calls;
        all.insert(all.end(), remote->calls.begin(), remote->calls.end());
        return all;
    }
};

// With no stored value the setting counts as on, and the handler tells both services so while it
// is being built.
TEST_F(NotificationTest, FreshStoreMeansEnabledAndIsPassedToBothServices) {
    NotificationHandler handler(local, remote);
    EXPECT_TRUE(handler.GetEnabledState());
    EXPECT_EQ(both(), (std::vector<std::string>{"local SetEnabledState 1", "remote SetEnabledState 1"}));
    EXPECT_FALSE(tl::prefs().hasKey("Notification_Manager_Enabled"));  // reading stores nothing
}

TEST_F(NotificationTest, SwitchingOffIsStoredAndReachesLaterHandlers) {
    {
        NotificationHandler handler(local, remote);
        // Drops the calls made by the constructor, so that what follows comes from SetEnabledState
        // alone.
        local->calls.clear();
        remote->calls.clear();
        handler.SetEnabledState(false);
        // The fallback of -1 tells a stored 0 apart from a key that was never written.
        EXPECT_EQ(tl::prefs().getInt("Notification_Manager_Enabled", -1), 0);
        EXPECT_EQ(both(), (std::vector<std::string>{"local SetEnabledState 0", "remote SetEnabledState 0"}));
        EXPECT_FALSE(handler.GetEnabledState());
    }
    local->calls.clear();
    remote->calls.clear();
    // The first handler is gone by now and both doubles always report true, so the 0 passed on
    // here can only come from the preference store.
    NotificationHandler later(local, remote);
    EXPECT_EQ(both(), (std::vector<std::string>{"local SetEnabledState 0", "remote SetEnabledState 0"}));
    later.SetEnabledState(true);
    EXPECT_EQ(tl::prefs().getInt("Notification_Manager_Enabled", -1), 1);
}

// The handler itself writes 0 or 1. The value 7 shows that reading tests for not zero, and not for
// equality with 1.
TEST_F(NotificationTest, AnyNonZeroStoredValueMeansEnabled) {
    tl::prefs().setInt("Notification_Manager_Enabled", 7);
    NotificationHandler handler(local, remote);
    EXPECT_TRUE(handler.GetEnabledState());
}

// The on/off setting is passed to the services but does not filter calls in the handler. Whether a
// notification appears while switched off is left to the service that receives it.
TEST_F(NotificationTest, PostingAndSchedulingReachTheLocalServiceEvenWhenSwitchedOff) {
    NotificationHandler handler(local, remote);
    handler.SetEnabledState(false);
    // Without this the journal would begin with the two SetEnabledState entries from building the
    // handler and from switching it off.
    local->calls.clear();
    auto n = handler.CreateNotification()->SetTitle("T").SetText("x").Build();
    handler.PostLocalNotification(n);
    handler.ScheduleNotification(std::chrono::system_clock::now(), n);
    handler.ScheduleRepeatingNotification(std::chrono::system_clock::now(), NotificationRepeatInterval::DAY,
                                          n);
    handler.CancelNotification("7");
    handler.CancelAllNotifications();
    EXPECT_EQ(local->calls, (std::vector<std::string>{"Post T", "Schedule T", "Repeat T 3",
                                                      "CancelNotification 7", "CancelAllNotifications"}));
}

// The handler subscribes to five events in all: clicked and received on each service, and the
// registration result on the remote one. Its lifetime ends with the inner block, before the counts
// are read.
TEST_F(NotificationTest, ServiceEventsAreLoggedAndHandlersLeaveWithTheHandler) {
    tl::LogCapture log;
    Notification n;
    n.Title = "Hello";
    n.Text = "there";
    {
        NotificationHandler handler(local, remote);
        local->clicked.raise(n);
        local->received.raise(n);
        remote->clicked.raise(n);
        remote->received.raise(n);
        remote->registered.raise("tok", "none");
    }
    // Clicks and local events are logged with this same text, so two services with two events each
    // give 4 lines.
    EXPECT_EQ(log.count("OnRemoteNotificationReceivedEvent - Notification : Hello there"), 4);
    EXPECT_EQ(log.count("OnRemoteNotificationReceivedEvent - devicetoken : tok || error : none"), 1);
    // The counts are unsigned, so a sum of zero means that each list is empty. A subscription left
    // behind would call into a destroyed handler at the next raise.
    EXPECT_EQ(local->clicked.subscriberCount() + local->received.subscriberCount() +
                  remote->clicked.subscriberCount() + remote->received.subscriberCount() +
                  remote->registered.subscriberCount(),
              0u);
}

// The null services keep real subscriber lists, 2 for the local and 3 for the remote one, so a
// handler can attach and detach as usual. They report off whatever they are told, while the
// handler answers from its own setting and stays on.
TEST_F(NotificationTest, NullServicesKeepSubscribersAndReportSwitchedOff) {
    auto nullLocal = std::make_shared<NullLocalNotificationService>();
    auto nullRemote = std::make_shared<NullRemoteNotificationService>();
    {
        NotificationHandler handler(nullLocal, nullRemote);
        EXPECT_EQ(nullLocal->subscriberCount(), 2u);
        EXPECT_EQ(nullRemote->subscriberCount(), 3u);
        handler.SetEnabledState(true);
        EXPECT_FALSE(nullLocal->GetEnabledState());
        EXPECT_FALSE(nullRemote->GetEnabledState());
        EXPECT_TRUE(handler.GetEnabledState());
    }
    EXPECT_EQ(nullLocal->subscriberCount() + nullRemote->subscriberCount(), 0u);
}

TEST(NotificationBuilder, BuildsOneNotificationAndRejectsDuplicateKeys) {
    NotificationBuilder b;
    // The builder works on a single notification and hands out that same object at each Build.
    // Titles, texts and data added afterwards therefore show up in a pointer taken earlier.
    auto n = b.Build();
    // User data is optional and stays absent until the first pair is added, so readers have to
    // test for it before looking up a key.
    EXPECT_FALSE(n->UserData.has_value());
    b.SetTitle("A").SetText("B").AddUserData("k", "v");
    EXPECT_EQ(b.Build(), n);
    EXPECT_EQ(n->Title, "A");
    EXPECT_EQ(n->Text, "B");
    ASSERT_TRUE(n->UserData.has_value());
    EXPECT_EQ(n->UserData->at("k"), "v");
    try {
        b.AddUserData("k", "w");
        // Reached only if the duplicate key was accepted. FAIL records the failure and returns
        // from the test.
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "duplicate key : k");
    }
    // The refused pair must not have overwritten the first value.
    EXPECT_EQ(n->UserData->at("k"), "v");
}

// Each factory registers just its null service, and "default" leads to it.
TEST(NotificationFactories, DefaultGivesTheNullServices) {
    LocalNotificationFactory local;
    RemoteNotificationFactory remote;
    EXPECT_EQ(local.Types().keys(), (std::vector<std::string>{"nulllocalnotificationservice"}));
    EXPECT_EQ(remote.Types().keys(), (std::vector<std::string>{"nullremotenotificationservice"}));
    EXPECT_NE(local.GetService("default").as<NullLocalNotificationService>(), nullptr);
    EXPECT_NE(remote.GetService("default").as<NullRemoteNotificationService>(), nullptr);
}

// A bridge whose notifications can be watched.
class WatchedBridge : public NotificationBridgeBase {
  public:
    // Counts calls made from inside the base class as well, because CreateNotification is virtual.
    // This is how a test can tell that the bridge made its reminder at start.
    int created = 0;
    std::shared_ptr<Notification> CreateNotification(const NotificationSetup* setup) override {
        ++created;
        // The base still does the real work, so counting does not change what the bridge goes on
        // to schedule.
        return NotificationBridgeBase::CreateNotification(setup);
    }
    using NotificationBridgeBase::_notificationHandler;
};

// Three bridges start one after another on the same engine. The first finds no mark, creates the
// reminder and stores 1; the second finds the mark and creates nothing; the third starts after the
// store was cleared and creates one again.
TEST(NotificationBridge, SchedulesTheReminderOncePerPreferenceStore) {
    fwtest::SceneEngine s({"Start"});
    auto& first = s.engine.createObject("Bridge").addComponent<WatchedBridge>();
    s.engine.runFrames(1);
    EXPECT_EQ(first.created, 1);
    EXPECT_EQ(tl::prefs().getInt("FIRST_LAUNCHED_KEY", -1), 1);
    EXPECT_TRUE(first.FirstNotificationLaunched());
    // The object is kept across scene changes. The second bridge is checked for this too, since it
    // must hold even when no reminder is scheduled.
    EXPECT_TRUE(first.object().isPersistent());
    // Nobody gave the bridge a handler; it took the shared one from the manager.
    EXPECT_TRUE(first._notificationHandler == Velmora::VelmoraManager::NotificationHandler());

    auto& second = s.engine.createObject("Bridge 2").addComponent<WatchedBridge>();
    s.engine.runFrames(1);
    EXPECT_EQ(second.created, 0);
    EXPECT_TRUE(second.object().isPersistent());

    tl::prefs().deleteAll();  // a cleared store schedules it again
    auto& third = s.engine.createObject("Bridge 3").addComponent<WatchedBridge>();
    s.engine.runFrames(1);
    EXPECT_EQ(third.created, 1);
}

TEST(NotificationBridge, CreateNotificationCopiesTitleAndTextOnly) {
    fwtest::SceneEngine s({"Start"});
    // Marks the reminder as already scheduled, so that starting the bridge makes none and the test
    // deals only with the notifications it asks for.
    tl::prefs().setInt("FIRST_LAUNCHED_KEY", 1);
    auto& bridge = s.engine.createObject("Bridge").addComponent<WatchedBridge>();
    s.engine.runFrames(1);
    // A null setup is accepted and gives a null notification, so callers need to check the result.
    EXPECT_EQ(bridge.CreateNotification(nullptr), nullptr);
    NotificationSetup setup{"Title", "Text", "Ticker", NotificationRepeatInterval::HOUR};
    auto n = bridge.CreateNotification(&setup);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->Title, "Title");
    EXPECT_EQ(n->Text, "Text");
    // The ticker text and the interval do not travel in the notification as extra data; code that
    // needs them has to read the setup.
    EXPECT_FALSE(n->UserData.has_value());
}

// The bridge is built directly, with no engine or scene object, so the values checked first come
// from construction and not from its start.
TEST(NotificationBridge, StartsWithTheDefaultReminderAndResetRestoresIt) {
    NotificationBridgeBase bridge;
    EXPECT_EQ(bridge.RepeatableNotification.Title, "Time to have some fun?");
    EXPECT_EQ(bridge.RepeatableNotification.Text, "Play now!");
    EXPECT_EQ(bridge.RepeatableNotification.AndroidTickerText, "Time to have some fun?");
    EXPECT_EQ(bridge.RepeatableNotification.Interval, NotificationRepeatInterval::WEEK);
    bridge.RepeatableNotification.Title = "Other";
    bridge.RepeatableNotification.Interval = NotificationRepeatInterval::NONE;
    bridge.Reset();
    EXPECT_EQ(bridge.RepeatableNotification.Title, "Time to have some fun?");
    EXPECT_EQ(bridge.RepeatableNotification.Interval, NotificationRepeatInterval::WEEK);
    // Weekly is also the default of a plain setup, so a setup that leaves the interval out repeats
    // every week.
    EXPECT_EQ(NotificationSetup{}.Interval, NotificationRepeatInterval::WEEK);
}

// A reporter whose analytics handler the test gives it before its start.
class WatchedReporter : public NotificationToAnalytics {
  public:
    using NotificationToAnalytics::_analyticsHandler;
};

// Both reporters write to the same journal. The single entry after the first frame shows that the
// one with debug switched on reported at start and the other stayed silent.
TEST(NotificationToAnalytics, DebugReportsALocalLaunchAtStart) {
    fwtest::SceneEngine s({"Start"});
    auto analytics = std::make_shared<fwtest::RecordingAnalyticsHandler>();
    // The function given to addComponent fills in the handler before the first frame, so start
    // already finds it.
    s.engine.createObject("Quiet").addComponent<WatchedReporter>(
        [&](WatchedReporter& r) { r._analyticsHandler = analytics; });
    auto& loud = s.engine.createObject("Loud").addComponent<WatchedReporter>([&](WatchedReporter& r) {
        r._analyticsHandler = analytics;
        r._debug = true;
    });
    s.engine.runFrames(1);
    EXPECT_EQ(analytics->calls,
              (std::vector<std::string>{"LogEvent Launched With Notification|Local|<none>|0"}));
    // A direct call reports whatever the debug flag says; here it adds the remote variant of the
    // entry.
    loud.LaunchedWithRemote();
    EXPECT_EQ(analytics->calls.back(), "LogEvent Launched With Notification|Remote|<none>|0");
}

// No frame is run, so start cannot have filled in the handler. The reference is empty after the
// component is added, and the first report fetches it from the manager.
TEST(NotificationToAnalytics, TakesTheSharedHandlerOnFirstUse) {
    fwtest::SceneEngine s({"Start"});
    auto& r = s.engine.createObject("R").addComponent<WatchedReporter>();
    EXPECT_FALSE(r._analyticsHandler);
    r.LaunchedWithLocal();
    EXPECT_TRUE(r._analyticsHandler == Velmora::VelmoraManager::AnalyticsHandler());
}

}  // namespace
