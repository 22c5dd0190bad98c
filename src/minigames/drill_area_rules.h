// The drill areas' rules beside their counts (drill_tables.h): what areas 1, 3, 21 and 23 do to
// the script, the word choice and the progress word while they play, and what area 13 does to
// its zombies after the play. Each rule is a function of the values it reads, so that the tests
// drive it with a table; drill_area_rules_step reads those values from the stage and applies
// the result.
#pragma once

#include "wq_types.h"

struct actor;
struct player_record;

// The defeats a drill counts. The prop-shot count takes one for every shot that strikes a body
// part, and every correct key is such a shot, so a word of six letters would count six: the
// drills whose zombies fall to one word each (areas 1 and 23) count the words finished instead,
// the first award counter.
s32 drill_defeats(u32 area, const player_record& r);

constexpr u32 drill_opcode_wait_path = 65;
constexpr u32 drill_opcode_wait_frames = 66;

// The command the script sits at: its opcode and first operand (0, 0 when it does not resolve).
struct drill_script_wait {
    u32 opcode;
    u32 operand;
};

// Area 1. Waits on the path frames 279 and 419 are skipped once d is 160 or more; at 291 and 431
// the side zombies (kinds 19 and 20) step apart by the offset; a wait of 255 frames holds while
// any enemy attacks and is cut to 60 otherwise.
struct drill_area1_effect {
    u32 skip;         // the script pointer moves 6 words on
    s32 shift;        // kind 19 moves +shift along x, kind 20 -shift; 0 none
    s32 wait_timer;   // the frame-wait counter to keep
};
drill_area1_effect drill_area1_rule(drill_script_wait w, s32 path_frame, s32 d, s32 wait_timer, u32 attackers);

// Area 3: the progress word follows the words, then the enemies that fall, in four phases.
struct drill_area3_state {
    s32 phase;        // 0..3
    s32 enemies;      // the enemy count remembered
};
u32 drill_area3_progress(drill_area3_state& s, u32 progress, u32 words, u32 enemies);

// Area 21's word value by the count s, and area 23's by the first award counter.
s32 drill_area21_source(u32 s);
s32 drill_area23_source(u32 words);

// Area 23's progress word: one for a frame in which a defeat came and no word is held.
u32 drill_area23_progress(u32 progress, s32 defeats_before, s32 defeats, bool word_held);

// The rules of the area for this frame (areas 1, 3, 21 and 23; others untouched).
void drill_area_rules_step(u32 area);
// Area 13 after its play: while the camera path frame is below 91 every word goes and the
// stooped zombies (kind 6) that stand close (state 2) turn to the player and strike (state 3).
void drill_area13_after_step();
