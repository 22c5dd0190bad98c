// What the three versus selection screens share: the controller's creation and its work
// block, one selection-screen frame driven by a mode's table row, the hand-over to the match
// and the way out. Each mode's file (clone_screen.cpp, typist_screen.cpp, chara_screen.cpp)
// fills a versus_screen_def with its pictures and its rules.
#pragma once

#include "task_tree.h"
#include "versus_controller.h"
#include "wq_types.h"

struct actor;

// Menu words (player 0 low half, player 1 high half) and cues of the screens.
constexpr u32 vs_pad_enter = 0x80008;
constexpr u32 vs_pad_confirm = 0xC000C;
constexpr u32 vs_pad_back = 0x20002;
constexpr u32 vs_pad_left = 0x400040;
constexpr u32 vs_pad_right = 0x800080;
constexpr u32 vs_cue_move = 0xA9;
constexpr u32 vs_cue_confirm = 0x121A9;
constexpr u32 vs_cue_back = 0x500A9;
constexpr u32 vs_cue_refused = 0x1316A9;
constexpr u32 vs_cue_music = 0x10000012;

constexpr s32 vs_screen_frames_start = 600;
constexpr s32 vs_screen_frames_details = 840;   // the details panel replaces the model's words
constexpr s32 vs_screen_frames_model = 900;     // the model is drawn until then

// The typist model on the screens.
constexpr s16 vs_model_kind = 57;
constexpr s32 vs_motion_talk = 835, vs_motion_talk_end = 837, vs_motion_nod = 841, vs_motion_nod_end = 842;
constexpr u32 vs_model_group = 196, vs_model_group_b = 197, vs_motion_set = 48;

struct versus_screen_def {
    u16 tile0;                        // first of the 20 backdrop tiles
    u16 title;
    // Keys of the screen's own, run while the carousel rests, before the menu buttons: 1 when
    // the buttons wait this frame (a jump scroll runs). Null: none.
    u32 (*keys)(actor& a, versus_work& w);
    f32 move_slide;                   // slide offset set by Left and Right (0: none)
    const u32* groups;                // picture groups released at the start
    u32 group_count;
    u32 (*carousel_draw)(versus_work& w);   // 1 at rest
    void (*details_draw)(actor& a, versus_work& w);
    u32 (*can_confirm)(const versus_work& w);
    void (*on_confirm)(versus_work& w);     // may be null
    void (*remember)(const versus_work& w);
    task_update_fn match_start;
};

// Creation: the controller's model, its counts and its work block (from the task heap, freed on
// every way the controller ends). Null when the heap has no room; the controller has ended then.
versus_work* vs_controller_create(actor& a, task_update_fn setup, s32 computer, u32 keep_sixth_word);
// The work block of a controller's task; a controller without one leaves the mode (null).
versus_work* vs_work_or_leave(task_header* task);
// Frees the work block (nothing when there is none).
void vs_controller_free(actor& a);
// The pictures, models and motions a screen loads at set-up, loaded at once.
void vs_screen_load(const u32* groups, u32 count, u32 model_group_b);
// One frame of a selection screen. Ends the controller when it leaves the mode.
void vs_select_step(actor& a, versus_work& w, const versus_screen_def& def);
// The host's words while it talks: the screen's intro and the keys, right of the host.
void vs_host_words_draw(u32 intro);
// The details panel's pulsing title and the arrows.
void vs_details_frame();
// The match start every mode shares: the computer takes the players that do not play; their
// typing, avatars, counters. Returns the computer's index (the last one when nobody is free).
s32 vs_match_begin(actor& a, versus_work& w);
// g_opponent_ids with no extra model: selection, computer, 57 + c, 196 + c, model, group.
void vs_opponent_ids_set(const versus_work& w, u32 model, u32 group, s32 extra);
// The match start's tail: both players' typing reset, the word class cleared, the update.
void vs_match_hand_over(actor& a, task_update_fn match_update);
// The model's talk starts again (a move of the selection).
void vs_model_talk(actor& a);
// The typist model beside the cards: it sinks out of view once the details panel shows.
void vs_avatar_draw(actor& a);
// The match's scripted moments (the bars in before the first fight and during the flights
// between areas): the computer's typist stands in its own figure at the picture's right, in
// front of the lens wherever the camera looks, so that the player sees whom the match is
// against. Each mode's match update calls it first.
void vs_match_opponent_draw(actor& controller);
// 1 while the Yes/No question waits for its answer.
u32 vs_question_pending();

// The clone screen's own routines.
void clone_delete_answer(s32 yes);                 // No clears the delete request
void clone_opponent_ids_set(actor& a);
void clone_draw_number(u32 value, f32 x, f32 y, f32 depth, u32 digits, f32 spacing);   // from x, right-aligned
void clone_draw_grade_letter(u32 grade, f32 x, f32 y, f32 depth);
void clone_draw_grade_emblem(u32 grade, f32 x, f32 y, f32 depth);
void clone_draw_stars(u32 samples, f32 x, f32 y, f32 depth);
// The character screen's: the characters the player may choose (from the set-up) and the
// match's frame.
s32 chara_screen_unlocked();
void chara_match_update(task_header* task);

// Shared drawing: a right-aligned number of `digits` cells `spacing` apart, ending at x.
void vs_draw_number(u32 value, f32 x, f32 y, f32 depth, u32 digits, f32 spacing);
