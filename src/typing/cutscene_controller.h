// The cut-scene controller: when a boss or special enemy is introduced, a row of cards flips in
// front of the camera while the stage camera follows a path; the cards fold away but one, the
// centre model, which grows toward its goal; two pictures fade in; then the stage banner runs
// and play resumes. Boss and enemy code start it with a block of their own.
#pragma once

#include <cstddef>

#include "task_tree.h"
#include "wq_types.h"

struct cutscene_sprite {
    u32 picture;
    f32 x, y;
    f32 depth;
};
static_assert(sizeof(cutscene_sprite) == 16);

// Supplied by the caller (usually a static of boss code) and only read: it must outlive the
// controller.
struct cutscene_block {
    s16 wait_flag;       // event flag that starts the show when it is 1
    s16 camera_path;     // global path id the stage camera follows
    s16 end_frame;       // the show's last frame (from 80 on)
    s16 centre_model;    // card record 6's model
    f32 x, y, z;         // the row's place in view space
    f32 goal_x, goal_y;  // where the centre model ends
    f32 unused;          // -1.0 in every block
    cutscene_sprite sprites[2];
};
static_assert(sizeof(cutscene_block) == 64);
static_assert(offsetof(cutscene_block, camera_path) == 2);
static_assert(offsetof(cutscene_block, end_frame) == 4);
static_assert(offsetof(cutscene_block, centre_model) == 6);
static_assert(offsetof(cutscene_block, x) == 8);
static_assert(offsetof(cutscene_block, goal_x) == 20);
static_assert(offsetof(cutscene_block, unused) == 28);
static_assert(offsetof(cutscene_block, sprites) == 32);

struct cutscene_card {
    f32 x, y, z;
    s32 angle;           // angle16 about y
    f32 scale;
};

constexpr u32 cutscene_card_count = 8;
constexpr u32 cutscene_centre_card = 6;

enum : s32 {
    cutscene_state_request = 0,
    cutscene_state_cards = 1,
    cutscene_state_flip = 2,
    cutscene_state_fold = 3,
    cutscene_state_banner = 4,
    cutscene_state_wait = 999,
};

struct cutscene_work {
    s32 state;
    s32 frame;
    cutscene_card cards[cutscene_card_count];
    s32 models[cutscene_card_count];
    f32 saved_eye[3];
    f32 saved_target[3];
};

struct cutscene_task {
    task_header task;
    const cutscene_block* block;
};

// The controller task, under the current task, its work block attached; null when the block is
// null or the task heap has no room.
task_header* hud_cutscene_start(const cutscene_block* block);
void hud_cutscene_run(task_header* task);
cutscene_work* hud_cutscene_work(task_header* task);
// The banner picture of a stage's introductions; 0 where the controller shows none.
u32 hud_cutscene_banner_picture(u32 stage);
