// The computer typist against the real stage 0: player 1 is driven by a roster slot through a
// controller made here (the versus modes' screens make it in the game), player 0 types nothing.
// The typist takes the zombies' words, types them key by key through the typing engine's
// requests and kills them, and nobody's lives fall.
#include <gtest/gtest.h>

#include <set>

#include "actor_record.h"
#include "clone_typist.h"
#include "frontend_services.h"
#include "game_runner.h"
#include "game_state.h"
#include "player_records.h"
#include "stage_services.h"
#include "typing_player.h"
#include "typing_records.h"
#include "versus_controller.h"
#include "word_target.h"

namespace {

using game_runner::Runner;

TEST(Stage0Typist, TheComputerTypistFinishesWordsAgainstTheRealStage) {
    Runner r;
    ASSERT_TRUE(r.start(31));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_play());
    ASSERT_EQ(g_stage, 0u);

    // Player 1 joins as the computer, on roster slot 3: 400 keys a minute, never a miss.
    g_players[1].state = player_state_playing;
    typing_player_init(1);
    const u32 slot = 3;
    u16* p = g_typist_params[slot];
    std::fill(p, p + clone_typist_param_count, u16(0));
    p[typist_speed_low] = 400;
    p[typist_speed_high] = 450;
    p[typist_accuracy_low] = p[typist_accuracy_high] = 10000;
    p[typist_reaction_low] = 20;
    p[typist_reaction_high] = 30;
    p[typist_key_gap] = 2;
    g_typist_behaviours[slot] = {};
    clone_ai_state_reset();

    static actor controller{};
    static versus_work work{};
    work = {};
    work.computer = 1;
    work.slot = s32(slot);
    controller.class_block = &work;

    // Every frame the controller decides; the words are counted by the side mark of the
    // player who finished them.
    std::set<const word_target*> typist_words;
    u32 player0_words = 0;
    u32 autokeys = 0;
    r.watch("typist", [&] {
        clone_match_update_slot(&controller.task);
        if (g_typing_player_flags[1] & typing_flag_autokey) ++autokeys;
        for (actor* a : g_target_table) {
            const word_target* t = target_of_actor(a);
            if (t && (t->flags & target_flag_correct_p1)) typist_words.insert(t);
            if (t && (t->flags & target_flag_correct_p0)) ++player0_words;
        }
        return s64(g_target_player_lock[1]);
    });
    const u32 first_words = g_round_counters[round_words_finished];
    ASSERT_TRUE(r.run_until([&] { return g_round_counters[round_words_finished] >= first_words + 3; }, 4000))
        << "the typist finished " << g_round_counters[round_words_finished] - first_words << " words, keys asked " << autokeys;
    EXPECT_GE(autokeys, 6u);
    EXPECT_GE(typist_words.size(), 2u) << "words marked as player 1's";
    EXPECT_EQ(player0_words, 0u);
    EXPECT_EQ(g_target_player_lock[0], -1) << "player 0 typed nothing";
    EXPECT_EQ(g_players[0].lives, 3);
    EXPECT_EQ(g_players[1].lives, 3);
    EXPECT_GT(work.match_frames, 0u);
}

} // namespace
