// Gimmick kind 1: a body on a camera path that riders stand on (g_rider_carrier, a checked
// reference cleared when the carrier ends). It may blow up at a set time and burn at its blast
// place from 20 frames later until it ends.
#include "actor_record.h"
#include "actor_registry.h"
#include "actor_toolbox.h"
#include "camera_slots.h"
#include "float_to_int.h"
#include "gimmicks.h"
#include "hit_effects.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "stage_set_common.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "wq_kernel.h"

// The carrier that riders and carried characters stand on; checked at every read.
actor_ref g_rider_carrier = {};

namespace {

// Both ranges hold 22 models and advance together, so the two flames wrap in the same update.
constexpr u32 flame_a_first = 639, flame_a_last = 660, flame_b_first = 661, flame_b_last = 682;
constexpr s32 wheel_step = 8192;

f32& carrier_time(actor& a) { return a.walk_distance; }
f32& carrier_end_time(actor& a) { return a.walk_done; }

// Steps first and wraps after: with the range 639..660, a frame of 660 becomes 661, which is past
// the end, and goes back to 639.
void advance(s32& frame, u32 first, u32 last) {
    if (u32(++frame) > last) frame = s32(first);
}

// Drawn at the blast place from the type data, not at the body, which may have moved on. The frame
// advances before the draw, so a fire just set to gimmick_fire_first shows the model after it
// first; the first one appears after the wrap.
void draw_fire(actor& a, const gimmick_carrier_data& d) {
    advance(a.part_timer, gimmick_fire_first, gimmick_fire_last);
    if (!matrix_push(nullptr)) return;
    matrix_translate(d.blast_pos[0], d.blast_pos[1], d.blast_pos[2]);
    matrix_rotate_y(set_piece_yaw_to_camera(d.blast_pos[0], d.blast_pos[2]));
    model_draw(u32(a.part_timer));
    matrix_pop(1);
}

void draw_part(f32 x, f32 y, f32 z, s32 turn_x, u32 model) {
    if (!matrix_push(nullptr)) return;
    matrix_translate(x, y, z);
    if (turn_x) matrix_rotate_x(turn_x);
    model_draw(model);
    matrix_pop(1);
}

// Two nested frames: the outer one holds the body's place and turn, the inner one adds the scale.
// Popping the inner one before the parts and flames keeps draw_scale off them.
void draw_body(actor& a) {
    if (!matrix_push(nullptr)) return;
    matrix_translate(a.pos[0], a.pos[1], a.pos[2]);
    matrix_rotate_z(s32(a.angle_z));
    matrix_rotate_y(s32(a.angle_y));
    matrix_rotate_x(s32(a.angle_x));
    if (matrix_push(nullptr)) {
        matrix_scale(a.draw_scale, a.draw_scale, a.draw_scale);
        // Taken inside the inner push so that the collision matrix carries the same scale as the
        // drawn body, 2.5 for models 6922 and 6923.
        matrix_get(a.matrix);   // the world matrix mesh collision reads
        model_draw(u32(a.variant));
        matrix_pop(1);
    }
    if (a.variant == s32(gimmick_carrier_special)) {
        // Its parts in the body's frame, unscaled.
        draw_part(-5.2664f, 8.3328f, 6.717f, -11578, 2256);
        // Added as unsigned so that the ever-growing angle wraps instead of overflowing a signed
        // value. Both axles share it, and it goes on turning in step 2, when the body has stopped.
        a.head_yaw = s32(u32(a.head_yaw) + wheel_step);
        draw_part(0.0f, 3.5437f, 17.0281f, a.head_yaw, 2306);
        draw_part(0.0f, 3.5437f, -12.384f, a.head_yaw, 2306);
        draw_part(10.0f, 6.216f, 6.878f, 0, 8746);
        draw_part(-10.0f, 6.216f, 6.878f, 0, 8749);
    } else if (a.step == 1) {
        if (matrix_push(nullptr)) {
            matrix_translate(0.0f, 0.0f, 25.0f);
            matrix_scale(0.6f, 0.5f, 0.7f);
            // Drawn before advancing, so the first flame models shown are 639 and 661. Flames
            // belong to step 1 and go out when the body reaches its end time.
            model_draw(u32(a.leap_phase));
            advance(a.leap_phase, flame_a_first, flame_a_last);
            model_draw(u32(a.carry_yaw));
            advance(a.carry_yaw, flame_b_first, flame_b_last);
            matrix_pop(1);
        }
    }
    matrix_pop(1);
}

} // namespace

// Clears the rider reference just when it names this actor, so ending some other gimmick leaves
// the riders' carrier alone. It is cleared before the kill, while the comparison still has a live
// actor.
void gimmick_end(actor& a) {
    if (actor_ref_get(g_rider_carrier) == &a) g_rider_carrier = {};
    actor_kill(&a);
}

