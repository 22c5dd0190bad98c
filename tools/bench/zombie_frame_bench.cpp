// CPU time of one stage-play frame with a crowd of common zombies (kind 0, variant 0) walking at
// the camera: the game's update (the task tree: the zombies' states, motions, bone matrices,
// word targets, the stage's other tasks) and the game renderer's work (draw records, model and
// bone matrices, render states, lights, the translucent queue) as the headless session runs
// them natively over the build's data pack. The renderer draws into a table that only counts:
// there is no rasteriser and no device, so what is measured is the game's own CPU work.
//
//   stage_frame/zombies:N          a whole frame, drawn
//   stage_frame_undrawn/zombies:N  the same frame computed but not drawn (the pacing's skipped
//                                  frame): the update alone; drawn minus undrawn is the renderer
//
// The zombies stand in rows in front of the view, facing it, and come at it for a wave of
// frames; between waves (not timed) they leave and a fresh wave is spawned. The near list ranks
// 16 zombies a frame, so the 16 nearest walk and the others stand and wait their turn, animated
// (the counter `walking`); the band quotas let every ranked zombie approach, as a stage's script
// may. Every wave is checked at its end: each zombie alive, approaching or waiting, on screen
// and drawn, or the benchmark stops with an error. The stage's own script, if it has one, is
// halted as the stage starts, so that nothing but the bench places zombies.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "../../tests/src/runner/game_session.h"
#include "actor_record.h"
#include "camera_slots.h"
#include "event_script.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "model_bank_tables.h"
#include "motion_bank.h"
#include "resource_queue.h"
#include "script_command.h"
#include "spawn_actor.h"
#include "spawn_record.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "task_tree.h"
#include "zombie.h"
#include "zombie_content.h"

#ifndef WQ_GAME_FOLDER
#error "the bench reads the data pack from the game's folder: WQ_GAME_FOLDER is set by the build"
#endif

namespace {

constexpr u32 crowd_max = 32;
constexpr u32 crowd_columns = 8;
constexpr f32 column_spacing = 12.0f;
constexpr f32 row_spacing = 14.0f;
constexpr f32 first_row_distance = 120.0f;   // far beyond the bands where zombies stop and strike
constexpr u32 wave_frames = 120;             // a wave ends well before the front row is near
constexpr s16 state_approach = 1;
constexpr s16 state_wait = 5;                // past the near list's 16 ranks a zombie waits its turn

// ---- The render table: the native build's, with lights and chips that exist and draws counted.
struct draw_counts {
    u64 draws = 0;
    u64 vertices = 0;
};
draw_counts g_counts;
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
    c.draw_primitive = [](u32, u32, const void*, u32 count, u32) -> s32 {
        ++g_counts.draws;
        g_counts.vertices += count;
        return 0;
    };
    return c;
}
const render_calls g_calls = counting_calls();

// ---- The crowd.
// A zombie's placement as the event data holds it: the record, then its type data (kind,
// variant, first state, next state, no words).
struct placement {
    spawn_record record;
    u8 data[20];
};
static_assert(offsetof(placement, data) == spawn_type_data_offset);

game_runner::Session g_session;
placement g_placements[crowd_max];
actor* g_crowd[crowd_max] = {};
u32 g_crowd_size = 0;
u32 g_wave_frame = 0;
std::string g_error;

bool is_zombie(const actor* a) { return a && a->task.update == zombie_update; }

// The zombie's hips projected as actor_is_on_screen projects an actor's view position (the bench
// does not lean on the actor's own view position: it tests what is drawn, not the game's view of it).
bool hips_on_screen(const actor* a) {
    const f32* v = camera_displayed_view();
    const f32 p[3] = { a->pos[0], a->pos[1] + zombie_hip_height, a->pos[2] };
    f32 q[3];
    for (u32 c = 0; c < 3; ++c) q[c] = p[0] * v[c] + p[1] * v[4 + c] + p[2] * v[8 + c] + v[12 + c];
    if (!(q[2] < 0.0f)) return false;
    const f32 f = g_focal_scale;
    const f32 sx = q[0] * f / q[2];
    const f32 sy = q[1] * f / q[2];
    return -f / 2 <= sx && sx <= f / 2 && -240.0f <= sy && sy <= 240.0f;
}

// Row r, column c of the crowd, in front of the view along its yaw (the view looks along -z).
void place(placement& p, u32 index) {
    const u32 row = index / crowd_columns;
    const u32 column = index % crowd_columns;
    const f32 local[3] = { (f32(column) - f32(crowd_columns - 1) / 2.0f) * column_spacing, 0.0f,
                           -(first_row_distance + f32(row) * row_spacing) };
    f32 world[3];
    matrix_push(nullptr);
    matrix_identity();
    matrix_translate(g_view_pos[0], g_view_pos[1], g_view_pos[2]);
    matrix_rotate_y(g_view_angles[1]);
    matrix_transform_point(local, world);
    matrix_pop(1);
    std::memset(&p, 0, sizeof p);
    p.record.type = zombie_object_type;
    std::memcpy(p.record.position, world, sizeof world);
    p.record.angles[1] = (g_view_angles[1] + 0x8000u) & 0xFFFFu;   // facing the view (a zombie looks along -z)
    p.record.hit_points = 5;
    p.data[0] = u8(zombie_kind0);
    p.data[1] = 0;   // variant
    p.data[2] = 1;   // the approach
    p.data[3] = 1;
}

