// Mini game 1, the picture quiz (object type 0x74): a picture grows towards the screen centre
// while word-carrying zombies walk in front of it; either player buzzes in with Enter and types
// the answer (minigame_quiz.h); eight answers are accepted per question. The match is 5, 7 or 9
// questions and ends as soon as one player has more than half of them right. The game's state
// is one record: one game runs at a time. Its drawing is minigame1_screen.cpp.
#pragma once

#include "minigame_quiz.h"
#include "text_glyph_models.h"
#include "wq_types.h"

struct actor;
struct screen_rect;
struct task_header;

constexpr u32 minigame1_places = 9;
constexpr u32 minigame1_text_size = 128;
// Glyph models (text_glyph_models.h): the word targets keep their 127 from 7721; the typed
// answers take 7849 + 32 x player + character, and the question's and the answer's texts a
// ring of 64 after them (7913..7976).
constexpr s32 minigame1_glyph_base = 7849;
constexpr s32 minigame1_text_ring_base = 7913;
constexpr s32 minigame1_text_ring_size = 64;
static_assert(minigame1_text_ring_base + minigame1_text_ring_size <= s32(text_glyph_model_first + text_glyph_model_count),
              "the ring stays among the glyph slots");
constexpr u32 minigame1_unlock_bit = 0x10;

struct minigame1_box {
    f32 x, y;          // offset from the screen centre
    f32 vx, vy;
    f32 angle, speed;
    s32 changes;
    u32 mode;          // 0 bounce, 1 leave, 2 come back
    u8 wrap_x, wrap_y;
};

struct minigame1_state {
    u32 state;                         // 0..8 playing, 9..12 the result pages
    s32 q, count;                      // question number, questions of the match (Q)
    s32 groups[minigame1_places];
    s32 group_count;                   // G
    s32 level;
    s32 time_limit, remaining;
    u32 reference_frame;
    s32 elapsed;
    s32 frame_counter;
    s32 zombies;
    // The computer.
    s32 hunting;                       // frames
    s32 clear_counter;
    // The question.
    char question[minigame1_text_size];
    char answer_text[quiz_answer_max][minigame1_text_size];
    typing_prompt prompts[quiz_answer_max];
    u16 readings[quiz_answer_max][32];
    s32 picture;                       // item of the picture list
    u16 question_glyphs[quiz_glyph_count];
    u16 answer_glyphs[quiz_glyph_count];
    s32 ring;
    minigame1_box box;
    f32 result_fade;
};
extern minigame1_state g_minigame1;

void minigame1_create(task_header* task);
void minigame1_countdown_hook(actor* a);
void minigame1_main_step(task_header* task);
void minigame1_result_step(task_header* task);

// Pieces of the rules the states build on.
void minigame1_pick_groups();                       // 9 places from G groups, different while G >= 9
void minigame1_question_setup();                    // question q from its group
s32 minigame1_question_count(u8 length_byte, s32 previous);   // 5, 7, 9; other bytes keep the previous
u32 minigame1_match_over(s32 q, s32 count, u32 right0, u32 right1);   // after question q was played (q already + 1)
u32 minigame1_boxes_overlap(f32 x1, f32 y1, f32 w1, f32 h1, f32 x2, f32 y2, f32 w2, f32 h2);
void minigame1_make_text_glyphs(const char* text, u16* list, s32 style);

// The screen (minigame1_screen.cpp).
f32 minigame1_picture_scale();                      // the question picture's zoom in this state
struct minigame1_zoom {
    f32 scale;     // the sheet zoom on both axes
    f32 x, y;      // the picture's centre on the screen
};
// The question picture grows from its place on the sheet towards the screen's centre, which it
// reaches at full size: what the picture and its board are drawn with, and where the computer
// looks for zombies standing over it.
minigame1_zoom minigame1_picture_zoom();
void minigame1_box_start();                         // a new direction and speed
void minigame1_box_move(f32 width, f32 height);     // one frame of the box's motion
void minigame1_draw_question_box(actor* a);
u32 minigame1_question_box_rect(screen_rect* out);   // 1 and where the box lies while it is shown (states 4..7)
void minigame1_draw_hud();
void minigame1_draw_question_count();
void minigame1_draw_question_count_of(s32 count, s32 q);   // Q - q questions left
void minigame1_draw_answer_panels();
void minigame1_draw_answer();
void minigame1_draw_result_page1();
void minigame1_draw_result_page2(actor* a);
void minigame1_draw_glyph_row(const u16* list, f32 x, f32 y, u32 count);
// Shared with game 11: the HUD's numbers and the panels, given the game's own values.
struct quiz_hud_view {
    s32 remaining;
    s32 count;           // Q
    u8 computer;         // player 2 is the computer
    s32 limit;           // the answer line's length limit
    s32 blink;           // frame counter for the blinking items
    u32 question_open;   // state 5 (game 1) or 3 (game 11): the idle prompt shows
};
void quiz_draw_hud(const quiz_hud_view& v);
void quiz_draw_answer_panels(const quiz_hud_view& v);
void quiz_draw_result_common(s32 count, f32 alpha);
// The result pages both quiz games end with: the set-up (tally, pictures), page 1 until a key
// after 90 frames, page 2 with the result cue at frame 34 until a key, then back to the hub.
// `state` runs from `first_state` to first_state + 3 (anything else restarts the set-up).
struct quiz_result_pages {
    u32 first_state;
    const u32* picture_groups;
    u32 picture_group_count;
    void (*draw_page1)(actor* a);
    void (*draw_page2)(actor* a, s32 timer);
};
void quiz_result_run(actor* a, u32& state, f32& fade, s32 count, const quiz_result_pages& pages);
// 0 player 1 wins, 1 player 2 wins, 2 a draw; the banner comes in over 17 steps of 2 frames.
void quiz_draw_result_winner(u32 outcome, s32 timer, f32 alpha);
