// Words chosen per second by the word choice with all 16 word targets in play: each target in
// turn drops its word and picks a new one whose first key no other target of its row needs,
// from the themed deck. The figure is items_per_second (words chosen). A second run hands out
// shared words, split between the two players, and a third walks the drills' key filter.
#include <benchmark/benchmark.h>

#include "actor_record.h"
#include "game_state.h"
#include "stage_services.h"
#include "target_slots.h"
#include "typing_matcher.h"
#include "word_source.h"
#include "wq_math.h"

namespace {

struct Play {
    actor actors[target_table_size] = {};
    word_target targets[target_table_size] = {};

    explicit Play(u32 shared) {
        for (u32 i = 0; i < target_table_size; ++i) {
            actors[i].target_index = s32(i);
            actors[i].task.owner = actor_tag_word_target;
            actors[i].hp = 5;
            targets[i].task.parent = &actors[i].task;
            g_target_table[i] = &actors[i];
        }
        typing_set_input_mode('A');
        target_slots_reset();
        word_random_rings_reset();
        word_filter_add_keys(0, nullptr);
        word_set_value_range(2000, 0);
        g_word_source_kind = 2;
        g_word_source_fixed = 0;
        g_shared_word_mode = shared;
        g_stage = 1;
        g_typing_level = 8;
        wqRandomize(2024);
    }
    ~Play() {
        for (auto& e : g_target_table) e = nullptr;
        g_shared_word_mode = 0;
        word_filter_add_keys(0, nullptr);
    }
    void round() {
        for (u32 i = 0; i < target_table_size; ++i) {
            target_slot_clear(s32(i));
            target_choose_word(&targets[i]);
            benchmark::DoNotOptimize(targets[i].prompt.reading);
        }
    }
};

void BM_WordChoice16Targets(benchmark::State& state) {
    Play play(0);
    for (auto _ : state) play.round();
    state.SetItemsProcessed(state.iterations() * target_table_size);
}
BENCHMARK(BM_WordChoice16Targets);

void BM_SharedWordChoice16Targets2Players(benchmark::State& state) {
    Play play(1);
    for (auto _ : state) play.round();
    state.SetItemsProcessed(state.iterations() * target_table_size);
}
BENCHMARK(BM_SharedWordChoice16Targets2Players);

void BM_KeyFilterChoice16Targets(benchmark::State& state) {
    Play play(0);
    word_filter_add_keys(1, "ASDFGHJKL");
    for (auto _ : state) play.round();
    state.SetItemsProcessed(state.iterations() * target_table_size);
}
BENCHMARK(BM_KeyFilterChoice16Targets);

} // namespace

BENCHMARK_MAIN();
