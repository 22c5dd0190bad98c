// The five characters: their rhythm table, the saved win marks and play counts with the unlock
// rule and password 21, and their typing routines on a stage of word targets (the reaction
// wait, character 2's stumbling, character 1's fumbling, character 3's rushing).
#include "src/typing/typing_play_fixture.h"

#include "frontend_services.h"
#include "typist_roster.h"
#include "versus_controller.h"

#include <cstring>
#include <vector>

using namespace play_test;

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new HeapEnvironment);

constexpr u32 requests = typing_flag_release | typing_flag_autolock | typing_flag_autokey | typing_flag_force_miss |
                         typing_flag_lock_index;

TEST(CharaLevels, RhythmWaitAndMissChanceFollowTheTable) {
    struct Case {
        u32 period, wait, miss_divisor;
    };
    const Case cases[chara_count] = { { 17, 66, 15 }, { 11, 66, 50 }, { 8, 50, 30 }, { 8, 40, 50 }, { 7, 50, 100 } };
    for (u32 c = 0; c < chara_count; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(chara_key_period(c), cases[c].period);
        EXPECT_EQ(chara_reaction_wait(c), cases[c].wait);
        EXPECT_EQ(chara_miss_divisor(c), cases[c].miss_divisor);
    }
}

// Saved progress in a cleared user-data block, with no password awarded.
struct Progress : ::testing::Test {
    void SetUp() override {
        std::memset(g_user_data, 0, sizeof g_user_data);
        password_sprites_release();
    }
    void TearDown() override { password_sprites_release(); }
};

TEST_F(Progress, BeatingACharacterAtAnyStageUnlocksTheNext) {
    EXPECT_EQ(chara_shown_count(), 1u) << "at first only character 0";
    for (u32 stage = 1; stage <= 6; ++stage) {
        SCOPED_TRACE(stage);
        std::memset(g_user_data, 0, sizeof g_user_data);
        chara_mark_win(0, stage);
        EXPECT_EQ(chara_win_marks(0), u8(1u << (stage - 1)));
        EXPECT_EQ(g_user_data[64], chara_win_marks(0)) << "saved at +64";
        EXPECT_EQ(chara_shown_count(), 2u);
    }
    // A run count outside the six stages marks nothing.
    for (u32 stage : { 0u, 7u, 8u, 32u, 0xFFFFFFFFu }) {
        SCOPED_TRACE(stage);
        std::memset(g_user_data, 0, sizeof g_user_data);
        chara_mark_win(0, stage);
        EXPECT_EQ(chara_win_marks(0), 0);
        EXPECT_EQ(chara_shown_count(), 1u);
    }
    chara_mark_win(chara_count, 1);
    for (u32 i = 0; i < 16; ++i) EXPECT_EQ(g_user_data[60 + i], 0) << "no character beyond the five";
}

TEST_F(Progress, PlaysUnlockTooAndStopAt255) {
    chara_mark_win(0, 3);
    for (u32 i = 0; i < 19; ++i) chara_count_play(1);
    EXPECT_EQ(chara_shown_count(), 2u);
    chara_count_play(1);
    EXPECT_EQ(g_user_data[0x3A2C], 20);
    EXPECT_EQ(chara_shown_count(), 3u) << "twenty plays of character 1 unlock character 2 without a win";
    for (u32 i = 0; i < 50; ++i) chara_count_play(2);
    EXPECT_EQ(chara_shown_count(), 4u);
    for (u32 i = 0; i < 300; ++i) chara_count_play(3);
    EXPECT_EQ(chara_play_count(3), 255u);
    EXPECT_EQ(g_user_data[0x3A2E], 255);
    EXPECT_EQ(chara_shown_count(), 5u);
    // Characters 0 and 4 are not counted and their bytes' neighbours are untouched.
    chara_count_play(0);
    chara_count_play(4);
    EXPECT_EQ(chara_play_count(0), 0u);
    EXPECT_EQ(chara_play_count(4), 0u);
    EXPECT_EQ(g_user_data[0x3A2B], 0);
    EXPECT_EQ(g_user_data[0x3A2F], 0);
}

