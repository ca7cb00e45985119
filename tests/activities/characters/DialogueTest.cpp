// Typewritter and Popupchange: word timing, line ends, the typing sound, buttons, lips, speakers.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "platform/assets/VoiceBank.h"
#include "support/CharactersFixture.h"
#include "support/Wav.h"

using chartest::pictures;

namespace {

// Drives Typewritter and Popupchange frame by frame in a simulated scene and checks what a player
// would see and hear. The constructor wires up audio first; writer() then builds a popup around
// one Typewritter, and the line begins in the first frame after that. From there a test advances
// time in frames, reads the label, buttons and lip pictures, and counts sound starts. The label
// and button pointers belong to the latest writer() call, so checks on an earlier popup must come
// before the next one.
struct DialogueTest : chartest::CharactersFixture {
    AudioManager* audio = nullptr;
    tl::SceneObject* label = nullptr;
    tl::SceneObject* continueBtn = nullptr;
    tl::SceneObject* nextBtn = nullptr;

    DialogueTest() {
        audio = &makeAudio();
        SettingsManager& settings = makeSettings();
        settings.audioMngr = audio;
    }

    /// A dialogue popup with a label, a continue and a next button (both hidden), and a
    /// Typewritter over `lines`; `init` may change its fields before it wakes.
    Typewritter& writer(std::vector<std::string> lines, std::function<void(Typewritter&)> init = {}) {
        // The label and both buttons are children of the popup that carries the Typewritter, so
        // destroying that one object lets a test build another dialogue in the same scene.
        tl::SceneObject& popup = box("Popup", {0, 0}, {800, 400});
        label = &engine.createObject("Info", &popup.transform());
        rect(*label, {0, 0}, {700, 300});
        tl::Text& text = label->addComponent<tl::Text>();
        continueBtn = &box("Continue", {300, -150}, {100, 100}, &popup);
        continueBtn->setActive(false);
        nextBtn = &box("Next", {300, -150}, {100, 100}, &popup);
        nextBtn->setActive(false);
        return popup.addComponent<Typewritter>([&](Typewritter& t) {
            t.Dialogues = std::move(lines);
            t.InfoTxt = &text;
            t.continueBtn = continueBtn;
            t.NextBtn = nextBtn;
            t.TypeSoundIndex = 1;
            t.EnableSound = true;
            // Runs after the defaults above, so a test can override any of them, such as
            // EnableSound, or add a speaker's lips.
            if (init) init(t);
        });
    }
    std::string shownText() const { return label->getComponent<tl::Text>()->text; }
    // Counts under clip1 because writer() sets TypeSoundIndex to 1. The count covers the whole
    // test, so a second writer in the same test needs a baseline taken first.
    int typingSounds() { return starts("clip1"); }
};

TEST_F(DialogueTest, WordsAppearOneByOneAtWordsPerSecondAndTheLineEndsPastItsLastWord) {
    // A line with k spaces shows nothing for 1/wps s, then one more word every 1/wps s, and ends
    // when floor(elapsed x wps) exceeds k. Samples fall in the middle of each step.
    const struct {
        float wps;
        std::string line;
        std::vector<std::string> steps;  // text shown during step i (i / wps .. (i + 1) / wps s)
    } cases[] = {
        {2.0f, "Hello little teddy", {"", "Hello", "Hello little", "Hello little teddy"}},
        {4.0f, "One two", {"", "One", "One two"}},
        {1.0f, "Hi!", {"", "Hi!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Typewritter& t = writer({c.line}, [&](Typewritter& w) { w.wordsPerSecond = c.wps; });
        frame();  // start: the line begins (and this frame already counts)
        // The starting frame has already used up one frame time. Counting from 0 would sample
        // every step one frame late.
        int done = 1;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            // Half a step past each boundary keeps rounding to whole frames from deciding the
            // result. At 2 words per second the samples fall at 0.25, 0.75, 1.25 and 1.75 s, and
            // the three-word line ends at 1.5 s, between the last two.
            const int mid = framesOf((static_cast<float>(i) + 0.5f) / c.wps);
            frames(mid - done);
            done = mid;
            EXPECT_EQ(shownText(), c.steps[i]) << "step " << i;
            const bool last = i + 1 == c.steps.size();
            EXPECT_EQ(t.istyping, !last) << "step " << i;
            // The only line is also the last one, so its end brings up the next button; the
            // continue button stays hidden throughout.
            EXPECT_EQ(nextBtn->activeSelf(), last) << "step " << i;
        }
        EXPECT_EQ(t.InfoStep, 1);
        EXPECT_FALSE(continueBtn->activeSelf());
        engine.destroy(t.object());
        frame();
    }
}

TEST_F(DialogueTest, GetWordsCountsSpacesAndEndsTheLineWhenItRunsOut) {
    // StartOnPlay is off so that no line types itself, which leaves the direct GetWords calls
    // below as the only thing moving InfoStep.
    Typewritter& t = writer({"a", "b", "c"}, [](Typewritter& w) { w.StartOnPlay = false; });
    frame();
    // The text is cut just before its n-th space, so doubled, leading and trailing spaces each
    // count: "two  spaces" at 2 gives "two " with one space kept. A text with k spaces ends once n
    // exceeds k; the empty text ends already at 0.
    const struct {
        std::string text;
        int n;
        std::string words;
        bool ends;
    } cases[] = {
        {"one two three", -3, "", false},
        {"one two three", 0, "", false},
        {"one two three", 1, "one", false},
        {"one two three", 2, "one two", false},
        {"one two three", 3, "one two three", true},
        {"one two three", 99, "one two three", true},
        {"", 0, "", true},
        {"two  spaces", 2, "two ", false},
        {" lead", 1, "", false},
        {"tail ", 1, "tail", false},
        {"tail ", 2, "tail ", true},
    };
    // A running total, since GetWords itself advances InfoStep and nothing resets it between rows.
    // Four rows end their text, so it finishes at 4.
    int step = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(t.GetWords(c.text, c.n), c.words) << '"' << c.text << "\" " << c.n;
        if (c.ends) ++step;
        EXPECT_EQ(t.InfoStep, step) << '"' << c.text << "\" " << c.n;
    }
}

TEST_F(DialogueTest, AnEmptyLineEndsInItsFirstFrame) {
    Typewritter& t = writer({""});
    frame();
    EXPECT_FALSE(t.istyping);
    EXPECT_EQ(t.InfoStep, 1);
    EXPECT_TRUE(nextBtn->activeSelf());
    EXPECT_FALSE(t.isInvoking("typeSound"));
}

TEST_F(DialogueTest, TheTypingSoundRepeatsEveryTenFramesWhileTypingAndStopsWithTheLine) {
    Typewritter& t = writer({"one two three"});
    frame();
    EXPECT_EQ(typingSounds(), 1);  // at once
    frames(framesOf(1.0f));
    EXPECT_TRUE(t.isInvoking("typeSound"));
    // One start at once plus six in the first second makes 7; the tolerance of 1 absorbs a repeat
    // that falls on the boundary frame.
    const int afterOneSecond = typingSounds();
    EXPECT_NEAR(afterOneSecond, 7, 1);  // every 10 frame times = 1/6 s
    frames(framesOf(1.0f));             // the line ends at 1.5 s
    EXPECT_FALSE(t.istyping);
    EXPECT_FALSE(t.isInvoking("typeSound"));
    const int atEnd = typingSounds();
    // Starts at 0, 1/6, ... 8/6 s come to 9 before the line ends at 1.5 s; a repeat due exactly at
    // the end may or may not get in.
    EXPECT_NEAR(atEnd, 9, 1);
    frames(framesOf(1.0f));
    EXPECT_EQ(typingSounds(), atEnd);

    // Without EnableSound the same line is silent.
    engine.destroy(t.object());
    frame();
    const int before = typingSounds();
    Typewritter& quiet = writer({"one two"}, [](Typewritter& w) { w.EnableSound = false; });
    frames(framesOf(2.0f));
    EXPECT_EQ(quiet.InfoStep, 1);
    EXPECT_EQ(typingSounds(), before);
}

TEST_F(DialogueTest, TheContinueButtonFollowsEveryLineButTheLastAndTypesTheNextOne) {
    Typewritter& t = writer({"Hi", "Bye now"});
    // A single word has no spaces, so at 2 words per second it ends at 0.5 s, well before this
    // sample.
    frames(framesOf(1.0f));
    EXPECT_EQ(shownText(), "Hi");
    EXPECT_TRUE(continueBtn->activeSelf());
    EXPECT_FALSE(nextBtn->activeSelf());
    // The first line starts by itself, so the click sound belongs to StartTyping and is not heard
    // yet.
    EXPECT_EQ(starts("btnClickSrc"), 0);

    t.StartTyping();  // the continue button's click
    EXPECT_FALSE(continueBtn->activeSelf());
    EXPECT_EQ(starts("btnClickSrc"), 1);
    frame();
    EXPECT_EQ(shownText(), "");
    // Together with the frame above this is just past 0.5 s, where the second line's first word is
    // due.
    frames(framesOf(0.5f));
    EXPECT_EQ(shownText(), "Bye");
    frames(framesOf(1.0f));
    EXPECT_EQ(shownText(), "Bye now");
    EXPECT_TRUE(nextBtn->activeSelf());
    EXPECT_FALSE(continueBtn->activeSelf());
    EXPECT_EQ(t.InfoStep, 2);

    // Past the last line nothing is typed: one log line, the text and the buttons stay.
    tl::LogCapture log;
    // InfoStep is 2 after two finished lines, which is one past the last index of Dialogues, hence
    // the entry number in the log.
    t.StartTyping();
    frames(5);
    EXPECT_TRUE(log.contains("Typewritter Canvas/Popup: Dialogues has no entry 2 (2 entries)"));
    EXPECT_FALSE(t.istyping);
    EXPECT_EQ(shownText(), "Bye now");
}

TEST_F(DialogueTest, TheSpeakersLipsMoveWhileTheLineIsTypedAndCloseAtItsEnd) {
    tl::SceneObject& lipObj = box("Lips", {0, 0}, {10, 10});
    LipControl& lips = lipObj.addComponent<LipControl>([](LipControl& l) {
        l.isScriptControl = true;
        l.sprs0 = pictures("lip");
    });
    writer({"one two three four"}, [&](Typewritter& w) { w.lipCtrl = &lips; });
    // Collected from the very first frame, so the set also holds "none", the state before the lips
    // receive their first picture.
    std::set<std::string> seen;
    for (int i = 0; i < framesOf(2.0f); ++i) {
        frame();
        seen.insert(shown(lipObj));
    }
    EXPECT_EQ(seen, (std::set<std::string>{"none", "lip0", "lip1", "lip2"}));
    frames(framesOf(0.6f));  // the line ends at 2 s
    EXPECT_EQ(shown(lipObj), "lip0");
    // A single run over a whole second means the picture no longer changes, which one look at lip0
    // could not tell from a loop passing through it.
    const std::vector<chartest::Span> after = record(lipObj, framesOf(1.0f));
    EXPECT_EQ(after.size(), 1u);
}

TEST_F(DialogueTest, EachLineIsSpokenThroughTheEffectsAndTheLipsMoveUntilItIsSaid) {
    // The first line's voice (3 s) outlasts its typing (2 s); the second line has none.
    const auto dir = std::filesystem::path(::testing::TempDir()) / ("tl_lines_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The file name is derived from the line's text, so this string must match the dialogue line
    // exactly. At 22050 samples per second the clip lasts 3 s.
    wavtest::write(dir / tl::VoiceBank::fileName("one two three four"),
                   wavtest::wav(std::vector<std::int16_t>(3 * 22050, 5)));
    // Set before the writer is built, as the first line looks for its voice when it begins.
    tl::VoiceBank::of(engine).setFolder(dir);
    tl::SceneObject& lipObj = box("Lips", {0, 0}, {10, 10});
    LipControl& lips = lipObj.addComponent<LipControl>([](LipControl& l) {
        l.isScriptControl = true;
        l.sprs0 = pictures("lip");
    });
    Typewritter& w = writer({"one two three four", "five"}, [&](Typewritter& t) { t.lipCtrl = &lips; });
    frames(framesOf(0.1f));
    const std::string spoken = "voice:" + tl::VoiceBank::fileName("one two three four");
    EXPECT_EQ(starts(spoken), 1);
    // The voice goes through an effects source, which the sound button and volume reach.
    bool onEffects = false;
    for (auto& r : mixer().records())
        if (r.clip == spoken) onEffects = r.source == audio->specialSrc2->object().path();
    EXPECT_TRUE(onEffects);
    // Now at 2.6 s: the continue button follows the end of typing, not the end of the voice.
    frames(framesOf(2.5f));  // typed by 2 s, still spoken
    EXPECT_TRUE(continueBtn->activeSelf());
    std::set<std::string> seen;
    for (int i = 0; i < framesOf(0.3f); ++i) {
        frame();
        seen.insert(shown(lipObj));
    }
    EXPECT_GT(seen.size(), 1u) << "the lips still move";
    // Moves from 2.9 s to 3.3 s, past the end of the voice, so the lips must have closed.
    frames(framesOf(0.4f));  // the voice ended at 3 s
    EXPECT_EQ(shown(lipObj), "lip0");
    // A line without a voice is typed as before, silently.
    w.StartTyping();
    frames(framesOf(1.0f));
    // Still 1: the second line has no file and must not replay the first line's voice.
    EXPECT_EQ(starts(spoken), 1);
    w.EnableVoice = false;
    std::filesystem::remove_all(dir);
}

TEST_F(DialogueTest, InAConversationEachLineGoesToTheNextSpeakerAndTheLastOneStays) {
    tl::SceneObject& bubble = box("Bubble", {0, 200}, {10, 10});
    bubble.setActive(false);
    std::vector<LipControl*> lips;
    std::vector<tl::SceneObject*> lipObjs;
    for (int i = 0; i < 2; ++i) {
        tl::SceneObject& o = box("Lips" + std::to_string(i), {0, 0}, {10, 10});
        lipObjs.push_back(&o);
        lips.push_back(&o.addComponent<LipControl>([i](LipControl& l) {
            l.isScriptControl = true;
            l.sprs0 = pictures("lip" + std::to_string(i) + "-");
        }));
    }
    tl::SceneObject& chooser = engine.createObject("Chooser");
    Popupchange& pop = chooser.addComponent<Popupchange>([&](Popupchange& p) {
        p.popup = &bubble;
        p.lips = {lips[0], lips[1]};
        p.popupSpr = {uitest::makeSprite("bubble_girl", 500, 300),
                      uitest::makeSprite("bubble_teddy", 400, 200)};
        // Indexes into lips and popupSpr, one per line: the first line goes to entry 1, the teddy,
        // and the second to entry 0, the girl.
        p.characterOrder = {1, 0};
    });
    Typewritter& t = writer({"Hi", "Hello", "Bye"}, [&](Typewritter& w) {
        w.isConversation = true;
        w.pop = &pop;
    });
    // The two components point at each other, so this link can be set only once both exist. It
    // must come before the first frame, when the first line picks its speaker.
    pop.type = &t;

    // "Hi" ends at 0.5 s, so at 0.4 s its speaker is still talking.
    frames(framesOf(0.4f));
    EXPECT_EQ(t.lipCtrl.get(), lips[1]);
    EXPECT_TRUE(bubble.activeSelf());
    EXPECT_EQ(shown(bubble), "bubble_teddy");
    EXPECT_EQ(bubble.getComponent<tl::RectTransform>()->size, glm::vec2(400.0f, 200.0f));
    EXPECT_NE(shown(*lipObjs[1]), "none");  // the teddy talks
    EXPECT_EQ(shown(*lipObjs[0]), "none");

    frames(framesOf(1.0f));
    t.StartTyping();
    frames(framesOf(0.4f));
    EXPECT_EQ(t.lipCtrl.get(), lips[0]);
    EXPECT_EQ(shown(bubble), "bubble_girl");
    EXPECT_EQ(shown(*lipObjs[1]), "lip1-0");  // closed since its line ended

    // A third line: characterOrder has only two entries, so the girl goes on speaking.
    frames(framesOf(1.0f));
    t.StartTyping();
    // Two lines have used up both entries, so the count stays at 2 for the third.
    EXPECT_EQ(pop.switched(), 2);
    EXPECT_EQ(t.lipCtrl.get(), lips[0]);
    EXPECT_EQ(shown(bubble), "bubble_girl");
}

TEST_F(DialogueTest, ASpeakerTheSceneGaveNoLipsOrBubbleForIsOneLineAndKeepsThePreviousOne) {
    tl::SceneObject& bubble = box("Bubble", {0, 200}, {10, 10});
    tl::SceneObject& lipObj = box("Lips", {0, 0}, {10, 10});
    LipControl& lips = lipObj.addComponent<LipControl>();
    tl::SceneObject& chooser = engine.createObject("Chooser");
    Popupchange& pop = chooser.addComponent<Popupchange>([&](Popupchange& p) {
        p.popup = &bubble;
        p.lips = {&lips};
        p.popupSpr = {uitest::makeSprite("bubble_girl", 500, 300)};
        p.characterOrder = {0, 3};
    });
    // With StartOnPlay off no line asks for a speaker, so the two direct checkCharacter calls are
    // the only switches.
    Typewritter& t = writer({"a", "b"}, [](Typewritter& w) { w.StartOnPlay = false; });
    pop.type = &t;
    frame();
    tl::LogCapture log;
    pop.checkCharacter();
    pop.checkCharacter();
    // The second switch counts although entry 3 has neither lips nor a bubble picture; the order
    // moves on while the speaker from entry 0 is kept.
    EXPECT_EQ(pop.switched(), 2);
    EXPECT_EQ(t.lipCtrl.get(), &lips);
    EXPECT_EQ(shown(bubble), "bubble_girl");
    EXPECT_TRUE(log.contains("Popupchange Chooser: lips has no entry 3 (1 entries)"));
    EXPECT_TRUE(log.contains("Popupchange Chooser: popupSpr has no entry 3 (1 entries)"));
}

}  // namespace
