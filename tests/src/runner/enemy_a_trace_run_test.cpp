// Special enemy A's lake fight (VS Boss chapter 2) played headless by a typist that knows only
// the trace, as the Wine play-throughs do: it types a word when a "stage word N: ..." line names
// it and again when "stage word N opens: ..." says a closed word now takes keys. The enemy takes
// its word back at every landing and shows another at the next leap on the same target: each
// must be named, or the typist stands idle while the enemy lands on the player.
#include <gtest/gtest.h>

#include <cctype>
#include <regex>
#include <string>

#include "game_runner.h"
#include "stage_play.h"
#include "stage_progress.h"
#include "stage_services.h"
#include "vs_boss_entry.h"

namespace {

using game_runner::Runner;
using vs_boss_entry::menu_running;

TEST(EnemyATraceRun, EveryWordOfTheLakeFightIsNamedInTheTrace) {
    Runner r;
    vs_boss_entry::to_vs_boss_entry(r, 1u << 2);
    if (HasFatalFailure()) return;
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return menu_running(); }, 300)) << "no VS Boss menu";
    r.run(70);
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return !menu_running(); }, 10));
    ASSERT_EQ(g_area, 39u) << "the lake's encounter";
    ASSERT_TRUE(r.run_until([] { return g_boss_fight == 1; }, 1500)) << "the fight never began";

    const std::regex named(R"(stage word (\d+)(?: opens)?: ([A-Z\-]+)\n)");
    size_t read = r.records().size();
    u32 typed = 0;
    for (u32 frames = 0; g_boss_fight && frames < 12000; ++frames) {
        r.run(1);
        const std::string fresh = r.lines_since(read);
        for (std::sregex_iterator m(fresh.begin(), fresh.end(), named), end; m != end; ++m) {
            std::string word = (*m)[2];
            for (char& c : word) c = char(std::tolower(static_cast<unsigned char>(c)));
            const u32 done = r.type(word, r.frame() + 1, 3);
            r.run(done - r.frame() + 1);
            ++typed;
        }
    }
    EXPECT_EQ(g_boss_fight, 0u) << "the fight did not end: the typist waited for a word the trace never named; "
                                << typed << " words typed";
    EXPECT_GE(r.lines_with(" opens: ").size(), 1u) << "a word shown closed and opened later is named again";
    EXPECT_GT(typed, 5u);
}

} // namespace
