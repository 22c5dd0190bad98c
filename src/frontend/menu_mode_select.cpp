/*
 * Runs the mode select scene from set-up to its per-frame step. While the scene state is 0 the
 * step calls the set-up, which clears what the last scene left, loads the menu's groups and starts
 * a task tree; the menu task created there places the cursor by the last code and moves the state
 * on to the drum or a strip. After that the step runs the tree, and the menu task gives the frame
 * to the panel, the strip or the drum. menu_mode_list_enter picks the list by the scene state, so
 * state and cursor are set before it is called.
 */
#include "menu_mode_select.h"

#include <cstring>

#include "camera_slots.h"
#include "frontend_services.h"
#include "game_state.h"
#include "game_update.h"
#include "keyboard_input.h"
#include "minigame_services.h"
#include "player_records.h"
#include "menu_mode_model_content.h"
#include "menu_mode_pictures.h"
#include "model_bank.h"
#include "picture_groups.h"
#include "resource_queue.h"
#include "splash_scene.h"
#include "stage_play.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "task_tree.h"
#include "typing_services.h"
#include "wq_kernel.h"

s16 g_menu_mode_cursor = 0;
s16 g_menu_mode_main_cursor = 0;
const menu_mode_strip_record* g_menu_mode_pictures = nullptr;
u16 g_mode_select_last_code = 0;
s16 g_menu_mode_entered = 0;
u16 g_menu_start_armed = 0;
s16 g_start_player = 0;
task_header* g_menu_mode_root = nullptr;
f32 g_menu_mode_ring_scale[menu_list_capacity] = {};
f32 g_menu_mode_ring_tint[menu_list_capacity] = {};
menu_mode_slot g_menu_mode_slots[menu_mode_strip_slots] = {};

namespace {

// 0xABCD does not fit a positive s16, so the mark is cast once here: the variable holds -21555 and
// is compared with that same value.
constexpr s16 entered_mark = s16(0xABCD);
constexpr u32 minigame_return_restart = 4;
constexpr u32 mini_game_mode = 10;
task_header* menu_task = nullptr;
u32 menu_task_serial = 0;

// Where the cursor returns by the last code: the drum's item index, and the strip and its
// item index for the codes a strip holds.
struct cursor_home {
    // Item indexes, not cursor positions: hidden items shift the positions, so menu_mode_create
    // converts both through menu_list_find_position.
    s32 main_item;
    u32 strip;   // 0 none
    s32 strip_item;
};
// Returns false, with out untouched, for a code that sits on the drum itself; the caller then
// looks that code up in the main list. Doubles (19), for example, gives main item 1 and item 2 of
// the Original strip.
bool home_of(u32 code, cursor_home& out) {
    switch (code) {
    case menu_code_standard: out = { 1, menu_list_original, 0 }; return true;
    case menu_code_vs_characters: out = { 1, menu_list_original, 1 }; return true;
    case menu_code_doubles: out = { 1, menu_list_original, 2 }; return true;
    case menu_code_vs_boss: out = { 3, menu_list_attack, 0 }; return true;
    case menu_code_typing_masters: out = { 3, menu_list_attack, 1 }; return true;
    case menu_code_kids: out = { 3, menu_list_attack, 2 }; return true;
    case menu_code_attack_extra: out = { 3, menu_list_attack, 3 }; return true;
    case menu_code_drill: out = { 5, menu_list_practice, 0 }; return true;
    case menu_code_expert_drill: out = { 5, menu_list_practice, 1 }; return true;
    case menu_code_goal_courses: out = { 5, menu_list_practice, 2 }; return true;
    // Neither code has a strip, so strip stays 0 and the cursor returns to main item 6 on the
    // drum.
    case menu_code_rankings:
    case menu_code_password: out = { 6, 0, 0 }; return true;
    default: return false;
    }
}

} // namespace

// The serial kept at creation is checked along with the pointer, so a handle left from an earlier
// menu task is not taken for the running one. Callers must be ready for null.
menu_mode_work* menu_mode_task_work() {
    task_header* t = menu_task ? task_checked(menu_task, menu_task_serial) : nullptr;
    return t ? task_work<menu_mode_work>(t) : nullptr;
}

