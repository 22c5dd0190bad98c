// Keys judged per second by the romaji key matcher over a long mixed text: words of plain
// kana, compounds, small tsu, syllabic n, digits and symbols, typed as shown with a wrong key
// now and then. The one figure is items_per_second.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "typing_matcher.h"

namespace {

struct BenchWord {
    std::vector<u16> reading;
    typing_prompt prompt{};
    std::string keys;
};

std::vector<std::unique_ptr<BenchWord>> make_text(typing_context& typist) {
    std::mt19937 random(2024);
    std::vector<std::unique_ptr<BenchWord>> words;
    for (int i = 0; i < 2000; ++i) {
        auto w = std::make_unique<BenchWord>();
        const int length = 2 + static_cast<int>(random() % 8);
        for (int u = 0; u < length; ++u) {
            u16 code = static_cast<u16>(1 + random() % kana_glyph_last);
            if (code == kana_code_sokuon) code = kana_code_syllabic_n;
            if (random() % 6 == 0) w->reading.push_back(kana_code_sokuon);
            w->reading.push_back(code);
        }
        w->reading.push_back(0);
        typing_prompt_reset(&w->prompt);
        typing_prompt_set_word(&w->prompt, "", w->reading.data());
        typing_clear_word(&typist);
        typing_begin_word(&typist, &w->prompt);
        typing_prompt_build(&w->prompt, &typist);
        w->keys = w->prompt.text;
        if (i % 3 == 0) w->keys.insert(w->keys.size() / 2, 1, '#');   // a miss in the middle
        words.push_back(std::move(w));
    }
    return words;
}

void BM_TypingMatcherKeys(benchmark::State& state) {
    typing_set_input_mode('A');
    typing_context typist{};
    typing_context_init(&typist);
    const auto words = make_text(typist);
    u64 keys = 0;
    for (auto _ : state) {
        for (const auto& w : words) {
            typing_clear_word(&typist);
            typing_begin_word(&typist, &w->prompt);
            u8 last = 0;
            for (char k : w->keys) last = typing_input_key(&typist, k);
            benchmark::DoNotOptimize(last);
            if (last != typing_result_done) {
                state.SkipWithError("a word of the text was not finished");
                return;
            }
            keys += w->keys.size();
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(keys));
}

BENCHMARK(BM_TypingMatcherKeys);

} // namespace

BENCHMARK_MAIN();
