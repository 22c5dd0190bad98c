// The five characters' typing: simpler than the typist engine. Each frame of the match a
// character either waits out its reaction and asks for the next word, or, locked on a word,
// types on a fixed rhythm (the game frame, now and then a random one) with a fixed chance of a
// miss, and its own trick: character 1 fumbles after a miss, character 2 stumbles on what is
// not a capital letter and snatches the player's word, character 3 rushes cheap words,
// character 4 focuses on long ones and takes words the player has barely begun. It drives the
// typing engine only through the player's requests.
#include "typist_roster.h"

#include "clone_typist.h"
#include "game_state.h"
#include "stage_services.h"
#include "typing_items.h"
#include "typing_player.h"
#include "user_data.h"
#include "versus_controller.h"
#include "word_target.h"
#include "wq_math.h"

namespace {

constexpr u8 key_counter_start = 10;
constexpr u8 key_counter_gap = 4;          // a key needs the counter above this
constexpr u8 key_counter_pressed = 5;      // rushing and focus: every rhythm beat is a key
constexpr u32 rhythm_random_chance = 5;    // one in five beats follows a random number
constexpr u32 stage4_mark = word_class_miss_strikes;
constexpr u32 request_bits = typing_flag_release | typing_flag_autolock | typing_flag_autokey |
                             typing_flag_force_miss | typing_flag_lock_index;

u8 g_key_counters[chara_count] = { key_counter_start, key_counter_start, key_counter_start,
                                   key_counter_start, key_counter_start };
bool g_fumbling = false;   // character 1
bool g_rushing = false;    // character 3
bool g_focused = false;    // character 4

u32 draw(u32 n) { return u32(wqRand(0, 32767)) % n; }
bool one_in(u32 n) { return draw(n) == 0; }

// One routine's view of the frame.
struct pass {
    versus_work& work;
    u32 c;          // the computer's player index
    u32 other;
    u32 character;
};

word_target* target_at(s32 entry) {
    if (entry < 0 || entry >= s32(target_table_size)) return nullptr;
    return target_of_actor(g_target_table[entry]);
}
s32 lock_of(u32 player) { return g_target_player_lock[player]; }
word_target* locked(const pass& p) { return target_at(lock_of(p.c)); }

// The target's typed length for a player, its prompt rebuilt against that player's typing.
u32 typed_by(word_target* t, u32 player) {
    if (!t) return 0;
    typing_prompt_build(&t->prompt, &g_typing_contexts[player]);
    return t->prompt.typed_length;
}
char next_char(const word_target* t) {
    if (!t || t->prompt.typed_length >= t->prompt.text_length) return 0;
    return t->prompt.text[t->prompt.typed_length];
}
bool carries_stage4_mark(const pass& p) {
    const s32 entry = lock_of(p.c);
    if (entry < 0 || entry >= s32(target_table_size) || !g_target_table[entry]) return false;
    return (g_target_table[entry]->word_class & stage4_mark) != 0;
}
bool stage4_fight() { return g_stage == 4 && g_event_value != 0; }
bool kana_input() { return g_user_data[user_data_input_method] == 1; }

// The other player's target when it is locked and not the computer's, else -1.
s32 other_target(const pass& p) {
    const s32 theirs = lock_of(p.other);
    return theirs >= 0 && theirs != lock_of(p.c) ? theirs : -1;
}
void switch_to(const pass& p, s32 entry) {
    typing_player_request_release(p.c);
    typing_player_request_lock_index(p.c, entry);
}
void type_or_miss(const pass& p, bool miss) {
    if (miss) typing_player_force_miss(p.c);
    else typing_player_request_autokey(p.c);
}
bool rolled_miss(const pass& p) { return one_in(chara_miss_divisor(p.character)); }

// Without a word: 1 once the reaction wait is out and the next word has been asked for.
bool wait_then_lock(const pass& p) {
    ++p.work.idle_frames;
    u32 wait = chara_reaction_wait(p.character);
    if (clone_ai_in_duel()) wait *= 2;
    if (p.work.idle_frames < wait) return false;
    typing_player_request_autolock(p.c);
    p.work.idle_frames = 0;
    return true;
}

// With a word: raises the routine's counter and tells whether a key is due on this beat; a
// due key restarts the counter.
bool key_due(const pass& p, u32 period, bool pressed) {
    u8& counter = g_key_counters[p.character];
    if (pressed) counter = key_counter_pressed;
    ++counter;
    u32 beat = g_frame_count;
    if (one_in(rhythm_random_chance)) beat = u32(wqRand(0, 32767));
    if (counter <= key_counter_gap || beat % period != 0) return false;
    counter = 0;
    return true;
}

// The routines. Each returns with the idle counter at 0 whenever the computer holds a word.
void level0(const pass& p) {
    if (!key_due(p, chara_key_period(p.character), false)) return;
    const bool miss = rolled_miss(p);
    if (!stage4_fight()) return type_or_miss(p, miss);
    // In the stage-4 fight it rarely misses on the marked enemy and never on the others.
    if (!miss) typing_player_request_autokey(p.c);
    else if (carries_stage4_mark(p) && one_in(13)) typing_player_force_miss(p.c);
}

void level1(const pass& p) {
    if (g_fumbling) {
        ++g_key_counters[p.character];
        if (g_frame_count % 10 != 0) return;
        typing_player_force_miss(p.c);
        if (one_in(20)) g_fumbling = false;
        return;
    }
    if (!key_due(p, chara_key_period(p.character), false)) return;
    if (!rolled_miss(p)) return typing_player_request_autokey(p.c);
    if (!carries_stage4_mark(p)) {
        g_fumbling = true;
        typing_player_force_miss(p.c);
    } else if (one_in(13)) {
        typing_player_force_miss(p.c);
    }
}

void level2(const pass& p) {
    if (!key_due(p, chara_key_period(p.character), false)) return;
    word_target* t = locked(p);
    typed_by(t, p.c);
    const s32 theirs = other_target(p);
    if (theirs >= 0 && one_in(12)) return switch_to(p, theirs);
    const char ch = next_char(t);
    bool stumbles;
    if (kana_input()) stumbles = ch == '[' || ch == '\\';
    else stumbles = !(ch >= 'A' && ch <= 'Z');
    type_or_miss(p, stumbles ? !one_in(14) : rolled_miss(p));
}

void level3(const pass& p) {
    if (!key_due(p, g_rushing ? 6 : chara_key_period(p.character), g_rushing)) return;
    const s32 fresh = clone_ai_find_fresh_short_word(p.c);
    if (fresh >= 0) return switch_to(p, fresh);
    if (one_in(7)) {
        const s32 theirs = other_target(p);
        if (theirs >= 0) return switch_to(p, theirs);
    }
    word_target* t = locked(p);
    const u32 typed = typed_by(t, p.c);
    if (t && t->word_value < 30 && one_in(5)) g_rushing = true;
    if (typed >= 11 && one_in(5)) {
        if (one_in(13)) return;
        return type_or_miss(p, draw(4) == 0);
    }
    type_or_miss(p, rolled_miss(p));
}

void level4(const pass& p) {
    if (!key_due(p, g_focused ? 4 : chara_key_period(p.character), g_focused)) return;
    const s32 fresh = clone_ai_find_fresh_short_word(p.c);
    if (fresh >= 0) return switch_to(p, fresh);
    const s32 theirs = lock_of(p.other);
    if (theirs >= 0) {
        word_target* shared = target_at(theirs);
        if (theirs == lock_of(p.c)) {
            const u32 mine = typed_by(shared, p.c);
            if (typed_by(shared, p.other) > mine + 5) {
                const s32 untouched = clone_ai_find_untouched_word(p.c);
                if (untouched >= 0) return switch_to(p, untouched);
            }
        } else if (typed_by(shared, p.other) < 3) {
            return switch_to(p, theirs);
        }
    }
    word_target* t = locked(p);
    if (typed_by(t, p.c) > 10 && one_in(5)) g_focused = true;
    type_or_miss(p, rolled_miss(p));
}

using level_pass = void (*)(const pass& p);
// The trick state each routine drops: rushing and focus whenever it waits for a word,
// fumbling when it takes a new one.
void run(actor& controller, u32 character, level_pass locked_pass) {
    versus_work* w = versus_work_of(controller);
    if (!w || w->computer < 0 || w->computer > 1) return;
    const pass p = { *w, u32(w->computer), u32(w->computer) ^ 1u, character };
    if (lock_of(p.c) < 0) {
        const bool took = wait_then_lock(p);
        if (character == 1 && took) g_fumbling = false;
        if (character == 3 && !took) g_rushing = false;
        if (character == 4 && !took) g_focused = false;
        return;
    }
    locked_pass(p);
    w->idle_frames = 0;
}

} // namespace

void chara_ai_level0(actor& controller) { run(controller, 0, level0); }
void chara_ai_level1(actor& controller) { run(controller, 1, level1); }
void chara_ai_level2(actor& controller) { run(controller, 2, level2); }
void chara_ai_level3(actor& controller) { run(controller, 3, level3); }
void chara_ai_level4(actor& controller) { run(controller, 4, level4); }

const chara_routine clone_screen_states[chara_count] = {
    chara_ai_level0, chara_ai_level1, chara_ai_level2, chara_ai_level3, chara_ai_level4,
};

void chara_ai_frame(actor& controller) {
    versus_work* w = versus_work_of(controller);
    if (!w || w->computer < 0 || w->computer > 1) return;
    g_typing_player_flags[w->computer] &= ~request_bits;
    if (target_first_active_word_length() == 0) {
        w->idle_frames = 0;
        return;
    }
    if (w->selection >= 0 && w->selection < s32(chara_count)) clone_screen_states[w->selection](controller);
}

void chara_ai_reset_for_test() {
    for (u8& counter : g_key_counters) counter = key_counter_start;
    g_fumbling = g_rushing = g_focused = false;
}
