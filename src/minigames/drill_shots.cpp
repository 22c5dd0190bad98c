// Shots at the locked target, which some drills forbid and the second course charges for: the
// shot flag of the active player taken once, and the target it was aimed at.
#include "actor_record.h"
#include "drill_mode.h"
#include "game_state.h"
#include "player_records.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "typing_player.h"
#include "typing_records.h"
#include "word_target.h"

namespace {

constexpr f32 shot_flash_frames = 16.0f;
constexpr u32 flag_shot_down = 0x8000000;
constexpr u32 cue_shot_down = 0x5417a9;

} // namespace

actor* menu_take_shot_target() {
    const u32 p = g_active_player == 1 ? 1 : 0;
    player_record& r = g_players[p];
    if (!r.shot_request) return nullptr;
    r.shot_request = 0;
    const s32 lock = g_target_player_lock[p];
    if (lock < 0 || lock >= s32(target_table_size)) return nullptr;
    actor* t = g_target_table[lock];
    if (!t) return nullptr;
    t->flash = shot_flash_frames;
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
