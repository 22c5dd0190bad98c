// The linked gates and doors: they swing open along their curve when their trigger flag rises
// and wobble when shot; the door frame lets its door loose as a gate of its own.
#include <iterator>

#include "actor_record.h"
#include "camera_slots.h"
#include "float_to_int.h"
#include "game_state.h"
#include "gate_curves.h"
#include "linked_gates.h"
#include "linked_props.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "model_tree_table.h"
#include "motion_bank.h"
#include "point_lights.h"
#include "prop_record.h"
#include "stage_set_common.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "task_tree.h"
#include "wq_math.h"

namespace {

constexpr s16 self_opening_model = 2711, stage3_cue_model = 6459, wide_model_a = 6379, wide_model_b = 6380;
constexpr s16 reversed_wobble_model = 7549, door_frame_still_model = s16(door_frame_whole_model);
constexpr u32 door_frame_flag = linked_door_frame_flag;

// The open counter is the curve row to read next, so 0 means the gate has not begun to open;
// gate_specials relies on that.
s32& open_counter(prop_record* p) { return p->counters[2]; }
s32& cue_once(prop_record* p) { return p->counters[3]; }
s32& swing(prop_record* p) { return p->counters[4]; }

template <typename T> T data(const actor* s, u32 at) { return set_piece_data_as<T>(*s, at, T{}); }

// The sign is tested before the cast, because a negative motion would otherwise turn into a huge
// index. Only a slot in state 2 passes.
bool ready(const prop_record* p) {
    const s32 m = p->anim.motion;
    return m >= 0 && u32(m) < motion_slot_count && g_motion_slots[m].state == 2;
}

// Shared start for the gates here. It installs linked_gate_run, which the door frame and torn door
// constructors replace afterwards, and returns null when no prop could be made.
prop_record* new_gate(const actor* s) {
    prop_record* p = prop_new(linked_gate_run);
    if (!p) return nullptr;
    for (u32 c = 0; c < 3; ++c) p->position[c] = s->pos[c];
    p->target_angle = s32(s->angle_y);
    p->angles[2] = s32(s->angle_z);
    p->scale[0] = p->scale[1] = p->scale[2] = 1.0f;
    p->amplitude = 1.0f;
    p->head.flags |= linked_flags_solid_mesh;
    p->index = s16(s->spawn_param);
    return p;
}

// The offsets are parameters because the layouts differ: records that carry a scale keep the swing
// at linked_at_swing and the flags at linked_at_word16, the others use linked_at_word16 and
// linked_at_flags32. The first flag byte is the trigger, the second the end flag.
void gate_from_data(prop_record* p, const actor* s, u32 swing_at, u32 flags_at) {
    p->variant = s8(data<s16>(s, linked_at_byte0));
    p->model = data<s16>(s, linked_at_model);
    p->head.mesh_id = data<s32>(s, linked_at_mesh);
    swing(p) = data<s32>(s, swing_at);
    p->counters[0] = data<u8>(s, flags_at);
    p->counters[1] = data<u8>(s, flags_at + 1);
}

// An unknown curve has 0 rows, which makes gate_curve_row refuse it before any table is touched.
u32 curve_rows(s32 curve) { return curve >= 0 && curve < 5 ? u32(gate_curve_rows[curve]) : 0; }

void gate_specials(prop_record* p) {
    if (p->model == self_opening_model) {
        // This gate raises its own trigger flag and switches to curve 1. It runs before the
        // trigger test in linked_gate_run, so the opening can start in the same run, after which
        // the counter is no longer 0.
        if (g_event_flags[54] && open_counter(p) == 0) {
            set_piece_flag_set(p->counters[0], 1);
            p->variant = 1;
            sound_play_cue(0x1F16A9);
        }
        // Variant 0 is required, so a gate just switched to curve 1 above is left out. With
        // mesh_id at -1, linked_register no longer registers a body for it.
        if (g_event_flags[35] && open_counter(p) == 0 && p->variant == 0) {
            sound_play_cue(0x2116A9);
            p->head.mesh_id = -1;
        }
        // Angles run 65536 to a turn, so this asks for more than a quarter turn. A yaw of 20000
        // moves the counter to 60, while 40000 folds to -25536 and does not.
        if (s32(s16(p->angles[1])) > 16384) open_counter(p) = 60;
    }
    // The counter can stay at 0 for many frames while the event flag is up, so cue_once is what
    // keeps the sound from restarting.
    if (p->model == stage3_cue_model && g_stage == 3 && (g_area == 1 || g_area == 7) &&
        (g_event_flags[2] == 1 || g_event_flags[4] == 1) && open_counter(p) == 0 && cue_once(p) == 0) {
        sound_play_cue(0x361BA9);
        cue_once(p) = 1;
    }
}

void draw_gate(prop_record* p) {
    if (!matrix_push(nullptr)) return;
    matrix_translate(p->position[0], p->position[1], p->position[2]);
    matrix_rotate_y(p->target_angle);
    matrix_rotate_z(p->angles[2]);
    matrix_rotate_y(p->angles[1]);
    matrix_rotate_x(p->angles[0]);
    // These two models ignore the record's scale and are stretched by 5 percent along x instead.
    if (p->model == wide_model_a || p->model == wide_model_b) matrix_scale(1.05f, 1.0f, 1.0f);
    else matrix_scale(p->scale[0], p->scale[1], p->scale[2]);
    // Going through u16 stops a negative s16 from being sign-extended: -1 becomes 65535, not
    // 4294967295.
    const u32 model = u32(u16(p->model));
    if (g_point_lights_on != 1 || g_camera_path_id == 86) model_draw(model);
    else model_draw_alt_lights(model);
    // Registration copies the current matrix, so it has to happen before the pop.
    linked_register(p, false);
    matrix_pop(1);
}

} // namespace

