// The hub menu: a ring of the unlocked games' icons and the rankings entry, from which the
// player starts a game, opens the options, looks at the rankings or leaves. The same object
// type with a nonzero parameter is a game's controller (minigame_runner.cpp).
#include "minigame_hub.h"

#include <cmath>

#include "actor_camera_fixed.h"
#include "actor_record.h"
#include "actor_registry.h"
#include "camera_slots.h"
#include "collision_manager.h"
#include "credits.h"
#include "event_script.h"
#include "frame_present.h"
#include "framework_services.h"
#include "frontend_services.h"
#include "game_state.h"
#include "game_update.h"
#include "keyboard_input.h"
#include "menu_panels.h"
#include "minigame_pictures.h"
#include "picture_groups.h"
#include "minigame_services.h"
#include "minigame_sheet.h"
#include "model_bank_tables.h"
#include "model_channels.h"
#include "motion_tracks.h"
#include "player_records.h"
#include "rank_screens.h"
#include "render_states.h"
#include "resource_queue.h"
#include "skeletal_model.h"
#include "sound_cues.h"
#include "sprites.h"
#include "stage_play.h"
#include "stage_services.h"
#include "stage_tally.h"
#include "task_tree.h"
#include "typing_player.h"
#include "typing_services.h"
#include "word_target.h"
#include "wq_kernel.h"

// Runs the hub as one task whose update pointer is its state: minigame_hub_create builds the menu,
// menu_step draws it and reads the input, and a choice swaps in the step that starts a game, opens
// the options or shows the rankings. Those steps end the task, so what must outlast the hub goes
// into the minigame_return_ and minigame_menu_last globals before that. The next hub's build_menu
// reads them to restore the selection. A game that needs a trip through the mode select comes back
// as a restart request, which menu_step turns into an immediate hand-over.
u32 minigame_return_request = 0;
s32 minigame_menu_last = 0;
s32 minigame_return_index = 0;
minigame_menu g_minigame_menu = {};

