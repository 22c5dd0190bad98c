/*
 * Plays a scripted demonstration as a tree of small tasks that share the g_timeline words. The
 * first step loads the resources, resets those words and starts the tree; later steps run it once
 * a frame. The clock task turns its count into pictures, pauses, gauge and lives, while the flash
 * task writes the shake that the camera task adds to the eye. The clock's last mark or the end of
 * the camera path sets the end word, on which the scene moves on.
 */
#include "timeline_scene.h"

#include <cstring>

#include "camera_paths.h"
#include "camera_slots.h"
#include "effect_model_content.h"
#include "event_tables.h"
#include "frame_present.h"
#include "framework_services.h"
#include "game_state.h"
#include "game_update.h"
#include "hud_display.h"
#include "hud_stage.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "motion_bank.h"
#include "picture_content.h"
#include "player_records.h"
#include "render_states.h"
#include "resource_queue.h"
#include "sound_cues.h"
#include "sprites.h"
#include "stage_services.h"
#include "task_tree.h"
#include "timeline_pictures.h"
#include "timeline_room_content.h"
#include "timeline_rules.h"
#include "title_scene.h"
#include "typing_player.h"
#include "typing_records.h"
#include "user_data.h"
#include "wq_kernel.h"
#include "wq_math.h"

s32 g_timeline_clock = 0;
u32 g_timeline_end = 0;
u32 g_timeline_pause = 0;
u32 g_timeline_camera_hold = 0;
s32 g_timeline_lives = 3;
s32 g_timeline_shake[2] = {};
task_header* g_timeline_root = nullptr;

namespace {

constexpr u32 lives_label_picture = 1750, lives_first_picture = 2038;
constexpr u32 flash_model = timeline_flash_model;
constexpr u32 flash_cues[2] = { 0x316A9, 0x1EA9 };
constexpr s32 flash_frames = 48;

// The header must come first, because the task_header pointer from task_create is cast to this
// type; the same holds for flash_task and lives_task.
struct sprite_task {
    task_header task;
    u32 row;
    s32 frames;
};

struct flash_task {
    task_header task;
    s32 counter;
};

struct lives_task {
    task_header task;
    s32 counter;
};

// The HUD's two screen-height offsets, bytes 10 and 11 of the user data.
f32 hud_offset(u32 byte) { return f32(s8(g_user_data[byte == 10 ? 10 : 11])); }

// The count is tested before it is lowered, so a row with 30 frames is drawn on 30 calls and the
// task ends on the 31st.
void sprite_update(task_header* task) {
    sprite_task& s = *reinterpret_cast<sprite_task*>(task);
    if (s.row >= timeline_sprite_count || s.frames-- <= 0) {
        task_end_current();
        return;
    }
    const timeline_sprite_row& r = timeline_sprites[s.row];
    const f32 y = r.y + (r.y_offset_mode == 1 ? hud_offset(10) : r.y_offset_mode == 2 ? hud_offset(11) : 0.0f);
    sprite_draw(r.picture, r.x, y, 1.0f, 1.0f, 1.0f, 0, 0);
}

void lives_label_update(task_header*) {
    if (g_timeline_end) {
        task_end_current();
        return;
    }
    sprite_draw(lives_label_picture, 20.0f, 420.0f + hud_offset(11), 1.0f, 1.0f, 1.0f, 0, 0);
}

void lives_row_update(task_header* task) {
    lives_task& l = *reinterpret_cast<lives_task*>(task);
    if (g_timeline_end) {
        task_end_current();
        return;
    }
    // Seven consecutive pictures animate each icon, three frames apiece, with every icon four
    // frames ahead of its left neighbour. At counter 0 the first three take 0/3, 4/3 and 8/3, so
    // pictures 0, 1 and 2, at x 52, 84 and 116.
    for (s32 i = 0; i < g_timeline_lives && i < 8; ++i)
        sprite_draw(lives_first_picture + u32(((l.counter + 4 * i) / 3) % 7), 52.0f + 32.0f * f32(i), 420.0f + hud_offset(11), 1.0f,
                    1.0f, 1.0f, 0, 0);
    ++l.counter;
}

void flash_update(task_header* task) {
    flash_task& f = *reinterpret_cast<flash_task*>(task);
    render_set_model_layer(15);
    if (matrix_push(nullptr)) {
        matrix_identity();
        matrix_translate(0.0f, 0.0f, -1.0f);
        matrix_scale(0.02f, 0.02f, 0.02f);
        model_draw_alpha(flash_model, 0.5f);
        matrix_pop(1);
    }
    render_set_model_layer(8);
    --f.counter;
    if (f.counter > 0) {
        g_timeline_shake[0] = 0;
        // 65536 is a full turn, so the angle moves 33.75 degrees a frame, and the falling counter
        // shrinks the swing. At 47 the cosine is about -0.83 and the shake -39, which the camera
        // turns into -1.95 units of height.
        const f32 angle = f32(f.counter * 6144) * 6.2831853f / 65536.0f;
        g_timeline_shake[1] = s32(f32(f.counter) * wqCos(angle));
        return;
    }
    // The camera adds the shake on every frame, so a value left here would shift the view for
    // good.
    g_timeline_shake[0] = g_timeline_shake[1] = 0;
    task_end_current();
}

// The room the zombies stand in and its dressing, at the origin every frame.
void room_update(task_header*) {
    if (!matrix_push(nullptr)) return;   // the world's frame: the room's origin is the world's
    model_draw(timeline_room_model);
    model_draw(timeline_dressing_model);
    matrix_pop(1);
}

void camera_task_start() {
    task_create(timeline_camera_update, sizeof(task_header));
    camera_reset_all();
    g_camera_path_frame = 0;
}

void setup() {
    sound_stop_all();
    task_free_all();
    res_release_all();
    res_wait_all_if_pending();
    res_request_path(timeline_camera_path_file);
    res_request_path(title_camera_path_file);
    res_request_model_group(title_zombie_group);
    res_request_picture_group(timeline_picture_group);
    res_request_picture_group(picture_group_hud);   // the lives label and row
    res_request_model(timeline_dressing_model);
    res_request_model(timeline_room_model);
    res_request_model_group(timeline_flash_group);
    res_request_model_group(effect_model_group);   // the shots' flashes and the hits' sparks
    g_stage = timeline_stage;
    res_load_stage_events();
    motion_queue_mode_sets();
    res_wait_all();
    // These words outlive a visit; an end word still at 1 would make run() leave the scene in its
    // first frame.
    g_timeline_end = 0;
    g_timeline_clock = 0;
    g_timeline_pause = 0;
    g_timeline_camera_hold = 0;
    g_timeline_lives = 3;
    g_timeline_shake[0] = g_timeline_shake[1] = 0;
    g_timeline_root = task_start_tree(timeline_root_setup);
    g_scene_state = 1;
    g_scene_timer = 0;
}

void run() {
    task_run_tree(g_timeline_root);
    ++g_scene_timer;
    // A request of 0 or more is a scene change already waiting, which must not be replaced.
    if (g_timeline_end == 1 && g_scene == scene_timeline && g_scene_request < 0) {
        frame_request_skip_flip();
        scene_goto_next();
    }
}

} // namespace