TEST_F(Progress, CharacterTwosHundredthPlayAwardsPassword21) {
    for (u32 i = 0; i < 99; ++i) chara_count_play(2);
    EXPECT_FALSE(password_is_awarded(21));
    chara_count_play(2);
    EXPECT_TRUE(password_is_awarded(21));
    // Beating character 2 awards it only with progress flag 0x400.
    std::memset(g_user_data, 0, sizeof g_user_data);
    password_sprites_release();
    chara_mark_win(2, 2);
    EXPECT_FALSE(password_is_awarded(21));
    const u32 flags = 0x400;
    std::memcpy(g_user_data + user_data_progress_flags, &flags, sizeof flags);
    chara_mark_win(2, 2);
    EXPECT_TRUE(password_is_awarded(21));
}

// A versus match against a character: player 1 is the computer, word targets on a stage.
struct Match : Play {
    actor controller{};
    versus_work work{};
    explicit Match(u32 character) {
        controller.class_block = &work;
        work.computer = 1;
        work.selection = s32(character);
        chara_ai_reset_for_test();
        wqRandomize(11);
    }
    ~Match() { chara_ai_reset_for_test(); }
    // A target holding the word; its actor of the given word class.
    actor* word(const word_entry& w, u32 word_class = 0) {
        actor* a = spawn(word_class);
        give_word(a, w);
        return a;
    }
    void lock(actor* a) {
        target_set_player_lock(a ? a->target_index : -1, 1);
        typing_clear_word(&g_typing_contexts[1]);
        if (a) typing_begin_word(&g_typing_contexts[1], &target(a)->prompt);
    }
    // One frame of the computer: the requests it made.
    u32 step() {
        ++g_frame_count;
        chara_ai_frame(controller);
        return g_typing_player_flags[1] & requests;
    }
};

const word_entry kakiku = make_word(60, "\x8a\x60", { "KA", "KI", "KU" });
const word_entry kaki_cheap = make_word(20, "\x8a\x60", { "KA", "KI" });

// Steps until a request among the given bits; the frame it came in, 0 when none came.
u32 until(Match& m, u32 bits, u32 limit = 5000) {
    for (u32 i = 0; i < limit; ++i)
        if (m.step() & bits) return g_frame_count;
    return 0;
}

TEST(CharaRoutines, WithoutAWordEachWaitsItsReactionThenAsksForOne) {
    for (u32 c = 0; c < chara_count; ++c) {
        SCOPED_TRACE(c);
        Match m(c);
        m.word(kakiku);
        const u32 start = g_frame_count;
        ASSERT_NE(until(m, requests, 500), 0u);
        EXPECT_EQ(g_typing_player_flags[1] & requests, u32(typing_flag_autolock));
        EXPECT_EQ(g_frame_count - start, chara_reaction_wait(c));
        EXPECT_EQ(m.work.idle_frames, 0u);
    }
    // A frame with nothing on screen starts the wait again.
    Match m(3);
    actor* a = m.word(kakiku);
    for (u32 i = 0; i < 30; ++i) EXPECT_EQ(m.step(), 0u);
    Play::target(a)->flags |= target_flag_finished;
    EXPECT_EQ(m.step(), 0u);
    EXPECT_EQ(m.work.idle_frames, 0u);
    Play::target(a)->flags &= ~u32(target_flag_finished);
    const u32 start = g_frame_count;
    ASSERT_NE(until(m, requests, 500), 0u);
    EXPECT_EQ(g_frame_count - start, 40u) << "the whole wait again";
}

// Counts the computer's keys and misses over frames on a locked word.
struct Keys {
    u32 typed = 0, missed = 0;
    std::vector<u32> frames;   // frames with a key or a miss
};
Keys run_locked(Match& m, u32 frames) {
    Keys k;
    for (u32 i = 0; i < frames; ++i) {
        const u32 r = m.step();
        if (r & typing_flag_autokey) ++k.typed;
        if (r & typing_flag_force_miss) ++k.missed;
        if (r & (typing_flag_autokey | typing_flag_force_miss)) k.frames.push_back(g_frame_count);
        EXPECT_EQ(r & ~u32(typing_flag_autokey | typing_flag_force_miss), 0u) << "nothing else on a lone word";
        EXPECT_EQ(m.work.idle_frames, 0u);
    }
    return k;
}

