// The small roles of boss type 0x45 that take no part in the word fight: the mount that leaps
// away with the rider, the rider it carries and the two figures the trio throws.
#include <cmath>
#include <cstring>

#include "actor_class.h"
#include "actor_record.h"
#include "actor_services.h"
#include "actor_toolbox.h"
#include "boss45.h"
#include "framework_services.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "motion_tracks.h"
#include "scene_lights.h"
#include "skeletal_model.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "wq_kernel.h"

namespace {

constexpr u32 no_collision_no_shadow = 0x88000;
// The same direction as the angle 0x5400 set on mount and rider: 21504 / 65536 of a full turn is
// 2.06167 radians. Change them together, or the actors will face away from their path.
constexpr f32 leave_heading = 2.0616703f;   // radians

// The mount steps through these in order, and boss45_rider_update reads the mount's state to time
// its own part.
enum : s16 { mount_wait = 0, mount_turn = 1, mount_leap = 2, mount_leave = 3 };

// Scene light 1 applies to this model only; light 0 is put back for whatever is drawn next.
void draw_model(actor* a) {
    light_apply_scene_light1();
    model_update_draw(a->model, a->pos, a->parts);
    light_apply_scene_light0();
}

// Mount and rider share this step, so their spacing holds while they leave. In form 0 it adds
// about 2.65 to x and -3.41 to z per update.
void leave_step(actor* a) {
    if (g_boss45.form == 0) {
        a->pos[0] += 3.0f * std::sin(leave_heading);
        a->pos[2] += 3.0f * std::cos(leave_heading) - 2.0f;
    } else {
        a->pos[0] -= 3.0f;
    }
}

// The turn point (x, y, z) about y by angle16, as the matrix stack turns it.
void turned(f32 x, f32 y, f32 z, s32 angle, f32 out[3]) {
    matrix_push(nullptr);
    // Starting from identity makes the result a pure rotation, whatever matrix was current; y
    // comes out unchanged.
    matrix_identity();
    matrix_rotate_y(angle);
    const f32 in[3] = { x, y, z };
    matrix_transform_vector(in, out);
    matrix_pop(1);
}

} // namespace

// boss45_init installs this as the task's update, so it runs once and then hands over to
// boss45_rider_update. The other init functions here work the same way.
void boss45_rider_init(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    g_boss45.members[0] = a;
    a->model.model_type = boss45_kind_short;
    a->model.motion_id = g_area == 11 ? 92 : 93;
    a->model.frame_counter = 0;
    model_init(a->model, a->pos, a->parts);
    a->flags |= no_collision_no_shadow;
    a->model.frame_counter = 0;
    // Reused here as a sideways distance: the leap adds it to x and shrinks it by 5% per update.
    a->flash = 15.0f;
    a->task.update = boss45_rider_update;
}

void boss45_mount_init(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    g_boss45.escorts[0] = a;
    a->model.motion_id = 614;
    a->model.frame_counter = 0;
    model_init(a->model, a->pos, a->parts);
    a->model.model_flags |= 0x4;
    a->flags |= actor_no_collision;
    a->model.frame_counter = 0;
    a->model.draw_bone = boss45_part_draw_hook;
    // Fills the shared position at once, so the rider has a current value even before the mount's
    // first update.
    std::memcpy(g_boss45_mount_pos, a->pos, sizeof g_boss45_mount_pos);
    a->task.update = boss45_mount_update;
}

void boss45_figure_init(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    // The spawner passes the slot in hp. It has to be read before hp is set to 1 below; afterwards
    // class_number carries it.
    const s32 slot = a->hp;
    if (!boss45_escort_slot_ok(slot) || slot > 1) {
        if (slot == 2) wqTrace("boss 0x45: a thrown figure names escort slot 2, which is the mount's alone; nothing made\n");
        actor_kill(a);
        return;
    }
    g_boss45.escorts[slot] = a;
    a->class_number = u8(slot);
    a->hp = 1;
    a->model.motion_id = 583;
    a->model.frame_counter = 0;
    model_init(a->model, a->pos, a->parts);
    a->model.model_flags &= ~u32(0x2);
    a->model.draw_bone = boss45_part_draw_hook;
    a->flags |= no_collision_no_shadow;
    const f32 hand[2][3] = { { -2.2f, 1.8f, 4.3f }, { 0.3f, 2.2f, 4.4f } };
    // The offset is added to the spawn position. Outside form 0 it is first turned by 0x1200,
    // about 25.3 degrees.
    if (g_boss45.form == 0) {
        for (u32 c = 0; c < 3; ++c) a->pos[c] += hand[slot][c];
    } else {
        f32 d[3];
        turned(hand[slot][0], hand[slot][1], hand[slot][2], 0x1200, d);
        for (u32 c = 0; c < 3; ++c) a->pos[c] += d[c];
    }
    // Both figures play motion 583; starting the second at frame 30 keeps them out of step.
    if (slot == 1) a->model.frame_counter = 30;
    a->task.update = boss45_figure_update;
}

