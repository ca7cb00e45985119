// HallManger: untidy or tidied by CommonManager::IsHallCleanup, the end buttons by game mode, and
// scene lists left short.
#include <gtest/gtest.h>

#include "activities/home/Home.h"
#include "shell/GameState.h"
#include "shell/Navigation.h"
#include "support/UiFixture.h"

namespace {

// Sets up a hall of plain boxes and checks which of them a HallManger shows, hides or moves. A
// test first sets the cleanup flag and the game mode, then calls hall(), which wires the boxes to
// a new manager and runs one frame; the results are read straight after. Objects the manager
// should show start hidden and those it should clear away start visible, so a change of state can
// be seen. The mode and the story are static, so they are reset both before and after each test.
struct HallMangerTest : uitest::UiFixture {
    tl::SceneObject *popup0, *popup1, *next0, *next1, *more, *clean, *girl, *rabbit, *girlpos, *rabbitpos;
    std::vector<tl::SceneObject*> dusts;

    HallMangerTest() {
        CommonManager::IsGameMode = "STORY";
        ReplayManager::ClearStory();
        // Inactive from the start, so finding one of these active later means the manager switched
        // it on.
        auto hidden = [&](const char* n) {
            tl::SceneObject& o = box(n, {0, 0}, {100, 100});
            o.setActive(false);
            return &o;
        };
        popup0 = hidden("Comment0");
        popup1 = hidden("Comment1");
        next0 = hidden("Next");
        next1 = hidden("NextLevel");
        more = hidden("More");
        clean = &box("Clean", {0, 0}, {100, 100});
        for (int i = 0; i < 3; ++i)
            dusts.push_back(&box("Dust" + std::to_string(i), {100.0f * i, -300}, {80, 60}));
        girl = &box("Girl", {-300, -100}, {500, 500});
        rabbit = &box("Rabbit", {300, -250}, {256, 256});
        // The two targets are bare objects without a picture: only their positions matter, as the
        // places the girl and the rabbit move to in a tidied hall.
        girlpos = &engine.createObject("GirlPos", &canvas->transform());
        girlpos->transform().setLocalPosition({-520.0f, -180.0f, 0.0f});
        rabbitpos = &engine.createObject("RabbitPos", &canvas->transform());
        rabbitpos->transform().setLocalPosition({-250.0f, -260.0f, 0.0f});
    }
    ~HallMangerTest() override {
        CommonManager::IsGameMode = "STORY";
        ReplayManager::ClearStory();
    }
    // init runs last, after the full wiring, so a test can shorten a list or empty a field without
    // repeating the rest.
    HallManger& hall(std::function<void(HallManger&)> init = {}) {
        HallManger& h = engine.createObject("Hall").addComponent<HallManger>([&](HallManger& m) {
            m.Commentspopup = {popup0, popup1};
            m.NextArr = {next0, next1};
            m.MoreBtn = more;
            m.Clean = clean;
            for (auto* d : dusts) m.Dusts.emplace_back(d);
            m.girl = girl;
            m.rabbit = rabbit;
            m.girlpos = girlpos;
            m.rabbitpos = rabbitpos;
            if (init) init(m);
        });
        // The manager gets one frame to set up the hall, so callers can check the result at once.
        frame();
        return h;
    }
};

TEST_F(HallMangerTest, TheHallShowsItselfByTheCleanupFlagAndTheEndButtonsByTheMode) {
    // The lower-case "story" and the empty mode show that the match is exact: neither brings up an
    // end button. An untidy hall shows none in either valid mode.
    const struct {
        bool cleaned;
        std::string mode;
        bool next, nextLevel;
    } cases[] = {
        {true, "STORY", true, false}, {true, "LEVEL", false, true},   {true, "story", false, false},
        {true, "", false, false},     {false, "STORY", false, false}, {false, "LEVEL", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cleaned ? "clean " : "untidy ") + c.mode);
        CommonManager::IsHallCleanup = c.cleaned;
        CommonManager::IsGameMode = c.mode;
        // Read before the manager exists, because an untidy hall must leave the girl exactly here.
        const glm::vec3 girlAt = girl->transform().position();
        HallManger& h = hall();
        EXPECT_EQ(popup0->activeSelf(), !c.cleaned);
        EXPECT_FALSE(popup1->activeSelf());
        EXPECT_EQ(clean->activeSelf(), !c.cleaned);
        for (auto* d : dusts) EXPECT_EQ(d->activeSelf(), !c.cleaned);
        EXPECT_EQ(more->activeSelf(), c.cleaned);
        EXPECT_EQ(next0->activeSelf(), c.next);
        EXPECT_EQ(next1->activeSelf(), c.nextLevel);
        if (c.cleaned) {
            EXPECT_EQ(girl->transform().localScale(), glm::vec3(0.5502276f, 0.5502279f, 1.0f));
            EXPECT_EQ(girl->transform().position(), girlpos->transform().position());
            EXPECT_EQ(rabbit->transform().position(), rabbitpos->transform().position());
        } else {
            EXPECT_EQ(girl->transform().localScale(), glm::vec3(1.0f));
            EXPECT_EQ(girl->transform().position(), girlAt);
        }
        // Back to the untouched hall for the next case.
        engine.destroy(h.object());
        // popup1 is not in this list because every case expects it to stay hidden.
        for (auto* o : {popup0, next0, next1, more}) o->setActive(false);
        clean->setActive(true);
        for (auto* d : dusts) d->setActive(true);
        girl->transform().setLocalScale(glm::vec3(1.0f));
        // The same place the constructor gave her; the next case reads it as its girlAt.
        girl->transform().setLocalPosition({-300.0f, -100.0f, 0.0f});
        frame();
    }
}

TEST_F(HallMangerTest, ShortListsAreOneLineAndTheRestOfTheHallIsStillShown) {
    CommonManager::IsHallCleanup = true;
    CommonManager::IsGameMode = "LEVEL";
    tl::LogCapture log;
    hall([](HallManger& m) {
        // STORY uses entry 0 and LEVEL entry 1, so a list of one entry fails just for the mode set
        // above.
        m.NextArr.pop_back();  // no next button for LEVEL
        // The empty entry follows three real ones, which must still be hidden.
        m.Dusts.emplace_back(nullptr);
        // Without a target the rabbit is only reported, while the girl still goes to hers.
        m.rabbitpos = {};
    });
    EXPECT_TRUE(log.contains("HallManger Hall: NextArr has no entry 1 (1 entries)"));
    EXPECT_TRUE(log.contains("HallManger Hall: rabbitpos is not set"));
    EXPECT_TRUE(more->activeSelf());
    EXPECT_FALSE(next0->activeSelf());
    for (auto* d : dusts) EXPECT_FALSE(d->activeSelf());
    EXPECT_EQ(girl->transform().position(), girlpos->transform().position());
}

TEST_F(HallMangerTest, AnUntidyHallWithoutCommentPopupsSaysSoAndChangesNothing) {
    tl::LogCapture log;
    // The untidy hall shows entry 0 of this list, so an empty list stops it at its first step and
    // the boxes keep their starting state.
    hall([](HallManger& m) { m.Commentspopup.clear(); });
    EXPECT_TRUE(log.contains("HallManger Hall: Commentspopup has no entry 0 (0 entries)"));
    EXPECT_TRUE(clean->activeSelf());
    EXPECT_FALSE(more->activeSelf());
}

}  // namespace
