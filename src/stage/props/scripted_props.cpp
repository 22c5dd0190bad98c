/*
 * Runs the stage's scripted props as tasks whose memory begins with an actor and whose state sits
 * in a separate block. The init functions check the event data, fill the block and swap the task's
 * update to the matching run function. Each run function tests its end condition, lets the block's
 * behaviour or frame counter change the prop, then draws it. Drawing also refreshes the actor's
 * matrix and view position, so collision registration comes last. Behaviours keep their progress
 * in the block's step and may replace the block's behaviour pointer.
 */
#include "scripted_props.h"

#include <cstring>
#include <iterator>

#include "actor_record.h"
#include "actor_toolbox.h"
#include "camera_paths.h"
#include "camera_slots.h"
#include "collision_manager.h"
#include "float_to_int.h"
#include "frame_mark_table.h"
#include "game_update.h"
#include "juggle_ball.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "prop_sequences.h"
#include "render_states.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "thrown_object.h"
#include "wq_kernel.h"

actor_ref g_scripted_prop_anchor = {};

// The order is fixed by the index constants in the header: entries 1 to 5 belong to the thrown
// objects, and 6 to 9 can be named by type-0x13 event data.
const prop_behaviour_fn scripted_prop_table[scripted_prop_behaviour_count] = {
    game_nop,
    thrown_hold_two_hands,
    thrown_hold_one_hand,
    thrown_flight_head_run,
    thrown_flight_aimed_run,
    thrown_flight_bounce_run,
    prop_behaviour_ballistic,
    prop_behaviour_follow_path,
    prop_behaviour_select,
    juggle_ball_run,
};

namespace {

constexpr u32 cue_burst = 0x4116a9;
constexpr u32 gate_none = u32(-1);
constexpr u32 scripted_layer = 8;

struct flipbook_preset {
    s16 first, last;
    u32 cue;   // 0 none
};
// Indexed by the preset argument of prop_spawn_flipbook. One model is shown per update and both
// ends are included, so 5036 to 5065 lasts 30 drawn frames.
constexpr flipbook_preset flipbook_presets[] = {
    { 5036, 5065, cue_burst },
    { 6070, 6148, cue_burst },
    { 3610, 3685, 0 },
    { 6175, 6234, 0 },
};

// Data each table behaviour of a type-0x13 prop reads from byte 20 on.
constexpr u32 behaviour_data_bytes(u32 index) {
    // Ballistic takes six floats, velocity then acceleration; the path follower and the selector
    // take one u32 each.
    switch (index) {
    case prop_behaviour_ballistic_index: return 24;
    case prop_behaviour_follow_path_index:
    case prop_behaviour_select_index: return 4;
    default: return 0;
    }
}
// Keeps the thrown objects' entries 1 to 5 away from event data, and bounds the index before
// scripted_prop_init uses it on the table.
bool scripted_behaviour_allowed(u32 index) {
    return index == prop_behaviour_none || (index >= prop_behaviour_ballistic_index && index < scripted_prop_behaviour_count);
}

// Holds only while the task header is the first thing in an actor.
actor& actor_of(task_header* task) { return *reinterpret_cast<actor*>(task); }

// Returns null when the heap has no room. A new block is all zero, and the behaviours rely on
// that: step 0 is their first-run state.
scripted_prop_block* take_block() {
    auto* b = static_cast<scripted_prop_block*>(task_alloc_block(sizeof(scripted_prop_block)));
    if (b) *b = {};
    return b;
}

// Matches one exact camera frame, not that frame or later. The path id is sign-extended, so an
// end_path of -1 is compared as 0xFFFFFFFF.
bool at_end_frame(s16 end_path, s16 end_frame) {
    return g_camera_path_id == u32(s32(end_path)) && g_camera_path_frame == s32(end_frame);
}

// Draws the prop from the view: translate, rotate X, Z, Y, scale when not 1; keeps the matrix.
void draw_prop(actor& a, const scripted_prop_block& b, bool translucent) {
    // With no room on the matrix stack nothing is drawn, and the actor keeps the matrix and view
    // position of its last draw.
    if (!matrix_push(nullptr)) return;
    matrix_translate(a.pos[0], a.pos[1], a.pos[2]);
    matrix_rotate_x(s32(a.angle_x));
    matrix_rotate_z(s32(a.angle_z));
    matrix_rotate_y(s32(a.angle_y));
    if (b.scale != 1.0f) matrix_scale(b.scale, b.scale, b.scale);
    if (translucent)
        model_draw_alpha(u32(b.model), b.alpha);
    else
        model_draw(u32(b.model));
    // Must come before the pop. Elements 12 to 14 are the translation, which gives the prop's
    // origin in view space; the scale does not alter it.
    matrix_get(a.matrix);
    a.view_pos[0] = a.matrix[12], a.view_pos[1] = a.matrix[13], a.view_pos[2] = a.matrix[14];
    matrix_pop(1);
}

void run_behaviour(task_header* task, const scripted_prop_block& b) {
    if (b.behaviour) b.behaviour(task);
}

// Copies the bytes instead of casting the pointer, so the event data needs no alignment. Returns
// false and leaves out untouched when the data is absent or shorter than T.
template <typename T>
bool read_data(const actor& a, T& out) {
    if (!a.spawn_data || a.spawn_data_size < sizeof(T)) return false;
    std::memcpy(&out, a.spawn_data, sizeof(T));
    return true;
}

} // namespace

