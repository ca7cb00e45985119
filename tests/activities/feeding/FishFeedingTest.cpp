// The fish tank: the swimming (whole-second legs of 5 to 9 s, turning at each end, mirrored for
// FishMove), the feeding by dragging the packet to the tank's top, short data.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "activities/feeding/FishFeeding.h"
#include "support/ActivityFixture.h"

namespace {

using activitytest::ActivityFixture;

/// Two fish swimming between (-6, y) and (6, y); the packet at (-7, -4), the tank's top at (0, 3).
struct Tank : ActivityFixture {
    // One slot per fish in each array: entry i of `starts`, `ends` and `fish` belong together, and
    // the component's lists are filled in the same order.
    std::array<tl::SceneObject*, 2> fish{}, starts{}, ends{};
    tl::SceneObject *packet, *tankMark, *hand, *picture, *top, *food, *bird, *arrow, *effect;
    tl::Sprite flakes = uitest::makeSprite("flakes", 180, 120);

    // The fish get y = -1 and y = 1, so their lanes never meet. Both begin at x = -2, which is 4
    // of the 12 units from start to end, so the first leg is shorter in distance than the later
    // ones.
    Tank() {
        for (int i = 0; i < 2; ++i) {
            const float y = -1.0f + 2.0f * i;
            starts[i] = &at("Start" + std::to_string(i), {-6, y});
            ends[i] = &at("End" + std::to_string(i), {6, y});
            fish[i] = &at("Fish" + std::to_string(i), {-2, y});
        }
        packet = &at("Packet", {-7, -4});
        packet->addComponent<tl::UiGroup>();
        tankMark = &at("Tank", {0, 0});
        hand = &at("Hand", {0, 0}, false);
        picture = &at("Picture", {0, 0}, false);
        // Half size on purpose: the drag test expects scale 1 after `beginDrag`, which would prove
        // nothing if the picture already had it.
        picture->transform().setLocalScale({0.5f, 0.5f, 1.0f});
        top = &at("TankTop", {0, 3});
        food = &at("Food", {0, 2}, false);
        bird = &at("Next", {6, -4});
        arrow = &at("Arrow", {0, 4});
        effect = &at("Bubbles", {0, 3}, false);
    }
    // Builds the feeding component with every list complete, then runs one frame, because the
    // tests read the started state (packet offered, arrow hidden) straight after this call. A test
    // that wants a bad list shortens it afterwards.
    FishFeed& feeder() {
        tl::SceneObject& host = engine.createObject("TankGame");
        FishFeed& f = host.addComponent<FishFeed>([&](FishFeed& c) {
            c.fishfood = packet;
            c.fishtank = tankMark;
            c.Hand = hand;
            c.runobj = picture;
            c.tanktop = top;
            c.Food = food;
            c.Bird = bird;
            c.Arrow = arrow;
            c.PartFood = effect;
            c.cupFish = {fish[0], fish[1]};
            c.startPoss = {starts[0], starts[1]};
            c.endPos = {ends[0], ends[1]};
            // The y angle on the way to the end point is 180 and on the way back 0, one entry per
            // fish. The turning tests tell the two directions apart by these values.
            c.Srot = {180.0f, 180.0f};
            c.Erot = {0.0f, 0.0f};
            c.DragSprs = flakes;
        });
        frame();
        return f;
    }
    // The same two lanes and angles as in `feeder()`, without the feeding objects, since this
    // component is only tested for swimming.
    FishMove& mover() {
        tl::SceneObject& host = engine.createObject("TankGame");
        FishMove& f = host.addComponent<FishMove>([&](FishMove& c) {
            c.cupFish = {fish[0], fish[1]};
            c.startPoss = {starts[0], starts[1]};
            c.endPos = {ends[0], ends[1]};
            c.Srot = {180.0f, 180.0f};
            c.Erot = {0.0f, 0.0f};
        });
        frame();
        return f;
    }
    /// The times (s since now) at which fish i stands at an end of its leg during `seconds`: a
    /// leg ends on its point and the next one moves it from the following frame on.
    std::vector<double> arrivals(int i, float seconds) {
        // Drives the clock itself, frame by frame, so a call also serves as a plain wait when its
        // result is ignored. Times are relative to the moment of the call.
        std::vector<double> out;
        const double t0 = engine.time().time;
        while (engine.time().time < t0 + seconds) {
            frame();
            const glm::vec3 now = where(fish[i]);
            // Exact comparison works only because a leg finishes precisely on its point. As the
            // fish has moved off by the next frame, each arrival is recorded once.
            if (now == where(starts[i]) || now == where(ends[i])) out.push_back(engine.time().time - t0);
        }
        return out;
    }
};

TEST_F(Tank, EveryLegLastsAWholeNumberOfSecondsFromFiveToNineAndTurnsTheFishAtEachEnd) {
    // Seeded before the component exists, so that the draw for the first leg is repeatable as
    // well.
    engine.random().seed(7);
    feeder();
    EXPECT_NEAR(fish[0]->transform().eulerAngles().y, 180.0f, 1e-3f) << "facing the end point";
    std::vector<double> legs;
    double previous = 0.0;
    for (double t : arrivals(0, 60.0f)) {
        legs.push_back(t - previous);
        previous = t;
    }
    // Even if each leg took the longest time of 9 s, six would end within 54 s of the 60.
    ASSERT_GE(legs.size(), 6u);
    bool differ = false;
    // The first leg starts from where the fish was, a third of the way along; later legs run
    // end to end, each timed afresh.
    for (size_t k = 1; k < legs.size(); ++k) {
        SCOPED_TRACE(k);
        // A leg is compared with its nearest whole second, with two sixtieths of a second allowed
        // because arrivals are only noticed on frames.
        const double whole = std::round(legs[k]);
        EXPECT_NEAR(legs[k], whole, 2.0 / 60.0);
        EXPECT_GE(whole, 5.0);
        EXPECT_LE(whole, 9.0);
        // Whole-second legs differ by at least 1 s or not at all, so 0.5 separates the two cases
        // well clear of the frame error.
        if (std::abs(legs[k] - legs[1]) > 0.5) differ = true;
    }
    EXPECT_TRUE(differ) << "leg times are drawn anew";
}

TEST_F(Tank, AfterTheFirstLegTheFishTurnsBackFromItsEndPoint) {
    engine.random().seed(3);
    feeder();
    // The cap of 600 frames ends the loop even if the fish never arrives. The assertion after it
    // then fails, where an open loop would run forever.
    int frames = 0;
    while (where(fish[0]) != where(ends[0]) && frames++ < 600) frame();
    ASSERT_EQ(where(fish[0]), where(ends[0]));
    EXPECT_NEAR(fish[0]->transform().eulerAngles().y, 0.0f, 1e-3f) << "Erot on the way back";
    // One frame of the way back is short: the fastest leg covers 12 units in 5 s, or 2.4 units a
    // second, which is 0.04 in a sixtieth of a second. So x is just under 6 but still above 5.9,
    // which rules out a jump to the fish's first position.
    frame();
    EXPECT_LT(where(fish[0]).x, 6.0f) << "the way back starts at the end point";
    EXPECT_GT(where(fish[0]).x, 5.9f);
}

TEST_F(Tank, StartOffersThePacketHidesTheArrowAndGuidesTheHand) {
    feeder();
    EXPECT_TRUE(draggable(packet));
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_TRUE(hand->activeSelf());
}

TEST_F(Tank, TheDraggedPictureFollowsThePointerAndAMissBringsThePacketBack) {
    FishFeed& f = feeder();
    f.beginDrag(packet);
    // The packet is hidden through its group's alpha and not by deactivating it, and the picture
    // takes its place under the pointer.
    EXPECT_FLOAT_EQ(groupAlpha(packet), 0.0f);
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_TRUE(picture->activeSelf());
    EXPECT_EQ(picture->getComponent<tl::Image>()->sprite.id(), "flakes");
    EXPECT_EQ(picture->transform().localScale(), glm::vec3(1.0f));
    // The picture starts where the packet is, at x = -7, before any pointer movement has been
    // handled.
    EXPECT_NEAR(where(picture).x, -7.0f, 1e-4f);
    // The frame has to come between the move and `onDrag`, so that the new pointer position has
    // been taken in when the picture is placed.
    events().pointerMove(px(-300, 100));  // the pointer at world (-3, 1)
    frame();
    f.onDrag();
    EXPECT_NEAR(where(picture).x, -3.0f, 1e-3f);
    EXPECT_NEAR(where(picture).y, 1.0f, 1e-3f);
    // The limit is strict: a distance of 3 is still a miss, while the 2.9 used in the hit test
    // counts.
    place(picture, {3.0f, 3.0f});  // exactly 3 from the top
    f.endDrag();
    EXPECT_FALSE(picture->activeSelf());
    EXPECT_FLOAT_EQ(groupAlpha(packet), 1.0f);
    EXPECT_TRUE(draggable(packet));
    EXPECT_FALSE(food->activeSelf());
}

TEST_F(Tank, AHitFeedsTheFishAndCompletesAfterOneAndAHalfSeconds) {
    FishFeed& f = feeder();
    int done = 0;
    f.onFishFood.addListener([&] { ++done; });
    // The next station is closed until the feeding completes, so its later opening can be credited
    // to the completion.
    EXPECT_FALSE(draggable(bird));
    f.beginDrag(packet);
    place(picture, {2.9f, 3.0f});
    f.endDrag();
    EXPECT_TRUE(food->activeSelf());
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_FALSE(picture->activeSelf());
    EXPECT_EQ(played("dropSrc").size(), 1u);
    EXPECT_FLOAT_EQ(groupAlpha(packet), 0.0f) << "the packet stays invisible";
    EXPECT_FALSE(draggable(packet));
    f.endDrag();  // a stray second end event feeds nothing more
    // The two steps end at 1.45 s and 1.55 s and so enclose the delay of 1.5 s.
    advance(1.45f);
    EXPECT_EQ(done, 0);
    advance(0.1f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_TRUE(draggable(bird));
    // Longer than the delay, so a second completion started by the stray `endDrag` would have
    // shown up by now.
    advance(2.0f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(played("dropSrc").size(), 1u);
}

TEST_F(Tank, FishMoveSwimsMirrored) {
    engine.random().seed(5);
    mover();
    for (auto* f : fish) EXPECT_EQ(f->transform().localScale(), glm::vec3(-1, 1, 1));
    // The mirroring is undone by hand to see whether it is restored. Ten seconds are enough for a
    // new leg to begin, as no leg lasts more than 9.
    fish[1]->transform().setLocalScale(glm::vec3(1.0f));
    arrivals(1, 10.0f);
    EXPECT_EQ(fish[1]->transform().localScale(), glm::vec3(-1, 1, 1)) << "set again at every leg";
}

TEST_F(Tank, AFishWithAMissingEntryStopsWithOneLineAndTheOthersSwimOn) {
    engine.random().seed(1);
    FishFeed& f = feeder();
    // Shortened after the start, when fish 1 is already on its first leg. That leg needs only
    // `Srot`, so the fish still reaches its end point and stops there, when the turn asks for
    // entry 1.
    f.Erot = {0.0f};  // no way back for fish 1
    arrivals(1, 10.0f);
    const glm::vec3 stopped = where(fish[1]);
    EXPECT_EQ(stopped, where(ends[1]));
    EXPECT_EQ(logs.count("FishFeed TankGame: Erot has no entry 1 (1 entries)"), 1);
    advance(10.0f);
    EXPECT_EQ(where(fish[1]), stopped);
    // Fish 0 may be anywhere in a leg here, but two arrivals need at most 9 + 9 = 18 s.
    EXPECT_GE(arrivals(0, 20.0f).size(), 2u) << "fish 0 keeps swimming";
}

}  // namespace
