#include "zombie_fixture.h"

#include "actor_toolbox.h"
#include "zombie_bits.h"
#include "zombie_reactions.h"

namespace zombie_test {
namespace {

class ZombieReactions : public ZombieTest {
protected:
    void hit(s32 player, u32 part, u32 outcome) {
        g_player_hit_part[player] = part;
        g_player_hit_result[player] = outcome;
        z().hit_result = s32(outcome);
    }
};

// Each right key marks a part hit: the arm, head or body flinches over the walk on track 1,
// a leg stops the whole body on track 0. Kind 0, variant 0's flinch row.
TEST_F(ZombieReactions, FlinchOfTheHitPart) {
    struct Case {
        u32 part;
        bool whole_body;
        s32 motion;
    } const cases[] = {
        { 1, false, 1039 }, { 2, false, 1034 }, { 3, false, 1038 }, { 7, false, 1036 },
        { 9, true, 1031 },  { 11, true, 1018 }, { 14, true, 1017 },
    };
    for (const Case& c : cases) {
        z().flags = actor_alive;
        z().behaviour_flags = 0x60000000;
        z().model.motion_id = 299;
        z().model.motion_id1 = 0;
        hit(0, c.part, 1);
        zombie_hit_react(&z(), 0);
        EXPECT_TRUE(z().flags & actor_hit_reaction) << c.part;
        if (c.whole_body) {
            EXPECT_EQ(z().model.motion_id, c.motion) << c.part;
            EXPECT_EQ(z().behaviour_flags & (zb_react_upper | zb_react_whole), zb_react_whole) << c.part;
        } else {
            EXPECT_EQ(z().model.motion_id1, c.motion) << c.part;
            EXPECT_EQ(z().model.motion_id, 299) << c.part;
            EXPECT_EQ(z().behaviour_flags & (zb_react_upper | zb_react_whole), zb_react_upper) << c.part;
        }
    }
    // The option that staggers always stops the whole body, whatever the part.
    z().behaviour_flags = 0x60000000 | zb_stagger_always;
    hit(1, 3, 1);
    zombie_hit_react(&z(), 1);
    EXPECT_EQ(z().model.motion_id, 1038);
}

TEST_F(ZombieReactions, NoFlinchWhenFinishedAttackingOrStaggering) {
    for (u32 flag : { u32(actor_killed), u32(actor_attacking), zombie_flag_no_stagger }) {
        z().flags = actor_alive | flag;
        z().model.motion_id1 = 0;
        hit(0, 3, 1);
        zombie_hit_react(&z(), 0);
        EXPECT_EQ(z().model.motion_id1, 0) << std::hex << flag;
        EXPECT_FALSE(z().flags & actor_hit_reaction) << std::hex << flag;
    }
}

TEST_F(ZombieReactions, AFlinchInMidSwingBreaksTheAttackOff) {
    z().state = 3;
    z().step = 2;
    hit(0, 2, 1);
    zombie_hit_react(&z(), 0);
    EXPECT_EQ(z().state, 4);
    EXPECT_EQ(z().step, 0);
    // Before the swing the attack goes on.
    z().state = 3;
    z().step = 1;
    zombie_hit_react(&z(), 0);
    EXPECT_EQ(z().state, 3);
}

// The option's reactions are read from the row entries after the side step: the arm and head
// reactions, never past the row.
TEST_F(ZombieReactions, OptionReactionsByReactPart) {
    const s32* row = zombie_motion_row(0, 0);
    ASSERT_NE(row, nullptr);
    struct Case {
        u32 part;
        s8 react_part;
        s32 variant;
        s16 hp;
        bool hold;
    } const cases[] = {
        { 3, 0, 0, 10, false },   // an arm part before any arm or head hit: the side step
        { 1, 1, 0, 10, true },    // the body counts as the arm
        { 2, 2, 0, 10, true },
        { 2, 2, 4, 10, false },   // crawlers and the dying keep no hold
        { 2, 2, 0, 0, false },
    };
    for (const Case& c : cases) {
        z().flags = actor_alive;
        z().behaviour_flags = 0x60000000 | zb_reaction_option;
        z().react_part = 0;
        z().variant = c.variant;
        z().hp = c.hp;
        hit(0, c.part, 1);
        zombie_hit_react(&z(), 0);
        EXPECT_EQ(z().react_part, c.react_part) << c.part;
        EXPECT_EQ(z().model.motion_id1, row[4 + c.react_part]) << c.part;
        EXPECT_EQ((z().behaviour_flags & zb_reaction_hold) != 0, c.hold) << c.part;
        EXPECT_EQ((z().flags & zombie_flag_no_stagger) != 0, c.react_part != 0) << c.part;
        EXPECT_TRUE(z().flags & actor_hit_reaction) << c.part;
    }
    EXPECT_EQ(row[4], 285);
}

TEST_F(ZombieReactions, ABlowShowsOnARandomPart) {
    const u16 r = peek_rand(9);
    hit(0, 12, 2);
    zombie_hit_react(&z(), 0);
    EXPECT_EQ(g_player_hit_part[0], u32(r % 3));
    // Kind 10 turns the body into the head.
    for (u32 seed = 1; seed < 50; ++seed) {
        const u16 q = peek_rand(seed);
        if (q % 3 != 1) continue;
        z().model.model_type = 10;
        hit(0, 12, 2);
        zombie_hit_react(&z(), 0);
        EXPECT_EQ(g_player_hit_part[0], 2u);
        EXPECT_NE(z().state, 25);
        break;
    }
}

TEST_F(ZombieReactions, Kind10BurstsWhenItsBodyIsHit) {
    z().model.model_type = 10;
    hit(1, 1, 1);
    zombie_hit_react(&z(), 1);
    EXPECT_EQ(z().state, 25);
    EXPECT_EQ(z().step, 0);
    EXPECT_EQ(z().killer, 1);
    EXPECT_EQ(z().flags & 0x4000400, 0x4000400u);
    // A kind 10 that may lose no part only flinches.
    actor& b = *make();
    b.model.model_type = 10;
    b.flags |= zombie_flag_no_sever;
    zombie_hit_react(&b, 1);
    EXPECT_NE(b.state, 25);
    EXPECT_TRUE(b.flags & actor_hit_reaction);
}

TEST_F(ZombieReactions, ArmouredKindsFlinchAtBlowsThatDoNothing) {
    struct Case {
        s16 kind;
        u32 outcome;
        bool flinch;
    } const cases[] = {
        { 3, 5, true }, { 18, 0, true }, { 0, 5, false }, { 2, 5, false },
    };
    for (const Case& c : cases) {
        actor& a = *make();
        a.model.model_type = c.kind;
        g_player_hit_part[0] = 3;
        g_player_hit_result[0] = c.outcome;
        zombie_hit_react(&a, 0);
        EXPECT_EQ((a.flags & actor_hit_reaction) != 0, c.flinch) << c.kind;
    }
}

// Part numbers come from the typing layer's shot: parts it names beyond the body's sixteen
// (17 and 24 for some word classes) show nothing and read no table past its end.
TEST_F(ZombieReactions, PartsBeyondTheBodyAreIgnored) {
    for (u32 part : { 16u, 17u, 24u, 0xFFFFFFFFu }) {
        for (u32 outcome : { 1u, 3u, 5u }) {
            z().flags = actor_alive;
            hit(0, part, outcome);
            zombie_hit_react(&z(), 0);
            zombie_hit_effects(&z(), 0);
            EXPECT_FALSE(z().flags & actor_hit_reaction) << part;
        }
    }
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(ZombieReactions, HitCues) {
    struct Case {
        s16 kind;
        u32 part;
        u32 model;
        u32 outcome;
        u32 cue;
        u32 count;
    } const cases[] = {
        { 0, 3, 8000, 5, 0x1116a9, 1 },   // armour
        { 2, 3, 8000, 5, 0xf16a9, 1 },
        { 0, 2, 9450, 1, 0x1116a9, 1 },   // the head flies off
        { 0, 2, 8768, 1, 0x1116a9, 0 },
        { 0, 3, 8000, 2, 0x1116a9, 0 },
    };
    for (const Case& c : cases) {
        g_calls.clear();
        z().model.model_type = c.kind;
        z().parts[c.part].part_model = c.model;
        hit(0, c.part, c.outcome);
        zombie_hit_effects(&z(), 0);
        EXPECT_EQ(cue_count(c.cue), c.count) << c.kind << " " << c.outcome;
    }
}

} // namespace
} // namespace zombie_test
