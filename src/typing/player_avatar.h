// The players on screen: an avatar per player (a character model in front of the camera,
// hidden in first-person play and shown in scripted scenes and at game over), a muzzle flash
// at the aim point of every shot, a claw or splatter mark over the view after a hit, the lives
// icons in the lower corners and the continue and game-over labels. The player states drive
// them through the hooks of their records.
#pragma once

#include "screen_rect.h"
#include "task_tree.h"
#include "wq_types.h"

struct bone_tree_node;

constexpr u32 player_hit_kind_count = 11;
constexpr s32 player_hit_frames = 60;
constexpr u32 player_flash_records = 6;
constexpr s32 player_flash_frames = 9;
constexpr s32 player_avatar_kinds[2] = { 57, 58 };

struct player_hit_display {
    u32 active;
    s32 frames_left;
    f32 x_offset;
    s32 hit_kind;
    s32 typists_at_start;   // a typist joining ends the display
};

struct player_muzzle_flash {
    u16 on;
    u16 player;
    f32 x, y, z;            // view space
    s32 pitch, yaw;         // angle16
    s32 age;
};

// The scripted scenes' flash: two models at a point for ten frames.
struct player_flash_model_task {
    task_header task;
    f32 x, y, z;
    s32 pitch, yaw;
    s32 frame;
    u32 player;
};

extern player_hit_display g_player_hit_display[2];
extern player_muzzle_flash g_muzzle_flashes[2][player_flash_records];

// Avatars.
void player_avatars_create();
void player_avatar_follow_eye(task_header* task);   // avatar hook of every typist type
void player_avatar_update(task_header* task);       // state hook: drawn while record flag bit 0 is set
void player_avatar_game_over(task_header* task);    // state hook of the game-over state (scene 7)
void player_avatar_hold(task_header* task);         // the game-over pose held: update and draw only
void player_avatar_hook_call(task_header* task);    // the record's state hook (offset rule of game mode 7)
void player_avatar_game_over_pose(u32 player);      // scene 7: the game-over motion
void player_avatar_place_game_over(task_header* task);
void player_avatar_game_over_face(task_header* task);   // the startled face on the face bone
void player_avatar_enter(task_header* task);        // scripted pose 1: both players at the doorway
void player_avatar_pose_alt(task_header* task);     // scripted pose 0: the opening walk
void player_avatar_part_draw(const bone_tree_node* node);

// Hit display.
void player_hit_display_begin(task_header* task, s32 kind);   // kinds 0..10; others show nothing
void player_hit_display_start(task_header* task);              // state hook: when the record's hit flag is set
void player_hit_display_run(task_header* task);
void player_hit_display_clear(task_header* task);

// Muzzle flashes.
void player_muzzle_flash_start(task_header* task);
void player_muzzle_flash_draw(task_header* task);
void player_muzzle_flash_clear(u32 player);
u32 player_muzzle_flash_on(u32 player);             // 1 while any record of the player is on
void player_flash_model_run(task_header* task);

// Lives and labels.
void player_lives_draw(task_header* task);
// Where the player's lives row lies this frame: 1 while it is drawn, else 0 and out untouched.
u32 player_lives_rect(u32 player, screen_rect* out);
void player_continue_draw_label(u32 player);
void player_continue_draw_digit(u32 player, s32 digit);
void player_game_over_draw_label(u32 player);
