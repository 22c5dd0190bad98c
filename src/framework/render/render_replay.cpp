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
    draw_primitive, assign_chip_to_stage, draw_flush,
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

alignas(16) u8 buffer[render_replay_capacity];
u64 used = 0;
bool kept = false;        // buffer[0, used) is a whole frame
bool recording = false;
bool spoiled = false;     // the frame being recorded cannot be kept
const render_calls* previous_installed = nullptr;
const render_calls* inner = nullptr;   // where the recorded calls go
render_layer_state layer_before{};     // the renderer's layer when the frame began and ended
render_layer_state layer_after{};

// The textures the frame assigned, so that the release of another one keeps it. Past the list's
// room every release forgets the frame.
constexpr u32 chip_list_size = 256;
const WqBmrChip* chips[chip_list_size] = {};
u32 chip_count = 0;
bool chips_overflowed = false;

void note_chip(const WqBmrChip* chip) {
    if (!chip) return;
    for (u32 i = chip_count; i > 0; --i)   // newest first: a frame assigns the same few over and over
        if (chips[i - 1] == chip) return;
    if (chip_count < chip_list_size) chips[chip_count++] = chip;
    else chips_overflowed = true;
}

bool names_chip(const WqBmrChip* chip) {
    if (chips_overflowed) return true;
    for (u32 i = 0; i < chip_count; ++i)
        if (chips[i] == chip) return true;
    return false;
}

bool put(const void* bytes, u64 size) {
    if (spoiled || size > sizeof buffer - used) {
        spoiled = true;
        return false;
    }
    std::memcpy(buffer + used, bytes, size);
    used += size;
    return true;
}

template <class Args>
void keep(op code, const Args& args) {
    const u8 c = static_cast<u8>(code);
    if (put(&c, 1)) put(&args, sizeof args);
}
void keep(op code) {
    const u8 c = static_cast<u8>(code);
    put(&c, 1);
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
void r_load_matrix(const f32* m) {
    matrix_args a{};
    if (m) std::memcpy(a.m, m, sizeof a.m);
    else spoiled = true;
    keep(op::load_matrix, a);
    inner->load_matrix(m);
}
void r_set_view_matrix(const f32* m) {
    matrix_args a{};
    if (m) std::memcpy(a.m, m, sizeof a.m);
    else spoiled = true;
    keep(op::set_view_matrix, a);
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
    if (!known_kind(kind) || (count && !vertices)) {
        spoiled = true;
    } else {
        keep(op::draw_primitive, draw_args{ type, kind, count, unused });
        put(vertices, u64(count) * vertex_bytes);
    }
    return inner->draw_primitive(type, kind, vertices, count, unused);
}
s32 r_assign_chip_to_stage(u32 stage, WqBmrChip* chip) {
    note_chip(chip);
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

const render_calls recording_calls = {
    r_set_cap_state, r_get_cap_state, r_disable, r_set_blend_mode, r_set_alpha_test, r_set_depth_mask,
    r_set_front_face, r_set_cull_face, r_set_material, r_set_texture_stage_state, r_set_texture_parameter,
    r_set_texture_function, r_set_texture_combiner, r_set_texture_operand, r_set_texture_factor,
    r_set_reflection_parameter, r_set_reflection_strength, r_set_shadow_color, r_set_clear_color,
    r_init_matrix, r_load_matrix, r_set_view_matrix, r_is_sphere_visible, r_get_screen_size,
    r_get_default_light, r_create_light, r_set_light_switch, r_set_light_color, r_set_light_position,
    r_set_light_direction, r_update_light, r_set_ambient_light, r_set_fog_color, r_set_fog_range,
    r_draw_primitive, r_assign_chip_to_stage, r_release_chip, r_release_bmr, r_draw_flush, r_chip_from_picture,
};

// Reads the kept frame back; every read is checked against what was written.
struct reader {
    u64 at = 0;
    template <class Args>
    bool take(Args& out) {
        if (sizeof out > used - at) return false;
        std::memcpy(&out, buffer + at, sizeof out);
        at += sizeof out;
        return true;
    }
};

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
        if (bytes > used - r.at) return false;
        api.draw_primitive(a.type, a.kind, buffer + r.at, a.count, a.unused);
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
    }
    return false;
}

} // namespace

void render_replay_record_begin() {
    if (recording || !frame_is_drawn()) return;
    recording = true;
    spoiled = false;
    kept = false;
    used = 0;
    chip_count = 0;
    chips_overflowed = false;
    layer_before = g_render;
    inner = &render_api();
    previous_installed = render_set_calls(&recording_calls);
}

void render_replay_record_end() {
    if (!recording) return;
    recording = false;
    render_set_calls(previous_installed);
    layer_after = g_render;
    // A frame whose flip is skipped is half built (a scene change): it is not what was shown.
    kept = !spoiled && !g_skip_flip;
    if (!kept) used = 0;
}

u32 render_replay_play() {
    if (!kept || recording) return 0;
    // The device as the recorded frame found it, as far as the renderer's layer says: the pass
    // words and culling that the draws after the kept frame (the pause's pictures) changed.
    g_render = layer_before;
    render_apply_pass_state(layer_before.pass);
    render_set_state(render_key_cull, layer_before.cull);
    const render_calls& api = render_api();
    reader r;
    while (r.at < used && play_one(r, api)) {
    }
    g_render = layer_after;
    return 1;
}

void render_replay_forget() {
    kept = false;
    if (recording) spoiled = true;
    else used = 0;
}

void render_replay_forget_chip(const WqBmrChip* chip) {
    if (chip && names_chip(chip)) render_replay_forget();
}

u32 render_replay_kept() { return kept ? 1 : 0; }
u32 render_replay_bytes() { return kept ? static_cast<u32>(used) : 0; }