scripted_prop_block* scripted_block_of(actor& a) { return static_cast<scripted_prop_block*>(a.class_block); }

u32 scripted_prop_type_data_bytes(const u8* data, u32 available) {
    // Too little data to read the behaviour index asks for the fixed part alone. Otherwise
    // behaviour 6 gives 20 + 24 = 44 bytes, 7 and 8 give 24, and the others 20.
    if (!data || available < sizeof(scripted_prop_data)) return sizeof(scripted_prop_data);
    u32 index;
    std::memcpy(&index, data + offsetof(scripted_prop_data, behaviour), sizeof index);
    return sizeof(scripted_prop_data) + behaviour_data_bytes(index);
}

s32 prop_path_end_frame(u32 path_id) { return path_id < path_id_count ? frame_mark_table[path_id] : 0; }

void prop_place_on_path(actor& prop, u32 path_id, f32 frame) {
    path_sample s{};
    if (!path_eval(path_id, frame, &s)) return;   // the path's file is not loaded: the prop stays
    prop.pos[0] = s.x, prop.pos[1] = s.y, prop.pos[2] = s.z;
    // The mask folds an angle into one 16-bit turn: -16384 becomes 49152, the same direction.
    prop.angle_x = u32(s.angle_x) & 0xFFFF;
    prop.angle_y = u32(s.angle_y) & 0xFFFF;
    prop.angle_z = u32(s.angle_z) & 0xFFFF;
}

// Multiplies onto the current matrix and pushes nothing itself, so a caller that needs the old
// matrix back must push before and pop after. The order matches draw_prop, without the scale.
void prop_push_frame(const actor& prop) {
    matrix_translate(prop.pos[0], prop.pos[1], prop.pos[2]);
    matrix_rotate_x(s32(prop.angle_x));
    matrix_rotate_z(s32(prop.angle_z));
    matrix_rotate_y(s32(prop.angle_y));
}

// ---------------------------------------------------------------------------------------
// Object type 0x12

void scripted_prop_flip_init(task_header* task) {
    actor& a = actor_of(task);
    scripted_flip_data d{};
    if (!read_data(a, d)) {
        wqTrace("flipbook prop: its type data is not in the event data; it ends\n");
        actor_kill(&a);
        return;
    }
    // The gate flag later indexes g_event_flags, so anything but -1 or a valid index ends the prop
    // here.
    if (d.behaviour != 0 || d.gate_flag < -1 || d.gate_flag >= s16(std::size(g_event_flags))) {
        wqTrace("flipbook prop: behaviour %d or gate flag %d is out of range; it ends\n", d.behaviour, d.gate_flag);
        actor_kill(&a);
        return;
    }
    scripted_prop_block* b = take_block();
    if (!b) {
        actor_kill(&a);
        return;
    }
    a.class_block = b;
    b->behaviour = scripted_prop_table[0];
    b->delay = d.delay;
    b->end_path = d.end_path;
    b->end_frame = d.end_frame;
    b->first_frame = d.first_frame;
    b->final_frame = d.final_frame;
    b->frame_limit = d.frame_limit;
    b->gate_flag = d.gate_flag;
    b->scale = d.scale;
    // The frame is kept as a float so that frame_step can be a fraction; the run function converts
    // it to a model id on each update.
    b->frame = f32(d.first_frame);
    b->frame_step = d.frame_step;
    b->alpha = 1.0f;
    b->model = d.first_frame;
    a.mesh_id = s32(d.mesh_id);
    a.target_index = -1;
    task->update = scripted_prop_flip_run;
}

