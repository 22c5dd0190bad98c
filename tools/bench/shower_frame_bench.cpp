// CPU time of one stage-play frame with both showers of pieces running: the fountain's 800
// translucent shards and the 300 falling pieces of debris, as the headless session runs the
// game natively over the build's data pack. The renderer draws into a table that only counts,
// so what is measured is the game's own work: the showers' update and the renderer's records,
// matrices and translucent queue.
//
//   shower_frame/showers:N          a whole frame, drawn (N 0: the stage alone, 1: both showers)
//   shower_frame_undrawn/showers:N  the same frame computed but not drawn: the update alone
//
// The showers are made in front of the view and made anew (not timed) before the fountain's
// 141 frames run out. The counter `refused` is the queue's draws refused for want of room
// during the timed frames: it must stay 0.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "../../tests/src/runner/game_session.h"
#include "actor_record.h"
#include "event_script.h"
#include "model_bank.h"
#include "prop_showers.h"
#include "render_queue.h"
#include "resource_queue.h"
#include "script_command.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "task_tree.h"

#ifndef WQ_GAME_FOLDER
#error "the bench reads the data pack from the game's folder: WQ_GAME_FOLDER is set by the build"
#endif

namespace {

constexpr u32 shower_frames = 100;   // well inside the fountain's 141

u64 g_draws = 0;
alignas(16) char fake_lights[16][16];
alignas(16) char fake_chips[64][16];
u32 lights_made = 0;
u32 chips_made = 0;

render_calls counting_calls() {
    render_calls c = render_calls_engine();
    c.get_default_light = []() -> WqDrawLight* { return reinterpret_cast<WqDrawLight*>(fake_lights[0]); };
    c.create_light = [](const WqLightInit*) -> WqDrawLight* {
        return reinterpret_cast<WqDrawLight*>(fake_lights[1 + lights_made++ % 15]);
    };
    c.chip_from_picture = [](const picture_record*, const void*, u32) -> WqBmrChip* {
        return reinterpret_cast<WqBmrChip*>(fake_chips[1 + chips_made++ % 63]);
    };
    c.draw_primitive = [](u32, u32, const void*, u32, u32) -> s32 {
        ++g_draws;
        return 0;
    };
    return c;
}
const render_calls g_calls = counting_calls();

game_runner::Session g_session;
task_header* g_showers[2] = {};
u32 g_serials[2] = {};

void end_showers() {
    bool any = false;
    for (u32 i = 0; i < 2; ++i) {
        if (!g_showers[i] || !task_checked(g_showers[i], g_serials[i])) continue;
        task_work<shower_work>(g_showers[i])->counter = 1000;   // past both ends
        any = true;
    }
    if (any) g_session.step();
    g_showers[0] = g_showers[1] = nullptr;
}

void make_showers() {
    end_showers();
    actor spawner{};
    // In front of the view, just above the fountain's floor so that its shards fall and bounce.
    spawner.pos[0] = g_view_pos[0];
    spawner.pos[1] = particle_shower_floor + 1.0f;
    spawner.pos[2] = g_view_pos[2] - 40.0f;
    prop_create_particle_shower(&spawner);
    g_showers[0] = task_get_root()->last_pre;
    prop_create_debris_shower(&spawner);
    g_showers[1] = task_get_root()->last_pre;
    for (u32 i = 0; i < 2; ++i) g_serials[i] = g_showers[i]->serial;
    g_event_flags[particle_shower_start_flag] = 1;
}

void run_frames(benchmark::State& state, bool drawn) {
    const bool showers = state.range(0) != 0;
    if (showers) make_showers();
    else end_showers();
    u32 frame = 0;
    u64 frames = 0;
    g_draws = 0;
    const u32 refused_before = render_queue_refused();
    for (auto _ : state) {
        if (showers && frame == shower_frames) {
            state.PauseTiming();
            const u64 draws = g_draws;
            make_showers();
            g_draws = draws;
            frame = 0;
            state.ResumeTiming();
        }
        if (!drawn) g_frame_drawn = 0;
        g_session.step_unrecorded();
        ++frame;
        ++frames;
    }
    if (frames) state.counters["draws"] = benchmark::Counter(f64(g_draws) / f64(frames));
    state.counters["refused"] = benchmark::Counter(f64(render_queue_refused() - refused_before));
    end_showers();
}

void shower_frame(benchmark::State& state) { run_frames(state, true); }
void shower_frame_undrawn(benchmark::State& state) { run_frames(state, false); }

BENCHMARK(shower_frame)->ArgName("showers")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(shower_frame_undrawn)->ArgName("showers")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Boots the game into the story's first stage, halts its script and loads the pieces' models.
bool enter_stage() {
    if (!g_session.start(2024, { WQ_GAME_FOLDER, &g_calls })) return false;
    if (!g_session.boot_to_mode_select() || !g_session.enter_story_stage()) {
        std::fprintf(stderr, "shower_frame_bench: the story stage did not start\n");
        return false;
    }
    if (!g_script_halted) script_halt_at(g_script_ptr, "the bench makes the showers");
    res_request_model_group(model_group_of(3298));
    res_wait_all();
    g_session.run(30);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!enter_stage()) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_session.stop();
    return 0;
}
