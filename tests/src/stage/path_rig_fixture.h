// What the path-driven set piece tests share: the stage fixture's draw and cue records, and
// marked camera paths loaded through the path jobs. Every path of the files the set pieces read
// has x = its global id and y = the frame (so a pose tells which path was sampled and where),
// z = 0, and a yaw of frame + 0.5 (truncated to the frame); the other angles are 0.
#pragma once

#include "src/framework/data_folder_fixture.h"
#include "stage_fixture.h"

#include "../../../tools/content/camera_path_writer.h"
#include "archive_loader.h"
#include "camera_paths.h"
#include "data_item_names.h"
#include "resource_queue.h"
#include "stage_services.h"

namespace stage_test {

inline wqcontent::PathInput marked_path(u32 id) {
    wqcontent::PathInput p;
    p.channel[0] = wqcontent::path_constant(f32(id), 2000.0f);
    p.channel[1] = { { 0.0f, 0.0f, 1.0f, 1.0f }, { 2000.0f, 2000.0f, 1.0f, 1.0f } };
    p.channel[4] = { { 0.0f, 0.5f, 1.0f, 1.0f }, { 2000.0f, 2000.5f, 1.0f, 1.0f } };
    return p;
}

inline std::vector<u8> marked_path_file(u32 file) {
    std::vector<wqcontent::PathInput> paths;
    for (u32 i = 0; i < path_paths_per_file[file]; ++i) paths.push_back(marked_path(path_first_id(file) + i));
    return wqcontent::write_camera_path_file(paths);
}

class MarkedPaths : public wqtest::DataFolder {
protected:
    static constexpr u32 kFiles[] = { 16, 18, 19, 20, 21, 23 };

    void SetUp() override {
        DataFolder::SetUp();
        task_free_all();
        task_start_tree(nullptr);
        path_bank_reset();
        res_queue_reset();
        std::vector<wqfix::HabItemInput> items;
        for (u32 f : kFiles) items.push_back({ camera_path_names[f], marked_path_file(f) });
        addArchive("CAM.HAB", items);
        hab_open_archives();
        load_paths();
        wqtest::TraceLog::take();

        matrix_init_stack(32);
        wqtest::camera_slots_at_origin();
        g_scene = scene_stage_play;
        g_stage = 1;
        g_game_mode = 0;
        g_stage_flags = 0;
        g_player_count = 1;
        g_camera_path_id = 0;
        g_camera_path_frame = 0;
        g_event_value = 0;
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        g_rider_carrier = {};
        watch_begin();
    }
    void TearDown() override {
        watch_end();
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        g_rider_carrier = {};
        g_game_mode = 0;
        g_player_count = 0;
        g_stage_flags = 0;
        g_camera_path_id = 0;
        g_camera_path_frame = 0;
        task_free_all();
        res_queue_reset();
        path_bank_reset();
        hab_close_archives();
        DataFolder::TearDown();
    }

    // The path files live in the task heap: a fresh tree loads them again.
    static void load_paths() {
        for (u32 f : kFiles) res_request_path(f);
        res_wait_all();
        for (u32 f : kFiles) ASSERT_EQ(path_file_state(f), 2u) << f;
    }
    static void restart_tree() {
        res_queue_reset();
        path_bank_reset();
        task_free_all();
        task_start_tree(nullptr);
        load_paths();
    }
    static actor* make_actor() { return wqtest::live_actor_task(nullptr); }
    static void frame() {
        g_draws.clear();
        task_run_tree(task_get_root());
        task_free_ended();
    }
    static bool alive(actor* a, u32 serial) { return task_checked(&a->task, serial) != nullptr; }
    static std::vector<draw> draws_of(u32 model) { return stage_test::draws_of(model); }
    static u32 tasks_with(task_update_fn update) { return stage_test::tasks_with(update); }
};

} // namespace stage_test
