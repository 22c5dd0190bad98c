// Camera records, the view selection and its set-up table, the camera task and the views.
#include "camera_slots.h"

#include <cstring>
#include <iterator>

#include "angle_math.h"
#include "camera_paths.h"
#include "camera_commands.h"
#include "collision_manager.h"
#include "framework_services.h"
#include "free_camera.h"
#include "game_state.h"
#include "light_faders.h"
#include "matrix_transforms.h"
#include "player_avatar.h"
#include "render_lights.h"
#include "scene_lights.h"
#include "stage_view_camera.h"
#include "task_tree.h"
#include "typing_records.h"
#include "typing_services.h"
#include "wq_kernel.h"

// Moves the cameras once a frame and turns their poses into matrices. camera_run_frame steps slot
// 0's command queue if the active view kind is 1 or 2, then runs the commands of slots 1 to 3, and
// last has camera_build_views build all slots and pass on the displayed one. A view is a kind and
// variant pair that picks a set-up function from a table. That function runs as soon as the pair
// is chosen, while the pair read by camera_run_frame may change only at the end of the frame.
camera_slot g_camera_slots[camera_slot_count];
// A reference, not a copy: writing it moves slot 0's own frame.
s32& g_camera_path_frame = g_camera_slots[0].frame;
u32 g_camera_index = 0;
u32 g_view_kind = 0;
u32 g_view_variant = 0;
u32 g_view_kind_pending = 0;
u32 g_view_variant_pending = 0;
u32 g_camera_path_id = 0;
s32 g_camera_move_left = camera_move_none;
u32 g_camera_override = 0;
s32 g_camera_shake_height = 0;
s32 g_camera_shake_timer = 0;

void camera_command_idle(u32) {}
s32 camera_height_word() { return g_camera_shake_height; }

