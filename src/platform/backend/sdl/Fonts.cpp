/*
 * Finds and opens the emoji and text fonts through SDL_ttf, and holds the UTF-8 helpers for
 * looking glyphs up. The constructor starts the library, takes the emoji from an atlas or a font
 * depending on the build, opens the text font and asks whether shaping is available. Failures
 * become notes and null fonts, not exceptions, so callers must check the pointers. The text font
 * is one shared object whose size changes with each request for a different size.
 */
#include "platform/backend/sdl/Fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>

#ifndef TL_EMOJI_FONT
#define TL_EMOJI_FONT "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
#endif
#ifndef TL_TEXT_FONT
#define TL_TEXT_FONT "/usr/share/fonts/truetype/andika/Andika-Regular.ttf"
#endif

namespace tl::sdl {
namespace {

// The error_code form turns an unreadable path into false where the plain form would throw.
bool isFile(const std::string& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

// fc-match for a family name, reading the file it names. The name goes into a shell command,
// so only letters, digits, spaces and hyphens are taken (the names in this file are fixed).
std::string fcMatch(const std::string& family) {
#ifdef __EMSCRIPTEN__
    // No programs to run in a browser: the fonts are where the data package put them.
    return {};
#endif
    if (family.empty() || !std::all_of(family.begin(), family.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '-';
        }))
        return {};
    const std::string cmd = "fc-match -f '%{file}' '" + family + "' 2>/dev/null";
    // pclose runs on every way out once the pipe is open; a null pipe is not closed.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    if (!pipe) return {};
    std::string out;
    std::array<char, 512> buf{};
    while (size_t n = std::fread(buf.data(), 1, buf.size(), pipe.get())) out.append(buf.data(), n);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

}  // namespace

// `note` is emptied on entry and stays empty when the fixed path is used. fc-match names its
// nearest font, which can be of another family, so the note gives the file really taken.
std::string findFontFile(const std::string& fixedPath, const std::string& family, std::string& note) {
    note.clear();
    if (isFile(fixedPath)) return fixedPath;
    std::string found = fcMatch(family);
    if (isFile(found)) {
        note = "fonts: " + family + " is not at " + fixedPath + "; using " + found + " (found by fc-match)";
        return found;
    }
    note = "fonts: " + family + " is not at " + fixedPath + " and fc-match finds no font for it";
    return {};
}

std::vector<char32_t> decodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        // The top bits of the lead byte give the length: 0xF0 >> 3 is 0x1E, so 4. A continuation
        // byte in lead position (0x80 to 0xBF) gives 0.
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The lead byte's payload comes first, then six bits from each following byte: F0 9F 98 80
        // goes 0, 0x1F, 0x7D8, 0x1F600.
        char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Only the lead byte is given up, so good text after it survives: E2 41 42 becomes U+FFFD,
        // 'A', 'B'.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

std::string stripEmojiSelectors(std::string_view s) {
    // U+FE0F is EF B8 8F in UTF-8.
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (i + 2 < s.size() && static_cast<unsigned char>(s[i]) == 0xEF &&
            static_cast<unsigned char>(s[i + 1]) == 0xB8 && static_cast<unsigned char>(s[i + 2]) == 0x8F) {
            // Skips two bytes here and the third through the loop's own step.
            i += 2;
            continue;
        }
        out.push_back(s[i]);
    }
    return out;
}

Fonts::Fonts(std::string emojiFile, std::string textFile) {
    // On failure both fonts stay null and ttf_ stays false, so text() returns null and the
    // destructor does not call TTF_Quit.
    if (TTF_Init() != 0) {
        notes_.push_back(std::string("fonts: SDL_ttf does not start (") + TTF_GetError() +
                         "): no emoji and no texts are drawn");
        return;
    }
    ttf_ = true;
    std::string note;
#ifdef TL_EMOJI_ATLAS
    // The emoji the game uses, rendered ahead from the emoji font (see EmojiAtlas.h).
    std::string why;
    EmojiAtlas atlas;
    if (atlas.load(TL_EMOJI_ATLAS ".png", TL_EMOJI_ATLAS ".txt", why) && atlas.size() > 0)
        useEmojiAtlas(std::move(atlas));
    else
        notes_.push_back("fonts: no emoji atlas (" + (why.empty() ? std::string("it is empty") : why) +
                         "): every emoji is drawn as a placeholder");
    (void)emojiFile;
#else
    emojiFile_ = emojiFile.empty() ? findFontFile(TL_EMOJI_FONT, "Noto Color Emoji", note) : emojiFile;
    if (!note.empty()) notes_.push_back(note);
    if (!emojiFile_.empty()) {
        emoji_ = TTF_OpenFont(emojiFile_.c_str(), kEmojiFontSize);
        if (!emoji_)
            notes_.push_back("fonts: cannot open the emoji font " + emojiFile_ + " (" + TTF_GetError() + ")");
    }
    if (!emoji_) notes_.push_back("fonts: no colour emoji font: every emoji is drawn as a placeholder");
#endif

    textFile_ = textFile.empty() ? findFontFile(TL_TEXT_FONT, "Andika", note) : textFile;
    if (!note.empty()) notes_.push_back(note);
    if (!textFile_.empty()) {
        // Opened at 48 and recorded in textSize_, so a first request for 48 needs no resize.
        text_ = TTF_OpenFont(textFile_.c_str(), 48);
        if (text_) {
            textSize_ = 48;
        } else {
            notes_.push_back("fonts: cannot open the text font " + textFile_ + " (" + TTF_GetError() + ")");
        }
    }
    if (!text_) {
        // Without an open font the path is dropped as well, so textFile() does not name a file
        // that could not be used.
        textFile_.clear();
        notes_.push_back("fonts: no text font: texts are not drawn");
    }
    // Setting a direction only works when SDL_ttf was built with HarfBuzz, which also shapes.
    TTF_Font* probe = emoji_ ? emoji_ : text_;
    // Shaping belongs to the library, not to a font, so either font can answer. With an atlas the
    // emoji font is null and the text font is asked; with neither open the answer is false.
    shapes_ = probe && TTF_SetFontDirection(probe, TTF_DIRECTION_LTR) == 0;
}

// The fonts must be closed before TTF_Quit, which can shut the library down under them.
Fonts::~Fonts() {
    if (emoji_) TTF_CloseFont(emoji_);
    if (text_) TTF_CloseFont(text_);
    if (ttf_) TTF_Quit();
}

// Each call returns the same font object, so a later call with another size also changes a pointer
// handed out before. Sizes are clamped: 2 becomes 4 and 1000 becomes 512.
TTF_Font* Fonts::text(int px) {
    if (!text_) return nullptr;
    px = std::clamp(px, 4, 512);
    // Setting a size throws away SDL_ttf's cached glyphs, so an unchanged size is skipped. If it
    // fails, textSize_ keeps the old value and the next call tries again.
    if (px != textSize_ && TTF_SetFontSize(text_, px) == 0) textSize_ = px;
    // The outline is a setting of the shared font, so one left by an earlier user would otherwise
    // show here.
    TTF_SetFontOutline(text_, 0);
    return text_;
}

}  // namespace tl::sdl
