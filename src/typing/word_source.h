// Word sources and word choice: which word a word target gets. The stage and the modes name a
// source (a category and an index, or a wanted word value); each target then picks its word
// with rules that keep the words on screen apart by their first key, feed one-key words to
// beginners and training stages, honour the drills' key filter and avoid the last indexes.
// Every word comes through word_count and word_get, which lead to the word deck.
#pragma once

#include "typing_records.h"
#include "wq_types.h"

// Records of one full-width glyph each: Ｆ Ｊ, the digits １..９ and ０, 「 」 ￥ ？ ！ ％, 。 、
// and the small ぁ ぃ ぅ ぇ ぉ ゃ ゅ ょ.
constexpr u32 word_one_key_count = 28;
extern const word_entry word_one_key_records[word_one_key_count];

constexpr u32 word_recent_size = 16;
constexpr u32 word_filter_list_size = 49;   // 48 letters and the terminator

struct word_random_ring {
    s32 entries[word_recent_size];
    s32 position;
};

struct word_key_filter {
    char lists[3][word_filter_list_size];   // 1: a word must hold one of these; 2: none of these; 0 unused
    u8 on;
    s32 walk_position;
    s32 walk_step;                          // 1 or 2
};

// The source (one set for the whole game).
extern s32 g_word_category;        // -1: the value is taken as it is
extern s32 g_word_index;           // -2 pick by rules, -1 pick by the value 100, else a wanted word value
extern s32 g_word_source_kind;     // the word kind targets use by default
extern u8 g_word_source_fixed;     // 1: the actors' own word-kind bits are ignored
extern s32 g_word_value_max;       // clamp of value classes, in tenths of a word value
extern s32 g_word_value_min;
extern s32 g_word_sequence_pos;    // position in a boss word sequence
extern f32 g_word_value_factor;    // word value to value-class units; 0.1 unless the stage start sets it
extern s32 g_word_chapter;         // chapter whose list kind category 11 follows
extern u32 g_shared_word_mode;     // 1 while targets get shared words
extern word_random_ring g_word_recent_a;
extern word_random_ring g_word_recent_b;
extern word_key_filter g_word_key_filter;

// Word lists. Every kind and index leads to the deck: word_get walks it.
s32 word_count(s32 kind);
const word_entry* word_get(s32 kind, s32 index);
s32 word_category_size(s32 category);                  // the game has no category database: 0
const word_entry* word_lookup(s32 category, s32 index);   // null

// Random indexes in [lo, hi) that avoid the last 16 of their ring (16 draws at most). An empty
// range gives lo and draws nothing.
s32 word_random_index_a(s32 lo, s32 hi);
s32 word_random_index_b(s32 lo, s32 hi);
void word_random_rings_reset();

// Value classes 0..19.
void word_set_value_range(s32 max, s32 min);
s32 word_value_class(s32 value, u32 as_is);

// Key filter of the drills.
void word_filter_add_keys(u32 slot, const char* letters);   // slot 0 empties the lists; other slots but 1 and 2: nothing
u32 word_passes_key_filter(const word_entry* word);

// Sources.
void word_source_choose(s32 category, s32 index);
void word_source_set(s32 category, s32 index);
void word_source_refresh();
void word_source_refresh_stage();
void word_source_mode_for_stage();

// Per target.
void target_choose_word(word_target* target);
void target_set_word_for_key(u8 key, word_target* target);   // key: an ASCII character
