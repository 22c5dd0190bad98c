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
// Stage 1: its second fight (area 2) leads to its boss at the lake (area 35), the last area.
constexpr area_transition kStage1Rows[] = {
    { area_go_following, 1, { 1, 1 } },
    { area_go_following, 2, { 2, 2 } },
    { area_go_next_entry, 35, { 35, 35 } },
};
constexpr stage_rows kStageRows[event_stage_ids] = { { kStage0Rows, 3 }, { kStage1Rows, 3 } };
} // namespace

area_transition area_transition_row(u32 stage, u32 area) {
    if (stage < event_stage_ids && area < kStageRows[stage].count) return kStageRows[stage].rows[area];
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
