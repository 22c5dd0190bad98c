// Score formulas. Player indexes other than 0 and 1 book nothing and read as 0; 16-bit counts
// stop at their largest value rather than wrapping back to small ones.
#include "typing_score.h"

#include "actor_services.h"
#include "clone_typist.h"
#include "framework_services.h"
#include "game_state.h"
#include "minigame_services.h"
#include "stage_services.h"
#include "typing_grade.h"
#include "word_source.h"

#include <cstring>

namespace {

// Indexed by kind - 1. The seventh entry belongs to a word without a grade bonus: it adds nothing
// here, but one point in the table below.
const u16 grade_bonus[7] = { 45, 35, 20, 15, 10, 5, 0 };            // kinds 1..7
const u16 grade_bonus_minigame17[7] = { 190, 90, 65, 40, 20, 15, 1 };
const u8 difficulty_percent[5] = { 60, 80, 100, 110, 120 };

struct difficulty_char {
    char c;
    u8 weight;
};
// Letters stand here in upper case only, because score_word_difficulty folds the text to upper
// case before it searches. Digits are weighed there and need no entry.
const difficulty_char score_difficulty_chars[16] = {
    { '\\', 2 }, { '.', 2 }, { ',', 2 }, { '?', 3 }, { '!', 3 }, { '_', 3 }, { '%', 3 }, { '[', 2 },
    { ']', 2 }, { '\'', 3 }, { 'Q', 1 }, { 'W', 1 }, { 'P', 1 }, { 'Z', 1 }, { 'X', 1 }, { 'V', 1 },
};

player_record* record_of(u32 player) { return player < 2 ? &g_players[player] : nullptr; }

void add_saturating(u16& counter, u32 amount) {
    const u32 sum = u32(counter) + amount;
    counter = sum > 0xFFFF ? 0xFFFF : u16(sum);
}

// Low byte first, read one byte at a time so that a row may start at any address.
u16 read_u16(const u8* p) { return u16(p[0] | (p[1] << 8)); }

// ~amount is the largest value that can still take the amount, so the test comes before the
// addition; a 32-bit sum could not show its own overflow afterwards.
void add_saturating(u32& counter, u32 amount) { counter = counter > ~amount ? ~0u : counter + amount; }

} // namespace

// Upper bounds are inclusive: 20 gives 10 points, 21 gives 12, and everything above 150 gives 35.
u32 score_word_base_points(u32 value) {
    if (value <= 20) return 10;
    if (value <= 30) return 12;
    if (value <= 50) return 15;
    if (value <= 70) return 17;
    if (value <= 100) return 20;
    if (value <= 120) return 25;
    if (value <= 150) return 30;
    return 35;
}

// Books points, negative for a penalty, under one kind and moves the score by the same amount.
// While the mini game takes the score, the player record stays untouched.
void score_add(u32 player, s32 points, u32 kind) {
    player_record* r = record_of(player);
    if (!r) return;
    if (minigame17_takes_score()) {
        const s32 held = minigame17_score_get(player);
        // The held score stops at zero: with 20 held, -30 becomes -20. With nothing held or a
        // negative score, the penalty becomes 0.
        if (points < 0 && points < -held) points = held > 0 ? -held : 0;
        if (kind > 0) minigame17_hit_count_add(player);
        minigame17_score_set(player, held + points);
        return;
    }
    // Kind 7 of score_add_word lands here with a bonus of 0, so it changes no points and counts no
    // award.
    if (kind >= score_kind_count) kind = 0;
    // A penalty takes at most what the kind holds, so the score never falls below the kinds' sum.
    s32 booked = points < -0xFFFF ? -0xFFFF : points;
    // The lower clamp above keeps this negation from overflowing. With 10 points held, a booking
    // of -25 becomes -10.
    if (booked < 0 && -booked > s32(r->points[kind])) booked = -s32(r->points[kind]);
    // Cut to the room left, so that the kind and the score grow alike: at 65530, a booking of 10
    // becomes 5.
    if (booked > 0 && u32(r->points[kind]) + u32(booked) > 0xFFFF) booked = 0xFFFF - r->points[kind];
    r->points[kind] = u16(s32(r->points[kind]) + booked);
    if (kind >= 1) {
        add_saturating(r->awards[kind], 1);
        add_saturating(r->awards[0], 1);
    }
    // Widened to a signed 64-bit sum so that a negative booking subtracts from the unsigned score.
    r->score = u32(s64(r->score) + booked);
}

