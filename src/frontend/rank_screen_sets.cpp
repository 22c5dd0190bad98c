/*
 * Turns a ranking screen state into resource requests and works out which VS Boss chapters and
 * mini-game entries its pages can show. Loading queues the groups from the tables, waits for them,
 * then rebuilds both lists from the unlock bits in the user data. The lists are fixed arrays with
 * a count, so the query functions answer for the unlocks as they stood at the last build. Release
 * walks the same tables, and therefore needs the state and common flag that the load was given.
 */
#include "rank_screen_sets.h"

#include <cstring>

#include "frontend_services.h"
#include "layout_file.h"
#include "light_faders.h"
#include "rank_tables.h"
#include "resource_queue.h"
#include "scene_lights.h"
#include "user_data.h"

rank_page_position g_rank_page = {};

namespace {

// A request of a screen state's set: a picture group or a model group.
struct group_request {
    u16 group;
    u8 model;     // 1 model group, 0 picture group
    u8 kept;      // 1: stays loaded when the screen is released
};
struct screen_set {
    // Five is the size of the largest set, state 10; a longer set needs a bigger array.
    group_request requests[5];
    u32 count;
};
constexpr screen_set common_set = { { { 481, 0, 0 }, { 238, 1, 0 } }, 2 };
constexpr u32 screen_states = 11;
constexpr screen_set state_sets[screen_states] = {
    {},                                                                    // 0: the common set only
    {},                                                                    // 1: the menu
    { { { 239, 1, 0 }, { 483, 0, 0 } }, 2 },                               // 2 Arcade
    { { { 239, 1, 0 }, { 483, 0, 0 } }, 2 },                               // 3 Standard
    { { { 242, 1, 0 }, { 243, 1, 0 }, { 483, 0, 0 }, { 466, 0, 0 } }, 4 },   // 4 AC Players Result
    { { { 241, 1, 0 }, { 482, 0, 0 } }, 2 },                               // 5 AC Chapter Result
    { { { 241, 1, 0 }, { 484, 0, 0 } }, 2 },                               // 6 VS Boss
    { { { 240, 1, 0 }, { 485, 0, 0 } }, 2 },                               // 7 Drill
    { { { 469, 0, 0 }, { 240, 1, 0 }, { 485, 0, 0 } }, 3 },                 // 8 Expert Drill
    { { { 466, 0, 0 }, { 239, 1, 0 }, { 483, 0, 0 } }, 3 },                 // 9 Beginner
    { { { 472, 0, 0 }, { 475, 0, 0 }, { 240, 1, 0 }, { 244, 1, 1 }, { 485, 0, 0 } }, 5 },   // 10 Mini Game
};

// One walk serves both directions, so a release names the groups its load asked for, less the kept
// ones such as model group 244 of state 10. The requests are not waited for here; both callers do
// that afterwards.
void request(const screen_set& set, bool load) {
    for (u32 i = 0; i < set.count; ++i) {
        const group_request& r = set.requests[i];
        if (load) {
            if (r.model) res_request_model_group(r.group);
            else res_request_picture_group(r.group);
        } else if (!r.kept) {
            if (r.model) res_request_model_group_unload(r.group);
            else res_request_picture_group_unload(r.group);
        }
    }
}

u16 user_u16(u32 offset) {
    u16 v;
    std::memcpy(&v, g_user_data + offset, sizeof v);
    return v;
}
constexpr u32 chapter_word_offset = user_data_unlock_bits + 4;

u32 vsboss_count = 0;
s8 vsboss_list[rank_vsboss_chapters] = {};

u32 minigame_count = 0;
rank_minigame_entry minigame_list[rank_minigame_entries] = {};

// Entry 0 is mini game 3's base level and 1..9 its levels (menu index 1); then four games.
struct minigame_row {
    u8 menu_index;
    u8 value_kind;
};
// The ten rows of menu index 1 must stay first: rank_minigame_list_build uses their row number as
// the level number.
constexpr minigame_row minigame_rows[rank_minigame_entries] = {
    { 1, 5 }, { 1, 5 }, { 1, 5 }, { 1, 5 }, { 1, 5 }, { 1, 5 }, { 1, 5 },
    { 1, 5 }, { 1, 5 }, { 1, 5 }, { 2, 4 }, { 3, 0 }, { 7, 2 }, { 8, 3 },
};

} // namespace

void rank_screen_load(u32 state, u32 with_common) {
    g_rank_page = {};
    layout_tables_load();   // the pages' layouts (once; the file stays loaded)
    if (with_common) request(common_set, true);
    // States 0 and 1 have empty sets and states past 10 are skipped, so these load at most the
    // common set.
    if (state < screen_states) request(state_sets[state], true);
    res_wait_all();
    rank_minigame_list_build();
    rank_vsboss_list_build();
    light_set_angles(&g_light_state, 8192, 24576);
}

void rank_screen_release(u32 state, u32 with_common) {
    if (with_common) request(common_set, false);
    if (state < screen_states) request(state_sets[state], false);
    res_wait_all();
    light_set_angles(&g_light_state, 0, 0);
}

void rank_vsboss_list_build() {
    const u16 chapters = user_u16(chapter_word_offset);
    // Starting from zero lets each load rebuild the list instead of appending to it. A chapter
    // word of 0x5 gives chapters 0 and 2 and a count of 2; bits above 9 are ignored.
    vsboss_count = 0;
    for (u32 c = 0; c < rank_vsboss_chapters; ++c)
        if (chapters >> c & 1) vsboss_list[vsboss_count++] = s8(c);
}
u32 rank_vsboss_list_count() { return vsboss_count; }
s32 rank_vsboss_list_chapter(u32 index) { return index < vsboss_count ? vsboss_list[index] : -1; }

void rank_minigame_list_build() {
    const u16 unlocked = user_u16(user_data_minigame_unlock);
    const u16 levels = user_u16(user_data_minigame3_levels);
    minigame_count = 0;
    for (u32 e = 0; e < rank_minigame_entries; ++e) {
        const minigame_row& r = minigame_rows[e];
        // A locked menu index drops all its rows, so without bit 1 none of game 3's ten entries is
        // listed, whatever the level bits say.
        if (!(unlocked >> r.menu_index & 1)) continue;
        const bool level_entry = r.menu_index == 1;
        if (level_entry && !(levels >> e & 1)) continue;
        // Row 0 is level 0 and gets slot 1; row 3 tests level bit 3 and gets slot 13 + 3 = 16. The
        // other games pass level 0 and get their menu index as slot.
        const s32 slot = minigame_rank_slot(r.menu_index, level_entry ? s32(e) : 0);
        if (slot < 0) continue;
        minigame_list[minigame_count++] = { r.menu_index, u8(slot), r.value_kind };
    }
}
u32 rank_minigame_list_count() { return minigame_count; }
// The pointer leads into the shared list, so the next load can change the entry behind it.
const rank_minigame_entry* rank_minigame_list_entry(u32 index) { return index < minigame_count ? &minigame_list[index] : nullptr; }
