#pragma once
// A small shell scene built in code: the UI fixture's camera and canvas, an audio manager with all
// sixteen sources (each with a clip of its own) and three clip lists, and a settings panel wired as
// the shipped prefab wires it. Scene loads go to builders that only mark the scene's name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/prefs/Prefs.h"
#include "shell/Audio.h"
#include "shell/GameState.h"
#include "shell/Navigation.h"
#include "shell/Settings.h"
#include "support/UiFixture.h"

namespace shelltest {

/// A clip of `seconds` of silence named `id`.
inline tl::AudioClip clip(const std::string& id, double seconds = 2.0) {
    auto d = std::make_shared<tl::ClipData>();
    d->id = id;
    d->samples.assign(static_cast<size_t>(seconds * tl::kSampleRate), 0);
    return tl::AudioClip(d);
}

/// The sixteen source fields of AudioManager, in the order of its description.
inline const std::vector<std::string>& sourceFields() {
    static const std::vector<std::string> f = {
        "bgmSrc",         "btnClickSrc",  "settingClickSrc", "revealSrc",   "dropSrc",     "fireSrc",
        "levelFinishSrc", "particleSrc1", "particleSrc2",    "specialSrc1", "specialSrc2", "Swing",
        "starSrc",        "burstSrc",     "jumpSrc",         "slideSrc"};
    return f;
}

struct ShellFixture : uitest::UiFixture {
    ShellFixture() {
        engine.scenes().setBuildList({"Home", "Menu", "Level"});
        engine.scenes().setBuilder([](tl::Engine& e, tl::Scene& s, const std::string& name) {
            e.createObjectIn(s, "in" + name);
            return true;
        });
        // Start in a named scene (GotoRestart reloads it by name), with the UI fixture's camera and
        // canvas made again in it.
        engine.scenes().loadNow("Level");
        camera = &engine.createObject("Main Camera");
        camera->transform().setPosition({0.0f, 0.0f, -10.0f});
        camera->addComponent<tl::Camera>();
        canvas = &engine.createObject("Canvas");
        canvas->addComponent<tl::Canvas>();
        rect(*canvas, {0, 0}, {1920, 1080});
        frame();
        // Earlier tests may have left the shared statics changed.
        CommonManager::IsGameMode = "STORY";
        ReplayManager::ClearStory();
    }

    tl::Prefs& prefs() { return tl::Prefs::of(engine); }
    tl::HeadlessMixer& mixer() { return *tl::AudioSystem::of(engine).headless(); }
    /// Number of recorded starts (plays and one-shots) of `clipId`.
    int starts(const std::string& clipId) {
        int n = 0;
        for (auto& r : mixer().records())
            if (r.what != tl::AudioRecord::What::Stop && r.clip == clipId) ++n;
        return n;
    }
    /// Runs frames of 1/60 s until `seconds` of game time have passed.
    void advance(float seconds) {
        const double until = engine.time().time + seconds - 1e-6;
        while (engine.time().time < until) frame();
    }

    /// An audio manager tagged "Audio" whose source fields point at children named after them, each
    /// with the clip "<field>"; BGMClips bgm0..2, clips clip0..2, particleClips part0..2.
    AudioManager& makeAudio(const std::string& name = "AudioManager") {
        tl::SceneObject& root = engine.createObject(name);
        root.setTag("Audio");
        std::vector<tl::AudioSource*> srcs;
        for (const auto& f : sourceFields()) {
            tl::SceneObject& child = engine.createObject(f, &root.transform());
            srcs.push_back(
                &child.addComponent<tl::AudioSource>([&](tl::AudioSource& s) { s.clip = clip(f); }));
        }
        return root.addComponent<AudioManager>([&](AudioManager& a) {
            tl::Ref<tl::AudioSource>* fields[] = {
                &a.bgmSrc,       &a.btnClickSrc, &a.settingClickSrc, &a.revealSrc,
                &a.dropSrc,      &a.fireSrc,     &a.levelFinishSrc,  &a.particleSrc1,
                &a.particleSrc2, &a.specialSrc1, &a.specialSrc2,     &a.Swing,
                &a.starSrc,      &a.burstSrc,    &a.jumpSrc,         &a.slideSrc};
            for (size_t i = 0; i < srcs.size(); ++i) fields[i]->set(srcs[i]);
            for (int i = 0; i < 3; ++i) {
                a.BGMClips.push_back(clip("bgm" + std::to_string(i)));
                a.clips.push_back(clip("clip" + std::to_string(i)));
                a.particleClips.push_back(clip("part" + std::to_string(i)));
            }
        });
    }
    /// The source of a field of `a`, by the field's name.
    static tl::AudioSource& source(AudioManager& a, const std::string& field) {
        for (auto& [n, r] : a.muteReached())
            if (field == n) return **r;
        if (field == "bgmSrc") return *a.bgmSrc;
        if (field == "Swing") return *a.Swing;
        return *a.object().transform().find(field)->object().getComponent<tl::AudioSource>();
    }

