// The ambient critter (object type 0x52): its walk at a fixed speed on its spawn height, its
// flipbook, its pauses (at most one per hundred updates, 61 updates still), its ten-second life,
// the light pair by kind and the end of a critter of an unknown kind.
#include "stage_fixture.h"

#include <cmath>
#include <vector>

#include "ambient_critter.h"
#include "game_update.h"
#include "spawn_actor.h"
#include "spawn_record.h"

using namespace stage_test;

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

struct placement {
    spawn_record record;
    s16 kind;
    u16 pad;
};

class AmbientCritter : public Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        object_type_handlers_fill(object_type_table);
    }
    actor* place(s16 kind, u32 yaw) {
        p_ = {};
        p_.record.type = ambient_critter_type;
        p_.record.position[0] = 10.0f, p_.record.position[1] = -3.5f, p_.record.position[2] = 20.0f;
        p_.record.angles[1] = yaw;
        p_.kind = kind;
        return spawn_compact_actor_from_record(&p_.record, ambient_critter_type_data);
    }
    // A walk of the tree that keeps ended tasks, so that a test may read the critter that ended.
    static void walk() { task_run_tree(task_get_root()); }
    placement p_{};
};

// One update per frame: where the critter stood and what it showed, until it ends.
struct sample {
    f32 x, y, z;
    u32 model;
    std::string call;
};

TEST_F(AmbientCritter, WalksPausesAndEndsAfterItsSixHundredAndFirstUpdate) {
    actor* a = place(0, 0x4000);   // walking along +x
    ASSERT_NE(a, nullptr);
    frame();   // the first update: no draw yet
    ASSERT_EQ(tasks_with(ambient_critter_run), 1u);
    EXPECT_EQ(a->radius, 2.0f);
    EXPECT_EQ(a->target_index, -1);
    EXPECT_NE(a->focus_index, 255) << "it takes an entry of the focus table";
    std::vector<sample> seen;
    for (u32 n = 0; n < 700 && tasks_with(ambient_critter_run) == 1; ++n) {
        g_draws.clear();
        walk();
        ASSERT_EQ(g_draws.size(), 1u) << n;
        seen.push_back({ a->pos[0], a->pos[1], a->pos[2], g_draws[0].model, g_draws[0].call });
    }
    EXPECT_EQ(seen.size(), 601u) << "it ends in its 601st regular update";
    EXPECT_EQ(tasks_with(ambient_critter_run), 0u);

    f32 px = 10.0f, pz = 20.0f;
    u32 pauses = 0, still_run = 0;
    for (size_t i = 0; i < seen.size(); ++i) {
        const sample& s = seen[i];
        EXPECT_EQ(s.y, -3.5f) << i;
        EXPECT_EQ(s.call, "model_draw");
        EXPECT_GE(s.model, 5108u);
        EXPECT_LE(s.model, 5117u);
        const f32 step = std::sqrt((s.x - px) * (s.x - px) + (s.z - pz) * (s.z - pz));
        if (step == 0.0f) {
            if (still_run++ == 0) {
                ++pauses;
                EXPECT_EQ(i % 100, 0u) << "a pause starts right after age 99, 199, ...";
            }
            EXPECT_EQ(s.model, 5108u) << "a paused critter shows the first frame";
        } else {
            const bool resumed = still_run != 0;
            if (resumed) EXPECT_EQ(still_run, 61u) << "a pause lasts 61 updates";
            still_run = 0;
            if (resumed) EXPECT_EQ(s.model, 5109u) << "the walk resumes from the first frame";
            EXPECT_NEAR(step, 0.4f, 1e-4f) << i;
            // The update that starts a pause still walks, then shows the first frame.
            const bool pausing = i + 1 < seen.size() && seen[i + 1].x == s.x && seen[i + 1].z == s.z;
            if (pausing) EXPECT_EQ(s.model, 5108u) << i;
            if (i > 0 && !pausing && !resumed && seen[i - 1].model != 5108u) {
                const u32 want = seen[i - 1].model == 5117u ? 5108u : seen[i - 1].model + 1;
                EXPECT_EQ(s.model, want) << "the walk flipbook, " << i;
            }
        }
        px = s.x, pz = s.z;
    }
    EXPECT_GE(pauses, 1u) << "seed 1 pauses at least once";
    EXPECT_LE(pauses, 6u);
    // The first leg runs along +x only, before any turn.
    EXPECT_GT(seen[0].x, 10.0f);
    EXPECT_NEAR(seen[0].z, 20.0f, 1e-5f);
}

TEST_F(AmbientCritter, SomeSeedsPauseAndEveryPauseTurnsByLessThanASixteenthOfATurn) {
    u32 paused_runs = 0;
    for (u32 seed = 1; seed <= 12; ++seed) {
        task_free_all();
        task_start_tree(nullptr);
        wqRandomize(seed);
        actor* a = place(1, 0);
        frame();
        u32 last_yaw = a->angle_y;
        bool paused = false;
        for (u32 n = 0; n < 601; ++n) {
            g_draws.clear();
            walk();
            ASSERT_EQ(g_draws.size(), 1u);
            EXPECT_EQ(g_draws[0].call, "model_draw_alt_lights") << "kind 1 is lit by the second pair";
            if (a->angle_y != last_yaw) {
                paused = true;
                const s32 turn = s32(s16(u16(a->angle_y - last_yaw)));
                EXPECT_LE(turn < 0 ? -turn : turn, 4095);
                last_yaw = a->angle_y;
            }
        }
        if (paused) ++paused_runs;
    }
    EXPECT_GT(paused_runs, 0u) << "with a 40% chance at each of six chances, some critter turns";
}

TEST_F(AmbientCritter, AnUnknownKindEndsInTheFirstFrame) {
    for (const s16 kind : { s16(2), s16(7), s16(-1) }) {
        g_draws.clear();
        place(kind, 0);
        frame();
        EXPECT_EQ(tasks_with(ambient_critter_run), 0u) << kind;
        EXPECT_EQ(tasks_with(ambient_critter_init), 0u) << kind;
        EXPECT_TRUE(g_draws.empty()) << kind;
    }
}

} // namespace
