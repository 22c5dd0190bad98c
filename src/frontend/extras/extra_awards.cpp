/*
 * Decides which extras a cleared stage earns and records them as bits in the user data.
 * extra_award_run_stage counts what is already held, has extra_award_stage run the item tests and
 * set the new bits, then works out from both counts whether a multiple of five was crossed. The
 * outcome stays in globals that the next tally resets.
 */
#include "extra_awards.h"

#include <cstddef>
#include <cstring>

#include "game_state.h"
#include "stage_play.h"
#include "typing_records.h"
#include "typing_score.h"
#include "user_data.h"
#include "wq_kernel.h"

const extra_threshold extra_thresholds[extra_stage_count] = {
    { 4000, 95, 40 }, { 5000, 95, 60 }, { 4000, 95, 40 }, { 4000, 95, 40 }, { 4000, 95, 50 }, { 4000, 95, 50 },
};
const u32 extra_milestone_bits[extra_milestone_count + 1] = { 0, 0x1, 0x8, 0x2, 0x20, 0x4, 0x10 };

u8 g_extra_new_mask = 0;
s32 g_extra_new_count = 0;
u8 g_extra_milestone = 0;
u32 g_extra_tally_done = 0;

namespace {

constexpr u32 story_mode_no_extras = 11;
constexpr u32 state_next_stage = 1;
constexpr u32 state_ending = 7;
constexpr u32 last_run_stage = 6;

u8* stage_byte(u32 stage) {
    return stage < extra_stage_count ? g_user_data + extra_user_data_offset + stage : nullptr;
}

using item_test = bool (*)(const player_record& r, u32 player, u32 stage);

bool cleared(const player_record&, u32, u32) { return true; }
// This test and the next two index by stage without a check of their own; extra_award_stage turns
// away a stage past 5 first.
bool high_tally(const player_record& r, u32, u32 s) { return r.stage_results[s].total >= extra_thresholds[s].tally; }
bool accurate(const player_record&, u32 p, u32 s) { return score_accuracy(p) >= s32(extra_thresholds[s].accuracy); }
bool many_awards(const player_record& r, u32, u32 s) {
    return u32(r.awards[1]) + r.awards[2] >= extra_thresholds[s].awards;
}
bool no_continue(const player_record& r, u32, u32) { return r.continue_used == 0; }

// The position is the item number and so the bit in the saved byte; a new order would change what
// existing saves mean.
constexpr item_test item_tests[extra_items_per_stage] = { cleared, high_tally, accurate, many_awards, no_continue };

} // namespace

u32 extra_is_collected(u32 stage, u32 item) {
    const u8* b = stage_byte(stage);
    return b && item < extra_items_per_stage ? (*b >> item) & 1u : 0;
}

u8 extra_bits_of_stage(u32 stage) {
    const u8* b = stage_byte(stage);
    return b ? *b : 0;
}

void extra_set_collected(u32 item, u32 stage, u32 set) {
    u8* b = stage_byte(stage);
    if (!b || item >= extra_items_per_stage) {
        wqTrace("extras: item %u of stage %u does not exist; nothing set\n", item, stage);
        return;
    }
    const u8 bit = u8(1u << item);
    *b = set ? u8(*b | bit) : u8(*b & ~bit);
    g_extra_new_mask |= bit;
}

u32 extra_count_collected() {
    u32 n = 0;
    for (u32 s = 0; s < extra_stage_count; ++s)
        for (u32 i = 0; i < extra_items_per_stage; ++i) n += extra_is_collected(s, i);
    return n;
}

s32 extra_award_stage(u32 stage) {
    if (g_game_mode == story_mode_no_extras) return 0;
    if (stage >= extra_stage_count) {
        wqTrace("extras: stage %u has none; nothing awarded\n", stage);
        return 0;
    }
    const u32 p = u32(g_active_player) & 1u;
    s32 n = 0;
    for (u32 i = 0; i < extra_items_per_stage; ++i) {
        // Items already held are skipped, so a replayed stage counts only what is new.
        if (extra_is_collected(stage, i) || !item_tests[i](g_players[p], p, stage)) continue;
        extra_set_collected(i, stage, 1);
        ++n;
    }
    return n;
}

s32 extra_award_run_stage() {
    // Must be counted before the award sets new bits, or those would count twice below.
    const u32 old = extra_count_collected();
    g_extra_new_mask = 0;
    // A stage count of 0 wraps to a huge stage number, which extra_award_stage refuses.
    g_extra_new_count = extra_award_stage(g_run_stage_count - 1);
    g_extra_milestone = 0;
    if (g_extra_new_count <= 0) return 0;
    const u32 m = (old + u32(g_extra_new_count)) / extra_items_per_stage;
    // With 8 held and 3 new, 11 / 5 = 2 exceeds 8 / 5 = 1, so milestone 2 is reached. A stage
    // gives at most five extras, so one tally crosses at most one milestone.
    if (m > old / extra_items_per_stage && m <= extra_milestone_count) {
        g_extra_milestone = u8(m);
        u32 flags;
        std::memcpy(&flags, g_user_data + user_data_progress_flags, sizeof flags);
        // Lower milestones' bits are set again too: milestone 2 sets 0x1 and 0x8.
        for (u32 k = 1; k <= m; ++k) flags |= extra_milestone_bits[k];
        std::memcpy(g_user_data + user_data_progress_flags, &flags, sizeof flags);
    }
    return g_extra_new_count;
}

void extra_leave_state() { g_scene_state = g_run_stage_count == last_run_stage ? state_ending : state_next_stage; }

// The offset is a plain number in the header, so a changed user_data layout has to fail here.
static_assert(extra_user_data_offset == offsetof(user_data, region_2b) &&
                  extra_user_data_offset + extra_stage_count <= offsetof(user_data, spelling_prefs),
              "the extras' six bytes lie in the user data's free region after the option blocks");
