// Object type 0x60, the stage title card. At a stage's start it shows the stage's animated
// title and emblem over the dimmed scene for 180 frames (a start press cuts it short after the
// first 20), then raises event flag 248 and ends. Its other faces: in game mode 4 the VS Boss
// intro (hud_stage_intro_run, stage_services.h), in scene 11 a 200-frame picture wipe. While a
// card runs, bit 0x20 of g_stage_flags hides the area scenery.
//
// The card is a plain actor of the spawn commands; it uses the step word, the parameter word
// (a countdown, read signed) and nothing else of the record.
#pragma once

#include "wq_types.h"

struct task_header;

constexpr u32 title_card_done_flag = 248;        // event flag raised when the card or the wipe ends
constexpr u32 title_card_scenery_hidden = 0x20;  // g_stage_flags
constexpr s16 title_card_frames = 180;
constexpr s16 title_card_skip_after = 160;       // a start press counts once the countdown is below it
constexpr u32 title_card_start_keys = 0x80008;   // either player's start in g_pad_pressed
constexpr u32 title_card_model = 6149;           // stage 5's figure behind its title
constexpr s16 title_wipe_frames = 200;

// The stage's title row, by g_stage (stage 6 lays its title out as stage 1 does); null for
// stages 7 and above, which show no title.
struct title_card_row {
    u32 stage;          // the row's own stage: its pictures and group
    f32 x1, y1, x2, y2; // anchors of the upper and lower lines
};
const title_card_row* title_card_row_for(u32 stage);

void stage_title_card_run(task_header* task);
void hud_stage_wipe_run(task_header* task);