// Ends the wave that walks (untimed): each zombie takes its leave state, the game removes it.
void end_wave() {
    if (!g_crowd_size) return;
    for (u32 i = 0; i < g_crowd_size; ++i) {
        if (!is_zombie(g_crowd[i])) continue;
        g_crowd[i]->state = 10;
        g_crowd[i]->step = 0;
    }
    g_session.step();
    g_crowd_size = 0;
}

bool start_wave(u32 size) {
    end_wave();
    const u32 enemies_before = g_enemy_count;
    for (u32 i = 0; i < size; ++i) {
        place(g_placements[i], i);
        g_crowd[i] = spawn_actor_from_record(&g_placements[i].record, sizeof g_placements[i].data);
        if (!g_crowd[i]) {
            g_error = "zombie " + std::to_string(i) + " was not made";
            return false;
        }
    }
    g_crowd_size = size;
    g_session.step();   // the constructors
    g_session.step();   // the first walk
    for (u32 i = 0; i < size; ++i)
        if (!is_zombie(g_crowd[i])) {
            g_error = "zombie " + std::to_string(i) + " did not come to life";
            return false;
        }
    if (g_enemy_count != enemies_before + size) {
        g_error = "the enemy count did not rise by the crowd";
        return false;
    }
    g_wave_frame = 0;
    return true;
}

// At a wave's end: every zombie still comes at the camera or waits its turn, on screen, and the
// frame drew them all.
u32 g_walking = 0;
bool check_wave(u32 size, u64 draws_without_crowd) {
    g_counts = {};
    g_session.step();
    g_walking = 0;
    for (u32 i = 0; i < size; ++i) {
        const actor* a = g_crowd[i];
        if (!is_zombie(a) || (a->state != state_approach && a->state != state_wait) || !hips_on_screen(a)) {
            g_error = "zombie " + std::to_string(i) + " is neither approaching nor waiting on screen (state " + std::to_string(a->state) +
                      " at " + std::to_string(a->pos[0]) + ", " + std::to_string(a->pos[1]) + ", " + std::to_string(a->pos[2]) + ")";
            return false;
        }
        g_walking += a->state == state_approach ? 1 : 0;
    }
    // Each zombie draws its bones' models.
    if (size && g_counts.draws < draws_without_crowd + u64(size) * (zombie_kind0_bones - 1)) {
        g_error = "the crowd was not drawn: " + std::to_string(g_counts.draws) + " draws";
        return false;
    }
    return true;
}

u64 g_draws_without_crowd = 0;

void run_frames(benchmark::State& state, bool drawn) {
    const u32 size = u32(state.range(0));
    g_error.clear();
    if (!start_wave(size)) {
        state.SkipWithError(g_error.c_str());
        return;
    }
    g_counts = {};
    u64 frames = 0;
    for (auto _ : state) {
        if (g_wave_frame == wave_frames) {
            state.PauseTiming();
            const draw_counts counts = g_counts;
            const bool ok = check_wave(size, g_draws_without_crowd) && start_wave(size);
            g_counts = counts;
            state.ResumeTiming();
            if (!ok) {
                state.SkipWithError(g_error.c_str());
                break;
            }
        }
        if (!drawn) g_frame_drawn = 0;
        g_session.step_unrecorded();
        ++g_wave_frame;
        ++frames;
    }
    if (frames) {
        state.counters["draws"] = benchmark::Counter(f64(g_counts.draws) / f64(frames));
        state.counters["vertices"] = benchmark::Counter(f64(g_counts.vertices) / f64(frames));
    }
    if (!state.error_occurred()) {
        if (check_wave(size, g_draws_without_crowd)) state.counters["walking"] = benchmark::Counter(f64(g_walking));
        else state.SkipWithError(g_error.c_str());
    }
    end_wave();
}

void stage_frame(benchmark::State& state) { run_frames(state, true); }
void stage_frame_undrawn(benchmark::State& state) { run_frames(state, false); }

BENCHMARK(stage_frame)->ArgName("zombies")->Arg(0)->Arg(crowd_max)->Unit(benchmark::kMicrosecond);
BENCHMARK(stage_frame_undrawn)->ArgName("zombies")->Arg(0)->Arg(crowd_max)->Unit(benchmark::kMicrosecond);

// Boots the game into the story's first stage, halts its script and loads the zombie's models
// and motions as a stage's script asks for them.
bool enter_stage() {
    if (!g_session.start(2024, { WQ_GAME_FOLDER, &g_calls })) return false;
    if (!g_session.boot_to_mode_select() || !g_session.enter_story_stage()) {
        std::fprintf(stderr, "zombie_frame_bench: the story stage did not start\n");
        return false;
    }
    // The stage's tree is made and its script, if it has one, has not run a command yet.
    if (!g_script_halted) script_halt_at(g_script_ptr, "the bench places the zombies");
    res_request_model_group(zombie_group);
    res_request_motion_set(motion_set_zombie);
    res_wait_all();
    constexpr u32 model_group_loaded = 4;   // the model bank's state of a loaded group
    if (model_group_state(zombie_group) != model_group_loaded || motion_set_state(motion_set_zombie) != motion_set_loaded) {
        std::fprintf(stderr, "zombie_frame_bench: the zombie's models or motions did not load\n");
        return false;
    }
    // Room for the whole crowd in the approach's quotas.
    g_zombie_band_counts[0] = 2;
    g_zombie_band_counts[1] = 3;
    g_zombie_band_counts[2] = crowd_max;
    g_session.run(30);
    g_counts = {};
    g_session.step();
    g_draws_without_crowd = g_counts.draws;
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
