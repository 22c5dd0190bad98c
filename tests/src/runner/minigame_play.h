// Reaching a mini game headless: the hub from the mode select, a game chosen on the ring and
// started, and the results book's name entry answered.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "game_runner.h"
#include "game_state.h"
#include "menu_mode_lists.h"
#include "menu_mode_select.h"
#include "minigame_hub.h"
#include "minigame_hub_rules.h"
#include "results_book.h"
#include "stage_play.h"
#include "stage_services.h"
#include "user_data.h"

namespace minigame_play {

using game_runner::Runner;
constexpr u32 scan_up = 0xC8;

inline bool in_hub() { return g_stage == minigame_stage && g_area == 0 && g_minigame_menu.count > 0 && g_enemy_count == 1; }

// Boots to the mode select on the Mini Game entry and enters the hub.
inline void to_hub(Runner& r) {
    ASSERT_TRUE(r.start(31));
    ASSERT_TRUE(r.boot_to_mode_select());
    g_mode_select_last_code = menu_code_mini_game;
    scene_goto(scene_mode_select);
    r.run(2);
    g_minigame_menu.count = 0;
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until(in_hub, 600)) << "no hub; stage " << g_stage << " area " << g_area;
}

// Every game of the ring unlocked, and the hub made again to offer them; true once it is back.
inline bool unlock_every_game(Runner& r) {
    const u16 all = 0x3FFF;
    std::memcpy(g_user_data + user_data_minigame_unlock, &all, sizeof all);
    g_scene_state = stage_state_restart;
    g_minigame_menu.count = 0;
    return r.run_until(in_hub, 300);
}

// Right until the game's entry is selected, Enter, and the game's countdown over.
inline void start_game(Runner& r, s32 game) {
    const s32 index = minigame_menu_index_of(game);
    r.run(10);
    for (u32 turns = 0; minigame_menu_selected_index(g_minigame_menu) != index; ++turns) {
        ASSERT_LT(turns, 15u) << "game " << game << " is not on the ring";
        r.press(r.frame(), game_runner::scan_right);
        r.run(12);
    }
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([game] { return g_area == u32(game) && g_event_flags[minigame_flag_started]; }, 900))
        << "game " << game << " did not start; area " << g_area;
}

// From the start to a game of the hub, every game unlocked first.
inline void to_unlocked_game(Runner& r, s32 game) {
    ASSERT_NO_FATAL_FAILURE(to_hub(r));
    ASSERT_TRUE(unlock_every_game(r));
    ASSERT_NO_FATAL_FAILURE(start_game(r, game));
}

// A ranking's name typed on its page: "ken" (けん), Enter, Up to the question's Yes, Enter.
inline void type_name_ken(Runner& r) {
    r.run(r.type("ken", r.frame() + 1, 3) - r.frame() + 1);
    r.press(r.frame(), game_runner::scan_enter);
    r.run(3);
    r.press(r.frame(), scan_up);
    r.run(3);
    r.press(r.frame(), game_runner::scan_enter);
    r.run(3);
}

// Through a results book to the hub: Enter turns the pages; a ranked result types a name
// (three letters), answers the question Yes and goes on. `book` is the game's book. True once
// the hub is back; `saw_page1` tells whether the records page was reached.
inline bool book_to_hub(Runner& r, const results_book& book, bool* named = nullptr) {
    for (u32 n = 0; n < 80 && !in_hub(); ++n) {
        if (book.phase == 1 && book.flip_timer == 0 && book.name_state == 1) {
            type_name_ken(r);
            if (named) *named = book.name_state == 0;
            continue;
        }
        r.press(r.frame(), game_runner::scan_enter);
        r.run_until(in_hub, 40);
    }
    return in_hub();
}

} // namespace minigame_play
