// Scripted entries that bring a zombie out and walk it a set way: the rise on a path cue with
// its impacts and ripples, the walk over a distance and the walk past a point.
#include "zombie_entry_fixture.h"

namespace {

using namespace zombie_entry_fixture;

const auto* const g_heap = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

class ZombieEntryWalks : public ZombieEntry {
protected:
    void SetUp() override {
        ZombieEntry::SetUp();
        for (s32 m : { 186, 1041 }) set_length(m, 40);
    }
};

TEST_F(ZombieEntryWalks, RiseWaitsForThePathThenGoesOn) {
    struct Case { const char* name; s8 kind; s8 next; s32 motion; u32 impacts, ripples; s16 want; };
    const Case cases[] = {
        { "kind 15, into the walk", 15, 15, 186, 2, 2, 15 },
        { "kind 0", 0, 2, 1041, 0, 0, 1 },
    };
    for (const Case& c : cases) {
        g_camera_path_frame = 0;
        actor* a = enter(Params(c.kind, 0, 13, c.next).word(4, 50).word(8, 12));
        frame(a);
        EXPECT_EQ(a->model.motion_id, c.motion) << c.name;
        EXPECT_EQ(a->flags & 0x4100, 0x4100u) << c.name;
        g_camera_path_frame = 49;
        frame(a);
        EXPECT_EQ(a->step, 1) << c.name;
        g_camera_path_frame = -1;   // far past, as an unsigned frame
        frame(a);
        EXPECT_EQ(a->step, 2) << c.name;
        EXPECT_EQ(a->flags & 0x4100, 0u) << c.name;
        const u32 impacts = tasks_of(impact_run), ripples = tasks_of(ripple_update);
        for (s32 f = 0; f < 39; ++f) {
            a->model.motion_frame = f;
            frame(a);
        }
        EXPECT_EQ(a->state, 13) << c.name;
        EXPECT_EQ(tasks_of(impact_run) - impacts, c.impacts) << c.name;
        EXPECT_EQ(tasks_of(ripple_update) - ripples, c.ripples) << c.name;
        a->model.motion_frame = 39;
        frame(a);
        EXPECT_EQ(a->state, c.want) << c.name;
        if (c.want == 15) {
            EXPECT_EQ(a->step, 1) << c.name;
            EXPECT_EQ(a->walk_distance, 12.0f) << c.name;
        }
        zombie_remove(a);
    }
}

// The walk over a distance ends at the distance: on to the approach, to the next state in the
// areas that script it, or out of play for a zombie that walks away.
TEST_F(ZombieEntryWalks, WalkOverADistanceEndsThere) {
    struct Case { const char* name; u32 flags; u32 mode; u16 area; s16 want; };
    const Case cases[] = {
        { "to the approach", 0, 0, 0, 1 },
        { "next state, game mode 3 area 11", 0, 3, 11, 2 },
        { "next state, game mode 10 area 5", 0, 10, 5, 2 },
        { "walks away", actor_unranked, 0, 0, -1 },
    };
    for (const Case& c : cases) {
        g_game_mode = c.mode;
        g_area = c.area;
        g_enemy_count = 0;
        actor* a = enter(Params(0, 0, 15, 2).real(4, 3.5f), 0.0f, 0.0f, -60.0f);
        a->flags |= c.flags;
        u32 frames = 0;
        while (frames < 20 && a->state == 15 && !ended(a)) {
            frame(a);
            a->pos[0] += 0.6f;   // the walk's root motion
            a->pos[2] += 0.8f;
            ++frames;
        }
        EXPECT_EQ(frames, 5u) << c.name << ": 1.0 a frame";
        EXPECT_GE(a->walk_done, 3.5f) << c.name;
        if (c.want < 0) {
            EXPECT_TRUE(ended(a)) << c.name;
            EXPECT_EQ(g_enemy_count, 0u) << c.name;
            continue;
        }
        EXPECT_EQ(a->state, c.want) << c.name;
        EXPECT_NEAR(a->anchor[0], a->pos[0] - 0.6f, 1e-4f) << c.name;
        zombie_remove(a);
    }
}

TEST_F(ZombieEntryWalks, WalkToAPointEndsOnceItHasPassedIt) {
    actor* a = enter(Params(0, 0, 16).real(4, 3.0f).real(8, 0.0f).real(12, -50.0f), 0.0f, 0.0f, -60.0f);
    u32 frames = 0;
    while (frames < 40 && a->state == 16) {
        frame(a);
        a->pos[2] += 1.0f;
        ++frames;
    }
    EXPECT_EQ(a->state, 1);
    EXPECT_GT(a->pos[2], -50.0f) << "past the point";
    EXPECT_LT(a->pos[2], -45.0f) << "not long after it";
}

} // namespace