namespace {

// Both masks hold the same bit in the low and the high half of the word, 0x8 with 0x80000 and 0x2
// with 0x20000, so a press in either half counts.
constexpr u32 pad_confirm = 0x80008, pad_back = 0x20002;
constexpr u8 key_space = 44;
constexpr u32 cue_music = 0x10000029, cue_confirm = 0x121a9, cue_back = 0x500a9, cue_move = 0xa9;
// These are the values of minigame_return_request, with 0 for none. Either one makes build_menu
// use minigame_return_index and skip the intro; return_restart also makes menu_step start the game
// at once.
constexpr u32 return_options = 1, return_restart = 4;
constexpr u32 hub_picture_groups[] = { 430, 434, 472, minigame_picture_group };
constexpr u32 hub_model_group = 196, hub_motion_set = 48;
constexpr s16 presenter_kind = 57;
constexpr s32 motion_intro = 835, motion_idle = 837;
constexpr s32 intro_frames = 240, intro_drop_from = 180;
constexpr s16 lead_in_frames = 5;
constexpr s32 handover_frame = 10;
constexpr u32 anchor_centre = 0xA;
constexpr u32 tint_flag = 0x2000;
constexpr u32 rank_state_minigames = 10;

// The hub's own words (one hub at a time).
struct hub_words {
    s32 shown_selection;
    s32 intro_done;
    s32 intro_timer;
};
hub_words hub = {};

actor* as_actor(task_header* task) { return reinterpret_cast<actor*>(task); }

// What is at the front of the ring, for the trace a player's run can be followed by.
void trace_front(const minigame_menu& m) {
    const s32 index = minigame_menu_selected_index(m);
    if (index == minigame_rankings_index) wqTrace("mini-game hub: the rankings at the front\n");
    else wqTrace("mini-game hub: game %d at the front\n", minigame_game_id(index));
}

// This has to mirror the requests in build_menu. The picture groups come from one shared list, but
// a further model group or motion set would have to be added in both places.
void release_hub_resources() {
    res_request_motion_set_unload(hub_motion_set);
    res_request_model_group_unload(hub_model_group);
    for (u32 g : hub_picture_groups) res_request_picture_group_unload(g);
}

void leave_stage_play(actor* a, s32 scene) {
    game_request_reset();
    scene_goto(scene);
    render_set_sprite_layer(0);
    frame_skip_flip();
    // The channels belong to this actor's model, so they are freed while its task still exists;
    // task_end_current has to stay last.
    model_free_channels(*a);
    task_end_current();
}

void draw_icon(const minigame_menu_entry& e) {
    // The frame is drawn 216 pixels right of the entry's x, so entries beyond x 524 are left out
    // as off the screen.
    if (e.x + 216.0f > 740.0f) return;
    // The cast turns a negative index into a very large one, so a single comparison catches both
    // ends, and a bad index shows the first icon.
    const u32 index = u32(e.index) < minigame_menu_entries ? u32(e.index) : 0;
    // The entry's scale is used as a grey tint, not as a size: frame and icon are both drawn at
    // 1.0, and a smaller scale makes a darker entry.
    render_set_tint(e.scale, e.scale, e.scale);
    sprite_draw(minigame_picture_frame, e.x + 216.0f, 90.0f, 100.0f, 1.0f, 1.0f, 0, 0);
    sprite_draw(minigame_icon_pictures[index], e.x + 192.0f, 131.0f, 90.0f, 1.0f, 1.0f, 0, tint_flag);
    render_reset_tint();
}

void draw_ring(minigame_menu& m) {
    sprite_draw(minigame_picture_title, 320.0f, 54.0f, 1.0f, 1.0f, 1.0f, 0, anchor_centre);
    // The ring moves here, in the drawing, and before the icons so that they use this frame's
    // places. Drawing the ring twice in a frame would move it twice.
    minigame_ring_animate(m);
    for (u32 k = 0; k < m.count; ++k) draw_icon(m.list[k]);
    // 60 * 1092 is 65520, almost the 65536 of a full turn, so the pulse repeats each second at 60
    // frames without a visible jump. The size swings between 0.95 and 1.05; frame 15 is its peak.
    const f32 pulse = 1.0f + 0.05f * std::sin(2.0f * 3.14159265f * f32((g_frame_count % 60) * 1092) / 65536.0f);
    render_set_tint(1.0f, 1.0f, 0.2f);
    sprite_draw(minigame_picture_pulse, 322.0f, 194.0f, 32.1f, pulse, pulse, 0, tint_flag | anchor_centre);
    render_reset_tint();
    const s32 index = minigame_menu_selected_index(m);
    if (index == minigame_rankings_index) sprite_draw(minigame_caption_pictures[14], 260.0f, 88.0f, 2.0f, 1.0f, 1.0f, 0, 0);
    else if (index >= 0) sprite_draw(minigame_caption_pictures[index], 196.0f, 68.0f, 2.0f, 1.0f, 1.0f, 0, 0);
    const u32 t = g_frame_count % 60;
    if (t < 45) {
        // The arrows are solid for 8 frames, fade from 37 / 45 at frame 8 to 1 / 45 at frame 44,
        // and are gone for the last 15 of the 60.
        const f32 alpha = t < 8 ? 1.0f : f32(45 - t) / 45.0f;
        // Small, under the ring's front frame at either side, between the frames and the
        // description: at full size beside the front frame they lay over the neighbours' icons.
        constexpr f32 arrow_scale = 0.625f, arrow_y = 300.0f;
        sprite_draw_alpha(minigame_picture_arrow, 188.0f, arrow_y, 2.0f, arrow_scale, arrow_scale, alpha, 0);
        sprite_draw_alpha(minigame_picture_arrow, 452.0f, arrow_y, 2.0f, arrow_scale, arrow_scale, alpha, 0x17);
    }
}

void draw_caption(const minigame_menu& m) {
    if (!hub.intro_done) {
        sprite_draw(minigame_picture_intro, 206.0f, 392.0f, 0.98f, 1.0f, 1.0f, 0, 0);
        // The versus screens' key hint: shown only when a versus screen left its group loaded.
        u32 group = 0, entry = 0;
        if (picture_lookup_id(minigame_picture_intro_keys, &group, &entry) && picture_group_state(group) == picture_group_loaded)
            sprite_draw(minigame_picture_intro_keys, 144.0f, 432.0f, 1.0f, 1.0f, 1.0f, 0, 0);
        // The intro text gives way to the description after 241 drawn frames, or sooner when
        // menu_step sees the selection change.
        if (++hub.intro_timer > intro_frames) hub.intro_done = 1;
        return;
    }
    const s32 index = minigame_menu_selected_index(m);
    if (index >= 0) sprite_draw(minigame_description_pictures[index], 320.0f, 370.0f, 2.0f, 1.0f, 1.0f, 0, anchor_centre);
}

void draw_presenter(actor* a) {
    // The heights meet without a step: at timer 240 the drop has reached -22 - 60 * 0.5 = -52,
    // which is the resting height used once the intro is done.
    f32 y = -52.0f;
    if (!hub.intro_done)
        y = hub.intro_timer <= intro_drop_from ? -22.0f : -22.0f - f32(hub.intro_timer - intro_drop_from) * 0.5f;
    const f32 place[3] = { -10.0f, y, -27.0f };
    actor_draw_camera_at(a, place, 0, 0x8000);
}

void hub_start_game(task_header* task);
void hub_start_alone(task_header* task);
void hub_open_options(task_header* task);
void hub_rankings(task_header* task);

// Step 8: the game's sound archives and the hand-over.
void request_game_sounds(s32 game) {
    // Games 1 and 23 request archives without closing archive 0, games 7 and 9 only close it, and
    // a game that is not listed changes nothing. Nothing waits here; res_wait_all in
    // hub_start_game does.
    switch (game) {
    case 1: res_request_sound_archive(11); break;
    case 3: res_request_sound_archive_close(0), res_request_sound_archive(12); break;
    case 5: res_request_sound_archive_close(0), res_request_sound_archive(18); break;
    case 7: case 9: res_request_sound_archive_close(0); break;
    case 11: res_request_sound_archive_close(0), res_request_sound_archive(16); break;
    case 13: res_request_sound_archive_close(0), res_request_sound_archive(15); break;
    case 15: res_request_sound_archive_close(0), res_request_sound_archive(14); break;
    case 17: res_request_sound_archive_close(0), res_request_sound_archive(19); break;
    case 23: res_request_sound_archive(3), res_request_sound_archive(8); break;
    default: break;
    }
}

void begin_handover(actor* a) {
    // hub_start_game counts its frames from this 0, so an old timer value would cut the delay
    // short. From here menu_step no longer runs, which keeps the selection fixed until the game's
    // number is read from it.
    a->timer = 0;
    request_game_sounds(minigame_game_id(minigame_menu_selected_index(g_minigame_menu)));
    a->task.update = hub_start_game;
}

// Step 7: Enter on an entry.
void confirm(actor* a) {
    minigame_menu& m = g_minigame_menu;
    const s32 index = minigame_menu_selected_index(m);
    if (index == minigame_rankings_index) {
        // The rankings end this task, so the selection is saved for the hub that is built
        // afterwards. This branch comes before minigame_count_start, since the rankings are not a
        // game to be counted.
        minigame_menu_last = m.selection;
        a->timer = 0;
        a->task.update = hub_rankings;
        return;
    }
    minigame_count_start(index);
    // A start for one player does not go straight to the hand-over: hub_start_alone leaves for the
    // mode select first, and the game starts when the hub is built again.
    if (minigame_players_for_start(index, key_count_keyboards()) == 1) {
        a->timer = 0;
        a->task.update = hub_start_alone;
        return;
    }
    // Only the first player who is not yet playing is brought in, hence the break; with everyone
    // playing the loop changes nothing.
    for (player_record& p : g_players) {
        if (p.state == player_state_playing) continue;
        if (p.task) player_set_state(player_state_wait_view, 1, p.task);
        typing_player_init(u32(p.index));
        break;
    }
    begin_handover(a);
}

void menu_step(task_header* task) {
    actor* a = as_actor(task);
    minigame_menu& m = g_minigame_menu;
    g_current_actor = a;
    // build_menu has already put the ring on the game to restart, so the hand-over can begin
    // before the menu is drawn even once. The request is cleared first so that the next hub does
    // not start the game again.
    if (minigame_return_request == return_restart) {
        minigame_return_request = 0;
        begin_handover(a);
        return;
    }
    key_set_keyboard_player(0);
    minigame_return_request = 0;

    // A fresh hub has shown_selection 0, so opening on another selection counts as a change in the
    // first frame and ends the intro as well. Every change replays the presenter's first motion,
    // and the idle one follows when that has finished.
    if (m.selection != hub.shown_selection) {
        hub.shown_selection = m.selection;
        trace_front(m);
        hub.intro_done = 1;
        motion_set(a->model, motion_intro);
    } else if (a->model.motion_id == motion_intro && a->model.motion_finished) {
        motion_play(a->model, motion_idle, 0, 2);
    }
    menu_draw_tiled_background();
    draw_ring(m);
    draw_caption(m);
    draw_presenter(a);
    // No menu panel: ours is an opaque window at the front, which would hide the ring.

    if (a->state < lead_in_frames) {
        // The first five frames draw the menu but take no input. state counts them, so the music
        // cue sounds once, in the first.
        if (a->state == 0) sound_play_cue(cue_music);
        ++a->state;
        return;
    }
    // Confirm is tested before back and back before space, so with several pressed in one frame
    // the first of them wins and the rest are dropped.
    if (g_pad_pressed & pad_confirm) {
        sound_play_cue(sound_cue_stop_music);
        sound_play_cue(cue_confirm);
        confirm(a);
        return;
    }
    if (g_pad_pressed & pad_back) {
        sound_play_cue(cue_back);
        credit_clear();
        leave_stage_play(a, scene_mode_select);
        return;
    }
    const bool space = key_get_pressed(0) == key_space || key_get_pressed(1) == key_space;
    // The options are opened for a game, so space does nothing while the rankings are at the
    // front.
    if (space && minigame_menu_selected_index(m) != minigame_rankings_index) {
        sound_play_cue(sound_cue_stop_music);
        sound_play_cue(cue_confirm);
        task->update = hub_open_options;
        return;
    }
    // Held bits are passed along with the fresh ones, so keeping a direction down goes on turning
    // the ring. The cue sounds only when minigame_ring_input reports a move.
    if (minigame_ring_input(m, minigame_ring_direction(g_pad_pressed | g_pad_held), minigame_ring_repeats))
        sound_play_cue(cue_move);
}

void hub_start_alone(task_header* task) {
    // The request and the index have to be set before leave_stage_play, which ends the task. The
    // next build_menu finds the game by the index, and menu_step then acts on the request.
    minigame_return_request = return_restart;
    minigame_return_index = minigame_menu_selected_index(g_minigame_menu);
    minigame_menu_last = g_minigame_menu.selection;
    leave_stage_play(as_actor(task), scene_mode_select);
}

void hub_open_options(task_header* task) {
    sound_play_cue(sound_cue_stop_music);
    sound_play_cue(cue_confirm);
    minigame_return_request = return_options;
    minigame_return_index = minigame_menu_selected_index(g_minigame_menu);
    minigame_menu_last = g_minigame_menu.selection;
    rank_screen_entry = 1;
    leave_stage_play(as_actor(task), scene_options);
}

void hub_rankings(task_header* task) {
    actor* a = as_actor(task);
    g_current_actor = a;
    // The timer serves as a once-only flag: confirm sets it to 0, the first call loads the
    // screens, and later calls only step the page until it reports that it is done.
    if (a->timer == 0) {
        a->timer = 1;
        rank_screen_load(rank_state_minigames, 1);
    }
    if (!rank_page_step(s32(rank_state_minigames))) return;
    rank_screen_release(rank_state_minigames, 1);
    // The way back to the menu is a restart of the stage at area 0, not a return to menu_step, so
    // the hub is built from scratch with the selection saved in confirm.
    g_area = 0;
    g_scene_state = stage_state_restart;
    render_set_sprite_layer(0);
    frame_skip_flip();
    model_free_channels(*a);
    task_end_current();
}

void hub_start_game(task_header* task) {
    actor* a = as_actor(task);
    // Nine calls only count and the tenth does the work, which gives the sounds requested in
    // begin_handover a short head start.
    if (++a->timer < handover_frame) return;
    g_area = u16(minigame_game_id(minigame_menu_selected_index(g_minigame_menu)));
    release_hub_resources();
    sound_select_stage_bank();
    motion_queue_mode_sets();
    // This waits for the unloads above and the game's sound archives together, so the game does
    // not begin with requests still open.
    res_wait_all();
    prop_once_flags_reset();
    collide_clear_mesh_sets();
    game_set_stage_counters();
    // The level is added to, not set: level 2 with two players becomes 2 + 4 * 2 = 10.
    g_typing_level = s16(g_typing_level + 4 * g_player_count);
    g_round_mark = 0;
    g_script_yield = 0;
    g_enemy_count = 0;
    g_round_counters[0] = g_round_counters[1] = g_round_counters[2] = 0;
    // Bits 0x8, 0x10 and 0x20 are cleared and 0x2 is set, so 0x11 becomes 0x03. Bit 0x10 is the
    // one build_menu set for the time of the menu.
    g_stage_flags = (g_stage_flags & ~0x38u) | 2;
    g_camera_slots[0].param[0] = 1;
    minigame_menu_last = g_minigame_menu.selection;
    g_area_resume = g_area;
    // The script is looked up by area, so g_area must already hold the game's number. A missing
    // script is only traced; the task ends in the same way.
    g_script_ptr = event_script_address(g_stage, g_area, g_script_section);
    if (!g_script_ptr) wqTrace("mini-game hub: stage %u has no area %u\n", g_stage, u32(g_area));
    else wqTrace("mini-game hub: game %u starts\n", u32(g_area));
    frame_skip_flip();
    model_free_channels(*a);
    task_end_current();
}

void build_menu(actor* a) {
    g_current_actor = a;
    minigame_sheet_reset();
    for (u32 g : hub_picture_groups) res_request_picture_group(g);
    res_request_model_group(hub_model_group);
    res_request_motion_set(hub_motion_set);
    // The presenter's model and motion come from the groups just requested, so model_init below
    // has to come after this wait.
    res_wait_all();
    // The saved index counts only while a return request stands; otherwise -1 is passed and
    // minigame_menu_last alone is left to place the ring. menu_step clears the request later, so
    // it can still be read here.
    minigame_menu_build(g_minigame_menu, minigame_menu_last, minigame_return_request ? minigame_return_index : -1);
    wqTrace("mini-game hub: %u entries\n", g_minigame_menu.count);
    tally_values_reset();
    a->model.model_type = presenter_kind;
    a->model.motion_id = motion_intro;
    model_init(a->model, a->pos, a->parts);
    hub = hub_words{};
    // Back from the options the intro is not shown again.
    if (minigame_return_request) hub.intro_done = 1;
    ++g_enemy_count;   // the hub holds the area's script until the hand-over clears the count
    a->state = 0;
    a->timer = 0;
    g_stage_flags |= 0x10;
    a->task.update = menu_step;
}

} // namespace

void minigame_hub_create(task_header* task) {
    actor* a = as_actor(task);
    if (a->spawn_param == 0) {
        build_menu(a);
    } else {
        minigame_runner_setup(a);
        task->update = minigame_runner_countdown_step;
    }
    // This comes after either setup, so the hub and a game's controller alike give up their target
    // slot.
    target_slot_remove(a);
    a->target_index = -1;
    a->focus_index = 255;
}
