// Special enemy A's lake fight (VS Boss chapter 2) played headless by a typist that knows only
// the trace, as the Wine play-throughs do: it types a word when a "stage word N: ..." line names
// it and again when "stage word N opens: ..." says a closed word now takes keys. The enemy takes
// its word back at every landing and shows another at the next leap on the same target: each
// must be named, or the typist stands idle while the enemy lands on the player.
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>

#include "frontend_services.h"
#include "game_runner.h"
#include "menu_mode_lists.h"
#include "menu_mode_select.h"
#include "rank_layout.h"
#include "stage_play.h"
#include "stage_progress.h"
#include "stage_services.h"
#include "task_tree.h"
#include "user_data.h"
#include "vs_boss_select.h"

namespace {

using game_runner::Runner;

bool menu_running() {
    for (task_header* t = task_get_root()->first_pre; t; t = t->next)
        if (t->alive && t->update == vs_boss_select_run) return true;
    return false;
}

TEST(EnemyATraceRun, EveryWordOfTheLakeFightIsNamedInTheTrace) {
    Runner r;
    ASSERT_TRUE(r.start(21));
    ASSERT_TRUE(r.boot_to_mode_select());
    const u32 flags = 0x40;
    const u16 chapters = 1u << 2;
    std::memcpy(g_user_data + user_data_progress_flags, &flags, sizeof flags);
    std::memcpy(g_user_data + user_data_chapter_word, &chapters, sizeof chapters);
    std::memset(g_user_data + rank_vsboss_lists_offset, 0, rank_vsboss_lists * rank_vsboss_list_rows * sizeof(rank_entry));
    g_mode_select_last_code = menu_code_vs_boss;
    scene_goto(scene_mode_select);
    r.run(2);
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return menu_running(); }, 300)) << "no VS Boss menu";
    r.run(70);
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return !menu_running(); }, 10));
    ASSERT_EQ(g_area, 39u) << "the lake's encounter";
    ASSERT_TRUE(r.run_until([] { return g_boss_fight == 1; }, 1500)) << "the fight never began";

    const std::regex named(R"(stage word (\d+)(?: opens)?: ([A-Z\-]+)\n)");
    size_t read = r.trace_text().size();
    u32 typed = 0, reopened = 0;
    for (u32 frames = 0; g_boss_fight && frames < 12000; ++frames) {
        r.run(1);
        const std::string fresh = r.trace_text().substr(read);
        read = r.trace_text().size();
        for (std::sregex_iterator m(fresh.begin(), fresh.end(), named), end; m != end; ++m) {
            std::string word = (*m)[2];
            for (char& c : word) c = char(std::tolower(static_cast<unsigned char>(c)));
            const u32 done = r.type(word, r.frame() + 1, 3);
            r.run(done - r.frame() + 1);
            ++typed;
            if (m->str().find(" opens: ") != std::string::npos) ++reopened;
        }
    }
    EXPECT_EQ(g_boss_fight, 0u) << "the fight did not end: the typist waited for a word the trace never named; "
                                << typed << " words typed";
    EXPECT_GE(r.lines_with(" opens: ").size(), 1u) << "a word shown closed and opened later is named again";
    EXPECT_GT(typed, 5u);
    (void)reopened;
}

} // namespace
