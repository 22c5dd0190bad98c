// A recording of the renderer's draw-library calls: every call of the render_calls table as a
// line "name(arg,arg,...)", plus the little state the renderer reads back (capability values,
// sphere visibility, screen size, fake lights and chips). Install with RenderRecorder::install.
//
// A headless run makes tens of thousands of calls a frame, so a call is kept as its name and
// its arguments and turned into its line only when a test reads the lines; the vertices of a
// draw are kept only while `keep_primitives` is set, and folded into `primitive_digest` while
// `digest_primitives` is.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "model_data.h"
#include "picture_texture.h"
#include "render_calls.h"
#include "wq_draw.h"

namespace render_recorder {

// How an argument is written in a call's line.
enum class Arg : u8 {
    number,     // %g
    integer,    // decimal
    hex,        // 0x%X
    hex8,       // 0x%08X
    light,      // L<index>
    chip,       // C<index>, or null
};

// Eight bytes a step, then the rest a byte at a time: the headless runs digest every vertex of
// every draw, and a byte a step (unoptimised, under the sanitizers) took a third of their time.
// Each step is a bijection of the digest, so streams that differ in one place never agree.
inline u64 digest_bytes(u64 h, const void* data, size_t size) {
    const u8* p = static_cast<const u8*>(data);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        u64 word;
        std::memcpy(&word, p + i, 8);
        h = (h ^ word) * 0x100000001B3ull;
    }
    for (; i < size; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    return h;
}

// One call: its name (a literal) and up to six arguments with their forms.
struct Call {
    const char* name;
    u8 count = 0;
    Arg form[6] = {};
    double value[6] = {};
};

inline std::string num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}

inline std::string call_line(const Call& c) {
    std::string s = c.name;
    s += "(";
    for (u8 i = 0; i < c.count; ++i) {
        if (i) s += ",";
        char b[32];
        const double v = c.value[i];
        switch (c.form[i]) {
        case Arg::number: s += num(v); break;
        case Arg::integer: s += std::to_string(static_cast<long long>(v)); break;
        case Arg::hex: std::snprintf(b, sizeof b, "0x%X", unsigned(v)), s += b; break;
        case Arg::hex8: std::snprintf(b, sizeof b, "0x%08X", unsigned(v)), s += b; break;
        case Arg::light: s += "L" + std::to_string(static_cast<long long>(v)); break;   // as light_name
        case Arg::chip: s += v < 0 ? std::string("null") : "C" + std::to_string(static_cast<long long>(v)); break;
        }
    }
    s += ")";
    return s;
}

// The calls of a recording, read as their lines (a vector of strings to the tests).
class CallLog {
public:
    using value_type = std::string;
    using iterator = std::vector<std::string>::const_iterator;
    using const_iterator = std::vector<std::string>::const_iterator;

    void push(const Call& c) { calls_.push_back(c); }
    void clear() {
        calls_.clear();
        lines_.clear();
    }
    bool empty() const { return calls_.empty(); }
    size_t size() const { return calls_.size(); }
    const std::vector<std::string>& lines() const {
        while (lines_.size() < calls_.size()) lines_.push_back(call_line(calls_[lines_.size()]));
        return lines_;
    }
    operator const std::vector<std::string>&() const { return lines(); }
    const std::string& operator[](size_t i) const { return lines()[i]; }
    const std::string& front() const { return lines().front(); }
    const std::string& back() const { return lines().back(); }
    const_iterator begin() const { return lines().begin(); }
    const_iterator end() const { return lines().end(); }
    void swap(CallLog& other) {
        calls_.swap(other.calls_);
        lines_.swap(other.lines_);
    }
    // A digest of the calls, names and argument values, without writing their lines.
    u64 digest(u64 h) const {
        for (const Call& c : calls_) {
            h = digest_bytes(h, c.name, std::strlen(c.name) + 1);
            h = digest_bytes(h, c.value, sizeof(double) * c.count);
        }
        return h;
    }
    friend bool operator==(const CallLog& a, const std::vector<std::string>& b) { return a.lines() == b; }
    friend bool operator==(const std::vector<std::string>& a, const CallLog& b) { return a == b.lines(); }

private:
    std::vector<Call> calls_;
    mutable std::vector<std::string> lines_;
};

