// What the tests of the typing players, word targets and results share: the system pool that
// the task heap needs, a recording of what reached the stand-ins that draw and play, words
// spelled in romaji, and a stage of actors that carry word targets as the spawn code makes them.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "framework_services.h"
#include "game_state.h"
#include "keyboard_input.h"
#include "minigame_services.h"
#include "player_records.h"
#include "stage_services.h"
#include "target_slots.h"
#include "task_tree.h"
#include "typing_grade.h"
#include "typing_player.h"
#include "typing_services.h"
#include "word_source.h"
#include "word_target.h"
#include "word_timeout.h"
#include "wq_kernel.h"
#include "wq_math.h"
#include "src/task_heap_environment.h"

namespace play_test {

using HeapEnvironment = TaskHeapEnvironment;

struct call {
    std::string name;
    std::vector<f64> args;
};
inline std::vector<call> g_calls;
inline void record_call(const char* name, const f64* args, u32 count) {
    g_calls.push_back({ name, std::vector<f64>(args, args + count) });
}
inline u32 count_calls(const char* name, f64 first_arg) {
    u32 n = 0;
    for (const call& c : g_calls)
        if (c.name == name && !c.args.empty() && c.args[0] == first_arg) ++n;
    return n;
}
inline u32 cue_count(u32 cue) { return count_calls("sound_play_cue", f64(cue)); }

// A reading from romaji units ("KA", "KI"), ended by 0.
inline void spell(word_entry& w, std::initializer_list<const char*> units) {
    u32 i = 0;
    for (const char* u : units) {
        const u32 n = u32(std::strlen(u));
        const bool letters = u[0] >= 'A' && u[0] <= 'Z';
        w.reading[i++] = letters ? kana_unit_from_romaji(u, n) : kana_glyph_from_ascii(u[0]);
    }
    w.reading[i] = 0;
}
inline word_entry make_word(u16 value, const char* text, std::initializer_list<const char*> units) {
    word_entry w{};
    w.value = value;
    w.text = text;
    spell(w, units);
    return w;
}

// HID codes of letters.
inline u8 key_of(char letter) { return u8(0x04 + (letter - 'A')); }

// Keys of a player this frame: the first is the pressed key, the rest wait for key_take_new_key.
inline void press(u32 player, std::initializer_list<u8> keys, u8 modifiers = 0) {
    key_record& r = g_key_records[player];
    std::memset(r.further, 0, sizeof r.further);
    r.pressed = 0;
    r.modifiers = modifiers;
    u32 i = 0;
    for (u8 k : keys) {
        if (i == 0) r.pressed = k;
        else if (i - 1 < key_held_max) r.further[i - 1] = k;
        ++i;
    }
    r.pressed_flag = r.pressed ? 1 : 0;
}
inline void press_letters(u32 player, const char* letters) {
    key_record& r = g_key_records[player];
    std::memset(r.further, 0, sizeof r.further);
    r.modifiers = 0;
    r.pressed = letters[0] ? key_of(letters[0]) : 0;
    for (u32 i = 1; letters[i] && i - 1 < key_held_max; ++i) r.further[i - 1] = key_of(letters[i]);
    r.pressed_flag = r.pressed ? 1 : 0;
}
inline void release_keys() {
    for (key_record& r : g_key_records) {
        r.pressed = 0;
        r.pressed_flag = 0;
        r.modifiers = 0;
        std::memset(r.further, 0, sizeof r.further);
    }
}

inline bool ended_actor_flag = false;
inline void actor_update(task_header*) {}
// An actor whose class ends it once its hit points are gone.
inline void dying_actor_update(task_header* task) {
    if (reinterpret_cast<actor*>(task)->hp <= 0) task_end_current();
}

// A stage in scene 6, both players' typing reset, the deck dealing the given words in order.
struct Play {
    std::vector<word_entry> deck;

