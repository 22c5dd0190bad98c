// The drills' tables and per-area play rules without a screen: which area plays each drill, its
// pictures and goals, the play counts kept per area, the ring of the drill menu, and for each
// drill area the typing level its counts give, the HUD values it shows and when its play ends.
// The drill object (drill_mode.cpp) draws and steps them; the tests drive them directly.
#pragma once

#include "wq_types.h"

constexpr u32 drill_stage = 7;
constexpr u32 drill_ids = 14;                  // 0..12 drills, 13 the rankings entry
constexpr s32 drill_rankings_id = 13;
constexpr u32 drill_ring_positions = 10;
constexpr s32 drill_timer_cap = 215999;
constexpr s32 drill_count_cap = 999;
constexpr u32 drill_play_count_cap = 255;

// User data of the mode.
constexpr u32 user_data_drill_levels = 0x0F;          // 14 bytes by drill id
constexpr u32 user_data_drill_play_counts = 0x3A2F;   // 13 bytes by drill area

struct drill_row {
    u16 area;
    u16 icon;             // the ring's icon picture
    u16 caption;          // the ring's caption picture and its place
    s16 caption_x, caption_y;
    u8 icon_index;        // the icon's place in the icon group
};
extern const drill_row drill_rows[drill_ids];

// The goals of grades 0..4 shown on a drill's intro panel: the grading thresholds (frames shown
// in seconds), how each reads (0 and 2 at most, 1 at least, 3 or more no value) and its unit.
struct drill_goal_row {
    s16 goals[5];
    u8 kinds[5];
    u8 unit;              // 0, 1, 2 a unit picture, 3 none
};
extern const drill_goal_row drill_goal_rows[drill_ids - 1];

// The drill ids the ring offers, position by position.
extern const u8 drill_ring_ids[drill_ring_positions];

s32 drill_id_of_area(u32 area);                  // -1 for an area that plays no drill
s32 drill_play_count_offset(u32 area);           // the area's play-count byte in the user data, -1 none
u8 drill_level_of(const u8* levels, s32 drill);  // 0..4, a stored 5 read as 4; 0 outside the table

// What the play of a drill area has counted so far.
struct drill_counts {
    s32 timer;            // frames of play
    s32 d;                // the active player's defeats
    u16 awards[4];
    u32 progress;         // the player's progress word
    u32 hit;              // the player was hit this play
    u32 lives;            // the player's lives (area 15 ends on a life item: 2)
    s32 outcome;          // g_round_outcome
    u32 shot_taken;       // a shot took a target this frame (area 13)
};

// The typing level by the area's counted value; -1 leaves the level as it is.
s16 drill_typing_level(u32 area, const drill_counts& c);
// 1 when the area's rule ends the play this frame.
u32 drill_play_ends(u32 area, const drill_counts& c);

// Up to two HUD values of the area: {kind, value} with kind -1 for none.
struct drill_hud_value {
    s32 kind;
    s32 value;
};
struct drill_hud {
    drill_hud_value v[2];
};
drill_hud drill_hud_of(u32 area, const drill_counts& c);

// Area 25's penalty: 5 seconds a hit, given to the timer 60 frames every third frame.
constexpr s32 drill_penalty_seconds = 5;
// The seconds a remaining-time value shows, (frames + 59) / 60.
s32 drill_seconds_left(s32 frames);
