// Boss type 0x45's constructor: the form of the fight, the shared record's reset and the role
// dispatch by variant; the shared record's slot rules and the end of a role.
#include <cstring>

#include "actor_class.h"
#include "actor_record.h"
#include "actor_registry.h"
#include "actor_toolbox.h"
#include "boss45.h"
#include "framework_services.h"
#include "game_state.h"
#include "game_update.h"
#include "model_channels.h"
#include "sound_cues.h"
#include "stage_progress.h"
#include "stage_services.h"
#include "task_tree.h"
#include "word_source.h"
#include "word_target.h"
#include "wq_kernel.h"
#include "wq_math.h"

boss45_shared g_boss45 = {};
f32 g_boss45_mount_pos[3] = {};
u32 g_boss45_word_flag = 0;

const boss45_delay boss45_level_delay[boss45_level_count] = {
    { 600, 50 }, { 600, 50 }, { 600, 50 }, { 600, 50 }, { 600, 50 }, { 600, 50 }, { 600, 50 }, { 600, 50 },
    { 600, 50 }, { 600, 50 }, { 600, 50 }, { 600, 50 }, { 600, 50 }, { 600, 50 }, { 600, 50 }, { 600, 50 },
};
const u8 boss45_level_pace[boss45_level_count] = { 170, 150, 140, 130, 120, 115, 110, 105,
                                                   100, 95,  90,  88,  86,  84,  82,  60 };
const s32 boss45_member_slots[3] = { 0, 2, 4 };

namespace {

constexpr u32 game_mode_vs_boss = 4;

// Voices by index 1..7: stage 2's column, then the other stages'.
constexpr u32 voices[8][2] = {
    { 0, 0 },
    { 0x241aa9, 0x3e25a9 }, { 0x251aa9, 0x3f25a9 }, { 0x261aa9, 0x4025a9 }, { 0x271aa9, 0x4125a9 },
    { 0x281aa9, 0x4225a9 }, { 0, 0 },               { 0x2a1aa9, 0x4425a9 },
};

using role_fn = void (*)(task_header* task);
const role_fn role_setups[6] = {
    boss45_rider_init, boss45_mount_init, boss45_member_init, boss45_figure_init, game_nop, boss45_chain_init,
};

s16 clamp_level(s32 level) { return s16(level < 0 ? 0 : (level > 15 ? 15 : level)); }

// The record's actors and banner are task-heap blocks. A fight left midway (a scene change, a
// retry, a reset) drops them with the heap, and the reset of the next fight keeps the slots:
// its roles take them one by one, and a thrower whose figure was refused would read the old one.
void forget_heap_blocks() {
    for (actor*& m : g_boss45.members) m = nullptr;
    for (actor*& e : g_boss45.escorts) e = nullptr;
    g_boss45.banner = nullptr;
}

} // namespace

s32 boss45_role_of(s32 variant) { return variant >= 0 && variant <= 5 ? variant : boss45_role_none; }

u8 boss45_form_of(u32 game_mode, u32 area) {
    if (game_mode == game_mode_vs_boss) return area == 15 ? 0 : 1;
    if (area == 2) return 2;
    if (area == 13) return 1;
    return 0;
}

u32 boss45_chapter_mark(u32 game_mode, u32 area) {
    if (game_mode == game_mode_vs_boss) return 0;
    if (area == 11) return 8;
    if (area == 13) return 16;
    return 0;
}

s32 boss45_rand_upto(s32 n) {
    const s32 r = s32(u16(wqRand(0, 0x7fff)));
    return n < 0 ? 0 : r % (n + 1);
}

s16 boss45_fresh_countdown(s32 level) {
    const boss45_delay& d = boss45_level_delay[clamp_level(level)];
    return s16(d.base + boss45_rand_upto(d.spread));
}

u32 boss45_voice_cue(s32 index, u32 stage) {
    if (index < 1 || index > 7) return 0;
    return voices[index][stage == 2 ? 0 : 1];
}

void boss45_play_voice(s32 index) {
    const u32 cue = boss45_voice_cue(index, g_stage);
    if (cue) sound_play_cue(cue);
}

void boss45_reset_shared() {
    g_boss45.phase = boss45_phase_entrance;
    g_boss45_word_flag = 1;
    g_boss45.defeated = 3;
    target_release_all_words();
    g_boss45.deal_phase = boss45_deal_words;
    // A banner of an earlier fight is the task heap's to free with the stage; the new fight
    // only forgets it.
    g_boss45.banner = nullptr;
    g_word_chapter = 0;
    g_boss45.punished_player = -1;
    g_boss45.life = g_boss45.form == 2 ? 150 : 180;
    g_boss45.level = s8(clamp_level(stage_level_current()));
    g_boss45.countdown = boss45_fresh_countdown(g_boss45.level);
}

u32 boss45_member_slot_ok(s32 slot) {
    if (slot >= 0 && slot < s32(boss45_member_slot_count)) return 1;
    wqTrace("boss 0x45: member slot %d is outside 0..%u; nothing made\n", slot, boss45_member_slot_count - 1);
    return 0;
}

u32 boss45_escort_slot_ok(s32 slot) {
    if (slot >= 0 && slot < s32(boss45_escort_slot_count)) return 1;
    wqTrace("boss 0x45: escort slot %d is outside 0..%u; nothing made\n", slot, boss45_escort_slot_count - 1);
    return 0;
}

void boss45_forget(actor* a) {
    if (!a) return;
    for (actor*& m : g_boss45.members)
        if (m == a) m = nullptr;
    for (actor*& e : g_boss45.escorts)
        if (e == a) e = nullptr;
}

void boss45_end(actor* a) {
    boss45_forget(a);
    if (boss45_body* b = boss45_body_of(a)) {
        if (b->counted) {
            b->counted = 0;
            if (g_enemy_count) --g_enemy_count;
            if (g_enemy_count_b) --g_enemy_count_b;
        }
        a->class_block = nullptr;
        task_free_block(b);
    }
    target_slot_remove(a);
    actor_focus_slot_release(a);
    model_free_channels(*a);
    actor_kill(a);
}

void boss45_init(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    task_add_heap_drop_hook(forget_heap_blocks);
    const s32 role = boss45_role_of(a->variant);
    if (role != a->variant)
        wqTrace("boss 0x45: variant %d names no role; the actor does nothing\n", int(a->variant));

    g_boss45.form = boss45_form_of(g_game_mode, g_area);
    if (const u32 mark = boss45_chapter_mark(g_game_mode, g_area)) stage_mark_boss_reached(mark);
    if (role != boss45_role_chain) boss45_reset_shared();

    a->flash = 0.0f;
    a->armour = 0.0f;
    a->timer = 0;
    a->class_block = nullptr;
    a->target_index = -1;
    a->focus_index = 255;
    a->flags = actor_alive;
    a->state = 0;
    a->step = 0;
    a->task.update = role_setups[role];
}
