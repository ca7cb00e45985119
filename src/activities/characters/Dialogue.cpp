// Typewritter and Popupchange: dialogue lines typed word by word, and the speaker of each line.
#include <cmath>
#include <limits>

#include "activities/characters/Characters.h"
#include "platform/assets/VoiceBank.h"
#include "shell/SceneData.h"
#include "shell/Settings.h"
#include "toolkit/ExtensionMethods.h"

using tl::hasEntry;
using tl::isSet;

namespace {

/// The typing sound repeats every this many frame times while a line is typed.
constexpr float kTypeSoundFrames = 10.0f;

/// floor(seconds × wordsPerSecond) as a word count, kept inside int (a huge speed or a long
/// pause must not overflow the conversion).
int wordsDue(float seconds, float wordsPerSecond) {
    const double due = std::floor(static_cast<double>(seconds) * static_cast<double>(wordsPerSecond));
    // Both tests are negated so that a NaN product, which fails every comparison, is caught here
    // and becomes the largest count, which shows the whole line. Ordinary case: 1.3 s at 2 words
    // per second gives 2.6, so 2 words.
    if (!(due < static_cast<double>(std::numeric_limits<int>::max()))) return std::numeric_limits<int>::max();
    if (!(due > static_cast<double>(std::numeric_limits<int>::min()))) return std::numeric_limits<int>::min();
    return static_cast<int>(due);
}

}  // namespace

// ---------------------------------------------------------------- Typewritter

void Typewritter::describe(tl::ClassInfo<Typewritter>& c) {
    c.field("settingsMngr", &Typewritter::settingsMngr)
        .field("pop", &Typewritter::pop)
        .field("textShownOnScreen", &Typewritter::textShownOnScreen)
        .field("fullText", &Typewritter::fullText)
        .field("wordsPerSecond", &Typewritter::wordsPerSecond)
        .field("InfoTxt", &Typewritter::InfoTxt)
        .field("Dialogues", &Typewritter::Dialogues)
        .field("TypeSoundIndex", &Typewritter::TypeSoundIndex)
        .field("lipCtrl", &Typewritter::lipCtrl)
        .field("continueBtn", &Typewritter::continueBtn)
        .field("NextBtn", &Typewritter::NextBtn)
        .field("StartOnPlay", &Typewritter::StartOnPlay)
        .field("EnableSound", &Typewritter::EnableSound)
        .field("isConversation", &Typewritter::isConversation)
        .field("EnableVoice", &Typewritter::EnableVoice)
        .field("timeElapsed", &Typewritter::timeElapsed)
        .field("istyping", &Typewritter::istyping)
        .field("InfoStep", &Typewritter::InfoStep);
    // StartTyping and checkDailogueEnd schedule "typeSound" and "StopLips" by these strings, so a
    // rename has to be made in both places.
    c.method("StartTyping", &Typewritter::StartTyping)
        .method("typeSound", &Typewritter::typeSound)
        .method("StopLips", &Typewritter::StopLips);
}

void Typewritter::start() {
    // Any value from the scene data is dropped in favour of the lookup, which must come before
    // StartTyping because the first line already needs the manager for its voice.
    settingsMngr = {};
    if (tl::SceneObject* panel = engine().find("SettingPanel"))
        settingsMngr = panel->getComponent<SettingsManager>();
    if (!settingsMngr) tl::log(tl::who(*this) + ": no SettingsManager on \"SettingPanel\"; no sounds");
    if (StartOnPlay) StartTyping();
}