namespace {

// The camera keeps its state in the globals above: its task's work area stays empty.
struct camera_task_work {
    u32 unused;
};

void camera_task_update(task_header*) { camera_run_frame(); }

// A null argument leaves that hook as it was, so a set-up can change one hook and keep what an
// earlier view installed in the other.
void set_player_hooks(player_hook_fn state_hook, player_hook_fn avatar_hook) {
    for (player_record& r : g_players) {
        if (state_hook) r.state_hook = state_hook;
        if (avatar_hook) r.avatar_hook = avatar_hook;
    }
}

void setup_nothing() {}
void setup_stage_view_none() { stage_view_select(stage_view_none); }
void setup_glide() {
    stage_view_select(stage_view_glide);
    set_player_hooks(player_avatar_update, nullptr);
}
void setup_avatars_shown() {
    stage_view_select(stage_view_none);
    set_player_hooks(player_avatar_update, player_avatar_follow_eye);
}
// Puts slot 2 on screen at once. mirror_slot2 fills that slot from slot 0 in each frame in which
// the pair (1, 3) is active. The players' state hook is kept.
void setup_from_camera() {
    g_camera_index = 2;
    stage_view_select(stage_view_from_camera);
    set_player_hooks(nullptr, player_avatar_follow_eye);
}
void setup_stage_view_mode(u32 mode) {
    stage_view_select(mode);
    set_player_hooks(player_hit_display_start, player_avatar_follow_eye);
}
void setup_follow() { setup_stage_view_mode(stage_view_follow); }
void setup_push() { setup_stage_view_mode(stage_view_push_mode); }
void setup_path() { setup_stage_view_mode(stage_view_path); }
void setup_path_inclusive() { setup_stage_view_mode(stage_view_path_inclusive); }
void setup_idle_swing() { free_camera_idle_step(1); }
void setup_idle_plain() { free_camera_idle_step(0); }

using view_setup_fn = void (*)();
// By kind x 9 + variant; null cells name no view.
const view_setup_fn view_setup_table[view_kind_count * view_variant_count] = {
    // kind 0
    setup_stage_view_none, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    // kind 1
    nullptr, setup_glide, setup_avatars_shown, setup_from_camera, nullptr, nullptr, nullptr, nullptr, nullptr,
    // kind 2
    nullptr, nullptr, nullptr, nullptr, setup_follow, setup_push, setup_path, setup_path_inclusive, nullptr,
    // kind 3
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    // kind 4
    setup_nothing, setup_nothing, setup_nothing, setup_nothing, setup_nothing, setup_nothing, setup_idle_swing,
    setup_idle_plain, setup_idle_swing,
};
static_assert(std::size(view_setup_table) == view_kind_count * view_variant_count);

// Both indexes are tested before the product, since a variant of 9 would otherwise land in the
// next kind's row. Kind 2, variant 4 gives cell 22, setup_follow.
view_setup_fn view_setup(u32 kind, u32 variant) {
    if (kind >= view_kind_count || variant >= view_variant_count) return nullptr;
    return view_setup_table[kind * view_variant_count + variant];
}

// Kind 1, variant 3: slot 2 shows what slot 0 sees, aimed again with slot 0's roll.
void mirror_slot2() {
    camera_slot& s0 = g_camera_slots[0];
    camera_slot& s2 = g_camera_slots[2];
    s2.pose = s0.pose;
    std::memcpy(s2.look_at, s0.look_at, sizeof s2.look_at);
    // Replaces the copied pitch and yaw with ones computed from the eye and the look-at point; the
    // roll stays slot 0's.
    camera_look_at(&s2.pose, s2.look_at, s0.pose.angle[2]);
}

// Leaves the pose's world matrix as the current matrix. The order of turns, y then x then z, must
// match math_matrix_to_angles_yxz and the reversed order used for the view in build_slot.
void world_from_pose(const camera_eye& pose) {
    matrix_identity();
    matrix_translate(pose.eye[0], pose.eye[1], pose.eye[2]);
    matrix_rotate_y(pose.angle[1]);
    matrix_rotate_x(pose.angle[0]);
    matrix_rotate_z(pose.angle[2]);
}

// The displayed slot is first re-aimed for the nod, then the world matrix is built, its angles are
// read back into the pose, and world and view are made from those. The pose itself is changed, so
// the next frame starts from the nodded angles unless something sets them again.
void build_slot(u32 index) {
    camera_slot& s = g_camera_slots[index];
    if (index == g_camera_index) {
        // The hit effect's nod: aim at a point 1000 ahead and h up in the camera's own frame.
        matrix_identity();
        // The roll is left out of this frame, so the nod goes along the unrolled up direction.
        // With a height of 100 the target is 100 up at 1000 ahead, about 5.7 degrees; with 0 it
        // lies straight ahead.
        matrix_translate(s.pose.eye[0], s.pose.eye[1], s.pose.eye[2]);
        matrix_rotate_y(s.pose.angle[1]);
        matrix_rotate_x(s.pose.angle[0]);
        const f32 ahead[3] = {0.0f, f32(g_camera_shake_height), -1000.0f};
        f32 target[3];
        matrix_transform_point(ahead, target);
        camera_look_at(&s.pose, target, s.pose.angle[2]);
    }
    world_from_pose(s.pose);
    math_matrix_to_angles_yxz(&s.pose.angle[0], &s.pose.angle[1], &s.pose.angle[2]);
    matrix_get_position(s.pose.eye);
    // The angles read back are truncated and may differ from the ones turned by one unit: the
    // world matrix is built again from them, so that the view below is its inverse (one unit
    // would otherwise put the view 0.01 off at 100 units from the eye).
    world_from_pose(s.pose);
    matrix_get(s.world);

    // The inverse of the world matrix, made by undoing its steps in reverse order: negated z, x
    // and y turns, then the negated eye.
    matrix_identity();
    matrix_rotate_z(-s.pose.angle[2]);
    matrix_rotate_x(-s.pose.angle[0]);
    matrix_rotate_y(-s.pose.angle[1]);
    matrix_translate(-s.pose.eye[0], -s.pose.eye[1], -s.pose.eye[2]);
    matrix_get(s.view);
}

}  // namespace

const camera_slot& camera_displayed_slot() { return g_camera_slots[g_camera_index < camera_slot_count ? g_camera_index : 0]; }
const f32* camera_displayed_view() { return camera_displayed_slot().view; }
const f32* camera_displayed_world() { return camera_displayed_slot().world; }
s32 camera_displayed_yaw() { return camera_displayed_slot().pose.angle[1]; }

u32 camera_view_cell_valid(u32 kind, u32 variant) { return view_setup(kind, variant) ? 1 : 0; }

void camera_select_mode(u32 kind, u32 variant) {
    const view_setup_fn setup = view_setup(kind, variant);
    if (!setup) {
        wqTrace("camera: no view %u, %u; the selection is kept\n", kind, variant);
        return;
    }
    g_view_kind = g_view_kind_pending = kind;
    g_view_variant = g_view_variant_pending = variant;
    setup();
}

// The set-up runs now although the pair waits for camera_build_views, so until then the old kind
// and variant still decide what camera_run_frame does.
void camera_set_mode(u32 kind, u32 variant) {
    const view_setup_fn setup = view_setup(kind, variant);
    if (!setup) {
        wqTrace("camera: no view %u, %u; the pending selection is kept\n", kind, variant);
        return;
    }
    g_view_kind_pending = kind;
    g_view_variant_pending = variant;
    setup();
}

