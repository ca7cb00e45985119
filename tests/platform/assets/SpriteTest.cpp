/*
 * Checks a sprite handle first on its own and then as a reflected field that is set from a text
 * id. Such a set goes from the type's descriptor through assetSet to the sprite table of the
 * running engine, so the fixture fills that table with one sprite before its tests run. The last
 * test has no engine at all and expects an error text instead.
 */
#include <gtest/gtest.h>

#include "platform/assets/Sprite.h"
#include "platform/assets/SpriteTable.h"
#include "platform/core/ClassInfo.h"
#include "support/TempAssets.h"

using namespace tl;

namespace {

TEST(SpriteHandle, EmptyMeansNone) {
    Sprite none;
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(none);
    EXPECT_EQ(none.id(), "");
    EXPECT_EQ(none.width(), 0);
    EXPECT_EQ(none.worldSize(), glm::vec2(0, 0));
    EXPECT_EQ(none.def(), nullptr);
    EXPECT_EQ(none, Sprite());
}

// Members are destroyed in reverse order, so the engine goes before the temporary folder its asset
// root points to.
struct SpriteField : ::testing::Test {
    assettest::TempAssets tmp;
    Engine engine;
    const TypeDesc& desc = typeDesc<Sprite>();
    SpriteField() {
        engine.system<AssetPaths>().setRoot(tmp.root());
        // The size of 200 by 100 comes back below as a world size of 2 by 1, so 100 units here
        // make one world unit.
        engine.system<SpriteTable>().loadText(
            R"({"teddy": {"kind": "emoji", "emoji": "🧸", "size": [200, 100]}})", "sprites.json",
            engine.system<AssetPaths>());
    }
};

TEST_F(SpriteField, ResolvesIdsThroughTheEngineTable) {
    EXPECT_EQ(desc.kind, Kind::Asset);
    EXPECT_EQ(desc.name, "Sprite");
    ASSERT_NE(desc.assetSet, nullptr);

    Sprite field;
    std::string error;
    ASSERT_TRUE(desc.assetSet(&field, "teddy", error)) << error;
    EXPECT_EQ(field.id(), "teddy");
    EXPECT_EQ(field.worldSize(), glm::vec2(2.0f, 1.0f));
    EXPECT_EQ(field, engine.system<SpriteTable>().find("teddy"));

    // An unknown id fails with a message naming it and leaves the field as it was.
    EXPECT_FALSE(desc.assetSet(&field, "teddybear", error));
    EXPECT_EQ(error, "unknown sprite \"teddybear\"");
    EXPECT_EQ(field.id(), "teddy");

    // An empty id clears the field.
    EXPECT_TRUE(desc.assetSet(&field, "", error));
    EXPECT_TRUE(field.empty());
}

TEST_F(SpriteField, ListsOfSpritesUseTheSameElementType) {
    const TypeDesc& list = typeDesc<std::vector<Sprite>>();
    EXPECT_EQ(list.kind, Kind::List);
    // Compared by address: the list must refer to the one shared descriptor, not to an equal copy.
    EXPECT_EQ(list.elem, &desc);
    std::vector<Sprite> v;
    list.listResize(&v, 2);
    std::string error;
    EXPECT_TRUE(list.elem->assetSet(list.listAt(&v, 1), "teddy", error));
    EXPECT_TRUE(v[0].empty());
    EXPECT_EQ(v[1].id(), "teddy");
}

TEST(SpriteFieldWithoutEngine, FailsWithAMessage) {
    // A precondition, since an engine still alive here would send the lookup down the other path.
    ASSERT_EQ(Engine::currentOrNull(), nullptr);
    Sprite field;
    std::string error;
    EXPECT_FALSE(typeDesc<Sprite>().assetSet(&field, "teddy", error));
    EXPECT_EQ(error, "no engine to look up sprite \"teddy\"");
}

}  // namespace
