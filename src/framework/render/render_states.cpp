/*
 * Keeps the current draw settings in g_render and turns packed pass words plus active overrides
 * into draw-library calls. Control mostly runs through render_apply_pass_state, which takes a
 * slot's override when it is not -1 and otherwise decodes the word's own bits. Blending takes two
 * steps: render_set_state stores source and destination, and render_apply_blend sends them as one
 * mode. Starting an override saves the replaced value in the same slot that ending it restores
 * from, so starts and ends have to come in pairs.
 */
#include "render_states.h"

#include "render_calls.h"
#include "render_queue.h"
#include "render_replay.h"

// These starting values agree with each other: word 1 0xD0000000 has 6 in its top three bits,
// which the depth table turns into 2, and word 2 0x20980000 gives source 0x100000 and destination
// 0, the same values as the last row.
render_layer_state g_render = {
    { { 0, 0xD0000000u, 0x20980000u, 0 } },
    { -1, -1, -1, -1, -1, -1 },
    {},
    0, 0, 0, 0.0f, 8, 0,
    { 1.0f, 1.0f, 1.0f, 1.0f },
    0xFFFFFFFFu,
    3, 0x100000, 0, 2,
};

namespace {

// Indexed by the top three bits of word 1. Index 7 gives 8, the value for which render_set_state
// switches the depth test off.
constexpr u32 depth_func_table[8] = { 1, 7, 3, 5, 4, 6, 2, 8 };
constexpr u32 src_blend_table[8] = { 0, 0x100000, 0x800000, 0x900000, 0x400000, 0x500000, 0x600000, 0x700000 };
// The index is the low bit plus twice the high bit. With the low bit set the result is 2 whatever
// the high bit says; otherwise the high bit chooses between 0 and 1.
constexpr u32 address_table[4] = { 0, 2, 1, 2 };

// Capabilities and texture states of the draw library that the layer uses.
enum : int {
    cap_fog = 0,
    cap_depth_write = 2,
    cap_specular = 3,
    cap_depth_test = 6,
    cap_cull = 19,
    texture_address_u = 10,
    texture_address_v = 11,
};

constexpr f32 z_flip[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1 };

// A slot has room for one saved value and the count rises by one per start, so a slot should be
// idle when this is called.
void override_start(u32 slot, s32 value, u32 saved) {
    g_render.override_saved[slot] = saved;
    g_render.override_value[slot] = value;
    ++g_render.override_count;
}

// Callers restore from override_saved themselves; -1 is what marks the slot idle, and the saved
// value is left behind.
void override_end(u32 slot) {
    g_render.override_value[slot] = -1;
    --g_render.override_count;
}

// The mask rejects values between the steps: 0x500000 passes, while 0x450000 leaves 0x50000 in the
// low 20 bits and fails.
bool accepted_src_blend(s32 v) {
    return v == 0 || v == 0x100000 || (v >= 0x400000 && v <= 0x900000 && (v & 0xFFFFF) == 0);
}
// The range reaches 0x9000000, beyond what a pass word can ask for, as its three-bit index stops
// at 0x7000000.
bool accepted_dst_blend(s32 v) {
    return v == 0 || v == 0x1000000 || (v >= 0x4000000 && v <= 0x9000000 && (v & 0xFFFFFF) == 0);
}

// There is no lower bound: a negative tint passes through unchanged.
f32 at_most_one(f32 v) { return v > 1.0f ? 1.0f : v; }

} // namespace

u32 render_depth_func_value(u32 index) { return depth_func_table[index & 7]; }
u32 render_src_blend_value(u32 index) { return src_blend_table[index & 7]; }

// Three pairs have a mode of their own; every other pair, 0 with 0 included, falls to 0x5430000.
u32 render_blend_mode(u32 src, u32 dst) {
    if (src == 0x100000 && dst == 0) return 0x110000;
    if (src == 0x100000 && dst == 0x1000000) return 0x1410000;
    if (src == 0x400000 && dst == 0x1000000) return 0x1430000;
    return 0x5430000;
}

