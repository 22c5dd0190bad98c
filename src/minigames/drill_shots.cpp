// Stray shots at the locked target (a key that missed its word), which some drills forbid and
// the second course charges for: the active player's stray shot taken once, and the target it
// was aimed at.
#include "actor_record.h"
#include "drill_mode.h"
#include "framework_services.h"
#include "game_state.h"
#include "minigame_pictures.h"
#include "player_records.h"
#include "sound_cues.h"
#include "sprites.h"
#include "stage_services.h"
#include "task_tree.h"
#include "typing_player.h"
#include "typing_records.h"
#include "word_target.h"

namespace {

constexpr f32 shot_flash_frames = 16.0f;
constexpr u32 flag_shot_down = 0x8000000;
constexpr u32 cue_shot_down = 0x5417a9;
constexpr s32 marker_frames = 16;
constexpr f32 marker_lift = 24.0f;   // over an ordinary zombie's head

// The targets that stray shots took lately, held by handle: a target may end meanwhile.
struct shot_marker {
    task_header* task;
    u32 serial;
    s32 frames;
};
shot_marker markers[4];

void mark_target(actor* t) {
    shot_marker* slot = &markers[0];
    for (shot_marker& m : markers) {
        if (m.task == &t->task) { slot = &m; break; }
        if (m.frames < slot->frames) slot = &m;
    }
    *slot = { &t->task, t->task.serial, marker_frames };
}

} // namespace

void shot_markers_clear() {
    for (shot_marker& m : markers) m = shot_marker{};
}

void shot_markers_draw(f32 lift) {
    for (shot_marker& m : markers) {
        if (m.frames <= 0) continue;
        const s32 left = m.frames--;
        task_header* t = task_checked(m.task, m.serial);
        if (!t) {
            m = shot_marker{};
            continue;
        }
        if ((left / 4) % 2 == 0) continue;   // blinks every 4 frames
        const actor& a = *reinterpret_cast<const actor*>(t);
        const f32 z = a.view_pos[2];
        if (!(z < 0.0f)) continue;   // behind the eye (NaN too)
        const f32 x = a.view_pos[0] * g_focal_scale / z, y = (a.view_pos[1] + marker_lift + lift) * g_focal_scale / z;
        if (!(x > -400.0f && x < 400.0f && y > -300.0f && y < 300.0f)) continue;
        sprite_draw(minigame_picture_shot_marker, 304.0f + x, 224.0f + y, 0.1f, 1.0f, 1.0f, 0, 5);
    }
}

actor* menu_take_shot_target() {
    const u32 p = g_active_player == 1 ? 1 : 0;
    player_record& r = g_players[p];
    if (!r.stray_shot) return nullptr;
    r.stray_shot = 0;
    const s32 lock = g_target_player_lock[p];
    if (lock < 0 || lock >= s32(target_table_size)) return nullptr;
    actor* t = g_target_table[lock];
    if (!t) return nullptr;
    t->flash = shot_flash_frames;
    mark_target(t);
    return t;
}

u32 drill_take_shot(u32 area) {
    if (area != 11 && area != 13 && area != 15) return 0;
    actor* t = menu_take_shot_target();
    if (!t) return 0;
    t->word_class |= word_class_word_off;
    target_release_word(t);
    if (area == 11) {
        t->flags |= flag_shot_down;
        sound_play_cue(cue_shot_down);
    }
    return 1;
}

void drill_set_target_flags(u32 area) {
    if (area != 17 && area != 21) return;
    for (actor* t : g_target_table) {
        if (!t || !(t->flags & actor_alive)) continue;
        if (area == 21) {
            t->word_class |= 0x4000;
            continue;
        }
        t->word_class |= 0x8800;
        if (word_target* w = target_of_actor(t)) w->flags |= 0x400;
    }
}