struct State {
    CallLog calls;
    u32 caps[32] = {};
    int visible = 1;                 // what is_sphere_visible answers
    int visible_after = -1;          // >= 0: spheres visible only until this many tests were made
    int sphere_tests = 0;
    u32 screen_width = 640, screen_height = 480;
    u32 chips_made = 0;
    u32 lights_made = 0;
    bool chips_fail = false;
    bool keep_primitives = true;                 // keep each draw's vertices in `primitives`
    std::vector<std::vector<u8>> primitives;     // the vertex bytes of each draw
    bool digest_primitives = true;               // fold each draw's vertices into `primitive_digest`
    u64 primitive_digest = 0xCBF29CE484222325ull;   // of every draw's vertex bytes since the last reset
};
inline State g;

// Fake handles: addresses inside these arrays, never dereferenced.
alignas(16) inline char fake_lights[16][16];
alignas(16) inline char fake_chips[64][16];

inline int light_index(const WqDrawLight* l) {
    return l ? int((reinterpret_cast<const char*>(l) - &fake_lights[0][0]) / 16) : -1;
}
inline int chip_index(const WqBmrChip* c) {
    return c ? int((reinterpret_cast<const char*>(c) - &fake_chips[0][0]) / 16) : -1;
}

inline std::string light_name(const WqDrawLight* l) { return "L" + std::to_string(light_index(l)); }
inline std::string chip_name(const WqBmrChip* c) { return c ? "C" + std::to_string(chip_index(c)) : "null"; }

// An argument with its form; a bare number is written with %g.
struct A {
    Arg form;
    double value;
};
inline A arg(A a) { return a; }
template <class T>
inline A arg(T v) { return { Arg::number, double(v) }; }
inline A as_int(double v) { return { Arg::integer, v }; }
inline A light(const WqDrawLight* l) { return { Arg::light, double(light_index(l)) }; }
inline A chip(const WqBmrChip* c) { return { Arg::chip, c ? double(chip_index(c)) : -1.0 }; }

template <class... T>
inline void rec(const char* name, T... a) {
    static_assert(sizeof...(T) <= 6, "a call of at most six arguments");
    Call c;
    c.name = name;
    ((c.form[c.count] = arg(a).form, c.value[c.count] = arg(a).value, ++c.count), ...);
    g.calls.push(c);
}

