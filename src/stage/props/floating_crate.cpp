// The floating crate (prop kind 34) and the two lid halves it bursts into when shot.
#include <cstring>

#include "box_rewards.h"
#include "camera_slots.h"
#include "crate_content.h"
#include "crate_hulls.h"
#include "game_state.h"
#include "item_crates.h"
#include "items.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "point_lights.h"
#include "prop_kinds.h"
#include "prop_record.h"
#include "prop_services.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "task_tree.h"
#include "wq_kernel.h"
#include "wq_math.h"

namespace {

constexpr f32 crate_radius = 8.0f;
constexpr s16 crate_value = 2;
constexpr f32 crate_gravity = 0.05444f;
constexpr s32 spin_divisor = 32;
constexpr s32 crate_rest_x = 0x4000;      // a settled crate lies on its side, x angle -0x4000
constexpr s32 lid_frames = 181;           // a lid ends at its 181st update
constexpr s32 lid_blink_from = 150;       // then it shows on even frames only
constexpr u32 flag_props_end = 119;
constexpr u32 shot_cues[2] = { 0x1716A9, 0x1616A9 };
constexpr u32 landing_cues[2] = { 0x1916A9, 0x1816A9 };

s32 roll() { return wqRand(0, 32767); }
u32 either(const u32 (&cues)[2]) { return cues[roll() & 1]; }
s32& lid_frame(prop_record* p) { return p->counters[0]; }

// The spring that brings angle + offset to 0 (the angle to -offset), divisor 32, the angle
// stepping by the whole spin.
void settle(s32* angle, s32* spin, s32 offset) {
    s32 a = prop_angle_add(*angle, offset);
    prop_spring_step(&a, spin, spin_divisor, 1);
    *angle = prop_angle_add(a, -offset);
}

// The spring's pull on the spin alone (a flying lid turns its x angle toward 0 as it goes).
void pull(s32 angle, s32* spin) {
    const s64 v = s64(*spin) - (s64(angle) + s64(*spin)) / spin_divisor;
    *spin = s32(u32(u64(v)));
}

// Mode 2 turns about the pivot (its place taken from there), otherwise at the place.
void draw_tumbling(prop_record* p, const s16 (*hull)[3], u32 points, u32 model) {
    const bool pivoting = p->state == prop_contact_pivoting && p->contact_point >= 0 && u32(p->contact_point) < points;
    if (pivoting) {
        prop_tip_place_about_pivot(p, hull[p->contact_point], prop_turn_zyx);
        if (!matrix_push(p->world_matrix)) return;
    } else {
        if (!matrix_push(nullptr)) return;
        matrix_translate(p->position[0], p->position[1], p->position[2]);
        prop_rotate(p->angles, prop_turn_zyx);
    }
    if (g_point_lights_on) model_draw_alt_lights(model);
    else model_draw(model);
    matrix_pop(1);
}

// Half i flies off to one side of the crate (s = +1, -1), the second a little higher.
void lid_spawn(const prop_record* crate, s32 i) {
    prop_record* lid = prop_new(prop_lid_run);
    if (!lid) return;   // the task heap traced it
    const f32 s = i == 0 ? 1.0f : -1.0f;
    lid->floor = crate->floor;
    lid->model = s16(crate_lid_model);
    lid->position[0] = crate->position[0];
    lid->position[1] = crate->floor + 2.0f * f32(i);
    lid->position[2] = crate->position[2];
    lid->velocity[0] = (f32(roll() % 11) / 100.0f + 0.1f) * s;
    lid->velocity[2] = (f32(roll() % 11) / 100.0f + 0.1f) * s;
    lid->velocity[1] = 0.5f * f32(i) + f32(roll() % 21) / 100.0f + 1.5f;
    lid->angles[0] = 0x4000 - 0x8000 * i;
    lid->angles[1] = crate->angles[1];
    lid->spins[0] = roll() % 257 - 128;
    lid->spins[2] = -64 - roll() % 65;
    lid->state = prop_contact_falling;
    lid->byte_limit = s8(crate->value);
    lid->section = crate->section;
}

bool crate_ends_now(prop_record* p) {
    if (prop_section_passed(p, p->byte_limit)) return true;
    if (g_stage == 1 && g_event_flags[flag_props_end]) return true;
    return g_camera_path_id == 63 && g_camera_path_frame == 150;
}

} // namespace

