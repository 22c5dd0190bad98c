// Locking and typing. Part numbers come from tables of their own (1, 2, 17, 24 and the group
// table); only numbers below the actor's 16 parts ever index its parts.
#include "target_typing.h"

#include <cmath>

#include "framework_services.h"
#include "game_state.h"
#include "keyboard_input.h"
#include "player_records.h"
#include "stage_services.h"
#include "target_slots.h"
#include "typing_grade.h"
#include "typing_player.h"
#include "typing_score.h"
#include "word_sequence.h"
#include "word_target.h"
#include "word_timeout.h"
#include "wq_math.h"

namespace {

// Turns a player's keys into locks, hits and finished words. target_try_lock tests a key against a
// word and, when it is correct, records the lock and starts the word afresh. From then on
// target_type_step_keys judges the keys of each frame, passes the result through the shared-word
// and chain rules, and apply_hit turns it into actor flags. A finished word ends in complete_word,
// which releases the locks and starts the grade. The typing contexts, player flags and lock table
// are shared by all these steps.
constexpr u8 result_correct = 0xE0;
// The middle number of a group is the part tried first and the left one is the fallback once the
// middle part is lost. In the first group that is part 1, then part 2.
constexpr s32 part_groups[5][3] = { { 2, 1, 9 }, { 3, 4, 5 }, { 6, 7, 8 }, { 10, 11, 12 }, { 13, 14, 15 } };
constexpr s16 kind_spared_by_violence = 10;

bool part_valid(s32 part) { return part >= 0 && part < s32(actor_part_count); }

u32 hit_bit(u32 player) { return player == 0 ? actor_hit_player0 : actor_hit_player1; }

u32 mistyped_bit(u32 player) { return player == 0 ? target_flag_mistyped_p0 : target_flag_mistyped_p1; }

bool assist_any_key(const actor* a) {
    return (g_game_mode == 1 || g_game_mode == 11) && (g_stage_assist_flags & target_assist_any_key) &&
           !(a->word_class & word_class_no_assists);
}

// The stored setting is inverted: 0 means on.
bool violence_on() { return g_user_data[user_data_violence] == 0; }

void add_saturating(u16& counter) {
    // The counter stays at 65535 instead of wrapping to 0.
    if (counter != 0xFFFF) ++counter;
}

void correct_key_hit(actor* a, u32 player) {
    player_signal_set(player);
    // The no-loss flag marks a hit for a key alone. When the same key also finishes the word,
    // hit_with_loss or kill runs afterwards and clears it, so apply_hit must handle the correct
    // key before the finished word.
    a->flags |= hit_bit(player) | actor_hit_no_hp_loss | actor_hit_this_frame;
    const s32 part = target_pick_hit_part(a);
    a->part_hit[player] = s8(part);
    if ((a->word_class & word_class_part_marked) && part_valid(part)) a->parts[part].part_flags |= actor_part_hit_this_frame;
}

void hit_with_loss(actor* a, u32 player) {
    a->flags = (a->flags & ~actor_hit_no_hp_loss) | hit_bit(player) | actor_hit_this_frame;
}

void kill(actor* a, u32 player) {
    a->part_hit[player] = target_part_head;
    a->flags = (a->flags & ~(actor_alive | actor_hit_no_hp_loss)) | actor_killed;
    a->hp = 0;
}

void complete_word(word_target* t, u32 player, s32 entry, bool reload) {
    if (reload) target_word_timer_set(2);
    target_set_player_lock(-1, player);
    // The combo is counted before the mistyped flags are cleared below, because target_combo_count
    // reads them to decide whether the word breaks the combo.
    target_combo_count(player, t);
    typing_clear_word(&g_typing_contexts[player]);
    target_slot_clear(entry);
    grade_result_create(t, grade_kind_word, player);
    // Either player's lock on this entry is dropped, so a partner is not left locked on a word
    // that has ended.
    for (u32 p = 0; p < 2; ++p)
        if (entry >= 0 && g_target_player_lock[p] == entry) g_target_player_lock[p] = -1;
    t->flags &= ~u32(target_flag_mistyped_p0 | target_flag_mistyped_p1);
    g_target_word_done = 1;
}

// The hit that the actor's word class chose, for a correct key and for a finished word.
void apply_hit(word_target* t, actor* a, u32 player, s32 entry, u8 r) {
    const u32 wc = a->word_class;
    const bool correct = (r & result_correct) != 0;
    const bool done = (r & typing_result_done) != 0;
    const bool signalled = g_player_signal[player] != 0;
    // The first class bit that matches decides the hit, so a word with several of these bits
    // follows the earliest branch. The last branch serves words with none of them.
    if (wc & word_class_hit_every_key) {
        if (correct) correct_key_hit(a, player);
        if (!done) return;
        hit_with_loss(a, player);
        if (t->sequence) {
            // The chain keeps counting down before it ends; its grade shows meanwhile.
            target_word_timer_set(2);
            grade_result_create(t, grade_kind_word, player);
            return;
        }
        complete_word(t, player, entry, true);
    } else if (wc & word_class_hit_kill) {
        if (correct) correct_key_hit(a, player);
        if (!done) return;
        target_set_player_lock(-1, player);
        // A spared actor takes a hit on part 1 and is not passed to kill, and its word ends
        // without setting the word timer, since reload is false for it.
        const bool spared = actor_kind(*a) == kind_spared_by_violence && (wc & word_class_part_marked) && violence_on();
        if (spared) {
            a->part_hit[player] = 1;
            a->parts[1].part_flags |= actor_part_hit_this_frame;
        } else {
            kill(a, player);
        }
        complete_word(t, player, entry, !spared);
    } else if (wc & word_class_hit_on_word) {
        if (correct) player_signal_set(player);
        if (!done) return;
        hit_with_loss(a, player);
        complete_word(t, player, entry, true);
    } else if (wc & word_class_hit_key_sound) {
        if (correct && !signalled) sound_play_cue(target_key_cue[player]);
        if (!done) return;
        a->flags |= hit_bit(player) | actor_hit_this_frame;
        target_set_player_lock(-1, player);
        kill(a, player);
        complete_word(t, player, entry, true);
    } else {
        if (!done) return;
        hit_with_loss(a, player);
        target_set_player_lock(-1, player);
        // Unlike kill, this leaves the alive flag alone and sets hp to 1, with the no-loss flag
        // already cleared by hit_with_loss.
        a->hp = 1;
        complete_word(t, player, entry, true);
    }
}

// One judged key of a locked player; 0 when the key gave nothing to judge.
u8 judge_key(const actor* a, u32 player, bool first, bool& real) {
    typing_context* c = &g_typing_contexts[player];
    u32& flags = g_typing_player_flags[player];
    u8 r = 0;
    real = false;
    // The sources are tried in a fixed order: an automatic key, then blocked input, then the
    // any-key assist, then the keyboard. An automatic key therefore works even while the player's
    // input is off.
    if (flags & typing_flag_autokey) {
        r = typing_player_key_step(c, player, typing_step_expected);
        flags &= ~typing_flag_autokey;
        if (flags & typing_flag_whole_word) {
            // Adding the done bit lets one automatic key finish the entire word. Both flags are
            // cleared once used, so they act on a single key.
            r |= typing_result_done;
            flags &= ~typing_flag_whole_word;
        }
    } else if ((flags & typing_flag_input_off) || (game_is_special_mode() && g_typing_blocked_player == s32(player))) {
        r = 0;
    } else if (assist_any_key(a)) {
        // The miss bit is masked off, so under the assist a key cannot count as a miss.
        r = u8(typing_player_key_step(c, player, typing_step_any_key) & ~typing_result_miss);
    } else {
        // The first key of a frame and the further ones go through different step functions. Only
        // this branch sets real, which is what allows the caller to take more keys in the same
        // frame.
        r = first ? typing_player_key_step(c, player, typing_step_normal)
                  : typing_player_key_step_kana(c, player, typing_step_normal);
        real = true;
    }
    if (flags & typing_flag_force_miss) {
        // A forced miss replaces whatever was judged above, even a correct or finishing key, and
        // works once.
        r = typing_result_miss;
        flags &= ~typing_flag_force_miss;
    }
    return r;
}

void note_miss(word_target* t, actor* a, u32 player) {
    if (g_scene == scene_demo_play) return;
    g_typing_combo[player] = 0;
    if (player < 2) g_players[player].stray_shot = 1;
    if (a->word_class & word_class_miss_strikes) target_miss_alert(a, player);
    else t->flags |= mistyped_bit(player);
    if (!g_player_signal[player]) sound_play_cue(target_miss_cue[player]);
    if (g_stage == 4) g_wave_clean = 0;
}

void note_finished(word_target* t, actor* a, u32 player) {
    // The prompt is rebuilt from the typing context so that the difficulty is scored on its
    // current text. This has to happen before apply_hit, since complete_word clears that context.
    typing_prompt_build(&t->prompt, &g_typing_contexts[player]);
    score_word_difficulty(player, t->prompt.text);
    const u32 wc = a->word_class;
    if (wc & word_class_item_model) add_saturating(g_players[player].words_finished);
    // Finishing the word trades its onscreen-only bit for the word-off bit.
    if (wc & word_class_onscreen_only) a->word_class = (wc & ~word_class_onscreen_only) | word_class_word_off;
    if (!(wc & word_class_no_assists)) ++g_round_counters[round_words_finished_plain];
    ++g_round_counters[round_words_finished];
}

s16 aim_coordinate(f32 v) {
    // Only NaN differs from itself. It is caught here, and the limits below catch the rest,
    // because converting a float outside the range of s16 is undefined.
    if (!(v == v)) return 0;
    if (v > 32767.0f) return 32767;
    if (v < -32768.0f) return -32768;
    return s16(v);
}

} // namespace