void scripted_prop_flip_run(task_header* task) {
    actor& a = actor_of(task);
    scripted_prop_block* b = scripted_block_of(a);
    if (!b || at_end_frame(b->end_path, b->end_frame)) {
        actor_kill(&a);
        return;
    }
    // A closed gate freezes both the delay and the animation, but the prop is still drawn and
    // registered for collision.
    const bool waiting = b->gate_flag != -1 && g_event_flags[u32(b->gate_flag) & 0xFF] == 0;
    // A negative delay leaves the prop on first_frame. With delay 2, final_frame 100, frame_limit
    // 103 and frame_step 1, the first update shows first_frame, the next four show 100 to 103, and
    // the sixth reaches 104 and ends the prop. A delay of 0 from the start steps on from
    // first_frame at once, and collision stays on.
    if (b->delay >= 0 && !waiting) {
        if (b->delay > 0) {
            if (--b->delay == 0) {
                b->frame = f32(b->final_frame);
                b->behaviour = scripted_prop_table[0];
                a.flags |= actor_no_collision;
            }
        } else {
            b->frame += b->frame_step;
            if (f32(b->frame_limit) < b->frame) {
                actor_kill(&a);
                return;
            }
        }
    }
    run_behaviour(task, *b);
    b->model = float_to_int(b->frame);
    draw_prop(a, *b, false);
    collide_register_body(&a);
}

// ---------------------------------------------------------------------------------------
// Object type 0x13

void scripted_prop_init(task_header* task) {
    actor& a = actor_of(task);
    scripted_prop_data d{};
    if (!read_data(a, d)) {
        wqTrace("scripted prop: its type data is not in the event data; it ends\n");
        actor_kill(&a);
        return;
    }
    const u32 needs = behaviour_data_bytes(d.behaviour);
    // The size check covers the behaviour's own data too, so a ballistic prop needs 44 bytes in
    // all.
    if (!scripted_behaviour_allowed(d.behaviour) || a.spawn_data_size < sizeof d + needs) {
        wqTrace("scripted prop: behaviour %u is not one of 0, 6..9 or lacks its data; it ends\n", d.behaviour);
        actor_kill(&a);
        return;
    }
    scripted_prop_block* b = take_block();
    if (!b) {
        actor_kill(&a);
        return;
    }
    a.class_block = b;
    b->model = d.model;
    a.mesh_id = s32(d.mesh_id);
    b->behaviour = scripted_prop_table[d.behaviour];
    // Points into the event data without copying it, so that data must stay loaded for as long as
    // the behaviour reads it.
    b->data = a.spawn_data + sizeof d;
    b->data_size = a.spawn_data_size - u32(sizeof d);
    b->step = 0;
    b->end_path = d.end_path;
    b->end_frame = d.end_frame;
    b->scale = d.scale;
    b->alpha = 1.0f;
    // No word-target entry, set before the behaviour's first run: a behaviour that takes one
    // then (the juggling ball, when its start flag is already up) keeps it, and gives it back
    // when it ends instead of leaving the table pointing at a freed actor.
    a.target_index = -1;
    // The block must be complete by this point, since behaviours read it through class_block. This
    // run draws nothing, so a ballistic prop with velocity 2 and no acceleration is first seen 4
    // units from its placement, after a second run in scripted_prop_run.
    run_behaviour(task, *b);
    task->update = scripted_prop_run;
}

void scripted_prop_run(task_header* task) {
    actor& a = actor_of(task);
    scripted_prop_block* b = scripted_block_of(a);
    if (!b || at_end_frame(b->end_path, b->end_frame)) {
        actor_kill(&a);
        return;
    }
    run_behaviour(task, *b);
    // Only an alpha other than exactly 1 takes the translucent draw, so a behaviour fades the prop
    // just by writing b->alpha.
    draw_prop(a, *b, b->alpha != 1.0f);
    render_set_model_layer(scripted_layer);
    collide_register_body(&a);
}

// ---------------------------------------------------------------------------------------
// Flipbook effects

