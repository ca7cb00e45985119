// The bird station: one bird fed at its spot (the growing food, the 8 s meal), the flock fed from
// one bowl (nearest hungry bird, one completion, the bowl kept for the next bird), short data.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "activities/feeding/BirdFeeding.h"
#include "support/ActivityFixture.h"

namespace {

using activitytest::ActivityFixture;

/// One bird at (4, 0) with its feeding spot at (3, -1); the food starts at (-5, -2).
struct OneBird : ActivityFixture {
    tl::SceneObject *bird, *food, *spot, *effect, *hand;
    BirdFood* station = nullptr;
    int completions = 0;

    OneBird() {
        bird = &at("Bird", {4, 0});
        withStates(*bird, {"Idle", "Bird Eat"});
        food = &at("Corn", {-5, -2});
        spot = &at("Spot", {3, -1}, false);
        spot->transform().setLocalScale(glm::vec3(0.0f));
        effect = &at("Sparkles", {3, -1}, false);
        hand = &at("Hand", {0, 0}, false);
        tl::SceneObject& host = engine.createObject("Station");
        station = &host.addComponent<BirdFood>([&](BirdFood& b) {
            b.Bird = bird;
            b.BirdFoods = food;
            b.Hand = hand;
            b.Food = spot;
            b.FoodPart = effect;
        });
        station->onComplete.addListener([this] { ++completions; });
        frame();
    }
    void dropAt(glm::vec2 w) {
        station->beginDrag(food);
        place(food, w);
        station->endDrag();
    }
};

TEST_F(OneBird, StartOffersTheFoodAndGuidesTheHandToTheBird) {
    EXPECT_TRUE(draggable(food));
    EXPECT_FALSE(animating(*bird));
    EXPECT_TRUE(hand->activeSelf());
    advance(0.5f);
    EXPECT_NEAR(where(hand).x, -0.5f, 0.2f) << "halfway from the food to the bird";
    station->beginDrag(food);
    EXPECT_FALSE(hand->activeSelf());
}

TEST_F(OneBird, AMissReturnsTheFoodAndAHitGrowsItInThenTheBirdEatsForEightSeconds) {
    dropAt({0.0f, -1.0f});  // exactly 3 from the spot
    EXPECT_EQ(where(food), glm::vec3(-5, -2, 0));
    EXPECT_TRUE(played("dropSrc").empty());

    dropAt({0.01f, -1.0f});
    EXPECT_EQ(played("dropSrc").size(), 1u);
    EXPECT_FALSE(food->activeSelf());
    EXPECT_FALSE(draggable(food));
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_TRUE(spot->activeSelf());
    advance(1.0f);
    EXPECT_NEAR(spot->transform().localScale().x, 0.5f, 0.02f) << "grows to full size in 2 s";
    advance(1.0f);
    EXPECT_EQ(spot->transform().localScale(), glm::vec3(1.0f));
    EXPECT_FALSE(effect->activeSelf()) << "the effect ends when the food has grown";
    EXPECT_FALSE(animating(*bird));
    advance(0.12f);
    EXPECT_TRUE(animating(*bird));
    EXPECT_TRUE(bird->getComponent<tl::Animator>()->isInState("Bird Eat"));
    advance(7.9f);
    EXPECT_EQ(completions, 0);
    advance(0.1f);
    EXPECT_FALSE(animating(*bird));
    EXPECT_EQ(completions, 1);
    // The used food takes no second drop.
    station->endDrag();
    advance(11.0f);
    EXPECT_EQ(completions, 1);
}

/// Three birds at (-4, 2), (0, 2), (4, 2); the bowl (with its food) waits at (0, -3).
struct Flock : ActivityFixture {
    std::array<tl::SceneObject*, 3> birds{};
    tl::SceneObject *bowl, *food, *zoom, *hand;
    BirgFeeding* flock = nullptr;
    int completions = 0;

