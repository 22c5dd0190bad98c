// What the camera tests share: the corridor's camera paths (the data pack's flight along the
// first story stage's corridor) loaded through the path jobs, the game's matrix stack, and the
// camera, view and player state put back to a known start around every test.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "../../../tools/content/corridor_content.h"
#include "archive_loader.h"
#include "camera_commands.h"
#include "camera_paths.h"
#include "camera_slots.h"
#include "data_folder_fixture.h"
#include "data_item_names.h"
#include "free_camera.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "resource_queue.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "task_tree.h"
#include "typing_records.h"

namespace camera_test {

// The flight: eye (0, 50, -3t), look-at (0, 40, -100 - 3t).
inline u32 flight_path() { return path_first_id(wqcontent::kCorridorPathFile); }

// The order matters in two places: the slots are wiped before each gets its idle command, since
// the wipe would otherwise undo it, and the view and camera resets run after the globals they may
// read are back at their start values.
inline void reset_camera_state() {
    matrix_init_stack(32);
    std::memset(g_camera_slots, 0, sizeof g_camera_slots);
    for (camera_slot& s : g_camera_slots) s.command = camera_command_idle;
    camera_commands_reset();
    g_stage_view = {};
    g_camera_path_id = 0;
    g_camera_move_left = camera_move_none;
    g_camera_override = 0;
    g_camera_shake_height = 0;
    g_camera_shake_timer = 0;
    g_free_camera_reset_on_entry = 0;
    g_eye_smoothing = 0;
    g_route_choices_set = 0;
    g_focus_clear = 0;
    g_aim_pending = 0;
    g_orbit_rate = 0x200;
    g_orbit_rate_selector = 1;
    g_view_ground_flag = 0;
    g_view_path_advance = 0;
    g_ground_height = 0;
    g_enemy_count_b = 0;
    for (actor_focus_entry& e : g_actor_focus_table) e = {};
    camera_view_reset();
    camera_reset_all();
    // These five fields are put back for each player; the rest of the record keeps what the
    // previous test left there.
    for (player_record& r : g_players) {
        r.flags = 0;
        r.state_hook = nullptr;
        r.avatar_hook = nullptr;
        r.avatar = nullptr;
        r.shot_request = 0;
    }
}

class CameraWithPaths : public wqtest::DataFolder {
protected:
    // Tasks, path bank and job queue are emptied before the archive opens, so the request below is
    // the one job that res_wait_all has to finish. State 2 is what a loaded file reports; without
    // it a test would fly along no path.
    void SetUp() override {
        DataFolder::SetUp();
        task_free_all();
        path_bank_reset();
        res_queue_reset();
        g_path_roll_flag = 0;
        addArchive("CAM.HAB", {{camera_path_names[wqcontent::kCorridorPathFile],
                                wqcontent::corridorPathFile(wqcontent::kCorridorPathFile)}});
        hab_open_archives();
        res_request_path(wqcontent::kCorridorPathFile);
        res_wait_all();
        ASSERT_EQ(path_file_state(wqcontent::kCorridorPathFile), 2u);
        // reset_camera_state does not touch these three, so they are kept here for TearDown and a
        // test may change them freely.
        saved_player_count_ = g_player_count;
        saved_stage_flags_ = g_stage_flags;
        saved_scene_ = g_scene;
        reset_camera_state();
        wqtest::TraceLog::take();
    }
    // This undoes SetUp roughly backwards: jobs, bank and tasks go before the archives are closed,
    // and the base folder goes last.
    void TearDown() override {
        reset_camera_state();
        g_player_count = saved_player_count_;
        g_stage_flags = saved_stage_flags_;
        g_scene = saved_scene_;
        res_queue_reset();
        path_bank_reset();
        task_free_all();
        hab_close_archives();
        DataFolder::TearDown();
    }
    s16 saved_player_count_ = 0;
    u32 saved_stage_flags_ = 0;
    u32 saved_scene_ = 0;
};

}  // namespace camera_test
