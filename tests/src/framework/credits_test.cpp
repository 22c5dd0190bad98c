// Arcade credits: taking and counting credits shared or per player, free play, start states,
// and the credit HUD drawn from the pack's pictures (prompt blink, panels, price hints).
#include <cstring>

#include "credits.h"
#include "frontend_services.h"
#include "game_state.h"
#include "picture_fixture.h"
#include "typing_records.h"
#include "user_data.h"

namespace {

using namespace picture_test;

// Scene 6 is one in which credits may be taken, so tests that are not about scenes start from
// there. credit_init runs on both sides because counts and settings are global and would leak into
// the next test.
struct CreditState : ::testing::Test {
    u32 scene_ = 0;
    void SetUp() override {
        scene_ = g_scene;
        g_scene = 6;
        credit_init();
    }
    void TearDown() override {
        g_scene = scene_;
        credit_init();
    }
};

// A table of steps: each sets up, takes, and expects the result, counts and start states.
struct TakeCase {
    const char* what;
    u32 per_player, start_price, continue_price;
    // -1 turns on free play, where the counts read 0xFFFFFFFF and taking does not lower them.
    s32 set;                       // credit_set's argument
    // `continue_flag` picks the price: 0 pays `start_price`, 1 pays `continue_price`.
    u32 player, continue_flag;
    u32 taken;
    u32 count0, count1;            // credit_count(0), credit_count(1) after
    // In these rows 0 goes with no credits left, 1 with enough for a start but not for a continue
    // (2 credits, prices 1 and 3), and 2 with enough for both or with free play. With shared
    // credits only record 0 carries a state; record 1 stays 0.
    u32 state0, state1;            // the records' start states after
};
// With credits per player, credit_set gives the amount to both: in the fourth row each has 5, and
// player 1's start at price 2 leaves 5 and 3. With shared credits both counts read the same
// number, whoever paid. A refused take leaves the counts as they were.
const TakeCase kTakes[] = {
    { "shared, price 1", 0, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0 },
    { "shared, none left", 0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0 },
    { "shared, continue price 3 of 2", 0, 1, 3, 2, 0, 1, 0, 2, 2, 1, 0 },
    { "per player, own count", 1, 2, 1, 5, 1, 0, 1, 5, 3, 2, 2 },
    { "free play", 0, 1, 1, -1, 0, 0, 1, 0xFFFFFFFFu, 0xFFFFFFFFu, 2, 0 },
    { "per player free play", 1, 3, 3, -1, 1, 1, 1, 0xFFFFFFFFu, 0xFFFFFFFFu, 2, 2 },
};

TEST_F(CreditState, TakingCostsThePriceOfTheChoiceFromTheRightCount) {
    for (const TakeCase& c : kTakes) {
        credit_init();
        // This is a reference to the live settings, which credit_init has just reset, so no row
        // sees the prices of the row before.
        credit_settings& s = credit_settings_get();
        s.per_player = c.per_player, s.start_price = c.start_price, s.continue_price = c.continue_price;
        credit_set(c.set);
        EXPECT_EQ(credit_take(c.player, c.continue_flag), c.taken) << c.what;
        EXPECT_EQ(credit_count(0), c.count0) << c.what;
        EXPECT_EQ(credit_count(1), c.count1) << c.what;
        EXPECT_EQ(credit_record_of(0).start_state, c.state0) << c.what;
        EXPECT_EQ(credit_record_of(1).start_state, c.state1) << c.what;
    }
}

TEST_F(CreditState, OneSharedCreditStartsOnceAndFreePlayNeverRunsOut) {
    credit_set(1);
    EXPECT_EQ(credit_can_start(), 1u);
    EXPECT_EQ(credit_take(1, 0), 1u);
    EXPECT_EQ(credit_take(1, 0), 0u);
    EXPECT_EQ(credit_can_start(), 0u);
    credit_set(-1);
    // The low bit of `i` alternates both the player and the choice, so starts and continues are
    // each tried in free play.
    for (u32 i = 0; i < 3; ++i) EXPECT_EQ(credit_take(i & 1, i & 1), 1u);
    EXPECT_EQ(credit_count(0), 0xFFFFFFFFu);
    credit_clear();
    EXPECT_EQ(credit_can_start(), 0u) << "free play off again";
}

TEST_F(CreditState, CreditsAreTakenOnlyInStagePlayOrAnArmedModeSelect) {
    credit_set(5);
    // The user-data word at 0x3A2C holds the versus characters' play counts: counts of plays
    // must not let a press in the mode select take a credit.
    u32 counts = 7, saved = 0;
    // The word belongs to other game data, so its old value is kept and put back at the end of the
    // test.
    std::memcpy(&saved, &g_user_data[0x3A2C], 4);
    std::memcpy(&g_user_data[0x3A2C], &counts, 4);
    g_menu_start_armed = 0;
    // Scene 4 is the mode select, tried here without an armed start; the other two refuse whether
    // or not one is armed, as scene 3 shows below.
    for (u32 scene : { 3u, 5u, 4u }) {
        g_scene = scene;
        EXPECT_EQ(credit_take(0, 0), 0u) << "scene " << scene;
    }
    g_menu_start_armed = 1;
    EXPECT_EQ(credit_take(0, 0), 1u) << "the mode select with a start armed";
    // 5 - 1 = 4 also proves that the three refused presses above cost nothing.
    EXPECT_EQ(credit_count(0), 4u);
    g_scene = 3;
    EXPECT_EQ(credit_take(0, 0), 0u) << "armed counts only in the mode select";
    g_menu_start_armed = 0;
    std::memcpy(&g_user_data[0x3A2C], &saved, 4);
}

class CreditHud : public Pictures {
protected:
    u32 scene_ = 0, mode_ = 0, timer_ = 0, flags_ = 0;
    // The picture fixture comes up first because opening the archive and loading the group depend
    // on it. The draws are forgotten last, so a test sees only its own.
    void SetUp() override {
        Pictures::SetUp();
        scene_ = g_scene, mode_ = g_game_mode, timer_ = g_scene_timer, flags_ = g_stage_flags;
        g_scene = 6, g_game_mode = 0, g_stage_flags = 0;
        g_players[0].state = 0;
        credit_init();
        open();
        load(picture_group_system);
        forget_draws();
    }
    void TearDown() override {
        g_scene = scene_, g_game_mode = mode_, g_scene_timer = timer_, g_stage_flags = flags_;
        credit_init();
        Pictures::TearDown();
    }
    // One frame: the prompt step advances the blink counter, then player 0's panel.
    std::vector<u32> frame() {
        forget_draws();
        credit_draw_prompt();
        credit_player_event(0);
        std::vector<u32> pictures;
        for (const Drawn& d : drawn()) pictures.push_back(d.picture);
        return pictures;
    }
};

TEST_F(CreditHud, CountsShowTensOnlyWhenNotZero) {
    const u32 label = picture_credit_label, d0 = picture_credit_digit0, panel = picture_credit_panel;
    credit_set(23);
    std::vector<Drawn> d;
    // Called without the prompt step, so the blink counter does not move and the panel stays in
    // its first, visible phase.
    credit_player_event(0);
    d = drawn();
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0], (Drawn{ panel, 42, 412, 0, 0 }));
    EXPECT_EQ(d[0].width, 128 * 1.4f);
    EXPECT_EQ(d[1], (Drawn{ label, 82, 427, 0, 0 }));
    EXPECT_EQ(d[2], (Drawn{ d0 + 2, 164, 427, 0, 0 }));
    EXPECT_EQ(d[3], (Drawn{ d0 + 3, 176, 427, 0, 0 }));
    EXPECT_NEAR(d[3].width, 16 * 0.85f, 0.001f);
    forget_draws();
    credit_set(7);
    credit_player_event(0);
    d = drawn();
    ASSERT_EQ(d.size(), 3u) << "no leading zero";
    // A single digit keeps the ones place at x 176 and leaves the tens place at 164 empty, so the
    // number does not shift when it passes 9.
    EXPECT_EQ(d[2], (Drawn{ d0 + 7, 176, 427, 0, 0 }));
    forget_draws();
    credit_set(-1);
    credit_player_event(0);
    d = drawn();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[1], (Drawn{ picture_credit_free_play, 84, 427, 0, 0 }));
}

