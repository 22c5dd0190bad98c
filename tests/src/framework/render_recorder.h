// A recording of the renderer's draw-library calls: every call of the render_calls table as a
// line "name(arg,arg,...)", plus the little state the renderer reads back (capability values,
// sphere visibility, screen size, fake lights and chips). Install with RenderRecorder::install.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "model_data.h"
#include "picture_texture.h"
#include "render_calls.h"
#include "wq_draw.h"

namespace render_recorder {

struct State {
    std::vector<std::string> calls;
    u32 caps[32] = {};
    int visible = 1;                 // what is_sphere_visible answers
    int visible_after = -1;          // >= 0: spheres visible only until this many tests were made
    int sphere_tests = 0;
    u32 screen_width = 640, screen_height = 480;
    u32 chips_made = 0;
    u32 lights_made = 0;
    bool chips_fail = false;
    std::vector<std::vector<u8>> primitives;   // the vertex bytes of each draw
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

inline std::string num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}
inline void add(std::string line) { g.calls.push_back(std::move(line)); }
template <class... A>
inline void rec(const char* name, A... a) {
    std::string s = name;
    s += "(";
    bool first = true;
    ((s += (first ? "" : ","), s += num(double(a)), first = false), ...);
    s += ")";
    add(s);
}
inline std::string light_name(const WqDrawLight* l) { return "L" + std::to_string(light_index(l)); }
inline std::string chip_name(const WqBmrChip* c) { return c ? "C" + std::to_string(chip_index(c)) : "null"; }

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
    [](u32 mode) { add("blend(0x" + [&] { char b[16]; std::snprintf(b, sizeof b, "%X", mode); return std::string(b); }() + ")"); },
    [](int f, f32 r) { rec("alpha_test", f, r); },
    [](u32 on) { rec("depth_mask", on); },
    [](u32 f) { rec("front_face", f); },
    [](u32 f) { rec("cull_face", f); },
    [](int face, u32 argb) { add("material(" + std::to_string(face) + ",0x" + [&] { char b[16]; std::snprintf(b, sizeof b, "%08X", argb); return std::string(b); }() + ")"); },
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
    [] { add("init_matrix()"); },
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
    [](WqDrawLight* l, u32 on) -> s32 { add("switch(" + light_name(l) + "," + std::to_string(on) + ")"); return 0; },
    [](WqDrawLight* l, f32 r, f32 gg, f32 b) -> s32 { add("light_colour(" + light_name(l) + "," + num(r) + "," + num(gg) + "," + num(b) + ")"); return 0; },
    [](WqDrawLight* l, f32 x, f32 y, f32 z) -> s32 { add("light_position(" + light_name(l) + "," + num(x) + "," + num(y) + "," + num(z) + ")"); return 0; },
    [](WqDrawLight* l, f32 x, f32 y, f32 z) -> s32 { add("light_direction(" + light_name(l) + "," + num(x) + "," + num(y) + "," + num(z) + ")"); return 0; },
    [] { add("update_light()"); },
    [](f32 r, f32 gg, f32 b) -> s32 { rec("ambient", r, gg, b); return 0; },
    [](f32 r, f32 gg, f32 b, f32 a) -> s32 { rec("fog_colour", r, gg, b, a); return 0; },
    [](f32 s, f32 e) -> s32 { rec("fog_range", s, e); return 0; },
    [](u32 type, u32 kind, const void* v, u32 count, u32) -> s32 {
        rec("draw", type, kind, count);
        const u8* b = static_cast<const u8*>(v);
        g.primitives.emplace_back(b, b + u64(count) * 32);
        return 0;
    },
    [](u32 stage, WqBmrChip* c) -> s32 { add("texture(" + std::to_string(stage) + "," + chip_name(c) + ")"); return 0; },
    [](WqBmrChip* c) { add("release_chip(" + chip_name(c) + ")"); },
    [](WqBmrImage*) -> s32 { add("release_bmr()"); return 0; },
    [](u32 v) -> s32 { rec("draw_flush", v); return 0; },
    [](const picture_record* r, const void*, u32 size) -> WqBmrChip* {
        rec("make_chip", r->entry, size);
        if (g.chips_fail) return nullptr;
        return reinterpret_cast<WqBmrChip*>(fake_chips[1 + (g.chips_made++ % 63)]);
    },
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
    for (const std::string& c : g.calls)
        for (const std::string& p : prefixes)
            if (c.compare(0, p.size(), p) == 0) {
                out.push_back(c);
                break;
            }
    return out;
}
inline size_t count(const std::string& prefix) { return only({ prefix }).size(); }
inline bool has(const std::string& line) {
    for (const std::string& c : g.calls)
        if (c == line) return true;
    return false;
}

}  // namespace render_recorder
