/*
 * Runs a prop that lights its surroundings until it is shot, then bursts and flares before going
 * dark. lantern_new builds the record from a spawner and asks for a point light; from then on
 * lantern_run does the frame's work: end, shatter, light, draw. The broken flag picks flicker or
 * flare and the matching draw, and the break counter advanced in light also tells draw_broken when
 * the fall is over. light must run before draw_broken, since it switches the lamp on every frame
 * and draw_broken has to switch it off again after the fall.
 */
#include "lantern.h"

#include <cstdint>
#include <cstring>

#include "actor_record.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "point_lights.h"
#include "prop_kinds.h"
#include "prop_services.h"
#include "sound_cues.h"
#include "stage_lights.h"
#include "stage_services.h"
#include "task_tree.h"
#include "wq_math.h"

namespace {

constexpr f32 lantern_radius = 3.0f;
constexpr f32 hang_height = 2.0f, intact_scale = 3.0f, base_scale = 2.0f, piece_scale = 0.5f;
constexpr f32 shot_height = -1.2f;
constexpr f32 piece_drop = 1.5f;
constexpr f32 piece_gravity = 0.02722f;
// 65536 / 30, rounded down.
constexpr s32 piece_sector = 2184;   // 30 pieces round one turn
constexpr s32 flicker_step = 2048;
constexpr f32 glow_colour[3] = { 20.0f, 20.0f, 15.0f };
constexpr f32 glow_term = 0.15f, glow_range = 1024.0f;

s32& break_counter(prop_record& p) { return p.counters[0]; }
// Slot 0, meaning no light, and the records below the first lent one fail this test, so they are
// neither written nor freed here.
bool is_lent(s32 slot) { return slot >= s32(point_light_first_lent) && slot < s32(point_light_count); }

s32 roll() { return wqRand(0, 32767); }
f32 sin16(s32 a) { return wqSin(angle_to_radians(a)); }
f32 cos16(s32 a) { return wqCos(angle_to_radians(a)); }

// Switched off before it is given back, so that the freed record isn't left lit.
void light_off_and_free(prop_record& p) {
    if (!is_lent(p.light_slot)) return;
    g_point_lights[p.light_slot].on = 0;
    light_free_point(u32(p.light_slot));
}

// The 30 pieces burst from just below the lantern, each thrown out within its own sector.
// The draws go one after another in this order: the replays depend on it.
void scatter(lantern_record& l) {
    const prop_record& p = l.prop;
    for (u32 k = 0; k < lantern_piece_count; ++k) {
        lantern_piece& c = l.pieces[k];
        c.position[0] = p.position[0];
        c.position[1] = p.position[1] - piece_drop;
        c.position[2] = p.position[2];
        for (s16& a : c.angles) a = s16(roll());
        // Up to 512 of spread inside the piece's sector: piece 10 gets 21840..22352. x and z use
        // separate draws, so a piece's path isn't exactly along one angle.
        const s32 a1 = roll() % 513 + piece_sector * s32(k);
        const s32 a2 = roll() % 513 + piece_sector * s32(k);
        const f32 out_x = f32(roll() % 26) / 100.0f;
        const f32 up = f32(roll() % 31) / 100.0f + 0.2f;
        const f32 out_z = f32(roll() % 26) / 100.0f;
        c.velocity[0] = out_x * sin16(a1);
        c.velocity[1] = up;
        c.velocity[2] = out_z * cos16(a2);
        for (s16& s : c.spins) s = s16(roll() % 1025 - 512);
    }
}

// Resets the counter and sets the flag that keeps later hits from starting the burst again.
void shatter(lantern_record& l) {
    prop_record& p = l.prop;
    prop_count_shot(p.head.flags, 1);
    sound_play_cue(lantern_break_cue);
    p.head.flags |= lantern_flag_broken;
    break_counter(p) = 0;
    scatter(l);
}

// The lent record every frame the lantern lives: a soft flicker while intact, a flare that
// grows while the pieces fall.
void light(prop_record& p, bool broken) {
    f32 intensity;
    if (broken) {
        // Climbs from 0.02 by 0.01 a frame to 0.90 on the last lit frame.
        intensity = f32(break_counter(p)) * 0.01f + 0.02f;
        if (break_counter(p) < INT32_MAX) ++break_counter(p);   // a lantern left broken for good
    } else {
        // The mask keeps the angle within half a turn, where the sine isn't negative, so the glow
        // stays within 0.02..0.03 and repeats every 16 frames.
        intensity = sin16(p.phase & 32767) * 0.01f + 0.02f;
        p.phase = prop_angle_add(p.phase, flicker_step);
    }
    // Tested after the counters have moved, so a lantern without a light still times its fall.
    if (!is_lent(p.light_slot)) return;
    point_light& r = g_point_lights[p.light_slot];
    r.on = 1;
    r.type = lent_light_point;
    std::memcpy(r.position, p.position, sizeof r.position);
    for (u32 k = 0; k < 3; ++k) r.colour[1 + k] = glow_colour[k];
    r.extra[lent_light_term_a] = glow_term;
    r.extra[lent_light_term_b] = 0.0f;
    r.extra[lent_light_intensity] = intensity;
    r.extra[lent_light_range] = glow_range;
}

void draw_at(const f32 at[3], s32 yaw, f32 scale, u32 model) {
    if (!matrix_push(nullptr)) return;   // a full stack: nothing drawn rather than the caller's top moved
    matrix_translate(at[0], at[1], at[2]);
    matrix_rotate_y(yaw);
    matrix_scale(scale, scale, scale);
    model_draw(model);
    matrix_pop(1);
}

void draw_intact(prop_record& p) {
    const f32 at[3] = { p.position[0], p.position[1] + hang_height, p.position[2] };
    draw_at(at, p.angles[1], intact_scale, lantern_model_intact);
    // Only the intact lantern registers; draw_broken makes no such call.
    prop_register_at_height(&p, shot_height);
}

void draw_broken(lantern_record& l) {
    prop_record& p = l.prop;
    // light has already counted this frame, so the pieces move and show for 89 frames and the
    // light goes out on the ninetieth.
    if (break_counter(p) < lantern_fall_frames) {
        for (u32 k = 0; k < lantern_piece_count; ++k) {
            lantern_piece& c = l.pieces[k];
            // The pieces' motion is worked out here, in the draw, so this must run exactly once a
            // frame. A piece thrown up at 0.5 starts down on its nineteenth frame.
            c.velocity[1] -= piece_gravity;
            for (u32 i = 0; i < 3; ++i) {
                c.position[i] += c.velocity[i];
                c.angles[i] = s16(u16(c.angles[i]) + u16(c.spins[i]));
            }
            // The piece has already moved, so a full stack costs one picture and not a step of its
            // fall.
            if (!matrix_push(nullptr)) continue;
            matrix_translate(c.position[0], c.position[1], c.position[2]);
            matrix_rotate_z(c.angles[2]);
            matrix_rotate_y(c.angles[1]);
            matrix_rotate_x(c.angles[0]);
            matrix_scale(piece_scale, piece_scale, piece_scale);
            model_draw(shard_model_first + k);
            matrix_pop(1);
        }
    } else if (is_lent(p.light_slot)) {
        g_point_lights[p.light_slot].on = 0;
    }
    draw_at(p.position, p.angles[1], base_scale, lantern_model_base);
}

} // namespace

