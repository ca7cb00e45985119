#pragma once
// Component and value types for the scene reader tests, and a scratch assets folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Core.h"

namespace iotest {

/// The scene reader's fixture assets folder (tests/fixtures/io/assets).
inline const std::string kFixtures = std::string(TL_SOURCE_DIR) + "/tests/fixtures/io/assets";

enum class Mode { Slow = 0, Fast = 1, Wild = 5 };

/// An asset type whose known ids are "cat" and "dog".
struct Sprite {
    std::string id;
};

/// A record read from a JSON object.
struct Step {
    TL_STRUCT(Step);

  public:
    std::string name;
    float time = 0;
    tl::Ref<tl::SceneObject> at;
};
inline void Step::describe(tl::ClassInfo<Step>& c) {
    c.field("name", &Step::name).field("time", &Step::time).field("at", &Step::at);
}

class Mover;

/// Receives bound events; remembers what it was given.
class Receiver : public tl::Component {
    TL_COMPONENT(Receiver);

  public:
    int pings = 0;
    int lastInt = -1;
    float lastFloat = -1;
    bool lastFlag = false;
    std::string lastText;
    tl::Ref<tl::SceneObject> lastObject;
    tl::Ref<tl::Component> lastMover;
    void ping() { ++pings; }
    void takeInt(int v) { lastInt = v; }
    void takeFloat(float v) { lastFloat = v; }
    void takeFlag(bool v) { lastFlag = v; }
    void takeText(const std::string& s) { lastText = s; }
    void takeObject(tl::SceneObject* o) { lastObject = o; }
    void takeMover(Mover* m);
};

/// A component with a field of every kind.
class Mover : public tl::Component {
    TL_COMPONENT(Mover);

  public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    glm::vec2 offset{0};
    glm::vec3 dir{0};
    glm::vec4 tint{1};
    Mode mode = Mode::Slow;
    tl::Ref<tl::SceneObject> target;
    tl::Ref<Receiver> receiver;
    std::vector<float> AnimSec;
    std::vector<tl::Ref<tl::SceneObject>> items;
    std::vector<Step> steps;
    Sprite sprite;
    tl::SceneEvent onDone;
    // Set in awake: whether references were already in place when the object woke.
    bool targetAtAwake = false;
    int awakes = 0;
    void awake() override {
        ++awakes;
        targetAtAwake = target.get() != nullptr;
    }
};

inline void Receiver::takeMover(Mover* m) {
    lastMover = m;
}

/// The UI rectangle, as the "rect" shorthand fills it.
class RectTransform : public tl::Component {
    TL_COMPONENT(RectTransform);

  public:
    glm::vec2 pos{0}, size{100}, pivot{0.5f};
};
inline void RectTransform::describe(tl::ClassInfo<RectTransform>& c) {
    c.field("pos", &RectTransform::pos)
        .field("size", &RectTransform::size)
        .field("pivot", &RectTransform::pivot);
}

/// Cannot be made from scene data.
class Abstract : public tl::Component {
    TL_COMPONENT(Abstract);

  public:
    virtual void must() = 0;
};
inline void Abstract::describe(tl::ClassInfo<Abstract>&) {}

}  // namespace iotest

template <>
struct tl::EnumNames<iotest::Mode> {
    static const std::vector<std::pair<std::string, int>>& get() {
        static const std::vector<std::pair<std::string, int>> v{{"Slow", 0}, {"Fast", 1}, {"Wild", 5}};
        return v;
    }
};

template <>
struct tl::FieldTraits<iotest::Sprite> {
    static tl::TypeDesc make() {
        tl::TypeDesc d{tl::Kind::Asset, "Sprite"};
        d.assetSet = [](void* f, std::string_view id, std::string& error) {
            if (id == "cat" || id == "dog") {
                static_cast<iotest::Sprite*>(f)->id = std::string(id);
                return true;
            }
            error = "unknown sprite \"" + std::string(id) + "\"";
            return false;
        };
        return d;
    }
};

namespace iotest {

inline void Receiver::describe(tl::ClassInfo<Receiver>& c) {
    c.field("pings", &Receiver::pings);
    c.method("ping", &Receiver::ping)
        .method("takeInt", &Receiver::takeInt)
        .method("takeFloat", &Receiver::takeFloat)
        .method("takeFlag", &Receiver::takeFlag)
        .method("takeText", &Receiver::takeText)
        .method("takeObject", &Receiver::takeObject)
        .method("takeMover", &Receiver::takeMover);
}

inline void Mover::describe(tl::ClassInfo<Mover>& c) {
    c.field("flag", &Mover::flag)
        .field("count", &Mover::count)
        .field("speed", &Mover::speed)
        .field("label", &Mover::label)
        .field("offset", &Mover::offset)
        .field("dir", &Mover::dir)
        .field("tint", &Mover::tint)
        .field("mode", &Mover::mode)
        .field("target", &Mover::target)
        .field("receiver", &Mover::receiver)
        .field("AnimSec", &Mover::AnimSec)
        .field("items", &Mover::items)
        .field("steps", &Mover::steps)
        .field("sprite", &Mover::sprite)
        .field("onDone", &Mover::onDone);
}

/// The registry of the tests: every type above, and the struct Step (not a component).
inline const tl::Registry& registry() {
    static const tl::Registry r = [] {
        tl::Registry x;
        x.add<Mover>();
        x.add<Receiver>();
        x.add<RectTransform>();
        x.add<Abstract>();
        x.add<Step>();
        return x;
    }();
    return r;
}

/// A fresh assets folder under the test's temporary directory, removed afterwards.
class AssetsDir {
  public:
    explicit AssetsDir(const std::string& suffix = "") {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name() + suffix;
        for (char& c : name)
            if (c == '/') c = '_';
        base_ = std::filesystem::temp_directory_path() / ("tl-io-" + std::to_string(::getpid())) / name;
        std::filesystem::remove_all(base_);
        std::filesystem::create_directories(root());
    }
    ~AssetsDir() {
        std::error_code ec;
        std::filesystem::remove_all(base_, ec);
    }
    AssetsDir(const AssetsDir&) = delete;
    AssetsDir& operator=(const AssetsDir&) = delete;

    /// The assets folder.
    std::filesystem::path root() const { return base_ / "assets"; }
    /// A folder beside it (outside the assets).
    std::filesystem::path outside() const { return base_; }
    /// Writes a file at a path relative to the assets folder.
    void put(const std::string& rel, const std::string& text) const {
        auto p = root() / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }

  private:
    std::filesystem::path base_;
};

}  // namespace iotest
