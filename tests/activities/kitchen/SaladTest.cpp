// The salad: the cutting (the marked vegetable, the board, the knife's drag and its rotation, the
// pictures after each cut, the bowls, the plating opened after the fourth vegetable) and the
// plating (fourteen steps in order, the drag picture, steps passed over, the complete dish and
// kitchenId), with short or wrong scene data.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "activities/kitchen/Salad.h"
#include "shell/GameState.h"
#include "support/ActivityFixture.h"

namespace {

using activitytest::ActivityFixture;
using uitest::makeSprite;

std::string pictureOf(const tl::SceneObject* o) {
    return o->getComponent<tl::Image>()->sprite.id();
}

float rotationZ(const tl::SceneObject* o) {
    return std::remainder(o->transform().eulerAngles().z, 360.0f);
}

/// The cutting board at (0, 0), the four vegetables in a row at y = -4, the knife resting at
/// (6, 0). Vegetable v is cut (v + 2) times; its cut lines stand at x = -1 + cut, y = 0.
struct Cutting : ActivityFixture {
    tl::SceneObject *panel, *arrow, *board, *knife, *line, *done, *plating, *cutting, *hand;
    std::array<tl::SceneObject*, 4> veg{};
    std::array<std::vector<tl::SceneObject*>, 4> lines, anims;
    KitchenManger* km = nullptr;

