// Stage-clear tally figures.
#include "stage_tally.h"

#include <cmath>

#include "framework_services.h"
#include "frontend_services.h"
#include "game_state.h"
#include "player_records.h"
#include "typing_score.h"

// Rates a player's stage total against a per-stage history kept in the user data, then hands out
// what follows from it. Committing computes the figures for active players and copies them into
// their records; extra lives and win marks read the same shared totals afterwards, so they must
// come after the commit. Figures stay marked as done until the reset, which has to run before a
// stage can be rated afresh.
tally_value g_tally_values[2][tally_stage_count] = {};
u16 g_tally_totals[2] = {};
s32 g_tally_extra[2] = {};

namespace {

struct history_defaults {
    u16 best;
    u16 high;
    u16 low;
};
constexpr history_defaults tally_defaults[tally_stage_count] = {
    { 4400, 4300, 1000 }, { 5800, 5700, 1000 }, { 4800, 4700, 1000 }, { 4400, 4300, 1000 },
    { 5200, 5100, 1000 }, { 5000, 4900, 1000 }, { 2200, 1900, 1000 },
};

// Values are stored low byte first, at byte offsets into the user data.
u16 read_u16(u32 at) { return u16(g_user_data[at] | (g_user_data[at + 1] << 8)); }
void write_u16(u32 at, u16 v) {
    g_user_data[at] = u8(v);
    g_user_data[at + 1] = u8(v >> 8);
}

u32 best_at(u32 stage) { return user_data_tally_best + 2 * stage; }
u32 count_at(u32 stage) { return user_data_tally_count + 2 * stage; }
u32 next_at(u32 stage) { return user_data_tally_next + 2 * stage; }
u32 entry_at(u32 stage, u32 i) { return user_data_tally_history + 2 * (stage * tally_history_size + i); }

bool special_mode() { return game_is_special_mode() != 0; }

} // namespace

u16 tally_history_get(u32 stage, u32 index) {
    return stage < tally_stage_count && index < tally_history_size ? read_u16(entry_at(stage, index)) : 0;
}
u16 tally_history_count(u32 stage) { return stage < tally_stage_count ? read_u16(count_at(stage)) : 0; }
u16 tally_history_next(u32 stage) { return stage < tally_stage_count ? read_u16(next_at(stage)) : 0; }
u16 tally_history_best(u32 stage) { return stage < tally_stage_count ? read_u16(best_at(stage)) : 0; }

void tally_history_fill_defaults(u32 stage) {
    if (stage >= tally_stage_count) return;
    const history_defaults& d = tally_defaults[stage];
    for (u32 i = 0; i < tally_history_size; ++i) {
        // The seeds climb evenly from low and stop short of high: for the first stage they start
        // at 1000, pass about 2650 halfway and stay below 4300. Slots after the seeds hold 0.
        const u32 v = i < tally_history_defaults ? i * u32(d.high - d.low) / tally_history_defaults + d.low : 0;
        write_u16(entry_at(stage, i), u16(v));
    }
    write_u16(best_at(stage), d.best);
    write_u16(count_at(stage), u16(tally_history_defaults));
    write_u16(next_at(stage), u16(tally_history_defaults));
}

void tally_values_reset() {
    for (auto& row : g_tally_values)
        for (tally_value& v : row) v = tally_value{};
    g_tally_totals[0] = g_tally_totals[1] = 0;
    g_tally_extra[0] = g_tally_extra[1] = 0;
}

void tally_set_extra(s32 a, s32 b) {
    g_tally_extra[0] = a;
    g_tally_extra[1] = b;
}