u8 g_menu_mode_preloaded = 0;

void menu_mode_request_groups() {
    res_request_picture_group(picture_mode_ring_group_number);
    res_request_picture_group(picture_mode_strip_group_number);
    res_request_picture_group(picture_mode_text_group_number);
    res_request_picture_group(picture_mode_explain_group_number);
    res_request_model_group(menu_mode_model_group);
}

// The four picture groups and the model group must all be in; one still loading gives 0.
u32 menu_mode_groups_loaded() {
    for (u32 g : { picture_mode_ring_group_number, picture_mode_strip_group_number, picture_mode_text_group_number,
                   picture_mode_explain_group_number })
        if (picture_group_state(g) != picture_group_loaded) return 0;
    return model_group_state(menu_mode_model_group) == 4 ? 1 : 0;   // 4: loaded
}

void menu_mode_select_setup() {
    g_start_player = 0;
    g_menu_start_armed = 0;
    // A shared start is set just before a Doubles game leaves the menu; back here, each
    // player's own confirm counts again.
    g_pair_start_flags[0] = g_pair_start_flags[1] = 0;
    task_free_all();
    // Coming from the splash, which loaded the drum's groups while its picture showed, they are
    // kept: releasing them here would leave the screen black while they load again.
    const bool preloaded = g_menu_mode_preloaded && menu_mode_groups_loaded();
    // The mark serves one entry only. It is cleared whether or not the groups were ready, so a
    // later visit takes the full release below.
    g_menu_mode_preloaded = 0;
    if (preloaded) {
        res_wait_all_if_pending();
        // Only the splash's own picture goes; the menu's groups stay loaded.
        res_request_picture_group_unload(splash_picture_group);
    } else {
        res_release_all();
        res_wait_all_if_pending();
    }
    // A mini game that asked to be played again goes straight back into the hub.
    if (g_menu_mode_entered == entered_mark && minigame_return_request == minigame_return_restart) {
        // Taken only after the menu has been entered once, and before any menu group is requested
        // or task started. The request itself is not cleared here; the normal path below does
        // that.
        scene_goto(scene_stage_play);
        g_area_resume = 0;
        g_players[0].state = 0;
        g_game_mode = mini_game_mode;
        return;
    }
    g_menu_mode_entered = entered_mark;
    key_set_keyboard_player(0);
    frame_request_skip_flip();

    menu_mode_request_groups();
    // The tasks started below draw with these groups, so the set-up blocks until they are in.
    res_wait_all();
    sound_stop_all();

    // task_free_all has ended the old menu task. The handle is dropped before the new tree is
    // started, because menu_mode_create fills it again.
    menu_task = nullptr;
    g_menu_mode_root = task_start_tree(menu_mode_root_setup);
    g_scene_timer = 0;
    g_game_mode = 0;
    g_area_resume = 0;
    // A run begins here: no stage of an earlier run resumes part-way through.
    g_next_stage = 0;
    g_next_area = 0;
    minigame_return_request = 0;
    wqTrace("scene 4: mode select\n");
}

// The menu comes before the player tasks: its update clears the start flag and a confirm arms it,
// and the join has to see the result within the same frame.
void menu_mode_root_setup(task_header*) {
    menu_mode_create();
    player_stage_start();
    player_tasks_create();
    player_side_task_create();
}

