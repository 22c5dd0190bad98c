// The two ranking scenes. Scene 17 offers a menu of ranking categories and shows the chosen
// one as a book of turning pages (rank_scene.cpp, rank_menu.cpp, rank_page_book.cpp, the
// drawers in rank_page_drawers.cpp and rank_record_pages.cpp). Scene 8 shows one score table
// on its own after a score entered it, page by page without input (rank_scene8.cpp). Both
// start from `rank_screen_entry` (frontend_services.h).
#pragma once

#include "wq_types.h"

struct task_header;

// Categories of the menu; a page's scene state is its category + 2.
enum : u32 {
    rank_category_arcade = 0,
    rank_category_standard,
    rank_category_players,
    rank_category_chapters,
    rank_category_vsboss,
    rank_category_drills,
    rank_category_courses,
    rank_category_beginner,
    rank_category_minigames,
    rank_category_count,
};
constexpr u32 rank_first_page_state = 2;
constexpr u32 rank_last_page_state = rank_first_page_state + rank_category_count - 1;   // 10
constexpr u32 rank_entry_menu = 1;   // rank_screen_entry: open on the menu

const char* rank_category_name(u32 category);   // null past the categories
// Whether the menu offers the category: VS Boss needs progress flag 0x40 and a chapter bit
// 0..9; Expert Drill progress flag 0x200; the others always.
u32 rank_category_offered(u32 category);

// The menu: the offered categories in order and the cursor 0..count (count: the exit line).
struct rank_menu_state {
    u8 offered[rank_category_count];
    u32 count;
    u32 cursor;
};
extern rank_menu_state g_rank_menu;
void rank_menu_build();      // the offered list from the user data; the cursor back on line 0
void rank_menu_step();       // draws the menu and takes its keys (state 1)
// Behind the menu and the pages: group 415's tiles (nothing while it is not loaded) and a window.
void rank_screen_backdrop();
// The window alone: the score table after a game shows no tiles (its scene loads no group 415).
void rank_screen_window();

// Scene 17.
void rank_scene_setup();     // state 0: reset, pictures, lists, music; then the menu or a page

// The page book of a page state 2..10 at g_rank_page: 1 once the book has closed and the
// state's pictures are released, else 0. Any other state answers 1 at once.
s32 rank_page_step(s32 state);
void rank_page_set_view();   // the shown camera's view and the scene lights, for the page models
constexpr s32 rank_page_frames = 60;        // an opening, a turn or a closing
constexpr s32 rank_turn_row_frame = 30;     // where a turn moves the rows by 2

// The page drawers: (position of the book, first row, flags: 0x800 while turning back).
// Each answers 0 when its category has nothing to show (no listed chapter or mini game),
// and the book then closes at once.
u32 rank_page_draw_for_state(u32 state, f32 position, s32 first_row, s32 flags);
u32 rank_page_draw_players(f32 position, s32 first_row, s32 flags);
u32 rank_page_draw_chapters(f32 position, s32 first_row, s32 flags);
u32 rank_page_draw_vsboss(f32 position, s32 first_row, s32 flags);
u32 rank_page_draw_drills(f32 position, s32 first_row, s32 flags);
u32 rank_page_draw_courses(f32 position, s32 first_row, s32 flags);
u32 rank_page_draw_minigames(f32 position, s32 first_row, s32 flags);

// The value kinds of the record pages (values are taken AND 0x8FFFFFFF first).
enum : u32 {
    rank_value_count_points = 0,   // 0, 1: three digits and the unit mark 22 - kind
    rank_value_count_words = 1,
    rank_value_time_frames = 2,    // m'ss.cc from frames
    rank_value_number = 3,         // up to 5 digits, at most 99999
    rank_value_centiseconds = 4,   // a positive time in hundredths; 0 or less a score in thousandths
    rank_value_time_frames_h = 5,  // frames as hundredths, shown like kind 4's times
    rank_value_kinds,
};
inline constexpr u8 rank_drill_value_kinds[13] = { 2, 3, 0, 0, 2, 3, 1, 0, 2, 1, 0, 0, 2 };
inline constexpr u8 rank_course_value_kinds[3] = { 0, 0, 1 };
constexpr u32 rank_drills_shown = 13;   // drill record 13 has no page

// A score-table page that settles traces its two rows once per page load:
// "rank page: table T row R: NAME SCORE" (NAME in the row's Shift-JIS; "-" for an unwritten row).
void rank_trace_table_page(u32 variant, s32 first_row);
void rank_trace_forget();   // the next settled page traces again

// Scene 8.
extern u32 g_rank_scene8_end;   // set by the page task when the table has closed
void rank_scene8_init();
void rank_scene8_setup(task_header* root);
task_header* rank_scene8_task_create();
void rank_scene8_run();
// The page task's work area.
struct rank_scene8_work {
    u32 variant;      // score table 0, 1, 2 for entries 2, 3, 9
    s32 frame;        // of the running open, turn or close
    s32 hold;         // frames the shown page stays
    s32 page;         // 0 opening, 1..3 turns, 4 closing, 5 closed, 6 done
    s32 first_row;
};
void rank_scene8_task(task_header* task);
constexpr s32 rank_scene8_hold_frames = 240;
