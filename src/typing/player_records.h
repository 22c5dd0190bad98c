// The two player records and the small task per player that runs the player's state: joining,
// playing, the continue countdown and game over; the counts of players and typists, lives with
// their floor, invulnerability after a hit, the hit entry points every enemy calls, the extra
// life, the shot step that turns a finished word into a shot, and the screen shake.
#pragma once

#include "task_tree.h"
#include "typing_records.h"
#include "wq_types.h"

// Rows of player_state_table.
enum : s16 {
    player_state_join_new = 0,
    player_state_join_continue = 1,
    player_state_rejoin = 2,
    player_state_join_running = 3,
    player_state_continue = 4,
    player_state_playing = 5,
    player_state_game_over = 6,
    player_state_finished = 7,
    player_state_name_entry = 8,
    player_state_not_playing = 9,
    player_state_wait_view = 10,
    player_state_shoot_only = 11,
    player_state_inert = 12,
    player_state_none = 13,
};
constexpr u32 player_state_count = 14;

// Rows of typist_type_table.
enum : u32 {
    typist_new_game = 0,
    typist_continue = 1,
    typist_next_stage = 2,
    typist_join_running = 3,
    typist_demo = 4,
    typist_unused = 5,
    typist_inert = 6,
    typist_type_count = 7,
};

constexpr u32 typist_sets_lives = 0x01;
constexpr u32 typist_counts_player = 0x10;
constexpr u32 typist_counts_typist = 0x20;

constexpr s32 continue_countdown_start = 40959;   // digit 9; the digit is the value / 4096
constexpr s32 continue_countdown_step = 45;
constexpr s32 game_over_frames = 120;
constexpr u32 invulnerable_after_hit = 90;
constexpr s32 screen_shake_frames = 48;
constexpr s32 continue_price_points = 150;
constexpr s32 extra_life_points = 150;

struct player_state_row {
    task_update_fn function;   // null: the task does nothing in this state
    u8 out_of_play;
    u8 unread[2];
    u8 no_life_needed;
};

using player_hook_setter = void (*)(task_header* task);

struct typist_type_row {
    u32 flags;
    s16 state;
    u32 invulnerable_frames;
    player_hook_setter hook_setter;
    player_hook_setter avatar_entry;
    task_update_fn update;
};

// The work area of a player task.
struct player_task_work {
    u32 player;
};

extern const player_state_row player_state_table[player_state_count];
extern const typist_type_row typist_type_table[typist_type_count];

extern u32 g_invulnerable_timer[2];
extern s32 g_screen_shake;
extern s32 g_screen_shake_offset;
extern u32 g_two_player_stage;
extern u32 g_player_damaged;
extern u32 g_tally_lesson;          // the tally of a lesson: no stage number, no extra lives
extern s16 g_lesson_result;         // the lesson modes' result word: 1 once the player has no life left
extern actor* g_avatar_table[2];    // the players' avatars; they hold no entry of g_target_table

// Tasks.
void player_tasks_create();
void player_stage_start();
void player_side_task_create();
void game_root_players(task_header* root);
void player_set_state(s32 state, u32 apply, task_header* task);   // a state outside the table: nothing
u32 player_state_out_of_play(s32 state);
u32 player_state_no_life_needed(s32 state);
void player_state4_override(u32 player);
player_record* player_of_task(task_header* task);                  // null for a task without a valid player

// The states, as the table installs them (exposed for the tests and the scenes that drive them).
void player_join(u32 type, task_header* task);                       // a type outside the table: nothing
void player_play_update(task_header* task);
void player_shot_step(task_header* task);
u32 player_try_join(task_header* task, s16 next);
void player_continue_run(task_header* task);

// Hits and lives.
void player_take_hit(s32 player, u32 show, s32 kind);
void player_take_hit_simple(s32 player, u32 show, s32 kind, u32 force, s32 frames);
u32 player_hit_by_point(const f32* point, u32 show, s32 kind);
u32 player_extra_life(u32 player);
void player_random_seed();
void player_screen_shake_step();

// The record's input device bytes.
void player_set_input_device(u32 player, u8 index, u8 kind);
u8 player_input_device_index(u32 player);   // 255: no device
u8 player_input_device_kind(u32 player);