// Step 0 sets the body up and falls through to step 1, so the body is placed in its first update.
// Step 2 returns early and holds the last pose.
void gimmick_carrier_path_step(actor& a, const gimmick_carrier_data& d) {
    if (a.step == 0) {
        // Bit 0x80000000 of the flags is the record's ended mark here: only alive is set.
        a.flags |= actor_alive;
        if (d.mesh_id != -1) {
            a.flags |= actor_mesh_body | actor_solid;
            a.mesh_id = d.mesh_id;
        } else {
            a.radius = d.radius;
            a.height = d.radius;
        }
        a.variant = s32(d.model);
        a.leap_phase = s32(flame_a_first);
        a.carry_yaw = s32(flame_b_first);
        a.head_yaw = 0;
        // One less than the camera frame because the step below adds 1 before placing: at camera
        // frame 120 the time starts at 119 and the first pose is for 120.
        carrier_time(a) = f32(g_camera_path_frame - 1);
        carrier_end_time(a) = d.end_time;
        if (d.model == gimmick_carrier_special) sound_play_cue(gimmick_cue_engine);
        a.step = 1;
    }
    if (a.step != 1) return;
    carrier_time(a) += 1.0f;
    // Tested before the placement, so the pose at the end time itself is not used: with an end
    // time of 200 the body rests where 199 put it, while its time stays at 200.
    if (carrier_end_time(a) <= carrier_time(a)) {
        a.step = 2;   // it stays where it is
        return;
    }
    set_piece_place_on_path(a, d.path, carrier_time(a));
    a.draw_scale = 1.0f;
    if (d.model == 6922) {
        a.draw_scale = 2.5f;
    } else if (d.model == 6923) {
        // The mask keeps the angle in 0..65535: 57344 + 16384 = 73728 becomes 8192.
        a.angle_y = (a.angle_y + 16384) & 0xFFFFu;
        a.draw_scale = 2.5f;
    } else if (d.model == gimmick_carrier_special) {
        a.pos[0] -= 5.0f;
    }
}

void gimmick_carrier_run(task_header* task) {
    actor& a = set_piece_actor(task);
    gimmick_carrier_data d{};
    if (!set_piece_data(a, 0, &d, sizeof d)) {
        wqTrace("gimmick: a carrier's type data is not whole (%u bytes); ended\n", a.spawn_data_size);
        gimmick_end(a);
        return;
    }
    // Claimed again in each update, so with several carriers alive the riders' one is the last
    // that ran.
    g_rider_carrier = actor_ref_to(&a);
    // This is the time the previous update left, since the path step comes further down. Before
    // step 0 has run the field holds no carrier time, hence the step tests beside each use.
    const s32 time = float_to_int(carrier_time(a));
    if (set_piece_flag(d.riders_off_flag) == 1 || (a.step != 0 && time == d.riders_off_time)) a.flags |= gimmick_riders_off;
    // Exact comparison works because the time starts whole and grows by 1; a blast time with a
    // fraction would not be met. The blasted mark is needed because the time can stand still: if
    // blast and end time are both 150, it stays at 150 and the test would pass again in each later
    // update.
    if (d.blast_time != -1.0f && a.step != 0 && carrier_time(a) == d.blast_time && !(a.flags & gimmick_blasted)) {
        effect_place p{};
        for (u32 c = 0; c < 3; ++c) p.position[c] = d.blast_pos[c];
        p.angle_x = d.blast_angles[0];
        p.angle_y = d.blast_angles[1];
        p.angle_z = d.blast_angles[2];
        if (d.model == gimmick_carrier_special) {
            sound_play_cue(gimmick_cue_engine_stop);
            effect_spawn_impact_at(p, 69, 2, u32(-1));
        } else {
            effect_spawn_impact_at(p, 68, 0, u32(-1));
        }
        a.flags |= gimmick_blasted;
        a.timer2 = 0;
    }
    if (a.flags & gimmick_blasted) {
        // The blast's own update already counts as 1, so the fire starts in the twentieth update
        // counted from it.
        if (++a.timer2 == gimmick_fire_delay) {
            a.flags |= actor_burning;
            a.part_timer = s32(gimmick_fire_first);
            sound_play_cue(gimmick_cue_fire);
        }
        if (a.flags & actor_burning) draw_fire(a, d);
    }
    // Checked before the step and the draw, so an ending carrier is neither moved nor registered
    // again. The frame tests are equalities on camera slots 0 and 2.
    if (set_piece_flag(d.end_flag) == 1 || g_camera_slots[0].frame == d.end_frame || g_camera_slots[2].frame == d.end_frame) {
        if (a.flags & actor_burning) sound_play_cue(gimmick_cue_fire_stop);
        gimmick_end(a);
        return;
    }
    gimmick_carrier_path_step(a, d);
    draw_body(a);
    // Copied after the step so that the registered body stands at this update's place.
    for (u32 c = 0; c < 3; ++c) a.hit_pos[c] = a.pos[c];
    set_piece_register_body(a);
}
