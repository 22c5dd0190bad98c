// The trio of boss type 0x45: three word-carrying members (slots 0, 2 and 4), one real word
// and two decoys a round. A real word takes trio life; a decoy switches typing off and turns
// the real member's next attack on the player who typed it.
#include <cstring>

#include "actor_class.h"
#include "actor_record.h"
#include "actor_registry.h"
#include "actor_toolbox.h"
#include "boss45.h"
#include "camera_slots.h"
#include "caption_banner_pictures.h"
#include "collision_manager.h"
#include "framework_services.h"
#include "game_state.h"
#include "hit_effects.h"
#include "hud_picture_text.h"
#include "matrix_transforms.h"
#include "model_channels.h"
#include "motion_tracks.h"
#include "player_records.h"
#include "resource_queue.h"
#include "scene_lights.h"
#include "skeletal_model.h"
#include "sound_cues.h"
#include "stage_progress.h"
#include "stage_services.h"
#include "task_tree.h"
#include "typing_player.h"
#include "typing_records.h"
#include "typing_score.h"
#include "word_panels.h"
#include "word_target.h"
#include "wq_kernel.h"

namespace {

// Runs the members as three tasks that share one fight through g_boss45. boss45_member_init gives
// each actor a slot and a body block; boss45_member_update then takes hits, draws, and dispatches
// on the shared phase: entrance, fight, defeat, leaving. Within the fight a member's own state
// picks idling (4), attacking (5) or reacting to a hit (6). Member 2 also steps the word deal and
// its countdown; at zero the real member gets attack_order 0, which it acts on when its idle
// motion ends. A typed real word, or a blow that reaches a playing victim, leads back to a new
// deal.
constexpr u32 game_mode_vs_boss = 4;
constexpr u32 game_mode_recorded = 8;
constexpr f32 member_radius = 40.0f;

const s16 long_idle[] = { 69, 70, 71, 72, 73, 74 };
// Pairs: a motion, then the frame at which its blow lands. attack_count counts pairs, so these six
// entries go with a count of 3.
const s16 long_attacks[] = { 66, 50, 66, 50, 66, 50 };
// The first index is the stance. Repeats give a motion more places in the draw: in stance 1,
// motion 85 holds four of the eleven entries.
const s16 short_idle[2][11] = { { 95, 96, 97, 98, 99, 95, 96, 97, 98, 99, 100 },
                                { 82, 83, 84, 85, 85, 82, 83, 84, 85, 85, 86 } };
const s16 short_attacks[2][8] = { { 76, 68, 77, 61, 76, 68, 77, 61 }, { 79, 70, 79, 70, 80, 61, 80, 61 } };
const s16 short_hits[2][2] = { { 101, 102 }, { 87, 88 } };

// The number is tested first, so anything but 0 or 1 never reaches g_players.
bool player_playing(s32 p) { return (p == 0 || p == 1) && g_players[p].state == player_state_playing; }
bool either_playing() { return player_playing(0) || player_playing(1); }

// The request in boss45_member_init and the close in member_leave both ask here; they name the
// same archive as long as stage and area do not change in between.
u32 sound_archive() { return g_stage == 9 && g_area == 5 ? 9 : 2; }

void take_stance_lists(boss45_body& b, s32 stance) {
    b.stance = s8(stance);
    b.idle_list = short_idle[stance];
    b.attack_list = short_attacks[stance];
    // idle_count counts entries but attack_count counts pairs: 4 stands for the 8 numbers of a
    // short_attacks row.
    b.idle_count = 11;
    b.attack_count = 4;
}

void clear_all_offsets(boss45_body& b) {
    std::memset(b.ofs_x, 0, sizeof b.ofs_x);
    std::memset(b.ofs_y, 0, sizeof b.ofs_y);
    std::memset(b.ofs_z, 0, sizeof b.ofs_z);
}

void set_random_idle(actor* a, boss45_body& b) {
    const s32 i = boss45_rand_upto(b.idle_count - 1);
    motion_set(a->model, b.idle_list[i < b.idle_count ? i : 0]);
    a->model.frame_counter = 0;
}

// 1 when a new idle motion was set, 0 after a stance switch.
u32 idle_or_switch(actor* a, boss45_body& b) {
    // Member 2 must not switch: it holds the long body's lists, and boss45_stance_switch would put
    // the short body's lists in their place.
    if (boss45_rand_upto(1) == 0 || a->class_number == 2) {
        set_random_idle(a, b);
        return 1;
    }
    boss45_stance_switch(a);
    return 0;
}

void collision_on(actor* a) { a->flags &= ~actor_no_collision; }

void member_leave(actor* a) {
    res_request_sound_archive_close(sound_archive());
    boss45_end(a);
}

void start_attack(actor* a, boss45_body& b) {
    a->state = 5;
    // r picks a pair, not an entry: in stance 0, r = 1 reads entries 2 and 3, which is motion 77
    // with its blow at frame 61.
    const s32 r = boss45_rand_upto(b.attack_count - 1);
    motion_set(a->model, b.attack_list[2 * r]);
    a->model.frame_counter = 0;
    b.hit_frame = b.attack_list[2 * r + 1];
    b.attack_frames = 0;
    // In this area nobody can type during the attack. boss45_member_attack_land switches typing on
    // again when the blow reaches a playing victim.
    if (g_stage == 9 && g_area == 5) {
        for (u32 p = 0; p < 2; ++p) {
            target_set_player_lock(-1, p);
            typing_player_set_enabled(p, 0);
        }
    }
    boss45_decoys_off();
    // With two players the victim is drawn; with one it is player 1 if that is the active player,
    // otherwise player 0.
    a->victim = s8(g_player_count >= 2 ? boss45_rand_upto(1) : (g_active_player == 1 ? 1 : 0));
}

void state_idle(actor* a, boss45_body& b) {
    ++a->model.frame_counter;
    u32 new_idle = 0;
    if (a->model.motion_finished) {
        // A pending order (attack_order 0) rules out the stance switch, because an attack may
        // start only from the branch that sets new_idle.
        if (boss45_rand_upto(1) == 0 || a->class_number == 2 || b.attack_order == 0) {
            set_random_idle(a, b);
            new_idle = 1;
        } else {
            boss45_stance_switch(a);
        }
    }
    // An order waits for the current motion to end. If the view or the players do not allow an
    // attack then, the order stays at 0 and is tried again when the next motion ends.
    if (b.attack_order == 0 && new_idle && g_view_kind == 2 && either_playing()) start_attack(a, b);
}

void state_attack(actor* a, boss45_body& b) {
    if (b.attack_frames == 3) boss45_play_voice(4);
    if (b.attack_frames == 15) boss45_play_voice(2);
    // Tested before the counter moves on, so a hit frame is compared with the frame just drawn.
    if (a->model.frame_counter == b.hit_frame) boss45_member_attack_land(a);
    ++a->model.frame_counter;
    if (a->model.motion_finished) {
        idle_or_switch(a, b);
        a->state = 4;
        clear_all_offsets(b);
    }
}

void state_hit(actor* a, boss45_body& b) {
    ++a->model.frame_counter;
    if (a->model.track_flags[0] & track_blending) {
        a->flash += 1.0f;
    } else if (a->model.motion_finished) {
        set_random_idle(a, b);
        a->state = 4;
        // Recovery from a hit is what opens the next round; until then a real word leaves the deal
        // in boss45_deal_after_word.
        g_boss45.deal_phase = boss45_deal_words;
        clear_all_offsets(b);
    }
}

// Goes from words to banner to waiting to counting, one phase a call at most. The default case
// serves both counting and the pause after a word.
void word_deal_step() {
    switch (g_boss45.deal_phase) {
    case boss45_deal_words:
        boss45_words_deal();
        g_boss45.deal_phase = boss45_deal_banner;
        break;
    case boss45_deal_banner:
        boss45_banner_start();
        g_boss45.deal_phase = boss45_deal_wait_ready;
        break;
    case boss45_deal_wait_ready:
        if (boss45_words_ready()) g_boss45.deal_phase = boss45_deal_counting;
        break;
    default:
        if (g_boss45.banner) {
            boss45_banner_follow_real();
            target_caption_banner_run(g_boss45.banner, 0);
        }
        break;
    }
    // Counts down in all deal phases, not just while counting. Only the step to exactly 0 fires,
    // so the -1 set below stays quiet until a new countdown is stored.
    if (--g_boss45.countdown == 0) {
        actor* attacker = nullptr;
        for (s32 slot : boss45_member_slots) {
            actor* m = g_boss45.members[slot];
            if (m && (m->word_class & boss45_word_real)) {
                attacker = m;
                break;
            }
        }
        // No member is marked real after boss45_words_release, so one of the three slots is drawn
        // instead.
        if (!attacker) attacker = g_boss45.members[boss45_member_slots[boss45_rand_upto(2)]];
        // 0 is the order that state_idle looks for; -1 means no order.
        if (boss45_body* ab = boss45_body_of(attacker)) ab->attack_order = 0;
        g_boss45.countdown = -1;
        g_boss45.deal_phase = boss45_deal_after_word;
    }
}

void phase_entrance(actor* a, boss45_body& b) {
    const u32 c = a->class_number;
    if (g_boss45.form == 2) {
        // The first member to see the flag moves the shared phase on, so the gauge is spawned
        // once. The members are still in state 0 then, and boss45_member_update wakes them.
        if (g_event_flags[0] == 1 && g_boss45.phase == boss45_phase_entrance) {
            hud_spawn_shared_gauge(320.0f, 35.0f);
            g_boss_gauge = 1.0f;
            g_boss45.phase = boss45_phase_fight;
        }
        if (++b.intro_counter == 75) boss45_play_voice(3);
        ++a->model.frame_counter;
        return;
    }
    if (g_game_mode == game_mode_vs_boss) {
        ++a->model.frame_counter;
        // The timer serves as a latch here: member 0 creates the title card once, although the
        // flag stays up.
        if (g_event_flags[1] == 1 && c == 0 && a->timer == 0) {
            if (task_header* t = task_create(boss45_title_card_update, 5112)) task_clear_work(t);
            a->timer = 1;
        }
        if (g_event_flags[2] == 1) {
            collision_on(a);
            a->timer = 0;
            a->state = 4;
            // The phase is shared, so members that have not run yet this frame no longer come
            // here; they leave state 0 through the check in boss45_member_update.
            g_boss45.phase = boss45_phase_fight;
            g_boss_fight = 1;
            if (c == 0) {
                hud_spawn_shared_gauge(320.0f, 35.0f);
                g_boss_gauge = 1.0f;
            }
        }
    } else if (g_game_mode == game_mode_recorded) {
        ++a->model.frame_counter;
        collision_on(a);
        g_boss45.phase = boss45_phase_fight;
        a->timer = 0;
        a->state = 4;
        if (c == 0) g_boss_gauge = 1.0f;
    } else if (c == 0 || c == 4) {
        // Members 0 and 4 act out their own entrance, which also moves the phase to the fight once
        // both stand ready. Member 2 just keeps its motion running.
        boss45_member_intro(a);
    } else {
        ++a->model.frame_counter;
    }
    if (c == 2) {
        ++b.intro_counter;
        if (b.intro_counter == 60 || b.intro_counter == 550) boss45_play_voice(3);
        if (b.intro_counter == 290) boss45_play_voice(5);
    }
}

void phase_defeat(actor* a, boss45_body& b) {
    if (a->class_number == 2) {
        if (a->model.motion_frame == 112) {
            sound_play_cue(0xb16a9);
            g_screen_shake = 24;
        }
        // Member 2 holds the clock for the whole trio. Its first call here sets the timer back to
        // 0 further down, so the 180 count from the call after.
        if (++a->timer == 180) {
            // The trio was counted as one enemy by member 2; clearing the mark keeps it from being
            // taken off the counts twice.
            if (b.counted) {
                b.counted = 0;
                if (g_enemy_count) --g_enemy_count;
                if (g_enemy_count_b) --g_enemy_count_b;
            }
            g_boss45.phase = boss45_phase_leaving;
            actor_focus_slot_release(a);
            a->timer = 0;
            // Form 2 stays for now: boss45_member_update lets 240 more frames pass in the leaving
            // phase first.
            if (g_boss45.form != 2) member_leave(a);
        }
    } else if (a->state == 7 && a->model.motion_frame == 56 && !(a->model.track_flags[0] & track_blending)) {
        sound_play_cue(0xb16a9);
        g_screen_shake = 24;
    }
    if (a->state != 7) {
        a->state = 7;
        a->timer = 0;
        motion_play(a->model, b.death_motion, 8, 8);
    }
    // Stops at the end of the death motion, so the body keeps its last pose.
    if (!a->model.motion_finished) ++a->model.frame_counter;
}

void ground_point(actor* a, boss45_body& b) {
    std::memcpy(a->ground_pos, a->pos, sizeof a->ground_pos);
    matrix_transform_point(a->ground_pos, a->view_pos);
    if (a->state != 7) collide_register_body(a);
    if (a->state == 5 || a->state == 6) {
        // An index outside the camera slots falls back to slot 0 instead of reading past the
        // array.
        const f32* w = g_camera_slots[g_camera_index < camera_slot_count ? g_camera_index : 0].world;
        const f32* v = a->parts[b.chain_end].part_view_pos;
        for (u32 k = 0; k < 3; ++k) {
            const f32 world = v[0] * w[k] + v[1] * w[4 + k] + v[2] * w[8 + k] + w[12 + k];
            // look_at is shared and closes 15% of the remaining gap a call: a gap of 10 moves 1.5
            // and leaves 8.5. The focus point glides between members instead of jumping.
            g_boss45.look_at[k] += (world - g_boss45.look_at[k]) * 0.15f;
        }
        std::memcpy(a->ground_pos, g_boss45.look_at, sizeof a->ground_pos);
        actor_focus_list_add(a);
    }
}

} // namespace

