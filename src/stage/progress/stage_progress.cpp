/*
 * Keeps boss progress in the user data and holds the VS Boss typing level in its band. Reached
 * chapters are bits of one 16-bit word, and cleared levels are one byte per chapter in
 * g_boss_levels, copied to the user data when a result is recorded. The functions here change the
 * user data in memory and do not write it to storage themselves.
 */
#include "stage_progress.h"

#include <cstring>

#include "game_state.h"
#include "game_update.h"
#include "stage_services.h"
#include "user_data.h"
#include "wq_kernel.h"

s8 g_vs_boss_level = 0;
u8 g_new_record = 0;
s32 g_boss_time = 0;
u8 g_boss_fight = 0;

s8 g_course = 0;   // the VS Boss chapter being played

namespace {

constexpr u32 progress_boss_reached = 0x40;
constexpr u16 chapters_story = 0x1FF;      // chapters 0..8
constexpr u16 chapter_rush = 0x200;        // the boss rush opens once 0..8 are reached
constexpr u16 chapters_all = 0x3FFF;
constexpr u8 record_max = 5;
constexpr u32 rush_chapter = 9;
constexpr s8 rush_last_course = 8;

constexpr s8 start_levels[vs_boss_level_count] = { -3, -1, 1, 4, 8 };
constexpr s16 band_low[vs_boss_level_count] = { 0, 4, 7, 10, 12 };
constexpr s16 band_high[vs_boss_level_count] = { 4, 7, 10, 13, 15 };

u16 chapter_word() {
    u16 w;
    std::memcpy(&w, g_user_data + user_data_chapter_word, sizeof w);
    return w;
}

u32 progress_flags() {
    u32 v;
    std::memcpy(&v, g_user_data + user_data_progress_flags, sizeof v);
    return v;
}

// Clamps without changing g_vs_boss_level: -1 gives 0 and 7 gives 4, so the level tables are
// indexed in range even before stage_progress_load has run.
u32 level_index() {
    return g_vs_boss_level < 0 ? 0 : g_vs_boss_level >= s8(vs_boss_level_count) ? vs_boss_level_count - 1 : u32(g_vs_boss_level);
}

} // namespace

u32 stage_chapter_reached(u32 chapter) {
    return chapter < vs_boss_chapter_count ? (chapter_word() >> chapter) & 1 : 0;
}

u32 stage_any_boss_reached() {
    return (progress_flags() & progress_boss_reached) && (chapter_word() & chapters_all) ? 1 : 0;
}

void stage_mark_boss_reached(u32 bits) {
    if (g_scene != scene_stage_play) return;
    if (g_game_mode != 0 && g_game_mode != 1 && g_game_mode != 7 && g_game_mode != 11) return;
    u16 w = u16(chapter_word() | bits);
    // Tested on the merged word, so the call that adds the last missing story chapter also opens
    // the rush: 0x0FF with bits 0x100 gives 0x1FF, stored as 0x3FF.
    if ((w & chapters_story) == chapters_story) w |= chapter_rush;
    std::memcpy(g_user_data + user_data_chapter_word, &w, sizeof w);
    const u32 flags = progress_flags() | progress_boss_reached;
    std::memcpy(g_user_data + user_data_progress_flags, &flags, sizeof flags);
}

void stage_record_boss_level() {
    if (g_game_mode != 4) return;
    g_new_record = 0;
    u32 chapter = vs_boss_chapter_count;
    // A negative course turns into a huge unsigned number here, so the range check below rejects
    // it.
    if (g_area_resume == 0) chapter = u32(s32(g_course));
    else if (g_area_resume == 1 && g_course == rush_last_course) chapter = rush_chapter;
    if (chapter >= vs_boss_chapter_count) return;   // a rush boss before the last, or no chapter
    u8& record = g_boss_levels[chapter];
    // A win adds at most one to the record, whatever the level: record 2 beaten at level 4 becomes
    // 3, not 5. A win at level 1 leaves it at 2, since that level already counts as cleared.
    if (record < record_max && g_vs_boss_level >= s8(record)) {
        ++record;
        g_new_record = 1;
    }
    std::memcpy(g_user_data + user_data_option_block_b, g_boss_levels, user_data_option_block_size);
}

void stage_clamp_level_vs_boss() {
    if (g_game_mode != 4) return;
    const u32 i = level_index();
    // Both ends of a band are allowed values: at level 1 a typing level of 3 becomes 4, 8 becomes
    // 7, and 4 to 7 stay.
    if (g_typing_level < band_low[i]) g_typing_level = band_low[i];
    else if (g_typing_level > band_high[i]) g_typing_level = band_high[i];
}

s32 stage_vs_start_level() { return start_levels[level_index()]; }

void stage_progress_load() {
    for (u8& record : g_boss_levels) {
        if (record > record_max) {
            wqTrace("save: a boss level record of %u is past %u; kept at %u\n", record, record_max, record_max);
            record = record_max;
        }
    }
    if (g_vs_boss_level < 0 || g_vs_boss_level >= s8(vs_boss_level_count)) g_vs_boss_level = s8(level_index());
}
