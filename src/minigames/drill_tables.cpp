/*
 * Answers questions about a drill from its area number and a snapshot of its counts, using fixed
 * tables and one switch per question. Apart from minigame_current_number, which reads the game
 * mode and area, the functions depend on their arguments alone and keep nothing between calls. The
 * typing level, the end of play and the HUD are decided in separate switches, so a limit that is
 * both enforced and shown, such as area 5's 5400 frames, stands in two places and must be changed
 * in both.
 */
#include "drill_tables.h"

#include "game_state.h"
#include "minigame_services.h"

// A row's index is its drill id, so reordering rows changes what each stored id means. The last
// row is the rankings entry.
const drill_row drill_rows[drill_ids] = {
    { 25, 4204, 788, 220, 372, 21 }, { 9, 4205, 788, 220, 372, 22 },  { 21, 4206, 788, 220, 372, 23 },
    { 11, 4201, 786, 208, 372, 18 }, { 15, 4202, 786, 208, 372, 19 }, { 13, 4203, 786, 208, 372, 20 },
    { 5, 4196, 784, 220, 372, 14 },  { 17, 4197, 784, 220, 372, 15 }, { 19, 4198, 784, 220, 372, 16 },
    { 1, 4208, 789, 210, 372, 25 },  { 7, 4209, 789, 210, 372, 26 },  { 23, 4210, 789, 210, 372, 27 },
    { 3, 4207, 787, 220, 365, 24 },  { 27, 4200, 785, 220, 365, 17 },
};

// The columns are grades 0 to 4. The second row reads at least 40, 20, 10 and 5, then at most 4,
// and its unit 3 draws no unit picture.
const drill_goal_row drill_goal_rows[drill_ids - 1] = {
    { { 60, 80, 100, 120, 121 }, { 0, 0, 0, 0, 1 }, 2 },     { { 40, 20, 10, 5, 4 }, { 1, 1, 1, 1, 2 }, 3 },
    { { 18, 8, 4, 1, 0 }, { 1, 1, 1, 1, 2 }, 0 },            { { 50, 40, 25, 12, 11 }, { 1, 1, 1, 1, 2 }, 0 },
    { { 45, 90, 120, 180, 181 }, { 0, 0, 0, 0, 1 }, 2 },     { { 45, 30, 15, 10, 9 }, { 1, 1, 1, 1, 2 }, 3 },
    { { 120, 100, 80, 40, 39 }, { 1, 1, 1, 1, 2 }, 1 },      { { 45, 30, 20, 10, 9 }, { 1, 1, 1, 1, 2 }, 0 },
    { { 120, 60, 45, 30, 29 }, { 1, 1, 1, 1, 2 }, 2 },       { { 160, 128, 32, 16, 15 }, { 1, 1, 1, 1, 2 }, 1 },
    { { 60, 50, 30, 18, 17 }, { 1, 1, 1, 1, 2 }, 0 },        { { 36, 24, 16, 8, 7 }, { 1, 1, 1, 1, 2 }, 0 },
    { { 280, 320, 360, 361, 480 }, { 0, 0, 0, 1, 3 }, 2 },
};

// Ours to choose: the nine drills whose areas our stage plays, and the rankings entry.
const u8 drill_ring_ids[drill_ring_positions] = { 0, 6, 9, 3, 8, 12, 5, 2, 11, 13 };

namespace {

// Play-count bytes follow the drill table's order of areas.
constexpr u8 count_areas[13] = { 25, 9, 21, 11, 15, 13, 5, 17, 19, 1, 23, 7, 3 };

// Both ends are included: from 1 to 3 adds three awards and leaves out awards[0]. The upper end
// must stay below 4.
u32 sum(const u16* a, u32 from, u32 to) {
    u32 s = 0;
    for (u32 k = from; k <= to; ++k) s += a[k];
    return s;
}

} // namespace

s32 drill_id_of_area(u32 area) {
    // Stops before the rankings row, so that row's area 27 gives -1 like an unknown area.
    for (u32 id = 0; id < drill_rankings_id; ++id)
        if (drill_rows[id].area == area) return s32(id);
    return -1;
}

// Game mode 3 plays the drills: the mini game being played is the drill of the area, by its row
// in the drill table, and the menu (area 0) plays none.
s32 minigame_current_number() { return g_game_mode == 3 ? drill_id_of_area(g_area) : -1; }

// A drill id cannot stand in for this index: id 10 is area 7, but area 7's byte is the one at
// place 11, while area 23 has place 10.
s32 drill_play_count_offset(u32 area) {
    for (u32 k = 0; k < sizeof count_areas; ++k)
        if (count_areas[k] == area) return s32(user_data_drill_play_counts + k);
    return -1;
}

u8 drill_level_of(const u8* levels, s32 drill) {
    if (!levels || drill < 0 || drill >= s32(drill_ids)) return 0;
    return levels[drill] > 4 ? 4 : levels[drill];
}

