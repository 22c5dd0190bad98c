// The fourth Attack entry (game mode 5, shown once progress bit 0x100 is set, as password 22
// sets it) played headless from the mode select over the pack the build wrote: the run starts at
// stage 0's area 0 in section 7, where the stage select stands; stage 0 chosen on the ring is
// played through its three areas by a quick typist to its tally; back at the select the ring
// stands on stage 1, and stage 1 chosen starts in its first area at section 7, where its
// zombies come.
#include <gtest/gtest.h>

#include <cstring>

#include "event_script.h"
#include "game_runner.h"
#include "game_state.h"
#include "menu_mode_lists.h"
#include "menu_mode_select.h"
#include "player_records.h"
#include "stage_play.h"
#include "stage_select.h"
#include "stage_services.h"
#include "user_data.h"
#include "word_typing.h"

namespace {

using game_runner::Runner;

constexpr u32 kModeFiveSection = 7;
constexpr u32 kAttackEntryShown = 0x100;   // progress bit of the fourth Attack entry

std::string tail(const Runner& r) {
    std::string out;
    for (const std::string& l : r.lines_with("")) out += l + "\n";
    return out.substr(out.size() > 3000 ? out.size() - 3000 : 0);
}

TEST(FourthAttackEntry, ItsRunPlaysStage0ThroughAndTheRingLeadsOnToStage1) {
    Runner r;
    ASSERT_TRUE(r.start(17));
    ASSERT_TRUE(r.boot_to_mode_select());
    u32 flags = 0;
    std::memcpy(&flags, g_user_data + user_data_progress_flags, sizeof flags);
    flags |= kAttackEntryShown;
    std::memcpy(g_user_data + user_data_progress_flags, &flags, sizeof flags);
    g_mode_select_last_code = menu_code_attack_extra;   // the menu opens the Attack strip on it
    scene_goto(scene_mode_select);
    r.run(2);
    ASSERT_EQ(menu_list_code_at(*menu_mode_task_work()->list, g_menu_mode_cursor), menu_code_attack_extra);

    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return g_scene == scene_stage_play; }, 3));
    EXPECT_EQ(g_game_mode, 5u);
    // The select's question answers itself outside Arcade; the ring waits on stage 0.
    ASSERT_TRUE(r.run_until([] { return Runner::ring_waits(); }, 600)) << tail(r);
    EXPECT_EQ(g_area, 0u);
    EXPECT_EQ(g_script_section, s16(kModeFiveSection));
    EXPECT_EQ(g_stage, 0u);
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return g_select.choice == -1 && !g_select.ring_active && g_enemy_count == 0; }, 120));

    // Stage 0's three areas, their words typed as they come, then the tally stepped through.
    u32 areas_seen = 0;
    const u32 cap = r.frame() + 12000;
    for (u32 enter = r.frame() + 60; g_stage_end != 1 && r.frame() < cap;) {
        areas_seen |= 1u << g_area;
        game_runner::type_open_word(r);
        if (r.frame() >= enter) r.press(r.frame(), game_runner::scan_enter), enter = r.frame() + 60;   // the tally's screens
    }
    ASSERT_EQ(g_stage_end, 1u) << "stage 0 never ended; area " << g_area << " lives " << g_players[0].lives << "\n" << tail(r);
    EXPECT_EQ(areas_seen, 0x7u) << "the corridor's three areas";
    EXPECT_GT(g_players[0].lives, 0) << "the typist kept its lives";

    // Back at the select in section 7: stage 0 played, the ring on stage 1.
    ASSERT_TRUE(r.run_until([] { return Runner::ring_waits(); }, 3000)) << tail(r);
    EXPECT_EQ(g_game_mode, 5u);
    EXPECT_EQ(g_script_section, s16(kModeFiveSection));
    EXPECT_EQ(g_stage, 1u);
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return g_select.choice == -1 && !g_select.ring_active && g_enemy_count == 0; }, 120));
    EXPECT_EQ(g_stage, 1u);
    EXPECT_EQ(g_area, 0u);
    EXPECT_EQ(g_script_ptr, event_script_address(1, 0, kModeFiveSection)) << "the script stands at stage 1's first fight";
    EXPECT_EQ(g_script_ptr, event_script_address(1, 0, 1)) << "the same fight as story play's";
    ASSERT_TRUE(r.run_until([] { return g_stage == 1 && g_enemy_count > 0; }, 1200)) << "stage 1's zombies never came\n" << tail(r);
    for (const char* fault : { "event script halted", "is missing", "cannot be read", "has no entry" })
        EXPECT_TRUE(r.lines_with(fault).empty()) << r.lines_with(fault).front();
}

} // namespace