u32 target_try_lock(word_target* t, u32 player) {
    actor* a = target_actor(t);
    if (!a || player > 1 || target_of_actor(a) != t) return 0;
    const s32 entry = target_actor_entry(a);
    if (entry < 0 || target_sequence_counting(t)) return 0;
    if (t->shared) {
        const shared_word_block& b = *t->shared;
        const s32 part = b.current >= 0 && b.current < s32(shared_word_parts) ? b.current : 0;
        // A shared word can be locked only by the player its current part belongs to, and only on
        // that player's turn.
        if (b.players[part] != s32(player) || !target_shared_turn(t)) return 0;
    }
    if (g_scene == scene_stage_play && g_scene_state == 4) return 0;

    typing_context* c = &g_typing_contexts[player];
    u32& flags = g_typing_player_flags[player];
    // The trial runs in the player's own context and wipes it, so calling this for a player in the
    // middle of a word would lose the progress made there.
    typing_clear_word(c);
    typing_begin_word(c, &t->prompt);
    // In demo play an automatic lock keeps off a word the other player holds, unless the
    // whole-word flag is set. The other player's index is player ^ 1.
    const bool other_holds = g_scene == scene_demo_play && g_target_player_lock[player ^ 1] == entry;
    const bool autolock = (flags & typing_flag_autolock) && !(a->word_class & word_class_no_assists) &&
                          (!other_holds || (flags & typing_flag_whole_word));
    u8 r = 0;
    if (autolock) {
        r = typing_player_key_step(c, player, typing_step_expected);
        flags &= ~typing_flag_lock_index;
    } else if (flags & typing_flag_input_off) {
        r = 0;
    } else if (assist_any_key(a)) {
        r = typing_player_key_step(c, player, typing_step_any_key);
    } else {
        r = typing_player_key_step(c, player, typing_step_normal);
    }
    // The trial is discarded whether or not it matched. After a match the word is begun again
    // below, so typing starts from its first unit.
    typing_clear_word(c);
    if (!(r & result_correct)) return 0;

    target_set_player_lock(entry, player);
    t->frames[player] = 0;
    t->flags &= ~mistyped_bit(player);
    typing_begin_word(c, &t->prompt);
    grade_result_create(t, grade_kind_lock, player);
    // The automatic lock becomes an automatic key, which makes judge_key feed the expected key to
    // the word just restarted.
    if (flags & typing_flag_autolock) flags = (flags & ~typing_flag_autolock) | typing_flag_autokey;
    player_word_timer_stop(player);
    score_count_lock(player, a->word_class);
    if (t->shared) g_target_last_lock[player] = entry;
    return 1;
}