// Reads the spawner without a check, so it must not be null; prop_create_lantern tests it first.
lantern_record* lantern_new(const actor* spawner) {
    prop_record* made = prop_new_sized(lantern_run, sizeof(lantern_record));
    if (!made) return nullptr;   // the task heap traced it
    lantern_record* l = lantern_of(prop_task(made));
    prop_record& p = l->prop;
    p.value = s16(prop_spawn_value(spawner));
    std::memcpy(p.position, spawner->pos, sizeof p.position);
    p.angles[1] = s32(spawner->angle_y);
    p.head.radius = lantern_radius;
    p.light_slot = s32(light_alloc_point());
    return l;
}

void prop_create_lantern(actor* spawner) {
    if (spawner) lantern_new(spawner);
}

void lantern_run(task_header* task) {
    lantern_record& l = *lantern_of(task);
    prop_record& p = l.prop;
    // Comes before everything else so that a passed lantern gives back its light and doesn't light
    // it again.
    if (prop_section_passed(&p, p.value)) {
        light_off_and_free(p);
        prop_end(&p);
        return;   // outside a task walk prop_end comes back
    }
    if ((p.head.flags & prop_flag_hit) && !(p.head.flags & lantern_flag_broken)) shatter(l);
    const bool broken = p.head.flags & lantern_flag_broken;
    light(p, broken);
    if (broken) draw_broken(l);
    else draw_intact(p);
}
