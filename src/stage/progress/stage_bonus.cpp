/*
 * Collects what actors report for the results. Codes are appended to the current stage's row, and
 * callers may report with a stage id outside the tables, which is ignored.
 */
#include "stage_bonus.h"

#include <algorithm>
#include <iterator>

#include "actor_services.h"
#include "game_state.h"

s16 g_stage_bonus_list[stage_id_count][stage_bonus_list_length] = {};
s16 g_stage_bonus_count[stage_id_count] = {};
u16 g_rescue_count = 0;
s16 g_bonus_kills = 0;
u16 g_defeat_count = 0;
s32 g_rider_shot_count = 0;

u32 stage_bonus_add(s16 code) {
    if (g_stage >= stage_id_count) return 0;
    s16& count = g_stage_bonus_count[g_stage];
    // The count is also read as the rescues of the totals: it never runs past the list.
    if (count < 0 || u32(count) >= stage_bonus_list_length) return 0;
    // With count 9 the code takes the last place and count becomes 10; the next call returns 0.
    g_stage_bonus_list[g_stage][count] = code;
    ++count;
    return 1;
}

void stage_special_spawn_count() {
    if (g_stage < stage_id_count) ++g_stage_special_spawns[g_stage];
}

void stage_bonus_reset() {
    g_bonus_kills = 0;
    if (g_stage >= stage_id_count) return;
    std::fill(std::begin(g_stage_bonus_list[g_stage]), std::end(g_stage_bonus_list[g_stage]), s16(0));
}
