// The flier, the water posts, the fallers, the tumbler and the popper (prop_falling.h).
#include "prop_falling.h"

#include <cstdint>
#include <cstring>

#include "actor_record.h"
#include "camera_slots.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "prop_fall_tables.h"
#include "prop_kinds.h"
#include "prop_record.h"
#include "prop_services.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "wq_math.h"

namespace {

// Moves and draws props that react to being shot: a circling flier, posts in water, falling
// pieces, a tumbler and a popper. A run function handles the hit flag first, then moves the prop,
// draws it and registers its place for the next shot. Movement is counted in runs, with gravity
// taken from the upward speed before that speed is added to the height. prop_falling_set_up serves
// props that already have a place, while the posts and the fallers have creators of their own that
// make a whole group.
constexpr f32 gravity_light = 0.02722f;
// Twice the light value. The posts and fallers use this one; the flier, tumbler and popper use the
// light one.
constexpr f32 gravity_heavy = 0.05444f;

constexpr u32 flagged_stage = 1, flag_props_end = 119;   // as prop_check_section_limit

s32 roll() { return wqRand(0, 32767); }
f32 sin16(s32 a) { return wqSin(angle_to_radians(a)); }
f32 cos16(s32 a) { return wqCos(angle_to_radians(a)); }

void draw_model(u32 model, bool alt_lights) {
    if (alt_lights) model_draw_alt_lights(model);
    else model_draw(model);
}

// ---- kind 11: the flier ----
constexpr f32 flier_radius = 2.0f;

// ---- kind 16: the water posts ----
constexpr f32 post_y = -1.9f, post_radius = 8.0f;
// A shot post top flies until it drops below the water line and then floats there; its stump is
// drawn 2.5 lower.
constexpr f32 water_line = -5.0f, stump_y = -7.5f;
constexpr s32 bob_speed = 0x800;
// The damping shrinks the bob by steps: 1.5, then 0.525, then about 0.18.
constexpr f32 floating_amplitude = 1.5f, shot_amplitude = 0.5f, bob_damping = 0.35f;

// Gives counters[0] a name for the water posts; the tumbler counts its runs in the same field.
s32& post_bob_speed(prop_record& p) { return p.counters[0]; }

// A swing step of -64..96 in two draws: a side, then how much less.
s32 swing_step() {
    // The side is 96 or -64, and up to 32 comes off it, so the result lies in 64..96 or -96..-64
    // and is never close to 0. The side must be drawn first to keep the random order.
    const s32 side = (roll() & 1) * -160 + 96;
    return side - roll() % 33;
}

// ---- kind 17: the fallers ----
constexpr f32 faller_radius = 2.0f, faller_scale = 0.05f;
constexpr f32 faller_start_speed = -0.1f, faller_kick = 0.3f;

// ---- kinds 58 and 60 ----
constexpr f32 tumbler_radius = 3.0f, popper_radius = 2.0f;
constexpr s32 tumbler_fall_from = 10;

void draw_turned(const prop_record& p, u32 model) {
    if (!matrix_push(nullptr)) return;
    matrix_translate(p.position[0], p.position[1], p.position[2]);
    prop_rotate(p.angles, prop_turn_zyx);
    model_draw(model);
    matrix_pop(1);
}

} // namespace

void prop_falling_set_up(prop_record* p, s32 kind) {
    switch (kind) {
    case 11: p->head.radius = flier_radius; break;
    case 49:
        // For kind 49 scale holds a point, not a scale: the place of the rim's first point, 1.5
        // along x from the prop, so a prop at x 10 stores 11.5. contact_point 0 names that same
        // rim point.
        p->scale[0] = p->position[0] + f32(rocker_hull[0][0]) / 1000.0f;
        p->scale[1] = p->position[1];
        p->scale[2] = p->position[2] + f32(rocker_hull[0][2]) / 1000.0f;
        p->contact_point = 0;
        p->head.radius = 5.0f;
        break;
    case 58: p->head.radius = tumbler_radius; break;
    case 60: p->head.radius = popper_radius; break;
    default: break;
    }
}