    tl::Sprite sprOn = uitest::makeSprite("music", 10, 10), sprOff = uitest::makeSprite("music_off", 10, 10);
    tl::Sprite sndOn = uitest::makeSprite("speaker", 10, 10),
               sndOff = uitest::makeSprite("speaker_off", 10, 10);

    /// A settings panel on "SettingPanel": gear button, mask, buttons panel with the two states,
    /// music and sound buttons, two sliders and two toggles, all set on the manager.
    SettingsManager& makeSettings() {
        tl::SceneObject& root = engine.createObject("SettingPanel", &canvas->transform());
        rect(root, {0, 0}, {1920, 1080});
        tl::SceneObject& gear = box("SettingsBtn", {850, 430}, {140, 140}, &root);
        gear.addComponent<tl::Button>();
        tl::SceneObject& mask = box("BtnsMask", {0, 0}, {1920, 1080}, &root);
        mask.setActive(false);
        tl::SceneObject& btns = engine.createObject("Btns", &root.transform());
        btns.setActive(false);
        rect(btns, {0, 0}, {1000, 800});
        btns.addComponent<tl::Image>();
        btns.addComponent<tl::Animator>([](tl::Animator& an) {
            for (const char* n : {"SettingsAnimIn", "SettingsAnimOut"}) {
                tl::AnimClip c;
                c.name = n;
                c.length = 0.6f;
                an.clips.push_back(c);
                tl::AnimState s;
                s.name = n;
                an.states.push_back(s);
            }
        });
        tl::SceneObject& music = box("MusicBtn", {-140, 190}, {170, 170}, &btns);
        tl::SceneObject& sound = box("SoundBtn", {140, 190}, {170, 170}, &btns);
        auto slider = [&](const char* n, float y) -> tl::Slider& {
            tl::SceneObject& o = box(n, {0, y}, {600, 100}, &btns);
            return o.addComponent<tl::Slider>([](tl::Slider& s) { s.value = 0.0f; });
        };
        tl::Slider& bgmSlider = slider("MusicSlider", 40);
        tl::Slider& sndSlider = slider("SoundSlider", -80);
        auto toggle = [&](const char* n, float x) -> tl::Toggle& {
            tl::SceneObject& o = box(n, {x, -200}, {110, 110}, &btns);
            return o.addComponent<tl::Toggle>([](tl::Toggle& t) { t.isOn = false; });
        };
        tl::Toggle& vib = toggle("VibrateToggle", -200);
        tl::Toggle& tut = toggle("TutorialToggle", 200);
        return root.addComponent<SettingsManager>([&](SettingsManager& m) {
            m.settingsBtn = &gear;
            m.btnsMask = &mask;
            m.btns = &btns;
            m.bgmBtn = &music;
            m.soundBtn = &sound;
            m.BGMSlider = &bgmSlider;
            m.soundSlider = &sndSlider;
            m.VibrateToggle = &vib;
            m.TutorialToggle = &tut;
            m.btnSprs = {sprOn, sprOff, sndOn, sndOff};
        });
    }
    /// The sprite shown by a child of the settings panel's buttons panel.
    tl::Sprite spriteOf(const std::string& path) {
        return engine.findIncludingInactive(path)->getComponent<tl::Image>()->sprite;
    }
};

}  // namespace shelltest
