// The trio's words: the deal that marks one real word among three, the caption banner, the
// wait until the words are shown, switching decoys off and releasing the words after a round;
// the stance switch and the entrance of members 0 and 4 with their thrown figures.
#include "actor_record.h"
#include "boss45.h"
#include "float_to_int.h"
#include "game_state.h"
#include "hud_picture_text.h"
#include "motion_tracks.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "stage_word_trace.h"
#include "task_tree.h"
#include "typing_player.h"
#include "typing_records.h"
#include "word_panels.h"
#include "word_source.h"
#include "word_target.h"

namespace {

// Handles one round's words across the three members, using the marks in their word_class and the
// shared g_boss45.banner. A round must go through boss45_words_deal, then boss45_banner_start,
// then boss45_words_ready each frame until it returns 1 and has set the countdown.
// boss45_decoys_off and boss45_words_release end it and drop the players' locks or words. The
// remaining two functions drive a single short member: the change of stance, and the entrance
// whose end starts the fight.
const s16 stance_idle[2][11] = { { 95, 96, 97, 98, 99, 95, 96, 97, 98, 99, 100 },
                                 { 82, 83, 84, 85, 85, 82, 83, 84, 85, 85, 86 } };
// Both tables repeat short_idle and short_attacks of the trio's main code. Spawning reads those,
// while the stance switch and the entrance read these, so a change belongs in both places.
const s16 stance_attacks[2][8] = { { 76, 68, 77, 61, 76, 68, 77, 61 }, { 79, 70, 79, 70, 80, 61, 80, 61 } };

// k runs from 0 to 2 and is not the slot number: the slots are 0, 2 and 4. The result may be null.
actor* member(s32 k) { return g_boss45.members[boss45_member_slots[k]]; }

void mark_decoy_off(actor* m) { m->word_class = (m->word_class & ~boss45_word_real) | boss45_word_decoy | word_class_word_off; }

actor* real_member() {
    for (s32 k = 0; k < 3; ++k) {
        actor* m = member(k);
        if (m && (m->word_class & boss45_word_real)) return m;
    }
    return nullptr;
}

void free_banner() {
    if (!g_boss45.banner) return;
    task_free_block(g_boss45.banner);
    // Callers and the check above tell by null that there is no banner; a pointer left here would
    // be freed a second time.
    g_boss45.banner = nullptr;
}

} // namespace

void boss45_banner_follow_real() {
    actor* real = real_member();
    const word_target* t = real ? target_of_actor(real) : nullptr;
    word_target* b = g_boss45.banner;
    // Equal captions mean the banner already shows the real word, so calling this every frame
    // takes the word over once.
    if (!b || !t || !t->prompt.caption || b->prompt.caption == t->prompt.caption) return;
    target_banner_take_word(b, t);
}

s16 boss45_paced_countdown(s32 level, u32 word_value) {
    // Levels outside 0 to 15 would read past the pace table. With a pace of 100 and a word value
    // of 20 the result is 20 * 3 + 60 = 120; a pace of 50 halves it to 60.
    const s32 l = level < 0 ? 0 : (level > 15 ? 15 : level);
    return s16(float_to_int(f32(boss45_level_pace[l]) / 100.0f * f32(word_value * 3 + 60)));
}

void boss45_words_deal() {
    free_banner();
    for (s32 k = 0; k < 3; ++k) {
        actor* m = member(k);
        if (!m) continue;
        target_release_word(m);
        // All three start as decoys with their words off, then one is made real. That one keeps
        // its word off too, until boss45_words_ready switches the three on together.
        mark_decoy_off(m);
    }
    word_source_choose(g_stage == 9 && g_area == 5 ? 11 : 2, -2);
    actor* real = member(boss45_rand_upto(2));
    if (real) real->word_class = (real->word_class & ~boss45_word_decoy) | boss45_word_real;
    stage_word_trace_prefer(real);   // a typist reading the trace is told the word that hits
}

void boss45_banner_start() {
    free_banner();
    g_boss45.banner = target_create_from_deck();
    target_caption_banner_run(g_boss45.banner, 1);
}

u32 boss45_words_ready() {
    for (s32 k = 0; k < 3; ++k) {
        const actor* m = member(k);
        if (m && m->state != 4) return 0;
    }
    // Set again on each waiting call, so the caller's decrement cannot run the countdown out
    // before the words are shown.
    g_boss45.countdown = 120;
    boss45_banner_follow_real();
    if (!target_caption_banner_run(g_boss45.banner, 0)) return 0;
    actor* real = nullptr;
    for (s32 k = 0; k < 3; ++k) {
        actor* m = member(k);
        if (!m) continue;
        m->word_class &= ~word_class_word_off;
        if (m->word_class & boss45_word_real) real = m;
    }
    const word_target* t = real ? target_of_actor(real) : nullptr;
    // The words were only just switched on, so the real one may not have its text yet. Returning 0
    // makes the caller ask again next frame.
    if (!t || !t->word_value || !t->prompt.text_length) return 0;
    g_boss45.countdown = boss45_paced_countdown(stage_level_current(), t->word_value);
    return 1;
}