void floating_crate_set_up(prop_record* p, const actor* spawner) {
    const s32 parameter = prop_spawn_parameter(spawner);
    if (parameter < 0 || parameter >= item_kind_count) {
        wqTrace("props: floating crate with item kind %d is outside the item kinds; nothing made\n", parameter);
        prop_end(p);   // ends at its first update, before it draws or counts anything
        return;
    }
    p->variant = s8(parameter);
    p->head.radius = crate_radius;
    p->byte_limit = s8(prop_spawn_value(spawner));
    p->value = crate_value;
    p->floor = p->position[1] - crate_side;
    p->model = s16(crate_model);
    p->state = 0;
    p->count = -1;
    p->variant = s8(prop_item_count_setup(parameter, s32(spawner->angle_x)));
}

void floating_crate_run(task_header* task) {
    prop_record* p = prop_of(task);
    const s32 kind = p->variant;
    if (crate_ends_now(p) || kind < 0 || kind >= item_kind_count) {
        prop_end(p);
        return;   // outside a task walk prop_end comes back
    }

    u32& flags = p->head.flags;
    if (flags & prop_flag_hit) {
        prop_count_shot(flags, 1);
        sound_play_cue(either(shot_cues));
        lid_spawn(p, 0);
        lid_spawn(p, 1);
        prop_item_count_hit_at(p, kind, p->floor);
        prop_end(p);
        return;
    }
    prop_clear_player_bits(p);

    if (p->state == prop_contact_falling) {
        p->velocity[1] -= crate_gravity;
        p->angles[0] = prop_angle_add(p->angles[0], p->spins[0]);
        p->angles[2] = prop_angle_add(p->angles[2], p->spins[2]);
        p->position[1] += p->velocity[1];
        if (prop_ground_contact(p, g_crate_hull, crate_hull_points)) {
            p->state = prop_contact_pivoting;
            sound_play_cue(either(landing_cues));
        }
    } else if (p->state == prop_contact_pivoting) {
        settle(&p->angles[2], &p->spins[2], 0);
        settle(&p->angles[0], &p->spins[0], crate_rest_x);
        prop_ground_contact(p, g_crate_hull, crate_hull_points);
    }

    draw_tumbling(p, g_crate_hull, crate_hull_points, u32(u16(p->model)));
    if (p->value > 0) prop_register_at_height(p, 0.0f);
    prop_keep_view(p);
}

void prop_lid_run(task_header* task) {
    prop_record* p = prop_of(task);
    if (++lid_frame(p) >= lid_frames) {
        task_end_current();
        return;
    }

    if (p->state == prop_contact_falling) {
        p->velocity[1] -= crate_gravity;
        pull(p->angles[0], &p->spins[0]);
        for (u32 c = 0; c < 3; ++c) p->position[c] += p->velocity[c];
        p->angles[0] = prop_angle_add(p->angles[0], p->spins[0]);
        p->angles[2] = prop_angle_add(p->angles[2], p->spins[2]);
        if (prop_ground_contact(p, g_lid_hull, lid_hull_points)) {
            p->spins[0] = -p->spins[0];
            p->state = prop_contact_pivoting;
            sound_play_cue(either(landing_cues));
        }
    } else if (p->state == prop_contact_pivoting) {
        settle(&p->angles[0], &p->spins[0], 0);
        settle(&p->angles[2], &p->spins[2], 0);
        prop_ground_contact(p, g_lid_hull, lid_hull_points);
    }

    if (lid_frame(p) <= lid_blink_from || (lid_frame(p) & 1) == 0)
        draw_tumbling(p, g_lid_hull, lid_hull_points, u32(u16(p->model)));
}