// Creates the menu task and restores the cursor. Three sources are tried in order: the home of the
// last code, a pending reset to the first entry, then a search of the drum for the last code. The
// list flags are prepared first, since positions depend on which items are hidden.
void menu_mode_create() {
    menu_task = task_create(menu_mode_update, task_size_with<menu_mode_work>());
    if (!menu_task) return;
    menu_task_serial = menu_task->serial;
    menu_mode_work& w = *task_work<menu_mode_work>(menu_task);
    w = menu_mode_work{};
    menu_mode_lists_prepare();

    const menu_list& main = menu_mode_list(menu_list_main);
    cursor_home home{};
    u32 state = menu_mode_state_drum;
    if (home_of(g_mode_select_last_code, home)) {
        g_menu_mode_cursor = s16(menu_list_find_position(main, u32(home.main_item)));
        if (home.strip) {
            // The drum position is kept aside before the cursor becomes a strip slot, so that Back
            // can return to it. After VS Characters (code 8) the drum position is that of item 1
            // and the slot that of strip item 1; an item now hidden gives slot 0.
            g_menu_mode_main_cursor = g_menu_mode_cursor;
            g_menu_mode_cursor = s16(menu_list_find_position(menu_mode_list(home.strip), u32(home.strip_item)));
            state = menu_mode_state_strip;
        }
    } else if (g_mode_select_reset == 1) {
        g_mode_select_reset = 0;
        g_menu_mode_cursor = 0;
    } else {
        // If the last code is hidden or not on the drum, the cursor keeps its old value, which the
        // range check below corrects if needed.
        for (u32 p = 0; p < main.visible_count; ++p)
            if (menu_list_code_at(main, s32(p)) == g_mode_select_last_code) {
                g_menu_mode_cursor = s16(p);
                break;
            }
    }
    if (g_menu_mode_cursor < 0 || g_menu_mode_cursor >= s16(main.visible_count)) g_menu_mode_cursor = 0;
    g_scene_state = state;
    menu_mode_list_enter(w);

    camera_reset_all();
    camera_slot& slot = g_camera_slots[0];
    std::memset(&slot.pose, 0, sizeof slot.pose);
    g_camera_path_frame = 0;
}

// Makes the work fit the current scene state: picks the list, brings the cursor into range and
// stops all motion. It is also called on the way back from a strip and after a refused confirm.
void menu_mode_list_enter(menu_mode_work& w) {
    if (g_scene_state == menu_mode_state_strip) {
        const s32 main_item = menu_mode_list(menu_list_main).visible[g_menu_mode_main_cursor & 7];
        // The list has to be set before the layout, which finds its pictures and items through it.
        w.list = &menu_mode_list(menu_mode_strip_of_main_item(main_item));
        menu_mode_sub_layout(w);
    } else {
        w.list = &menu_mode_list(menu_list_main);
    }
    // An empty list counts as one entry, so the angle below never divides by zero.
    const u32 n = w.list->visible_count ? w.list->visible_count : 1;
    // On a strip the cursor is a slot number 0..5, which may exceed the number of entries; on the
    // drum it is a visible position.
    if (g_menu_mode_cursor < 0 || u32(g_menu_mode_cursor) >= (g_scene_state == menu_mode_state_strip ? menu_mode_strip_slots : n))
        g_menu_mode_cursor = 0;
    w.previous = u8(g_menu_mode_cursor);
    w.target = -1;
    // A full turn is 65536, shared evenly by the visible entries. Position 1 of 8 gives -8192,
    // which the mask wraps to 57344.
    w.ring_angle = u32(-s32(g_menu_mode_cursor) * 65536 / s32(n)) & 0xFFFF;
    w.steps = 0;
    w.motion = 0;
    w.idle = 0;
    // The drum starts at rest: the cursor's entry enlarged and at full tint, the others at normal
    // size and half tint.
    for (u32 p = 0; p < menu_list_capacity; ++p) {
        const bool at = s32(p) == g_menu_mode_cursor;
        g_menu_mode_ring_scale[p] = at ? 1.6f : 1.0f;
        g_menu_mode_ring_tint[p] = at ? 1.0f : 0.5f;
    }
}

void menu_mode_update(task_header* task) {
    menu_mode_work& w = *task_work<menu_mode_work>(task);
    // Armed only for the frame of the confirm: the join that follows in this frame takes the
    // credit; no later press can take one for an entry that never started.
    g_menu_start_armed = 0;
    // The open panel takes the whole frame, so neither the drum nor the strip sees the press that
    // closes it.
    if (w.panel_open) {
        menu_mode_panel_step(w);
        return;
    }
    if (g_scene_state == menu_mode_state_strip) menu_mode_sub_step(w);
    else menu_mode_drum_step(w);
}

// The scene function.
void menu_mode_select_step() {
    if (g_scene_state == menu_mode_state_setup) {
        menu_mode_select_setup();
        return;
    }
    // The set-up frame returns above, so the tree first runs on the following step and the timer
    // counts only frames in which it ran.
    task_run_tree(g_menu_mode_root);
    ++g_scene_timer;
}