    Flock() {
        for (int i = 0; i < 3; ++i) {
            birds[i] = &at("Bird" + std::to_string(i), {-4.0f + 4.0f * i, 2.0f});
            withStates(*birds[i], {"Idle", "birdmouth"});
        }
        bowl = &at("Bowl", {0, -3});
        food = &at("Corn", {0, -3});
        food->transform().setLocalScale({0.8f, 0.8f, 1.0f});
        zoom = &at("Zoom", {0, 2});
        hand = &at("Hand", {0, 0}, false);
        tl::SceneObject& host = engine.createObject("Flock");
        flock = &host.addComponent<BirgFeeding>([&](BirgFeeding& f) {
            f.Hand = hand;
            f.bowl = bowl;
            f.ZoomBird = zoom;
            f.foodBowl = food;
            f.Birds = {birds[0], birds[1], birds[2]};
            f.Isfeed = {false, false, false};
        });
        flock->onFoodComplete.addListener([this] { ++completions; });
        frame();
    }
    void dropAt(glm::vec2 w) {
        flock->beginDrag(food);
        place(food, w);
        flock->endDrag();
    }
    void feed(int i) { dropAt(glm::vec2(where(birds[i])) + glm::vec2(0.2f, -0.2f)); }
    /// The bites now under bird i.
    int bitesUnder(int i) {
        int n = 0;
        for (auto* t : birds[i]->transform().children())
            if (!t->object().isDestroyed()) ++n;
        return n;
    }
};

TEST_F(Flock, OpeningMakesTheBowlDraggableAndGuidesTheHand) {
    EXPECT_FALSE(draggable(food));
    flock->BirdFood();
    EXPECT_TRUE(draggable(food));
    EXPECT_TRUE(hand->activeSelf());
    advance(0.5f);
    EXPECT_NEAR(where(hand).y, -0.5f, 0.1f) << "halfway from the bowl to the zoomed bird";
}

TEST_F(Flock, ADropFeedsTheFirstHungryBirdWithinOneAndIgnoresFedBirds) {
    flock->BirdFood();
    // Halfway between birds 0 and 1 would be 2 from each: no bird.
    dropAt({-2.0f, 2.0f});
    EXPECT_EQ(flock->count, 0);
    // Move bird 1 next to bird 0: a drop within 1 of both feeds the lower-numbered one.
    birds[1]->transform().setPosition({-3.2f, 2.0f, 0.0f});
    dropAt({-3.6f, 2.0f});
    EXPECT_TRUE(flock->Isfeed[0]);
    EXPECT_FALSE(flock->Isfeed[1]);
    EXPECT_EQ(flock->count, 1);
    EXPECT_EQ(where(food), glm::vec3(0, -3, 0)) << "the bowl goes back after every drop";
    // Bird 0 has eaten: the same drop now feeds bird 1.
    dropAt({-3.6f, 2.0f});
    EXPECT_TRUE(flock->Isfeed[1]);
    EXPECT_EQ(flock->count, 2);
    EXPECT_EQ(played("dropSrc").size(), 2u);
    // Both fed: a third drop there feeds nobody and makes no sound.
    dropAt({-3.6f, 2.0f});
    EXPECT_EQ(flock->count, 2);
    EXPECT_EQ(played("dropSrc").size(), 2u);
}

TEST_F(Flock, TheBiteShrinksInTheBeakWhileTheBowlStaysForTheNextBird) {
    flock->BirdFood();
    feed(0);
    // A new drag has begun before the bite reaches the beak: the bite is still the dropped food.
    flock->beginDrag(food);
    advance(0.12f);
    ASSERT_EQ(bitesUnder(0), 1);
    tl::SceneObject& bite = birds[0]->transform().children()[0]->object();
    EXPECT_EQ(bite.transform().localPosition(), glm::vec3(0.0f));
    EXPECT_FALSE(draggable(&bite)) << "a bite takes no pointer";
    EXPECT_TRUE(birds[0]->getComponent<tl::Animator>()->isInState("birdmouth"));
    EXPECT_EQ(food->transform().parent(), &canvas->transform());
    EXPECT_EQ(food->transform().localScale(), glm::vec3(0.8f, 0.8f, 1.0f));
    EXPECT_TRUE(food->activeSelf());
    advance(1.5f);
    EXPECT_NEAR(bite.transform().localScale().x, 0.4f, 0.02f) << "half of 0.8 after half of 3 s";
    advance(1.55f);
    EXPECT_FALSE(animating(*birds[0]));
    EXPECT_EQ(bitesUnder(0), 0) << "the shrunk bite is removed";
    // The bowl feeds the second bird as it fed the first.
    place(food, glm::vec2(where(birds[1])));
    flock->endDrag();
    EXPECT_TRUE(flock->Isfeed[1]);
    advance(0.12f);
    EXPECT_EQ(bitesUnder(1), 1);
    EXPECT_TRUE(draggable(food));
}

TEST_F(Flock, TwoBirdsFedCloseTogetherCompleteOnceThreeSecondsAfterTheFirstMeal) {
    flock->BirdFood();
    feed(0);
    advance(1.0f);
    feed(1);
    advance(2.15f);  // the first meal has ended (3.1 s) with two feedings started
    EXPECT_EQ(completions, 0);
    advance(2.9f);
    EXPECT_EQ(completions, 0);
    advance(0.1f);
    EXPECT_EQ(completions, 1);
    advance(5.0f);
    EXPECT_EQ(completions, 1) << "the second meal's end does not complete again";
    // A third bird after the completion counts, but completes nothing.
    feed(2);
    advance(7.0f);
    EXPECT_EQ(flock->count, 3);
    EXPECT_EQ(completions, 1);
}

TEST_F(Flock, ThreeBirdsFedQuicklyStillCompleteOnce) {
    flock->BirdFood();
    feed(0);
    feed(1);
    feed(2);
    advance(6.2f);
    EXPECT_EQ(flock->count, 3);
    EXPECT_EQ(completions, 1);
}

TEST_F(Flock, ABirdWithoutItsFlagIsLeftOutWithOneLine) {
    flock->Isfeed = {false, false};  // the scene gave flags for two of three birds
    flock->BirdFood();
    feed(2);
    EXPECT_EQ(flock->count, 0);
    EXPECT_EQ(logs.count("BirgFeeding Flock: Isfeed has no entry 2 (2 entries)"), 1);
    EXPECT_EQ(where(food), glm::vec3(0, -3, 0));
    feed(1);
    EXPECT_EQ(flock->count, 1);
}

TEST_F(Flock, DropsWithoutADragAndUnsetBirdsDoNothing) {
    flock->BirdFood();
    flock->endDrag();  // no drag has begun
    EXPECT_EQ(flock->count, 0);
    flock->Birds[0] = nullptr;
    feed(0);
    EXPECT_EQ(flock->count, 0);
    EXPECT_TRUE(played("dropSrc").empty());
}

}  // namespace