// The value is kept even when nothing is sent, so render_get_state returns what was last asked
// for. The two blend keys send nothing here and need render_apply_blend afterwards.
void render_set_state(u32 key, u32 value) {
    const render_calls& api = render_api();
    switch (key) {
    case render_key_cull:
        g_render.cull = value;
        // A cull value outside 1 to 3 is stored but leaves the device as it was.
        if (value == 1) {
            api.set_cap_state(cap_cull, 0);
        } else if (value == 2 || value == 3) {
            api.set_cap_state(cap_cull, 1);
            api.set_cull_face(value == 2 ? 1 : 2);
        }
        break;
    case render_key_src_blend: g_render.src_blend = value; break;
    case render_key_dst_blend: g_render.dst_blend = value; break;
    case render_key_depth_func:
        g_render.depth_func = value;
        api.set_cap_state(cap_depth_test, value != 8 ? 1 : 0);
        break;
    default: break;
    }
}

u32 render_get_state(u32 key) {
    switch (key) {
    case render_key_cull: return g_render.cull;
    case render_key_src_blend: return g_render.src_blend;
    case render_key_dst_blend: return g_render.dst_blend;
    case render_key_depth_func: return g_render.depth_func;
    default: return 0;
    }
}

void render_apply_blend() { render_api().set_blend_mode(render_blend_mode(g_render.src_blend, g_render.dst_blend)); }

// Culling is not touched here, and the cull override slot is not consulted.
void render_apply_pass_state(const pass_state& words) {
    const render_calls& api = render_api();
    const s32* ov = g_render.override_value;
    const u32 w1 = words.word[1], w2 = words.word[2];
    // The words have no bit for depth writing, so without an override the device keeps its present
    // setting.
    if (ov[render_override_slot_depth_write] != -1)
        api.set_cap_state(cap_depth_write, ov[render_override_slot_depth_write] != 0 ? 1 : 0);
    const s32 depth = ov[render_override_slot_depth_func];
    render_set_state(render_key_depth_func, depth != -1 ? u32(depth) : depth_func_table[w1 >> 29]);
    const s32 src = ov[render_override_slot_src_blend];
    render_set_state(render_key_src_blend, src != -1 ? u32(src) : src_blend_table[w2 >> 29]);
    const s32 dst = ov[render_override_slot_dst_blend];
    // The three-bit index becomes the library value by scaling: index 5 gives 0x5000000.
    render_set_state(render_key_dst_blend, dst != -1 ? u32(dst) : ((w2 >> 26) & 7) * 0x1000000u);
    render_apply_blend();
    const s32 fog = ov[render_override_slot_fog];
    // The word's bit means fog off, so it is inverted: a set bit sends 0.
    api.set_cap_state(cap_fog, fog != -1 ? (fog != 0 ? 1 : 0) : ((w2 & pass_word2_fog_off) == 0 ? 1 : 0));
    // V takes bits 17 and 15, U takes bits 18 and 16, the first of each pair being the low bit of
    // the table index.
    api.set_texture_parameter(texture_address_v, address_table[((w2 >> 17) & 1) + 2 * ((w2 >> 15) & 1)]);
    api.set_texture_parameter(texture_address_u, address_table[((w2 >> 18) & 1) + 2 * ((w2 >> 16) & 1)]);
    // The words are kept as given, without the overrides mixed in; render_override_fog later reads
    // the fog bit from here.
    g_render.pass = words;
}

// A textured draw already uses stage 0 for its texture, so the tint goes to stage 1; an untextured
// one tints in stage 0.
void render_apply_tint_factor(f32 r, f32 g, f32 b, u32 textured) {
    const render_calls& api = render_api();
    const u32 stage = textured ? 1 : 0;
    api.set_texture_factor(r, g, b, 1.0f);
    api.set_texture_operand(stage, 0, 0, 0, 0);
    api.set_texture_operand(stage, 0, 1, 5, 0);
    api.set_texture_combiner(stage, 0, 2);
}

