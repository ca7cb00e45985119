#pragma once
// Helpers for the character animation tests: the shell fixture's scene (camera, canvas, audio
// manager, settings panel on "SettingPanel"), picture sets, and a frame-by-frame recorder of what a
// face image shows.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "activities/characters/Characters.h"
#include "support/ShellFixture.h"

namespace chartest {

/// One run of equal states: what was shown ("off" while switched off) and for how many frames.
struct Span {
    std::string what;
    int frames;
};

/// Three pictures named `<prefix>0`, `<prefix>1`, `<prefix>2` of distinct sizes.
inline std::vector<tl::Sprite> pictures(const std::string& prefix) {
    return {uitest::makeSprite(prefix + "0", 40, 20), uitest::makeSprite(prefix + "1", 40, 12),
            uitest::makeSprite(prefix + "2", 40, 4)};
}

struct CharactersFixture : shelltest::ShellFixture {
    static constexpr float kStep = 1.0f / 60.0f;

    /// What `obj` shows now through its UI image (or else its world sprite): the sprite id, "none"
    /// for no sprite, or "off" while switched off.
    static std::string shown(const tl::SceneObject& obj) {
        if (const tl::Image* image = obj.getComponent<tl::Image>())
            return !image->enabled() ? "off" : image->sprite.empty() ? "none" : image->sprite.id();
        if (const tl::SpriteRenderer* sprite = obj.getComponent<tl::SpriteRenderer>())
            return !sprite->enabled() ? "off" : sprite->sprite.empty() ? "none" : sprite->sprite.id();
        return "nothing";
    }

    /// Runs `frames` frames and returns what `obj` showed after each, as runs of equal states.
    std::vector<Span> record(const tl::SceneObject& obj, int frames) {
        std::vector<Span> runs;
        for (int i = 0; i < frames; ++i) {
            frame();
            const std::string now = shown(obj);
            if (runs.empty() || runs.back().what != now) {
                runs.push_back({now, 1});
            } else {
                ++runs.back().frames;
            }
        }
        return runs;
    }

    /// n frames of the fixed step.
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    /// Frames of the fixed step that cover `seconds`.
    static int framesOf(float seconds) { return static_cast<int>(seconds * 60.0f + 0.5f); }
};

/// The runs as text, for failure messages.
inline std::string describeRuns(const std::vector<Span>& runs) {
    std::string s;
    for (const Span& r : runs) s += r.what + "x" + std::to_string(r.frames) + " ";
    return s;
}

}  // namespace chartest