void Typewritter::StartTyping() {
    // The speaker is switched first because checkCharacter may replace lipCtrl, and the StartAnim
    // below must move the new speaker's lips.
    if (isConversation && isSet(pop, *this, "pop")) pop->checkCharacter();
    if (continueBtn && continueBtn->activeSelf()) {
        continueBtn->setActive(false);
        if (settingsMngr) settingsMngr->BtnClickSnd();
    }
    // A line past the last one (a continue button pressed twice, no lines at all) types nothing.
    if (!hasEntry(Dialogues, InfoStep, *this, "Dialogues")) return;
    if (lipCtrl) lipCtrl->StartAnim();
    textShownOnScreen.clear();
    fullText = Dialogues[static_cast<size_t>(InfoStep)];
    istyping = true;
    timeElapsed = 0.0f;
    cancelInvoke("typeSound");
    // The interval is fixed from the frame time at the start of the line: at 60 frames per second,
    // 10 frames give about 0.17 s, even if the frame rate changes later.
    invokeRepeating("typeSound", 0.0f, kTypeSoundFrames * engine().time().deltaTime);
    // A StopLips still pending from the previous line would close the lips in the middle of this
    // one.
    cancelInvoke("StopLips");
    // Starting from the current time means a line without a clip counts as already spoken, so its
    // lips close when the typing ends.
    voiceEnds_ = engine().time().time;
    if (EnableVoice && settingsMngr)
        if (tl::AudioClip voice = tl::VoiceBank::of(engine()).find(fullText)) {
            settingsMngr->PlayVoice(voice);
            voiceEnds_ += voice.seconds();
        }
}

void Typewritter::StopLips() {
    if (lipCtrl) lipCtrl->StopAnimation();
}

void Typewritter::typeSound() {
    // The repeat runs whatever EnableSound says; testing it on each tick lets a change take effect
    // in mid-line.
    if (EnableSound && settingsMngr) settingsMngr->PlayAtOnce(TypeSoundIndex);
}

void Typewritter::update() {
    if (!istyping) return;
    timeElapsed += engine().time().deltaTime;
    // The call that completes the line also clears istyping, yet the full text still reaches the
    // label below in this same frame.
    textShownOnScreen = GetWords(fullText, wordsDue(timeElapsed, wordsPerSecond));
    if (InfoTxt) {
        InfoTxt->setText(textShownOnScreen);
    } else if (!reportedNoText_) {
        reportedNoText_ = true;  // one line, not one a frame
        isSet(InfoTxt, *this, "InfoTxt");
    }
}

std::string Typewritter::GetWords(const std::string& text, int wordCount) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ') --wordCount;
        if (wordCount <= 0) return text.substr(0, i);
    }
    cancelInvoke("typeSound");
    checkDailogueEnd();
    return text;
}

void Typewritter::checkDailogueEnd() {
    istyping = false;
    // Advanced before the button is chosen, so InfoStep is already the next line: with 3 lines it
    // becomes 3 after the last, and NextBtn appears.
    ++InfoStep;
    // A line still being spoken keeps the lips moving until its voice ends.
    const double speaking = voiceEnds_ - engine().time().time;
    // A 3 s voice whose line took 2 s to type leaves the lips moving for 1 more second.
    if (speaking > 0.0)
        invoke("StopLips", static_cast<float>(speaking));
    else
        StopLips();
    if (static_cast<size_t>(InfoStep) < Dialogues.size()) {
        if (isSet(continueBtn, *this, "continueBtn")) continueBtn->setActive(true);
    } else {
        if (isSet(NextBtn, *this, "NextBtn")) NextBtn->setActive(true);
    }
}

// ---------------------------------------------------------------- Popupchange

void Popupchange::describe(tl::ClassInfo<Popupchange>& c) {
    c.field("popup", &Popupchange::popup)
        .field("lips", &Popupchange::lips)
        .field("popupSpr", &Popupchange::popupSpr)
        .field("characterOrder", &Popupchange::characterOrder)
        .field("type", &Popupchange::type);
    c.method("checkCharacter", &Popupchange::checkCharacter);
}

void Popupchange::checkCharacter() {
    if (static_cast<size_t>(charcount) >= characterOrder.size()) return;
    const int k = characterOrder[static_cast<size_t>(charcount)];
    // Counted before the entries are checked, so a bad speaker number costs only its own line and
    // later lines keep their speakers.
    ++charcount;
    if (hasEntry(lips, k, *this, "lips") && isSet(type, *this, "type"))
        type->lipCtrl = lips[static_cast<size_t>(k)];
    if (hasEntry(popupSpr, k, *this, "popupSpr") && isSet(popup, *this, "popup"))
        ExtensionMethods::SetSprite(popup, popupSpr[static_cast<size_t>(k)], 100.0f, true);
}
