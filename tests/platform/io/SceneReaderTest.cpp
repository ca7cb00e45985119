/*
 * Checks how scene and prefab JSON becomes objects in an Engine, and what the reader reports when
 * the JSON is wrong. A test points a SceneReader at an assets folder, adds an empty scene and has
 * the reader fill it; after a failed build the caller discards the scene, which also removes
 * whatever was half built. The bad files sit in one table of texts and expected errors, compared
 * as whole lists, so the wording and the order of messages are both fixed here. The good cases
 * read shared fixture files and compare the resulting objects with values written out in the test.
 */
#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/io/SceneReader.h"
#include "support/IoTestTypes.h"

using namespace tl;
using iotest::Mover;
using iotest::Receiver;

namespace {

// dir has to stay declared above reader: members are initialised in declaration order, and the
// initialiser of reader calls dir.root(). The error list belongs to the reader, not to the scene,
// so it can still be read after build() has discarded the scene.
struct Reader : ::testing::Test {
    iotest::AssetsDir dir;
    Engine engine;
    SceneReader reader{dir.root(), iotest::registry()};

    /// Builds scenes/NAME.json into a new scene; the scene is discarded when the build fails.
    Scene* build(const std::string& name) {
        // The scene comes first because buildScene fills a scene it is given. One name serves both
        // the scene and its file, so build("Deep") reads scenes/Deep.json.
        Scene& s = engine.addScene(name, -1);
        if (reader.buildScene(engine, s, name)) {
            // Building wakes no component by itself, so this has to follow a successful build and
            // must not run on a half-built one.
            engine.awakePending();
            return &s;
        }
        // The reader carries on after an error, so a failed build can leave objects in the scene.
        // Without this call they would still be counted, and a test that expects objectCount() to
        // be 0 would fail.
        engine.discardScene(s);
        return nullptr;
    }
};

// ---------------------------------------------------------------- bad files

struct BadCase {
    // Passed to SCOPED_TRACE, so a failing comparison names its case; it plays no part in the
    // check itself.
    const char* label;
    const char* scene;                                       // scenes/Bad.json
    // Pairs of path and text, the path relative to the assets root, as in "prefabs/A.json". The
    // cycle case needs two: A.json holds a child built from B, and B.json holds a child built from
    // A. The error is expected under B.json, where the loop closes, with the whole chain A -> B ->
    // A.
    std::vector<std::pair<std::string, std::string>> files;  // more files (prefabs)
    // Paths are looked up only after the whole file has been read, so their errors come after
    // those about wrong kinds of value. In the "references" case items[5], a number where a path
    // belongs, is listed before target and items[1], whose paths lead nowhere. In "overrides" the
    // bad target of b comes even after the error of d. A prefab file finishes its own lookups
    // first: both errors of P.json precede the one of Q.json.
    std::vector<std::string> errors;                         // exactly these, in this order
};

// Has to be defined above kBad: both are built at run time in the order they stand in this file,
// and the table copies this text into its messages. An error inside a prefab starts with the
// prefab's own path instead, and is expected once even when the scene uses that prefab twice.
const std::string F = "assets/scenes/Bad.json: ";

// A target for references and bindings in the cases below.
#define GAME R"({"name": "Game", "components": [{"type": "Receiver"}, {"type": "Mover"}]})"

// GAME is a macro because only literals join with the raw strings next to them. Columns in syntax
// errors count from 1 within their line: in the second line of the malformed case, two spaces, the
// brace, "name", the colon, a space, "a" and the comma fill columns 1 to 15, so the stray brace is
// at 16. The text of Q.json is 13 characters long, so its end is reported at column 14. Added text
// in such a case moves these numbers.
const BadCase kBad[] = {
    {"malformed JSON gives line and column",
     "{\"objects\": [\n  {\"name\": \"a\",}\n]}",
     {},
     {F +
      "line 2, column 16: syntax error while parsing object key - unexpected '}'; expected string literal"}},
    {"empty file",
     "",
     {},
     {F + "line 1, column 1: syntax error while parsing value - unexpected end of input; expected '[', '{', "
          "or a literal"}},
    {"duplicate key",
     R"({"objects": [{"name": "a", "active": true, "active": false}]})",
     {},
     {F + "duplicate key \"active\""}},
    {"top level not an object", "[]", {}, {F + "expected an object {\"objects\": [...]}, found an array"}},
    {"no objects",
     R"({"objs": []})",
     {},
     {F + "objs: unknown key; a scene file holds \"objects\"", F + "missing \"objects\""}},
    {"objects not an array", R"({"objects": {}})", {}, {F + "objects: expected an array, found an object"}},
    {"object not an object",
     R"({"objects": [3]})",
     {},
     {F + "objects[0]: expected an object, found a number"}},
    {"missing and wrong names",
     R"({"objects": [{"tag": "x"}, {"name": 7}, {"name": "ok", "children": [{}]}]})",
     {},
     {F + "objects[0]: missing \"name\"", F + "objects[1]: name: expected a string, found a number",
      F + "ok/children[0]: missing \"name\""}},
    {"object keys",
     R"({"objects": [{"name": "a", "colour": 1, "active": "yes", "position": [1], "scale": ["1", 2],
                         "rotation": [0, 0, 0, 0], "tag": null, "children": {}, "components": 3}]})",
     {},
     {F + "a: colour: unknown key", F + "a: active: expected a boolean, found a string",
      F + "a: position: expected [x, y, z] or [x, y] numbers, found an array",
      F + "a: scale: expected [x, y, z] or [x, y] numbers, found an array",
      F + "a: rotation: expected [x, y, z] or [x, y] numbers, found an array",
      F + "a: tag: expected a string, found null", F + "a: components: expected an array, found a number",
      F + "a: children: expected an array, found an object"}},
    {"component types",
     R"({"objects": [{"name": "a", "components": [{"type": "Mvoer"}, {"type": "Step"},
                         {"type": "Abstract"}, {"speed": 1}, {"type": 5}, "Mover"]}]})",
     {},
     {F + "a: components[0]: unknown component type \"Mvoer\"",
      F + "a: components[1]: \"Step\" is not a component type",
      F + "a: components[2]: component type \"Abstract\" cannot be created (abstract)",
      F + "a: components[3]: missing \"type\"",
      F + "a: components[4].type: expected a string, found a number",
      F + "a: components[5]: expected an object, found a string"}},
    {"field kinds",
     R"({"objects": [{"name": "girl", "components": [{"type": "Mover", "sped": 1, "flag": 1,
                         "count": 2.5, "speed": "fast", "label": 3, "offset": [1, 2, 3], "dir": "up",
                         "tint": "#12345", "AnimSec": [2, 2, "x", 3], "enabled": "no"}]}]})",
     {},
     {F + "girl: Mover.sped: unknown field", F + "girl: Mover.flag: expected a boolean, found a number",
      F + "girl: Mover.count: expected an integer, found 2.5",
      F + "girl: Mover.speed: expected a number, found a string",
      F + "girl: Mover.label: expected a string, found a number",
      F + "girl: Mover.offset: expected [x, y] numbers, found an array",
      F + "girl: Mover.dir: expected [x, y, z] or [x, y] numbers, found a string",
      F + "girl: Mover.tint: bad colour \"#12345\"; expected \"#RRGGBB\" or \"#RRGGBBAA\"",
      F + "girl: Mover.AnimSec[2]: expected a number, found a string",
      F + "girl: Mover.enabled: expected a boolean, found a string"}},
    {"numbers out of range",
     R"({"objects": [{"name": "a", "components": [{"type": "Mover", "count": 3000000000,
                         "speed": 1e300, "tint": [1, 0]}]}]})",
     {},
     {F + "a: Mover.count: integer 3000000000 is out of range",
      F + "a: Mover.speed: number 1e300 is out of range",
      F + "a: Mover.tint: expected [r, g, b, a] numbers or a \"#RRGGBB\" colour, found an array"}},
    {"enums",
     R"({"objects": [{"name": "a", "components": [{"type": "Mover", "mode": "Fats"}, {"type": "Mover", "mode": 3},
                         {"type": "Mover", "mode": true}]}]})",
     {},
     {F + "a: Mover.mode: unknown Mode \"Fats\" (one of: Slow, Fast, Wild)",
      F + "a: Mover.mode: 3 is not a value of Mode (one of: Slow, Fast, Wild)",
      F + "a: Mover.mode: expected a name of Mode (Slow, Fast, Wild), found a boolean"}},
    {"references",
     R"({"objects": [)" GAME R"(, {"name": "Bins", "children": [{"name": "Dustbin"}, {"name": "Dustbin"}]},
                         {"name": "a", "components": [{"type": "Mover", "target": "Bins/Dustbin[2]", "receiver": "Bins/Dustbin[1]",
                          "items": ["Game", "Bin", "Bins/Lid", "Bins//Dustbin", "Bins/Dustbin[x]", 4]}]}]})",
     {},
     {F + "a: Mover.items[5]: expected a path or null, found a number",
      F + "a: Mover.target: no object at \"Bins/Dustbin[2]\": \"Bins\" has 2 children named \"Dustbin\"",
      F + "a: Mover.receiver: \"Bins/Dustbin[1]\" has no Receiver component",
      F + "a: Mover.items[1]: no object at \"Bin\": no root object \"Bin\"",
      F + "a: Mover.items[2]: no object at \"Bins/Lid\": \"Bins\" has no child \"Lid\"",
      F + "a: Mover.items[3]: bad step \"\" in path \"Bins//Dustbin\"",
      F + "a: Mover.items[4]: bad step \"Dustbin[x]\" in path \"Bins/Dustbin[x]\""}},
    {"assets and structs",
     R"({"objects": [{"name": "a", "components": [{"type": "Mover", "sprite": "cta",
                         "steps": [{"name": "s", "tim": 1}, {"time": "1"}, 4, {"at": "Nowhere"}]}, {"type": "Mover", "sprite": 1}]}]})",
     {},
     {F + "a: Mover.sprite: unknown sprite \"cta\"", F + "a: Mover.steps[0].tim: unknown field",
      F + "a: Mover.steps[1].time: expected a number, found a string",
      F + "a: Mover.steps[2]: expected an object, found a number",
      F + "a: Mover.sprite: expected an id or null, found a number",
      F + "a: Mover.steps[3].at: no object at \"Nowhere\": no root object \"Nowhere\""}},
    {"events",
     R"({"objects": [)" GAME
     R"(, {"name": "Plain"}, {"name": "a", "components": [{"type": "Mover", "onDone": [
                         {"method": "ping"},
                         {"target": "Game", "component": "Receiver", "method": "pong"},
                         {"target": "Game", "component": "Reciever", "method": "ping"},
                         {"target": "Plain", "component": "Receiver", "method": "ping"},
                         {"target": "Plain", "method": "ping"},
                         {"target": "Game", "method": "takeInt", "arg": "three"},
                         {"target": "Game", "method": "ping", "arg": 1},
                         {"target": "Game", "method": "ping", "dynamic": true},
                         {"target": "Game", "method": "takeInt", "dynamic": true, "arg": 2},
                         {"target": "Game", "method": "takeMover", "arg": "Plain"},
                         {"target": "Game", "method": "takeObject", "arg": "Nowhere"},
                         {"target": "Gmae", "method": "ping", "when": "now"},
                         {"target": "Game"},
                         "ping"]}]}]})",
     {},
     {F + "a: Mover.onDone[0]: missing \"target\"",
      F + "a: Mover.onDone[1].method: Receiver has no method \"pong\"",
      F + "a: Mover.onDone[2].component: unknown component type \"Reciever\"",
      F + "a: Mover.onDone[3].component: \"Plain\" has no Receiver component",
      F + "a: Mover.onDone[4].method: no component of \"Plain\" has a method \"ping\"",
      F + "a: Mover.onDone[5].arg: expected an integer, found a string",
      F + "a: Mover.onDone[6].arg: method \"ping\" takes no argument",
      F + "a: Mover.onDone[7].dynamic: method \"ping\" takes no argument to receive",
      F + "a: Mover.onDone[8].arg: a dynamic binding takes its argument from the event",
      F + "a: Mover.onDone[9].arg: \"Plain\" has no Mover component",
      F + "a: Mover.onDone[10].arg: no object at \"Nowhere\": no root object \"Nowhere\"",
      F + "a: Mover.onDone[11].when: unknown key",
      F + "a: Mover.onDone[11].target: no object at \"Gmae\": no root object \"Gmae\"",
      F + "a: Mover.onDone[12]: missing \"method\"",
      F + "a: Mover.onDone[13]: expected an object {\"target\", \"method\", ...}, found a string"}},
    {"event not a list",
     R"({"objects": [{"name": "a", "components": [{"type": "Mover", "onDone": {}}]}]})",
     {},
     {F + "a: Mover.onDone: expected a list of bindings, found an object"}},
    {"rect",
     R"({"objects": [{"name": "a", "rect": [1, 2]}, {"name": "b", "rect": {"pos": [1], "type": "x"}},
                         {"name": "c", "rect": {}, "components": [{"type": "RectTransform"}]}]})",
     {},
     {F + "a: rect: expected an object {\"pos\", \"size\", \"pivot\"}, found an array",
      F + "b: rect.pos: expected [x, y] numbers, found an array", F + "b: rect.type: unknown field",
      F + "c: rect: given twice: as \"rect\" and as a RectTransform component"}},
    {"missing prefab",
     R"({"objects": [{"prefab": "Dustbn"}, {"name": "x", "prefab": 3}, {"name": "y", "prefab": ""}]})",
     {},
     {F + "Dustbn: prefab: no prefab \"Dustbn\" (assets/prefabs/Dustbn.json does not exist)",
      F + "x: prefab: expected a prefab name, found a number",
      F + "y: prefab: expected a prefab name, found a string"}},
    {"prefab paths stay inside the assets",
     R"({"objects": [{"name": "a", "prefab": "../scenes/Bad"},
                         {"name": "b", "prefab": "/etc/passwd"}, {"name": "c", "prefab": "sub/../../x"}]})",
     {},
     {F + "a: prefab: path \"../scenes/Bad\" has a \"..\" step",
      F + "b: prefab: path \"/etc/passwd\" is absolute; paths are relative to the assets folder",
      F + "c: prefab: path \"sub/../../x\" has a \"..\" step"}},
    {"prefab cycle",
     R"({"objects": [{"name": "a", "prefab": "A"}]})",
     {{"prefabs/A.json", R"({"name": "A", "children": [{"prefab": "B"}]})"},
      {"prefabs/B.json", R"({"name": "B", "children": [{"prefab": "A"}]})"}},
     {"assets/prefabs/B.json: B/A: prefab: prefab cycle: A -> B -> A"}},
    {"errors inside a prefab name the prefab file, once",
     R"({"objects": [{"prefab": "P"}, {"prefab": "P"}, {"prefab": "Q"}]})",
     {{"prefabs/P.json",
       R"({"name": "P", "components": [{"type": "Mover", "count": "many", "target": "P/Nope"}]})"},
      {"prefabs/Q.json", R"({"name": "Q",)"}},
     {"assets/prefabs/P.json: P: Mover.count: expected an integer, found a string",
      "assets/prefabs/P.json: P: Mover.target: no object at \"P/Nope\": \"P\" has no child \"Nope\"",
      "assets/prefabs/Q.json: line 1, column 14: syntax error while parsing object key - unexpected end of "
      "input; expected string literal"}},
    {"a prefab file holds one object",
     R"({"objects": [{"prefab": "Two"}]})",
     {{"prefabs/Two.json", "[{}, {}]"}},
     {"assets/prefabs/Two.json: expected one object, found an array"}},
    {"overrides",
     R"({"objects": [{"name": "a", "overrides": {}},
                         {"name": "b", "prefab": "P", "overrides": {"Mover.cont": 1, "Lid/Mover.count": 1, "Mover.count": "x",
                          "colour": 1, "Receiver.pings": 1,
                          "Mover[1].count": 1, "Mover[x].count": 1, "Mover.target": "Nowhere", "Kid/active": 1}},
                         {"name": "c", "prefab": "P", "overrides": {"Mover.count": 1, "Mover[0].count": 2}},
                         {"name": "d", "prefab": "P", "overrides": []}]})",
     {{"prefabs/P.json", R"({"name": "P", "components": [{"type": "Mover"}], "children": [{"name": "Kid",
                             "components": [{"type": "Receiver"}]}]})"}},
     {F + "a: overrides: only a prefab instance takes overrides",
      F + "b: overrides.Mover.cont: unknown field of Mover",
      F + "b: overrides.Lid/Mover.count: no object at \"Lid\": \"b\" has no child \"Lid\"",
      F + "b: overrides.Mover.count: expected an integer, found a string",
      F + "b: overrides.colour: unknown override; use \"[path/]Type.field\" or one of name, tag, active, "
          "position, "
          "rotation, scale",
      F + "b: overrides.Receiver.pings: the prefab's root has no Receiver component",
      F + "b: overrides.Mover[1].count: the prefab's root has no Mover[1] component",
      F + "b: overrides.Mover[x].count: bad component step \"Mover[x]\"",
      F + "b: overrides.Kid/active: expected a boolean, found a number",
      F + "c: overrides.Mover[0].count: overrides the same value as another key",
      F + "d: overrides: expected an object {\"Type.field\": value, ...}, found an array",
      F + "b: overrides.Mover.target: no object at \"Nowhere\": no root object \"Nowhere\""}},
};

