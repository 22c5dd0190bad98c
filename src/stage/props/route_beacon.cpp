// The beacon (prop kind 14): a lamp on a roof whose light turns until it is shot. Shot, it is
// thrown up spinning, lands on whichever end comes down first and tips over onto its side.
#include <initializer_list>

#include "actor_record.h"
#include "game_state.h"
#include "light_faders.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "prop_record.h"
#include "prop_services.h"
#include "render_lights.h"
#include "route_props.h"
#include "scene_lights.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "wq_kernel.h"
#include "wq_math.h"

namespace {

enum : u8 { standing = 0, thrown = 1, tipping = 2, lying = 3 };

constexpr f32 throw_speed = 0.45f;
constexpr s32 spin_base = 192, spin_range = 129;
constexpr s32 tip_spin = 0x600;
constexpr s32 side = 0x4000;            // the x angle of a beacon on its side
constexpr s32 light_step = 0x400;
constexpr f32 draw_scale = 0.4f;
constexpr f32 spark_scale = 0.7f;

s32 low16(s32 angle) { return s32(u32(angle) & 0xFFFFu); }

// While coming down: the lower of the two ends that reaches the roof becomes the pivot.
void find_landing(prop_record* p) {
    f32 turn[16];
    if (!prop_turn_matrix(p->angles, prop_turn_yzx, turn)) return;
    const s16 half = s16(route_beacon_half_length * 1000.0f);
    s32 best = 0;
    f32 best_end[3] = {}, best_height = 0.0f;
    for (const s32 sign : { 1, -1 }) {
        const s16 point[3] = { 0, s16(sign * half), 0 };
        f32 end[3];
        prop_turn_point(turn, point, end);
        const f32 height = end[1] + p->position[1];
        if (height >= route_beacon_roof || (best && height >= best_height)) continue;
        best = sign;
        best_height = height;
        for (u32 c = 0; c < 3; ++c) best_end[c] = end[c];
    }
    if (!best) return;
    p->scale[0] = p->position[0] + best_end[0];
    p->scale[1] = route_beacon_roof;
    p->scale[2] = p->position[2] + best_end[2];
    p->index = s16(best);
    p->spins[0] = low16(p->angles[0]) <= side ? tip_spin : -tip_spin;
    p->velocity[1] = 0.0f;
    p->amplitude = 0.0f;
    p->state = tipping;
}

// Turning about the pivot: the x angle passing a quarter turn in the direction of the spin
// lays the beacon on its side. The spin was chosen to head for the quarter turn, so the
// steps toward it never wrap.
void tip(prop_record* p) {
    const s32 before = low16(p->angles[0]), after = before + p->spins[0];
    const bool passed = p->spins[0] > 0 ? before <= side && after >= side : before >= side && after <= side;
    p->angles[0] = after;
    if (!passed) return;
    p->angles[0] = side;
    p->spins[0] = 0;
    p->state = lying;
    route_prop_leave_count(p, true);
}

void draw_lit(prop_record* p) {
    if (p->state == standing) {
        // The turning light lights this prop alone.
        p->light_phase = prop_angle_add(p->light_phase, light_step);
        f32 view[3] = { 0.0f, 0.0f, -1.0f };
        light_compute_direction(p->light_phase, 0, nullptr, view);
        light_set_slot_direction(0, view);
    }
    matrix_scale(draw_scale, draw_scale, draw_scale);
    model_draw(route_beacon_model);
    if (p->state == standing) light_set_slot_direction(0, g_light_state.view_direction);
}

void draw(prop_record* p) {
    if (p->state <= thrown) {
        matrix_push(nullptr);
        matrix_translate(p->position[0], p->position[1], p->position[2]);
        prop_rotate(p->angles, prop_turn_yzx);
        draw_lit(p);
        matrix_pop(1);
        prop_register_at_height(p, 0.0f);
        return;
    }
    // On its end or side: turned about the pivot, its middle taken from that place.
    f32 place[16];
    f32 identity[16] = {};
    identity[0] = identity[5] = identity[10] = identity[15] = 1.0f;
    if (!matrix_push(identity)) return;
    matrix_translate(p->scale[0], p->scale[1], p->scale[2]);
    prop_rotate(p->angles, prop_turn_yzx);
    matrix_translate(0.0f, -route_beacon_half_length * f32(p->index), 0.0f);
    matrix_get(place);
    matrix_get_position(p->position);
    matrix_pop(1);
    if (!matrix_push(nullptr)) return;
    matrix_multiply(place);
    draw_lit(p);
    matrix_pop(1);
}

} // namespace

void prop_route_beacon_run(task_header* task) {
    prop_record* p = prop_of(task);
    u32& flags = p->head.flags;

    const s32 was = p->counters[0]++;
    if (was == route_beacon_word_from) p->head.word_class |= word_class_always_active;
    if (p->counters[0] == route_beacon_gives_up && p->state == standing) {
        route_prop_leave_count(p, true);
        flags |= prop_flag_done;
        route_prop_word_off(p);
    }
    if (g_area == route_beacon_end_area || p->counters[0] > route_beacon_lasts) route_prop_end(p, true);

    if ((flags & prop_flag_hit) && !(flags & prop_flag_done)) {
        prop_count_shot(flags, 0);
        g_route_choice = 1 - p->value;
        sound_play_cue(route_cue_beacon_shot);
        flags |= prop_flag_done;
        p->velocity[1] = throw_speed;
        p->amplitude = -route_fall_gravity;
        p->state = thrown;
        p->spins[0] = spin_base + wqRand(0, 32767) % spin_range;
        spark_spawn_at_aim(prop_shot_player(flags), p, spark_scale);
    }
    prop_clear_player_bits(p);

    if (p->state == thrown) {
        p->velocity[1] += p->amplitude;
        p->position[1] += p->velocity[1];
    }
    if (p->state == thrown) {
        p->angles[0] = prop_angle_add(p->angles[0], p->spins[0]);
        if (p->velocity[1] <= 0.0f) find_landing(p);
    } else if (p->state == tipping) {
        tip(p);
    }

    draw(p);
    prop_keep_view(p);
}
