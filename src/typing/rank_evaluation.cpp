// Post-game evaluation and score rows.
#include "rank_evaluation.h"

#include <cmath>
#include <cstring>

#include "actor_services.h"
#include "framework_services.h"
#include "frontend_services.h"
#include "game_state.h"
#include "stage_services.h"
#include "typing_grade.h"
#include "typing_score.h"

// Turns the counters of a finished run into one evaluation per active player, and keeps the rows
// of the score tables in the user data. For the evaluation, rank_evaluate_players sets the stage-6
// flag first because run_base reads it, then each player's base score is multiplied down by five
// category grades. Inserting a table row is a separate path: it shifts the lower rows, builds the
// new row from the player's current stage total and deviation, seals it with a checksum and saves.
player_evaluation g_player_evaluations[2] = {};
u32 g_post_game_players = 0;
u32 g_post_game_stage6 = 0;
u32 g_ending_bonus = 0;

namespace {

constexpr f64 stage_weights[evaluation_stage_count] = { 10, 13, 18, 22, 28, 35 };
// Indexed by grade, 0 best, while category_weights is indexed by category. With five grades of 0
// the product is 68.64, so after the division by 10000 a base of 270000 scores 1853.
constexpr f64 category_factors[5] = { 20, 15, 10, 8, 6 };
constexpr f64 category_weights[evaluation_category_count] = { 0.15, 0.13, 0.11, 0.1, 0.1 };
constexpr u8 rank_title_table[16] = { 0x00, 0x11, 0x10, 0x12, 0x21, 0x20, 0x22, 0x31,
                                      0x30, 0x32, 0x41, 0x40, 0x42, 0x51, 0x50, 0x52 };
// Each table is 8 rows of 160 bytes (0x500), so the tables lie end to end and the third stops
// where the best-players list begins, at 0x17D0.
constexpr u32 score_table_offsets[3] = { 0x8D0, 0xDD0, 0x12D0 };

// The limits must descend, because the first one reached decides: with 98, 95, 90, 80 a value of
// 96 gives 1, and anything below 80 gives 4.
u8 category_at_least(s64 value, const s64 (&limits)[4]) {
    for (u8 c = 0; c < 4; ++c)
        if (value >= limits[c]) return c;
    return 4;
}

u8 accuracy_category(const player_record& r) {
    if (r.run_keys == 0) return 4;
    static const s64 limits[4] = { 98, 95, 90, 80 };
    // The division drops the fraction, so 979 correct keys of 1000 count as 97 and miss the limit
    // of 98. The widening to 64 bits keeps the product from overflowing.
    return category_at_least(s64(u64(r.run_correct_keys) * 100 / r.run_keys), limits);
}

u8 word_time_category(const player_record& r, u32 cleared) {
    if (r.words_timed == 0) return 4;
    const u32 f = r.word_frames / r.words_timed;
    u8 c = f <= 60 ? 0 : f <= 90 ? 1 : f <= 120 ? 2 : f <= 150 ? 3 : 4;
    // Hits cost one grade once they reach twice the cleared stages. With no stage cleared the
    // bound is 0, so the grade drops even without a hit. The test on f keeps the result from
    // passing 4.
    if (f <= 150 && r.class_hits >= 2 * cleared) ++c;
    return c;
}

u8 clear_rate_category(const player_record& r, u32 cleared) {
    s64 c = g_spawned_count > 0 ? s64(100) * g_rescue_count / g_spawned_count : 0;
    // Adds the finished-word percentage, times 1.2, to the rescue percentage, so the sum can pass
    // 100. With 50% rescued, 40 of 80 words finished, 6 stray hits and 2 cleared stages: 50 + 60 -
    // 30 / 2 = 95, grade 2.
    if (r.words_presented != 0) c = s64(f64(r.words_finished) * 100.0 / r.words_presented * 1.2 + f64(c));
    if (r.stray_hits != 0) c -= s64(5) * r.stray_hits / (cleared > 1 ? cleared : 1);
    static const s64 limits[4] = { 120, 100, 70, 50 };
    return category_at_least(c, limits);
}

u8 difficulty_category(const player_record& r) {
    if (r.difficulty_base == 0) return 4;
    static const s64 limits[4] = { 91, 81, 61, 41 };
    return category_at_least(s64(u64(r.difficulty_weighted) * 100 / r.difficulty_base), limits);
}

f64 run_base(u32 player, const player_record& r, u32 cleared) {
    if (g_post_game_stage6) return f64(score_stage_total(player)) * 500;
    f64 best = 0, second = 0;
    for (u32 s = 0; s < evaluation_stage_count; ++s) {
        const player_stage_result& st = r.stage_results[s];
        const f64 v = st.result == 1 ? f64(st.total) : st.result == 2 ? f64(score_stage_total(player)) : 0.0;
        // Later stages weigh more: a total of 100 is worth 50000 at index 0 and 175000 at index 5.
        // Only the two highest values count; here they sum to 225000, or 270000 with the factor
        // for two cleared stages.
        const f64 value = std::trunc(stage_weights[s] * 0.1 * v * 500);
        if (value >= best) {
            second = best;
            best = value;
        } else if (value > second) {
            second = value;
        }
    }
    f64 base = best + second;
    if (cleared >= 2) base *= 1.2;
    if (g_ending_bonus) {
        base += evaluation_ending_bonus;
        // The flag is used up here, so with two active players only the first one evaluated
        // receives the bonus.
        g_ending_bonus = 0;
    }
    return base;
}

bool score_row_in_range(u32 table, u32 row) { return table < 3 && row < score_table_rows; }

// Cuts the text to size - 1 bytes and fills the rest with zeros, so the field stays terminated; a
// null text leaves it empty.
void copy_field(char* out, u32 size, const char* text) {
    std::memset(out, 0, size);
    if (text) std::memcpy(out, text, strnlen(text, size - 1));
}

} // namespace

