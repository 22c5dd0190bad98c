/*
 * Runs the game-over scene as a state machine that takes one step per call, keyed on
 * g_scene_state. States 0 and 1 show awarded passwords, state 2 swaps the stage's tasks and
 * resources for the scene's own, and states 3 to 5 run the task tree against scene_timer. The
 * pictures come from a separate task that state 4 adds to the tree; it counts its own frames, so
 * its table and the scene's timer have to be kept in step by hand. Side modes leave from state 5,
 * the others pass through state 6.
 */
#include "game_over.h"

#include "frame_present.h"
#include "framework_services.h"
#include "frontend_services.h"
#include "game_over_camera.h"
#include "game_over_pictures.h"
#include "game_state.h"
#include "game_update.h"
#include "keyboard_input.h"
#include "resource_queue.h"
#include "stage_services.h"
#include "typing_records.h"
#include "typing_services.h"
#include "wq_kernel.h"

namespace {

constexpr u32 game_over_music = 0x10000009;
constexpr u32 skip_bits = 0x2 | 0x20000;
constexpr s16 player_state_join = 0;
constexpr s16 player_state_continue = 4;
constexpr s16 player_state_game_over = 6;

task_header* scene_root = nullptr;
s32 scene_timer = 0;
// The last unknown state already traced, so that a stuck scene logs it once; ~0u means none.
u32 last_bad_state = ~0u;

struct game_over_work {
    u32 frame;
};

// The sprites of the game-over sequence, started by the game-over task at their frames.
struct mover_row {
    u32 frame;
    u32 picture;
    f32 x, y, scale_x, scale_y;
    f32 amount;
    s32 frames;
    u32 flag_a, flag_b;
};
constexpr mover_row game_over_movers[] = {
    { 0, picture_game_over_words, 320.0f, 240.0f, 1.0f, 1.0f, 0.0f, 300, 0, 2 },
    { 290, picture_game_over_claws, 340.0f, 260.0f, 1.0f, 1.0f, 1.0f, 20, 0, 0 },
    { 295, picture_game_over_splash, 310.0f, 250.0f, 2.0f, 1.5f, 1.0f, 20, 0, 0 },
    { 300, picture_game_over_crack, 320.0f, 230.0f, 1.0f, 1.0f, 1.0f, 20, 0, 0 },
    { 305, picture_game_over_claws, 290.0f, 210.0f, 1.0f, 1.0f, 1.0f, 20, 0, 0 },
    { 310, picture_game_over_crack, 350.0f, 270.0f, 1.0f, 1.0f, 1.0f, 20, 0, 0 },
    { 315, picture_game_over_words, 320.0f, 240.0f, 1.0f, 1.0f, 1.0f, 20, 1, 1 },
};

bool password_20_24_awarded() {
    for (s32 i = 20; i <= 24; ++i)
        if (password_is_awarded(i)) return true;
    return false;
}

bool side_mode(u32 mode) {
    return mode == 2 || mode == 3 || mode == 4 || mode == 8 || mode == 9 || mode == 10;
}

// The state is kept in the player record and in the player's task; the record is written even when
// no task exists.
void set_player_state(u32 p, s16 state) {
    g_players[p].state = state;
    if (g_players[p].task) player_set_state(state, 1, g_players[p].task);
}

} // namespace

void game_over_task_update(task_header* task) {
    game_over_work* w = task_work<game_over_work>(task);
    // Each row is compared with the frame, so rows need no order and several may share a frame. A
    // row past game_over_task_frames would never start.
    for (const mover_row& m : game_over_movers) {
        if (m.frame == w->frame)
            sprite_spawn_mover(m.picture, m.x, m.y, m.scale_x, m.scale_y, m.amount, m.frames, m.flag_a, m.flag_b);
    }
    // The counter is still written after this call, so the work block has to outlive the current
    // update.
    if (w->frame >= game_over_task_frames) task_end_current();
    ++w->frame;
}

void game_over_tree_init(task_header*) {
    task_header* task = task_create(game_over_task_update, task_size_with<game_over_work>());
    // The counter must start at 0, or the row for frame 0 is missed. If creation fails the scene
    // still ends, since scene_timer runs apart from this task.
    if (task) task_clear_work(task);
}

void game_over_scene_step() {
    switch (g_scene_state) {
    case 0:
        if (password_20_24_awarded()) password_sprites_load();
        g_scene_state = 1;
        break;
    case 1:
        // Tested again on each call: the scene stays here until none of passwords 20 to 24 counts
        // as awarded.
        if (!password_20_24_awarded()) {
            g_scene_state = 2;
            break;
        }
        if (password_draw_awarded(0)) password_sprites_release();
        break;
    case 2:
        task_free_all();
        res_release_all();
        res_wait_all_if_pending();
        if (g_game_mode == 4) wqSleep(1000);
        res_request_picture_group(game_over_picture_group);
        res_wait_models_pictures();
        // The stage's camera went with its tree: the scene brings its own, ahead of the players.
        scene_root = task_start_tree(game_over_root_init);
        for (u32 p = 0; p < 2; ++p)
            if (g_players[p].state == player_state_continue) set_player_state(p, player_state_game_over);
        g_stage_flags &= ~0x2u;
        scene_timer = 200;
        sound_stop_all();
        sound_play_cue(game_over_music);
        g_scene_state = 3;
        break;
    case 3:
        task_run_tree(scene_root);
        // From 200 the timer reaches 189 on the eleventh call, so the camera and players run 11
        // frames before the pictures begin.
        if (--scene_timer < 190) g_scene_state = 4;
        break;
    case 4:
        // A second start on the same root: the players' tasks stay and the game-over task joins them.
        scene_root = task_start_tree(game_over_tree_init);
        // Must cover the task's 346 updates (frames 0 to 345); 360 leaves 14 frames over.
        scene_timer = 360;
        g_scene_state = 5;
        break;
    case 5:
        task_run_tree(scene_root);
        // Setting 1 lets the decrement below reach 0 in the same call, so a key leaves at once.
        // The earliest is the 187th call, where the timer enters at 174.
        if (scene_timer < 175 && (g_pad_pressed & skip_bits)) scene_timer = 1;
        if (--scene_timer == 174) wqTrace("game over: a key leaves from here\n");   // the frame the skip opens
        if (scene_timer > 0) break;
        if (side_mode(g_game_mode)) {
            for (u32 p = 0; p < 2; ++p)
                if (g_players[p].state == player_state_game_over) set_player_state(p, player_state_join);
            frame_request_skip_flip();
            scene_goto(scene_stage_play);
        } else {
            g_scene_state = 6;
        }
        break;
    case 6:
        g_player_count = 0;
        g_typist_count = 0;
        frame_request_skip_flip();
        scene_goto_next();
        break;
    default:
        // A state outside 0..6 runs nothing; the scene waits for a change.
        if (g_scene_state != last_bad_state) wqTrace("game-over state %u does not exist: nothing runs\n", g_scene_state);
        last_bad_state = g_scene_state;
        return;
    }
    last_bad_state = ~0u;
}
