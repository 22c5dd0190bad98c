// The way into VS Boss for the headless runs: booted to the mode select with chosen chapters
// reached and no VS Boss times, on the VS Boss entry; and the chapter menu's actor.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "frontend_services.h"
#include "game_runner.h"
#include "menu_mode_lists.h"
#include "menu_mode_select.h"
#include "rank_layout.h"
#include "stage_progress.h"
#include "task_tree.h"
#include "user_data.h"
#include "vs_boss_select.h"

namespace vs_boss_entry {

// Boots to the mode select with the chapters of `chapters` reached (chapter 0 alone by default)
// and no VS Boss times, on the VS Boss entry.
inline void to_vs_boss_entry(game_runner::Runner& r, u16 chapters = 1) {
    ASSERT_TRUE(r.start(21));
    ASSERT_TRUE(r.boot_to_mode_select());
    const u32 flags = 0x40;
    std::memcpy(g_user_data + user_data_progress_flags, &flags, sizeof flags);
    std::memcpy(g_user_data + user_data_chapter_word, &chapters, sizeof chapters);
    std::memset(g_user_data + rank_vsboss_lists_offset, 0, rank_vsboss_lists * rank_vsboss_list_rows * sizeof(rank_entry));
    g_mode_select_last_code = menu_code_vs_boss;
    scene_goto(scene_mode_select);
    r.run(2);
    ASSERT_EQ(menu_list_code_at(*menu_mode_task_work()->list, g_menu_mode_cursor), menu_code_vs_boss);
}

// The VS Boss chapter menu's actor while the menu runs, else null.
inline actor* menu_actor() {
    for (task_header* t = task_get_root()->first_pre; t; t = t->next)
        if (t->alive && t->update == vs_boss_select_run) return reinterpret_cast<actor*>(t);
    return nullptr;
}
inline bool menu_running() { return menu_actor() != nullptr; }

}  // namespace vs_boss_entry
