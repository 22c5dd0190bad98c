// The passage of mini game 3 laid out as the pages of a book: at most 16 pages of at most 4
// lines of at most 8 words. Each word shows its caption and under it the reading to type. The
// layout reads markup codes at the start of a word's text, wraps words onto new lines and
// pages, and spaces every line one of three ways (centred, justified to the right margin, or
// as the last line of a paragraph). After every key the reading rows are spaced again, since
// the romaji shown can change while another spelling is typed. Mini game 5 reuses the word
// measuring without the layout. Pure: no drawing, no models.
#pragma once

#include "typing_matcher.h"
#include "word_entry.h"
#include "wq_types.h"

constexpr u32 passage_pages_max = 16;
constexpr u32 passage_lines_max = 4;
constexpr u32 passage_words_max = 8;
constexpr u32 passage_caption_size = 128;
constexpr u32 passage_reading_size = 64;

constexpr f32 passage_caption_char_width = 23.0f;
constexpr f32 passage_kana_char_width = 16.099998f;
constexpr f32 passage_romaji_char_width = 10.349999f;
constexpr f32 passage_trailing_space_gap = 16.1f;
constexpr f32 passage_kana_reading_drop = 23.408f;
constexpr f32 passage_romaji_reading_drop = 27.72f;

// Word flags: the markup codes' flags and the end of a paragraph.
enum : u16 {
    passage_flag_paragraph = 0x01,   // "＾": the word begins a new line
    passage_flag_indent = 0x02,      // "＄": wrapped lines start at the indent reached so far
    passage_flag_centred = 0x04,     // "％Ｃ"
    passage_flag_page = 0x08,        // "％Ｐ": the word begins a new page
    passage_flag_paragraph_end = 0x10,
};

struct passage_word {
    s32 index;                                   // the word's entry in its passage; -1 an empty slot
    u16 flags;
    typing_prompt prompt;                        // points at caption and reading below
    char caption[passage_caption_size];          // without markup and trailing spaces
    u16 reading[passage_reading_size];           // unit codes ended by 0
    u16 caption_models[64];                      // model-bank ids, 0-terminated (the game fills them)
    u16 reading_models[64];
    s32 caption_chars;
    s32 reading_chars;
    f32 caption_width;
    f32 reading_width;
    f32 caption_spacing;
    f32 reading_spacing;
    f32 caption_x;
    f32 reading_x;
    f32 caption_y;
    f32 reading_y;
    f32 trailing_gap;
};

struct passage_page {
    s32 line_count;                              // 0..4
    s32 word_counts[passage_lines_max];          // 0..8
    passage_word words[passage_lines_max][passage_words_max];
};

// The text area in screen units (whole numbers).
struct passage_area {
    s32 left;
    s32 top;
    s32 line_width;
    s32 line_pitch;
};

struct passage_layout {
    passage_page pages[passage_pages_max];
    s32 page_count;                              // 0..16
    passage_area area;
};

// The text area from the corner items of the game's text sheet: item 0 top-left, item 39
// bottom-right (centres and sizes).
passage_area passage_area_from_corners(s32 x0, s32 y0, s32 w0, s32 h0, s32 x39, s32 y39, s32 w39, s32 h39);

// The passage's entries in order: null ends the passage.
using passage_entry_fn = const word_entry* (*)(s32 index);

// Lays the whole passage out (the previous layout is cleared). Prompts are built for the
// context (may be null). Returns the page count.
s32 passage_layout_build(passage_layout& layout, const passage_area& area, passage_entry_fn entry, s32 entry_limit,
                         const typing_context* context);

// Line spacers; rows 1 spaces the caption and reading rows, 0 the reading row only. A page,
// line or row that does not exist is left alone.
void passage_space_centred(passage_layout& layout, s32 page, s32 line, s32 rows);
void passage_space_justified(passage_layout& layout, s32 page, s32 line, s32 rows);
void passage_space_paragraph_end(passage_layout& layout, s32 page, s32 line, s32 rows);

// After a key: rebuilds the prompts of the current word to the end of the page, measures their
// readings again and spaces the reading rows of the current and later lines.
void minigame3_respace_readings(passage_layout& layout, s32 page, s32 line, s32 word, const typing_context* context);

// Measuring a word for the input mode: caption characters (a two-byte character counts one) and
// the characters of the reading shown (hiragana in kana-key mode, letters in romaji mode).
s32 passage_caption_chars(const char* caption);
s32 passage_reading_chars(const typing_prompt& prompt);
f32 passage_reading_char_width();