void prop_flier_run(task_header* task) {
    prop_record* p = prop_of(task);
    prop_check_section_limit(p);
    u32& flags = p->head.flags;
    // The hit bit is left set here, so the done bit is what keeps one hit from being counted again
    // in every run.
    if ((flags & prop_flag_hit) && !(flags & prop_flag_done)) {
        prop_count_shot(flags, 1);
        flags |= prop_flag_done;
    }
    if (!(flags & prop_flag_done)) {
        // 0x400 gives a full circle in 64 runs and 0x1000 a full rise and dip in 16. The phase
        // moves on by a random 0x900..0xE00, which varies the circle's radius between 2.5 and 3.5.
        p->angles[1] = prop_angle_add(p->angles[1], 0x400);
        p->angles[0] = prop_angle_add(p->angles[0], 0x1000);
        p->phase = prop_angle_add(p->phase, 0x900 + roll() % 1281);
        p->amplitude = sin16(p->phase) * 0.5f + 3.0f;
        p->scale2 = sin16(p->phase) * 1.5f;
    } else {
        // Once shot, the angles and the radius stand still, so the flier drops straight down from
        // where it was on its circle. The speed goes on growing on the ground, and the clamp holds
        // the height in each run.
        p->velocity[1] -= gravity_light;
        p->position[1] += p->velocity[1];
        if (p->position[1] < g_ground_height) p->position[1] = g_ground_height;
    }
    // It circles its place: the shot point goes with what is drawn.
    const f32 at[3] = { p->position[0] + sin16(p->angles[1]) * p->amplitude,
                        p->position[1] + sin16(p->angles[0]) * p->scale2,
                        p->position[2] + cos16(p->angles[1]) * p->amplitude };
    if (matrix_push(nullptr)) {
        matrix_translate(at[0], at[1], at[2]);
        matrix_rotate_y(-p->angles[1]);
        // Two models take turns by the parity of the frame count.
        model_draw(flier_model_first + (g_frame_count & 1u));
        matrix_pop(1);
    }
    prop_register_shot(p, at);
}

void prop_create_water_posts(actor* spawner) {
    // Only the spawner's value is used, its low byte becoming the section limit; the places come
    // from the table.
    const u16 value = prop_spawn_value(spawner);
    for (u32 i = 0; i < water_post_count; ++i) {
        prop_record* p = prop_new(prop_water_post_run);
        if (!p) return;   // the task heap traced it
        p->position[0] = water_post_places[i][0];
        p->position[1] = post_y;
        p->position[2] = water_post_places[i][1];
        p->angles[1] = roll();
        // Any value other than 0 means the post has not yet fallen into the water;
        // prop_water_post_run sets 0 when it does.
        p->value = 2;
        p->byte_limit = s8(value & 0xFFu);
        p->model = s16(water_post_model);
        p->head.radius = post_radius;
        p->index = s16(i);
    }
}

