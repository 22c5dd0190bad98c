// The word panels of a frame: the word targets queue their panels as they run, and the stage
// HUD lays them out once: kept on screen, pushed apart where they overlap, drawn nearest first
// with depths that let a nearer panel cover a farther one. The clamp serves single HUD items too.
#pragma once

#include "screen_rect.h"
#include "typing_records.h"
#include "wq_types.h"

constexpr u32 panel_queue_size = 16;           // one per word-target slot
constexpr f32 panel_screen_half_width = 270;   // pixels from the screen centre
constexpr f32 panel_screen_half_height = 150;
constexpr f32 panel_near_depth = -10;          // nearer panels are drawn on this plane

struct panel_queue {
    word_target* entries[panel_queue_size];
    u8 count;
};
extern panel_queue g_panel_queue;

u32 target_is_word_actor(const task_header* task);   // 1: an actor carrying a word-target child
void target_panel_list_add(actor* a);                 // queues the actor's panel when it asked to be shown
u32 target_panel_count();                             // panels queued this frame
void panel_layout_and_draw();                         // lays out and draws the queue, then empties it
// Keeps a placement of a panel `width` characters wide on screen at a readable size.
void hud_panel_clamp_to_screen(hud_placement* placement, s32 width);
void panel_near_clip(hud_placement* placement);

// Where a panel's frame lies on the screen as the frame drawer will place it: 1, or 0 for a
// panel at or behind the eye.
u32 panel_screen_rect(const word_target* target, screen_rect* out);
// The placement a panel of the last layout was drawn from (kept on screen and off the HUD): 1, or
// 0 for a target the last layout did not draw. Readers that report where a word lies use it: the
// panel's own point follows its enemy again before the next layout.
u32 panel_drawn_placement(const word_target* target, hud_placement* out);
// Where the frames of the last layout's panels lie on the screen: their count, the rectangles in
// *out (kept until the next layout). A paused game shows that frame again: its panel keeps clear.
u32 panel_last_drawn_rects(const screen_rect** out);
// Called with each panel the layout draws and where it lies; tests watch the layout with it.
using panel_layout_observer = void (*)(const word_target& target, const screen_rect& rect);
void panel_layout_set_observer(panel_layout_observer observer);
