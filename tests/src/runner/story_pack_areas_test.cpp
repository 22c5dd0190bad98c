// The packs of small runners in areas of their own, played headless over the pack the build
// wrote: story stage 1's area 14 (layout 3) and story stage 6's area 18 (layout 4). Each run
// resumes at the area; the members come in laid out as their area has them, in front of the eye,
// take their words and fall; the counts come back to none, each member having left them once,
// and the stage goes on to the area after.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "../../../tools/content/stage_scripts/story_pack_areas.h"
#include "actor_record.h"
#include "camera_slots.h"
#include "game_runner.h"
#include "model_bank.h"
#include "pack.h"
#include "pack_content.h"
#include "stage_services.h"
#include "story_area_start.h"
#include "word_typing.h"

namespace {

using game_runner::Runner;
namespace sp = wqcontent::storypacks;

bool is_member(const actor* a) {
    return a && (a->task.update == pack_member_update || a->task.update == pack_member_start ||
                 a->task.update == pack_member_dying);
}

struct PackCase {
    const sp::PackArea* area;
    s32 layout;
    u32 next_area;
    u32 seed;
};
const PackCase kCases[] = {
    { &sp::kStreetCrossing, 3, 35, 91 },
    { &sp::kStreetFan, 4, 23, 93 },
};

TEST(StoryPackAreas, EachPackComesLaidOutByItsAreaIsTypedDownAndTheStageGoesOn) {
    for (const PackCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.area->stage << " area " << c.area->area);
        Runner r;
        // Stage 6 is the one the select's question leads to; the others are on its ring.
        if (c.area->stage == 6) {
            ASSERT_TRUE(game_runner::start_story_at_area(r, c.seed, c.area->stage, c.area->area));
        } else {
            ASSERT_TRUE(r.start(c.seed));
            ASSERT_TRUE(r.boot_to_mode_select());
            ASSERT_TRUE(r.enter_story_at_stage(c.area->stage, s32(c.area->area))) << "area " << g_area;
        }
        std::set<const actor*> members;
        std::set<s32> layouts;
        u32 seen_in_front = 0, seen = 0;
        s32 lowest = 0;
        u32 rises = 0, falls = 0, last = 0;
        r.watch("enemies", [&] {
            for (u32 i = 0; i < pack_member_max; ++i) {
                const actor* m = pack_member(i);
                if (!is_member(m) || !m->class_block) continue;
                members.insert(m);
                layouts.insert(pack_work_of(const_cast<actor*>(m))->layout);
                if (m->state == 0 || m->task.update == pack_member_dying) continue;
                // In front of the eye, which looks down -z from the corridor's mouth.
                ++seen;
                seen_in_front += m->pos[2] < g_camera_slots[0].pose.eye[2] - 5.0f && std::fabs(m->pos[0]) < 50.0f;
            }
            lowest = std::min({ lowest, s32(g_enemy_count), s32(g_enemy_count_b) });
            if (g_enemy_count > last) rises += g_enemy_count - last;
            if (g_enemy_count < last) falls += last - g_enemy_count;
            last = g_enemy_count;
            return s64(s32(g_enemy_count));
        });
        static std::set<u32> drawn;   // the runners' own models drawn while loaded, beside their shadows
        drawn.clear();
        model_bank_set_draw_watch_for_test([](const char*, u32 id, f32) {
            if (model_slot_loaded(id)) drawn.insert(id);
        });
        const u32 cap = r.frame() + 9000;
        while (g_area == c.area->area && r.frame() < cap) game_runner::type_next_word(r);
        model_bank_set_draw_watch_for_test(nullptr);
        u32 body_models = 0;
        for (u32 id : pack_model_ids) body_models += id != pack_model_shadow && drawn.count(id);
        EXPECT_GT(body_models, 3u) << "the runners' bodies were not drawn";
        EXPECT_EQ(drawn.count(pack_model_shadow), 1u) << "nor their shadows";
        EXPECT_EQ(g_area, c.next_area) << "the area never ended";
        EXPECT_EQ(s32(members.size()), pack_size(c.area->stage, c.area->area, 1)) << "the pack's members";
        EXPECT_EQ(layouts, std::set<s32>{ c.layout });
        EXPECT_GT(seen, 0u);
        EXPECT_GT(seen_in_front, seen * 9 / 10) << "members ran out of the street ahead of the eye";
        EXPECT_EQ(lowest, 0) << "a count fell below none";
        EXPECT_EQ(rises, u32(members.size())) << "each member counted itself in once";
        EXPECT_EQ(falls, rises) << "and out once";
        EXPECT_EQ(g_enemy_count, 0u);
        for (const char* bad : { "is missing", "cannot be read", "has no entry", "event script halted", "has no script", "placeholder" })
            EXPECT_TRUE(r.lines_with(bad).empty()) << r.lines_with(bad).front();
    }
}

} // namespace