void prop_water_post_run(task_header* task) {
    prop_record* p = prop_of(task);
    if (prop_section_passed(p, p->byte_limit)) prop_end(p);
    if (g_stage == flagged_stage && g_event_flags[flag_props_end]) prop_end(p);

    u32& flags = p->head.flags;
    // A post goes through three states: standing (value not 0, whole model), flying (value not 0,
    // top model) and floating (value 0). A hit in flight has no effect, and its flag is still
    // cleared below, so it does not carry over into the water.
    const bool flying = p->value != 0 && p->model == s16(water_post_top_model);
    if ((flags & prop_flag_hit) && !flying) {
        if (p->value == 0) {
            // Already in the water: a shot only sets it bobbing again.
            sound_play_cue(fall_cue_hit);
            p->amplitude = shot_amplitude;
            post_bob_speed(*p) = bob_speed;
            p->phase = 0;
        } else {
            prop_count_shot(flags, 1);
            sound_play_cue(fall_cue_post);
            p->model = s16(water_post_top_model);
            // Half a turn on from the camera's yaw. Sine and cosine of the one angle give a level
            // speed of 0.1, and the upward speed is 0.5 to 0.8 in steps of 0.1.
            const s32 away = prop_angle_add(camera_displayed_yaw(), 0x8000);
            p->velocity[0] = sin16(away) * 0.1f;
            p->velocity[2] = cos16(away) * 0.1f;
            p->velocity[1] = f32(roll() & 3) / 10.0f + 0.5f;
            // Keeps the standing place, where the stump is drawn while the top flies off.
            std::memcpy(p->base, p->position, sizeof p->base);
        }
        p->spins[0] = swing_step();
        p->spins[2] = swing_step();
        spark_spawn_at_aim(prop_shot_player(flags), p, 1.5f);
    }
    // Cleared only after the spark above has taken the shooter from the flags.
    flags &= ~prop_flag_hit;
    prop_clear_player_bits(p);

    // Tested afresh instead of using flying, because the hit above may just have changed the
    // model; the top then starts to move in the same run.
    if (p->value != 0 && p->model == s16(water_post_top_model)) {
        p->velocity[1] -= gravity_heavy;
        p->angles[2] = prop_angle_add(p->angles[2], p->spins[2]);
        p->angles[0] = prop_angle_add(p->angles[0], p->spins[0]);
        for (u32 c = 0; c < 3; ++c) p->position[c] += p->velocity[c];
        if (p->position[1] < water_line) {
            // From here base[1] is the height the top bobs about. The bobbing starts in the next
            // run, as this one has already taken the flying branch.
            p->base[1] = water_line;
            p->value = 0;
            p->amplitude = floating_amplitude;
            post_bob_speed(*p) = bob_speed;
            p->phase = 0;
            blast_spawn(p);
            sound_play_cue(fall_cue_splash);
        }
    } else if (p->value == 0) {
        if (prop_bob_step(&p->phase, post_bob_speed(*p), p->base[1], p->amplitude, &p->position[1]))
            p->amplitude *= bob_damping;
        prop_spring_step(&p->angles[0], &p->spins[0], 48, 2);
        prop_spring_step(&p->angles[2], &p->spins[2], 48, 2);
    }

    if (matrix_push(nullptr)) {
        matrix_translate(p->position[0], p->position[1], p->position[2]);
        prop_rotate(p->angles, prop_turn_yzx);
        draw_model(u32(u16(p->model)), true);
        matrix_pop(1);
    }
    // The top model stays set after the fall, so the stump is drawn in flight and afloat alike.
    // Flight turns only angles 0 and 2, which leaves the stump the yaw the post stood with.
    if (p->model == s16(water_post_top_model) && matrix_push(nullptr)) {
        matrix_translate(p->base[0], stump_y, p->base[2]);
        matrix_rotate_y(p->angles[1]);
        draw_model(water_post_stump_model, true);
        matrix_pop(1);
    }
    prop_register_at_height(p, 0.0f);
}

void prop_create_fallers(actor* spawner) {
    for (u32 i = 0; i < faller_count; ++i) {
        prop_record* p = prop_new(prop_faller_run);
        if (!p) return;   // the task heap traced it
        // Pieces 0 and 2 start at the same point: sin 0 and sin of a half turn are both 0.
        const f32 s = sin16(s32(i) * 0x4000);
        // The sine goes 0, 1, 0, -1 for i from 0 to 3, so piece 1 starts 5, 4 and 5 units from the
        // spawner along x, y and z, and piece 3 as far the other way.
        p->position[0] = spawner->pos[0] + s * 5.0f;
        p->position[1] = spawner->pos[1] + s * 4.0f;
        p->position[2] = spawner->pos[2] + s * 5.0f;
        p->index = s16(i);
        p->velocity[1] = faller_start_speed;
        p->head.radius = faller_radius;
    }
}