// On false the outputs are left untouched, so callers set them to 0 first. On true x and z are
// cleared before the lookup, since curves 1 and 4 hold yaw alone.
bool gate_curve_row(s32 curve, s32 n, s32* x, s32* yaw, s32* z) {
    if (n < 0 || u32(n) >= curve_rows(curve)) return false;
    *x = *z = 0;
    switch (curve) {
    case 0: *x = gate_curve_0[n][0], *yaw = gate_curve_0[n][1], *z = gate_curve_0[n][2]; break;
    case 2: *x = gate_curve_2[n][0], *yaw = gate_curve_2[n][1], *z = gate_curve_2[n][2]; break;
    case 3: *x = gate_curve_3[n][0], *yaw = gate_curve_3[n][1], *z = gate_curve_3[n][2]; break;
    case 1: *yaw = gate_curve_1[n]; break;
    // Only curve 4 gets here, because the row check has already turned away numbers outside 0 to
    // 4.
    default: *yaw = gate_curve_4[n]; break;
    }
    return true;
}

void linked_create_gate(actor* s) {
    prop_record* p = new_gate(s);
    if (!p) return;
    // This constructor serves variants 1 and 4; variant 4 brings its own scale, and variant 1
    // keeps the 1.0 from new_gate.
    if (s->spawn_param == 4) {
        gate_from_data(p, s, linked_at_swing, linked_at_word16);
        for (u32 c = 0; c < 3; ++c) p->scale[c] = data<f32>(s, linked_at_scale + 4 * c);
    } else {
        gate_from_data(p, s, linked_at_word16, linked_at_flags32);
    }
}

// One spawner makes two independent gates that share the same trigger and end flags. Curve, model
// and swing from the data are overridden, and the opposite swing signs make the leaves turn in
// opposite directions.
void linked_create_gate_pair(actor* s) {
    static constexpr f32 leaf_x = 9.29f, leaf_y = 11.5f, leaf_z = 22.68f;
    for (s32 leaf = 0; leaf < 2; ++leaf) {
        prop_record* p = new_gate(s);
        if (!p) return;
        gate_from_data(p, s, linked_at_word16, linked_at_flags32);
        p->variant = 2;
        p->model = s16(leaf == 0 ? 6249 : 6250);
        swing(p) = leaf == 0 ? -1 : 1;
        // The leaf's hinge in the spawner's frame.
        if (matrix_push(nullptr)) {
            // Starting from identity leaves just the spawner's placement in the result, whatever
            // matrix was current. If the push fails, the leaf stays at the spawner's position.
            matrix_identity();
            matrix_translate(s->pos[0], s->pos[1], s->pos[2]);
            matrix_rotate_y(s32(s->angle_y));
            const f32 local[3] = { leaf == 0 ? -leaf_x : leaf_x, leaf_y, leaf_z };
            matrix_transform_point(local, p->position);
            matrix_pop(1);
        }
        // The second leaf faces the other way: 32768 is half of the 65536 units in a turn.
        if (leaf == 1) p->target_angle = prop_angle_add(p->target_angle, 32768);
    }
}

