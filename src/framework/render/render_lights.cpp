/*
 * Keeps the scene's light slots in g_lights and carries them to the draw library. light_init_slots
 * must run first, since it resets the slots and obtains the light handles. The slot setters then
 * change only g_lights; light_apply_slots or light_restore_slots sends the slots on.
 * light_set_view has to precede light_set_slot_direction, which turns a direction by the inverse
 * stored at that moment. The fog functions keep no state and go straight to the call table.
 */
#include "render_lights.h"

#include <cmath>
#include <cstring>

#include "matrix_transforms.h"
#include "render_calls.h"
#include "render_states.h"
#include "wq_draw.h"

// The view starts as the identity, so directions set before the first light_set_view are stored
// unturned.
render_light_state g_lights = {
    {}, {}, {}, { 0.5f, 0.5f, 0.5f, 1.0f }, { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 }, 0,
};

namespace {

// There is one save area and no stack: a second light_save_slots overwrites the first. Ambient
// colour, light handles and the view for lights are not part of it.
struct light_save_area {
    light_slot slot[light_slot_count];
    u32 on[light_slot_count];
    f32 tint[4];
};
light_save_area saved = {};

bool valid(u32 slot) { return slot < light_slot_count; }

f32 clamp_ambient(f32 v) { return v < 0.2f ? 0.2f : (v > 0.7f ? 0.7f : v); }

void reset_slot(light_slot& s) {
    s = light_slot{};
    s.colour[0] = s.colour[1] = s.colour[2] = 1.0f;
    s.direction[2] = -1.0f;
}

WqLightInit light_init_of(const light_slot& s) {
    WqLightInit init{};
    init.type = s.type;
    std::memcpy(init.position, s.position, sizeof init.position);
    std::memcpy(init.direction, s.direction, sizeof init.direction);
    std::memcpy(init.colour, s.colour, sizeof init.colour);
    return init;
}

} // namespace

// The switch goes on last, once colour, position and direction are in place. A null light, as from
// a table that makes none, is skipped.
void light_hand_over(WqDrawLight* light, const light_slot& slot, u32 on) {
    if (!light) return;
    const render_calls& api = render_api();
    if (!on) {
        api.set_light_switch(light, 0);
        return;
    }
    api.set_light_color(light, slot.colour[0], slot.colour[1], slot.colour[2]);
    api.set_light_position(light, slot.position[0], slot.position[1], slot.position[2]);
    api.set_light_direction(light, slot.direction[0], slot.direction[1], slot.direction[2]);
    api.set_light_switch(light, 1);
}

void light_init_slots() {
    const render_calls& api = render_api();
    for (light_slot& s : g_lights.slot) reset_slot(s);
    g_lights.handle[0] = api.get_default_light();
    if (WqDrawLight* light = g_lights.handle[0]) {
        const light_slot& s = g_lights.slot[0];
        api.set_light_color(light, s.colour[0], s.colour[1], s.colour[2]);
        api.set_light_position(light, s.position[0], s.position[1], s.position[2]);
        api.set_light_direction(light, s.direction[0], s.direction[1], s.direction[2]);
    }
    // The draw library has eight lights for the whole run: the game's three are made once,
    // however often the model bank is set up again.
    for (u32 i = 1; i < light_slot_count; ++i) {
        // A light that could not be made is still null and is tried again at the next set-up. One
        // that exists keeps its old values until light_hand_over next switches it on.
        if (g_lights.handle[i]) continue;
        const WqLightInit init = light_init_of(g_lights.slot[i]);
        g_lights.handle[i] = api.create_light(&init);
    }
    for (u32 i = 0; i < light_slot_count; ++i) {
        g_lights.on[i] = 0;
        if (g_lights.handle[i]) api.set_light_switch(g_lights.handle[i], 0);
    }
    g_lights.ambient[0] = g_lights.ambient[1] = g_lights.ambient[2] = 0.5f;
    g_lights.ambient[3] = 1.0f;
    api.set_ambient_light(0.5f, 0.5f, 0.5f);
    api.update_light();
    g_lights.point_mode = 0;
}

void light_set_slot_switch(u32 slot, u32 on) {
    if (valid(slot)) g_lights.on[slot] = on != 0 ? 1 : 0;
}