void render_reset_states() {
    const render_calls& api = render_api();
    api.set_cap_state(cap_fog, 0);
    api.set_cap_state(cap_cull, 1);
    api.set_cap_state(cap_depth_test, 1);
    api.set_cap_state(12, 1);
    api.set_shadow_color(0.0f, 0.0f, 0.0f, 0.5f);
    api.set_cap_state(15, 1);
    api.set_cap_state(16, 0);
    api.set_cap_state(21, 1);
    api.set_alpha_test(7, 0.0f);
    api.set_texture_stage_state(0, 0, 1);
    api.set_texture_stage_state(0, 1, 1);
    api.set_texture_stage_state(0, 2, 0);
    api.set_texture_function(0, 4);
    api.set_texture_stage_state(1, 0, 1);
    api.set_texture_stage_state(1, 1, 1);
    api.set_texture_stage_state(1, 2, 1);
    api.set_texture_function(1, 0);
    api.set_clear_color(0.0f, 0.0f, 0.0f, 0.0f);
    api.set_depth_mask(1);
    api.set_cull_face(2);
    api.set_cap_state(cap_cull, 1);
    api.set_cap_state(8, 0);
    api.set_reflection_strength(0.5f);
    api.set_reflection_parameter(0, 0);
    api.set_cap_state(20, 1);
    api.set_front_face(1);
    api.set_cap_state(14, 1);
    api.set_cap_state(cap_depth_test, 1);
    api.set_cap_state(cap_depth_write, 1);
    // These go through render_set_state rather than straight to the library so that the kept
    // values match the device.
    render_set_state(render_key_depth_func, 2);
    render_set_state(render_key_src_blend, 0x100000);
    render_set_state(render_key_dst_blend, 0);
    render_apply_blend();
    api.set_cap_state(cap_specular, 1);
    render_set_state(render_key_cull, 3);
    api.disable(cap_fog);
    api.set_cap_state(13, 1);
    api.set_texture_parameter(0, 1);
    api.set_texture_parameter(1, 1);
    api.set_texture_parameter(texture_address_u, 0);
    api.set_texture_parameter(texture_address_v, 0);
    api.set_view_matrix(z_flip);
    // Word 1 and word 2 are set to the encoding of the states just sent, fog off and addressing 0
    // included. Overrides, tint and material are left as they are.
    g_render.pass.word[1] = 0xD0000000u;
    g_render.pass.word[2] = 0x20980000u;
    g_render.model_layer = 8;
    g_render.sprite_layer = 0;
}

void render_init(u32 capacity, void* buffer, u64 buffer_size) {
    // A size of 0 stands for the queue's standard block size.
    render_queue_setup(capacity, buffer, buffer_size ? buffer_size : render_queue_block_size);
    render_reset_states();
}

void render_frame_reset() {
    g_render.sort_bias = 0.0f;
    // Clears bits 26 to 28, so the kept words agree with the destination blend of 0 set below.
    g_render.pass.word[2] &= ~pass_word2_dst_blend_mask;
    render_queue_rewind();
    for (s32& v : g_render.override_value) v = -1;
    g_render.lights_off = 0;
    // Blend overrides act on the device as soon as they start, so dropping their slots is not
    // enough: the default pair has to be sent again.
    render_set_state(render_key_src_blend, 0x100000);
    render_set_state(render_key_dst_blend, 0);
    render_apply_blend();
    // The count also covers the lights-off switch, which was cleared above, so zero is right for
    // both.
    g_render.override_count = 0;
}

void render_override_depth_write(s32 value) {
    if (value == -1) {
        render_api().set_cap_state(cap_depth_write, g_render.override_saved[render_override_slot_depth_write]);
        override_end(render_override_slot_depth_write);
    } else if (value == 0 || value == 1) {
        // Nothing is sent yet: the forced value reaches the device with the next
        // render_apply_pass_state. The value to restore is read from the device, as the layer
        // keeps no copy.
        override_start(render_override_slot_depth_write, value, render_api().get_cap_state(cap_depth_write));
    }
}

