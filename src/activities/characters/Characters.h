#pragma once
// Character animation: faces that blink and talk, and dialogue bubbles typed word by word.
//   EyeBlinkControl  blinks at random intervals (2 to 3 s) by stepping through three eye pictures
//                    (open, half closed, closed); the eyes are drawn only during a blink
//   LipControl       moves the lips in a loop (closed, half open, open) while a character speaks
//   Typewritter      types the lines of `Dialogues` into a text label at `wordsPerSecond`, with a
//                    repeating typing sound, speaks each line aloud (the voice made at build time),
//                    moves the speaker's lips while it speaks, and shows the continue button after
//                    every line but the last and the next button after the last
//   Popupchange      in a conversation, makes the next speaker of `characterOrder` talk before each
//                    line: the typewriter's lips and the speech bubble's picture
// EyeBlinkControl and LipControl each know up to five characters (ids 0 to 4), each with its own
// pictures (`sprs0` ... `sprs4`) and its own place on screen (`myPos`). Pictures go onto a UI image
// with ExtensionMethods::SetSprite(obj, spr, 100, true).
//
// Scene data that leaves a list short (a picture, a place, a body picture, a speaker's lips or
// bubble, a dialogue line) is never read past its end: one log line naming the field and the
// entry, and that step is skipped.
#include <string>
#include <vector>

#include "platform/assets/Sprite.h"
#include "platform/core/Core.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Graphic.h"

class SettingsManager;
class Popupchange;

/// Blinking eyes of up to five characters.
class EyeBlinkControl : public tl::Component {
    TL_COMPONENT(EyeBlinkControl);

  public:
    /// Blink automatically while the component is enabled.
    bool isScriptControl = false;
    /// Also set the body picture when the character is chosen.
    bool isBodyChange = false;
    /// The character, 0 to 4.
    int myId = 0;
    /// The body whose picture follows the character.
    tl::Ref<tl::SceneObject> body;
    /// Where the eyes sit (world position and local scale) for each character; may be empty.
    std::vector<tl::Ref<tl::SceneObject>> myPos;
    /// Eye pictures of characters 0 to 4: entry 0 open, 1 half closed, 2 closed.
    std::vector<tl::Sprite> sprs0, sprs1, sprs2, sprs3, sprs4;
    /// Body picture of each character; may be empty.
    std::vector<tl::Sprite> bodySprs;
    /// This object's UI image, found at scene start (may be missing).
    tl::Ref<tl::Image> myImg;
    /// This object's world sprite, found at scene start (may be missing).
    tl::Ref<tl::SpriteRenderer> mySpr;
    /// The current character's eye pictures.
    std::vector<tl::Sprite> curSprs;

    /// Finds the image and the sprite, InitEyeSetup(myId), switches both off.
    void start() override;
    /// With isScriptControl: starts a blink after a random 2 to 3 s.
    void onEnable() override;
    /// With isScriptControl: switches the image and the sprite off and ends the blinking.
    void onDisable() override;

    /// Chooses character Id: its pictures (ids outside 0..4 keep the current ones), its place and,
    /// with isBodyChange, its body picture.
    void InitEyeSetup(int Id);
    /// myId = n; for n in 0..4 the current pictures become that character's.
    void SetSprite(int n);
    /// Nothing when myPos is empty; otherwise myId = n and the eyes take myPos[n]'s world position
    /// and local scale.
    void SetPosition(int n);
    /// When bodySprs has entries: body shows bodySprs[n].
    void SetBodySprite(int n);

  private:
    tl::Routine StartEyeBlink(float delay);
    // Shows picture n of curSprs on whichever of the image and the sprite exists.
    void showPicture(int n);
    // Switches the image and the sprite on or off (the components, not the object).
    void switchDrawing(bool on);
    float nextDelay();
    bool reportedShort_ = false;
};

/// Talking lips of up to five characters.
class LipControl : public tl::Component {
    TL_COMPONENT(LipControl);

  public:
    /// The lips may be animated (StartAnim and StopAnimation do nothing without it).
    bool isScriptControl = false;
    /// The character, 0 to 4.
    int myId = 0;
    /// Where the lips sit for each character; may be empty.
    std::vector<tl::Ref<tl::SceneObject>> myPos;
    /// Lip pictures of characters 0 to 4: entry 0 closed, 1 half open, 2 open.
    std::vector<tl::Sprite> sprs0, sprs1, sprs2, sprs3, sprs4;
    /// This object's UI image, found at scene start.
    tl::Ref<tl::Image> myImg;
    /// The current character's lip pictures.
    std::vector<tl::Sprite> curSprs;

