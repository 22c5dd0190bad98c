// The ending's kinds and their wave tables: how long each wave lasts, how many names of a
// group light its lamp, and which caption shows. The last six frame entries of each kind are
// those of the waves after the names (pictures, pull-away, end board, password, finished).
#include <iterator>

#include "ending_scene.h"

namespace {

// Index i means the same wave in a kind's three tables, so adding or removing a wave must change
// all three at that index, and the kind's count below. Wave 0 lasts 330 frames; after it a wave
// inside a group takes 120 as a rule, and the wave that closes a group 480, as wave 3 does here.
constexpr s16 kind3_frames[] = { 330, 120, 120, 480, 120, 120, 480, 120, 120, 480, 120, 120, 480, 120, 120, 120,
                                 120, 480, 120, 480, 120, 120, 480, 120, 120, 480, 480, 120, 480, 240, 480, 120 };
// A goal stands on the last wave of a run sharing one caption and counts that run's waves: waves 4
// to 6 show 3286, so wave 6 has goal 3. Wave 0 is left out of the count, so waves 0 to 3 also give
// 3. Wave 22 lasts 480 frames yet has -1, because its run goes on to wave 25, which holds the goal
// of 6.
constexpr s16 kind3_goals[] = { -1, -1, -1, 3,  -1, -1, 3,  -1, -1, 3,  -1, -1, 3, -1,
                                -1, -1, -1, 5,  -1, 2,  -1, -1, -1, -1, -1, 6,  1, -1 };
constexpr s16 kind3_captions[] = { 3290, 3290, 3290, 3290, 3286, 3286, 3286, 3276, 3276, 3276, 3299, 3299, 3299, 3293,
                                   3293, 3293, 3293, 3293, 3295, 3295, 3302, 3302, 3302, 3302, 3302, 3302, 3278, -1 };

constexpr s16 kind4_frames[] = { 330, 480, 120, 480, 120, 120, 480, 120, 480, 120, 120, 480, 120, 120,
                                 480, 120, 120, 120, 120, 120, 480, 480, 120, 480, 240, 480, 120 };
constexpr s16 kind4_goals[] = { -1, 1, -1, 2, -1, -1, 3, -1, 2, -1, -1, 3, -1, -1, 3, -1, -1, -1, -1, -1, 6, 1, -1 };
constexpr s16 kind4_captions[] = { 3289, 3289, 3279, 3279, 3286, 3286, 3286, 3293, 3293, 3276, 3276, 3276,
                                   3295, 3295, 3295, 3302, 3302, 3302, 3302, 3302, 3302, 3278, -1 };

constexpr s16 kind5_frames[] = { 330, 480, 120, 480, 120, 480, 120, 480, 120, 120, 480, 120, 120, 120, 120,
                                 120, 480, 120, 120, 120, 120, 120, 120, 480, 480, 120, 480, 240, 480, 120 };
constexpr s16 kind5_goals[] = { -1, 1, -1, 2, -1, 2, -1, 2, -1, -1, 3, -1, -1, -1, -1, -1, 6, -1, -1, -1, -1, -1, -1, 7, 1, -1 };
constexpr s16 kind5_captions[] = { 3291, 3291, 3277, 3277, 3294, 3294, 3296, 3296, 3300, 3300, 3300, 3275, 3275,
                                   3275, 3275, 3275, 3275, 3304, 3304, 3304, 3304, 3304, 3304, 3304, 3280, -1 };

constexpr s16 kind6_frames[] = { 330, 480, 120, 120, 120, 480, 120, 480, 120, 120, 120, 120, 120, 480,
                                 120, 120, 120, 120, 120, 120, 480, 120, 120, 120, 120, 120, 120, 120,
                                 120, 120, 120, 120, 120, 120, 120, 120, 120, 120, 120, 120, 120, 120,
                                 120, 120, 120, 480, 480, 480, 120, 480, 240, 480, 120 };
// The long run is waves 21 to 45, hence the goal of 25; wave 46 is a run of its own with goal 1.
constexpr s16 kind6_goals[] = { -1, 1,  -1, -1, -1, 4,  -1, 2,  -1, -1, -1, -1, -1, 6,  -1, -1, -1,
                                -1, -1, -1, 7,  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 25, 1,  1,  -1 };
constexpr s16 kind6_captions[] = { 3278, 3278, 3276, 3276, 3276, 3276, 3301, 3301, 3293, 3293, 3293, 3293, 3293,
                                   3293, 3285, 3285, 3285, 3285, 3285, 3285, 3285, 3303, 3303, 3303, 3303, 3303,
                                   3303, 3303, 3303, 3303, 3303, 3303, 3303, 3303, 3303, 3303, 3303, 3303, 3303,
                                   3303, 3303, 3303, 3303, 3303, 3303, 3303, 3289, 3281, -1 };

constexpr s32 kind3_waves = 26, kind4_waves = 21, kind5_waves = 24, kind6_waves = 47;
// The lookups at the end use waves + 6 and waves + 2 as their bounds, so a table shorter than that
// would be read past its end. Kind 3 needs 26 + 6 = 32 frame entries and 26 + 2 = 28 goals and
// captions.
static_assert(std::size(kind3_frames) == kind3_waves + 6 && std::size(kind3_goals) == kind3_waves + 2 &&
              std::size(kind3_captions) == kind3_waves + 2);
static_assert(std::size(kind4_frames) == kind4_waves + 6 && std::size(kind4_goals) == kind4_waves + 2 &&
              std::size(kind4_captions) == kind4_waves + 2);
static_assert(std::size(kind5_frames) == kind5_waves + 6 && std::size(kind5_goals) == kind5_waves + 2 &&
              std::size(kind5_captions) == kind5_waves + 2);
static_assert(std::size(kind6_frames) == kind6_waves + 6 && std::size(kind6_goals) == kind6_waves + 2 &&
              std::size(kind6_captions) == kind6_waves + 2);

constexpr ending_kind_tables kinds[] = {
    { 3, kind3_waves, 22, kind3_frames, kind3_goals, kind3_captions },
    { 4, kind4_waves, -1, kind4_frames, kind4_goals, kind4_captions },
    { 5, kind5_waves, -1, kind5_frames, kind5_goals, kind5_captions },
    { 6, kind6_waves, -1, kind6_frames, kind6_goals, kind6_captions },
};

bool in_range(s32 i, s32 count) { return i >= 0 && i < count; }

} // namespace