void boss45_member_init(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    // The spawner passes the slot in hp. It must be read and checked before hp receives the real
    // hit points below.
    const s32 slot = a->hp;
    if (!boss45_member_slot_ok(slot)) {
        actor_kill(a);
        return;
    }
    boss45_body* bp = boss45_body_alloc(a);
    if (!bp) {
        actor_kill(a);
        return;
    }
    boss45_body& b = *bp;
    g_boss45.members[slot] = a;
    a->class_number = u8(slot);
    a->hp = a->hp_initial = g_boss45.form == 2 ? 30 : 45;
    if (slot == 2) {
        a->model.model_type = boss45_kind_long;
        a->model.motion_id = 69;
        b.blink_counter = -300;
        b.idle_list = long_idle;
        b.idle_count = 6;
        b.attack_list = long_attacks;
        b.attack_count = 3;
        b.hit_motion = 75;
        b.death_motion = 67;
        // Gives the eased focus point a starting place at member 2, so the first attack does not
        // pull it in from somewhere else.
        g_boss45.look_at[0] = a->pos[0];
        g_boss45.look_at[1] = a->pos[1] + 22.0f;
        g_boss45.look_at[2] = a->pos[2];
    } else {
        a->model.model_type = boss45_kind_short;
        take_stance_lists(b, 0);
        // Slots 0 and 4 begin on motions 95 and 99, so the two short members do not move alike;
        // outside the versus mode motion 90 replaces both.
        a->model.motion_id = short_idle[0][slot < 11 ? slot : 0];
        b.hit_motion = short_hits[0][0];
        b.death_motion = 78;
    }
    if (g_game_mode != game_mode_vs_boss && (slot == 0 || slot == 4)) a->model.motion_id = 90;
    a->model.frame_counter = 0;
    a->model.motion_frame = 0;
    model_init(a->model, a->pos, a->parts);
    a->model.draw_bone = nullptr;   // the body is posed and drawn by the class
    a->flags |= actor_no_collision;
    a->radius = member_radius;
    a->draw_hook = nullptr;
    boss45_body_setup_parts(b, a->model.model_type);
    b.attack_frames = 0;
    b.intro_counter = 0;
    b.attack_order = -1;
    // Done by one member for all three: the trio shares its sounds and pictures and counts as a
    // single enemy.
    if (slot == 2) {
        res_request_sound_archive(sound_archive());
        // The caption banner's plate is in a group of its own, which no stage loads with it.
        res_request_picture_group(caption_banner_picture_group);
        ++g_enemy_count;
        ++g_enemy_count_b;
        b.counted = 1;
    }
    // Both short members start on motion 90; 30 frames of lead keep member 4 out of step with
    // member 0.
    if (g_game_mode != game_mode_vs_boss && slot == 4) a->model.frame_counter = 30;
    actor_focus_slot_take(a);
    a->task.update = boss45_member_update;
}

