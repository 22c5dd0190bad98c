// The quiz tables' file, "quiz.bin" in SYS.HAB: the words that the quiz and theme games read by
// index (a question and its accepted answers, card pieces, groups, themes, meanings) and the
// small value tables beside them (which picture a question shows). Written by the data pack's
// generator (tools/content/quiz_table_writer.h), read by quiz_tables.cpp; both take the layout
// from here.
//
// Layout: the header, then table_count directory entries, then the tables' records at the
// offsets the entries give. Every number is little-endian.
#pragma once

#include <cstddef>

#include "wq_types.h"

inline constexpr char quiz_file_name[] = "quiz.bin";
inline constexpr u32 quiz_file_magic = 0x4C425A51;   // "QZBL"
inline constexpr u32 quiz_file_version = 1;
inline constexpr u32 quiz_table_limit = 64;
inline constexpr u32 quiz_record_text_size = 96;     // display text and its end
inline constexpr u32 quiz_record_reading_size = 32;  // kana-unit codes and the ending 0

// Tables by id. Ids are fixed: a reader asks for a table by id, never by position.
enum : u32 {
    quiz_table_picture_words = 1,    // game 1: groups of nine, the question then its eight answers
    quiz_table_picture_index = 2,    // game 1: the picture item of each group (values)
    quiz_table_cards_1 = 11,         // game 11: one piece per answer (N = 1)
    quiz_table_cards_2 = 12,         // blocks of 4 pieces (N = 2); a piece "？..." is a blank card
    quiz_table_cards_3 = 13,         // blocks of 9
    quiz_table_cards_4 = 14,         // blocks of 16
};

enum : u32 {
    quiz_kind_words = 0,    // quiz_word_record
    quiz_kind_values = 1,   // u16
};

struct quiz_file_header {
    u32 magic;
    u32 version;
    u32 table_count;
    u32 reserved;
};
static_assert(sizeof(quiz_file_header) == 16);

struct quiz_table_entry {
    u32 id;
    u32 kind;
    u32 count;      // records
    u32 offset;     // from the start of the file
};
static_assert(sizeof(quiz_table_entry) == 16);

struct quiz_word_record {
    u16 value;                                   // typing weight
    u16 flags;
    char text[quiz_record_text_size];            // Shift-JIS, ended by 0 within the field
    u16 reading[quiz_record_reading_size];       // ended by 0 within the field
};
static_assert(offsetof(quiz_word_record, text) == 4);
static_assert(offsetof(quiz_word_record, reading) == 100);
static_assert(sizeof(quiz_word_record) == 164);

inline constexpr u32 quiz_record_size(u32 kind) {
    return kind == quiz_kind_words ? u32(sizeof(quiz_word_record)) : kind == quiz_kind_values ? 2u : 0u;
}
