#pragma once
// A scene for activity components, built in code on the shell fixture: the camera and canvas, the
// audio manager (particle clips "part0".."part14", one-shot clips "clip0".."clip7") and the
// settings panel, which already holds the audio manager unless a test says otherwise. Objects are
// placed in world units (canvas pixels / 100); helpers pass time, read what a source played and
// build animators with named states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Core.h"
#include "platform/ui/Ui.h"
#include "support/ShellFixture.h"

namespace activitytest {

struct ActivityFixture : shelltest::ShellFixture {
    tl::LogCapture logs;
    AudioManager* audio = nullptr;
    SettingsManager* settings = nullptr;

    /// withAudio false leaves the settings manager without its audio manager (it finds the one
    /// tagged "Audio" 0.3 s after its start, as in a loaded scene).
    explicit ActivityFixture(bool withAudio = true) {
        audio = &makeAudio();
        audio->particleClips.clear();
        for (int i = 0; i < 15; ++i)
            audio->particleClips.push_back(shelltest::clip("part" + std::to_string(i)));
        audio->clips.clear();
        for (int i = 0; i < 8; ++i) audio->clips.push_back(shelltest::clip("clip" + std::to_string(i)));
        settings = &makeSettings();
        if (withAudio) settings->audioMngr = audio;
    }

    /// An image object of 150 x 150 canvas pixels at world (x, y) under `parent` (the canvas).
    tl::SceneObject& at(const std::string& name, glm::vec2 world, bool active = true,
                        tl::SceneObject* parent = nullptr) {
        tl::SceneObject& o = box(name, {0, 0}, {150, 150}, parent);
        o.transform().setPosition({world.x, world.y, 0.0f});
        o.setActive(active);
        return o;
    }
    /// Gives obj an Animator with one looping state per name (clips of 1 s).
    static tl::Animator& withStates(tl::SceneObject& obj, const std::vector<std::string>& states) {
        return obj.addComponent<tl::Animator>([&](tl::Animator& an) {
            for (const auto& n : states) {
                tl::AnimClip c;
                c.name = n;
                c.length = 1.0f;
                c.loop = true;
                an.clips.push_back(c);
                tl::AnimState s;
                s.name = n;
                s.clip = n;
                an.states.push_back(s);
            }
        });
    }
    static bool animating(tl::SceneObject& obj) { return obj.getComponent<tl::Animator>()->enabled(); }

    /// Clip ids that the audio manager's source `field` started, in order.
    std::vector<std::string> played(const std::string& field) {
        std::vector<std::string> out;
        for (const auto& r : mixer().records())
            if (r.what != tl::AudioRecord::What::Stop && r.source == "AudioManager/" + field)
                out.push_back(r.clip);
        return out;
    }
    /// Number of stops recorded on the source `field`.
    int stops(const std::string& field) {
        int n = 0;
        for (const auto& r : mixer().records())
            if (r.what == tl::AudioRecord::What::Stop && r.source == "AudioManager/" + field) ++n;
        return n;
    }

    static glm::vec3 where(const tl::SceneObject* o) { return o->transform().position(); }
    static bool draggable(const tl::SceneObject* o) {
        auto* g = o->getComponent<tl::UiGroup>();
        return g && g->interactable() && g->blocksPointer();
    }
    static float groupAlpha(const tl::SceneObject* o) { return o->getComponent<tl::UiGroup>()->alpha(); }
    /// Moves obj to world (x, y) as a drag would (at the drag depth).
    static void place(tl::SceneObject* o, glm::vec2 w) { o->transform().setPosition({w.x, w.y, 90.0f}); }
};

}  // namespace activitytest