u32 target_type_step(u32 player, word_target* t) {
    if (t && t->sequence) return target_sequence_step(t, player);
    return target_type_step_keys(player, t);
}

u32 target_type_step_keys(u32 player, word_target* t) {
    actor* a = target_actor(t);
    if (!a || player > 1) return 0;
    const s32 entry = target_actor_entry(a);
    // The count rises once per call, however many keys the frame holds, and stops at its maximum.
    // It starts from 0 at the lock and later becomes the time the word is graded on.
    if (t->frames[player] < word_frames_max) ++t->frames[player];
    for (bool first = true;; first = false) {
        bool real = false;
        u8 r = judge_key(a, player, first, real);
        if (r == 0) break;
        if (r & typing_result_miss) note_miss(t, a, player);
        // Finishing a part that is not the last advances the shared word and turns done into
        // complete. With three parts, parts 0 and 1 are handled this way, and only part 2 lets
        // done through to end the word.
        if ((r & typing_result_done) && t->shared && t->shared->current < t->shared->count - 1) {
            r = u8((r & ~typing_result_done) | typing_result_complete);
            target_shared_advance(t, player);
        }
        // The chain may rewrite the result, so it is asked before done is tested and before any
        // hit is applied.
        if (t->sequence) r = target_sequence_word_done(t, player, r);
        if (r & typing_result_done) note_finished(t, a, player);
        score_count_key(player);
        if (r & result_correct) {
            score_count_correct_key(player);
            t->flags |= player == 0 ? target_flag_correct_p0 : target_flag_correct_p1;
        }
        apply_hit(t, a, player, entry, r);
        // Further keys of the frame go to the same word while it is typed with real keys.
        if (!real || (r & typing_result_done) || entry < 0 || g_target_player_lock[player] != entry) break;
        if (target_sequence_counting(t)) break;
        if (key_take_new_key(player) == 0) break;
    }
    return g_player_signal[player];
}

