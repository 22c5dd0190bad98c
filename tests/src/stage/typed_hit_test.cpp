// From a typed key to a damaged part: a right key on a target marks the actor and the part
// the word class chooses, and the actor's update applies that mark through the body-part
// damage, without hit-point loss until the word is finished.
#include "src/typing/typing_play_fixture.h"

#include "actor_toolbox.h"

using namespace play_test;

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new HeapEnvironment);

const word_entry kaki = make_word(60, "\x8a\x60", { "KA", "KI" });

// A kind-0 actor whose every right key hits its head, with player 0 locked on by typing.
struct HeadTarget : Play {
    actor* a;
    explicit HeadTarget(s16 hit_points) {
        playing(0);
        a = spawn(word_class_hit_every_key | word_class_part_marked | word_class_part_head, hit_points);
        a->model.model_type = 0;
        a->parts[2].part_model = 8767;
        give_word(a, kaki);
        frame();
        g_active_player = 0;
    }
    void type(const char* letters) {
        press_letters(0, letters);
        frame();
        release_keys();
    }
    // What the actor's update does with the frame's marks.
    u32 apply() {
        g_current_actor = a;
        part_apply_player_hits();
        g_current_actor = nullptr;
        return g_player_hit_result[0];
    }
};

TEST(TypedHit, EachRightKeyDamagesTheMarkedPartAndTheWordTakesHitPoints) {
    HeadTarget s(100);
    s.type("K");
    ASSERT_TRUE(s.a->flags & actor_hit_player0) << "the key marked the actor";
    EXPECT_EQ(s.a->part_hit[0], 2);
    EXPECT_TRUE(s.a->parts[2].part_flags & actor_part_hit_this_frame);
    EXPECT_EQ(s.apply(), 1u);
    EXPECT_EQ(s.a->parts[2].part_model, 8768u);
    EXPECT_EQ(s.a->hp, 100) << "a key's hit takes no hit points";
    EXPECT_EQ(s.a->flags & (actor_hit_player0 | actor_hit_this_frame), 0u);
    EXPECT_EQ(s.a->parts[2].part_flags & actor_part_hit_this_frame, 0u);
    // A wrong key marks nothing: nothing is applied.
    s.type("X");
    EXPECT_EQ(s.apply(), 0u);
    EXPECT_EQ(s.a->parts[2].part_model, 8768u);
    // The rest of the word in one frame: its last key is the hit with hit-point loss.
    s.type("AKI");
    EXPECT_EQ(s.apply(), 1u);
    EXPECT_EQ(s.a->parts[2].part_model, 8769u);
    EXPECT_EQ(s.a->hp, 65);
    EXPECT_EQ(g_players[0].prop_shots, 2);
}

} // namespace