void render_override_depth_func(s32 value) {
    if (value == -1) {
        render_set_state(render_key_depth_func, g_render.override_saved[render_override_slot_depth_func]);
        override_end(render_override_slot_depth_func);
    } else if (value >= 1 && value <= 8) {
        // The kept value is saved and the new one waits in the slot until the next pass state is
        // applied.
        override_start(render_override_slot_depth_func, value, render_get_state(render_key_depth_func));
    }
}

void render_override_src_blend(s32 value) {
    if (value == -1) {
        render_set_state(render_key_src_blend, g_render.override_saved[render_override_slot_src_blend]);
        render_apply_blend();
        override_end(render_override_slot_src_blend);
    } else if (accepted_src_blend(value)) {
        // Read before the new value is stored, or the end would restore the override itself.
        const u32 saved = render_get_state(render_key_src_blend);
        render_set_state(render_key_src_blend, u32(value));
        render_apply_blend();
        override_start(render_override_slot_src_blend, value, saved);
    }
}

void render_override_dst_blend(s32 value) {
    if (value == -1) {
        render_set_state(render_key_dst_blend, g_render.override_saved[render_override_slot_dst_blend]);
        render_apply_blend();
        override_end(render_override_slot_dst_blend);
    } else if (accepted_dst_blend(value)) {
        const u32 saved = render_get_state(render_key_dst_blend);
        render_set_state(render_key_dst_blend, u32(value));
        render_apply_blend();
        override_start(render_override_slot_dst_blend, value, saved);
    }
}

void render_override_fog(s32 value) {
    if (value == -1) {
        render_api().set_cap_state(cap_fog, g_render.override_saved[render_override_slot_fog]);
        override_end(render_override_slot_fog);
    } else if (value == 0 || value == 1) {
        // The value to restore comes from the last applied words, not from the device.
        override_start(render_override_slot_fog, value, (g_render.pass.word[2] & pass_word2_fog_off) == 0 ? 1 : 0);
    }
}

void render_override_cull(s32 value) {
    if (value == -1) {
        render_set_state(render_key_cull, g_render.override_saved[render_override_slot_cull]);
        override_end(render_override_slot_cull);
    } else if (value >= 1 && value <= 3) {
        // The value just goes into the slot, from where snapshots copy it; the current cull state
        // stays until the override ends.
        override_start(render_override_slot_cull, value, render_get_state(render_key_cull));
    }
}

render_override_snapshot render_override_take_snapshot() {
    render_override_snapshot s{};
    for (u32 i = 0; i < render_override_slots; ++i) s.value[i] = g_render.override_value[i];
    s.lights_off = g_render.lights_off;
    return s;
}

u32 render_set_lights_off(u32 flag) {
    const u32 previous = static_cast<u32>(g_render.lights_off);
    if (flag != previous) {
        g_render.lights_off = static_cast<s32>(flag);
        // Repeating the current flag changes nothing; going from 0 to non-zero adds one to the
        // count and going back takes it off. The returned flag lets a caller restore the earlier
        // setting.
        g_render.override_count += flag != 0 ? 1 : -1;
    }
    return previous;
}

// A stretch of the top pass draws everything at once, whatever its draws ask (render_replay.h).
void render_set_immediate(u32 flag) { g_render.immediate = flag || render_top_holding() ? 1 : 0; }
void render_set_sort_bias(f32 bias) { g_render.sort_bias = bias; }
// Layers wrap instead of clamping: 17 becomes 1.
void render_set_model_layer(u32 layer) { g_render.model_layer = layer & 15; }
void render_set_sprite_layer(u32 layer) { g_render.sprite_layer = layer & 15; }

void render_set_tint(f32 r, f32 g, f32 b) {
    g_render.tint[0] = at_most_one(r);
    g_render.tint[1] = at_most_one(g);
    g_render.tint[2] = at_most_one(b);
}
void render_set_tint_alpha(f32 a) { g_render.tint[3] = at_most_one(a); }
void render_reset_tint() {
    for (f32& v : g_render.tint) v = 1.0f;
}

void render_set_material(u32 argb) {
    g_render.material = argb;
    render_api().set_material(0, argb);
}
u32 render_get_material() { return g_render.material; }
