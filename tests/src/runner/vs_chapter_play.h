// VS Boss chapters as a player plays them, for the headless runs: each chapter of our stages with
// the place of its row and its boss; the way from the mode select to a chapter's confirmation, to
// its fight and through it with a quick typist; and the trace lines no chapter may leave.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "actor_record.h"
#include "boss19.h"
#include "enemy_a.h"
#include "enemy_b.h"
#include "game_runner.h"
#include "game_state.h"
#include "giant.h"
#include "mounted_boss.h"
#include "orb_boss.h"
#include "player_records.h"
#include "stage_progress.h"
#include "stage_services.h"
#include "task_search.h"
#include "vs_boss_entry.h"
#include "word_typing.h"

namespace vs_chapter_play {

using game_runner::Runner;

struct Chapter {
    u32 chapter;
    u16 stage, area;
    task_update_fn boss;       // the boss's update while it lives
    task_update_fn partner;    // a second figure the chapter fights beside it, or null
    bool every_word;           // the typist types the first word shown, open or not (the orbs'
                               // words are typed as they come round, as in the story's run)
};

inline const Chapter kChapters[] = {
    { 0, 0, 16, mounted_boss_update_a, giant_update, false },
    { 1, 1, 41, enemy_a_update, nullptr, false },
    { 2, 1, 39, enemy_a_update, nullptr, false },
    { 5, 3, 27, boss19_update, nullptr, false },
    { 6, 3, 29, boss19_update, nullptr, false },
    { 7, 4, 9, enemy_b_update, nullptr, false },
    { 8, 5, 21, orb_boss_update, nullptr, true },
};

inline const Chapter& chapter_row(u32 chapter) {
    for (const Chapter& c : kChapters)
        if (c.chapter == chapter) return c;
    return kChapters[0];
}

// The game's last trace lines, for a readable failure.
inline std::string tail(const Runner& r) {
    std::string out;
    for (const std::string& l : r.lines_with("")) out += l + "\n";
    return out.substr(out.size() > 4000 ? out.size() - 4000 : 0);
}

// From the mode select, with `reached` chapters reached, to the confirmation of the menu's entry
// `chapter` (the menu starts on the first reached chapter; Right moves it on).
inline void confirm_chapter(Runner& r, u16 reached, u32 rights) {
    vs_boss_entry::to_vs_boss_entry(r, reached);
    if (::testing::Test::HasFatalFailure()) return;
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until(vs_boss_entry::menu_running, 300)) << "no VS Boss menu";
    r.run(70);   // the input is held off while the menu settles
    for (u32 k = 0; k < rights; ++k) {
        r.press(r.frame(), game_runner::scan_right);
        r.run(14);   // a scroll takes 10 frames
    }
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return !vs_boss_entry::menu_running(); }, 10));
}

// The chapter's boss has come and its fight (the clock) runs.
inline void to_the_fight(Runner& r, const Chapter& c) {
    ASSERT_TRUE(r.run_until([&] { return game_runner::find_live_task(c.boss) != nullptr; }, 1200))
        << "chapter " << c.chapter << ": no boss came\n" << tail(r);
    if (c.partner) EXPECT_NE(game_runner::find_live_task(c.partner), nullptr) << "chapter " << c.chapter << ": no partner";
    ASSERT_TRUE(r.run_until([] { return g_boss_fight == 1; }, 3000))
        << "chapter " << c.chapter << ": the fight never began\n" << tail(r);
}

// A quick typist types every open word until the boss's fight is over. Its lives are kept up:
// the run tests the fight's end, not the typist's endurance.
inline void type_down(Runner& r, const Chapter& c) {
    const u32 cap = r.frame() + 30000;
    while (g_boss_fight && r.frame() < cap) {
        if (c.every_word) game_runner::type_next_word(r);
        else game_runner::type_open_word(r);
        if (g_players[0].lives < 50) g_players[0].lives = 99;
    }
    ASSERT_EQ(g_boss_fight, 0u) << "chapter " << c.chapter << ": not beaten by frame " << r.frame() << "\n" << tail(r);
}

inline void expect_clean_trace(const Runner& r) {
    for (const char* fault : { "event script halted", "is missing", "cannot be read", "has no entry", "no area" })
        EXPECT_TRUE(r.lines_with(fault).empty()) << r.lines_with(fault).front();
}

}  // namespace vs_chapter_play
