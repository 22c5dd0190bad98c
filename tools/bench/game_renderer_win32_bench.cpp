// The game renderer's CPU time for one frame under Wine: 32 generated figures of 40 parts each
// (box parts, every other one textured), placed by the game's matrix stack and drawn through
// the draw records: opaque (every part drawn at once) and translucent (every figure queued,
// sorted and drawn by the flush). The whole game frame's goal is under 2 ms of CPU.
//
// Under the rig the device rasterises on the CPU, on the calling thread, so the frame is also
// timed with the primitives left out (every state still reaches the draw library) and with no
// draw-library call at all (the renderer's own work: records, queue, sorting, gathering).
#include <windows.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "../content/model_pack.h"
#include "frame_present.h"
#include "matrix_transforms.h"
#include "model_content.h"
#include "model_data.h"
#include "render_calls.h"
#include "render_lights.h"
#include "render_queue.h"
#include "render_states.h"
#include "texture_table.h"
#include "wq_draw.h"
#include "wq_kernel.h"

namespace {

constexpr int kFigures = 32;
constexpr int kParts = 40;
constexpr u32 kEntries = 12000;

alignas(16) u8 g_table[tex_table_block_size(kEntries)];
alignas(16) u8 g_queue[render_queue_block_size];

struct Figures {
    std::vector<std::vector<u32>> models;
    Figures() {
        const std::vector<u8> bytes = wqcontent::writeModel(wqcontent::generatedFigure(kParts));
        const std::vector<u8> pixels = wqcontent::contentTexturePixels();
        for (int i = 0; i < kFigures; ++i) {
            std::vector<u32> words(bytes.size() / 4 + 1);
            std::memcpy(words.data(), bytes.data(), bytes.size());
            u8* data = reinterpret_cast<u8*>(words.data());
            if (model_data_validate(data, bytes.size(), model_content_textures, model_content_texture_count, kEntries) !=
                model_ok)
                std::abort();
            tex_make_model_textures(data, model_content_textures, model_content_texture_count, pixels.data(),
                                    u32(pixels.size()));
            models.push_back(std::move(words));
        }
    }
    u8* operator[](int i) { return reinterpret_cast<u8*>(models[i].data()); }
};

// The frame: the figures on an 8 x 4 grid 12 to 24 units ahead, each turned its own way.
void draw_frame(Figures& figures, bool translucent) {
    wqClearScreen();
    wqBeginScene();
    render_frame_reset();
    matrix_identity();
    for (int i = 0; i < kFigures; ++i) {
        matrix_push(nullptr);
        matrix_translate(f32(i % 8) * 2.5f - 8.75f, -2.0f, -12.0f - f32(i / 8) * 3.0f);
        matrix_rotate_y(i * 2048);
        if (translucent)
            render_draw_model_alpha(figures[i], 0.75f);
        else
            render_draw_model(figures[i]);
        matrix_pop(1);
    }
    render_flush_queue();
    wqEndScene();
}

// Calls: 0 the draw library, 1 the draw library without primitives, 2 none.
render_calls g_states_only;
render_calls g_nothing;
s32 no_primitive(u32, u32, const void*, u32, u32) { return 0; }

void BM_FigureFrame(benchmark::State& state) {
    static Figures figures;
    const bool translucent = state.range(0) != 0;
    const s64 calls = state.range(1);
    g_states_only = render_calls_engine();
    g_states_only.draw_primitive = no_primitive;
    g_nothing = render_calls_engine();
    g_nothing.set_cap_state = [](int, u32) -> u32 { return 0; };
    g_nothing.disable = [](int) -> u32 { return 0; };
    g_nothing.set_blend_mode = [](u32) {};
    g_nothing.set_cull_face = [](u32) {};
    g_nothing.set_material = [](int, u32) {};
    g_nothing.set_texture_parameter = [](int, u32) -> s32 { return 0; };
    g_nothing.set_texture_function = [](u32, u32) -> s32 { return 0; };
    g_nothing.set_texture_combiner = [](u32, int, int) {};
    g_nothing.set_texture_operand = [](u32, int, u32, int, int) {};
    g_nothing.set_texture_factor = [](f32, f32, f32, f32) {};
    g_nothing.load_matrix = [](const f32*) {};
    g_nothing.is_sphere_visible = [](const f32*) -> int { return 1; };
    g_nothing.set_light_switch = [](WqDrawLight*, u32) -> s32 { return 0; };
    g_nothing.set_light_color = [](WqDrawLight*, f32, f32, f32) -> s32 { return 0; };
    g_nothing.set_light_position = [](WqDrawLight*, f32, f32, f32) -> s32 { return 0; };
    g_nothing.set_light_direction = [](WqDrawLight*, f32, f32, f32) -> s32 { return 0; };
    g_nothing.update_light = [] {};
    g_nothing.set_ambient_light = [](f32, f32, f32) -> s32 { return 0; };
    g_nothing.draw_primitive = no_primitive;
    g_nothing.assign_chip_to_stage = [](u32, WqBmrChip*) -> s32 { return 0; };
    render_set_calls(calls == 0 ? nullptr : calls == 1 ? &g_states_only : &g_nothing);
    for (auto _ : state) draw_frame(figures, translucent);
    render_set_calls(nullptr);
    state.counters["parts_per_frame"] = kFigures * kParts;
    static const char* const what[3] = { "", ", no primitives", ", no draw-library call" };
    state.SetLabel(std::string(translucent ? "all through the translucent queue" : "drawn at once") + what[calls]);
}
BENCHMARK(BM_FigureFrame)->ArgsProduct({ { 0, 1 }, { 0, 1, 2 } })->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (wqInitializeEx(0x4000000, 8000) != 0) return 1;
    if (wqDrawInitializeEx(640, 480, 32, 1 | 8, 24, 2) != 0) return 1;
    if (wqInitializeBmr(64, 256) != 0) return 1;
    tex_table_init(g_table, sizeof g_table, kEntries);
    g_frame_drawn = 1;
    render_init(render_queue_capacity, g_queue, sizeof g_queue);
    light_init_slots();
    light_set_slot_switch(0, 1);
    light_apply_slots();
    matrix_init_stack(32);
    wqSetProjection(0.45f, 8000.0f, 0.9272934f);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tex_release_all();
    wqTerminateBmr();
    wqDrawTerminate();
    wqTerminate();
    return 0;
}
