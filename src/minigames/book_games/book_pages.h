// The results book's two pages of figures, drawn on its left page with the ranking font and
// widgets (group 481): the statistics of the play (its grade table, words, accuracy, pace and
// weakest keys) and the records (plays and the list's five rows, the name being typed in the
// row the result took). The figures are worked out first, without drawing, so that what a page
// shows can be checked as numbers.
#pragma once

#include "results_book.h"
#include "typing_matcher.h"
#include "wq_types.h"

constexpr u32 book_weak_keys = 5;

// The play's figures as the statistics page takes them.
struct book_play_figures {
    const s32* grade_limits;     // five, by grade row (the row of grade 0 first)
    s32 grade;
    s32 words, typed;            // words reached and words typed
    s32 accuracy;                // percent
    u32 word_frames, words_timed;
    u32 play_frames, correct_keys;
    const typing_weak_key* weak; // five, largest first (typing_top_weak_keys); may be null
    u8 input_mode;               // 'A' romaji, else kana keys
};

// s.cc of a frame count: one digit of seconds (f / 60) and the hundredths of the rest; 9.99 from
// ten seconds on.
struct book_seconds {
    s32 seconds, hundredths;
};
struct book_weak_row {
    s32 share;                   // percent of the five counts, at most 99
    char sjis[3];                // the key's character, two Shift-JIS bytes
};
struct book_statistics {
    s32 grade_limits[5];
    s32 marked_row;              // the reached grade's row, -1 for none
    s32 words, typed;            // at most 9999
    s32 accuracy;                // at most 99
    book_seconds per_word;       // 0.00 without words timed
    book_seconds per_key;        // 0.00 without correct keys
    book_weak_row weak[book_weak_keys];
    u32 weak_count;              // the keys missed at least once
};
book_statistics book_statistics_of(const book_play_figures& play);
book_seconds book_seconds_of(u32 frames);

// How a grade row shows its limit.
enum class book_limit_form : u8 {
    km,                          // two digits and "km"; the row of grade 0 reads "Finish"
    minutes,                     // m:ss of a limit in seconds
    seconds,                     // three digits of seconds; the fifth row has no limit
    points,                      // up to five digits of a score
};
// The grade table alone (five rows by grade, the reached one marked, -1 none), its title at
// (x, y): the statistics page's, and the phrase quiz's review.
void book_pages_draw_grade_table(const s32* limits, s32 marked_row, book_limit_form form, f32 x, f32 y, f32 alpha);
// The phrase quiz's records keep times in frames and show them as m'ss.cc with one minute digit
// (the tens of minutes dropped, as its summary does): a value kind of the book's own, beside the
// ranking widgets' kinds.
constexpr u32 book_value_frames_one_minute = 0x100;
book_time book_record_time_one_minute(s32 frames);   // the frames rounded to hundredths

void book_pages_draw_statistics(const book_statistics& s, book_limit_form form, f32 alpha);
// The records page: the list's plays and rows (values by the ranking widgets' kind or the book's
// own, names as
// chips); while the name is typed it stands in the row the result took, with a pulsing cursor.
void book_pages_draw_records(const results_book& book, u32 value_kind, f32 alpha);

// A label in the menu font's letters at a screen point (shown once the page lies open).
void book_pages_label(const char* text, f32 x, f32 y, f32 alpha);
// The keys missed most (five, largest first; null or empty counts draw nothing), a row each
// from y: the key's character and its share of the five counts in percent, in `share_digits`
// digits (at most 99 with two).
void book_pages_draw_weak_keys(const typing_weak_key* weak, u8 input_mode, s32 share_digits, f32 x, f32 y, f32 alpha);