void target_key_step(word_target* t, u32 player) {
    if (!t || player > 1) return;
    // The typing step comes first because it sets part_hit, which picks the aim point below.
    if (target_type_step(player, t)) key_set_pressed_flag(player, 0);
    const actor* a = target_actor(t);
    if (!a) return;
    const f32* v = a->aim_point;
    const s32 part = a->part_hit[player];
    // Part 0 stands for no particular part, so the aim falls back to the actor's own aim point, as
    // it does for short words and actors without marked parts.
    if (!(a->word_class & word_class_short_word) && (a->word_class & word_class_part_marked) && part != 0 && part_valid(part)) {
        v = a->parts[part].part_view_pos;
    }
    target_aim_at_view_point(player, v);
}

void target_aim_at_view_point(u32 player, const f32* v) {
    if (player > 1 || v[2] == 0) return;
    // Projects the view point onto the screen, where points ahead have negative depth. With a
    // focal scale of 500, the point (1, 0.5, -5) gives x = -(500 / -5) = 100 and y = 50.
    g_input_aims[player].x = aim_coordinate(-(v[0] * g_focal_scale / v[2]));
    g_input_aims[player].y = aim_coordinate(-(v[1] * g_focal_scale / v[2]));
}

s32 target_part_for_class(const actor* a) { return a && a->class_byte == 2 ? 17 : 24; }

s32 target_pick_hit_part(actor* a) {
    if (!a) return 1;
    const u32 wc = a->word_class;
    // Fixed parts are settled first, in this order, and return without marking anything as lost.
    // Only the random choice further down sets the lost flag.
    if (wc & word_class_part_1) return 1;
    if (wc & word_class_part_17_24) return target_part_for_class(a);
    if (wc & word_class_part_head) return target_part_head;
    if (!(wc & word_class_has_target)) return 1;
    const f32 dx = a->pos[0] - g_view_pos[0];
    const f32 dz = a->pos[2] - g_view_pos[2];
    const f32 d = std::sqrt(dx * dx + dz * dz);
    // Distance ignores height. With dx 20 and dz 21 it is 29, beyond 28, so all five groups are
    // open unless the class number is 4; nearer actors use the first three.
    const u32 n = d > 28 && a->class_number != 4 ? 5 : 3;
    const s32* group = part_groups[u32(wqRand(0, 32767)) % n];
    s32 part = (a->parts[group[1]].part_flags & actor_part_lost) ? group[0] : group[1];
    // For this kind, part 1 is replaced by the head part before the lost flag is set, so the flag
    // lands on the part returned.
    if (actor_kind(*a) == kind_spared_by_violence && part == 1) part = target_part_head;
    a->parts[part].part_flags |= actor_part_lost;
    return part;
}

void target_note_closed_miss(word_target* t, u32 player) {
    actor* a = target_actor(t);
    if (!a || player > 1 || g_scene == scene_demo_play) return;
    score_count_key(player);
    note_miss(t, a, player);
}

void target_combo_count(u32 player, word_target* t) {
    if (player > 1 || !t) return;
    s32& combo = g_typing_combo[player];
    // On this course a mistyped word still adds to the combo, and so does a word finished while
    // the player's input is off.
    const bool course = g_game_mode == 8 && g_area == 1;
    if (!course && (t->flags & mistyped_bit(player))) combo = 0;
    else if ((course || !typing_player_input_off(player)) && combo < typing_combo_max) ++combo;
    g_words_finished_flags += t->word_flags & 0xFF;
}