void boss45_mount_update(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    g_boss45.escorts[0] = a;
    // While waiting, the mount's own model is not drawn, but model 4405 below is drawn in every
    // state.
    if (a->state >= mount_turn) draw_model(a);
    matrix_push(nullptr);
    matrix_translate(a->pos[0], a->pos[1] + 0.3f, a->pos[2]);
    matrix_scale(10.0f, 1.0f, 10.0f);
    model_draw(4405);
    matrix_pop(1);
    const bool form0 = g_boss45.form == 0;
    switch (a->state) {
    case mount_wait:
        if (g_event_flags[3] == 1) {
            a->state = mount_turn;
            a->timer = 0;
        }
        break;
    case mount_turn:
        ++a->model.frame_counter;
        // Over the 110 updates of this state the turn adds up to 117 * 110 = 12870, about 70.7
        // degrees; the leave state then starts from a fixed angle.
        if (form0) a->angle_y += 117;
        if (++a->timer == (form0 ? 110 : 71)) {
            boss45_play_voice(4);
            a->state = mount_leap;
            a->timer = 0;
        }
        break;
    case mount_leap:
        ++a->model.frame_counter;
        if (++a->timer == (form0 ? 55 : 30)) {
            if (form0) {
                motion_set(a->model, 632);
                a->angle_y = 0x5400;
            } else {
                motion_play(a->model, 653, 17, 8);
            }
            sound_play_cue(0x20000015);
            a->state = mount_leave;
            a->timer = 0;
        }
        break;
    default:
        leave_step(a);
        // The step comes before the test, so 41 steps are made: outside form 0 that is 123 units
        // along -x.
        if (++a->timer == 41) boss45_end(a);
        break;
    }
    std::memcpy(g_boss45_mount_pos, a->pos, sizeof g_boss45_mount_pos);
}

void boss45_rider_update(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    g_boss45.members[0] = a;
    draw_model(a);
    const actor* mount = g_boss45.escorts[0];
    // A missing mount counts as waiting, so the rider is just drawn where it is.
    const s16 mount_state = mount ? mount->state : s16(mount_wait);
    if (mount_state == mount_leap) {
        if (g_boss45.form == 0) {
            // From 15 the first leap update leaves 14.25, and 55 updates leave about 0.9, so the
            // rider slides in towards its place beside the mount.
            a->flash *= 0.95f;
            a->angle_y = 0x5400;
            f32 d[3];
            turned(0.0f, 3.0f, 55.5f, 0x6400, d);
            a->pos[0] = g_boss45_mount_pos[0] + d[0] + a->flash;
            a->pos[1] = g_boss45_mount_pos[1] + d[1];
            a->pos[2] = g_boss45_mount_pos[2] + d[2];
        }
        ++a->model.frame_counter;
    } else if (mount_state == mount_leave) {
        leave_step(a);
        // The rider counts its own 41 steps. It sees the leave state no later than the mount's
        // first step, so it is done before boss45_end clears the mount's slot.
        if (++a->timer == 41) boss45_end(a);
    }
}

void boss45_figure_update(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    if (a->class_number < boss45_escort_slot_count) g_boss45.escorts[a->class_number] = a;
    draw_model(a);
    // In states 0 and 1 the figure only animates. In other states the motion frame stands still
    // and the flight below runs, ending on update 241.
    if (a->state == 0 || a->state == 1) {
        ++a->model.frame_counter;
        return;
    }
    if (++a->timer > 240) {
        boss45_end(a);
        return;
    }
    a->vel[0] += 0.005f;
    a->vel[1] -= 0.02722f;
    a->vel[2] -= 0.05f;
    a->pos[0] += a->vel[0];
    a->pos[1] += a->vel[1];
}

// The model draw passes only a bone, so the actor comes from g_current_actor; each update must set
// that before drawing. Part models 0 and 1 draw nothing.
void boss45_part_draw_hook(const bone_tree_node* node) {
    const actor* a = g_current_actor;
    if (!node || !a || node->bone_id < 0 || u32(node->bone_id) >= actor_bone_count) return;
    const u32 model = a->parts[node->bone_id].part_model;
    if (model > 1) model_draw(model);
}