// Writes 5001 objects, each the only child of the one before, far beyond the 200 levels named in
// the message. Without a limit, a reader that recurses once per level could run out of stack on
// such a file.
TEST_F(Reader, RunawayNestingIsAnErrorNotACrash) {
    std::string deep = R"({"name": "n")";
    std::string close;
    for (int i = 0; i < 5000; ++i) {
        // Each round opens one array and one object, and the matching "}]" is gathered in close.
        // The outermost object is opened before the loop, so the final "}]}" below ends that
        // object, the objects array and the file.
        deep += R"(, "children": [{"name": "n")";
        close += "}]";
    }
    dir.put("scenes/Deep.json", R"({"objects": [)" + deep + close + "}]}");
    EXPECT_EQ(build("Deep"), nullptr);
    // One error, not thousands: the reader stops going down at the limit instead of complaining at
    // each deeper level. ASSERT is used because the next line reads element 0.
    ASSERT_EQ(reader.errors().size(), 1u);
    // Only this part of the message is searched for, so the test does not fix how the path in
    // front of it is written.
    EXPECT_NE(reader.errors()[0].find(": children[0]: objects nested deeper than 200"), std::string::npos);
    // build() has discarded the scene by now, so the levels that were built before the limit must
    // be gone as well.
    EXPECT_EQ(engine.objectCount(), 0u);
}

