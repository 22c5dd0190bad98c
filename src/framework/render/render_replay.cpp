#include "render_replay.h"

#include <cstring>

#include "frame_present.h"
#include "render_calls.h"
#include "render_states.h"

namespace {

// One kept call: its code, then its arguments as the struct of that code, then (draws only)
// the vertices.
enum class op : u8 {
    set_cap_state, disable, set_blend_mode, set_alpha_test, set_depth_mask, set_front_face, set_cull_face,
    set_material, set_texture_stage_state, set_texture_parameter, set_texture_function, set_texture_combiner,
    set_texture_operand, set_texture_factor, set_reflection_parameter, set_reflection_strength, set_shadow_color,
    set_clear_color, init_matrix, load_matrix, set_view_matrix, set_light_switch, set_light_color,
    set_light_position, set_light_direction, update_light, set_ambient_light, set_fog_color, set_fog_range,
    draw_primitive, assign_chip_to_stage, draw_flush, clear,
    layer,   // the top pass: the renderer's layer as a held stretch began
};

struct int_u32 { int a; u32 b; };
struct int_f32 { int a; f32 b; };
struct u32_u32 { u32 a, b; };
struct u32_int_u32 { u32 a; int b; u32 c; };
struct u32_int_int { u32 a; int b, c; };
struct operand_args { u32 stage; int which; u32 argument; int source, modifier; };
struct four_f32 { f32 v[4]; };
struct matrix_args { f32 m[16]; };
struct light_u32 { WqDrawLight* light; u32 on; };
struct light_three { WqDrawLight* light; f32 v[3]; };
struct three_f32 { f32 v[3]; };
struct two_f32 { f32 a, b; };
struct draw_args { u32 type, kind, count, unused; };
struct chip_args { u32 stage; WqBmrChip* chip; };

// The game's draws use vertex kinds 1 (lit model), 2 (unlit model) and 3 (screen), all 32 bytes;
// a draw of any other kind cannot be copied and the frame is not kept.
constexpr u32 vertex_bytes = 32;
bool known_kind(u32 kind) { return kind >= 1 && kind <= 3; }

// A tape of calls: the kept frame's, or the top pass's held calls.
struct tape {
    u8* data;
    u64 capacity;
    u64 used;
    bool spoiled;   // a call could not be kept
    // The textures the tape assigned, so that the release of another one keeps it. Past the
    // list's room every release counts as one of them.
    static constexpr u32 chip_list_size = 256;
    const WqBmrChip* chips[chip_list_size];
    u32 chip_count;
    bool chips_overflowed;

