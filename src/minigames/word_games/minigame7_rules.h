// Mini game 7's rules without a stage: the heading windows (which slot opens next, when a
// group may open, whether a word lies in a binding window), the level table by the play clock,
// and the ranked result's grade, ranking row and history. minigame7_game.cpp runs them; the
// one-player form of mini game 17 shares the result rules.
#pragma once

#include "wq_types.h"

constexpr u32 minigame7_windows = 5;
constexpr u32 minigame7_glyphs = 64;
constexpr s32 minigame7_group_size = 80;
constexpr s32 minigame7_window_fade = 60;

enum : s32 { minigame7_window_empty, minigame7_window_opening, minigame7_window_shown, minigame7_window_closing };

struct minigame7_window {
    u32 binding;                    // 1 binding, 0 free
    s32 heading;                    // 80 g of its group
    s32 glyphs[minigame7_glyphs];   // model-bank ids of the heading's characters, ended by 0
    s32 state;
    s32 timer;
};

struct minigame7_level {
    u32 start_frame;
    s32 typing_level;
    s32 max_windows;
    f32 free_chance;
    s32 wait_limit;
};
constexpr s32 minigame7_hold_frames = 3600;
constexpr s32 minigame7_linger_frames = 720;

// The last row whose start frame is at most the frame counter (compared unsigned).
const minigame7_level& minigame7_level_of(u32 frame);
// The start-level option (byte 1; 0..3, others clamped) as the frame counter's start.
u32 minigame7_start_frame(u8 option);
// The first empty window in the slot order for m windows (m clamped to 1..5); -1 when none.
s32 minigame7_open_slot(const minigame7_window* w, s32 max_windows);
// 1 when an entry (a zombie's owner value) lies in a binding window that is shown.
u32 minigame7_window_binds(const minigame7_window* w, s32 owner);
// 1 when the owner value belongs to the group whose heading index is given.
u32 minigame7_owner_in_group(s32 heading, s32 owner);
// 1 when another non-empty window than `slot` shows this heading.
u32 minigame7_heading_taken(const minigame7_window* w, s32 slot, s32 heading);

// The ranked result, on a mini game's record of the rankings.
struct rank_record;
constexpr u32 minigame_rank_not_ranked = 6;
// The grade of a score by five thresholds (highest first): the first reached, else 5.
s32 minigame_rank_grade(u32 score, const u32* thresholds);
// Inserts the score when it beats the last row (ties go below the older rows): the row, or 6.
u32 minigame_rank_insert(rank_record& t, u32 score);
// The newest grade at the front of the history, the oldest dropped; plays up to 99.
void minigame_rank_history_push(rank_record& t, s32 grade);
extern const u32 minigame7_grade_thresholds[5];