// A binding normally names a component type of its target. The name "SceneObject" stands for the
// target object itself, and there SetActive is accepted while Destroy is refused. The first scene
// proves the working call, the second the two refusals.
TEST_F(Reader, BindingsMayShowOrHideTheTargetObjectItself) {
    iotest::AssetsDir local(".objbind");
    local.put("scenes/S.json", R"({"objects": [{"name": "Popup"}, {"name": "a", "components": [
        {"type": "Mover", "onDone": [{"target": "Popup", "component": "SceneObject", "method": "SetActive",
                                      "arg": false}]}]}]})");
    SceneReader r(local.root(), iotest::registry());
    Scene& s = engine.addScene("S", -1);
    // The conditional keeps the failure message from reading element 0 of an empty error list.
    ASSERT_TRUE(r.buildScene(engine, s, "S")) << (r.errors().empty() ? "" : r.errors()[0]);
    engine.awakePending();
    SceneObject* popup = engine.find("Popup");
    ASSERT_NE(popup, nullptr);
    // The lookup by type name gives the base class, and the cast holds because scene S puts a
    // Mover under that name on "a".
    auto* mover = static_cast<iotest::Mover*>(engine.find("a")->getComponent("Mover"));
    // Invoked without a value: the false that hides the popup comes from "arg" in the file.
    mover->onDone.invoke();
    EXPECT_FALSE(popup->activeSelf());

    // The second binding is wrong only in its argument: 1 is a number, and SetActive takes a
    // boolean, with no conversion between the two. Both faults are expected together, so the first
    // bad binding must not end the reading of the list.
    local.put("scenes/T.json", R"({"objects": [{"name": "Popup"}, {"name": "a", "components": [
        {"type": "Mover", "onDone": [{"target": "Popup", "component": "SceneObject", "method": "Destroy"},
                                     {"target": "Popup", "component": "SceneObject", "method": "SetActive",
                                      "arg": 1}]}]}]})");
    Scene& t = engine.addScene("T", -1);
    EXPECT_FALSE(r.buildScene(engine, t, "T"));
    engine.discardScene(t);
    // Hides the F of the surrounding namespace on purpose of the path: this scene is T.json, not
    // Bad.json.
    const std::string F = "assets/scenes/T.json: ";
    EXPECT_EQ(r.errors(), (std::vector<std::string>{
                              F + "a: Mover.onDone[0].method: SceneObject has no method \"Destroy\"",
                              F + "a: Mover.onDone[1].arg: expected a boolean, found a number"}));
}