    void rewind() {
        used = 0;
        spoiled = false;
        chip_count = 0;
        chips_overflowed = false;
    }
    void note_chip(const WqBmrChip* chip) {
        if (!chip) return;
        for (u32 i = chip_count; i > 0; --i)   // newest first: a frame assigns the same few over and over
            if (chips[i - 1] == chip) return;
        if (chip_count < chip_list_size) chips[chip_count++] = chip;
        else chips_overflowed = true;
    }
    bool names_chip(const WqBmrChip* chip) const {
        if (chips_overflowed) return true;
        for (u32 i = 0; i < chip_count; ++i)
            if (chips[i] == chip) return true;
        return false;
    }
    // A call whole or nothing: its code, its arguments, then `extra` (a draw's vertices).
    bool put(op code, const void* args, u64 args_size, const void* extra = nullptr, u64 extra_size = 0) {
        const u64 size = 1 + args_size + extra_size;
        if (spoiled || size > capacity - used) {
            spoiled = true;
            return false;
        }
        data[used] = static_cast<u8>(code);
        if (args_size) std::memcpy(data + used + 1, args, args_size);
        if (extra_size) std::memcpy(data + used + 1 + args_size, extra, extra_size);
        used += size;
        return true;
    }
};

alignas(16) u8 replay_buffer[render_replay_capacity];
alignas(16) u8 top_buffer[render_top_capacity];
tape replay = { replay_buffer, sizeof replay_buffer, 0, false, {}, 0, false };
tape top = { top_buffer, sizeof top_buffer, 0, false, {}, 0, false };

bool kept = false;        // the replay tape is a whole frame
bool recording = false;   // the calls made are kept on the replay tape
u32 holding = 0;          // nesting of the top pass's stretches; draws are held while non-zero
s32 immediate_before = 0; // the immediate switch as the outer stretch began
u32 top_draws = 0;        // draws on the top tape
bool installed = false;   // the recording table is in use
const render_calls* previous_installed = nullptr;
const render_calls* inner = nullptr;   // where the recorded calls go
render_layer_state layer_before{};     // the renderer's layer when the frame began and ended
render_layer_state layer_after{};

void play_top(bool over_the_frame);

// A held call that cannot be kept: what is held is drawn at once, in its place in the frame, and
// the rest of the stretch draws as it comes. The stretch loses its place on top, never a draw.
void give_up_holding() {
    holding = 0;
    g_render.immediate = immediate_before;
    play_top(false);
}

// A call other than a draw is made at once (the renderer's layer counts on it) and kept on every
// tape that runs; the top pass makes it again before its draws.
template <class Args>
void keep(op code, const Args& args) {
    if (recording) replay.put(code, &args, sizeof args);
    if (holding && !top.put(code, &args, sizeof args)) give_up_holding();
}
void keep(op code) {
    if (recording) replay.put(code, nullptr, 0);
    if (holding && !top.put(code, nullptr, 0)) give_up_holding();
}

// The recording table: each call is made through the table that was in use, then kept. Queries
// and the making of lights and chips are only passed on: the kept frame names what they gave.
u32 r_set_cap_state(int cap, u32 value) {
    keep(op::set_cap_state, int_u32{ cap, value });
    return inner->set_cap_state(cap, value);
}
u32 r_get_cap_state(int cap) { return inner->get_cap_state(cap); }
u32 r_disable(int cap) {
    keep(op::disable, int_u32{ cap, 0 });
    return inner->disable(cap);
}
void r_set_blend_mode(u32 mode) {
    keep(op::set_blend_mode, u32_u32{ mode, 0 });
    inner->set_blend_mode(mode);
}
void r_set_alpha_test(int function, f32 reference) {
    keep(op::set_alpha_test, int_f32{ function, reference });
    inner->set_alpha_test(function, reference);
}
void r_set_depth_mask(u32 on) {
    keep(op::set_depth_mask, u32_u32{ on, 0 });
    inner->set_depth_mask(on);
}
void r_set_front_face(u32 face) {
    keep(op::set_front_face, u32_u32{ face, 0 });
    inner->set_front_face(face);
}
void r_set_cull_face(u32 face) {
    keep(op::set_cull_face, u32_u32{ face, 0 });
    inner->set_cull_face(face);
}
void r_set_material(int face, u32 argb) {
    keep(op::set_material, int_u32{ face, argb });
    inner->set_material(face, argb);
}
s32 r_set_texture_stage_state(u32 stage, int state, u32 value) {
    keep(op::set_texture_stage_state, u32_int_u32{ stage, state, value });
    return inner->set_texture_stage_state(stage, state, value);
}
s32 r_set_texture_parameter(int state, u32 value) {
    keep(op::set_texture_parameter, int_u32{ state, value });
    return inner->set_texture_parameter(state, value);
}
s32 r_set_texture_function(u32 stage, u32 function) {
    keep(op::set_texture_function, u32_u32{ stage, function });
    return inner->set_texture_function(stage, function);
}
void r_set_texture_combiner(u32 stage, int which, int combiner) {
    keep(op::set_texture_combiner, u32_int_int{ stage, which, combiner });
    inner->set_texture_combiner(stage, which, combiner);
}
void r_set_texture_operand(u32 stage, int which, u32 argument, int source, int modifier) {
    keep(op::set_texture_operand, operand_args{ stage, which, argument, source, modifier });
    inner->set_texture_operand(stage, which, argument, source, modifier);
}
void r_set_texture_factor(f32 r, f32 g, f32 b, f32 a) {
    keep(op::set_texture_factor, four_f32{ { r, g, b, a } });
    inner->set_texture_factor(r, g, b, a);
}
s32 r_set_reflection_parameter(int kind, u32 value) {
    keep(op::set_reflection_parameter, int_u32{ kind, value });
    return inner->set_reflection_parameter(kind, value);
}
void r_set_reflection_strength(f32 strength) {
    keep(op::set_reflection_strength, two_f32{ strength, 0 });
    inner->set_reflection_strength(strength);
}
s32 r_set_shadow_color(f32 r, f32 g, f32 b, f32 a) {
    keep(op::set_shadow_color, four_f32{ { r, g, b, a } });
    return inner->set_shadow_color(r, g, b, a);
}
void r_set_clear_color(f32 r, f32 g, f32 b, f32 a) {
    keep(op::set_clear_color, four_f32{ { r, g, b, a } });
    inner->set_clear_color(r, g, b, a);
}
void r_init_matrix() {
    keep(op::init_matrix);
    inner->init_matrix();
}
// A null matrix cannot be kept: the frame is not kept, and a held stretch gives up.
void keep_matrix(op code, const f32* m) {
    matrix_args a{};
    if (m) {
        std::memcpy(a.m, m, sizeof a.m);
        keep(code, a);
        return;
    }
    replay.spoiled = replay.spoiled || recording;
    if (holding) give_up_holding();
}
void r_load_matrix(const f32* m) {
    keep_matrix(op::load_matrix, m);
    inner->load_matrix(m);
}
void r_set_view_matrix(const f32* m) {
    keep_matrix(op::set_view_matrix, m);
    inner->set_view_matrix(m);
}
int r_is_sphere_visible(const f32* sphere) { return inner->is_sphere_visible(sphere); }
void r_get_screen_size(u32* width, u32* height) { inner->get_screen_size(width, height); }
WqDrawLight* r_get_default_light() { return inner->get_default_light(); }
WqDrawLight* r_create_light(const WqLightInit* init) { return inner->create_light(init); }
s32 r_set_light_switch(WqDrawLight* light, u32 on) {
    keep(op::set_light_switch, light_u32{ light, on });
    return inner->set_light_switch(light, on);
}
s32 r_set_light_color(WqDrawLight* light, f32 r, f32 g, f32 b) {
    keep(op::set_light_color, light_three{ light, { r, g, b } });
    return inner->set_light_color(light, r, g, b);
}
s32 r_set_light_position(WqDrawLight* light, f32 x, f32 y, f32 z) {
    keep(op::set_light_position, light_three{ light, { x, y, z } });
    return inner->set_light_position(light, x, y, z);
}
s32 r_set_light_direction(WqDrawLight* light, f32 x, f32 y, f32 z) {
    keep(op::set_light_direction, light_three{ light, { x, y, z } });
    return inner->set_light_direction(light, x, y, z);
}
void r_update_light() {
    keep(op::update_light);
    inner->update_light();
}
s32 r_set_ambient_light(f32 r, f32 g, f32 b) {
    keep(op::set_ambient_light, three_f32{ { r, g, b } });
    return inner->set_ambient_light(r, g, b);
}
s32 r_set_fog_color(f32 r, f32 g, f32 b, f32 a) {
    keep(op::set_fog_color, four_f32{ { r, g, b, a } });
    return inner->set_fog_color(r, g, b, a);
}
s32 r_set_fog_range(f32 start, f32 end) {
    keep(op::set_fog_range, two_f32{ start, end });
    return inner->set_fog_range(start, end);
}
s32 r_draw_primitive(u32 type, u32 kind, const void* vertices, u32 count, u32 unused) {
    const bool copyable = known_kind(kind) && (count == 0 || vertices);
    const u64 bytes = copyable ? u64(count) * vertex_bytes : 0;
    const draw_args args{ type, kind, count, unused };
    if (holding) {
        if (copyable && top.put(op::draw_primitive, &args, sizeof args, vertices, bytes)) {
            ++top_draws;
            return 0;
        }
        give_up_holding();
    }
    if (recording && !(copyable && replay.put(op::draw_primitive, &args, sizeof args, vertices, bytes))) replay.spoiled = true;
    return inner->draw_primitive(type, kind, vertices, count, unused);
}
s32 r_assign_chip_to_stage(u32 stage, WqBmrChip* chip) {
    if (recording) replay.note_chip(chip);
    if (holding) top.note_chip(chip);
    keep(op::assign_chip_to_stage, chip_args{ stage, chip });
    return inner->assign_chip_to_stage(stage, chip);
}
void r_release_chip(WqBmrChip* chip) {
    render_replay_forget_chip(chip);
    inner->release_chip(chip);
}
s32 r_release_bmr(WqBmrImage* image) {
    render_replay_forget();
    return inner->release_bmr(image);
}
s32 r_draw_flush(u32 unused) {
    keep(op::draw_flush, u32_u32{ unused, 0 });
    return inner->draw_flush(unused);
}
WqBmrChip* r_chip_from_picture(const picture_record* record, const void* data, u32 data_size) {
    return inner->chip_from_picture(record, data, data_size);
}
void r_clear(u32 flags) {
    keep(op::clear, u32_u32{ flags, 0 });
    if (inner->clear) inner->clear(flags);
}

const render_calls recording_calls = {
    r_set_cap_state, r_get_cap_state, r_disable, r_set_blend_mode, r_set_alpha_test, r_set_depth_mask,
    r_set_front_face, r_set_cull_face, r_set_material, r_set_texture_stage_state, r_set_texture_parameter,
    r_set_texture_function, r_set_texture_combiner, r_set_texture_operand, r_set_texture_factor,
    r_set_reflection_parameter, r_set_reflection_strength, r_set_shadow_color, r_set_clear_color,
    r_init_matrix, r_load_matrix, r_set_view_matrix, r_is_sphere_visible, r_get_screen_size,
    r_get_default_light, r_create_light, r_set_light_switch, r_set_light_color, r_set_light_position,
    r_set_light_direction, r_update_light, r_set_ambient_light, r_set_fog_color, r_set_fog_range,
    r_draw_primitive, r_assign_chip_to_stage, r_release_chip, r_release_bmr, r_draw_flush, r_chip_from_picture,
    r_clear,
};

// Reads a tape back; every read is checked against what was written.
struct reader {
    const tape& t;
    u64 at = 0;
    template <class Args>
    bool take(Args& out) {
        if (sizeof out > t.used - at) return false;
        std::memcpy(&out, t.data + at, sizeof out);
        at += sizeof out;
        return true;
    }
};

// The renderer's layer as it was: the pass words and culling that the draws in between changed.
void restore_layer(const render_layer_state& layer) {
    g_render = layer;
    render_apply_pass_state(layer.pass);
    render_set_state(render_key_cull, layer.cull);
}

// Plays one call; false ends the play (a damaged frame is not expected, but nothing is read past
// its end).
bool play_one(reader& r, const render_calls& api) {
    u8 code = 0;
    if (!r.take(code)) return false;
    switch (static_cast<op>(code)) {
    case op::set_cap_state: { int_u32 a; if (!r.take(a)) return false; api.set_cap_state(a.a, a.b); return true; }
    case op::disable: { int_u32 a; if (!r.take(a)) return false; api.disable(a.a); return true; }
    case op::set_blend_mode: { u32_u32 a; if (!r.take(a)) return false; api.set_blend_mode(a.a); return true; }
    case op::set_alpha_test: { int_f32 a; if (!r.take(a)) return false; api.set_alpha_test(a.a, a.b); return true; }
    case op::set_depth_mask: { u32_u32 a; if (!r.take(a)) return false; api.set_depth_mask(a.a); return true; }
    case op::set_front_face: { u32_u32 a; if (!r.take(a)) return false; api.set_front_face(a.a); return true; }
    case op::set_cull_face: { u32_u32 a; if (!r.take(a)) return false; api.set_cull_face(a.a); return true; }
    case op::set_material: { int_u32 a; if (!r.take(a)) return false; api.set_material(a.a, a.b); return true; }
    case op::set_texture_stage_state: {
        u32_int_u32 a;
        if (!r.take(a)) return false;
        api.set_texture_stage_state(a.a, a.b, a.c);
        return true;
    }
    case op::set_texture_parameter: {
        int_u32 a;
        if (!r.take(a)) return false;
        api.set_texture_parameter(a.a, a.b);
        return true;
    }
    case op::set_texture_function: {
        u32_u32 a;
        if (!r.take(a)) return false;
        api.set_texture_function(a.a, a.b);
        return true;
    }
    case op::set_texture_combiner: {
        u32_int_int a;
        if (!r.take(a)) return false;
        api.set_texture_combiner(a.a, a.b, a.c);
        return true;
    }
    case op::set_texture_operand: {
        operand_args a;
        if (!r.take(a)) return false;
        api.set_texture_operand(a.stage, a.which, a.argument, a.source, a.modifier);
        return true;
    }
    case op::set_texture_factor: {
        four_f32 a;
        if (!r.take(a)) return false;
        api.set_texture_factor(a.v[0], a.v[1], a.v[2], a.v[3]);
        return true;
    }
    case op::set_reflection_parameter: {
        int_u32 a;
        if (!r.take(a)) return false;
        api.set_reflection_parameter(a.a, a.b);
        return true;
    }
    case op::set_reflection_strength: {
        two_f32 a;
        if (!r.take(a)) return false;
        api.set_reflection_strength(a.a);
        return true;
    }
    case op::set_shadow_color: {
        four_f32 a;
        if (!r.take(a)) return false;
        api.set_shadow_color(a.v[0], a.v[1], a.v[2], a.v[3]);
        return true;
    }
    case op::set_clear_color: {
        four_f32 a;
        if (!r.take(a)) return false;
        api.set_clear_color(a.v[0], a.v[1], a.v[2], a.v[3]);
        return true;
    }
    case op::init_matrix: api.init_matrix(); return true;
    case op::load_matrix: { matrix_args a; if (!r.take(a)) return false; api.load_matrix(a.m); return true; }
    case op::set_view_matrix: { matrix_args a; if (!r.take(a)) return false; api.set_view_matrix(a.m); return true; }
    case op::set_light_switch: {
        light_u32 a;
        if (!r.take(a)) return false;
        api.set_light_switch(a.light, a.on);
        return true;
    }
    case op::set_light_color: {
        light_three a;
        if (!r.take(a)) return false;
        api.set_light_color(a.light, a.v[0], a.v[1], a.v[2]);
        return true;
    }
    case op::set_light_position: {
        light_three a;
        if (!r.take(a)) return false;
        api.set_light_position(a.light, a.v[0], a.v[1], a.v[2]);
        return true;
    }
    case op::set_light_direction: {
        light_three a;
        if (!r.take(a)) return false;
        api.set_light_direction(a.light, a.v[0], a.v[1], a.v[2]);
        return true;
    }
    case op::update_light: api.update_light(); return true;
    case op::set_ambient_light: {
        three_f32 a;
        if (!r.take(a)) return false;
        api.set_ambient_light(a.v[0], a.v[1], a.v[2]);
        return true;
    }
    case op::set_fog_color: {
        four_f32 a;
        if (!r.take(a)) return false;
        api.set_fog_color(a.v[0], a.v[1], a.v[2], a.v[3]);
        return true;
    }
    case op::set_fog_range: { two_f32 a; if (!r.take(a)) return false; api.set_fog_range(a.a, a.b); return true; }
    case op::draw_primitive: {
        draw_args a;
        if (!r.take(a)) return false;
        const u64 bytes = u64(a.count) * vertex_bytes;
        if (bytes > r.t.used - r.at) return false;
        api.draw_primitive(a.type, a.kind, r.t.data + r.at, a.count, a.unused);
        r.at += bytes;
        return true;
    }
    case op::assign_chip_to_stage: {
        chip_args a;
        if (!r.take(a)) return false;
        api.assign_chip_to_stage(a.stage, a.chip);
        return true;
    }
    case op::draw_flush: { u32_u32 a; if (!r.take(a)) return false; api.draw_flush(a.a); return true; }
    case op::clear: {
        u32_u32 a;
        if (!r.take(a)) return false;
        if (api.clear) api.clear(a.a);
        return true;
    }
    case op::layer: {
        render_layer_state a;
        if (!r.take(a)) return false;
        restore_layer(a);
        return true;
    }
    }
    return false;
}

void play(const tape& t, const render_calls& api) {
    reader r{ t };
    while (r.at < t.used && play_one(r, api)) {
    }
}

void install() {
    if (installed) return;
    installed = true;
    inner = &render_api();
    previous_installed = render_set_calls(&recording_calls);
}

void uninstall_when_idle() {
    if (!installed || recording || holding) return;
    installed = false;
    render_set_calls(previous_installed);
}

// Makes the held calls and empties the tape; over the frame (at its end), on a depth buffer
// cleared first, so that nothing the frame drew before covers them. The layer comes back as it
// was, as the device does for what the layer says.
void play_top(bool over_the_frame) {
    const u32 held = holding;
    holding = 0;   // the calls played are made, not held again
    if (top.used) {
        const render_layer_state now = g_render;
        const render_calls& api = render_api();
        if (over_the_frame && api.clear) api.clear(2);
        play(top, api);
        restore_layer(now);
    }
    top.rewind();
    top_draws = 0;
    holding = held;
    // A stretch that goes on holds its later calls over the layer it has now.
    if (holding && !top.put(op::layer, &g_render, sizeof g_render)) give_up_holding();
}

} // namespace

