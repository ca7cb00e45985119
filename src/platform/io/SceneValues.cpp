// Field values of scene data, read by the field's kind.
#include <cfloat>
#include <climits>
#include <cmath>

#include "platform/io/detail/SceneBuild.h"

namespace tl {

using namespace scenetext;

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA" to a colour with components 0..1.
bool hexColour(const std::string& s, glm::vec4& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // Alpha stays 1 when its pair is missing: "#FF8000" gives 1, 128/255 (about 0.502), 0 and 1.
    float c[4] = {1, 1, 1, 1};
    // Each pass reads the two digits after position i, and i / 2 is the component: i = 4 reads
    // s[5] and s[6] into c[2].
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        int hi = hexDigit(s[i + 1]), lo = i + 2 < s.size() ? hexDigit(s[i + 2]) : -1;
        if (hi < 0 || lo < 0) return false;
        c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

}  // namespace

// Reads v into the field at addr, which must point to the C++ type that matches t.kind, since the
// casts are unchecked. Lists and structs call back here for each element or field with a longer
// slot, so an error names the exact place. Paths and event bindings are only queued in pend, for
// settle to finish.
void SceneBuild::value(const TypeDesc& t, void* addr, Json v, const Where& w, const std::string& slot,
                       PendingList& pend) {
    switch (t.kind) {
        case Kind::Bool:
            if (!v.isBool()) return fail(w, slot, expected("a boolean", v));
            *static_cast<bool*>(addr) = v.boolean();
            return;
        case Kind::Int:
            return intValue(static_cast<int*>(addr), v, w, slot);
        case Kind::Float: {
            if (!v.isNumber()) return fail(w, slot, expected("a number", v));
            double d = v.number();
            // Tested as a double, because converting a value beyond the range of float is
            // undefined.
            if (std::fabs(d) > FLT_MAX) return fail(w, slot, "number " + v.text() + " is out of range");
            *static_cast<float*>(addr) = static_cast<float>(d);
            return;
        }
        case Kind::String:
            if (!v.isString()) return fail(w, slot, expected("a string", v));
            *static_cast<std::string*>(addr) = v.str();
            return;
        case Kind::Vec2: {
            float f[2];
            if (!numbers(v, 2, 2, f)) return fail(w, slot, expected("[x, y] numbers", v));
            *static_cast<glm::vec2*>(addr) = {f[0], f[1]};
            return;
        }
        case Kind::Vec3: {
            // z is 0 unless given: [3, 4] reads as (3, 4, 0).
            float f[3] = {0, 0, 0};
            if (!numbers(v, 2, 3, f)) return fail(w, slot, expected("[x, y, z] or [x, y] numbers", v));
            *static_cast<glm::vec3*>(addr) = {f[0], f[1], f[2]};
            return;
        }
        case Kind::Vec4:
            return colourValue(static_cast<glm::vec4*>(addr), v, w, slot);
        case Kind::Enum:
            return enumValue(t, addr, v, w, slot);
        case Kind::ObjectRef:
        case Kind::ComponentRef:
            // Null needs no lookup and is assigned at once; a path has to wait, as its object may
            // not be built yet.
            if (v.isNull()) {
                t.refAssign(addr, nullptr);
                return;
            }
            if (!v.isString()) return fail(w, slot, expected("a path or null", v));
            // The entry keeps addr and a pointer to w.file, so the field must not move and the
            // file name must stay alive until settle has run.
            pend.push_back({&t, addr, v.str(), nullptr, Json(), &w.file, w.object, slot});
            return;
        case Kind::Asset:
            return assetValue(t, addr, v, w, slot);
        case Kind::Event: {
            if (!v.isArray()) return fail(w, slot, expected("a list of bindings", v));
            auto& ev = *static_cast<SceneEvent*>(addr);
            // Sized in full before the loop: the queued entries point into this vector, and
            // growing it afterwards would leave them dangling. Bindings the event already had are
            // replaced.
            ev.bindings.assign(v.size(), EventBinding{});
            for (size_t i = 0; i < v.size(); ++i)
                pend.push_back(
                    {nullptr, nullptr, {}, &ev.bindings[i], v[i], &w.file, w.object, indexed(slot, i)});
            return;
        }
        case Kind::List: {
            if (!v.isArray()) return fail(w, slot, expected("an array", v));
            // Resized once, before any element is read, as elements may queue their own addresses
            // in pend.
            t.listResize(addr, v.size());
            for (size_t i = 0; i < v.size(); ++i)
                value(*t.elem, t.listAt(addr, i), v[i], w, indexed(slot, i), pend);
            return;
        }
        case Kind::Struct:
            return structValue(t, addr, v, w, slot, pend);
    }
}

// An int: an integer, or a number with no fraction ("2.0"), within 32 bits.
void SceneBuild::intValue(int* addr, Json v, const Where& w, const std::string& slot) {
    if (!v.isNumber()) return fail(w, slot, expected("an integer", v));
    // Floats must have no fraction and are compared as doubles, which hold both int limits
    // exactly; integers are compared as integers, with hugeInteger tested before integer() is
    // read. So 2.0 gives 2, 2.5 is refused, and 3000000000 is out of range.
    double d = v.isFloat() ? v.number() : 0.0;
    if (v.isFloat() && d != std::floor(d)) return fail(w, slot, "expected an integer, found " + v.text());
    const bool inRange = v.isFloat() ? d >= INT_MIN && d <= INT_MAX
                                     : !v.hugeInteger() && v.integer() >= INT_MIN && v.integer() <= INT_MAX;
    if (!inRange) return fail(w, slot, "integer " + v.text() + " is out of range");
    *addr = v.isFloat() ? static_cast<int>(d) : static_cast<int>(v.integer());
}

// A colour: "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] with components 0..1.
void SceneBuild::colourValue(glm::vec4* addr, Json v, const Where& w, const std::string& slot) {
    // An array of three leaves alpha at the 1 preset here. Reading into f first means that a bad
    // array leaves the field untouched.
    float f[4] = {0, 0, 0, 1};
    glm::vec4 c;
    if (v.isString() && hexColour(v.str(), c)) {
        *addr = c;
    } else if (numbers(v, 3, 4, f)) {
        *addr = {f[0], f[1], f[2], f[3]};
    } else {
        fail(w, slot,
             v.isString() ? "bad colour " + v.text() + "; expected \"#RRGGBB\" or \"#RRGGBBAA\""
                          : expected("[r, g, b, a] numbers or a \"#RRGGBB\" colour", v));
    }
}

// An enum: one of its names, or one of its numbers.
void SceneBuild::enumValue(const TypeDesc& t, void* addr, Json v, const Where& w, const std::string& slot) {
    const auto& values = *t.enumValues();
    std::string names;
    for (auto& [n, x] : values) names += (names.empty() ? "" : ", ") + n;
    const std::string type = shortName(t.name);
    if (v.isString()) {
        for (auto& [n, x] : values)
            if (n == v.str()) return t.enumSet(addr, x);
        return fail(w, slot, "unknown " + type + " " + v.text() + " (one of: " + names + ")");
    }
    if (v.isInteger()) {
        // The number must equal one of the listed values; one between or beyond them is refused
        // rather than cast to the enum.
        for (auto& [n, x] : values)
            if (!v.hugeInteger() && v.integer() == x) return t.enumSet(addr, x);
        return fail(w, slot, v.text() + " is not a value of " + type + " (one of: " + names + ")");
    }
    return fail(w, slot, expected("a name of " + type + " (" + names + ")", v));
}

// An asset handle: an id resolved by the asset type, or null for none.
void SceneBuild::assetValue(const TypeDesc& t, void* addr, Json v, const Where& w, const std::string& slot) {
    if (v.isNull()) return;
    if (!v.isString()) return fail(w, slot, expected("an id or null", v));
    if (!t.assetSet) return fail(w, slot, shortName(t.name) + " cannot be read from scene data");
    std::string err;
    // assetSet looks up the id and fills the handle itself. Its own reason is preferred; the
    // general message serves when it gives none.
    if (!t.assetSet(addr, v.str(), err))
        fail(w, slot, err.empty() ? "unknown " + shortName(t.name) + " " + v.text() : err);
}

// A struct: an object of its fields; the fields not given keep their values.
void SceneBuild::structValue(const TypeDesc& t, void* addr, Json v, const Where& w, const std::string& slot,
                             PendingList& pend) {
    const ClassInfoBase& cls = *t.cls();
    if (!v.isObject()) return fail(w, slot, expected("an object", v));
    for (auto [k, x] : v.members()) {
        // f->addr turns the struct's address into that of the field, so value() writes in place.
        // An unknown key is reported and the remaining keys are still read.
        if (const FieldInfo* f = cls.field(k))
            value(*f->type, f->addr(addr), x, w, dotted(slot, k), pend);
        else
            fail(w, dotted(slot, k), "unknown field");
    }
}

}  // namespace tl