void boss45_member_take_hit(actor* a) {
    boss45_body* b = boss45_body_of(a);
    if (!b || !(a->flags & actor_hit_this_frame)) return;
    if (g_boss45.phase != boss45_phase_fight || a->state == 6 || a->state == 7) return;
    a->flags &= ~actor_hit_this_frame;
    const u32 hits = a->flags & (actor_hit_player0 | actor_hit_player1);
    // When both players hit in the same frame, a draw decides whose hit point the splash uses.
    const s32 p = hits == actor_hit_player0 ? 0 : (hits == actor_hit_player1 ? 1 : boss45_rand_upto(1));
    effect_spawn_bone_splash(a, a->part_hit[p]);
    if (!(a->word_class & boss45_word_real)) {
        for (u32 q = 0; q < 2; ++q) {
            target_set_player_lock(-1, q);
            typing_player_set_enabled(q, 0);
        }
        // The next word_deal_step takes this 1 to 0 and hands the real member its attack order at
        // once.
        g_boss45.countdown = 1;
        boss45_decoys_off();
        // Remembered until the blow lands, which then strikes this player whoever the victim is.
        // If both typed the decoy, player 0 is named.
        g_boss45.punished_player = (a->flags & actor_hit_player0) ? 0 : 1;
    } else {
        // At 30 a word, a life of 180 is gone after six real words.
        if (g_game_mode != game_mode_recorded) g_boss45.life = s16(g_boss45.life - (g_area == 2 ? 21 : 30));
        g_boss45.deal_phase = boss45_deal_after_word;
        // Reads backwards: 0 in `defeated` means the trio is beaten, and any other value means it
        // still stands.
        if (g_boss45.life < 1) g_boss45.defeated = 0;
        g_boss45.countdown = boss45_fresh_countdown(g_boss45.level);
        boss45_words_release();
    }
    const f32 gauge = f32(g_boss45.life) / (g_boss45.form == 2 ? 150.0f : 180.0f);
    g_boss_gauge = gauge < 0.0f ? 0.0f : gauge;
    // Rises for decoys and real words alike, up to 15. The countdown above was still taken from
    // the level before this step.
    if (g_boss45.level < 15) ++g_boss45.level;
    if (g_boss45.defeated == 0) {
        if (g_boss45.phase != boss45_phase_defeat) {
            a->timer = 0;
            g_boss_gauge = 0.0f;
            g_boss45.phase = boss45_phase_defeat;
            score_add(0, 700, 0);
            score_add(1, 700, 0);
        }
    } else {
        // A hit cancels an attack this member was ordered to make but had not begun.
        if (b->attack_order == 0) b->attack_order = -1;
        boss45_play_voice(1);
        a->state = 6;
        if (a->class_number != 2) b->hit_motion = short_hits[b->stance & 1][boss45_rand_upto(1)];
        motion_play(a->model, b->hit_motion, 8, 8);
        a->flash = 0.0f;
    }
    a->flags &= ~(actor_hit_player0 | actor_hit_player1);
}

