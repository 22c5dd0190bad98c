// The mode select (scene 4): a drum of eight 3D entries turned with Up and Down, three of
// which open a strip of six picture slots moved with Left and Right. Confirming an entry
// opens its strip, prepares a game (mode and credits) that the players' join logic starts
// with the same press, requests another scene, quits, or, for a mode whose stages are not
// built yet, shows a "not yet" panel. Three minutes without a press fall back to the title.
//
// The scene (menu_mode_select.cpp), the drum (menu_mode_drum.cpp), the strips
// (menu_mode_strip.cpp) and the confirm (menu_mode_confirm.cpp) share the state below.
#pragma once

#include "menu_mode_lists.h"
#include "wq_types.h"

struct task_header;

// Scene states.
enum : u32 {
    menu_mode_state_setup = 0,
    menu_mode_state_drum = 1,
    menu_mode_state_strip = 2,
};

constexpr u32 menu_mode_idle_limit = 10800;   // three minutes of frames
constexpr u32 menu_mode_strip_slots = 6;
constexpr u32 menu_mode_latch_frames = 60;
constexpr u32 menu_mode_strip_steps = 10;

// Strip motion.
enum : s8 {
    menu_strip_rest = 0,
    menu_strip_right = 1,
    menu_strip_left = 2,
};

// Pad bits, player 0 low, player 1 high.
constexpr u32 menu_pad_up = 0x100010, menu_pad_down = 0x200020, menu_pad_confirm = 0xC000C, menu_pad_back = 0x20002,
              menu_pad_left = 0x400040, menu_pad_right = 0x800080, menu_pad_enter = 0x80008;

// Cues.
constexpr u32 menu_cue_turn = 0x3E16A9, menu_cue_slide = 0xA9, menu_cue_confirm = 0x121A9, menu_cue_refuse = 0x1316A9,
              menu_cue_back = 0x500A9;

struct menu_mode_strip_record {
    u32 entries;
    u16 title, caption_base, label_base, explanation_base;
};

struct menu_mode_slot {
    f32 x;
    f32 tint;
    u32 item;
};

struct menu_mode_work {
    u32 ring_angle;      // angle16 of the drum
    u8 steps;            // drum: frames left of a move; strip: frames of the slide so far
    s8 motion;           // drum 1 / -1; strip menu_strip_*
    u8 previous;         // the cursor before the last move
    menu_list* list;
    u32 idle;            // frames without a press on the drum
    s32 target;          // a letter's target position, -1 none
    s32 target_direction;
    u32 latch_count;     // strip: frames Left or Right has been pressed in a row
    s8 latch;            // strip: menu_strip_right or _left while auto-moving
    u8 panel_open;       // the "not yet" panel is up
    u16 panel_code;
};

extern s16 g_menu_mode_cursor;        // the drum position, or strip slot 0..5
extern s16 g_menu_mode_main_cursor;   // the drum position while a strip is open
extern const menu_mode_strip_record* g_menu_mode_pictures;
extern u16 g_mode_select_last_code;   // the last entry acted on; 0 after the title and a system reset
extern s16 g_menu_mode_entered;       // 0xABCD once the mode select has been entered
extern u16 g_menu_start_armed;        // a play entry was confirmed this frame: the join may take a credit
extern s16 g_start_player;            // the player whose confirm started the game
extern task_header* g_menu_mode_root;
extern f32 g_menu_mode_ring_scale[menu_list_capacity];
extern f32 g_menu_mode_ring_tint[menu_list_capacity];
extern menu_mode_slot g_menu_mode_slots[menu_mode_strip_slots];

menu_mode_work* menu_mode_task_work();   // the running menu's work; null outside the scene

// Scene.
void menu_mode_select_setup();
void menu_mode_root_setup(task_header* root);
void menu_mode_create();
void menu_mode_list_enter(menu_mode_work& w);
void menu_mode_update(task_header* task);

// Drum.
void menu_mode_drum_step(menu_mode_work& w);
void menu_mode_drum_draw(const menu_mode_work& w);
void menu_mode_letter_jump(menu_mode_work& w);
void menu_mode_draw_ring_backdrop();

// Strip.
const menu_mode_strip_record& menu_mode_strip_record_of(u32 list);
void menu_mode_sub_layout(menu_mode_work& w);
void menu_mode_sub_step(menu_mode_work& w);
void menu_mode_sub_draw(menu_mode_work& w);
void menu_mode_sub_draw_screen(menu_mode_work& w);   // backdrop, strip and explanation
void menu_mode_sub_draw_backdrop();

// Confirm.
void menu_mode_confirm(menu_mode_work& w);
void menu_mode_start_code(menu_mode_work& w, u32 code);
void menu_mode_panel_step(menu_mode_work& w);   // the "not yet" panel: drawn, closed by confirm or back

// The drum's picture and model groups. The splash requests them while its picture shows and
// marks them preloaded; the scene change and the drum's set-up then keep them instead of
// releasing and loading them again over a black screen.
extern u8 g_menu_mode_preloaded;
void menu_mode_request_groups();     // queued, not waited for
u32 menu_mode_groups_loaded();       // 1 when every one of them is loaded
