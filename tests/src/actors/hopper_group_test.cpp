// The hopper group: how many hoppers a group makes, their drop order and words, how a shot
// hopper dies (split in the air, collapse on the ground, a pool during the leap), the counts
// left once on every end, the falling hopper, and two groups sharing the member table.
#include "../stage/stage_fixture.h"
#include "blood_pool.h"
#include "camera_slots.h"
#include "hopper_group.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "typing_records.h"
#include "player_records.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

class HopperGroup : public stage_test::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        for (auto& e : g_target_table) e = nullptr;
        for (auto& h : g_hoppers) h = {};
        g_hopper_count = 0;
        g_hopper_attacker = 0;
        g_player_count = 1;
        g_active_player = 0;
        g_enemy_count = g_enemy_count_b = 0;
        g_ground_height = 0.0f;
        g_area = 3;
        g_view_kind = 0;
        std::memset(g_players, 0, sizeof g_players);
        std::memset(g_view_pos, 0, sizeof g_view_pos);
    }
    void TearDown() override {
        for (auto& e : g_target_table) e = nullptr;
        Stage::TearDown();
    }
    // A group spawned at (0, 50, -60), made by one walk; its hoppers by index.
    std::vector<actor*> spawn(u8 variant = 0) {
        data_[1] = variant;
        actor* s = reinterpret_cast<actor*>(task_create(hopper_group_init, sizeof(actor)));
        task_clear_work(&s->task);
        s->flags = actor_alive;
        s->pos[1] = 50.0f;
        s->pos[2] = -60.0f;
        s->spawn_data = data_;
        s->spawn_data_size = sizeof data_;
        frame();
        std::vector<actor*> out;
        for (task_header* t = task_get_root()->first_pre; t; t = t->next)
            if (t->update == hopper_update || t->update == hopper_drop_update) out.push_back(reinterpret_cast<actor*>(t));
        return out;
    }
    static hopper_block& block(actor* h) { return *hopper_block_of(h); }
    // Runs frames until the hopper reaches the mode (or the limit); the frames it took.
    static s32 frames_until(actor* h, u8 mode, s32 limit = 400) {
        for (s32 f = 1; f <= limit; ++f) {
            frame();
            if (block(h).mode == mode) return f;
        }
        return -1;
    }
    u8 data_[4] = {};
};

TEST_F(HopperGroup, MakesFourOrFiveHoppersAndNeverMoreThanTheFreeSlots) {
    struct Case {
        u32 players;
        u32 taken_slots;
        u8 variant;
        size_t expected;
    };
    const Case cases[] = {
        { 1, 0, 0, 4 }, { 2, 0, 0, 5 }, { 2, 0, 2, 5 }, { 1, 13, 0, 3 }, { 2, 16, 0, 0 }, { 1, 4, 3, 12 },
    };
    static actor placeholder;
    for (const Case& c : cases) {
        SetUp();
        g_player_count = c.players;
        for (u32 e = 0; e < c.taken_slots; ++e) g_target_table[e] = &placeholder;
        const auto hoppers = spawn(c.variant);
        EXPECT_EQ(hoppers.size(), c.expected) << c.players << " players, " << c.taken_slots << " slots taken";
        EXPECT_EQ(g_hopper_count, s32(c.expected));
        EXPECT_EQ(g_enemy_count, c.expected);
        EXPECT_EQ(tasks_with(hopper_group_init), 0u) << "the spawner ends";
        if (c.expected > 0) {
            EXPECT_LT(g_hopper_attacker, s32(c.expected));
        }
        TearDown();
    }
    SetUp();
}

TEST_F(HopperGroup, HoppersDropInTheOrderOfTheirDelaysWithTheirWordsOff) {
    const auto h = spawn();
    ASSERT_EQ(h.size(), 4u);
    for (actor* x : h) EXPECT_NE(x->word_class & 0x400, 0u) << "the word starts off";
    s32 left[4] = { -1, -1, -1, -1 };
    for (s32 f = 1; f <= 110; ++f) {
        frame();
        for (u32 i = 0; i < 4; ++i)
            if (left[i] < 0 && block(h[i]).mode != hopper_waiting) left[i] = f;
    }
    // The hoppers' first update ran in the spawning walk: frame f here is their update f + 1,
    // and a hopper falls in the update after its delay's last.
    EXPECT_EQ(left[0], 70);
    EXPECT_EQ(left[1], 90);
    EXPECT_EQ(left[2], 95);
    EXPECT_EQ(left[3], 105);
    ASSERT_GT(frames_until(h[0], hopper_hopping_in), 0);
    frame();
    EXPECT_EQ(h[0]->word_class & 0x400, 0u) << "the hop-in turns the word on";
    EXPECT_NE(h[3]->word_class & 0x400, 0u);
}

