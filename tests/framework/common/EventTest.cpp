#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/common/Event.h"

using Velmora::Common::Api::Event;

namespace {

TEST(Event, RaiseWithoutSubscribersDoesNothing) {
    Event<const std::string&> e;
    EXPECT_NO_THROW(e.raise("x"));
    EXPECT_FALSE(e.hasSubscribers());
}

TEST(Event, CallsRegistrationsInOrderAndSameListenerTwice) {
    Event<int> e;
    std::vector<std::string> calls;
    auto a = e.subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
    e.subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    e.subscribe(a);
    e.raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a1"}));

    // Unsubscribe removes one registration of that listener, the most recent one.
    calls.clear();
    e.unsubscribe(a);
    e.raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "b2"}));
    e.unsubscribe(a);
    e.unsubscribe(a);  // no registration left: nothing happens
    calls.clear();
    e.raise(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"b3"}));
}

TEST(Event, OneShotDetachesAfterItsFirstCall) {
    Event<int> e;
    int calls = 0;
    e.subscribeOnce([&](int) { ++calls; });
    e.raise(1);
    e.raise(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(e.subscriberCount(), 0u);
}

TEST(Event, OneShotCanBeRemovedBeforeItFires) {
    Event<int> e;
    int calls = 0;
    auto l = e.subscribeOnce([&](int) { ++calls; });
    e.unsubscribe(l);
    e.raise(1);
    EXPECT_EQ(calls, 0);
}

TEST(Event, ChangesDuringARaiseApplyFromTheNextRaise) {
    Event<int> e;
    std::vector<int> seen;
    Event<int>::Listener late;
    Event<int>::Listener second;
    e.subscribe([&](int v) {
        seen.push_back(v * 10 + 1);
        if (!late) late = e.subscribe([&](int w) { seen.push_back(w * 10 + 3); });
        e.unsubscribe(second);
    });
    second = e.subscribe([&](int v) { seen.push_back(v * 10 + 2); });
    e.raise(1);  // the second listener still runs: it was registered when the raise began
    e.raise(2);
    EXPECT_EQ(seen, (std::vector<int>{11, 12, 21, 23}));
}

TEST(Event, NestedRaiseStillSeesAOneShotThatHasNotFinished) {
    // A one-shot that raises its own event before detaching is called again by the nested raise;
    // this is what bounds the ad handler's retries.
    Event<int> e;
    int calls = 0;
    e.subscribeOnce([&](int depth) {
        ++calls;
        if (depth < 3) e.raise(depth + 1);
    });
    e.raise(0);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(e.subscriberCount(), 0u);
}

TEST(Event, CopyStartsEmpty) {
    Event<int> e;
    e.subscribe([](int) {});
    Event<int> copy(e);
    EXPECT_EQ(copy.subscriberCount(), 0u);
    EXPECT_EQ(e.subscriberCount(), 1u);
}

}  // namespace
