// What the boss fixtures share: the play globals a fight reads, put back to one player at the
// start of a stage, and a boss made as the compact spawn makes it and constructed by one walk of
// the task tree.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "actor_record.h"
#include "camera_slots.h"
#include "game_state.h"
#include "player_records.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "task_tree.h"
#include "typing_records.h"

namespace fight_test {

// One player with `lives`, no targets, no enemies counted, the camera on no path at frame 0.
inline void reset_play(u32 stage, s16 lives = 3) {
    for (auto& e : g_target_table) e = nullptr;
    std::memset(g_players, 0, sizeof g_players);
    g_players[0].lives = g_players[1].lives = lives;
    g_game_mode = 0;
    g_stage = stage;
    g_area = 0;
    g_typing_level = 0;
    g_player_count = 1;
    g_typist_count = 1;
    g_active_player = 0;
    g_enemy_count = g_enemy_count_b = 0;
    g_ground_height = 0.0f;
    g_camera_path_id = 0;
    g_camera_path_frame = 0;
}

// An actor run by `init` at (0, 0, -200) with the hit points, word class and type data given,
// constructed by one walk of the task tree.
inline actor* spawn_constructed(task_update_fn init, s16 hit_points, u32 word_class, const void* type_data, u32 size) {
    actor* a = reinterpret_cast<actor*>(task_create(init, sizeof(actor)));
    EXPECT_NE(a, nullptr);
    if (!a) return nullptr;
    task_clear_work(&a->task);
    a->flags = actor_alive;
    a->target_index = -1;
    a->focus_index = 255;
    a->pos[2] = -200.0f;
    a->hp = a->hp_initial = hit_points;
    a->word_class = word_class;
    a->spawn_data = static_cast<const u8*>(type_data);
    a->spawn_data_size = size;
    task_run_tree(task_get_root());
    return a;
}

}  // namespace fight_test