TEST_F(HopperGroup, AShotHopperSplitsInTheAirAndCollapsesOnTheGround) {
    struct Case {
        u8 mode;
        bool split;
        bool pool;
    };
    const Case cases[] = {
        { hopper_waiting, true, false }, { hopper_falling, true, false }, { hopper_idle, false, false },
        { hopper_hopping_in, false, false }, { hopper_leaping, false, true },
    };
    for (const Case& c : cases) {
        SetUp();
        const auto h = spawn();
        block(h[1]).mode = c.mode;
        h[1]->flags |= 0x8 | 0x2;
        frame();
        EXPECT_EQ(h[1]->task.update, hopper_dead_update) << int(c.mode);
        EXPECT_EQ((h[1]->flags & hopper_split) != 0, c.split) << int(c.mode);
        EXPECT_EQ(tasks_with(blood_pool_grow), c.pool ? 1u : 0u) << int(c.mode);
        EXPECT_EQ(g_enemy_count, 3u) << int(c.mode);
        EXPECT_EQ(g_hopper_count, 3);
        EXPECT_EQ(g_players[0].prop_shots, 1);
        EXPECT_EQ(actor_ref_get(g_hoppers[1]), nullptr);
        for (int f = 0; f < 61; ++f) frame();
        EXPECT_EQ(tasks_with(hopper_dead_update), 1u) << "62 frames dead";
        frame();
        EXPECT_EQ(tasks_with(hopper_dead_update), 0u);
        EXPECT_EQ(g_enemy_count, 3u) << "left once";
        TearDown();
    }
    SetUp();
}

TEST_F(HopperGroup, TheAttackerLeapsAtThePlayerStrikesAndBouncesAwayCountedOnce) {
    g_view_kind = 2;
    g_players[0].state = player_state_playing;
    g_players[0].lives = 5;
    const auto h = spawn();
    actor* a = h[u32(g_hopper_attacker)];
    ASSERT_GT(frames_until(a, hopper_leaping, 600), 0);
    EXPECT_EQ(a->victim, 0);
    ASSERT_GT(frames_until(a, hopper_bouncing), 0);
    EXPECT_EQ(g_players[0].hits_taken, 1) << "the leap strikes";
    EXPECT_NE(g_hopper_attacker, s32(block(a).hop_index)) << "the next one attacks";
    for (int f = 0; f < 300 && tasks_with(hopper_update) == 4; ++f) frame();
    EXPECT_EQ(tasks_with(hopper_update), 3u);
    EXPECT_EQ(g_enemy_count, 3u);
    EXPECT_EQ(g_hopper_count, 3);
}

TEST_F(HopperGroup, TwoGroupsSharingTheTableDoNotHang) {
    const auto first = spawn();
    // A second group takes the table: the first group's own entries are gone from it while its
    // count still says hoppers stand.
    for (auto& r : g_hoppers) r = {};
    g_hopper_count = 4;
    g_hopper_attacker = 2;
    first[0]->flags |= 0x8 | 0x2;
    frame();   // the shot looks for a new attacker among entries that are all empty
    EXPECT_EQ(first[0]->task.update, hopper_dead_update);
    EXPECT_EQ(hopper_next_standing(0, 4), 1) << "the others put themselves back in their update";
    EXPECT_EQ(hopper_next_standing(3, 0), -1);
    for (auto& r : g_hoppers) r = {};
    EXPECT_EQ(hopper_next_standing(1, 16), -1);
}

TEST_F(HopperGroup, TheFallingHopperSplitsWhenShotAndCarriesNoWord) {
    const auto h = spawn(1);
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0]->task.update, hopper_drop_update);
    EXPECT_EQ(g_enemy_count, 0u);
    EXPECT_EQ(h[0]->target_index, -1);
    frame();
    const f32 y = h[0]->pos[1];
    EXPECT_LT(y, 50.0f);
    h[0]->flags |= 0x8;
    frame();
    EXPECT_EQ(block(h[0]).mode, hopper_dead);
    for (int f = 0; f < 70; ++f) frame();
    EXPECT_EQ(tasks_with(hopper_drop_update), 0u);
}

} // namespace