    Cutting() {
        cutting = &at("Cutting", {0, 0});
        plating = &at("Plating", {0, 0}, false);
        panel = &at("Panel", {0, 0}, true, cutting);
        board = &at("Veg", {0, 0}, false, panel);
        knife = &at("Knife", {6, 0}, true, panel);
        line = &at("Line", {0, 0}, false, panel);
        done = &at("Done", {5, -3}, false, panel);
        arrow = &at("Arrow", {0, 4}, false);
        hand = &at("Hand", {0, 0}, false);
        for (int v = 0; v < 4; ++v) {
            veg[v] = &at(std::to_string(v), {-6.0f + 3.0f * v, -4.0f}, true, cutting);
            for (int c = 0; c < v + 2; ++c) {
                lines[v].push_back(&at("L" + std::to_string(v) + std::to_string(c), {-1.0f + c, 0.0f}));
                anims[v].push_back(&at("A" + std::to_string(v) + std::to_string(c), {0, 0}, false));
            }
        }
        tl::SceneObject& game = engine.createObject("Game");
        km = &game.addComponent<KitchenManger>([&](KitchenManger& k) {
            k.Panel = panel;
            k.Arrow = arrow;
            k.cuttingobj = board;
            k.Knife = knife;
            k.line = line;
            k.Donebtn = done;
            k.nextStep = plating;
            k.curStep = cutting;
            k.Hand = hand;
            k.isDefaultStart = true;
            for (auto* v : veg) k.Onions.emplace_back(v);
            const auto refs = [](const std::vector<tl::SceneObject*>& l) {
                return KitchenManger::ObjList(l.begin(), l.end());
            };
            k.linepos = refs(lines[0]);
            k.OnionAnim = refs(anims[0]);
            k.TomatoLine = refs(lines[1]);
            k.TomatoAnim = refs(anims[1]);
            k.CucumLine = refs(lines[2]);
            k.CucumAnim = refs(anims[2]);
            k.BeetRootLine = refs(lines[3]);
            k.BeetRootAnim = refs(anims[3]);
            const char* names[] = {"onion", "tomato", "cucumber", "beetroot"};
            KitchenManger::SpriteList* cuts[] = {&k.OnionSprs, &k.TomatoSprs, &k.CucumSprs, &k.BeetRootSprs};
            for (int v = 0; v < 4; ++v) {
                k.VegSprs.push_back(makeSprite(names[v], 300, 300));
                k.bowlcutSprs.push_back(makeSprite(std::string(names[v]) + "_bowl", 200, 160));
                for (int c = 0; c < v + 2; ++c)
                    cuts[v]->push_back(
                        makeSprite(std::string(names[v]) + "_cut" + std::to_string(c + 1), 300, 300));
            }
        });
        frame();
    }
    /// The knife dragged and let go at world (x, y).
    void cutAt(glm::vec2 w) {
        km->BeginDrag(knife);
        place(knife, w);
        km->EndDrag();
    }
    /// Every cut of the current vegetable, each on its line, then the done button.
    void cutAll() {
        const int cuts = static_cast<int>(km->OnionSprs.size());
        for (int c = 0; c < cuts; ++c) {
            cutAt({-1.0f + c, 0.2f});
            advance(0.55f);
        }
        km->DoneClik(done);
    }
};

TEST_F(Cutting, TheMarkedVegetableOpensTheBoardAndTheKnifeCutsItOnItsLines) {
    EXPECT_TRUE(arrow->activeSelf());
    EXPECT_EQ(where(arrow), where(veg[0]));
    EXPECT_TRUE(draggable(veg[0]));
    for (int v = 1; v < 4; ++v) EXPECT_FALSE(draggable(veg[v]));
    EXPECT_FALSE(panel->activeSelf());

    km->panelShow();
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(board->activeSelf());
    EXPECT_EQ(pictureOf(board), "onion");
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_TRUE(draggable(knife));
    EXPECT_EQ(played("dropSrc").size(), 1u);
    advance(1.02f);
    EXPECT_NEAR(knife->transform().localScale().x, 1.0f, 1e-4f) << "the knife pops up in 1 s";

    // Carried: across the vegetable, a little larger, the line shown on the first cut.
    km->BeginDrag(knife);
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_TRUE(line->activeSelf());
    EXPECT_EQ(where(line), where(lines[0][0]));
    EXPECT_NEAR(rotationZ(knife), -90.0f, 1e-3f);
    EXPECT_NEAR(knife->transform().localScale().x, 1.2f, 1e-5f);
    // Let go 3 from the line: upright again, back where the drag began, still 1.2, no cut.
    place(knife, {2.0f, 0.0f});
    km->EndDrag();
    EXPECT_NEAR(rotationZ(knife), 0.0f, 1e-3f);
    EXPECT_NEAR(where(knife).x, 6.0f, 1e-5f);
    EXPECT_NEAR(knife->transform().localScale().x, 1.2f, 1e-5f);
    EXPECT_TRUE(knife->activeSelf());
    EXPECT_EQ(km->curId, 0);
    EXPECT_TRUE(played("particleSrc1").empty());

    cutAt({1.9f, 0.0f});
    EXPECT_FALSE(knife->activeSelf());
    EXPECT_FALSE(line->activeSelf());
    EXPECT_TRUE(anims[0][0]->activeSelf());
    EXPECT_EQ(played("particleSrc1"), std::vector<std::string>{"part6"});
    advance(0.45f);
    EXPECT_EQ(pictureOf(board), "onion");
    advance(0.1f);
    EXPECT_TRUE(knife->activeSelf());
    EXPECT_NEAR(where(knife).x, 6.0f, 1e-5f);
    EXPECT_FALSE(anims[0][0]->activeSelf());
    EXPECT_EQ(pictureOf(board), "onion_cut1");
    EXPECT_EQ(logs.count("OnionSprs---->2curId----->0"), 1);
    EXPECT_EQ(km->curId, 1);
    EXPECT_GE(stops("particleSrc1"), 1);

    // The last cut: the knife stays away, the done button shows.
    cutAt({0.0f, 0.0f});
    EXPECT_EQ(where(line), where(lines[0][1]));
    advance(0.55f);
    EXPECT_EQ(pictureOf(board), "onion_cut2");
    EXPECT_FALSE(knife->activeSelf());
    EXPECT_TRUE(done->activeSelf());
    EXPECT_EQ(km->curId, 0);
}

TEST_F(Cutting, EachDoneVegetableGoesIntoItsBowlAndTheFourthOpensThePlating) {
    const char* names[] = {"onion", "tomato", "cucumber", "beetroot"};
    for (int v = 0; v < 4; ++v) {
        SCOPED_TRACE(names[v]);
        km->panelShow();
        EXPECT_EQ(pictureOf(board), names[v]);
        EXPECT_EQ(km->OnionSprs.size(), static_cast<size_t>(v + 2)) << "the vegetable's own pictures";
        EXPECT_EQ(km->linepos.size(), static_cast<size_t>(v + 2));
        cutAll();
        EXPECT_FALSE(done->activeSelf());
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_EQ(pictureOf(veg[v]), std::string(names[v]) + "_bowl");
        EXPECT_FALSE(draggable(veg[v]));
        EXPECT_EQ(km->VegId, v + 1);
        if (v < 3) {
            EXPECT_FALSE(arrow->activeSelf());
            advance(0.55f);
            EXPECT_TRUE(arrow->activeSelf());
            EXPECT_EQ(where(arrow), where(veg[v + 1]));
            EXPECT_TRUE(draggable(veg[v + 1]));
        }
    }
    EXPECT_FALSE(cutting->activeSelf());
    EXPECT_TRUE(plating->activeSelf());
    // Nothing is left to mark.
    km->invoke("showTool", 0.0f);
    frame();
    EXPECT_EQ(logs.count("Nextuuu"), 1);
}

TEST_F(Cutting, ShortListsAreOneLineAndTheCuttingStillEnds) {
    km->linepos.resize(1);
    km->OnionAnim.resize(1);
    km->panelShow();
    cutAt({-1.0f, 0.0f});
    advance(0.55f);
    km->BeginDrag(knife);
    EXPECT_EQ(logs.count("KitchenManger Game: linepos has no entry 1 (1 entries)"), 1);
    EXPECT_TRUE(line->activeSelf()) << "the line shows where it stands";
    place(knife, where(line));
    km->EndDrag();
    EXPECT_EQ(logs.count("KitchenManger Game: CutAnim has no entry 1 (1 entries)"), 1);
    advance(0.55f);
    EXPECT_TRUE(done->activeSelf());

    // Three vegetables only: the plating opens after the third.
    km->Onions.resize(3);
    km->DoneClik(done);
    advance(0.55f);
    for (int v = 1; v < 3; ++v) {
        km->panelShow();
        cutAll();
        advance(0.55f);
    }
    EXPECT_TRUE(plating->activeSelf());
}

/// The plate at (0, 0); fourteen steps from eight ingredient objects along y = -4: "0" and "1"
/// dragged themselves, the bowls "2" (steps 2 to 4), "3" (5 to 7), "4" (8 and 9), "5" (10, 11),
/// "6" (12), "7" (13). RunObj, the drag picture, waits hidden.
struct Plating : ActivityFixture {
    static constexpr int kSteps = KitchenDishMake::kSteps;
    static constexpr std::array<int, kSteps> kIngredientOf{0, 1, 2, 2, 2, 3, 3, 3, 4, 4, 5, 5, 6, 7};
    tl::SceneObject *plate, *run, *done, *more, *finalPlate, *hand, *board, *bowls, *from, *to;
    std::array<tl::SceneObject*, 8> ingredients{};
    std::array<tl::SceneObject*, kSteps> onPlate{}, handTo{};
    KitchenDishMake* dm = nullptr;
    int completions = 0;