void timeline_scene_step() {
    switch (g_scene_state) {
    case 0:
        setup();
        run();
        break;
    case 1: run(); break;
    // States above 1 act as a delay: 3 idles for two calls and the third runs the scene.
    default: --g_scene_state; break;
    }
}

void timeline_root_setup(task_header*) {
    for (actor*& a : g_target_table) a = nullptr;
    g_typing_level = 7;
    camera_task_start();
    task_create(timeline_clock_update, sizeof(task_header));
    task_create(lives_label_update, sizeof(task_header));
    // lives_row_update reads its counter before it writes it, so the work area has to start at
    // zero.
    if (task_header* t = task_create(lives_row_update, sizeof(lives_task))) task_clear_work(t);
    timeline_actors_create();
    target_clear_player_locks();
    player_stage_start();
    player_tasks_create();
    player_side_task_create();
    task_create(room_update, sizeof(task_header));
    target_stage_begin_scripted();
    typing_player_init(0);
    typing_player_init(1);
}

void timeline_camera_update(task_header*) {
    camera_slot& slot = g_camera_slots[0];
    s32 roll = 0;
    f32 spare = 0.0f;
    path_eval_camera(timeline_camera_path, f32(g_camera_path_frame), slot.pose.eye, slot.look_at, &roll, &spare);
    // The eye moves before camera_look_at while the target stays put, so a shake also turns the
    // view slightly.
    slot.pose.eye[0] += f32(g_timeline_shake[0]) * 0.05f;
    slot.pose.eye[1] += f32(g_timeline_shake[1]) * 0.05f;
    camera_look_at(&slot.pose, slot.look_at, roll);
    camera_build_views();
    g_view_pos[0] = slot.pose.eye[0];
    g_view_pos[2] = slot.pose.eye[2];
    // The hold stops only the path frame; the pose is still worked out, so a shake shows on a held
    // camera. Frame 230 is the last one evaluated before the end word is set.
    if (!g_timeline_camera_hold) ++g_camera_path_frame;
    if (g_camera_path_frame > timeline_camera_end_frame) g_timeline_end = 1;
}

// Acts on the current value, then adds one. Most of timeline_step_at's tests are for equality, so
// a skipped value could lose a picture or leave the pause on: mark 0 sets it at 120 and only 240
// clears it.
void timeline_clock_update(task_header*) {
    const timeline_step s = timeline_step_at(g_timeline_clock);
    if (s.hold_camera) g_timeline_camera_hold = 1;
    if (s.sprite >= 0) timeline_sprite_spawn(u32(s.sprite));
    if (s.pause != timeline_pause_keep) g_timeline_pause = u32(s.pause);
    if (s.gauge >= 0.0f) hud_draw_gauge_model(s.gauge);
    // Zero means unchanged. Past 2020 the value follows bit 16 of the clock: 3 up to 2031, 2 from
    // 2032 to 2047, then 3 again.
    if (s.lives) g_timeline_lives = s.lives;
    if (s.end) g_timeline_end = 1;
    ++g_timeline_clock;
}

void timeline_sprite_spawn(u32 row) {
    if (row >= timeline_sprite_count) return;
    task_header* t = task_create(sprite_update, sizeof(sprite_task));
    if (!t) return;
    sprite_task& s = *reinterpret_cast<sprite_task*>(t);
    s.row = row;
    s.frames = timeline_sprites[row].frames;
}

// The cues play even if no task can be created. The first update lowers the counter to 47 before
// using it, and the flash is drawn 48 times in all.
void timeline_damage_flash_spawn() {
    for (u32 cue : flash_cues) sound_play_cue(cue);
    task_header* t = task_create(flash_update, sizeof(flash_task));
    if (!t) return;
    reinterpret_cast<flash_task*>(t)->counter = flash_frames;
}