void boss45_decoys_off() {
    for (s32 k = 0; k < 3; ++k) {
        actor* m = member(k);
        if (!m || (m->word_class & boss45_word_real)) continue;
        m->word_class |= word_class_word_off;
        const s32 entry = target_actor_entry(m);
        if (entry < 0) continue;
        // A player in the middle of a decoy would otherwise stay locked to a word that is off.
        for (u32 p = 0; p < 2; ++p)
            if (target_get_player_lock(p) == entry) target_set_player_lock(-1, p);
    }
}

void boss45_words_release() {
    free_banner();
    for (s32 k = 0; k < 3; ++k) {
        actor* m = member(k);
        if (!m) continue;
        target_release_word(m);
        // Hits scored on the old words must not carry over into the next round.
        m->flags &= ~(actor_hit_player0 | actor_hit_player1);
        mark_decoy_off(m);
    }
    target_release_all_words();
    ++g_word_chapter;
    stage_word_trace_prefer(nullptr);
}

void boss45_stance_switch(actor* a) {
    boss45_body* b = boss45_body_of(a);
    if (!b) return;
    // Plays the change itself, 94 out of stance 0 and 81 out of stance 1. The new idle list is
    // first used when that motion ends.
    motion_set(a->model, b->stance == 0 ? 94 : 81);
    const s32 stance = b->stance == 0 ? 1 : 0;
    b->stance = s8(stance);
    b->idle_list = stance_idle[stance];
    b->attack_list = stance_attacks[stance];
    b->idle_count = 11;
    b->attack_count = 4;
    a->model.frame_counter = 0;
}

void boss45_member_intro(actor* a) {
    boss45_body* b = boss45_body_of(a);
    if (!b) return;
    const bool first = a->class_number == 0;
    actor* f = g_boss45.escorts[first ? 0 : 1];
    // Read once at the top: a figure set to state 1 below is acted on in the next call.
    const s16 fstate = f ? f->state : 0;
    if (a->state == 0 && !f) {
        // No figure to throw (its record was refused): the member steps on as if it had thrown.
        if (g_event_flags[0] == 1) a->state = 2;
        ++a->model.frame_counter;
    } else if (a->state == 0 && fstate == 0) {
        ++a->model.frame_counter;
        // The throw waits for the end of the running motion as well as the flag. Member and figure
        // then start their motions together from frame 0.
        if (g_event_flags[0] == 1 && a->model.motion_finished) {
            motion_set(a->model, first ? 89 : 91);
            a->model.frame_counter = 0;
            motion_set(f->model, first ? 582 : 584);
            f->model.frame_counter = 0;
            f->state = 1;
        }
    } else if (a->state == 0 && fstate == 1) {
        const s32 frame = a->model.motion_frame;
        if (frame == (first ? 23 : 63)) sound_play_cue(0x3d16a9);
        // Member 0 lets go at frame 33 and member 4 at 73, each 10 frames after its sound. The >=
        // still releases the figure if that exact frame is skipped.
        if (frame >= (first ? 33 : 73)) {
            f->state = 2;
            f->timer = 0;
            a->state = 2;
            a->timer = 0;
            if (first) {
                f->vel[0] = -2.4f, f->vel[1] = 1.4f, f->vel[2] = -0.2f;
                sound_play_cue(0x20000012);
            } else {
                f->vel[0] = -1.4f, f->vel[1] = 1.8f, f->vel[2] = -0.2f;
                sound_play_cue(g_game_mode == 7 ? 0x20000013 : 0x1da9);
            }
        } else {
            ++a->model.frame_counter;
        }
    } else if (a->state == 2) {
        ++a->model.frame_counter;
        if (a->model.motion_finished) {
            b->stance = 0;
            // The class number doubles as the index: member 0 idles on 95 and member 4 on 99.
            motion_play(a->model, stance_idle[0][a->class_number], 0, 4);
            b->idle_list = stance_idle[0];
            b->attack_list = stance_attacks[0];
            a->timer = 0;
            a->state = 3;
        }
    } else if (a->state == 3) {
        ++a->model.frame_counter;
        if (g_event_flags[1] == 1 && first && a->timer == 0) {
            if (task_header* t = task_create(boss45_title_card_update, 5112)) task_clear_work(t);
            a->timer = 1;
        }
        if (g_event_flags[2] == 1) {
            a->flags &= ~actor_no_collision;
            a->timer = 0;
            a->state = 4;
            if (first) {
                hud_spawn_shared_gauge(320.0f, 35.0f);
                g_boss_gauge = 1.0f;
                // Marks the three as decoys with their words off, so the first deal starts from a
                // known state.
                boss45_words_release();
            }
        }
    }
    const actor* m0 = g_boss45.members[0];
    const actor* m4 = g_boss45.members[4];
    // Whichever of the two is ready last starts the fight.
    if (m0 && m4 && m0->state == 4 && m4->state == 4) g_boss45.phase = boss45_phase_fight;
}
