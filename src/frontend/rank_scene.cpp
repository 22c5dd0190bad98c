// Scene 17, the ranking screens: its set-up and its states (0 set-up, 1 menu, 2..10 a page).
#include "rank_screens.h"

#include <cstring>

#include "camera_slots.h"
#include "credits.h"
#include "frame_present.h"
#include "frontend_services.h"
#include "game_state.h"
#include "game_update.h"
#include "rank_screen_pictures.h"
#include "rank_screen_sets.h"
#include "resource_queue.h"
#include "scene_lights.h"
#include "sound_cues.h"
#include "task_tree.h"
#include "user_data.h"
#include "wq_kernel.h"

// Scene 17 reads this at set-up: 2..10 opens that page directly, anything else opens the menu.
// Scene 8 picks its score table by the same variable.
u32 rank_screen_entry = rank_entry_menu;

namespace {

constexpr const char* category_names[rank_category_count] = {
    "Arcade Ranking",     "Standard Ranking", "AC Players Result", "AC Chapter Result",  "VS Boss Ranking",
    "Drill Ranking",      "Expert Drill Ranking", "Beginner Ranking", "Mini Game Ranking",
};
constexpr u32 rank_music_cue = 0x10000006;
constexpr u32 progress_vsboss = 0x40;
constexpr u32 progress_expert_drill = 0x200;
// Ten bits for chapters 0..9, the same ones rank_vsboss_list_build scans, so the category is not
// offered when its list would be empty.
constexpr u32 vsboss_chapter_bits = 0x3FF;
constexpr u32 chapter_word_offset = user_data_unlock_bits + 4;

u32 progress_flags() {
    u32 v;
    // Copied out bytewise because the user data is a byte buffer and the offset need not suit a
    // u32 read.
    std::memcpy(&v, g_user_data + user_data_progress_flags, sizeof v);
    return v;
}
u32 chapter_word() {
    u16 v;
    std::memcpy(&v, g_user_data + chapter_word_offset, sizeof v);
    return v;
}

} // namespace

const char* rank_category_name(u32 category) { return category < rank_category_count ? category_names[category] : nullptr; }

u32 rank_category_offered(u32 category) {
    switch (category) {
    case rank_category_vsboss: return (progress_flags() & progress_vsboss) && (chapter_word() & vsboss_chapter_bits) ? 1 : 0;
    case rank_category_courses: return progress_flags() & progress_expert_drill ? 1 : 0;
    default: return category < rank_category_count ? 1 : 0;
    }
}

void rank_scene_setup() {
    sound_stop_all();
    task_free_all();
    res_release_all();
    res_wait_all_if_pending();
    camera_reset_all();
    credit_hud_reset();
    // These two groups are only requested here; the res_wait_all inside rank_screen_load waits for
    // them together with the common set.
    res_request_picture_group(rank_backdrop_group);
    res_request_picture_group(picture_rank_screen_group_number);
    // Loads the common pictures and builds the VS Boss and mini-game lists.
    rank_screen_load(rank_entry_menu, 1);
    g_rank_page = {};
    rank_trace_forget();
    sound_play_cue(rank_music_cue);
    rank_menu_build();
    wqTrace("scene %u: ranking screens, entry %u\n", g_scene, rank_screen_entry);
    const u32 entry = rank_screen_entry;
    // An entry past 10, say 11, is itself reset to 1, whereas 0 opens the menu and leaves the
    // variable as it was.
    if (entry > rank_last_page_state) {
        rank_screen_entry = rank_entry_menu;
        g_scene_state = rank_entry_menu;
    } else if (entry < rank_first_page_state) {
        g_scene_state = rank_entry_menu;
    } else {
        // The common set was loaded above, so only the page's own groups are requested.
        rank_screen_load(entry, 0);
        g_scene_state = entry;
    }
}

void rank_scene_step() {
    const u32 state = g_scene_state;
    if (state == rank_entry_menu) {
        rank_menu_step();
    } else if (state >= rank_first_page_state && state <= rank_last_page_state) {
        if (rank_page_step(s32(state))) {
            // Clearing the position makes the next chosen page start from phase 0, opening at row
            // 0.
            g_rank_page = {};
            g_scene_state = rank_entry_menu;
        }
    } else {
        // State 0 and any state above 10 land here; set-up leaves a state of 1..10, so the next
        // step runs the menu or a page.
        rank_scene_setup();
    }
}