    /// Finds the image, chooses character 0 and its place; logs "LipStart".
    void start() override;

    /// Character 0 and its place.
    void InitLipSetup();
    /// myId = n; for n in 0..4 the current pictures become that character's.
    void SetSprite(int n);
    /// Nothing when myPos is empty; otherwise myId = n and the lips take myPos[n]'s world position
    /// and local scale.
    void SetPosition(int n);
    /// With isScriptControl: restarts the talking loop (0.55 s a cycle).
    void StartAnim();
    /// With isScriptControl: shows the closed lips and stops the loop.
    void StopAnimation();

  private:
    tl::Routine StartLipAnim();
    void showPicture(int n);
    bool reportedShort_ = false;
};

/// Dialogue typed word by word into a text label.
class Typewritter : public tl::Component {
    TL_COMPONENT(Typewritter);

  public:
    /// The settings manager of the scene object "SettingPanel", found at scene start.
    tl::Ref<SettingsManager> settingsMngr;
    /// Switches the speaking character in a conversation.
    tl::Ref<Popupchange> pop;
    /// The words shown so far.
    std::string textShownOnScreen;
    /// The current line.
    std::string fullText;
    /// Typing speed in words per second.
    float wordsPerSecond = 2.0f;
    /// Where the line is typed.
    tl::Ref<tl::Text> InfoTxt;
    /// The lines, in order.
    std::vector<std::string> Dialogues;
    /// The typing sound's number for SettingsManager::PlayAtOnce.
    int TypeSoundIndex = 0;
    /// The speaking character's lips (optional).
    tl::Ref<LipControl> lipCtrl;
    /// Shown after every line but the last; its click calls StartTyping.
    tl::Ref<tl::SceneObject> continueBtn;
    /// Shown after the last line.
    tl::Ref<tl::SceneObject> NextBtn;
    /// Type the first line at scene start.
    bool StartOnPlay = true;
    /// Play the typing sound.
    bool EnableSound = false;
    /// Several characters speak in turn (Popupchange chooses each line's speaker).
    bool isConversation = false;
    /// Speak each line aloud too, from the spoken lines made at build time (VoiceBank), through the
    /// sound effects' volume; the lips move until the line is spoken.
    bool EnableVoice = true;
    /// Seconds since the current line started.
    float timeElapsed = 0.0f;
    /// A line is being typed.
    bool istyping = false;
    /// The current line's index.
    int InfoStep = 0;

    /// Finds the settings manager; types the first line when StartOnPlay.
    void start() override;
    /// While typing: advances the time and shows the words due so far.
    void update() override;

    /// Starts typing line InfoStep (bound to the continue button).
    void StartTyping();
    /// Plays the typing sound when EnableSound (called repeatedly by name while a line is typed).
    void typeSound();
    /// The first wordCount words of text (without the space after them); "" for 0 or less. When
    /// wordCount goes past the last word: stops the typing sound, ends the line, returns all of text.
    std::string GetWords(const std::string& text, int wordCount);

  private:
    void checkDailogueEnd();
    // Closes the lips once the spoken line is over (called by name).
    void StopLips();
    bool reportedNoText_ = false;
    double voiceEnds_ = 0.0;  // game time at which the current spoken line ends
};

/// Chooses the speaker of each line of a conversation.
class Popupchange : public tl::Component {
    TL_COMPONENT(Popupchange);

  public:
    /// The speech bubble (a UI image).
    tl::Ref<tl::SceneObject> popup;
    /// The lips of each speaker.
    std::vector<tl::Ref<LipControl>> lips;
    /// The bubble picture of each speaker.
    std::vector<tl::Sprite> popupSpr;
    /// The speaker of each line, in the order the lines are typed.
    std::vector<int> characterOrder;
    /// The typewriter whose lips this component sets.
    tl::Ref<Typewritter> type;

    /// Makes the next speaker of characterOrder talk: the typewriter's lipCtrl becomes its lips and
    /// the bubble shows its picture. Past the end of characterOrder the last speaker stays.
    void checkCharacter();

    /// Number of lines already switched.
    int switched() const { return charcount; }

  private:
    int charcount = 0;
};
