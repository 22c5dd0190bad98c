// What the actor look tests share on a real Direct3D 8 device: the test's model groups and
// motion sets loaded from its archives, a fresh task tree, the view at the origin, no targets
// and no words (the look only); a frame is one walk of the tree drawn and read back, from the
// displayed camera's view.
#pragma once

#include "../framework/camera_at_origin.h"
#include "../framework/game_device_fixture.h"
#include "../framework/live_actor.h"
#include "actor_record.h"
#include "camera_slots.h"
#include "framework_services.h"
#include "game_state.h"
#include "light_faders.h"
#include "matrix_transforms.h"
#include "render_queue.h"
#include "render_states.h"
#include "resource_queue.h"
#include "stage_services.h"
#include "task_tree.h"

class ActorsOnDevice : public GameOnDevice {
protected:
    // Requests the model groups and motion sets the test's actors use.
    virtual void request() = 0;

    void SetUp() override {
        GameOnDevice::SetUp();
        request();
        res_wait_all();
        task_free_all();
        task_start_tree(nullptr);
        wqtest::camera_slots_at_origin();
        for (auto& e : g_target_table) e = nullptr;
        g_scene = 0;
    }
    void TearDown() override {
        task_free_all();
        for (auto& e : g_target_table) e = nullptr;
        g_current_actor = nullptr;
        g_game_mode = 0;
        GameOnDevice::TearDown();
    }
    // Scene light 1 as the stage sets it up, for actors drawn under it.
    static void scene_light_on() {
        light_params_init(&g_light_state);
        light_params_init(&g_light_state_b);
    }
    wine_frame::Frame walk() {
        wine_frame::beginFrame(0, 0, 0);
        render_frame_reset();
        matrix_set(camera_displayed_view());   // the origin's identity unless a test moved the camera
        task_run_tree(task_get_root());
        task_free_ended();
        render_flush_queue();
        EXPECT_EQ(wqEndScene(), 0);
        ++g_frame_count;
        ++g_stage_frame_count;
        return wine_frame::capture();
    }
    static actor* spawn(task_update_fn init) { return wqtest::live_actor_task(init); }
};