// Runs the whole table through one engine. The checks inside the loop are EXPECTs, so one failing
// case does not keep the later ones from running.
TEST_F(Reader, EachBadSceneGetsExactlyItsErrors) {
    for (const BadCase& c : kBad) {
        SCOPED_TRACE(c.label);
        // Folder and reader are made anew for each case. Two cases write different texts to
        // prefabs/P.json, so neither the files nor anything a reader holds from them should reach
        // the next case.
        iotest::AssetsDir local(".case");
        local.put("scenes/Bad.json", c.scene);
        for (auto& [rel, text] : c.files) local.put(rel, text);
        SceneReader r(local.root(), iotest::registry());
        // Counted before the scene is added. Equality after the discard then means that this case
        // left no object behind, whatever the engine held earlier.
        const size_t before = engine.objectCount();
        Scene& s = engine.addScene("Bad", -1);
        EXPECT_FALSE(r.buildScene(engine, s, "Bad"));
        engine.discardScene(s);
        EXPECT_EQ(r.errors(), c.errors);
        EXPECT_EQ(engine.objectCount(), before);
    }
}

}  // namespace

namespace {

using iotest::kFixtures;

// Accepts a null object and gives null back, so a failed lookup shows up as a failed expectation
// instead of a crash.
Component* comp(SceneObject* o, std::string_view type) {
    return o ? o->getComponent(type) : nullptr;
}

// The expected values mirror the Good scene and the Dustbin prefab in the fixtures folder, so a
// change to either file has to be matched here. The test goes from plain keys through fields,
// references and events to prefab copies, and calls awakePending last, because the checks before
// it rely on objects that have not woken yet.
TEST(ReaderGood, BuildsEveryKindOfValueReferenceEventAndPrefab) {
    Engine engine;
    SceneReader reader(kFixtures, iotest::registry());
    Scene& scene = engine.addScene("Good", -1);
    ASSERT_TRUE(reader.buildScene(engine, scene, "Good")) << ::testing::PrintToString(reader.errors());
    EXPECT_TRUE(reader.errors().empty());

    // Canvas/girl is inactive in the file, so the lookup has to include inactive objects; the test
    // checks activeSelf() on it further down.
    auto at = [&](const char* path) { return engine.findIncludingInactive(path); };
    SceneObject* game = at("Game");
    SceneObject* girl = at("Canvas/girl");
    // Stops the test here if either path fails, since both pointers are dereferenced from now on.
    ASSERT_TRUE(game && girl);
    auto* mover = game->getComponent<Mover>();
    auto* receiver = game->getComponent<Receiver>();
    ASSERT_TRUE(mover && receiver);
    // Nothing has woken while the file was read.
    EXPECT_EQ(mover->awakes, 0);

    // Object keys.
    EXPECT_EQ(scene.roots().size(), 4u);
    EXPECT_EQ(at("Main Camera")->tag(), "MainCamera");
    EXPECT_EQ(at("Main Camera")->transform().localPosition(), glm::vec3(0, 0, -10));
    EXPECT_EQ(game->tag(), "GameController");
    EXPECT_FALSE(girl->activeSelf());
    EXPECT_NEAR(girl->transform().localEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(girl->transform().localScale(), glm::vec3(2, 2, 1));

    // Values of every kind.
    EXPECT_TRUE(mover->flag);
    EXPECT_EQ(mover->count, 3);
    EXPECT_FLOAT_EQ(mover->speed, 2.5f);
    EXPECT_EQ(mover->label, "hello");
    EXPECT_EQ(mover->offset, glm::vec2(1, 2));
    EXPECT_EQ(mover->dir, glm::vec3(0, 1, 0));
    EXPECT_NEAR(mover->tint.r, 1.0f, 1e-6f);
    EXPECT_NEAR(mover->tint.g, 0.0f, 1e-6f);
    // A colour byte is divided by 255, not 256: 128 / 255 is about 0.502. With a tolerance of one
    // millionth, a plain 0.5 would fail.
    EXPECT_NEAR(mover->tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(mover->mode, iotest::Mode::Fast);
    EXPECT_EQ(mover->AnimSec, (std::vector<float>{2, 2, 2.5f, 3}));
    EXPECT_EQ(mover->sprite.id, "cat");

    // References, inactive targets included; index steps pick among same-named siblings.
    EXPECT_EQ(mover->target.get(), girl);
    EXPECT_EQ(mover->receiver.get(), receiver);
    // The size is asserted before the entries are read by index. A null entry keeps its place in
    // the list: items[1] is empty and items[2] still refers to the Canvas.
    ASSERT_EQ(mover->items.size(), 3u);
    EXPECT_FALSE(mover->items[1]);
    EXPECT_EQ(mover->items[2].get(), at("Canvas"));
    ASSERT_EQ(mover->steps.size(), 2u);
    EXPECT_EQ(mover->steps[0].name, "walk");
    EXPECT_FLOAT_EQ(mover->steps[0].time, 1.5f);
    EXPECT_EQ(mover->steps[0].at.get(), girl);
    EXPECT_FALSE(mover->steps[1].at);

    // The rect shorthand and a disabled component; enum by number.
    auto* rect = girl->getComponent<iotest::RectTransform>();
    ASSERT_TRUE(rect);
    // The rect is expected ahead of the other components, so the girl's Mover must come after it
    // in the list.
    EXPECT_EQ(girl->components().front().get(), rect);
    EXPECT_EQ(rect->pos, glm::vec2(0, -120));
    EXPECT_EQ(rect->size, glm::vec2(220, 320));
    EXPECT_EQ(rect->pivot, glm::vec2(0.5f));
    auto* girlMover = girl->getComponent<Mover>();
    EXPECT_FALSE(girlMover->enabled());
    EXPECT_EQ(girlMover->mode, iotest::Mode::Wild);

    // Events: every binding reaches its method with its argument; the dynamic one gets the value.
    EXPECT_EQ(mover->onDone.boundCount(), 6);
    // The value 1.5 reaches only the dynamic binding. The others keep the arguments from the file,
    // which is why lastInt is 7 and lastText is "hi" although the event carries a float.
    mover->onDone.invoke(Arg(1.5f));
    EXPECT_EQ(receiver->pings, 1);
    EXPECT_EQ(receiver->lastInt, 7);
    EXPECT_EQ(receiver->lastText, "hi");
    EXPECT_EQ(receiver->lastObject.get(), girl);
    EXPECT_EQ(receiver->lastMover.get(), girlMover);
    EXPECT_FLOAT_EQ(receiver->lastFloat, 1.5f);

    // Prefab instances: inner references stay inside each copy; overrides change one copy only.
    SceneObject* bins = at("Bins");
    ASSERT_EQ(bins->transform().childCount(), 3);
    SceneObject& bin0 = bins->transform().child(0)->object();
    SceneObject& bin1 = bins->transform().child(1)->object();
    SceneObject& spare = bins->transform().child(2)->object();
    EXPECT_EQ(bin0.name(), "Dustbin");
    EXPECT_EQ(bin1.name(), "Dustbin");
    // Index steps count from 0, so Dustbin[1] is the second of the two bins. This is also why the
    // "references" case can expect Bins/Dustbin[2] to fail with two children of that name.
    EXPECT_EQ(mover->items[0].get(), &bin1);
    EXPECT_EQ(at("Bins/Dustbin[1]"), &bin1);
    SceneObject* lid0 = &bin0.transform().find("Lid")->object();
    SceneObject* lid1 = &bin1.transform().find("Lid")->object();
    EXPECT_EQ(bin0.getComponent<Mover>()->label, "bin");
    // The path to the lid is written once, in the prefab, yet each copy has to find its own. If it
    // were looked up a single time and then shared, bin1 would end up pointing into bin0.
    EXPECT_EQ(bin0.getComponent<Mover>()->target.get(), lid0);
    EXPECT_EQ(bin1.getComponent<Mover>()->label, "second");
    // A path given as an override is looked up from the scene, not from inside the prefab, so it
    // can reach the girl.
    EXPECT_EQ(bin1.getComponent<Mover>()->target.get(), girl);
    EXPECT_EQ(bin1.transform().localPosition(), glm::vec3(3, 0, 0));
    EXPECT_EQ(lid0->getComponent<Mover>()->sprite.id, "cat");
    EXPECT_EQ(lid1->getComponent<Mover>()->sprite.id, "dog");
    EXPECT_TRUE(lid0->activeSelf());
    EXPECT_FALSE(lid1->activeSelf());
    // Bindings follow the same rule as references: invoking the event of bin1 must ping its own
    // lid and leave the count of the other at 0.
    bin1.getComponent<Mover>()->onDone.invoke();
    EXPECT_EQ(lid1->getComponent<Receiver>()->pings, 1);
    EXPECT_EQ(lid0->getComponent<Receiver>()->pings, 0);
    // Added components and children go after the prefab's own.
    EXPECT_EQ(spare.name(), "Spare");
    EXPECT_FALSE(spare.activeSelf());
    // One component from the prefab and one added by the instance. The size is checked as well as
    // the types, so a component built twice would be noticed.
    ASSERT_EQ(spare.components().size(), 2u);
    EXPECT_TRUE(comp(&spare, "Mover") && comp(&spare, "Receiver"));
    ASSERT_EQ(spare.transform().childCount(), 2);
    // Index 1, because the prefab's own child keeps index 0.
    EXPECT_EQ(spare.transform().child(1)->object().name(), "Extra");

    // Woken only now, with every reference in place.
    engine.awakePending();
    EXPECT_EQ(mover->awakes, 1);
    EXPECT_TRUE(mover->targetAtAwake);
    EXPECT_EQ(girlMover->awakes, 0);  // its object is inactive
}

// Builds a prefab straight into a scene, with no scene file involved. Its inner reference must
// still be found, although the prefab's object is now a root itself.
TEST(ReaderGood, APrefabBuildsAsARootOfItsOwn) {
    Engine engine;
    SceneReader reader(kFixtures, iotest::registry());
    Scene& scene = engine.addScene("Loose", -1);
    SceneObject* root = reader.buildPrefab(engine, scene, "Dustbin");
    ASSERT_TRUE(root) << ::testing::PrintToString(reader.errors());
    EXPECT_EQ(scene.roots().size(), 1u);
    EXPECT_EQ(root->getComponent<Mover>()->target.get(), &root->transform().find("Lid")->object());
    // With no scene to blame, the error starts with the path of the prefab file itself, unlike the
    // "missing prefab" case, where it starts with the scene file and the object.
    EXPECT_FALSE(reader.buildPrefab(engine, scene, "Nothing"));
    EXPECT_EQ(reader.errors(), std::vector<std::string>{"assets/prefabs/Nothing.json: no prefab \"Nothing\" "
                                                        "(assets/prefabs/Nothing.json does not exist)"});
}

// The paths used here contain no ".." and are not absolute, so checking the text of a path is not
// enough: the reader has to look at where a link really leads.
TEST(ReaderGood, ASymlinkOutOfTheAssetsIsRefused) {
    iotest::AssetsDir dir;
    // Valid prefab text, so the only ground for refusing it is its location. The temporary stream
    // closes the file at the end of the statement, which means the text is complete before the
    // reader opens it.
    std::ofstream(dir.outside() / "secret.json") << R"({"name": "Secret"})";
    std::filesystem::create_directories(dir.outside() / "elsewhere");
    std::ofstream(dir.outside() / "elsewhere" / "Far.json") << R"({"name": "Far"})";
    dir.put("prefabs/Inside.json", R"({"name": "Inside"})");
    std::filesystem::create_symlink(dir.outside() / "secret.json", dir.root() / "prefabs" / "Evil.json");
    // Links a folder, not a file. Far.json is then an ordinary file and the link sits in the
    // middle of the path, so looking only at the last step would miss it.
    std::filesystem::create_symlink(dir.outside() / "elsewhere", dir.root() / "prefabs" / "far");
    std::filesystem::create_symlink(dir.root() / "prefabs" / "Inside.json",
                                    dir.root() / "prefabs" / "Alias.json");
    dir.put("scenes/S.json",
            R"({"objects": [{"prefab": "Evil"}, {"prefab": "far/Far"}, {"prefab": "Alias"}]})");
    Engine engine;
    SceneReader reader(dir.root(), iotest::registry());
    Scene& s = engine.addScene("S", -1);
    // The build fails as a whole, yet the reader goes on to the third entry, as the checks on the
    // roots show.
    EXPECT_FALSE(reader.buildScene(engine, s, "S"));
    EXPECT_EQ(
        reader.errors(),
        (std::vector<std::string>{
            "assets/scenes/S.json: Evil: prefab: path \"prefabs/Evil.json\" leads outside the assets folder",
            "assets/scenes/S.json: Far: prefab: path \"prefabs/far/Far.json\" leads outside the assets "
            "folder"}));
    // A link that stays inside is fine.
    ASSERT_EQ(s.roots().size(), 3u);
    EXPECT_EQ(s.roots()[2]->object().name(), "Inside");
    // Discarded by hand, since this test calls buildScene itself instead of going through build().
    engine.discardScene(s);
}

}  // namespace
