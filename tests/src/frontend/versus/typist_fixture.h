// What the computer typist's tests share: a target table of actors carrying word targets (as
// the spawn code attaches them, without the task heap), a versus controller, a roster slot
// with a parameter block and a behaviour record, and the game words the typist reads, all
// reset before each test.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "actor_record.h"
#include "clone_typist.h"
#include "framework_services.h"
#include "frontend_services.h"
#include "game_state.h"
#include "stage_services.h"
#include "typing_kana_table.h"
#include "typing_matcher.h"
#include "typing_player.h"
#include "versus_controller.h"
#include "word_source.h"
#include "word_target.h"
#include "wq_math.h"

namespace typist_test {

constexpr u32 roster = 3;   // the roster slot the tests drive

struct Typist : ::testing::Test {
    std::array<std::unique_ptr<actor>, target_table_size> actors;
    std::array<word_target, target_table_size> targets{};
    std::array<std::vector<u16>, target_table_size> readings;
    actor controller{};
    versus_work work{};

    void SetUp() override {
        for (actor*& a : g_target_table) a = nullptr;
        g_target_player_lock[0] = g_target_player_lock[1] = -1;
        g_typing_player_flags[0] = g_typing_player_flags[1] = 0;
        g_typing_lock_request = -1;
        g_stage = 0;
        g_area = 0;
        g_script_section = 0;
        g_event_value = 0;
        g_boss_duel_flag = 0;
        g_word_category = -1;
        g_target_onscreen_rule = 1;
        g_focal_scale = 400;
        typing_set_input_mode('A');
        typing_context_init(&g_typing_contexts[0]);
        typing_context_init(&g_typing_contexts[1]);
        g_players[0].lives = g_players[1].lives = 1;
        wqRandomize(7);
        g_clone_key_counter = g_typist_key_counter = 10;
        for (u32 s = 0; s < typist_slot_count; ++s) {
            std::memset(g_typist_params[s], 0, sizeof g_typist_params[s]);
            std::memset(&g_typist_behaviours[s], 0, sizeof g_typist_behaviours[s]);
        }
        clone_ai_state_reset();
        std::memset(g_clone_typist_params, 0, sizeof g_clone_typist_params);
        std::memset(&g_clone_typist_behaviour, 0, sizeof g_clone_typist_behaviour);
        g_clone_typist.wait = 0;
        g_clone_typist.key_interval = g_clone_typist.carry = 0;
        g_clone_typist.hold = 0;
        controller.class_block = &work;
        work.computer = 1;
        work.slot = s32(roster);
    }

    u16* p() { return g_typist_params[roster]; }
    clone_typist_behaviour& b() { return g_typist_behaviours[roster]; }
    clone_typist_slot& slot() { return g_typist_slots[roster]; }

    // An actor at the given entry carrying a word target whose prompt shows `text` (a prompt
    // without a reading keeps its text when it is rebuilt).
    word_target& word(u32 entry, const char* text, u32 word_class = 0) {
        actors[entry] = std::make_unique<actor>();
        actor& a = *actors[entry];
        word_target& t = targets[entry];
        std::memset(&t, 0, sizeof t);
        a.task.owner = actor_tag_word_target;
        a.task.first_child = &t.task;
        t.task.parent = &a.task;
        a.target_index = s32(entry);
        a.word_class = word_class;
        a.view_pos[2] = -10;   // straight ahead: on screen
        typing_prompt_reset(&t.prompt);
        t.prompt.reading = nullptr;
        std::strncpy(t.prompt.text, text, typing_text_capacity - 1);
        t.prompt.text_length = u8(std::strlen(text));
        t.distance_factor = 1.0f;
        g_target_table[entry] = &a;
        return t;
    }
    // The same with a real reading in romaji units ("KA", "KI"), so that each player's
    // typed length follows what that player has typed.
    word_target& spelled(u32 entry, std::initializer_list<const char*> units, u32 word_class = 0) {
        word_target& t = word(entry, "", word_class);
        readings[entry].clear();
        for (const char* u : units) readings[entry].push_back(kana_unit_from_romaji(u, u32(std::strlen(u))));
        readings[entry].push_back(0);
        typing_prompt_set_word(&t.prompt, "", readings[entry].data());
        return t;
    }
    // The player locks the entry and types the keys on it.
    void type(u32 player, u32 entry, const char* keys) {
        g_target_player_lock[player] = s32(entry);
        typing_clear_word(&g_typing_contexts[player]);
        typing_begin_word(&g_typing_contexts[player], &targets[entry].prompt);
        for (const char* k = keys; *k; ++k) typing_input_key(&g_typing_contexts[player], *k);
    }

    u32 flags() const { return g_typing_player_flags[1]; }
    bool keyed() const { return flags() & (typing_flag_autokey | typing_flag_force_miss); }
    // The typist asked to lock this entry (after a release when `released`).
    void expect_lock(s32 entry, bool released = false) const {
        EXPECT_TRUE(flags() & typing_flag_lock_index);
        EXPECT_EQ(g_typing_lock_request, entry);
        EXPECT_EQ((flags() & typing_flag_release) != 0, released);
    }
    void clear_requests() {
        g_typing_player_flags[1] = 0;
        g_typing_lock_request = -1;
    }
};

} // namespace typist_test
