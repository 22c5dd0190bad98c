// The records of the typing layer that other modules read and write: word entries, the word
// target that an actor carries (with its word-sequence and shared-word blocks), the grade and
// banner tasks, and the two player records. The matcher's own records (typing_prompt,
// typing_context) are in typing_matcher.h; the actor and the target table in actor_record.h.
//
// Sizes come from sizeof. Nothing here is written to a file as it is, except the stage
// results, which the best-players rows of the save data copy byte for byte.
#pragma once

#include "actor_record.h"
#include "task_tree.h"
#include "typing_matcher.h"
#include "word_entry.h"
#include "wq_types.h"

// ---------------------------------------------------------------------------------------
// Word targets.

constexpr u32 word_glyph_slots = 64;      // glyph ids per caption and per kana reading
constexpr u32 word_copy_text_size = 128;  // bytes of a copied caption, terminator included
constexpr u32 word_copy_reading_size = 64;   // units of a copied reading, terminator included
constexpr u32 word_sequence_max = 16;     // words in a chain
constexpr u32 shared_word_parts = 2;
constexpr u16 word_frames_max = 1800;     // per-player frames on a word stop here

// Flags of a word target.
enum : u32 {
    target_flag_mistyped_p0 = 0x02,
    target_flag_mistyped_p1 = 0x04,
    target_flag_shown = 0x08,           // taken and cleared by the panel list
    target_flag_finished = 0x10,        // waits for its grade; outlives its actor
    target_flag_locked_p0 = 0x20,
    target_flag_locked_p1 = 0x40,
    target_flag_lock_effect = 0x80,
    target_flag_not_typeable = 0x100,
    target_flag_panel = 0x200,
    target_flag_correct_p0 = 0x800,
    target_flag_correct_p1 = 0x1000,
    target_flag_minigame = 0x4000,      // the word was handed out by a mini game
};

// A chain of up to 16 words typed one after the other. The creator provides the block.
struct word_sequence_block {
    s32 countdown;                      // 0 while typed; 270 after the last word, then down per key step
    s32 start;                          // a random multiple of 16 below the word count
    s32 count;
    s32 current;
    u32 marks[word_sequence_max];       // 1 for the marked word
    typing_prompt prompts[word_sequence_max];
    char texts[word_sequence_max][word_copy_text_size];
    u16 readings[word_sequence_max][word_copy_reading_size];
    typing_prompt combined_prompt;
    char combined_text[word_copy_text_size];
    u16 combined_reading[word_copy_reading_size];
};

// A word split into parts typed by different players in turn. Part prompts point into the
// block, so it must not move while a context may be attached: it lives in the word target.
struct shared_word_block {
    s32 count;                          // parts, 1 or 2
    s32 current;
    s32 players[shared_word_parts];     // player of each part: a shuffled 0, 1
    typing_prompt part_prompts[shared_word_parts];
    struct part_copy {
        char caption[word_copy_text_size];    // the whole caption
        u16 reading[word_copy_reading_size];  // the part's reading
    } parts[shared_word_parts];
    typing_prompt whole_prompt;
    char whole_caption[word_copy_text_size];
    u16 whole_reading[word_copy_reading_size];
};

// The child task of an actor that carries a word.
struct word_target {
    task_header task;
    f32 panel_position[3];              // view space
    f32 one;                            // always 1.0
    f32 panel_alpha;                    // the layout draws the panel with it: 0.45, 0.85 in a frame in which
                                        // a locked player typed on it (its size comes from `one`)
    f32 distance_factor;                // 0..1
    u32 flags;
    typing_prompt prompt;
    u16 word_flags;
    u16 word_value;
    u16 frames[2];                      // per player, while locked, at most word_frames_max
    s32 panel_width;                    // in characters
    s32 spare;
    s32 caption_glyphs[word_glyph_slots];   // model-bank slots; negative while pending
    s32 kana_glyphs[word_glyph_slots];
    s32 draw_count;
    word_sequence_block* sequence;      // null, or a chain
    shared_word_block* shared;          // null, or &shared_storage
    shared_word_block shared_storage;
};

// The actor that carries a target (the task's parent), or null. A finished target that outlived
// its actor hangs under the root, which is no actor.
inline actor* target_actor(word_target* target) {
    if (!target || !target->task.parent || target->task.parent == task_get_root()) return nullptr;
    return reinterpret_cast<actor*>(target->task.parent);
}

// ---------------------------------------------------------------------------------------
// Placements of HUD models and word panels, in view space.

struct hud_placement {
    f32 x, y, z;
    f32 scale;
    f32 alpha;
    f32 parameter;                      // the grade marks: the player
    f32 scale_x;                        // factors on the scale
    f32 scale_y;
};

// ---------------------------------------------------------------------------------------
// Grades and banners.

enum : s32 {
    grade_s = 0, grade_a, grade_b, grade_c, grade_d, grade_e,
    grade_none = 6,                     // finished, but no grade bonus
};