// Books base points and grade bonus separately, since only the base is scaled by difficulty later.
// A value of 60 with kind 1 books 17 under kind 0 and 45 under kind 1. Kind 0 brings the base
// points alone.
void score_add_word(u32 player, u32 value, u32 kind) {
    score_add(player, s32(score_word_base_points(value)), 0);
    if (kind < 1 || kind > 7) return;
    const u16* bonus = minigame17_uses_bonus_table() ? grade_bonus_minigame17 : grade_bonus;
    score_add(player, bonus[kind - 1], kind);
}

// In the order the clone's opponent asks (clone_typist_params.cpp): category 4 first, then
// the fight in progress, a duel apart from the others.
typing_figures* score_situation_figures(u32 player) {
    player_record* r = record_of(player);
    if (!r) return nullptr;
    if (g_word_category == 4) return &r->stage_situations[typing_situation_category4];
    // Outside an event there is no situation to book under; callers must expect null and then skip
    // the figures.
    if (g_event_value == 0) return nullptr;
    return &r->stage_situations[g_boss_duel_flag ? typing_situation_duel : typing_situation_fight];
}

void score_count_key(u32 player) {
    if (player_record* r = record_of(player)) add_saturating(r->keys, 1);
    if (typing_figures* f = score_situation_figures(player)) add_saturating(f->keys, 1);
}

void score_count_correct_key(u32 player) {
    if (player_record* r = record_of(player)) add_saturating(r->correct_keys, 1);
    if (typing_figures* f = score_situation_figures(player)) add_saturating(f->correct_keys, 1);
}

void score_count_word_typed(u32 player, u32 frames, u32 keys) {
    if (typing_figures* f = score_situation_figures(player)) {
        add_saturating(f->typing_frames, frames);
        add_saturating(f->typed_keys, keys);
    }
}

// The opponent takes the first-choice mark in a special fight with this share of chances
// when a second-choice mark is about too (otherwise it has no choice to make): the player's
// share is counted in the same moments.
void score_count_lock(u32 player, u32 word_class) {
    player_record* r = record_of(player);
    if (!r || !(word_class & (typist_mark_first_choice | typist_mark_second_choice))) return;
    // A lock counts only when there was a choice. Two first-choice locks out of three counted ones
    // leave 2 and 3 in the counters, a share of two thirds.
    if (!clone_ai_in_duel() || !clone_ai_second_mark_exists()) return;
    add_saturating(r->stage_mark_choices, 1);
    if (word_class & typist_mark_first_choice) add_saturating(r->stage_first_mark_choices, 1);
}

s32 score_accuracy(u32 player) {
    const player_record* r = record_of(player);
    if (!r || r->keys == 0) return 0;
    // The division rounds down, so 199 correct of 200 reads as 99, not 100. The product of a
    // 16-bit count and 100 fits in 32 bits.
    return s32(u32(r->correct_keys) * 100 / r->keys);
}

s32 score_accuracy_bonus(u32 player) {
    if (g_game_mode == 9 || g_game_mode == 10) return 0;
    const s32 a = score_accuracy(player);
    if (a <= 80) return 0;
    if (a <= 85) return 100;
    if (a <= 90) return 200;
    if (a <= 93) return 300;
    if (a <= 95) return 400;
    if (a <= 97) return 600;
    if (a <= 99) return 800;
    return 1200;
}

s32 score_points_of_kind(u32 player, u32 kind) {
    const player_record* r = record_of(player);
    if (!r || kind >= score_kind_count) return 0;
    if (kind > 0) return r->points[kind];
    const u8 difficulty = g_user_data[user_data_difficulty];
    const u32 percent = difficulty < 5 ? difficulty_percent[difficulty] : 100;
    // The scaling happens on reading; the record keeps the raw points. 150 points at difficulty 1
    // read as 120, so the stage total can differ from the score field.
    return s32(u32(r->points[0]) * percent / 100);
}

