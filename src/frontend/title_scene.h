// The title (scene 3): a camera flight over turning zombies on the title stage (stage 12) while
// a figure assembles itself part by part, then the logo fades in over a dimmed scene. A start
// press during the opening jumps to the logo; a start press once the logo is up leaves for the
// mode select; without one the route's next scene follows at frame 1380.
//
// The modules: title_scene.cpp (set-up, the frame, the task tree, the camera task),
// title_overlay.cpp (logo, prompt, dimming) and title_actors.cpp (the figure and the zombies).
#pragma once

#include <cstddef>

#include "wq_types.h"

struct actor;
struct task_header;

// Timeline, in g_scene_timer frames.
inline constexpr u32 title_timeout_frames = 1380;   // the route's next scene
inline constexpr u32 title_logo_frame = 800;        // the voice cue; a press before it jumps here
inline constexpr u32 title_fade_last = 860;         // logo fade 801..860; the figure ends after it
inline constexpr u32 title_skip_start = 801;        // entered with the skip word: the fade starts at once
inline constexpr s32 title_path_hold_frames = 480;  // camera height and pitch held below it
inline constexpr u32 title_camera_path = 18;
inline constexpr u32 title_camera_path_file = 1;

inline constexpr u32 title_stage = 12;
inline constexpr s16 title_actor_kind = 7;
inline constexpr u32 title_zombie_group = 146;
inline constexpr u32 title_figure_model = 7533;
inline constexpr u32 title_picture_groups[] = { 428, 369, 497 };
inline constexpr u32 title_models[] = { 6261, 6312, 6169, 6360, 6361, 6369 };
inline constexpr u32 title_models_again[] = { 6312, 6360, 6169, 6369, 6361 };   // queued again at frame 2

// Sounds.
inline constexpr u32 title_voice_cue = 0x20000186;
inline constexpr u32 title_part_cue = 0x836A9;
inline constexpr u32 title_moan_cues[2] = { 0x17A9, 0x117A9 };

// Motions of kind 7 (the title stage's motion set).
inline constexpr s32 title_motion_zombie = 1081;
inline constexpr s32 title_motion_figure_forming = 1002;   // drawn without the depth test
inline constexpr s32 title_motion_figure_standing = 1064;

// The figure's parts: part n appears at frame title_figure_part_frames[n] and is the model's
// chunk title_figure_part_order[n] + 2 (the first two chunks are always shown).
inline constexpr u32 title_figure_parts = 10;
inline constexpr u32 title_figure_part_frames[title_figure_parts] = { 60, 80, 90, 100, 180, 190, 260, 270, 300, 320 };
inline constexpr u32 title_figure_part_order[title_figure_parts] = { 2, 1, 3, 5, 4, 6, 7, 8, 9, 0 };
inline constexpr u32 title_figure_fixed_chunks = 2;
// Where a chunk keeps its visibility: the bounding sphere's radius of the part header. A negative
// radius hides the part (the model draw skips it).
inline constexpr u32 title_part_visibility_offset = 28;
inline constexpr f32 title_figure_start[3] = { -1070.25f, 13.5193f, -521.562f };

inline constexpr u32 title_zombie_count = 7;
inline constexpr f32 title_zombie_positions[title_zombie_count][2] = {   // x, z; they stand at height 0
    { -1146.3f, -386.9f }, { -1074.4f, -455.5f }, { -1122.0f, -326.5f }, { -1228.5f, -478.0f },
    { -1040.1f, -524.8f }, { -1349.8f, -384.4f }, { -1310.4f, -387.2f },
};
inline constexpr u32 title_zombie_turn = 64;        // angle16 a frame
inline constexpr u32 title_zombie_heading_step = 2048;

extern task_header* g_title_root;
extern f32 title_figure_part_saved[title_figure_parts];

// Scene 3: state 0 sets the scene up, state 1 runs it; other states do nothing.
void title_scene_step();
void title_scene_setup();
void title_scene_run();
void title_root_setup(task_header* root);
void title_tasks_create();

// The camera flight along path 18.
void title_camera_task_start();
void title_camera_update(task_header* task);

// The logo, the prompt and the dimming of the scene light.
void title_overlay_draw(task_header* task);

// The figure and the zombies: actors of kind 7.
void title_figure_spawn();
void title_figure_update(task_header* task);
u32 title_figure_revealed(const actor& figure);   // parts shown so far, 0..10
void title_zombies_spawn_all();
void title_zombie_spawn(const f32 position[2]);
void title_zombie_update(task_header* task);

// Hides (show 0) or shows part n of the model data[0, size): walks the chunk list to chunk
// title_figure_part_order[n] + 2. A hide keeps the chunk's visibility float in
// title_figure_part_saved[n] and writes -1; a show writes the kept value back. 1 when done;
// 0 for n of 10 or more, null data, or a chunk list that ends, leaves the buffer or holds a
// chunk that is not a part before the chunk is reached (nothing changes).
u32 title_figure_part_show(u8* data, u32 size, u32 n, u32 show);
