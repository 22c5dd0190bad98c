// Where the stage-clear tally puts its pieces, for one player and for two, the pacing of its
// reveal steps, and what each stage id shows in its heading and on the rescue row. The
// project's own data: shared by the game and the content tools, so that the pictures drawn
// for the data pack fit the places the screen gives them.
//
// Positions are the top-left corners of pictures in 640 x 480 screen units; numbers are
// placed by their right edge, one digit picture (16 units) per digit at scale 1.
#pragma once

#include "tally_pictures.h"
#include "wq_types.h"

constexpr u32 tally_rows = 9;
constexpr u32 tally_first_reveal_steps = 11;    // the stage's marks
constexpr u32 tally_second_reveal_steps = 12;   // the second player's marks
constexpr u32 tally_deviation_reveal_steps = 11;

struct tally_point {
    s16 x, y;
};

struct tally_layout {
    tally_point heading;          // heading picture
    tally_point stage_number;     // right edge and top of the stage number, drawn at scale 2
    s16 label_x;                  // row labels
    s16 row_y;                    // row 1; each next row row_step lower, the award count (labelled) under row 9
    s16 row_step;
    s16 count_right[2];           // the counts of each player column
    s16 points_right[2];          // the points of each player column
    tally_point player_tag[2];    // "1P" and "2P" over the columns (two players only)
    tally_point total_label;
    s16 total_y;
    s16 total_right[2];           // the totals, drawn at scale 2
    tally_point marks[2];         // first mark of each player's strip
    s16 mark_step;
    tally_point percentile_label;
    s16 percentile_right;         // the number; the percent sign follows it
    tally_point deviation_label;
    s16 deviation_right;          // right edge of the tenths digit
    tally_point extra_life[2];    // the extra-life mark of each player
    tally_point win_mark[2];      // the first (player 1's column) and the second (player 0's)
    tally_point key_hint;         // "PUSH ENTER" while the tally waits for a key: where nothing else stands
};

// The headings stand inside the frame of the panel laid behind the rows (menu panel 3, whose
// window starts at y 40 with its frame line in the 8-pixel corner band): at y 48, not over it.
inline constexpr tally_layout tally_layout_one = {
    { 216, 48 }, { 424, 48 }, 96, 96, 28, { 352, 352 }, { 528, 528 }, { { 0, 0 }, { 0, 0 } },
    { 96, 396 }, 396, { 528, 528 }, { { 120, 370 }, { 120, 370 } }, 36,
    { 96, 440 }, 256, { 320, 440 }, 528, { { 544, 404 }, { 544, 404 } }, { { 0, 0 }, { 0, 0 } },
    { 256, 432 },
};

// Two players' rows stand a little closer, so that the extra lives and the win marks under the
// totals stay inside the panel's frame too (the marks stood over its bottom line).
inline constexpr tally_layout tally_layout_two = {
    { 216, 48 }, { 424, 48 }, 32, 92, 26, { 280, 472 }, { 384, 576 }, { { 336, 76 }, { 528, 76 } },
    { 32, 372 }, 372, { 384, 576 }, { { 208, 348 }, { 400, 348 } }, 16,
    { 0, 0 }, 0, { 0, 0 }, 0, { { 320, 412 }, { 512, 412 } }, { { 480, 430 }, { 304, 430 } },
    { 464, 56 },
};

// Frames between reveal steps: the stage's marks and the second player's marks take the first
// eleven and all twelve; the deviation step has its own.
inline constexpr u8 tally_reveal_delays[tally_second_reveal_steps] = { 2, 1, 3, 2, 1, 3, 2, 1, 3, 2, 1, 3 };
inline constexpr u8 tally_deviation_delays[tally_deviation_reveal_steps] = { 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1 };

// Row delays in frames, rows 1..9: the wait before each row appears after the one above it.
inline constexpr s32 tally_row_delays[tally_rows] = { 35, 35, 50, 30, 35, 40, 45, 60, 0 };

// What each stage id 0..16 shows: the story stages 0..6 head the tally "STAGE" with their
// number and count the people rescued on the rescue row; the drill, lesson and side-mode
// stages and the mini-game stage head it "RESULT" and call the same row a bonus, which there
// counts what the mode hands out instead of rescues; the ending and the two attract stages
// never reach a tally but keep a row of their own so that every stage id has one.
struct tally_stage_row {
    u16 heading;          // heading picture
    u8 shows_number;      // the stage number (stage id + 1) follows the heading
    u16 rescue_label;     // the picture of row 2's label
};
constexpr u32 tally_stage_ids = 17;
inline constexpr tally_stage_row tally_stage_table[tally_stage_ids] = {
    { picture_tally_heading_stage, 1, picture_tally_label_rescue },    // 0..6: story stages
    { picture_tally_heading_stage, 1, picture_tally_label_rescue },
    { picture_tally_heading_stage, 1, picture_tally_label_rescue },
    { picture_tally_heading_stage, 1, picture_tally_label_rescue },
    { picture_tally_heading_stage, 1, picture_tally_label_rescue },
    { picture_tally_heading_stage, 1, picture_tally_label_rescue },
    { picture_tally_heading_stage, 1, picture_tally_label_rescue },
    { picture_tally_heading_result, 0, picture_tally_label_bonus },    // 7: drills
    { picture_tally_heading_lesson, 0, picture_tally_label_bonus },    // 8: the tutorial
    { picture_tally_heading_result, 0, picture_tally_label_bonus },    // 9, 10: side modes
    { picture_tally_heading_result, 0, picture_tally_label_bonus },
    { picture_tally_heading_stage, 0, picture_tally_label_rescue },    // 11: stage 0's twin
    { picture_tally_heading_result, 0, picture_tally_label_bonus },    // 12
    { picture_tally_heading_result, 0, picture_tally_label_bonus },    // 13: the ending
    { picture_tally_heading_result, 0, picture_tally_label_bonus },    // 14, 15: attract
    { picture_tally_heading_result, 0, picture_tally_label_bonus },
    { picture_tally_heading_result, 0, picture_tally_label_bonus },    // 16: mini games
};
// A stage id past the table shows the last row's heading without a number.
inline constexpr tally_stage_row tally_stage_row_of(u32 stage) {
    return stage < tally_stage_ids ? tally_stage_table[stage] : tally_stage_table[tally_stage_ids - 1];
}