// Each chain takes the first bound the count lies under, so the order of the tests matters. Areas
// without a case get -1.
s16 drill_typing_level(u32 area, const drill_counts& c) {
    const s32 d = c.d;
    const s32 a0 = c.awards[0];
    switch (area) {
    case 1:
        // The level does not only rise: 161 to 172 defeats drop it from 12 back to 10.
        return d < 17 ? 4 : d < 33 ? 6 : d < 129 ? 8 : d < 145 ? 10 : d < 161 ? 12 : d < 173 ? 10 : d < 185 ? 12
             : d < 197 ? 13 : d <= 208 ? 14 : 15;
    case 3: return 0;
    case 7:
        if (d < 10) return 6;
        if (d < 19) return 8;
        if (d < 31) return 10;
        if (d < 43) return 12;
        if (d < 51) return 6;
        if (d < 61) return 14;
        if (d < 71) return 15;
        if (d < 81) return 8;
        // From 81 on, a cycle of 30 defeats: 81 to 100 give 15, 101 to 109 give 8, and 110 starts
        // the next run of 15.
        return (d - 80) % 30 <= 20 ? 15 : 8;
    case 9: return a0 < 11 ? 0 : a0 < 21 ? 4 : a0 < 31 ? 6 : a0 < 51 ? 8 : a0 < 71 ? 10 : a0 <= 90 ? 12 : 15;
    case 13: return a0 < 13 ? 2 : a0 < 31 ? 4 : a0 < 61 ? 6 : a0 < 91 ? 10 : a0 <= 120 ? 12 : 15;
    case 21: {
        const u32 s = sum(c.awards, 1, 2);
        return s < 11 ? 4 : s < 21 ? 6 : s < 31 ? 8 : s < 41 ? 10 : 15;
    }
    case 23: return a0 < 9 ? 0 : a0 < 17 ? 4 : a0 < 41 ? 8 : a0 < 51 ? 10 : a0 <= 60 ? 12 : 15;
    case 25: return a0 < 4 ? 4 : a0 < 8 ? 6 : a0 <= 22 ? 8 : 10;
    default: return -1;
    }
}

// Areas with a time limit end on the timer, and those that count kills or awards end at the cap
// even if the player is never hit. An unknown area never ends by this rule.
u32 drill_play_ends(u32 area, const drill_counts& c) {
    const s32 a0 = c.awards[0];
    switch (area) {
    case 1: case 7: return c.hit || c.d >= drill_count_cap;
    case 3: return c.hit || c.progress >= 100;
    case 5: return c.timer >= 5400;
    case 9: return c.hit || sum(c.awards, 1, 3) >= u32(drill_count_cap);
    case 11: return c.timer >= 7200;
    case 13: return c.shot_taken || c.hit || a0 >= drill_count_cap;
    case 15: return c.lives == 2 || c.timer >= drill_timer_cap;
    case 17: return c.outcome == 1 || c.outcome == 2 || a0 >= drill_count_cap;
    case 19: return c.outcome == 1;
    case 21: return c.hit || c.timer >= 10800;
    case 23: return c.hit || a0 >= drill_count_cap;
    case 25: return a0 >= 30;
    default: return 0;
    }
}

drill_hud drill_hud_of(u32 area, const drill_counts& c) {
    const s32 a0 = c.awards[0];
    // Both values start as none, so areas 13 and 19, which have no case, show nothing.
    drill_hud h{ { { -1, 0 }, { -1, 0 } } };
    switch (area) {
    case 1: h.v[0] = { 2, c.d }; break;
    case 3: h.v[0] = { 0, c.timer }, h.v[1] = { 4, 100 - s32(c.progress) }; break;
    // Counts down from the same limit that drill_play_ends tests, so it reaches 0 on the frame the
    // play ends.
    case 5: h.v[0] = { 2, c.d }, h.v[1] = { 6, 5400 - c.timer }; break;
    case 7: h.v[0] = { 1, c.d }; break;
    case 9: h.v[0] = { 2, s32(sum(c.awards, 1, 3)) }; break;
    case 11: h.v[0] = { 1, a0 }, h.v[1] = { 6, 7200 - c.timer }; break;
    case 15: h.v[0] = { 0, c.timer }; break;
    case 17: case 23: h.v[0] = { 1, a0 }; break;
    case 21: h.v[0] = { 1, s32(sum(c.awards, 1, 2)) }, h.v[1] = { 6, 10800 - c.timer }; break;
    case 25: h.v[0] = { 0, c.timer }, h.v[1] = { 4, 30 - a0 }; break;
    default: break;
    }
    return h;
}

// Rounds up, so 61 frames show 2, a single frame still shows 1, and 0 appears only when the time
// is out.
s32 drill_seconds_left(s32 frames) { return frames <= 0 ? 0 : (frames + 59) / 60; }