void boss45_member_attack_land(actor* a) {
    boss45_body* b = boss45_body_of(a);
    if (!b) return;
    const s32 victim = a->victim == 1 ? 1 : 0;
    if (g_view_kind == 2 && g_player_count > 0 && player_playing(victim)) {
        // With two players and nobody to punish, both are hit; the victim then decides just
        // whether the blow counts.
        if (g_boss45.punished_player < 0 && g_player_count >= 2) {
            player_take_hit(0, 1, 9);
            player_take_hit(1, 1, 9);
        } else {
            player_take_hit(g_boss45.punished_player >= 0 ? g_boss45.punished_player : victim, 1, 9);
        }
        // May go below zero for a moment: level 2 becomes -1 and is brought up to 0 further down,
        // before the countdown is taken from it.
        g_boss45.level = s8(g_boss45.level - 3);
        typing_player_set_enabled(0, 1);
        typing_player_set_enabled(1, 1);
        boss45_words_release();
        a->flags &= ~(actor_hit_player0 | actor_hit_player1);
        g_boss45.deal_phase = boss45_deal_words;
        g_boss45.punished_player = -1;
    }
    // Done even when the blow reached nobody, otherwise the order would start another attack after
    // the next idle motion.
    b->attack_order = -1;
    if (g_boss45.level < 0) g_boss45.level = 0;
    g_boss45.countdown = boss45_fresh_countdown(g_boss45.level);
}

