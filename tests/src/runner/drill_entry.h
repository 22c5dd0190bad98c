// The way into the drills for the headless runs: booted to the mode select, Enter on the drill
// entry, the drill menu; a drill chosen by its ring position, its intro passed and its play
// started; and whether the drill controller is in a given state.
#pragma once

#include <gtest/gtest.h>

#include "drill_mode.h"
#include "drill_tables.h"
#include "game_runner.h"
#include "game_state.h"
#include "game_update.h"
#include "menu_mode_lists.h"
#include "menu_mode_select.h"
#include "minigame_hub.h"
#include "stage_play.h"
#include "stage_services.h"
#include "task_tree.h"

namespace drill_entry {

inline bool in_menu() { return g_stage == drill_stage && g_area == 0 && g_enemy_count == 1 && g_drill.lead_in >= 5; }

// The drill controller is in the state.
inline bool at(task_update_fn state) {
    for (task_header* t = task_get_root()->first_pre; t; t = t->next)
        if (t->alive && t->update == state) return true;
    return false;
}

inline void to_menu(game_runner::Runner& r) {
    ASSERT_TRUE(r.start(41));
    ASSERT_TRUE(r.boot_to_mode_select());
    g_mode_select_last_code = menu_code_drill;
    scene_goto(scene_mode_select);
    r.run(2);
    ASSERT_EQ(menu_list_code_at(*menu_mode_task_work()->list, g_menu_mode_cursor), menu_code_drill);
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until(in_menu, 900)) << "no drill menu; stage " << g_stage << " area " << g_area;
    EXPECT_EQ(g_game_mode, 3u);
}

// From the menu: Right to the drill's ring position, Enter, the intro, Enter, and the play.
inline void start_drill(game_runner::Runner& r, u32 position) {
    while (u32(g_drill.selection) != position) {
        r.press(r.frame(), game_runner::scan_right);
        r.run(12);
    }
    r.press(r.frame(), game_runner::scan_enter);
    const u32 area = drill_rows[drill_ring_ids[position]].area;
    ASSERT_TRUE(r.run_until([area] { return g_area == area && at(drill_intro_step); }, 900))
        << "no intro; area " << g_area;
    r.run(5);
    r.press(r.frame(), game_runner::scan_enter);
    ASSERT_TRUE(r.run_until([] { return g_event_flags[minigame_flag_started] != 0; }, 400));
}

// The ring position that offers the drill of `area`.
inline u32 position_of_area(u32 area) {
    for (u32 p = 0; p < drill_ring_positions; ++p)
        if (drill_rows[drill_ring_ids[p]].area == area) return p;
    ADD_FAILURE() << "no ring position offers area " << area;
    return 0;
}

} // namespace drill_entry
