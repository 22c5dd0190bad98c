// An actor's end, its word, its place in view space and on screen, and the stage-wide values
// the actor classes read through the toolbox.
#include <cmath>
#include <cstring>

#include "actor_record.h"
#include "actor_registry.h"
#include "actor_toolbox.h"
#include "collision_manager.h"
#include "framework_services.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_channels.h"
#include "panel_layout.h"
#include "player_records.h"
#include "stage_services.h"
#include "word_target.h"
#include "word_timeout.h"
#include "wq_kernel.h"

void actor_drop_word_target(actor* a) {
    if (!a || !target_is_word_actor(&a->task) || a->target_index == -1) return;
    a->word_class |= word_class_word_off;
    target_release_word(a);
    target_slot_remove(a);
}

void actor_kill(actor* a) {
    if (a) {
        model_free_channels(*a);
        actor_drop_word_target(a);
        a->flags = (a->flags & ~actor_alive) | actor_ended | actor_no_collision;
        if ((a->aux_flags & actor_aux_has_target_index) && a->target_index != -1) target_slot_remove(a);
        actor_focus_slot_release(a);
        // Ending the running task ends whoever runs: an actor killed from another's update
        // is marked and left for its own update to see, never the caller ended in its place.
        if (&a->task != task_get_current()) {
            wqTrace("actor_kill: not called from the actor's own update");
            return;
        }
    }
    task_end_current();
}

bool actor_read_type_data(actor* a, void* record, u32 size, const char* who) {
    if (a->spawn_data && a->spawn_data_size >= size) {
        std::memcpy(record, a->spawn_data, size);
        return true;
    }
    wqTrace("%s: its %u bytes of type data do not lie in the event data; nothing made\n", who, unsigned(size));
    actor_kill(a);
    return false;
}

actor* actor_effect_task(task_update_fn update, u32 size) {
    if (size < sizeof(actor)) return nullptr;
    task_header* t = task_create(update, size);
    if (!t) return nullptr;
    task_clear_work(t);
    actor* a = reinterpret_cast<actor*>(t);
    a->flags = actor_alive;
    a->target_index = -1;
    a->focus_index = 255;
    a->draw_scale = 1.0f;
    return a;
}

void actor_matrix_pose(const actor& a, const f32 pos[3]) {
    matrix_translate(pos[0], pos[1], pos[2]);
    matrix_rotate_z(s32(a.angle_z));
    matrix_rotate_y(s32(a.angle_y));
    matrix_rotate_x(s32(a.angle_x));
    matrix_scale(a.draw_scale, a.draw_scale, a.draw_scale);
}

void actor_update_view_position(f32 height) {
    actor* a = g_current_actor;
    if (!a) return;
    const f32* v = camera_displayed_view();
    const f32* p = a->ground_pos;
    for (u32 c = 0; c < 3; ++c) a->view_pos[c] = p[0] * v[c] + p[1] * v[4 + c] + p[2] * v[8 + c] + v[12 + c];
    collide_register_body(a);
    a->ground_pos[1] += height;
    actor_focus_list_add(a);
}

// Behind the camera (and in its plane) nothing is on screen; in front, the view-space point
// projects through the focal scale onto the 640 x 480 screen, edges included.
u32 actor_is_on_screen(const actor* a) {
    if (!a) return 0;
    const f32 z = a->view_pos[2];
    if (!(z < 0.0f)) return 0;
    const f32 f = g_focal_scale;
    const f32 sx = a->view_pos[0] * f / z;
    const f32 sy = a->view_pos[1] * f / z;
    return -f / 2 <= sx && sx <= f / 2 && -240.0f <= sy && sy <= 240.0f ? 1 : 0;
}

s32 actor_screen_side(const actor* a) {
    if (!a || a->view_pos[2] == 0.0f) return -1;
    return a->view_pos[0] * g_focal_scale / a->view_pos[2] < 0.0f ? 1 : -1;
}

u32 stage_player_camera_check(s32 player) {
    if (g_view_kind != 2) return 0;
    if (g_scene == scene_demo_play) return 1;
    return (player == 0 || player == 1) && g_players[player].state == player_state_playing ? 1 : 0;
}

s16 stage_level_current() {
    if (g_game_mode != 4) {
        if (g_stage == 0 && g_typing_level > 12) g_typing_level = 12;
        if (g_stage == 1 && g_typing_level > 14) g_typing_level = 14;
    }
    return g_typing_level;
}

void stage_constants_init() { g_word_timeout_mode7_factor = 2.0f; }
