// Boss type 0x45's trio (VS Boss chapter 3) played headless by a typist that knows only the
// trace, as the Wine play-throughs do: it types a word when a "stage word N: ..." line names it.
// Two of the three words on screen are decoys; a decoy typed turns the next attack on the
// player. The trace must name the real word, or the typist loses a life at every deal.
#include <gtest/gtest.h>

#include <cctype>
#include <regex>
#include <string>

#include "../../../tools/content/stage_scripts/story_stages.h"
#include "actor_record.h"
#include "boss45.h"
#include "game_runner.h"
#include "player_records.h"
#include "stage_services.h"
#include "task_tree.h"
#include "vs_boss_entry.h"
#include "word_target.h"

namespace {

using game_runner::Runner;
using vs_boss_entry::menu_running;

TEST(Boss45TrioTraceRun, TheTraceNamesTheWordThatHits) {
    Runner r;
    vs_boss_entry::to_vs_boss_entry(r, 1u << 3);
    if (HasFatalFailure()) return;
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return menu_running(); }, 300)) << "no VS Boss menu";
    r.run(70);   // the input is held off while the menu settles
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return !menu_running(); }, 10));
    ASSERT_EQ(g_area, wqcontent::kStage02VsFirstFormArea) << "the trio's chapter";
    ASSERT_TRUE(r.run_until([] { return g_boss45.phase == boss45_phase_fight; }, 2500)) << "the fight never started";

    const std::regex named(R"(stage word (\d+)(?: opens)?: ([A-Z\-]+)\n)");
    const s32 lives = g_players[0].lives;
    size_t read = r.records().size();
    u32 typed = 0, decoys = 0;
    for (u32 frames = 0; g_boss45.phase == boss45_phase_fight && frames < 20000; ++frames) {
        r.run(1);
        const std::string fresh = r.lines_since(read);
        for (std::sregex_iterator m(fresh.begin(), fresh.end(), named), end; m != end; ++m) {
            std::string word = (*m)[2];
            for (char& c : word) c = char(std::tolower(static_cast<unsigned char>(c)));
            // What the trace named, checked against the marks the fight keeps.
            for (s32 k = 0; k < 3; ++k) {
                actor* member = g_boss45.members[2 * k];
                const word_target* t = member ? target_of_actor(member) : nullptr;
                if (!t || (member->word_class & boss45_word_real) || (member->word_class & word_class_word_off)) continue;
                std::string shown(t->prompt.text, t->prompt.text_length);
                for (char& c : shown) c = char(std::tolower(static_cast<unsigned char>(c)));
                if (shown == word) ++decoys;
            }
            const u32 done = r.type(word, r.frame() + 1, 3);
            r.run(done - r.frame() + 1);
            ++typed;
        }
        if (g_players[0].lives <= 0) break;
    }
    EXPECT_EQ(decoys, 0u) << "the trace named a decoy";
    EXPECT_GE(g_boss45.phase, boss45_phase_defeat) << "the trio still stands after " << typed << " words";
    EXPECT_EQ(g_players[0].lives, lives) << "an attack landed: the typist typed a word that does not hit";
}

} // namespace
