#pragma once
// Fonts of the desktop front end (internal; see SdlBackend.h for the index).
//   findFontFile   a font file: its fixed Debian path, else what fontconfig's fc-match names
//   Fonts          the colour emoji font (size 109, its bitmap size) and the text font, over SDL_ttf;
//                  a build given an emoji atlas (TL_EMOJI_ATLAS, the web) takes the emoji from it
//   decodeUtf8, stripEmojiSelectors   code points of a text; U+FE0F dropped for unshaped look-up
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/sdl/EmojiAtlas.h"

typedef struct _TTF_Font TTF_Font;

namespace tl::sdl {

/// The pixel size the colour emoji font's bitmaps are made for.
inline constexpr int kEmojiFontSize = 109;

/// The file of a font: `fixedPath` when it exists, else the file fc-match gives for `family`
/// (when it exists); "" when neither. `note` receives a line saying which was taken when it is
/// not the fixed path.
std::string findFontFile(const std::string& fixedPath, const std::string& family, std::string& note);

/// The code points of a UTF-8 text; malformed bytes become U+FFFD.
std::vector<char32_t> decodeUtf8(std::string_view text);

/// The text without U+FE0F (emoji presentation selector): what a renderer that does not shape
/// text looks glyphs up by.
std::string stripEmojiSelectors(std::string_view text);

/// The two fonts, opened once (TTF_Init is reference counted, so several may live at once).
/// A missing font leaves a note (the owner logs them: fonts may be opened on another thread);
/// the game then draws placeholders for emoji and leaves texts out.
class Fonts {
  public:
    /// Opens the fonts at the given files ("" finds them: Debian paths, then fc-match).
    explicit Fonts(std::string emojiFile = {}, std::string textFile = {});
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    /// The colour emoji font at kEmojiFontSize, or null (a build with an emoji atlas opens none).
    TTF_Font* emoji() const { return emoji_; }
    /// The emoji atlas that stands in for the emoji font, or null (the desktop has none).
    const EmojiAtlas* emojiAtlas() const { return atlas_.size() ? &atlas_ : nullptr; }
    /// Takes the emoji from `atlas` from now on (an empty one: from the font again).
    void useEmojiAtlas(EmojiAtlas atlas) { atlas_ = std::move(atlas); }
    /// The text font set to `px` pixels (4..512), without outline, or null.
    TTF_Font* text(int px);
    /// The text font's file ("" when none).
    const std::string& textFile() const { return textFile_; }
    /// The emoji font's file ("" when none).
    const std::string& emojiFile() const { return emojiFile_; }
    /// True when SDL_ttf shapes text (HarfBuzz): emoji are then rendered as written, U+FE0F kept.
    bool shapes() const { return shapes_; }
    /// The lines saying which fonts are missing or replaced, handed over once.
    std::vector<std::string> takeNotes() { return std::move(notes_); }

  private:
    bool ttf_ = false;
    TTF_Font* emoji_ = nullptr;
    EmojiAtlas atlas_;
    TTF_Font* text_ = nullptr;
    int textSize_ = 0;
    std::string emojiFile_;
    std::string textFile_;
    bool shapes_ = false;
    std::vector<std::string> notes_;
};

}  // namespace tl::sdl