// Works once per player and stage: the done flag makes repeated calls return early, so a total
// cannot enter the history twice. The stage's best is raised whatever `single` says; only the
// history entry depends on it.
void tally_stage_figures(u32 player, u32 single) {
    const u32 stage = g_stage;
    if (player > 1 || stage >= tally_stage_count) return;
    tally_value& v = g_tally_values[player][stage];
    if (v.done) return;
    // A count of zero means the stage has no history yet, so it is seeded on first use.
    if (tally_history_count(stage) == 0) tally_history_fill_defaults(stage);
    // Damaged user data must not index past the history: the count and the slot are kept in range.
    u32 count = tally_history_count(stage);
    if (count > tally_history_size) count = tally_history_size;

    const s32 raw = score_stage_total(player);
    const u16 total = u16(raw < 0 ? 0 : raw > tally_total_max ? tally_total_max : raw);
    g_tally_totals[player] = total;
    if (total > tally_history_best(stage)) write_u16(best_at(stage), total);

    // Only strictly greater entries push the rank down, so ties share the better place; empty
    // slots hold 0 and never count.
    u32 rank = 1;
    for (u32 i = 0; i < tally_history_size; ++i)
        if (tally_history_get(stage, i) > total) ++rank;
    // Lower is better: rank 5 against 49 entries gives 5 * 100 / 50 = 10. With a full history the
    // rank itself is used.
    u32 percentile = count < tally_history_size ? rank * 100 / (count + 1) : rank;
    v.percentile = percentile > 99 ? 99 : percentile;

    // The new total counts as one of the samples, hence count + 1 in the mean and the variance.
    f64 sum = total;
    for (u32 i = 0; i < count; ++i) sum += tally_history_get(stage, i);
    const f64 n = f64(count + 1);
    const f64 mean = sum / n;
    f64 squares = (total - mean) * (total - mean);
    for (u32 i = 0; i < count; ++i) {
        const f64 d = tally_history_get(stage, i) - mean;
        squares += d * d;
    }
    const f64 variance = squares / n;
    f64 deviation = 50.0;
    // A standard score centred on 50: total 3000, mean 2000 and variance 250000 give 50 + 10 *
    // 1000 / 500 = 70. Nearly equal samples keep 50, which also avoids dividing by zero.
    if (variance > 1.0) {
        deviation = 50.0 + 10.0 * (total - mean) / std::sqrt(variance);
        if (deviation < 0) deviation = 0;
        if (deviation > 99.9) deviation = 99.9;
    }
    v.deviation = f32(deviation);
    v.done = 1;

    if (!single) return;
    u32 next = tally_history_next(stage);
    // New totals go round the slots behind the seeds, so the seeds are never overwritten and the
    // oldest played total is replaced first.
    if (next < tally_history_defaults || next >= tally_history_size) next = tally_history_defaults;
    write_u16(entry_at(stage, next), total);
    if (count < tally_history_size) write_u16(count_at(stage), u16(count + 1));
    write_u16(next_at(stage), u16(next + 1 >= tally_history_size ? tally_history_defaults : next + 1));
}

void tally_commit_stage_results(u32 compute) {
    const u32 stage = g_stage;
    if (stage < tally_stage_count) {
        // With two players the figures are still computed, but neither total is added to the
        // history.
        const u32 single = g_two_player_stage == 0 && g_active_player != 2 ? 1 : 0;
        for (u32 p = 0; p < 2; ++p) {
            player_record& r = g_players[p];
            if (r.active != 1) continue;
            if (compute) tally_stage_figures(p, single);
            const tally_value& v = g_tally_values[p][stage];
            player_stage_result& out = r.stage_results[stage];
            out.result = u8(v.done);
            out.percentile = u8(v.percentile);
            out.total = g_tally_totals[p];
            out.deviation = v.deviation;
        }
        clone_record_stage();   // the player's own clone learns how this stage was typed
    }
    // Runs for both records, even inactive ones and on stages without a tally.
    for (player_record& r : g_players) player_stats_accumulate(&r);
}

// Returns a bit mask, bit 0 for player 0 and bit 1 for player 1. Lives are granted on the spot, so
// a second call would grant them again.
u32 tally_award_extra_lives(u32 players) {
    if (g_tally_lesson) return 0;
    u32 marks = 0;
    if (players == 2) {
        const u16 a = g_tally_totals[0], b = g_tally_totals[1];
        if (!special_mode()) {
            if (a == b || g_game_mode == 11) {
                player_extra_life(0);
                player_extra_life(1);
                marks = 3;
            } else {
                const u32 winner = a > b ? 0 : 1;
                player_extra_life(winner);
                marks = 1u << winner;
            }
            sound_play_cue(tally_cue);
        } else if (a != b) {
            // In special modes the winner's life comes without a mark or cue, and a tie gives
            // nothing.
            player_extra_life(a > b ? 0 : 1);
        }
        return marks;
    }
    const u32 p = players == 1 ? 1 : 0;
    const u32 stage = g_stage;
    if (stage < tally_stage_count && g_tally_values[p][stage].deviation >= tally_extra_life_deviation) {
        player_extra_life(p);
        sound_play_cue(tally_cue);
        marks = 1u << p;
    }
    return marks;
}

tally_win_marks tally_decide_win_marks() {
    tally_win_marks m{};
    const u16 a = g_tally_totals[0], b = g_tally_totals[1];
    // Here the marks ignore the totals: each player whose extra value is 0 gets one, so both or
    // neither may.
    if (g_stage == 16 && (g_area == 9 || g_area == 13)) {
        m.first = g_tally_extra[0] == 0 ? 1 : 0;
        m.second = g_tally_extra[1] == 0 ? 1 : 0;
    } else if (a != b && g_game_mode != 11) {
        // Totals of 3000 and 4200 set first to 0 + 1 and leave second at 0; a tie leaves both at
        // 0.
        m.first = b > a ? 1 : 0;
        m.second = a > b ? 1 : 0;
    }
    // Goes by the totals even when the extra values decided the marks.
    if (g_game_mode == 12) clone_record_match_result(a == b ? 2 : b > a ? 1 : 0);
    sound_play_cue(tally_cue);
    return m;
}
