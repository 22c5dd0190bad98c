// Start-up time of the game program: from the process's creation to its first presented
// frame (the "first frame presented" line of its trace), and on to the mode select, on the
// generated data pack beside this benchmark. Each run starts the real KaVXJDoroz.exe and ends
// it through its quit question. Run it alone: the game is a single instance.
#include <windows.h>

#include <benchmark/benchmark.h>

#include <chrono>

#include "game_process_win32.h"

namespace {

void GameStartup(benchmark::State& state) {
    gamerun::DebugMonitor monitor;
    if (!monitor.ready()) {
        state.SkipWithError("no debug-output monitor");
        return;
    }
    const auto folder = gamerun::program_folder();
    double to_mode_select_total = 0;
    for (auto _ : state) {
        gamerun::GameProcess game;
        const auto start = std::chrono::steady_clock::now();
        if (!game.start(folder)) {
            state.SkipWithError("the game did not start");
            return;
        }
        const auto since_start = [start] {
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        };
        if (monitor.wait_for(game.pid(), "first frame presented", 60000) < 0) {
            state.SkipWithError("no first frame");
            return;
        }
        const double first_ms = since_start();
        if (monitor.wait_for(game.pid(), "scene 4\n", 60000) < 0) {
            state.SkipWithError("no mode select");
            return;
        }
        to_mode_select_total += since_start();
        state.SetIterationTime(first_ms / 1000.0);
        // The same way a player ends it: the close, and Yes to the question.
        HWND window = game.window("KAV XJ DOROZ", 5000);
        if (window) PostMessageA(window, WM_CLOSE, 0, 0);
        if (!gamerun::answer_dialog(game, IDYES, 10000) || game.wait_exit(20000) != 0)
            TerminateProcess(game.handle(), 1);
        game.wait_exit(10000);
    }
    state.counters["to_mode_select_ms"] =
        benchmark::Counter(to_mode_select_total / double(state.iterations()), benchmark::Counter::kDefaults);
}
BENCHMARK(GameStartup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