enum : u32 {
    grade_kind_lock = 0,                // the lock flash
    grade_kind_word = 3,                // a finished word: grade, points, level, burst
    grade_kind_count = 5,
};

struct grade_result_task {
    task_header task;
    word_target* target;
    f32 position[3];
    s32 frame;
    s32 grade;                          // grade_s .. grade_none
    s32 speed;                          // 10..100
    s32 player;
};

struct hud_banner_task {
    task_header task;
    s32 frame;
    s32 kind;                           // row of the banner table
    u32 labels;                         // 0x2 player 0, 0x4 player 1
    u8 ticket;
    s32 y;                              // 0, or -160 for a high banner
};

// ---------------------------------------------------------------------------------------
// Player records.

constexpr u32 score_kind_count = 7;     // 0 base points, 1..6 the grade bonuses S..E
constexpr u32 story_stage_count = 7;    // stages 0..6 keep results, figures and history
constexpr u32 item_slot_count = 4;

// One story stage of a run. Copied byte for byte into the best-players rows of the save data.
struct player_stage_result {
    u8 result;                          // 1 cleared, 2 the run ended on this stage
    u8 percentile;
    u16 total;
    f32 deviation;
};
static_assert(sizeof(player_stage_result) == 8);

using player_hook_fn = void (*)(task_header* task);

// One stretch of typing as the recorded clone keeps it.
struct typing_figures {
    u32 typing_frames;     // frames from each graded word's first key to its last
    u32 typed_keys;        // the keys of those words after each one's first
    u32 keys;              // keys judged on locked words
    u32 correct_keys;
    u32 reaction_frames;   // frames from a word's appearance to the key that locked it
    u32 reactions;
};

// The situations the clone's opponent types apart, each with the figures of its own: a word
// of category 4 whatever else runs; else, while an event holds the words, a boss duel or
// any other fight.
enum : u32 {
    typing_situation_category4,
    typing_situation_duel,
    typing_situation_fight,
    typing_situation_count,
};

struct player_record {
    s16 index;                          // 0 or 1
    s16 state;                          // row of player_state_table
    u16 continue_used;                  // continued in game modes 1 and 11
    s16 lives;
    s16 lives_shown;
    s16 max_lives;                      // 5; a mini game may raise it for its duration
    f32 aim_x;                          // screen position of the shot
    f32 aim_y;
    u32 shot_request;                   // 1 in the frame in which the player fires
    // A key that missed the locked word: kept until a mode takes it (menu_take_shot_target)
    // or a round starts. The shot request cannot serve: the collision task, which runs ahead
    // of the stage's objects, clears it before any mode's controller looks.
    u8 stray_shot;
    u16 shots;
    u16 prop_shots;                     // the player's defeats: shots that hit a prop or a body part
    u8 device_index;                    // input device; 255 none
    u8 device_kind;
    s32 game_over_timer;
    u32 credits_seen[2];
    u32 credits_extra[2];
    s16 next_state;                     // entered when the stage view is ready
    u32 escaper_count;
    s32 continue_countdown;             // 40959 at the start; the digit is the value / 4096
    u16 hit_flag;
    s16 hit_kind;                       // 0..10, chosen by the attacker
    task_header* task;
    actor* avatar;
    player_hook_fn state_hook;
    player_hook_fn avatar_hook;
    u16 points[score_kind_count];
    u16 awards[score_kind_count];       // [0] counts every award of kinds 1..6
    u16 keys;
    u16 correct_keys;
    u32 score;
    u8 active;                          // 0 not in the run, 1 playing, 2 ended by an expired continue
    u8 word_difficulty;
    u8 weight_plain;                    // course and mini-game play: no extra grade weight
    u32 run_awards;
    u32 hits_taken;
    u32 progress;                       // a counter that modes use for their own counts
    s32 rider_count;                    // game mode 3
    f32 rating;
    u32 quiz_answer;                    // answer state of the quiz mini games
    // From here to item_slots a fresh join zeroes everything.
    u32 typing_time;
    u32 typed_count;
    u32 run_keys;
    u32 run_correct_keys;
    u32 word_timer_start;               // frame at which the current word was locked, 0 none
    u32 word_frames;
    u32 words_timed;
    u32 stage_word_frames;              // the same two for the current stage alone (the recorded clone's
    u32 stage_words_timed;              // reaction); every join but a continue zeroes them
    typing_figures stage_situations[typing_situation_count];   // the stage's figures by situation, zeroed
                                        // with those two
    u32 stage_mark_choices;             // marked targets locked in a special fight while both marks were
    u32 stage_first_mark_choices;       // about, and how many of them carried the first-choice mark
    u16 class_hits;
    u16 words_presented;
    u16 words_finished;
    u16 stray_hits;
    u32 difficulty_base;
    u32 difficulty_weighted;
    player_stage_result stage_results[story_stage_count];
    u32 item_slots[item_slot_count];    // item kinds 17..21 of game mode 1, 0 empty
    u32 flags;                          // bit 0: the avatar is shown
};

extern player_record g_players[2];