s32 score_stage_total(u32 player) {
    if (player > 1) return 0;
    s32 total = score_points_of_kind(player, 0);
    for (u32 kind = 1; kind < score_kind_count; ++kind) total += g_players[player].points[kind];
    total += score_accuracy_bonus(player);
    // The bound protects the table index. The count belongs to the stage, so both players get the
    // same bonus.
    if (g_stage < stage_id_count) total += 150 * g_stage_bonus_count[g_stage];
    return total;
}

// Clears the stage's counters but not the run's. player_stats_accumulate has to come first, or the
// stage's keys and awards are missing from the run totals.
void player_stage_stats_reset(u32 player) {
    player_record* r = record_of(player);
    if (!r) return;
    for (u32 k = 0; k < score_kind_count; ++k) {
        r->points[k] = 0;
        r->awards[k] = 0;
    }
    r->keys = 0;
    r->correct_keys = 0;
    r->score = 0;
    r->stage_word_frames = 0;
    r->stage_words_timed = 0;
    std::memset(r->stage_situations, 0, sizeof r->stage_situations);
    r->stage_mark_choices = 0;
    r->stage_first_mark_choices = 0;
}

// Adds the stage's counts to the run without clearing them, so a second call before the reset
// would count the stage twice.
void player_stats_accumulate(player_record* record) {
    if (!record || !record->active) return;
    const u32 player = record == &g_players[1] ? 1 : record == &g_players[0] ? 0 : 2;
    if (player < 2) grade_speed_add_stage(player);
    record->run_keys += record->keys;
    record->run_correct_keys += record->correct_keys;
    record->run_awards += record->awards[0];
}

void score_word_difficulty(u32 player, const char* text) {
    player_record* r = record_of(player);
    if (!r || !text) return;
    u32 digits = 0, chars = 0;
    for (const char* p = text; *p; ++p) {
        char c = *p;
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (c >= '0' && c <= '9') {
            digits += 2;
            continue;
        }
        for (const difficulty_char& d : score_difficulty_chars) {
            if (d.c == c) {
                chars += d.weight;
                break;
            }
        }
    }
    // Digits add at most 4 however many there are, while the other characters have no such cap:
    // "q10!" gives 1 + 4 + 3 = 8.
    if (digits > 4) digits = 4;
    r->word_difficulty = u8(chars + digits);
}

void score_word_difficulty_grade(u32 player, s32 grade) {
    player_record* r = record_of(player);
    if (!r || grade < 0 || grade > 5) return;
    // Uses the difficulty left by score_word_difficulty, which must have run for this word.
    // Difficulty 8 with grade 0 adds 40 to the base and 56 to the weighted sum, or 48 with
    // weight_plain.
    const u32 weight = u32(6 - grade) + (r->weight_plain ? 0 : 1);
    r->difficulty_base += 5u * r->word_difficulty;
    r->difficulty_weighted += u32(r->word_difficulty) * weight;
}

void player_word_timer_start(u32 player) {
    // Zero means that no timer runs, so a start in frame 0 is stored as 1.
    if (player_record* r = record_of(player)) r->word_timer_start = g_frame_count ? g_frame_count : 1;
}

u32 player_word_timer_stop(u32 player) {
    player_record* r = record_of(player);
    if (!r || r->word_timer_start == 0) return 0;
    const u32 frames = g_frame_count - r->word_timer_start;
    r->word_frames += frames;
    r->words_timed += 1;
    r->stage_word_frames += frames;
    r->stage_words_timed += 1;
    if (typing_figures* f = score_situation_figures(player)) {
        add_saturating(f->reaction_frames, frames);
        add_saturating(f->reactions, 1);
    }
    // Clearing the start makes a second stop return 0 and count nothing.
    r->word_timer_start = 0;
    return frames;
}

s32 score_rank_position(u32 player) {
    const player_record* r = record_of(player);
    if (!r || r->state != 7) return -1;
    u32 table;
    switch (g_game_mode) {
    case 0: table = 0; break;
    case 1:
    case 11: table = 1; break;
    case 7: table = 2; break;
    default: return -1;
    }
    const s32 total = score_stage_total(player);
    const u8* rows = g_user_data + user_data_score_tables[table];
    for (u32 row = 0; row < user_data_score_rows; ++row) {
        // The first row with a smaller total gives the place, so a tie ranks below the row it
        // equals: against 900, 700, 500, a total of 700 is third.
        if (s32(read_u16(rows + row * user_data_score_row_size)) < total) return s32(row) + 1;
    }
    return -1;
}