    Plating() {
        plate = &at("Plate", {0, 0});
        board = &at("Board", {0, -4});
        bowls = &at("Bowls", {0, -4});
        for (int i = 0; i < 8; ++i)
            ingredients[i] = &at(std::to_string(i), {-7.0f + 2.0f * i, -4.0f}, true, bowls);
        for (int n = 0; n < kSteps; ++n) {
            onPlate[n] = &at("OnPlate" + std::to_string(n), {0.1f * n, 0}, false);
            handTo[n] = &at("HandTo" + std::to_string(n), {0, 0.5f});
        }
        run = &at("Run", {0, 0}, false);
        done = &at("Done", {3, -3}, false);
        more = &at("More", {-3, -3}, false);
        finalPlate = &at("Final", {0, 0}, false);
        from = &at("From", {0, 0});
        to = &at("To", {0, 1});
        hand = &at("Hand", {0, 0}, false);
        tl::SceneObject& game = engine.createObject("Game");
        dm = &game.addComponent<KitchenDishMake>([&](KitchenDishMake& d) {
            d.Hand = hand;
            d.Plate = plate;
            d.RunObj = run;
            d.DoneBtn = done;
            d.MoreBtn = more;
            d.FinalPlate = finalPlate;
            for (int n = 0; n < kSteps; ++n) {
                d.PanelObj.emplace_back(ingredients[kIngredientOf[n]]);
                d.Handobj.emplace_back(handTo[n]);
                d.PlateObj.emplace_back(onPlate[n]);
            }
            d.popupobj = {board, bowls};
            d.Movepos = {from, to};
            d.isStart = true;
            for (int i = 0; i < 8; ++i) d.vegsprs.push_back(makeSprite("piece" + std::to_string(i), 80, 80));
        });
        frame();
    }
    /// The drag of ingredient object i, let go at world (x, y).
    void dropIngredient(int i, glm::vec2 w) {
        dm->BeginDrag(ingredients[i]);
        place(i > 1 ? run : ingredients[i], w);
        dm->EndDrag();
    }
    void placeStep(int n) {
        dropIngredient(kIngredientOf[n], {0.5f, 0.5f});
        advance(0.55f);
    }
};

TEST_F(Plating, FourteenStepsInOrderCompleteTheSaladAndRaiseTheDishCount) {
    EXPECT_EQ(logs.count("curId------------------------------------------------------>0"), 1);
    EXPECT_TRUE(draggable(ingredients[0]));
    for (int i = 1; i < 8; ++i) EXPECT_FALSE(draggable(ingredients[i])) << i;
    EXPECT_TRUE(hand->activeSelf());
    for (int n = 0; n < kSteps; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(dm->curId, n);
        EXPECT_TRUE(draggable(ingredients[kIngredientOf[n]]));
        EXPECT_TRUE(hand->activeSelf()) << "each step is guided";
        dropIngredient(kIngredientOf[n], {0.5f, 0.5f});
        EXPECT_TRUE(onPlate[n]->activeSelf());
        EXPECT_TRUE(dm->placed(n));
        EXPECT_EQ(logs.lines().back(), n + 1 < kSteps ? std::to_string(n + 1) : "Doneee");
        if (n + 1 < kSteps) advance(0.55f);
    }
    EXPECT_EQ(logs.count("Doneee"), 1);
    EXPECT_EQ(dm->curId, 14);
    EXPECT_EQ(CommonManager::kitchenId, 1);
    EXPECT_TRUE(finalPlate->activeSelf());
    EXPECT_FALSE(done->activeSelf());
    advance(0.5f);
    EXPECT_NEAR(where(finalPlate).y, 0.5f, 0.05f) << "the finished plate moves into view";
    advance(0.55f);
    EXPECT_NEAR(finalPlate->transform().localScale().x, 2.0f, 1e-4f);
    EXPECT_NEAR(board->transform().localScale().x, 0.0f, 1e-4f) << "the panels shrink away";
    EXPECT_TRUE(done->activeSelf());
    EXPECT_TRUE(more->activeSelf());
    EXPECT_EQ(played("dropSrc").size(), 14u);
}

TEST_F(Plating, AnIngredientAboveOneCarriesTheDragPictureAndTheDragPictureStaysTheScenes) {
    // Ingredients 0 and 1 are dragged themselves: a miss puts them back.
    dm->BeginDrag(ingredients[0]);
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_FALSE(run->activeSelf());
    place(ingredients[0], {3.0f, 0.0f});
    dm->EndDrag();
    EXPECT_NEAR(where(ingredients[0]).x, -7.0f, 1e-5f);
    EXPECT_TRUE(ingredients[0]->activeSelf());
    EXPECT_FALSE(onPlate[0]->activeSelf());
    EXPECT_EQ(dm->curId, 0);
    placeStep(0);
    EXPECT_FALSE(ingredients[0]->activeSelf());
    placeStep(1);

    // Step 2, the bowl "2": RunObj shows its piece at the bowl, the bowl stays.
    dm->BeginDrag(ingredients[2]);
    EXPECT_TRUE(run->activeSelf());
    EXPECT_EQ(pictureOf(run), "piece2");
    EXPECT_EQ(where(run), where(ingredients[2]));
    dm->onDrag();  // the pointer is at the window's origin: RunObj moves, not the bowl
    EXPECT_NEAR(where(ingredients[2]).x, -3.0f, 1e-5f);
    place(run, {2.0f, 0.0f});  // exactly 2 from the plate: a miss
    dm->EndDrag();
    EXPECT_FALSE(run->activeSelf());
    EXPECT_NEAR(where(run).x, -3.0f, 1e-5f);
    EXPECT_FALSE(onPlate[2]->activeSelf());
    place(ingredients[0], {9.0f, 9.0f});  // the earlier self-dragged ingredient is not the drag picture
    dm->BeginDrag(ingredients[2]);
    place(run, {1.9f, 0.0f});
    dm->EndDrag();
    EXPECT_TRUE(onPlate[2]->activeSelf());
    EXPECT_FALSE(run->activeSelf());
    EXPECT_TRUE(ingredients[2]->activeSelf()) << "the bowl serves two more steps";
    EXPECT_NEAR(where(ingredients[0]).x, 9.0f, 1e-5f);
    EXPECT_EQ(dm->RunObj.get(), run);
}

TEST_F(Plating, AStepPassedOverStaysToBeDoneAndTheDishCountsWhatWasPlaced) {
    placeStep(0);
    dm->NextTool();  // passes over step 1 ("1")
    advance(0.55f);
    EXPECT_EQ(dm->curId, 2);
    EXPECT_TRUE(draggable(ingredients[1])) << "the ingredient passed over stays draggable";
    EXPECT_TRUE(draggable(ingredients[2]));
    // The ingredient passed over shows its own step on the plate, and the current step stays.
    dropIngredient(1, {0.5f, 0.5f});
    EXPECT_TRUE(onPlate[1]->activeSelf());
    EXPECT_FALSE(onPlate[2]->activeSelf());
    EXPECT_EQ(dm->curId, 2);
    advance(0.55f);
    for (int n = 2; n < 13; ++n) placeStep(n);
    // Passing over the last step comes back to it: nothing past the fourteen is read.
    dm->NextTool();
    advance(0.55f);
    EXPECT_EQ(dm->curId, 13);
    EXPECT_EQ(logs.count("Doneee"), 0);
    placeStep(13);
    EXPECT_EQ(logs.count("Doneee"), 1);
    EXPECT_EQ(logs.count("has no entry"), 0);
    for (auto* p : onPlate) EXPECT_TRUE(p->activeSelf());
    dm->NextTool();  // a complete dish has no step to pass over
    advance(0.55f);
    EXPECT_EQ(dm->curId, 14);
}

TEST_F(Plating, ASecondSaladStillLeadsToTheJuice) {
    CommonManager::kitchenId = 1;
    for (int n = 0; n < kSteps; ++n) placeStep(n);
    EXPECT_EQ(CommonManager::kitchenId, 1);
}

TEST_F(Plating, ShortOrWrongSceneDataIsOneLineAndTheDishStillCompletes) {
    ingredients[0]->setName("leaf");
    dm->BeginDrag(ingredients[0]);
    EXPECT_EQ(logs.count("KitchenDishMake Game: ingredient \"leaf\" is not named by its picture number; the "
                         "drag is refused"),
              1);
    dm->EndDrag();
    EXPECT_FALSE(onPlate[0]->activeSelf());
    ingredients[0]->setName("0");

    placeStep(0);
    dm->BeginDrag(ingredients[0]);  // hidden once placed, and it serves no other step
    EXPECT_EQ(logs.count("serves no step left to place; the drag is refused"), 1);

    // The scene gave twelve steps: the last two are left out and the dish completes after twelve.
    dm->PanelObj.resize(12);
    for (int n = 1; n < 12; ++n) placeStep(n);
    EXPECT_EQ(logs.count("KitchenDishMake Game: PanelObj has no entry 12 (12 entries)"), 1);
    EXPECT_EQ(logs.count("KitchenDishMake Game: PanelObj has no entry 13 (12 entries)"), 1);
    EXPECT_EQ(logs.count("Doneee"), 1);
    EXPECT_TRUE(dm->placed(13));
}

}  // namespace