void light_set_slot_type(u32 slot, u32 type) {
    if (!valid(slot)) return;
    if (type == 2 || type == 3)
        g_lights.slot[slot].type = 0;
    else
        g_lights.on[slot] = 0;
}

void light_set_slot_position(u32 slot, f32 x, f32 y, f32 z) {
    if (!valid(slot)) return;
    f32* p = g_lights.slot[slot].position;
    p[0] = x, p[1] = y, p[2] = z;
}

void light_set_slot_direction_raw(u32 slot, f32 x, f32 y, f32 z) {
    if (!valid(slot)) return;
    f32* d = g_lights.slot[slot].direction;
    d[0] = x, d[1] = y, d[2] = z;
}

void light_set_slot_direction(u32 slot, const f32* direction) {
    if (!valid(slot) || !direction) return;
    // The direction turned by the view for lights; done here rather than on a pushed stack
    // entry, so a full stack cannot turn it by the caller's matrix instead.
    const f32* m = g_lights.view_for_lights;
    f32* d = g_lights.slot[slot].direction;
    // Row vector times the upper 3 x 3 part; the translation in m[12] to m[14] is left out. (0, 0,
    // -1) becomes (-m[8], -m[9], -m[10]). The caller's array must not be the slot's own direction,
    // which is overwritten while the input is still being read.
    for (u32 j = 0; j < 3; ++j) d[j] = direction[0] * m[j] + direction[1] * m[4 + j] + direction[2] * m[8 + j];
}

void light_set_slot_colour(u32 slot, const f32* colour) {
    if (!valid(slot) || !colour) return;
    f32* c = g_lights.slot[slot].colour;
    c[0] = colour[1], c[1] = colour[2], c[2] = colour[3];
}

void light_set_ambient(const f32* colour) {
    if (!colour) return;
    for (u32 i = 0; i < 3; ++i) g_lights.ambient[i] = clamp_ambient(colour[i + 1]);
    g_lights.ambient[3] = 1.0f;
}

void light_set_view() {
    f32 copy[16];
    matrix_get(copy);
    if (matrix_invert(copy) == 0.0f) return;   // a singular view keeps the previous one
    std::memcpy(g_lights.view_for_lights, copy, sizeof copy);
}

void light_apply_slots() {
    // Going from slots 0, 1, 2 to slots 1, 2, 3 shows why off comes first: switching 3 on before 0
    // is off would have four lights on.
    for (u32 i = 0; i < light_slot_count; ++i)
        if (!g_lights.on[i]) light_hand_over(g_lights.handle[i], g_lights.slot[i], 0);
    for (u32 i = 0; i < light_slot_count; ++i)
        if (g_lights.on[i]) light_hand_over(g_lights.handle[i], g_lights.slot[i], 1);
    render_api().update_light();
}

void light_save_slots() {
    std::memcpy(saved.slot, g_lights.slot, sizeof saved.slot);
    std::memcpy(saved.on, g_lights.on, sizeof saved.on);
    std::memcpy(saved.tint, g_render.tint, sizeof saved.tint);
}

void light_restore_slots() {
    std::memcpy(g_lights.slot, saved.slot, sizeof saved.slot);
    std::memcpy(g_lights.on, saved.on, sizeof saved.on);
    std::memcpy(g_render.tint, saved.tint, sizeof saved.tint);
    light_apply_slots();
}

void light_set_point_mode(u32 value) { g_lights.point_mode = value == 1 ? 1 : 0; }

void fog_set_colour_argb(u32 argb) {
    render_api().set_fog_color(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                               (argb >> 24) / 255.0f);
}

// Near 10 and far 500 go out as 20 and 1000; near 100 and far 50 are swapped and go out as 100 and
// 200.
void fog_set_range(f32 near_z, f32 far_z) {
    f32 a = near_z * 2.0f, b = far_z * 2.0f;
    if (!(b > a)) {
        const f32 t = a;
        a = b;
        b = t;
    }
    render_api().set_fog_range(a, b);
}

// 0x800A has m = 128 and e = 10, so far is 128 x 2^3 = 1024, which fog_set_range doubles to 2048.
void fog_set_range_packed(u16 value) {
    const s32 e = value & 0xFF;
    const u32 m = value >> 8;
    fog_set_range(0.0f, static_cast<f32>(m * std::ldexp(1.0, e - 7)));
}