void linked_create_door_frame(actor* s) {
    prop_record* p = new_gate(s);
    if (!p) return;
    prop_task(p)->update = linked_door_frame_run;
    gate_from_data(p, s, linked_at_word16, linked_at_flags32);
    p->anim.tree = 12;
    p->anim.motion = 501;
}

void linked_gate_run(task_header* task) {
    prop_record* p = prop_of(task);
    // Both rules end the task when they return true, so nothing may touch the prop after that.
    if ((p->counters[1] >= 0 && linked_end_flag_rule(p, false)) || linked_flag_119_rule(p)) return;
    gate_specials(p);
    bool opened = false;
    s32 x = 0, yaw = 0, z = 0;
    // Once the counter passes the last row the lookup fails, so the gate rests at its final angles
    // and can react to hits again.
    if (linked_trigger(p) == 1 && gate_curve_row(p->variant, open_counter(p), &x, &yaw, &z)) {
        p->angles[2] = z;
        const s32 value = float_to_int(f32(yaw) * p->amplitude);
        p->angles[0] = swing(p) >= 1 ? x : -x;
        p->angles[1] = swing(p) >= 1 ? value : -value;
        ++open_counter(p);
        opened = true;
    }
    // Hits are taken only while the gate is neither opening nor already wobbling. The current yaw
    // is saved as the base that the wobble swings around.
    if (!opened && !(p->head.flags & gate_wobbling) && (p->head.flags & actor_hit_this_frame)) {
        p->head.flags &= ~(actor_hit_player0 | actor_hit_player1 | actor_hit_this_frame);
        p->head.flags |= gate_wobbling;
        p->phase = 0;
        p->light_phase = p->angles[1];
    }
    if (p->head.flags & gate_wobbling) {
        // The phase gains 4096 a run. After 4 runs it is 16384, where the sine peaks: a swing of 1
        // puts the yaw 1024 below its base. After 16 runs it is 65536, which ends the wobble.
        p->phase += gate_wobble_step;
        const s32 size = p->model == reversed_wobble_model ? -1024 : 1024;
        p->angles[1] = p->light_phase - float_to_int(wqSin(angle_to_radians(p->phase)) * f32(size)) * swing(p);
        if (p->phase > 65535) {
            p->head.flags &= ~gate_wobbling;
            // Restoring the saved yaw exactly keeps repeated hits from adding up to a drift.
            p->angles[1] = p->light_phase;
        }
    }
    draw_gate(p);
}

void linked_door_frame_run(task_header* task) {
    prop_record* p = prop_of(task);
    if (linked_end_flag_rule(p, false) || linked_flag_119_rule(p)) return;
    if (set_piece_flag(door_frame_flag) == 1) {
        if (p->anim.frame < model_tree_frame_count(&p->anim) - 3) ++p->anim.frame;
        if (!(p->head.flags & gate_second_stage)) {
            p->head.flags |= gate_second_stage;   // the door is let loose once
            // The new gate inherits placement, model, mesh, curve and both flags, then runs by
            // itself. Its open counter must start at 0 for the curve to play from its first row.
            prop_record* d = prop_new(linked_gate_run);
            if (d) {
                for (u32 c = 0; c < 3; ++c) d->position[c] = p->position[c];
                d->target_angle = p->target_angle;
                d->model = p->model;
                d->head.mesh_id = p->head.mesh_id;
                d->counters[4] = swing(p);
                d->variant = p->variant;
                d->counters[0] = p->counters[0];
                d->counters[1] = p->counters[1];
                d->head.flags |= linked_flags_solid_mesh;
                d->angles[1] = 0;
                d->amplitude = 1.0f;
                d->scale[0] = d->scale[1] = d->scale[2] = 1.0f;
            }
        }
    }
    if (!matrix_push(nullptr)) return;
    matrix_translate(p->position[0], p->position[1], p->position[2]);
    matrix_rotate_y(p->target_angle);
    if (p->anim.frame == 0) {
        model_draw(u32(door_frame_still_model));
    } else if (ready(p)) {
        // From the second stage on, the released gate draws the door, so the frame must not draw
        // it too.
        if (!(p->head.flags & gate_second_stage)) model_draw(u32(u16(p->model)));
        matrix_translate(0.0f, -1.0f, 0.0f);
        model_tree_draw(&p->anim);
    }
    matrix_pop(1);
}