void boss45_member_update(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    boss45_body* bp = boss45_body_of(a);
    const u32 c = a->class_number;
    if (!bp || c >= boss45_member_slot_count) {
        wqTrace("boss 0x45: a trio member without its body block; it is ended\n");
        boss45_end(a);
        return;
    }
    boss45_body& b = *bp;
    g_boss45.members[c] = a;
    if (g_game_mode == game_mode_recorded && g_event_flags[0xF4]) member_leave(a);

    boss45_member_take_hit(a);

    model_update_draw(a->model, a->pos, a->parts);
    // Must lie between the model update and the drawing. Members in their entrance or dying keep
    // the plain motion.
    if (a->state >= 4 && a->state <= 6) boss45_body_pose(a);
    light_apply_scene_light1();
    boss45_body_draw(a);
    light_apply_scene_light0();

    // Wakes a member whose phase was moved to the fight by another one.
    if (g_boss45.phase == boss45_phase_fight && a->state == 0) {
        collision_on(a);
        a->state = 4;
    }
    switch (g_boss45.phase) {
    case boss45_phase_entrance:
        phase_entrance(a, b);
        break;
    case boss45_phase_fight:
        if (a->state == 4) state_idle(a, b);
        else if (a->state == 5) state_attack(a, b);
        else if (a->state == 6) state_hit(a, b);
        break;
    case boss45_phase_defeat:
        phase_defeat(a, b);
        break;
    default:
        if (g_boss45.form == 2) {
            if (++a->timer >= 240) member_leave(a);
        } else {
            member_leave(a);
        }
        break;
    }
    if (g_boss45.phase == boss45_phase_fight) {
        target_set_panel_scale(a, hud_unlerp_clamped(180.0f, 0.0f, f32(g_boss45.countdown)));
        // One member steps the deal for all, so the shared countdown drops by one a frame and not
        // by three. It stands still while nobody is playing.
        if (c == 2 && g_view_kind == 2 && either_playing()) word_deal_step();
    }
    ground_point(a, b);
}
