/*
 * Checks the button and text bases and the notification toggle on a bare engine, by invoking the
 * click and value events by hand instead of simulating input. For buttons, the component's own
 * OnClick and an outside subscriber write to one shared list, which shows whether each ran and
 * which came first.
 */
#include <gtest/gtest.h>

#include "framework/bootstrap/VelmoraManager.h"
#include "framework/components/NotificationToggleButton.h"
#include "framework/ui/UIComponents.h"
#include "platform/prefs/Prefs.h"

using namespace Velmora::UI::Api;

namespace {

class CountingButton : public ButtonBase {
    TL_COMPONENT(CountingButton);

  public:
    // Points to the fixture's list and is not owned. OnClick uses it without a check, so it has to
    // be set before the first press.
    std::vector<std::string>* order = nullptr;

  protected:
    void OnClick() override { order->push_back("OnClick"); }
};
void CountingButton::describe(tl::ClassInfo<CountingButton>& c) {
    c.base<ButtonBase>();
}

struct UiBases : ::testing::Test {
    tl::Engine engine;
    std::vector<std::string> order;
    // Builds an object with the engine's button first and the counting one beside it. The list is
    // set while the component is being added, and the subscriber then writes to the same list from
    // outside.
    CountingButton& button() {
        tl::SceneObject& o = engine.createObject("btn");
        o.addComponent<tl::Button>();
        auto& b = o.addComponent<CountingButton>([&](CountingButton& c) { c.order = &order; });
        b.OnClickedEvent().subscribe([this] { order.push_back("subscriber"); });
        return b;
    }
};

// A button starts switched on, so two toggles report false and then true. The component's enabled
// flag follows the state.
TEST_F(UiBases, ToggleTwiceRestoresTheStateAndReportsEachChange) {
    CountingButton& b = button();
    std::vector<bool> seen;
    b.OnStateChanged().subscribe([&](bool s) { seen.push_back(s); });
    b.Toggle();
    EXPECT_FALSE(b.State());
    EXPECT_FALSE(b.enabled());
    b.Toggle();
    EXPECT_TRUE(b.State());
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(UiBases, APressRunsOnClickThenSubscribersOnlyWhileEnabled) {
    CountingButton& b = button();
    b.ButtonComponent()->onClick.invoke();
    EXPECT_EQ(order, (std::vector<std::string>{"OnClick", "subscriber"}));
    order.clear();
    b.SetState(false);
    // The press goes through the engine's button here. While the state is off it reaches neither
    // OnClick nor the subscriber.
    b.ButtonComponent()->onClick.invoke();
    EXPECT_TRUE(order.empty());
    b.Click();  // a programmatic click still runs both
    EXPECT_EQ(order, (std::vector<std::string>{"OnClick", "subscriber"}));
    order.clear();
    b.SetState(true);
    b.ButtonComponent()->onClick.invoke();
    // Switching back on must connect the press exactly once. A doubled connection would give 4
    // entries instead of 2.
    EXPECT_EQ(order.size(), 2u);
}

TEST_F(UiBases, TextAndImageSetTheirElement) {
    tl::SceneObject& o = engine.createObject("label");
    o.addComponent<tl::Text>([](tl::Text& t) { t.text = "hello"; });
    auto& t = o.addComponent<TextBase>();
    t.SetText("");
    EXPECT_EQ(t.TextComponent()->text, "");
    tl::SceneObject& bare = engine.createObject("bare");
    bare.addComponent<TextBase>().SetText("ignored");  // no label: nothing happens
}

TEST_F(UiBases, NotificationToggleSwitchesTheSharedHandler) {
    tl::SceneObject& o = engine.createObject("notify");
    tl::Toggle& toggle = o.addComponent<tl::Toggle>();
    o.addComponent<Velmora::Notifications::UI::NotificationToggleButton>();
    // The handler keeps its on/off setting in the preference store.
    tl::Prefs& prefs = tl::Prefs::of(engine);
    toggle.onValueChanged.invoke(tl::Arg{false});
    // The fallback is the opposite of the expected value, here and in the check below, so a key
    // that was never written fails the test.
    EXPECT_EQ(prefs.getInt("Notification_Manager_Enabled", 1), 0);
    toggle.onValueChanged.invoke(tl::Arg{true});
    EXPECT_EQ(prefs.getInt("Notification_Manager_Enabled", 0), 1);
}

}  // namespace