inline const render_calls table = {
    [](int cap, u32 v) -> u32 {
        rec("cap", cap, v);
        u32 old = 0;
        if (cap >= 0 && cap < 32) old = g.caps[cap], g.caps[cap] = v;
        return old;
    },
    [](int cap) -> u32 { return cap >= 0 && cap < 32 ? g.caps[cap] : 0; },
    [](int cap) -> u32 {
        rec("disable", cap);
        u32 old = 0;
        if (cap >= 0 && cap < 32) old = g.caps[cap], g.caps[cap] = 0;
        return old;
    },
    [](u32 mode) { rec("blend", A{ Arg::hex, double(mode) }); },
    [](int f, f32 r) { rec("alpha_test", f, r); },
    [](u32 on) { rec("depth_mask", on); },
    [](u32 f) { rec("front_face", f); },
    [](u32 f) { rec("cull_face", f); },
    [](int face, u32 argb) { rec("material", as_int(face), A{ Arg::hex8, double(argb) }); },
    [](u32 stage, int state, u32 v) -> s32 { rec("stage_state", stage, state, v); return 0; },
    [](int state, u32 v) -> s32 { rec("tex_param", state, v); return 0; },
    [](u32 stage, u32 f) -> s32 { rec("tex_function", stage, f); return 0; },
    [](u32 stage, int which, int c) { rec("combiner", stage, which, c); },
    [](u32 stage, int which, u32 arg, int src, int mod) { rec("operand", stage, which, arg, src, mod); },
    [](f32 r, f32 gg, f32 b, f32 a) { rec("tex_factor", r, gg, b, a); },
    [](int kind, u32 v) -> s32 { rec("reflection_param", kind, v); return 0; },
    [](f32 s) { rec("reflection_strength", s); },
    [](f32 r, f32 gg, f32 b, f32 a) -> s32 { rec("shadow_color", r, gg, b, a); return 0; },
    [](f32 r, f32 gg, f32 b, f32 a) { rec("clear_color", r, gg, b, a); },
    [] { rec("init_matrix"); },
    [](const f32* m) { rec("load_matrix", m[12], m[13], m[14]); },
    [](const f32* m) { rec("view_matrix", m[0], m[5], m[10], m[15]); },
    [](const f32*) -> int {
        ++g.sphere_tests;
        if (g.visible_after >= 0) return g.sphere_tests <= g.visible_after ? 1 : 0;
        return g.visible;
    },
    [](u32* w, u32* h) { *w = g.screen_width, *h = g.screen_height; },
    []() -> WqDrawLight* { return reinterpret_cast<WqDrawLight*>(fake_lights[0]); },
    [](const WqLightInit* init) -> WqDrawLight* {
        rec("create_light", init->type);
        return reinterpret_cast<WqDrawLight*>(fake_lights[1 + g.lights_made++]);
    },
    [](WqDrawLight* l, u32 on) -> s32 { rec("switch", light(l), as_int(on)); return 0; },
    [](WqDrawLight* l, f32 r, f32 gg, f32 b) -> s32 { rec("light_colour", light(l), r, gg, b); return 0; },
    [](WqDrawLight* l, f32 x, f32 y, f32 z) -> s32 { rec("light_position", light(l), x, y, z); return 0; },
    [](WqDrawLight* l, f32 x, f32 y, f32 z) -> s32 { rec("light_direction", light(l), x, y, z); return 0; },
    [] { rec("update_light"); },
    [](f32 r, f32 gg, f32 b) -> s32 { rec("ambient", r, gg, b); return 0; },
    [](f32 r, f32 gg, f32 b, f32 a) -> s32 { rec("fog_colour", r, gg, b, a); return 0; },
    [](f32 s, f32 e) -> s32 { rec("fog_range", s, e); return 0; },
    [](u32 type, u32 kind, const void* v, u32 count, u32) -> s32 {
        rec("draw", type, kind, count);
        const u8* b = static_cast<const u8*>(v);
        if (g.digest_primitives) g.primitive_digest = digest_bytes(g.primitive_digest, b, size_t(count) * 32);
        if (g.keep_primitives) g.primitives.emplace_back(b, b + u64(count) * 32);
        return 0;
    },
    [](u32 stage, WqBmrChip* c) -> s32 { rec("texture", as_int(stage), chip(c)); return 0; },
    [](WqBmrChip* c) { rec("release_chip", chip(c)); },
    [](WqBmrImage*) -> s32 { rec("release_bmr"); return 0; },
    [](u32 v) -> s32 { rec("draw_flush", v); return 0; },
    [](const picture_record* r, const void*, u32 size) -> WqBmrChip* {
        rec("make_chip", r->entry, size);
        if (g.chips_fail) return nullptr;
        return reinterpret_cast<WqBmrChip*>(fake_chips[1 + (g.chips_made++ % 63)]);
    },
    [](u32 flags) { rec("clear", flags); },
};

// Resets the recording and installs it; the destructor puts the engine's table back.
struct Install {
    Install() {
        g = State{};
        render_set_calls(&table);
    }
    ~Install() { render_set_calls(nullptr); }
};

// The calls whose line starts with one of the prefixes, in order.
inline std::vector<std::string> only(const std::vector<std::string>& prefixes) {
    std::vector<std::string> out;
    for (const std::string& c : g.calls.lines())
        for (const std::string& p : prefixes)
            if (c.compare(0, p.size(), p) == 0) {
                out.push_back(c);
                break;
            }
    return out;
}
inline size_t count(const std::string& prefix) { return only({ prefix }).size(); }
inline bool has(const std::string& line) {
    for (const std::string& c : g.calls.lines())
        if (c == line) return true;
    return false;
}

}  // namespace render_recorder
