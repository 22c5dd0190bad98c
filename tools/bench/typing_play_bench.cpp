// Keys judged per second with 16 word targets and 2 players in play: every frame each player
// types the next key of the word it is locked on (or the first key of a word it can lock),
// and a second key when the frame allows, through the whole word-target task: locking, the
// matcher, hits, grades and the panels' bursts. The figure is items_per_second (keys judged);
// frames_per_second is the counter of whole frames.
#include <benchmark/benchmark.h>

#include <cstring>

#include "framework_services.h"
#include "game_state.h"
#include "kernel_internal.h"
#include "keyboard_input.h"
#include "player_records.h"
#include "stage_services.h"
#include "target_slots.h"
#include "task_tree.h"
#include "typing_player.h"
#include "typing_services.h"
#include "word_source.h"
#include "word_target.h"
#include "wq_math.h"

namespace {

// The classes come back to life: a finished word's actor is ready for the next one.
void bench_actor_update(task_header* task) {
    actor& a = *reinterpret_cast<actor*>(task);
    if (a.hp <= 1) {
        a.hp = 5;
        a.flags = actor_alive;
    }
}

u8 hid_of(char c) {
    if (c >= 'A' && c <= 'Z') return u8(0x04 + (c - 'A'));
    if (c >= '1' && c <= '9') return u8(0x1E + (c - '1'));
    if (c == '0') return 0x27;
    if (c == '-') return 0x2D;
    return 0;
}

struct Stage {
    actor* actors[target_table_size] = {};

    Stage() {
        memorySystemStart(0x4000000, 60000);
        task_start_tree(nullptr);
        std::memset(g_players, 0, sizeof g_players);
        std::memset(g_user_data, 0, sizeof g_user_data);
        g_user_data[user_data_difficulty] = 2;
        g_scene = scene_stage_play;
        g_scene_state = 2;
        g_game_mode = 0;
        g_stage = 1;
        g_typing_level = 8;
        g_frame_count = 1;
        g_shot_allowed = 1;
        g_focal_scale = 320.0f;
        typing_set_input_mode('A');
        for (u32 p = 0; p < 2; ++p) {
            g_players[p].index = s16(p);
            g_players[p].state = player_state_playing;
            typing_context_init(&g_typing_contexts[p]);
            typing_clear_word(&g_typing_contexts[p]);
        }
        target_clear_player_locks();
        target_slots_reset();
        word_random_rings_reset();
        word_set_value_range(2000, 0);
        g_word_source_kind = 2;
        g_word_source_fixed = 1;
        wqRandomize(2024);
        for (u32 e = 0; e < target_table_size; ++e) {
            actor* a = reinterpret_cast<actor*>(task_create(bench_actor_update, sizeof(actor)));
            task_clear_work(&a->task);
            a->task.owner = actor_tag_word_target;
            a->flags = actor_alive;
            a->hp = 5;
            a->word_class = e % 2 ? u32(word_class_hit_every_key) : 0u;
            a->aim_point[0] = f32(e) - 8.0f;
            a->aim_point[2] = -40.0f;
            a->target_index = s32(e);
            g_target_table[e] = a;
            actors[e] = a;
            word_target* t = reinterpret_cast<word_target*>(task_create_child(target_task_run, sizeof(word_target), &a->task));
            task_clear_work(&t->task);
            typing_prompt_reset(&t->prompt);
        }
    }
    ~Stage() {
        for (auto& e : g_target_table) e = nullptr;
        task_free_all();
        memorySystemStop();
    }

    // The next character for the player: of its locked word, else the first of a word in its
    // half of the table.
    char next_char(u32 p, u32 frame) {
        typing_context& c = g_typing_contexts[p];
        if (g_target_player_lock[p] >= 0) return char(typing_expected_char(&c));
        for (u32 k = 0; k < target_table_size / 2; ++k) {
            const u32 e = p * (target_table_size / 2) + (k + frame) % (target_table_size / 2);
            word_target* t = target_of_actor(actors[e]);
            if (t && t->prompt.text_length && !(t->flags & target_flag_finished)) {
                typing_prompt_build(&t->prompt, nullptr);
                return t->prompt.text[0];
            }
        }
        return 0;
    }

    u32 frame() {
        for (u32 p = 0; p < 2; ++p) {
            key_record& r = g_key_records[p];
            std::memset(r.further, 0, sizeof r.further);
            r.pressed = hid_of(next_char(p, g_frame_count));
            r.pressed_flag = r.pressed ? 1 : 0;
            // A second key when the locked word has one more to type after this one.
            if (g_target_player_lock[p] >= 0) {
                const char* text = g_typing_contexts[p].prompt->text;
                const u8 at = g_typing_contexts[p].prompt->typed_length;
                if (text[at] && text[at + 1]) r.further[0] = hid_of(text[at + 1]);
            }
        }
        task_run_tree(task_get_root());
        task_free_ended();
        ++g_frame_count;
        const u32 keys = u32(g_players[0].keys) + g_players[1].keys;
        g_players[0].keys = g_players[1].keys = 0;
        g_players[0].correct_keys = g_players[1].correct_keys = 0;
        return keys;
    }
};

void BM_KeysJudged16Targets2Players(benchmark::State& state) {
    Stage stage;
    for (u32 i = 0; i < 120; ++i) stage.frame();   // every target has had its word
    u64 keys = 0;
    for (auto _ : state) keys += stage.frame();
    state.SetItemsProcessed(s64(keys));
    state.counters["frames_per_second"] = benchmark::Counter(f64(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["keys_per_frame"] = f64(keys) / f64(state.iterations() ? state.iterations() : 1);
}
BENCHMARK(BM_KeysJudged16Targets2Players);

} // namespace

BENCHMARK_MAIN();