void render_replay_record_begin() {
    if (recording || !frame_is_drawn()) return;
    replay.rewind();
    kept = false;
    layer_before = g_render;
    install();
    recording = true;
}

void render_replay_record_end() {
    if (!recording) return;
    recording = false;
    uninstall_when_idle();
    layer_after = g_render;
    // A frame whose flip is skipped is half built (a scene change): it is not what was shown.
    kept = !replay.spoiled && !g_skip_flip;
    if (!kept) replay.rewind();
}

u32 render_replay_play() {
    if (!kept || recording) return 0;
    // The device as the recorded frame found it, as far as the renderer's layer says.
    restore_layer(layer_before);
    play(replay, render_api());
    g_render = layer_after;
    return 1;
}

void render_replay_forget() {
    kept = false;
    if (recording) replay.spoiled = true;
    else replay.rewind();
    // Any texture may be going: what the top pass holds is made while it is there.
    if (top.used) play_top(false);
}

void render_replay_forget_chip(const WqBmrChip* chip) {
    if (!chip) return;
    if (replay.names_chip(chip)) {
        kept = false;
        if (recording) replay.spoiled = true;
        else replay.rewind();
    }
    if (top.used && top.names_chip(chip)) play_top(false);
}

u32 render_replay_kept() { return kept ? 1 : 0; }
u32 render_replay_bytes() { return kept ? static_cast<u32>(replay.used) : 0; }

void render_top_begin() {
    if (!frame_is_drawn()) return;
    if (holding++) return;
    install();
    // The stretch draws as the immediate switch draws, all of it, so that nothing it draws waits
    // for the translucent queue under the frame; its layer comes first on the tape.
    immediate_before = g_render.immediate;
    g_render.immediate = 1;
    if (!top.put(op::layer, &g_render, sizeof g_render)) give_up_holding();
}

void render_top_end() {
    if (!holding || --holding) return;
    g_render.immediate = immediate_before;
    uninstall_when_idle();
}

u32 render_top_holding() { return holding ? 1 : 0; }
u32 render_top_held() { return top_draws; }

u32 render_top_play() {
    const u32 draws = top_draws;
    play_top(true);
    return draws;
}

void render_top_drop() {
    top.rewind();
    top_draws = 0;
}