void prop_faller_run(task_header* task) {
    prop_record* p = prop_of(task);
    u32& flags = p->head.flags;
    if (flags & prop_flag_hit) {
        prop_count_shot(flags, 1);
        flags &= ~prop_flag_hit;
        spark_spawn_at_aim(prop_shot_player(flags), p, 1.2f);
        sound_play_cue(fall_cue_hit);
        // Replaces the falling speed instead of adding to it, so each hit lifts the piece by the
        // same amount: about 0.68 over five runs before it sinks again.
        p->velocity[1] = faller_kick;
    }
    p->velocity[1] -= gravity_heavy;
    p->position[1] += p->velocity[1];
    if (p->position[1] < g_ground_height) prop_end(p);
    if (matrix_push(nullptr)) {
        matrix_translate(p->position[0], p->position[1], p->position[2]);
        matrix_scale(faller_scale, faller_scale, faller_scale);
        model_draw(faller_model_first + u32(p->index));
        matrix_pop(1);
    }
    prop_register_at_height(p, 0.0f);
}

void prop_tumbler_run(task_header* task) {
    prop_record* p = prop_of(task);
    // The state never goes back to 0, so only the first shot counts, and the prop starts to move
    // in that same run.
    if (p->state == 0 && prop_react_to_shot(p, fall_cue_rock, 0.0f, false, true)) p->state = 1;
    if (p->state == 1) {
        // Stops at the largest value, as overflow of a signed integer is undefined.
        if (p->counters[0] < INT32_MAX) ++p->counters[0];
        p->position[0] += 0.5f;
        p->position[2] += 0.5f;
        // Nine runs slide level, 4.5 units along x and z; the fall starts in the tenth.
        if (p->counters[0] >= tumbler_fall_from) {
            p->velocity[1] -= gravity_light;
            p->position[1] += p->velocity[1];
        }
        p->angles[0] = prop_angle_add(p->angles[0], 0x200);
        p->angles[2] = prop_angle_add(p->angles[2], 0x200);
    }
    draw_turned(*p, tumbler_model);
    prop_register_at_height(p, 0.0f);
}

void prop_popper_run(task_header* task) {
    prop_record* p = prop_of(task);
    prop_check_section_limit(p);
    u32& flags = p->head.flags;
    // Hits are taken up only in state 0, so a popper already in the air is not launched again.
    if (p->state == 0 && (flags & prop_flag_hit)) {
        sound_play_cue(fall_cue_pop);
        spark_spawn_at_aim(prop_shot_player(flags), p, 1.0f);
        flags &= ~prop_flag_hit;
        p->state = 1;
        // Sideways speed from -0.5 to 0.5 in steps of 0.1.
        p->velocity[0] = f32(roll() % 11) / 10.0f - 0.5f;
        p->velocity[1] = 0.3f;
        p->velocity[2] = 0.5f;
    }
    if (p->state == 1) {
        // From 0.3 the popper rises for 11 runs, about 1.5 units, before gravity turns it down.
        p->velocity[1] -= gravity_light;
        for (u32 c = 0; c < 3; ++c) p->position[c] += p->velocity[c];
        p->angles[0] = prop_angle_add(p->angles[0], 0x400);
        p->angles[2] = prop_angle_add(p->angles[2], 0x400);
    }
    if (matrix_push(nullptr)) {
        matrix_translate(p->position[0], p->position[1], p->position[2]);
        prop_rotate(p->angles, prop_turn_zyx);
        // Comes after the turn, so the squeeze follows the model's own axes and the shape does not
        // distort as it spins.
        matrix_scale(0.25f, 0.5f, 0.25f);
        model_draw(popper_model);
        matrix_pop(1);
    }
    prop_register_at_height(p, 0.0f);
}