void camera_show_slot(u32 slot) {
    if (slot >= camera_slot_count) {
        wqTrace("camera: no slot %u to show\n", slot);
        return;
    }
    g_camera_index = slot;
}

// The vector runs from the target to the eye because the camera looks along its local -Z: the
// angles turn +Z away from the target. A null record or target changes nothing.
void camera_look_at(camera_eye* record, const f32 target[3], s32 z_angle) {
    if (!record || !target) return;
    math_vector_to_angles_yx(record->eye[0] - target[0], record->eye[1] - target[1], record->eye[2] - target[2],
                             &record->angle[0], &record->angle[1]);
    record->angle[2] = z_angle;
}

void camera_reset_all() {
    // Slot 4 is left as it is, and so are the commands and parameters of the slots cleared here.
    for (u32 i = 0; i < 4; ++i) {
        camera_slot& s = g_camera_slots[i];
        s.pose = {};
        std::memset(s.look_at, 0, sizeof s.look_at);
        s.frame = 0;
    }
    g_orbit_rate_selector = 1;
    g_camera_index = 0;
    camera_select_mode(0, 0);
    g_focus_clear = 0;
    g_aim_pending = 0;
    g_route_choices_set = 0;
    light_params_init(&g_light_state);
    light_params_init(&g_light_state_b);
    light_apply_scene_light1();
    light_apply_scene_light0();
}

// The order matters: camera_reset_all selects view (0, 0), so (1, 1) must be selected after it. If
// no task can be created, the camera state is still set up. Slot 4 gets no command, and
// camera_run_frame does not run one for it.
void camera_create_task() {
    task_header* task = task_create(camera_task_update, task_size_with<camera_task_work>());
    if (task) task_clear_work(task);
    camera_reset_all();
    camera_select_mode(1, 1);
    camera_commands_reset();
    for (u32 i = 0; i < 4; ++i) g_camera_slots[i].command = camera_command_idle;
}

// Does not touch the slots' poses. The set-up of (1, 3) puts slot 2 on screen at once, while the
// pair itself becomes active in the next camera_build_views.
void camera_stage_start() {
    g_camera_path_frame = 0;
    camera_set_mode(1, 3);
    g_camera_move_left = camera_move_none;
    g_orbit_rate_selector = 1;
    g_route_choices_set = 0;
    g_free_camera_reset_on_entry = 1;
    g_eye_smoothing = 0;
    g_camera_override = 0;
    g_path_roll_flag = 0;
}

// With view kinds 0, 3 and 4 the queue is not stepped, so queued commands wait.
void camera_run_frame() {
    g_camera_aimed = 0;
    g_focus_found = 1;
    if (g_view_kind == 1) {
        camera_dispatch_commands();
        // Follows the dispatcher so that slot 2 copies slot 0's pose of this frame, and precedes
        // the loop below, so slot 2's own command can still change the result.
        if (g_view_variant == 3) mirror_slot2();
    } else if (g_view_kind == 2) {
        camera_dispatch_commands();
    }
    for (u32 i = 1; i <= 3; ++i) {
        if (g_camera_slots[i].command) g_camera_slots[i].command(i);
    }
    camera_build_views();
}

void camera_build_views() {
    // Repaired before the loop, because build_slot compares against this index to choose the slot
    // that nods.
    if (g_camera_index >= camera_slot_count) g_camera_index = 0;
    for (u32 i = 0; i < camera_slot_count; ++i) build_slot(i);
    const camera_slot& shown = g_camera_slots[g_camera_index];
    // build_slot leaves the view of the last slot built as the current matrix, so the displayed
    // one has to be set again before the lights are updated.
    matrix_set(shown.view);
    collide_set_camera_world(shown.world);
    light_set_view();
    light_apply_scene_lights();
    light_update_direction(&g_light_state);
    // Taken over after the views are built, so a view set by a command in this frame steers
    // camera_run_frame from the next frame on.
    g_view_kind = g_view_kind_pending;
    g_view_variant = g_view_variant_pending;
    // Uses the pair just made active. Bit 0 of the stage flags is cleared only for kind 1, outside
    // the demo-play scene and with bits 4 and 5 both clear; in every other case it is set.
    if (g_view_kind == 1 && g_scene != scene_demo_play && (g_stage_flags & 0x30) == 0)
        g_stage_flags &= ~1u;
    else
        g_stage_flags |= 1u;
}