s32 ending_kind_for_mode(u32 game_mode, s32 course) {
    switch (game_mode) {
    case 1: return 4;
    // Only this mode looks at the course: 10, 11 and 13 have their own kinds, and any other, such
    // as 12, gives 5.
    case 4: return course == 10 ? 3 : course == 11 ? 4 : course == 13 ? 6 : 5;
    case 7: return 5;
    case 11: return 6;
    default: return 3;
    }
}

// Null for a kind outside 3 to 6, which ending_kind_for_mode never returns. The pointer is into
// the static table, so the caller has nothing to free.
const ending_kind_tables* ending_tables_of(s32 kind) {
    for (const ending_kind_tables& t : kinds)
        if (t.kind == kind) return &t;
    return nullptr;
}

// Covers the six closing waves too: for kind 4, wave 24 gives 240, while wave 27 (21 + 6) is past
// the end and gives 0.
s32 ending_wave_frames(const ending_kind_tables& t, s32 wave) {
    return in_range(wave, t.waves + 6) ? t.frames[wave] : 0;
}

// Goals stop four waves before the frames do. For kind 4, wave 23 still has a length but gets -1
// here, the same answer as a wave inside the table without a goal.
s32 ending_wave_goal(const ending_kind_tables& t, s32 wave) {
    return in_range(wave, t.waves + 2) ? t.goals[wave] : -1;
}

s32 ending_wave_caption(const ending_kind_tables& t, s32 wave) {
    return in_range(wave, t.waves + 2) ? t.captions[wave] : -1;
}
