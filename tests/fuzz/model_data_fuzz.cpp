// libFuzzer target for the game's model data. Any bytes go through the registration check;
// a model it accepts must then survive everything the renderer does with one: texture
// resolution, the environment-map update, and drawing every part through the gather buffer,
// directly and from the translucent queue.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "frame_present.h"
#include "matrix_transforms.h"
#include "model_content.h"
#include "model_data.h"
#include "model_draw.h"
#include "render_queue.h"
#include "render_states.h"
#include "texture_table.h"

namespace {
constexpr u32 kEntries = 6100;
alignas(16) u8 g_table[tex_table_block_size(kEntries)];
alignas(16) u8 g_queue[render_queue_block_size];
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    std::vector<u32> words(size / 4 + 1, 0);
    std::memcpy(words.data(), data, size);
    u8* model = reinterpret_cast<u8*>(words.data());
    const s32 result = model_data_validate(model, size, model_content_textures, model_content_texture_count, kEntries);
    if (result > 0 || result < model_error_texture) std::abort();
    if (result != model_ok) return 0;
    if (model_size(model) > size) std::abort();

    static bool ready = false;
    if (!ready) {
        tex_table_init(g_table, sizeof g_table, kEntries);
        render_init(render_queue_capacity, g_queue, sizeof g_queue);
        matrix_init_stack(32);
        ready = true;
    }
    g_frame_drawn = 1;
    render_frame_reset();
    static const u8 pixels[model_content_texture_bytes] = {};
    tex_make_model_textures(model, model_content_textures, model_content_texture_count, pixels, sizeof pixels);
    render_update_envmap(model);
    render_set_immediate(0);
    render_draw_model(model);
    render_draw_model_alpha(model, 0.5f);
    render_set_lights_off(1);
    render_draw_model_alt(model);
    render_flush_queue();
    tex_release_model_textures(model);
    return 0;
}
