#include "area_transitions.h"

#include "event_script.h"

namespace {
// Our stages go from area to area in order unless a row here says otherwise; stages with
// branching routes list their rows here as they are written.
struct stage_rows {
    const area_transition* rows;
    u32 count;
};
// Stage 0: the corridor (areas 0..2) leaves the stage after its gate; the areas after it are
// entered only by the modes that start in them (the demo, the versus screens, the VS Boss
// menu). Area 17 is past the end of its area list.
constexpr area_transition kStage0Rows[] = {
    { area_go_following, 1, { 1, 1 } },
    { area_go_following, 2, { 2, 2 } },
    { area_go_next_entry, 17, { 17, 17 } },
};
// Stage 1: its second fight (area 2) leads past the runners crossing the street (area 14) to its
// boss: the first encounter at the lake (area 35), then the second at the marsh (area 37), whose
// tally ends the stage. The VS Boss fights in areas 39 and 41 end it as well; the areas between
// are never entered.
constexpr area_transition kStage1Rows[] = {
    { area_go_following, 1, { 1, 1 } },
    { area_go_following, 2, { 2, 2 } },
    { area_go_next_entry, 14, { 14, 14 } },
};
constexpr s16 stage1_past_the_list = 42;
struct area_row_at {
    u16 area;
    area_transition row;
};
constexpr area_row_at kStage1LaterRows[] = {
    { 14, { area_go_next_entry, 35, { 35, 35 } } },
    { 35, { area_go_next_entry, 37, { 37, 37 } } },
    { 37, { area_go_next_entry, stage1_past_the_list, { stage1_past_the_list, stage1_past_the_list } } },
    { 39, { area_go_next_entry, stage1_past_the_list, { stage1_past_the_list, stage1_past_the_list } } },
};
// Stage 2: its scripted entries (area 0) lead to its boss's trio (area 2), then the trio's
// entrances in its two other forms (areas 11 and 13), then its chain (area 3), whose tally ends
// it. The VS Boss chapters in areas 15 and 17 end it as well (area 18 is past its area list).
constexpr s16 stage2_past_the_list = 18;
constexpr area_transition kStage2Rows[] = {
    { area_go_next_entry, 2, { 2, 2 } },
    { area_go_following, 2, { 2, 2 } },
    { area_go_next_entry, 11, { 11, 11 } },
    { area_go_next_entry, stage2_past_the_list, { stage2_past_the_list, stage2_past_the_list } },
};
constexpr area_row_at kStage2LaterRows[] = {
    { 11, { area_go_next_entry, 13, { 13, 13 } } },
    { 13, { area_go_next_entry, 3, { 3, 3 } } },
    { 15, { area_go_next_entry, stage2_past_the_list, { stage2_past_the_list, stage2_past_the_list } } },
};
// Stage 3: its areas follow each other up to the orb boss (area 5), whose tally ends it. The VS
// Boss chapters in areas 27 and 29 end it as well (area 30 is past its area list).
constexpr s16 stage3_past_the_list = 30;
constexpr area_row_at kStage3LaterRows[] = {
    { 5, { area_go_next_entry, stage3_past_the_list, { stage3_past_the_list, stage3_past_the_list } } },
    { 27, { area_go_next_entry, stage3_past_the_list, { stage3_past_the_list, stage3_past_the_list } } },
};
// Stage 4: the large zombies (area 0), the tunnel (1) and the street (2) lead to the first
// meeting with the giant walker (area 5), then the ride (3) and the walker's field (4), whose
// tally ends it. The VS Boss chapter in area 9 ends it as well (area 10 is past its area list).
constexpr s16 stage4_past_the_list = 10;
constexpr area_transition kStage4Rows[] = {
    { area_go_following, 1, { 1, 1 } },
    { area_go_following, 2, { 2, 2 } },
    { area_go_next_entry, 5, { 5, 5 } },
    { area_go_following, 4, { 4, 4 } },
    { area_go_next_entry, stage4_past_the_list, { stage4_past_the_list, stage4_past_the_list } },
    { area_go_next_entry, 3, { 3, 3 } },
};
// Stage 5: its props yard (area 1) goes on down the street (area 2) on route 0, or into the
// alley (area 3) on route 1, the way its hanging sign left; the street passes the burning street's
// set pieces (area 5) and the goods depot (area 6) on its way to special enemy B (area 4); the
// alley comes into the same square from the side, where enemy B falls on the players without its
// show (area 7). Enemy B's tally ends the stage either way, and so does the VS Boss chapter in
// area 21: past them lies nothing (area 22).
constexpr s16 stage5_past_the_list = 22;
constexpr area_transition kStage5Rows[] = {
    { area_go_following, 1, { 1, 1 } },
    { area_go_by_route, 2, { 3, 3 } },
    { area_go_next_entry, 5, { 5, 5 } },
    { area_go_next_entry, 7, { 7, 7 } },
    { area_go_next_entry, stage5_past_the_list, { stage5_past_the_list, stage5_past_the_list } },
    { area_go_next_entry, 6, { 6, 6 } },
    { area_go_next_entry, 4, { 4, 4 } },
    { area_go_next_entry, stage5_past_the_list, { stage5_past_the_list, stage5_past_the_list } },
};
// Stage 6: the creatures over the street (area 3) lead up to the rooftops' winged creatures
// (areas 8 to 11) and back down to its last street fight (area 4), which leads past the runners
// fanning out (area 18) and the cut-out target (area 23) to the bloated zombies (area 24) and the
// pool (area 25), the second mounted boss's ravine (area 12), then the mounted boss's passing
// appearance (area 7), the survivors (area 5) and the mounted boss's clearing (area 6), which
// ends it.
constexpr s16 stage6_past_the_list = 26;
constexpr area_transition kStage6Rows[] = {
    { area_go_following, 1, { 1, 1 } }, { area_go_following, 2, { 2, 2 } }, { area_go_following, 3, { 3, 3 } },
    { area_go_next_entry, 8, { 8, 8 } }, { area_go_next_entry, 18, { 18, 18 } }, { area_go_following, 6, { 6, 6 } },
    { area_go_next_entry, stage6_past_the_list, { stage6_past_the_list, stage6_past_the_list } },
    { area_go_next_entry, 5, { 5, 5 } },
};
constexpr area_row_at kStage6LaterRows[] = {
    { 11, { area_go_next_entry, 4, { 4, 4 } } },
    { 12, { area_go_next_entry, 7, { 7, 7 } } },
    { 18, { area_go_next_entry, 23, { 23, 23 } } },
    { 23, { area_go_next_entry, 24, { 24, 24 } } },
    { 25, { area_go_next_entry, 12, { 12, 12 } } },
};
constexpr stage_rows kStageRows[event_stage_ids] = {
    { kStage0Rows, 3 }, { kStage1Rows, 3 }, { kStage2Rows, 4 }, { nullptr, 0 }, { kStage4Rows, 6 }, { kStage5Rows, 8 },
    { kStage6Rows, 8 },
};
// The rows of areas past a stage's first rows, by stage.
struct later_rows {
    const area_row_at* rows;
    u32 count;
};
template <size_t n>
constexpr later_rows rows_of(const area_row_at (&rows)[n]) { return { rows, u32(n) }; }
constexpr later_rows kLaterRows[event_stage_ids] = {
    { nullptr, 0 }, rows_of(kStage1LaterRows), rows_of(kStage2LaterRows), rows_of(kStage3LaterRows),
    { nullptr, 0 }, { nullptr, 0 },            rows_of(kStage6LaterRows),
};
} // namespace

area_transition area_transition_row(u32 stage, u32 area) {
    if (stage < event_stage_ids && area < kStageRows[stage].count) return kStageRows[stage].rows[area];
    if (stage < event_stage_ids)
        for (u32 i = 0; i < kLaterRows[stage].count; ++i)
            if (kLaterRows[stage].rows[i].area == area) return kLaterRows[stage].rows[i].row;
    return { area_go_following, s16(area + 1), { s16(area + 1), s16(area + 1) } };
}

u32 area_transition_next(u32 stage, u32 area, s32 route_choice, u32 game_mode) {
    if (stage == 5 && area == 12 && game_mode == 12) return 19;
    area_transition row = area_transition_row(stage, area);
    switch (row.kind) {
    case area_go_next_entry: return u16(row.next);
    case area_go_by_route:
        if (stage == 5 && area == 12 && game_mode == 6) row = area_transition_row(stage, 19);
        if (route_choice == 1 || route_choice == 2) return u16(row.alternative[route_choice - 1]);
        return u16(row.next);
    case area_go_following: return area + 1;
    default: return area;
    }
}
