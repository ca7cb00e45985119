/*
 * Turns the JSON text of a sounds table into SoundDef values, turning faults into error lines and
 * going on to the next sound. read() parses the table, wraps each entry in an Entry and hands it
 * by kind to readEffect or readMusic; music goes on through readVoice and readInstrument. A faulty
 * number or wave gets a fallback value so that later fields are still checked. Nested entries
 * share one failed flag with their sound, so a fault deep in an instrument keeps the whole sound
 * out of the result.
 */
#include "platform/assets/detail/SoundsReader.h"

#include <set>

#include "platform/assets/detail/TableReader.h"

namespace tl::soundsreader {
namespace {

using tablereader::Entry;
using tablereader::Json;

constexpr double kMaxEffectSeconds = 10;
constexpr double kMaxMusicSeconds = 120;
constexpr size_t kMaxVoices = 8;

/// A stable seed from the id, so every effect has noise of its own without one being written.
std::uint32_t seedFromId(std::string_view id) {
    std::uint32_t h = 2166136261u;
    // This is 32-bit FNV-1a. The product wraps modulo 2^32, and the cast stops bytes above 127
    // from being sign-extended, so the seed does not depend on whether char is signed.
    for (char c : id) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// Sine comes back both for an absent optional wave, which is no fault, and after a reported one,
// where it no longer matters because the sound is dropped.
Wave readWave(const Entry& e, bool required) {
    if (required && !e.require("wave")) return Wave::Sine;
    auto name = e.text("wave");
    if (!name) return Wave::Sine;
    auto w = waveFromName(*name);
    if (!w) {
        e.error("wave", "unknown wave \"" + *name + "\" (sine, square, triangle, saw or noise)");
        return Wave::Sine;
    }
    return *w;
}

// Each current value is passed as the fallback, so a field left out keeps the value the envelope
// already had.
void readEnvelope(const Entry& e, Envelope& env) {
    env.attack = e.number("attack", 0, 10, env.attack);
    env.decay = e.number("decay", 0, 10, env.decay);
    env.sustainLevel = e.number("sustainLevel", 0, 1, env.sustainLevel);
    env.release = e.number("release", 0, 10, env.release);
}

std::uint32_t readSeed(const Entry& e, std::string_view id) {
    // A written seed of 0 counts as given, since the optional is tested and not its value. The
    // upper bound is the largest 32-bit unsigned value, so the cast loses nothing.
    if (auto s = e.optInt("seed", 0, 4294967295LL)) return static_cast<std::uint32_t>(*s);
    return seedFromId(id);
}

bool readEffect(const Entry& e, const std::string& id, EffectParams& p) {
    e.allowOnly(
        {"kind", "wave", "frequency", "slide", "endFrequency", "attack", "decay", "sustainLevel", "release",
         "vibratoDepth", "vibratoRate", "volume", "duration", "lowpass", "lowpassEnd", "duty", "seed"},
        "kind \"effect\"");
    p.wave = readWave(e, true);
    if (e.require("frequency")) p.frequency = e.number("frequency", 1, 50000, p.frequency);
    if (e.require("duration")) p.duration = e.number("duration", 0.005, kMaxEffectSeconds, p.duration);
    if (e.has("slide") && e.has("endFrequency")) {
        e.error("endFrequency", "give either slide or endFrequency, not both");
    } else if (auto end = e.optNumber("endFrequency", 0, 50000)) {
        // Needs frequency and duration to be read already: going from 400 to 100 in 0.5 s gives a
        // slide of -600 per second. An accepted duration is at least 0.005, which keeps the
        // divisor above zero.
        p.slide = (*end - p.frequency) / p.duration;
    } else {
        p.slide = e.number("slide", -1e6, 1e6, 0.0f);
    }
    readEnvelope(e, p.envelope);
    p.vibratoDepth = e.number("vibratoDepth", 0, 12, 0.0f);
    p.vibratoRate = e.number("vibratoRate", 0, 50, 0.0f);
    p.volume = e.number("volume", 0, 1, p.volume);
    p.lowpass = e.number("lowpass", 0, 22050, 0.0f);
    p.lowpassEnd = e.number("lowpassEnd", 0, 22050, 0.0f);
    // A lowpass of 0 is treated like an absent one, so lowpassEnd is refused beside either.
    if (e.has("lowpassEnd") && !(p.lowpass > 0))
        e.error("lowpassEnd", "needs a lowpass cut-off to start from");
    p.duty = e.number("duty", 0.05, 0.95, p.duty);
    p.seed = readSeed(e, id);
    return e.ok();
}

void readInstrument(const Entry& e, Instrument& ins) {
    e.allowOnly({"wave", "attack", "decay", "sustainLevel", "release", "volume", "vibratoDepth",
                 "vibratoRate", "lowpass", "duty"},
                "an instrument");
    ins.wave = readWave(e, false);
    readEnvelope(e, ins.envelope);
    ins.volume = e.number("volume", 0, 1, ins.volume);
    ins.vibratoDepth = e.number("vibratoDepth", 0, 12, 0.0f);
    ins.vibratoRate = e.number("vibratoRate", 0, 50, 0.0f);
    ins.lowpass = e.number("lowpass", 0, 22050, 0.0f);
    ins.duty = e.number("duty", 0.05, 0.95, ins.duty);
}

void readVoice(const Entry& e, Voice& voice) {
    e.allowOnly({"instrument", "length", "notes"}, "a voice");
    if (const Json* ins = e.get("instrument")) {
        if (ins->is_object())
            readInstrument(e.nested(*ins, "instrument"), voice.instrument);
        else
            e.error("instrument", "must be an object");
    }
    const float length = e.number("length", 0.0625, 64, 1.0f);
    if (!e.require("notes")) return;
    const Json& notes = *e.get("notes");
    std::vector<std::string> lines;
    if (notes.is_string()) {
        lines.push_back(notes.get<std::string>());
    } else if (notes.is_array()) {
        for (const auto& line : notes) {
            if (!line.is_string()) {
                e.error("notes", "must be a text of notes or a list of such texts");
                return;
            }
            lines.push_back(line.get<std::string>());
        }
    } else {
        e.error("notes", "must be a text of notes or a list of such texts");
        return;
    }
    // All lines are parsed into the same voice.notes, stopping at the first bad one. An empty list
    // passes here; readMusic reports it if no other voice has a note.
    for (const auto& line : lines) {
        std::string why;
        if (!parseNotes(line, length, voice.notes, why)) {
            e.error("notes", why);
            return;
        }
    }
}

bool readMusic(const Entry& e, const std::string& id, MusicParams& p) {
    e.allowOnly({"kind", "tempo", "loop", "volume", "seed", "voices"}, "kind \"music\"");
    if (e.require("tempo")) p.tempo = e.number("tempo", 20, 400, p.tempo);
    p.loop = e.boolean("loop", false);
    p.volume = e.number("volume", 0, 1, p.volume);
    p.seed = readSeed(e, id);
    if (!e.require("voices")) return false;
    const Json& voices = *e.get("voices");
    if (!voices.is_array() || voices.empty() || voices.size() > kMaxVoices) {
        e.error("voices", "must be a list of 1 to " + std::to_string(kMaxVoices) + " voices");
        return false;
    }
    for (size_t i = 0; i < voices.size(); ++i) {
        const std::string at = "voices[" + std::to_string(i) + "]";
        if (!voices[i].is_object()) {
            e.error(at, "must be an object");
            continue;
        }
        Voice v;
        readVoice(e.nested(voices[i], at), v);
        p.voices.push_back(std::move(v));
    }
    // Bad voices were each reported above; the checks below need every voice read in full.
    if (!e.ok()) return false;
    bool anyNote = false;
    // A negative key does not count as a note, so voices holding nothing else are refused as empty
    // music.
    for (const auto& v : p.voices)
        for (const auto& n : v.notes) anyNote = anyNote || n.key >= 0;
    const double seconds = soundSeconds(p);
    if (!anyNote)
        e.error("voices", "the music has no notes");
    else if (seconds > kMaxMusicSeconds)
        e.error("voices", "the music lasts " + tablereader::num(seconds) + " s, more than " +
                              tablereader::num(kMaxMusicSeconds) + " s");
    return e.ok();
}

}  // namespace

void read(std::string_view json, std::string_view fileName, std::vector<SoundDef>& out,
          std::vector<std::string>& errors) {
    Json doc;
    std::set<std::string> bad;
    if (!tablereader::parseTable(json, fileName, "sound", doc, bad, errors)) return;
    // The library's default object is a sorted map, so sounds reach `out` ordered by id, not as
    // written in the file.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& id = it.key();
        if (bad.count(id)) continue;
        Entry e(it.value(), std::string(fileName) + ": sound \"" + id + "\": ", errors);
        if (!it.value().is_object()) {
            e.entryError("must be an object");
            continue;
        }
        // There is no continue here: the other fields are still read for their own faults, and the
        // failed flag keeps the entry out at the end.
        if (id.empty()) e.entryError("the id must not be empty");
        auto kind = e.text("kind");
        // text() is silent on an absent field and require() on a present one, so a missing or
        // non-text kind gives exactly one error line.
        if (!e.require("kind") || !kind) continue;
        SoundDef def;
        def.id = id;
        bool ok = false;
        if (*kind == "effect") {
            EffectParams p;
            ok = readEffect(e, id, p);
            def.params = p;
        } else if (*kind == "music") {
            MusicParams p;
            ok = readMusic(e, id, p);
            def.params = std::move(p);
        } else {
            e.error("kind", "unknown kind \"" + *kind + "\" (effect or music)");
        }
        if (ok && e.ok()) out.push_back(std::move(def));
    }
}

}  // namespace tl::soundsreader