TEST(CharaRoutines, CharacterTwoStumblesOnWhatIsNotACapitalLetter) {
    const word_entry dash = make_word(60, "\x81\x5b", { "-", "KA" });
    word_entry voiced{};   // a kana whose kana-key text is "V["
    voiced.value = 60;
    voiced.text = "\x83\x72";
    voiced.reading[0] = 55;
    struct Case {
        char mode;
        const word_entry* w;
        u8 kana_position;
        char next;
        bool stumbles;
    };
    const Case cases[] = {
        { 'A', &kakiku, 0, 'K', false },
        { 'A', &dash, 0, '-', true },
        { 'K', &voiced, 0, 'V', false },
        { 'K', &voiced, 1, '[', true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        Match m(2);
        g_user_data[user_data_input_method] = c.mode == 'K' ? 1 : 0;
        typing_set_input_mode(c.mode);
        actor* a = m.word(*c.w);
        m.lock(a);
        g_typing_contexts[1].kana_position = c.kana_position;
        typing_prompt_build(&Play::target(a)->prompt, &g_typing_contexts[1]);
        ASSERT_EQ(Play::target(a)->prompt.text[Play::target(a)->prompt.typed_length], c.next);
        const Keys k = run_locked(m, 2000);
        const u32 decisions = k.typed + k.missed;
        ASSERT_GT(decisions, 150u);
        if (c.stumbles) EXPECT_GT(k.missed * 100, decisions * 85) << "misses unless one in fourteen";
        else EXPECT_LT(k.missed * 100, decisions * 10) << "one in thirty";
    }
}

// The player (0) locked on a target, having typed the given keys of it.
void player_types(actor* a, const char* keys) {
    target_set_player_lock(a->target_index, 0);
    typing_context* c = &g_typing_contexts[0];
    typing_clear_word(c);
    typing_begin_word(c, &Play::target(a)->prompt);
    for (const char* k = keys; *k; ++k) typing_input_key(c, *k);
}
u32 is_switch_to(u32 r, const actor* a) {
    return r == (typing_flag_release | typing_flag_lock_index) && g_typing_lock_request == a->target_index;
}

TEST(CharaRoutines, CharacterTwoSometimesSnatchesThePlayersWord) {
    for (bool same : { false, true }) {
        SCOPED_TRACE(same);
        Match m(2);
        actor* mine = m.word(kakiku);
        actor* theirs = m.word(kakiku);
        m.lock(mine);
        player_types(same ? mine : theirs, "");
        u32 switches = 0, keys = 0;
        for (u32 i = 0; i < 2000; ++i) {
            const u32 r = m.step();
            switches += is_switch_to(r, theirs);
            keys += (r & (typing_flag_autokey | typing_flag_force_miss)) != 0;
        }
        if (same) {
            EXPECT_EQ(switches, 0u);
        } else {
            EXPECT_GT(switches, 0u) << "one key decision in twelve";
            EXPECT_GT(keys, switches * 5);
        }
    }
}

TEST(CharaRoutines, CharacterFourTakesAWordThePlayerHasBarelyBegun) {
    struct Case {
        const char* typed;
        bool takes;
    };
    const Case cases[] = { { "", true }, { "KA", true }, { "KAK", false }, { "KAKIK", false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Match m(4);
        actor* mine = m.word(kakiku);
        actor* theirs = m.word(kakiku);
        m.lock(mine);
        player_types(theirs, c.typed);
        ASSERT_NE(until(m, requests), 0u);
        EXPECT_EQ(is_switch_to(g_typing_player_flags[1] & requests, theirs) != 0, c.takes);
    }
}

TEST(CharaRoutines, CharacterFourFocusesOnALongWordUntilItLosesIt) {
    const word_entry long_word = make_word(200, "\x8a\x60", { "KA", "KI", "KU", "KE", "KO", "SA", "SU", "SE" });
    auto fours = [](const Keys& k) {
        u32 n = 0;
        for (u32 f : k.frames) n += f % 4 == 0;
        return n * 100 / u32(k.frames.size());
    };
    Match m(4);
    actor* a = m.word(long_word);
    actor* b = m.word(long_word);
    m.lock(a);
    for (const char* k = "KAKIKUKEKOS"; *k; ++k) typing_input_key(&g_typing_contexts[1], *k);
    const Keys focused = run_locked(m, 600);
    EXPECT_GT(focused.frames.size(), 100u) << "a key about every four frames";
    EXPECT_GT(fours(focused), 70u);

    m.lock(nullptr);
    EXPECT_EQ(m.step(), 0u);
    m.lock(b);
    const Keys steady = run_locked(m, 600);
    EXPECT_LT(steady.frames.size(), 90u) << "back to a key about every seven frames";
    EXPECT_LT(fours(steady), 50u);
}

TEST(CharaRoutines, CharacterZeroSparesAllButTheMarkedEnemyInTheStageFourFight) {
    struct Case {
        u32 stage, event, word_class;
        u32 min_permille, max_permille;   // of the key decisions that miss
    };
    const Case cases[] = {
        { 1, 0, 0, 30, 130 },                          // one in fifteen
        { 4, 1, 0, 0, 0 },                             // never
        { 4, 1, word_class_miss_strikes, 1, 20 },      // one in fifteen times one in thirteen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word_class);
        Match m(0);
        g_stage = c.stage;
        g_event_value = c.event;
        actor* a = m.word(kakiku, c.word_class);
        m.lock(a);
        const Keys k = run_locked(m, 60000);
        const u32 decisions = k.typed + k.missed;
        ASSERT_GT(decisions, 1000u);
        EXPECT_GE(k.missed * 1000, decisions * c.min_permille);
        EXPECT_LE(k.missed * 1000, decisions * c.max_permille);
    }
}

TEST(CharaRoutines, CharacterOneFumblesAfterAMissUntilItTakesANewWord) {
    Match m(1);
    actor* a = m.word(kakiku);
    m.lock(a);
    // Keys on the rhythm until the first rolled miss.
    u32 typed = 0;
    u32 r = 0;
    while (!((r = m.step()) & typing_flag_force_miss)) {
        typed += (r & typing_flag_autokey) != 0;
        ASSERT_LT(typed, 1000u);
    }
    ASSERT_GT(typed, 0u);
    // Then a miss on every tenth frame and nothing else, until the fumbling ends with the
    // next typed key.
    u32 fumbles = 0;
    for (;;) {
        r = m.step();
        if (r & typing_flag_autokey) break;
        ASSERT_LT(fumbles, 500u);
        EXPECT_EQ(r != 0, g_frame_count % 10 == 0) << "frame " << g_frame_count;
        fumbles += r != 0;
    }
    EXPECT_GT(fumbles, 0u);

    // On an enemy carrying the stage-4 mark a rolled miss only sometimes misses: no fumbling.
    Match marked(1);
    actor* b = marked.word(kakiku, word_class_miss_strikes);
    marked.lock(b);
    const Keys km = run_locked(marked, 3000);
    EXPECT_LT(km.missed * 100, (km.typed + km.missed) * 2);

    // Taking a new word ends the fumbling: a fumble, the word lost, the next one taken.
    Match again(1);
    actor* c = again.word(kakiku);
    again.lock(c);
    ASSERT_NE(until(again, typing_flag_force_miss), 0u);
    ASSERT_NE(until(again, typing_flag_force_miss, 10), 0u) << "fumbling";
    again.lock(nullptr);
    ASSERT_NE(until(again, typing_flag_autolock), 0u);
    again.lock(c);
    ASSERT_NE(until(again, typing_flag_autokey | typing_flag_force_miss), 0u);
    EXPECT_TRUE(g_typing_player_flags[1] & typing_flag_autokey) << "typing again on its rhythm";
}

TEST(CharaRoutines, CharacterThreeRushesCheapWordsUntilItLosesItsWord) {
    // Share of the keys that fall on multiples of six and of eight.
    auto shares = [](const Keys& k) {
        u32 six = 0, eight = 0;
        for (u32 f : k.frames) {
            six += f % 6 == 0;
            eight += f % 8 == 0;
        }
        const u32 n = u32(k.frames.size());
        return std::pair<u32, u32>{ six * 100 / n, eight * 100 / n };
    };
    Match m(3);
    actor* cheap = m.word(kaki_cheap);
    actor* dear = m.word(kakiku);
    m.lock(cheap);
    const Keys rushing = run_locked(m, 600);
    EXPECT_GT(rushing.frames.size(), 80u) << "a key about every six frames";
    EXPECT_GT(shares(rushing).first, 70u);

    // Without a word for a frame the rush ends; a dear word is typed on the rhythm of eight.
    m.lock(nullptr);
    EXPECT_EQ(m.step(), 0u);
    m.lock(dear);
    const Keys steady = run_locked(m, 600);
    EXPECT_LT(steady.frames.size(), 70u);
    EXPECT_GT(shares(steady).second, 70u);
    EXPECT_LT(shares(steady).first, 45u);

    // A dear word from the start is never rushed.
    Match d(3);
    actor* only = d.word(kakiku);
    d.lock(only);
    EXPECT_GT(shares(run_locked(d, 600)).second, 70u);
}

} // namespace
