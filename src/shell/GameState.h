#pragma once
// State that outlives a scene, and the one list of every preference key.
//   CommonManager     the game mode and the story's cross-scene flags (statics); CreateSceneObject and
//                     SetSprite, which make and size UI copies of a template
//   TempVars          the playground's progress (statics)
//   PrefType, PrefKey one preference key: its text, value type, default when absent, what it holds
//   PrefKeys          the key texts; DressPart and the reward-list pattern for keys made from scene data
//   kPrefKeys         every key the game keeps in the preference store, with type and default
//   prefKey, readPrefInt / readPrefFloat / readPrefString   look-ups that take the table's default
// The statics take their initial values once per process and keep what the activities write across
// scene loads; only ReplayManager resets them (all but the mode). They are never written to disk.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "platform/assets/Sprite.h"
#include "platform/core/Core.h"
#include "platform/prefs/Prefs.h"

/// Holder of the story state shared by every scene; only its statics are used.
class CommonManager : public tl::Component {
    TL_COMPONENT(CommonManager);

  public:
    /// "STORY" (initial, every launch) or "LEVEL"; compared by exact, case-sensitive text.
    static inline std::string IsGameMode = "STORY";
    /// The kitchen was cleaned (set by the cleaning activity whose level name is "Kitchen").
    static inline bool isCleanCompleted = false;
    /// The juice was made.
    static inline bool isDishMake = false;
    /// Number of dishes completed in the kitchen.
    static inline int kitchenId = 0;
    /// The girl ate both dishes: the hall shows itself tidied.
    static inline bool IsHallCleanup = false;

    /// A copy of template `obj` at world position `pos` with no rotation, under `parentObj` (keeping
    /// the world position; null: a root of the active scene), with obj's local scale, shown, its
    /// image showing `spr` sized by `ratio` (see SetSprite). Null, with a log line, without a template.
    static tl::SceneObject* CreateSceneObject(tl::SceneObject* obj, const tl::Sprite& spr, glm::vec3 pos,
                                              tl::SceneObject* parentObj, float ratio);
    /// Shows `spr` on obj's UI image and sizes obj's UI rectangle to the sprite's size in world units
    /// times `ratio` (ratio 100 turns world units into canvas pixels). Returns obj. A missing image
    /// or rectangle is one log line naming the object; the other half is still done.
    static tl::SceneObject* SetSprite(tl::SceneObject* obj, const tl::Sprite& spr, float ratio);
};

/// The playground's progress, kept across its scenes; only its statics are used.
class TempVars : public tl::Component {
    TL_COMPONENT(TempVars);

  public:
    /// Entry i is 1 once ride i (0 the see-saw, 1 the swing) is done; both 0 at first.
    static inline std::array<int, 2> playGroundValue{0, 0};
    /// The hub's stage: 0 eating, 1 eating done, 2 play objects placed, 3 the ball game played.
    static inline int playgroundCount = 0;
    /// 4 after the eating; 5, then 6, while the two play objects are placed.
    static inline int playgroundTemp = 0;
    /// The eating is done.
    static inline bool Checkvars = false;
    /// The ball game has begun.
    static inline bool BallHit = false;
    /// The first comment of the hub (eating done) has been shown.
    static inline bool popvar = false;
};

/// Type of a stored preference value. Integer keys that hold a flag store 1 for true, 0 for false.
enum class PrefType { Int, Flag, Float, Text };

/// One key of the preference store.
struct PrefKey {
    /// The exact key; for keys made from scene data, the pattern in angle brackets.
    std::string_view key;
    /// The type of its value.
    PrefType type;
    /// Default when absent, for Int, Flag and Float keys.
    float number;
    /// Default when absent, for Text keys.
    std::string_view text;
    /// What it holds.
    std::string_view use;
};

/// The key texts, letter for letter.
namespace PrefKeys {
inline constexpr std::string_view BGMVolume = "BGMVolume";
inline constexpr std::string_view SoundVolume = "SoundVolume";
inline constexpr std::string_view SetVolume = "SetVolume";
inline constexpr std::string_view Vibrate = "Vibrate";
inline constexpr std::string_view MiniTutor = "MiniTutor";
inline constexpr std::string_view MUSICVOL = "MUSICVOL";
inline constexpr std::string_view SFXVOL = "SFXVOL";
inline constexpr std::string_view Menu = "Menu";
inline constexpr std::string_view ShopCount = "ShopCount";
inline constexpr std::string_view FirstLaunched = "FIRST_LAUNCHED_KEY";
inline constexpr std::string_view NotificationEnabled = "Notification_Manager_Enabled";
/// Pattern of a reward list's key: the list's own `rewardName` (set in the scene).
inline constexpr std::string_view RewardList = "<rewardName of a reward list>";
/// Pattern of a saved dress-up part: level name, part number in decimal, "DRESSUP".
inline constexpr std::string_view DressPartPattern = "<LevelName><part>DRESSUP";
/// Key of a saved dress-up part: `levelName`, `part` in decimal, then "DRESSUP" ("Dress3DRESSUP").
std::string DressPart(std::string_view levelName, int part);
}  // namespace PrefKeys

/// Every key the game keeps in the preference store, with its type and the value read when absent.
inline constexpr PrefKey kPrefKeys[] = {
    {PrefKeys::BGMVolume, PrefType::Float, 1.0f, "", "music volume of the settings panel, 0..1"},
    {PrefKeys::SoundVolume, PrefType::Float, 1.0f, "", "effects volume of the settings panel, 0..1"},
    {PrefKeys::SetVolume, PrefType::Flag, 0.0f, "", "1 once the first run has stored both volumes"},
    {PrefKeys::Vibrate, PrefType::Flag, 1.0f, "", "vibrate toggle (1 on, 0 off)"},
    {PrefKeys::MiniTutor, PrefType::Flag, 1.0f, "", "tutorial toggle (1 on, 0 off)"},
    {PrefKeys::MUSICVOL, PrefType::Float, 1.0f, "", "music volume of the simple settings panel, 0..1"},
    {PrefKeys::SFXVOL, PrefType::Float, 1.0f, "", "effects volume of the simple settings panel, 0..1"},
    {PrefKeys::Menu, PrefType::Text, 0.0f, "", "\"1\" once the story was played to its end"},
    {PrefKeys::RewardList, PrefType::Text, 0.0f, "", "one '0' or '1' per reward slot of the list"},
    {PrefKeys::DressPartPattern, PrefType::Int, -1.0f, "", "saved item of a dress-up part"},
    {PrefKeys::ShopCount, PrefType::Int, 0.0f, "", "salon visits counted by the dress-up"},
    {PrefKeys::FirstLaunched, PrefType::Flag, 0.0f, "", "the first reminder notification was scheduled"},
    {PrefKeys::NotificationEnabled, PrefType::Flag, 1.0f, "", "notifications on (1) or off (0)"},
};

/// The table entry of an exact key (not the patterns), or null.
const PrefKey* prefKey(std::string_view key);
/// The integer under a key of the table, or the table's default when absent.
int readPrefInt(const tl::Prefs& prefs, std::string_view key);
/// The float under a key of the table, or the table's default when absent.
float readPrefFloat(const tl::Prefs& prefs, std::string_view key);
/// The text under a key of the table, or the table's default when absent.
std::string readPrefString(const tl::Prefs& prefs, std::string_view key);