TEST_F(CreditHud, WithStartPrice2ThePanelAndTheHintTakeTurns) {
    credit_settings_get().start_price = 2;
    // One credit against a price of 2 is too few for a start, which is what brings up the price
    // hint.
    credit_set(1);
    const u32 panel = picture_credit_panel, start = picture_credit_start;
    // Phases of 32 frames: panel, panel, nothing, hint, hint, nothing.
    std::vector<std::string> seen;
    for (u32 f = 0; f < 6 * 32; ++f) {
        const std::vector<u32> p = frame();
        // The empty check must come first, since the others read p[0]. Anything unexpected becomes
        // "?" and fails the comparison below.
        const std::string kind = p.empty() ? "-" : p[0] == panel ? "panel" : p.size() > 1 && p[1] == start ? "hint" : "?";
        // Samples the middle of each phase, at frames 16, 48, 80, 112, 144 and 176, so a step on
        // the exact edge of a phase does not matter.
        if (f % 32 == 16) seen.push_back(kind);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{ "panel", "panel", "-", "hint", "hint", "-" }));
}

TEST_F(CreditHud, PanelsHideInTheirModesAndThePromptBlinksInItsScenes) {
    credit_set(3);
    g_game_mode = 4;
    EXPECT_EQ(frame(), std::vector<u32>{}) << "no panel in game mode 4";
    g_game_mode = 0;
    g_stage_flags = 0x10;
    EXPECT_EQ(frame(), std::vector<u32>{}) << "HUD hidden";
    g_stage_flags = 0;

    // Restarts the blink, since the frames above ran the prompt step and the loop below counts
    // from the start of a visible phase.
    credit_hud_reset();
    g_scene = 3;
    g_scene_timer = 4;
    std::vector<Drawn> prompts;
    u32 shown = 0;
    for (u32 f = 0; f < 64; ++f) {
        forget_draws();
        credit_draw_prompt();
        const std::vector<Drawn> d = drawn();
        shown += d.size();
        if (f == 0) prompts = d;
    }
    EXPECT_EQ(shown, 32u) << "blinks every 32 frames";
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0], (Drawn{ picture_credit_prompt, 160, 374, 0, 0 }));
    g_scene = 4;
    forget_draws();
    // The reset puts the blink back where scene 3 did draw the prompt, so an empty list here is
    // due to the scene and not to a dark phase.
    credit_hud_reset();
    credit_draw_prompt();
    EXPECT_TRUE(drawn().empty()) << "not in the mode select";
}