void prop_spawn_flipbook(const prop_place& place, s32 preset, f32 scale) {
    if (preset < 0 || preset >= s32(std::size(flipbook_presets))) {
        wqTrace("prop_spawn_flipbook: preset %d is not 0..3; nothing made\n", preset);
        return;
    }
    task_header* t = task_create(prop_flipbook_effect_run, sizeof(actor));
    if (!t) return;
    task_clear_work(t);
    actor& a = actor_of(t);
    a.flags = actor_no_collision;
    a.target_index = -1;
    a.focus_index = 255;
    std::memcpy(a.pos, place.pos, sizeof a.pos);
    a.angle_x = u32(place.angle[0]) & 0xFFFF;
    a.angle_y = u32(place.angle[1]) & 0xFFFF;
    a.angle_z = u32(place.angle[2]) & 0xFFFF;
    scripted_prop_block* b = take_block();
    if (!b) {
        // The task ends in its first update without a block.
        return;
    }
    task_attach_block(t, b);
    a.class_block = b;
    const flipbook_preset& p = flipbook_presets[preset];
    b->scale = scale;
    b->alpha = 1.0f;
    a.mesh_id = -1;
    b->behaviour = scripted_prop_table[0];
    // Makes the first update show the first model instead of stepping past it.
    b->delay = 1;
    b->first_frame = p.first;
    b->final_frame = p.last;
    b->model = p.first;
    if (p.cue) sound_play_cue(p.cue);
}

void prop_flipbook_effect_run(task_header* task) {
    actor& a = actor_of(task);
    scripted_prop_block* b = scripted_block_of(a);
    if (!b) {
        actor_kill(&a);
        return;
    }
    if (b->delay > 0) {
        if (--b->delay == 0) b->model = b->first_frame;
    } else if (++b->model > b->final_frame) {
        actor_kill(&a);
        return;
    }
    run_behaviour(task, *b);
    draw_prop(a, *b, false);
}

// ---------------------------------------------------------------------------------------
// Behaviours 6..8

void prop_behaviour_ballistic(task_header* task) {
    actor& a = actor_of(task);
    scripted_prop_block* b = scripted_block_of(a);
    if (!b) return;
    // Turns the velocity and acceleration from the prop's own axes into its placement's, once.
    // Starting from the identity keeps the view out of the result, and the rotation order is the
    // one draw_prop uses. Later changes to the angles do not bend the flight.
    if (b->step == 0) {
        f32 v[6];
        if (!b->data || b->data_size < sizeof v) return;
        std::memcpy(v, b->data, sizeof v);
        if (matrix_push(nullptr)) {
            matrix_identity();
            matrix_rotate_x(s32(a.angle_x));
            matrix_rotate_z(s32(a.angle_z));
            matrix_rotate_y(s32(a.angle_y));
            matrix_transform_vector(v, a.vel);
            matrix_transform_vector(v + 3, a.accel);
            matrix_pop(1);
        }
        b->step = 1;
    }
    // Position moves by the old velocity before acceleration is added: velocity 10 with
    // acceleration -1 gives 10, 19, 27.
    for (u32 k = 0; k < 3; ++k) {
        a.pos[k] += a.vel[k];
        a.vel[k] += a.accel[k];
    }
}

void prop_behaviour_follow_path(task_header* task) {
    actor& a = actor_of(task);
    scripted_prop_block* b = scripted_block_of(a);
    if (!b || !b->data || b->data_size < sizeof(u32)) return;
    u32 path;
    std::memcpy(&path, b->data, sizeof path);
    if (b->step == 0) b->step = 1;
    if (b->step != 1) return;
    // Sampled at the camera's own frame counter, not one kept by the prop, which holds the two in
    // step.
    prop_place_on_path(a, path, f32(g_camera_path_frame));
    // Tested after placing, so the frame that reaches the end is still applied; from step 2 on the
    // prop rests there and goes on being drawn. An id outside the table has end frame 0 and
    // finishes at once.
    if (g_camera_path_frame >= prop_path_end_frame(path)) b->step = 2;
}

void prop_behaviour_select(task_header* task) {
    actor& a = actor_of(task);
    // Recorded before the data check, so the prop becomes the anchor even when no sequence can be
    // chosen.
    g_scripted_prop_anchor = actor_ref_to(&a);
    scripted_prop_block* b = scripted_block_of(a);
    if (!b || !b->data || b->data_size < sizeof(u32)) return;
    u32 number;
    std::memcpy(&number, b->data, sizeof number);
    // Numbers 2 and 9, 4 and 7, and 5 and 8 share a sequence.
    static const prop_behaviour_fn sequences[prop_sequence_count] = {
        prop_seq_flight_blast,   prop_seq_escape_or_crash_1, prop_seq_swing_doors,   prop_seq_fade_cycle,
        prop_seq_dust_column_1,  prop_seq_dust_column_2,     prop_seq_escape_or_crash_2,
        prop_seq_dust_column_1,  prop_seq_dust_column_2,     prop_seq_swing_doors,
    };
    // A number past the table keeps the selector, which tries again next frame.
    if (number < prop_sequence_count) b->behaviour = sequences[number];
}
