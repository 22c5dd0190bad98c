// Scene 8: the score table a game's score has just entered, shown page by page on its own.
// The table opens, shows rows 0-1, 2-3, 4-5 and 6-7 for 240 frames each (a confirm or back key
// cuts a hold short) and closes; then the scene goes on.
#include <cstddef>

#include "camera_slots.h"
#include "credits.h"
#include "frame_present.h"
#include "frontend_services.h"
#include "game_state.h"
#include "game_update.h"
#include "keyboard_input.h"
#include "player_records.h"
#include "rank_pages.h"
#include "rank_screens.h"
#include "resource_queue.h"
#include "sound_cues.h"
#include "task_tree.h"
#include "user_data.h"
#include "wq_kernel.h"

u32 g_rank_scene8_end = 0;

namespace {

constexpr u32 rankings_passed_over = offsetof(user_data, setting_4);   // 1: no score table after a game
constexpr u32 key_hold_cut = 0xE000E;
constexpr u32 cue_open = 0x36A9, cue_turn = 0x136A9, cue_close = 0x236A9, cue_closed = 0x336A9;
constexpr s32 page_closing = 4, page_closed = 5, page_done = 6;

task_header* scene8_root = nullptr;

// The score table of an entry: 2 Arcade, 3 Standard, 9 Beginner; -1 for any other.
s32 variant_of_entry(u32 entry) {
    switch (entry) {
    case 2: return 0;
    case 3: return 1;
    case 9: return 2;
    default: return -1;
    }
}

u32 cue_of_page(s32 page) {
    if (page == 0) return cue_open;
    if (page == page_closing) return cue_close;
    return cue_turn;
}

} // namespace

void rank_scene8_task(task_header* task) {
    rank_scene8_work* w = task_work<rank_scene8_work>(task);
    if (!w) return;
    f32 position = 1.0f;
    if (w->hold > 0) {
        --w->hold;
        if (g_pad_pressed & key_hold_cut) w->hold = 0;
        rank_trace_table_page(w->variant, w->first_row);
    } else if (w->page < page_closed) {
        if (w->frame == 0) sound_play_cue(cue_of_page(w->page));
        ++w->frame;
        if (w->frame == rank_turn_row_frame && w->page >= 1) w->first_row += 2;
        if (w->frame > rank_page_frames) {
            ++w->page;
            w->frame = 0;
            w->hold = rank_scene8_hold_frames;
        }
        const f32 base = w->page == 0 ? 0.0f : w->page < page_closing ? 1.0f : 2.0f;
        position = f32(w->frame) / f32(rank_page_frames) + base;
    }
    rank_page_set_view();
    rank_screen_window();
    rank_page_draw_table(position, w->first_row, 0, w->variant);
    if (w->page == page_closed) {
        w->page = page_done;
        sound_play_cue(cue_closed);
        g_rank_scene8_end = 1;
    }
}

task_header* rank_scene8_task_create() {
    task_header* task = task_create(rank_scene8_task, task_size_with<rank_scene8_work>());
    if (!task) return nullptr;
    task_clear_work(task);
    const s32 variant = variant_of_entry(rank_screen_entry);
    task_work<rank_scene8_work>(task)->variant = u32(variant < 0 ? 0 : variant);
    return task;
}

void rank_scene8_setup(task_header*) {
    player_stage_start();
    player_tasks_create();
    player_side_task_create();
    rank_scene8_task_create();
}

void rank_scene8_init() {
    sound_stop_all();
    task_free_all();
    res_release_all();
    res_wait_all_if_pending();
    frame_skip_flip();
    camera_reset_all();
    credit_hud_reset();
    rank_screen_load(rank_screen_entry, 1);
    rank_trace_forget();
    g_scene_timer = 0;
    g_rank_scene8_end = 0;
    scene8_root = task_start_tree(rank_scene8_setup);
    wqTrace("scene %u: score table %u\n", g_scene, rank_screen_entry);
    g_scene_state = 1;
}

void rank_scene8_run() {
    task_run_tree(scene8_root);
    ++g_scene_timer;
    if (!g_rank_scene8_end) return;
    g_rank_scene8_end = 0;
    rank_screen_release(rank_screen_entry, 1);
    frame_skip_flip();
    scene_goto_next();
}

void rank_scene8_step() {
    // The option that passes the score tables over, and an entry that names no score table
    // (the game never asks for one): nothing to show.
    if (g_user_data[rankings_passed_over] == 1 || variant_of_entry(rank_screen_entry) < 0) {
        if (g_scene_state == 0) wqTrace("scene %u: score table passed over\n", g_scene);
        g_scene_state = 1;
        scene_goto_next();
        return;
    }
    switch (g_scene_state) {
    case 0: rank_scene8_init(); break;
    case 1: rank_scene8_run(); break;
    default: g_scene_state = 0; break;
    }
}
