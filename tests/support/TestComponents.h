/*
 * Gives the core tests components whose behaviour can be watched from outside. Recorder writes a
 * line into a journal from its hooks and from hit(), while its take methods keep just the last
 * argument. The describe functions register members under string names; Plain registers a field
 * but no method, and Derived adds its own entries after pulling in those of Recorder.
 */
#pragma once
// Small components used by the core tests.
#include <string>
#include <vector>

#include "platform/core/Core.h"

namespace coretest {

/// Records every hook call as "<name>.<hook>" into a shared journal.
class Recorder : public tl::Component {
    TL_COMPONENT(Recorder);

  public:
    // Owned by the test and must outlive the component, since onDestroy still writes here; null
    // turns recording off. Recorders given the same vector show the order of calls across objects.
    std::vector<std::string>* journal = nullptr;
    std::string label = "r";
    int hits = 0;
    int lastInt = -1;
    float lastFloat = -1;
    std::string lastText;
    tl::Ref<tl::SceneObject> other;
    tl::Ref<Recorder> peer;
    std::vector<tl::Ref<tl::SceneObject>> list;
    tl::SceneEvent onHit;
    bool throwInUpdate = false;

    void note(const std::string& what) {
        if (journal) journal->push_back(label + "." + what);
    }
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void onDisable() override { note("onDisable"); }
    void start() override { note("start"); }
    void update() override {
        // Noted before the throw, so the journal holds the update entry even when the hook fails.
        note("update");
        if (throwInUpdate) throw std::runtime_error("boom");
    }
    void onDestroy() override { note("onDestroy"); }

    void hit() {
        ++hits;
        note("hit");
    }
    void takeInt(int v) { lastInt = v; }
    void takeFloat(float v) { lastFloat = v; }
    void takeText(const std::string& s) { lastText = s; }
    void fail() { throw std::runtime_error("bad call"); }
};

// journal, throwInUpdate and the last argument values are not registered here, so tests reach them
// directly in C++.
inline void Recorder::describe(tl::ClassInfo<Recorder>& c) {
    c.field("label", &Recorder::label)
        .field("hits", &Recorder::hits)
        .field("other", &Recorder::other)
        .field("peer", &Recorder::peer)
        .field("list", &Recorder::list)
        .field("onHit", &Recorder::onHit);
    c.method("hit", &Recorder::hit)
        .method("takeInt", &Recorder::takeInt)
        .method("takeFloat", &Recorder::takeFloat)
        .method("takeText", &Recorder::takeText)
        .method("fail", &Recorder::fail);
}

/// A component without hooks, to check sendMessage skipping classes without the method.
class Plain : public tl::Component {
    TL_COMPONENT(Plain);

  public:
    int value = 0;
};
inline void Plain::describe(tl::ClassInfo<Plain>& c) {
    c.field("value", &Plain::value);
}

/// Derives from Recorder: inherits its fields and methods through base<>().
class Derived : public Recorder {
    TL_COMPONENT(Derived);

  public:
    int extra = 0;
    void more() { ++extra; }
};
inline void Derived::describe(tl::ClassInfo<Derived>& c) {
    c.base<Recorder>().field("extra", &Derived::extra).method("more", &Derived::more);
}

}  // namespace coretest