// Player 0 plays (5) or counts down to continue (4); player 1 has not joined (9) and is invited
// to. The invitation lets the stage show through it; beside a continue it gives way when it
// would show the same shared count again.
TEST_F(CreditHud, TheInvitationToJoinIsSeeThroughAndGivesWayToAContinueOfTheSameCredits) {
    struct Case {
        const char* what;
        s16 state0;
        u32 per_player;
        bool panel0, panel1;   // the panels drawn
    };
    const Case cases[] = {
        { "one player playing", 5, 0, false, true },
        { "a continue, shared credits", 4, 0, true, false },
        { "a continue, credits of each player", 4, 1, true, true },
    };
    for (const Case& c : cases) {
        credit_init();
        credit_settings_get().per_player = c.per_player;
        credit_set(3);
        g_players[0].state = c.state0;
        g_players[1].state = 9;
        forget_draws();
        credit_player_event(1);
        if (c.state0 == 4) credit_player_event(0);   // the game asks for a player's panel out of play only
        bool panel0 = false, panel1 = false;
        for (const Drawn& d : drawn()) {
            if (d.picture != picture_credit_panel) continue;
            // The panels are told apart by the half of the screen they are in: player 0's starts
            // at x 42, left of 320.
            if (d.x < 320) {
                panel0 = true;
                EXPECT_EQ(d.alpha, 1.0f) << c.what << ": the continue's own panel";
            } else {
                panel1 = true;
                EXPECT_NEAR(d.alpha, 0.5f, 0.01f) << c.what << ": the invitation";
            }
        }
        EXPECT_EQ(panel0, c.panel0) << c.what;
        EXPECT_EQ(panel1, c.panel1) << c.what;
        screen_rect r;
        // The rectangle's return value must agree with what was drawn: 1 only while player 1's
        // panel shows. Its contents are not looked at.
        EXPECT_EQ(credit_panel_rect(1, &r), c.panel1 ? 1u : 0u) << c.what << ": the words keep clear of what shows";
    }
    // TearDown does not restore the player states, so they are put back here for the tests that
    // follow.
    g_players[0].state = g_players[1].state = 0;
}

}  // namespace
