// The key matcher: judges one typed character at a time against the word a typist is typing.
// Romaji mode tries each key against every accepted spelling of the current kana unit (split
// compounds, doubled consonants, the syllabic n rules, the full-width space) and remembers the
// spelling each typist prefers; kana mode compares each key with the word's JIS kana-key text.
// Keys reach the matcher as the typing layer hands them over: upper-case in romaji mode.
#pragma once

#include "typing_kana_table.h"
#include "wq_types.h"

// A word reading holds at most 31 units before its end; longer readings are cut there. The
// working copy has room for all of them split into two glyphs, and the shown text for all of
// them written in their longest form (a split compound such as SHI + XYA, six letters).
constexpr u32 typing_reading_max_units = 31;
constexpr u32 typing_reading_copy_size = 64;
constexpr u32 typing_text_capacity = 192;
constexpr u32 typing_typed_capacity = 4;          // at most three keys are ever held, and the end
constexpr u32 typing_first_keys_size = 8;         // count byte and up to seven keys
static_assert(2 * typing_reading_max_units + 1 <= typing_reading_copy_size);
static_assert(typing_reading_max_units * 6 + 1 <= typing_text_capacity);

// Key-step result bits; a result with any of 0xE0 is a correct key.
constexpr u8 typing_result_done = 0x80;       // the word is done
constexpr u8 typing_result_complete = 0x40;   // | choice: the unit was completed (kana mode: key accepted)
constexpr u8 typing_result_prefix = 0x20;     // | choice: the keys so far begin that spelling choice
constexpr u8 typing_result_miss = 0x10;
constexpr u8 typing_result_choice_mask = 0x0F;

struct typing_prompt {
    const char* caption;                 // display text, Shift-JIS
    const u16* reading;                  // unit codes ended by 0
    char text[typing_text_capacity];     // romaji (mode 'A') or kana-key characters (mode 'K')
    u8 text_length;
    u8 typed_length;                     // characters of text already typed (when built for a typist)
};

struct typing_context {
    const typing_prompt* prompt;                 // typing_prompt_empty when no word is attached
    u16 reading[typing_reading_copy_size];       // copy of the reading; split compounds stand as two glyphs
    u8 cursor;                                   // index of the current unit in reading
    char typed[typing_typed_capacity];           // romaji mode: keys of the current unit, zero-terminated
    u8 typed_count;
    u8 kana_position;                            // kana mode: index in the prompt text of the next key
    u8 kana_glyphs_done;                         // kana mode: glyphs of the word completed
    u16 spelling_prefs[kana_unit_count];         // preferred choice per unit; for っ 0 means doubling
};

struct typing_weak_key {
    u16 index;   // ASCII code (mode 'A') or glyph code (mode 'K')
    u16 count;
};

// The shared game-state words that the kana-key text reads: in game mode 8, area 5 a one-key
// text reports a length of 2. The framework points these at its words; null reads as 0.
struct typing_game_words {
    const u32* game_mode;
    const u16* area;
};

extern typing_game_words g_typing_game_words;
extern u8 g_typing_input_mode;                       // 'A' romaji (default) or 'K' kana keys
extern u16 g_typing_key_stats[kana_unit_count];      // hesitation and miss counters, shared by all typists
extern typing_context g_typing_contexts[2];          // players 0 and 1
extern const typing_prompt typing_prompt_empty;

// Prompts and contexts. "No word" is a null prompt or typing_prompt_empty.
void typing_prompt_reset(typing_prompt* prompt);                         // copies typing_prompt_empty
void typing_prompt_set_word(typing_prompt* prompt, const char* caption, const u16* reading);   // both needed, else unchanged
void typing_prompt_build(typing_prompt* prompt, const typing_context* context);   // text for the input mode; context may be null
void typing_prompt_build_romaji(typing_prompt* prompt, const typing_context* context);
void typing_prompt_build_kana(typing_prompt* prompt, const typing_context* context);
const char* typing_prompt_text(const typing_prompt* prompt);             // reading to show; mode 'K': hiragana in a
                                                                         // static buffer valid until the next call
u8 typing_kana_glyphs_done(const typing_prompt* prompt, const typing_context* context);   // 0 unless mode 'K' and typing it
void typing_context_init(typing_context* context);                      // zeroes it (preferences too) and the key statistics
void typing_begin_word(typing_context* context, const typing_prompt* prompt);   // null prompt: nothing; typed keys kept
void typing_clear_word(typing_context* context);
u8 typing_set_input_mode(char mode);                                     // 'K' for 'K', else 'A'; stored and returned
u8 typing_input_key(typing_context* context, char key);                  // one key step (key 0: a frame without a key)
u8 typing_match_key_romaji(typing_context* context, char key);           // result bits above; 0 without a word or key
u8 typing_match_key_kana(typing_context* context, char key);

// Spelling preferences.
u16 typing_spelling_pref_get(const typing_context* context, u16 code);   // 0 for a null context or a code above 302
void typing_spelling_pref_set(typing_context* context, u16 code, u16 choice);   // a doubling choice of っ is stored as 0
void typing_spelling_prefs_reset(typing_context* context, bool kunrei);  // mode 'A' only: all 0, kunrei picks SI, TI ...
void typing_spelling_prefs_load(u16* table, const typing_spelling_pair* pairs);   // null pairs zero the 303 entries
void typing_spelling_prefs_copy(typing_context* context, const u16* table);       // 303 entries

// Statistics.
void typing_miss_stats_reset();
void typing_miss_stats_add(u32 index, u32 amount);                       // saturates at 65535; indexes past 302 ignored
const typing_weak_key* typing_top_weak_keys();                           // 5 largest, largest first, {0, 0} when empty;
                                                                         // static, valid until the next call
// Steps shared by the matcher and the prompt builder. `typed` is zero-terminated.
u8 typing_spelling_compare(const u16* position, const char* typed, u32 choice);   // 0 at the end or with no keys,
                                                                         // else miss, prefix | choice or complete | choice
u16 typing_spelling_choose(const typing_context* context, const char* typed, const u16* position);   // choice to show

// First keys.
void typing_unit_first_keys(u16 code, u8* out);                          // out[0] = count, then the keys, upper case;
                                                                         // out holds typing_first_keys_size bytes
u8 typing_units_keys_disjoint(u16 a, u16 b);                             // 1 when a code is 0 or no first key is shared