// The torn door (variant 6): it opens on curve 1 until event flag 99 rips it off its hinges,
// when it spins away slowing by 0.85 a frame; event flag 100 starts its second motion.
namespace {

constexpr u32 torn_flag = linked_torn_flag, torn_second_flag = linked_torn_second_flag;
constexpr s16 torn_first_model = s16(torn_door_crack_first), torn_last_model = s16(torn_door_crack_first + torn_door_crack_count - 1);
constexpr s32 torn_spin = 256;

// Working on a copy lets several trees play at the record's current frame without changing its own
// tree or motion.
void draw_tree(const prop_record* p, s32 tree, s32 motion) {
    model_tree_anim a = p->anim;
    a.tree = tree;
    a.motion = motion;
    model_tree_draw_alt_lights(&a);
}

} // namespace

void linked_create_torn_door(actor* s) {
    prop_record* p = new_gate(s);
    if (!p) return;
    prop_task(p)->update = linked_torn_door_run;
    gate_from_data(p, s, linked_at_swing, linked_at_word16);
    for (u32 c = 0; c < 3; ++c) p->scale[c] = data<f32>(s, linked_at_scale + 4 * c);
    p->anim.tree = 13;
    p->anim.motion = 494;
    // Only its own flag: the two further flags the data never names would be flag 0, which
    // other set pieces read as their end.
    set_piece_flag_set(torn_flag, 0);
}

void linked_torn_door_run(task_header* task) {
    prop_record* p = prop_of(task);
    if (linked_end_flag_rule(p, false) || linked_flag_119_rule(p)) return;
    const bool torn = set_piece_flag(torn_flag) == 1;
    s32 x = 0, yaw = 0, z = 0;
    // The torn door always opens on curve 1, whatever its variant says, and for at most 60 rows.
    // Tearing stops the opening where it is.
    if (linked_trigger(p) == 1 && !torn && open_counter(p) < 60 && gate_curve_row(1, open_counter(p), &x, &yaw, &z)) {
        const s32 value = float_to_int(f32(yaw) * p->amplitude);
        p->angles[1] = swing(p) >= 1 ? value : -value;
        ++open_counter(p);
    }
    if (torn) {
        if (p->anim.frame == 0) p->model = torn_first_model;
        if (p->anim.frame < model_tree_frame_count(&p->anim) - 2) {
            ++p->anim.frame;
            // The first torn run only sets the spin. Later ones turn the door by 256, then about
            // 217, then about 184, so the whole turn stays below roughly 1700 units, or about 9
            // degrees. gate_wobbling serves here as the mark that the spin has begun.
            if (!(p->head.flags & gate_wobbling)) {
                swing(p) = torn_spin;
                p->head.flags |= gate_wobbling;
            } else {
                p->target_angle = prop_angle_add(p->target_angle, swing(p));
                swing(p) = float_to_int(f32(swing(p)) * 0.85f);
            }
        }
        // The stage bit makes the restart happen once; without it the frame would return to 0 in
        // each run while the flag is up.
        if (set_piece_flag(torn_second_flag) == 1 && !(p->head.flags & gate_second_stage)) {
            p->head.flags |= gate_second_stage;
            p->anim.motion = 494;
            p->anim.frame = 0;
        }
    }
    if (ready(p) && matrix_push(nullptr)) {
        matrix_translate(p->position[0], p->position[1], p->position[2]);
        matrix_rotate_y(p->target_angle);
        matrix_rotate_z(p->angles[2]);
        matrix_rotate_y(p->angles[1]);
        matrix_rotate_x(p->angles[0]);
        matrix_rotate_y(32768);
        const bool second = set_piece_flag(torn_second_flag) == 1;
        if (!torn) {
            matrix_translate(-10.877f, 0.0f, 0.0f);
            model_draw_alt_lights(u32(u16(p->model)));
            matrix_get(p->head.matrix);
        } else if (!second) {
            model_draw(u32(u16(p->model)));
            // The model number moves on by one per drawn frame and then stays at the last one in
            // the range.
            if (p->model < torn_last_model) ++p->model;
            matrix_get(p->head.matrix);
            draw_tree(p, 13, 494);
            draw_tree(p, 14, 495);
        } else {
            draw_tree(p, 15, 497);
            matrix_get(p->head.matrix);
        }
        matrix_pop(1);
    }
    // This sits outside the drawing block, so the body is registered even when the motion is not
    // ready, using the matrix saved by the last draw.
    if (p->head.mesh_id != -1) {
        for (u32 c = 0; c < 3; ++c) p->head.hit_pos[c] = p->position[c];
        set_piece_register_body(p->head);
    }
}
