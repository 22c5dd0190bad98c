// Body-part damage: the damage rows of kind 0 step by step, severing, armoured parts, the body
// that keeps its last model for the killing hit, the Violence limits, the flying head, the
// order of the two players' hits, and ids outside the tables.
#include "stage_fixture.h"

#include "actor_services.h"
#include "actor_toolbox.h"
#include "enemy_part_tables.h"
#include "part_damage_table.h"
#include "player_records.h"

using namespace stage_test;

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

// The tree of kinds 0 to 3: the root carries the torso (1); the head (2), the arm chains 3-4-5 and 6-7-8
// and the hips (9) hang from the torso, the leg chains 10-11-12 and 13-14-15 from the hips.
#define NODE(name, id, ...)                                                        \
    const bone_tree_node* const name##_children[] = { __VA_ARGS__ };               \
    const bone_tree_node name = { 0, { 0, 0, 0 }, id, s16(std::size(name##_children)), name##_children }
#define LEAF(name, id) const bone_tree_node name = { 0, { 0, 0, 0 }, id, 0, nullptr }
LEAF(b5, 5);
NODE(b4, 4, &b5);
NODE(b3, 3, &b4);
LEAF(b8, 8);
NODE(b7, 7, &b8);
NODE(b6, 6, &b7);
LEAF(b12, 12);
NODE(b11, 11, &b12);
NODE(b10, 10, &b11);
LEAF(b15, 15);
NODE(b14, 14, &b15);
NODE(b13, 13, &b14);
NODE(b9, 9, &b10, &b13);
LEAF(b2, 2);
NODE(b1, 1, &b2, &b3, &b6, &b9);
NODE(b0, 0, &b1);

// The models each part shows before its first hit.
u32 base_model(s32 part) { return part >= 1 && part <= 15 ? enemy_parts_kind0[part - 1].model_id : 0; }

class PartDamage : public Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        for (u32 k = 0; k < 4; ++k) saved_trees_[k] = g_bone_tree_table[k], g_bone_tree_table[k] = &b0;
        std::memset(g_players, 0, sizeof g_players);
        g_active_player = 0;
    }
    void TearDown() override {
        for (u32 k = 0; k < 4; ++k) g_bone_tree_table[k] = saved_trees_[k];
        Stage::TearDown();
    }
    actor* zombie(s16 kind, s16 hit_points) {
        actor* a = make_actor(kind, hit_points);
        for (s32 k = 1; k < 16; ++k) a->parts[k].part_model = base_model(k), a->parts[k].part_size = 1.0f;
        g_current_actor = a;
        return a;
    }
    // Player p's shot on the part, as the shot test marks it, applied by the actor's update.
    static u32 hit(actor* a, s32 part, u32 p = 0, u32 extra_flags = 0) {
        const u32 bit = 1u << (p + 1);
        a->flags |= bit | actor_hit_this_frame | extra_flags;
        a->part_hit[p] = s8(part);
        if (part >= 0 && part < s32(actor_bone_count)) a->parts[part].part_flags |= bit | actor_part_hit_this_frame;
        part_apply_player_hits();
        return g_player_hit_result[p];
    }
    const bone_tree_node* saved_trees_[4] = {};
};

TEST_F(PartDamage, AnArmTakesFourDamageModelsThenTheFifthHitSeversIt) {
    actor* a = zombie(0, 1000);
    for (s32 n = 0; n < 4; ++n) {
        EXPECT_EQ(hit(a, 3), 1u) << n;
        EXPECT_EQ(a->parts[3].part_model, u32(8779 + n));
        EXPECT_EQ(a->parts[3].part_damage_step, n + 1);
        EXPECT_EQ(a->lost_parts, 0);
    }
    EXPECT_FLOAT_EQ(a->parts[3].part_size, 0.8f) << "the sphere of model 8782 from the part rows";
    EXPECT_EQ(hit(a, 3), 3u);
    EXPECT_EQ(a->parts[3].part_model, 8783u) << "the stump stays";
    EXPECT_FLOAT_EQ(a->parts[3].part_size, 0.4f);
    EXPECT_TRUE(a->parts[3].part_flags & actor_part_final_damage);
    for (s32 below : { 4, 5 }) {
        EXPECT_EQ(a->parts[below].part_model, 0u) << below;
        EXPECT_EQ(a->parts[below].part_size, 0.0f) << below;
    }
    EXPECT_EQ(a->parts[6].part_model, base_model(6)) << "the other arm is untouched";
    EXPECT_EQ(a->lost_parts, 0x2);
    EXPECT_EQ(hit(a, 3), 2u) << "a severed arm only hurts";
    EXPECT_EQ(a->parts[3].part_model, 8783u);
    EXPECT_EQ(a->hp, 1000 - 6 * 35);
    EXPECT_EQ(g_players[0].prop_shots, 6);
    // The marks are gone from the actor and from the part.
    EXPECT_EQ(a->flags & (actor_hit_player0 | actor_hit_player1 | actor_hit_this_frame), 0u);
    EXPECT_EQ(a->parts[3].part_flags & (actor_part_hit_player0 | actor_part_hit_this_frame), 0u);
}

TEST_F(PartDamage, TheBodyKeepsItsLastModelForTheKillingHit) {
    actor* a = zombie(0, 200);
    const u32 expected_models[] = { 8848, 8849, 8850, 8851, 8851 };
    const u32 expected_outcomes[] = { 1, 1, 1, 1, 2 };
    for (u32 n = 0; n < 5; ++n) {
        EXPECT_EQ(hit(a, 1), expected_outcomes[n]) << n;
        EXPECT_EQ(a->parts[1].part_model, expected_models[n]) << n;
    }
    EXPECT_EQ(a->hp, 25);
    EXPECT_EQ(a->flags & actor_killed, 0u);
    // The sixth hit kills: the last model shows and everything below the body goes.
    g_active_player = 1;
    EXPECT_EQ(hit(a, 1, 1), 3u) << "player 1's hit";
    EXPECT_EQ(a->hp, -10);
    EXPECT_EQ(a->parts[1].part_model, 8852u);
    for (s32 k = 2; k < 16; ++k) EXPECT_EQ(a->parts[k].part_model, 0u) << k;
    EXPECT_EQ(a->lost_parts, 0x7);
    EXPECT_TRUE(a->flags & actor_killed);
    EXPECT_EQ(a->killer, 1);
    EXPECT_EQ(g_players[1].prop_shots, 1);
    // A dead body shows nothing more.
    EXPECT_EQ(hit(a, 1, 1), 0u);
    EXPECT_EQ(a->killer, 1) << "the killer is set once";
}

TEST_F(PartDamage, ArmouredPartsOnlyTakeHitPoints) {
    struct Case {
        s16 kind;
        s32 part;
        u32 outcome;
        u16 shots;
    };
    const Case cases[] = {
        { 1, 5, 5, 0 },   // armoured: no effect, not counted as a shot on a part
        { 3, 5, 5, 0 },
        { 3, 8, 5, 0 },
        { 3, 3, 2, 1 },   // kind 3's other parts have no damage models: hurt only
        { 0, 0, 2, 1 },   // part 0 has none either
        { 1, 3, 1, 1 },
    };
    for (const Case& c : cases) {
        std::memset(g_players, 0, sizeof g_players);
        actor* a = zombie(c.kind, 100);
        const u32 model = a->parts[c.part].part_model;
        EXPECT_EQ(hit(a, c.part), c.outcome) << c.kind << "/" << c.part;
        EXPECT_EQ(a->hp, 65) << c.kind << "/" << c.part;
        EXPECT_EQ(g_players[0].prop_shots, c.shots) << c.kind << "/" << c.part;
        if (c.outcome != 1) {
            EXPECT_EQ(a->parts[c.part].part_model, model) << c.kind << "/" << c.part;
        }
    }
    // Kind 1's arm: two damage models, the second severs.
    actor* a = zombie(1, 100);
    EXPECT_EQ(hit(a, 3), 1u);
    EXPECT_EQ(hit(a, 3), 3u);
    EXPECT_EQ(a->parts[3].part_model, 8895u);
    EXPECT_EQ(a->parts[4].part_model, 0u);
}

// Violence 3 keeps models changing but never severs and shows no outcome; Violence 4 and any
// scene but stage play change no model at all.
TEST_F(PartDamage, TheViolenceLimitsStopSeveringAndModelChanges) {
    struct Case {
        u32 scene;
        u8 violence;
        u32 arm_model;   // after five hits
        u32 hand_model;
        u32 outcomes;    // of the five hits, one hex digit each, first hit last
        u32 limits;
    };
    const Case cases[] = {
        { scene_stage_play, 0, 8783, 0, 0x31111, 0 },
        { scene_stage_play, 2, 8783, 0, 0x31111, 0 },
        { scene_stage_play, 3, 8782, 8867, 0, 0xC00 },
        { scene_stage_play, 4, 8778, 8867, 0, 0xE00 },
        { scene_demo_play, 0, 8778, 8867, 0, 0xE00 },
    };
    for (const Case& c : cases) {
        g_scene = c.scene;
        g_user_data[user_data_violence] = c.violence;
        actor* a = zombie(0, 1000);
        u32 outcomes = 0;
        for (u32 n = 0; n < 5; ++n) outcomes |= hit(a, 3) << (4 * n);
        EXPECT_EQ(a->parts[3].part_model, c.arm_model) << c.scene << "/" << int(c.violence);
        EXPECT_EQ(a->parts[4].part_model, c.hand_model) << c.scene << "/" << int(c.violence);
        EXPECT_EQ(outcomes, c.outcomes) << c.scene << "/" << int(c.violence);
        EXPECT_EQ(a->flags & 0xE00, c.limits) << c.scene << "/" << int(c.violence);
        EXPECT_EQ(a->hp, 1000 - 5 * 35);
    }
}

// The killing hit on a head at most once damaged throws the head one time in four (the
// generator's draw a multiple of 4), with a splash while Violence is below 2; never while
// severing is limited.
TEST_F(PartDamage, AKillingHeadShotMayThrowTheHead) {
    struct Case {
        u8 violence;
        bool lucky;       // the draw is a multiple of 4
        u32 head_model;   // after the hit
        u32 effects;      // tasks made: the flying head, the splash
    };
    const Case cases[] = {
        { 0, true, 0, 2 },
        { 0, false, 8768, 0 },
        { 2, true, 0, 1 },      // no splash at Violence 2
        { 3, true, 8768, 0 },   // severing limited: the head stays
    };
    for (const Case& c : cases) {
        // A seed whose first draw is (or is not) a multiple of 4.
        u32 seed = 1;
        for (;; ++seed) {
            wqRandomize(seed);
            if (((wqRand(0, 32767) & 3) == 0) == c.lucky) break;
        }
        task_free_all();
        g_user_data[user_data_violence] = c.violence;
        actor* a = zombie(0, 20);
        a->parts[2].part_view_pos[2] = -30.0f;
        wqRandomize(seed);
        const u32 outcome = hit(a, 2);
        EXPECT_EQ(a->parts[2].part_model, c.head_model) << int(c.violence) << c.lucky;
        EXPECT_EQ(tasks_with(nullptr), c.effects) << int(c.violence) << c.lucky;
        EXPECT_EQ(outcome, c.violence >= 3 ? 0u : 1u);
        EXPECT_TRUE(a->flags & actor_killed);
        if (c.head_model == 0) {
            // The head flies off with the model it showed, from the part's place.
            g_draws.clear();
            frame();
            EXPECT_EQ(draws_of(8768).size(), 1u);
        }
    }
}

TEST_F(PartDamage, TheActivePlayerDecidesWhoseHitsApplyAndInWhatOrder) {
    struct Case {
        s32 active;
        u32 seed;
        s32 first, second;
    };
    std::vector<Case> cases = { { -1, 1, -1, -1 }, { 0, 1, 0, -1 }, { 1, 1, 1, -1 }, { 7, 1, -1, -1 } };
    // Two players: an even draw applies player 1's hit first.
    for (u32 seed = 1; seed < 40 && cases.size() < 6; ++seed) {
        wqRandomize(seed);
        const bool even = (wqRand(0, 32767) & 1) == 0;
        if (cases.size() == 4 && even) cases.push_back({ 2, seed, 1, 0 });
        if (cases.size() == 5 && !even) cases.push_back({ 2, seed, 0, 1 });
    }
    ASSERT_EQ(cases.size(), 6u);
    for (const Case& c : cases) {
        std::memset(g_players, 0, sizeof g_players);
        g_active_player = c.active;
        actor* a = zombie(0, 100);
        a->flags |= actor_hit_player0 | actor_hit_player1 | actor_hit_this_frame;
        a->part_hit[0] = 3;
        a->part_hit[1] = 6;
        wqRandomize(c.seed);
        part_apply_player_hits();
        EXPECT_EQ(g_hit_order[0], c.first) << c.active;
        EXPECT_EQ(g_hit_order[1], c.second) << c.active;
        const bool p0 = c.first == 0 || c.second == 0, p1 = c.first == 1 || c.second == 1;
        EXPECT_EQ(a->parts[3].part_model, p0 ? 8779u : base_model(3)) << c.active;
        EXPECT_EQ(a->parts[6].part_model, p1 ? 8773u : base_model(6)) << c.active;
        EXPECT_EQ(a->hp, 100 - 35 * (s32(p0) + s32(p1))) << c.active;
        EXPECT_EQ(a->flags & (actor_hit_player0 | actor_hit_player1 | actor_hit_this_frame), 0u)
            << "both marks go even when no hit applies";
    }
}

TEST_F(PartDamage, PartsAndKindsOutsideTheTablesChangeNothing) {
    struct Case {
        s16 kind;
        s32 part;
    };
    const Case cases[] = { { 0, 16 }, { 0, 17 }, { 0, 24 }, { 0, -1 }, { 48, 3 }, { 100, 3 }, { -1, 3 } };
    for (const Case& c : cases) {
        actor* a = zombie(c.kind, 100);
        EXPECT_EQ(hit(a, c.part), 0u) << c.kind << "/" << c.part;
        EXPECT_EQ(a->hp, 100) << c.kind << "/" << c.part;
        EXPECT_EQ(a->parts[3].part_model, base_model(3)) << c.kind << "/" << c.part;
        EXPECT_EQ(a->flags & (actor_killed | 0xE00 | actor_hit_player0), 0u) << c.kind << "/" << c.part;
        EXPECT_EQ(g_player_hit_part[0], u32(c.part));
    }
}

// A damage step at or past the row's last entry reads the end code 0 after it, never the next
// part's row.
TEST_F(PartDamage, AStepAtTheEndOfItsRowReadsTheEndCode) {
    struct Case {
        s32 part;
        s16 step;
        u32 outcome;
    };
    const Case cases[] = {
        { 1, 5, 2 },     // the body's row ends in 0; the head's row follows it
        { 4, 5, 1 },     // severable end code at the last entry: taken as its (gone) model
        { 3, 100, 2 },
        { 3, -3, 2 },
    };
    for (const Case& c : cases) {
        actor* a = zombie(0, 100);
        a->parts[c.part].part_damage_step = c.step;
        EXPECT_EQ(hit(a, c.part), c.outcome) << c.part << "/" << c.step;
        EXPECT_EQ(a->hp, 65);
    }
}

TEST_F(PartDamage, HitsWithoutHitPointLossStillDamageParts) {
    actor* a = zombie(0, 100);
    EXPECT_EQ(hit(a, 2, 0, actor_hit_no_hp_loss), 1u);
    EXPECT_EQ(a->parts[2].part_model, 8768u);
    EXPECT_EQ(a->hp, 100);
    // With no part damage the hit is recorded and cleared, nothing else.
    actor* b = zombie(0, 100);
    EXPECT_EQ(hit(b, 2, 0, actor_no_part_damage), 0u);
    EXPECT_EQ(b->parts[2].part_model, base_model(2));
    EXPECT_EQ(b->hp, 100);
    EXPECT_EQ(g_player_hit_part[0], 2u);
}

} // namespace
