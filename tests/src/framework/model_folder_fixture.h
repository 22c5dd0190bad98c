// A mounted data folder with the renderer recording, the matrix stack ready and the model bank,
// the motion bank and the resource queue empty: for the tests that load models and motions
// through the game's own jobs and draw them. Each test adds and opens its own archives.
#pragma once

#include <cstring>

#include "archive_loader.h"
#include "camera_slots.h"
#include "data_folder_fixture.h"
#include "frame_present.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "motion_bank.h"
#include "render_queue.h"
#include "render_recorder.h"
#include "render_states.h"
#include "resource_queue.h"
#include "texture_table.h"

namespace wqtest {

class ModelFolder : public DataFolder {
protected:
    render_recorder::Install recorder;
    void SetUp() override {
        DataFolder::SetUp();
        model_bank_draw_reset();
        g_frame_drawn = 1;
        render_init(render_queue_capacity, queue_block_, sizeof queue_block_);
        render_frame_reset();
        matrix_init_stack(32);
        model_bank_shutdown();
        motion_bank_reset();
        res_queue_reset();
    }
    void TearDown() override {
        res_queue_reset();
        model_bank_shutdown();   // every block given back: the folder counts them
        motion_bank_reset();
        render_queue_clear();
        tex_release_all();
        hab_close_archives();
        DataFolder::TearDown();
    }

    // The displayed camera at the origin, looking down -z (view and world both identity).
    static void identity_camera() {
        static const f32 identity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
        const u32 slot = g_camera_index < camera_slot_count ? g_camera_index : 0;
        std::memcpy(g_camera_slots[slot].view, identity, sizeof identity);
        std::memcpy(g_camera_slots[slot].world, identity, sizeof identity);
    }

private:
    alignas(16) static inline u8 queue_block_[render_queue_block_size];
};

} // namespace wqtest