void rank_evaluate_player(u32 player, player_evaluation* out) {
    if (player > 1 || !out) return;
    const player_record& r = g_players[player];
    if (g_game_mode == 0) out->kind = 0;
    else if (g_game_mode == 1 || g_game_mode == 11) out->kind = 1;
    else if (g_game_mode == 7) out->kind = 2;
    out->player = u8(player);
    std::memcpy(out->stages, r.stage_results, sizeof out->stages);
    out->speed_rank = u8(grade_speed_rank(player));

    u32 cleared = 0;
    for (u32 s = 0; s < evaluation_stage_count; ++s)
        if (r.stage_results[s].result == 1) ++cleared;
    // Few awards worsen all five grades alike: with 7 awards a grade of 1 becomes 3. The loop
    // below stops at 4, which also keeps the grade a valid index of category_factors. speed_rank
    // keeps the grade without this penalty.
    const u8 penalty = r.run_awards < 5 ? 3 : r.run_awards < 10 ? 2 : r.run_awards < 15 ? 1 : 0;

    u8 c[evaluation_category_count] = { out->speed_rank, accuracy_category(r), word_time_category(r, cleared),
                                        clear_rate_category(r, cleared), difficulty_category(r) };
    f64 score = run_base(player, r, cleared);
    for (u32 i = 0; i < evaluation_category_count; ++i) {
        c[i] = u8(c[i] + penalty > 4 ? 4 : c[i] + penalty);
        out->categories[i] = c[i];
        score *= category_factors[c[i]] * category_weights[i];
    }
    score /= 10000;
    // The upper bound is tested before the conversion, so a huge score never overflows the s32.
    out->score = score < evaluation_score_min ? evaluation_score_min
                 : score >= 100000000.0       ? evaluation_score_max
                                              : s32(score);
}

void rank_evaluate_players() {
    // Index 6 lies beyond the six stages that the evaluation copies and weighs.
    g_post_game_stage6 = g_players[0].stage_results[6].result == 1 || g_players[1].stage_results[6].result == 1;
    g_post_game_players = 0;
    for (u32 p = 0; p < 2; ++p) {
        if (!g_players[p].active) continue;
        g_post_game_players |= 1u << p;
        rank_evaluate_player(p, &g_player_evaluations[p]);
    }
}

u8 rank_title_of_deviation(f32 deviation) {
    const s32 d = s32(f64(deviation) + 0.5);
    // One title per two points of rounded deviation: 52.6 becomes 53, index 11, title 0x40. From
    // 75 up the index is 0, and from 46 down it is 15.
    s32 i = 15 - (d - 45) / 2;
    if (i < 0) i = 0;
    if (i > 15) i = 15;
    return rank_title_table[i];
}

s32 rank_score_table_of_mode(u32 game_mode) {
    if (game_mode == 0) return 0;
    if (game_mode == 1 || game_mode == 11) return 1;
    if (game_mode == 7) return 2;
    return -1;
}

u32 rank_score_row_read(u32 table, u32 row, score_row* out) {
    if (!score_row_in_range(table, row) || !out) return 0;
    std::memcpy(out, g_user_data + score_table_offsets[table] + row * sizeof(score_row), sizeof *out);
    return 1;
}

void rank_score_insert_texts(u32 row, u32 player, const char* name, const char* second, const char* comment) {
    const s32 table = rank_score_table_of_mode(g_game_mode);
    if (table < 0 || !score_row_in_range(u32(table), row) || player > 1) return;
    u8* rows = g_user_data + score_table_offsets[table];
    // The ranges overlap, hence memmove. Row 0 moves seven rows and row 7 moves none; the moved
    // rows take their checksums with them.
    std::memmove(rows + (row + 1) * sizeof(score_row), rows + row * sizeof(score_row),
                 (score_table_rows - 1 - row) * sizeof(score_row));
    score_row r{};
    const s32 total = score_stage_total(player);
    r.total = u16(total < 0 ? 0 : total > 0xFFFF ? 0xFFFF : total);
    r.player = u8(player);
    r.title = rank_title_of_deviation(g_players[player].stage_results[5].deviation);
    u8 date[7] = {};   // u16 year, then month, day, hour, minute, second
    app_get_system_date(date);
    r.year = u16(date[0] | date[1] << 8);
    r.month = date[2];
    r.day = date[3];
    copy_field(r.name, sizeof r.name, name);
    copy_field(r.second, sizeof r.second, second);
    copy_field(r.comment, sizeof r.comment, comment);
    // Must follow the last change to the row, since it covers the bytes before the checksum field,
    // the zeroed unused ones included.
    r.checksum = rank_table_checksum(reinterpret_cast<const u8*>(&r), offsetof(score_row, checksum));
    std::memcpy(rows + row * sizeof(score_row), &r, sizeof r);
    rank_save_user_data();
}