    explicit Play(std::vector<word_entry> words = {}) : deck(std::move(words)) {
        task_free_all();
        task_start_tree(nullptr);
        std::memset(g_players, 0, sizeof g_players);
        for (u32 p = 0; p < 2; ++p) g_players[p].index = s16(p);
        std::memset(g_user_data, 0, sizeof g_user_data);
        g_user_data[user_data_difficulty] = 2;
        g_user_data[user_data_saving] = 0;
        for (auto& e : g_target_table) e = nullptr;
        g_scene = scene_stage_play;
        g_scene_state = 2;
        g_game_mode = 0;
        g_stage = 1;
        g_area = 0;
        g_typing_level = 5;
        g_frame_count = 100;
        g_shot_allowed = 1;
        g_stage_phase = 2;
        g_event_value = 0;
        g_stage_mode_flags = 0;
        g_view_kind = g_view_kind_pending = 0;
        g_player_count = g_typist_count = 0;
        g_active_player = -1;
        g_current_actor = nullptr;
        g_focal_scale = 320.0f;
        typing_set_input_mode('A');
        for (u32 p = 0; p < 2; ++p) {
            typing_context_init(&g_typing_contexts[p]);
            typing_clear_word(&g_typing_contexts[p]);
            typing_player_flags_clear(p);
            g_typing_combo[p] = 0;
            g_invulnerable_timer[p] = 0;
            g_player_signal[p] = 0;
            g_input_aims[p] = input_aim_record{};
        }
        target_clear_player_locks();
        target_slots_reset();
        target_set_onscreen_rule(0);
        g_target_new_word_frame = 0xFFFFFFFF;
        g_target_word_done = 0;
        g_typing_blocked_player = -1;
        g_stage_assist_flags = 0;
        g_target_miss_player = -1;
        g_typing_lock_request = -1;
        g_word_source_kind = 2;
        g_word_source_fixed = 1;
        g_shared_word_mode = 0;
        word_random_rings_reset();
        word_filter_add_keys(0, nullptr);
        word_set_value_range(2000, 0);
        grade_speed_reset_stage();
        release_keys();
        if (!deck.empty()) minigame_word_deck_override(deck.data(), u32(deck.size()));
        wqRandomize(5);
        g_calls.clear();
        g_standin_call_hook = record_call;
    }
    ~Play() {
        g_standin_call_hook = nullptr;
        minigame_word_deck_override(nullptr, 0);
        for (auto& e : g_target_table) e = nullptr;
        release_keys();
        task_free_all();
    }

    // An actor with a word target in the next free entry, as the spawn code attaches one.
    actor* spawn(u32 word_class = 0, s16 hit_points = 5, task_update_fn update = actor_update) {
        actor* a = reinterpret_cast<actor*>(task_create(update, sizeof(actor)));
        task_clear_work(&a->task);
        a->task.owner = actor_tag_word_target;
        a->flags = actor_alive;
        a->hp = hit_points;
        a->word_class = word_class;
        a->aim_point[2] = -40.0f;
        a->target_index = -1;
        for (s32 e = 0; e < s32(target_table_size); ++e) {
            if (!g_target_table[e]) {
                g_target_table[e] = a;
                a->target_index = e;
                break;
            }
        }
        word_target* t = reinterpret_cast<word_target*>(task_create_child(target_task_run, sizeof(word_target), &a->task));
        task_clear_work(&t->task);
        typing_prompt_reset(&t->prompt);
        return a;
    }
    static word_target* target(actor* a) { return target_of_actor(a); }

    // A target that already holds its word, as the target task gives it one.
    word_target* give_word(actor* a, const word_entry& w) {
        word_target* t = target(a);
        typing_prompt_reset(&t->prompt);
        typing_prompt_set_word(&t->prompt, w.text, w.reading);
        t->word_value = w.value;
        t->word_flags = w.flags;
        return t;
    }

    void playing(u32 player) { g_players[player].state = player_state_playing; }

    void frame() {
        ++g_frame_count;
        task_run_tree(task_get_root());
        task_free_ended();
    }
};

} // namespace play_test
