// Stand-ins for framework modules that are not built yet: each does the least its callers
// need, and goes when its module arrives.
#include "camera_paths.h"
#include "framework_services.h"
#include "game_update.h"
#include "light_faders.h"
#include "model_bank.h"
#include "resource_queue.h"
#include "app_shell.h"
#include "frame_present.h"
#include "save_data.h"
#include "player_clone.h"
#include "render_lights.h"
#include "render_queue.h"
#include "render_states.h"
#include "scene_lights.h"
#include "sound_layer.h"
#include "texture_table.h"
#include "task_tree.h"
#include "game_state.h"
#include "wq_kernel.h"

#include <cstring>
#include <ctime>




// Drawing and glyphs (framework_services.h): nothing is drawn; each call is
// reported to g_standin_call_hook so that tests can see what the rules asked for.

standin_call_hook g_standin_call_hook = nullptr;
void standin_record(const char* name, const f64* args, u32 count) {
    if (g_standin_call_hook) g_standin_call_hook(name, args, count);
}
namespace {
template <class... A>
void report(const char* name, A... a) {
    const f64 args[] = { 0.0, static_cast<f64>(a)... };
    standin_record(name, args + 1, sizeof...(A));
}
} // namespace
f32 g_focal_scale = 240.0f;   // a 90-degree field of view until the camera sets it




// Scenes of subsystems not built yet: a root task, the scene's name on the console and once in
// the trace, and the frame count for the caller to move on by.
namespace {
task_header* standin_root = nullptr;
u32 standin_frames = 0;
} // namespace
u32 standin_scene_frame(const char* name, task_update_fn set_up, const char* hint) {
    report(name, g_scene_state);
    if (g_scene_state == 0) {
        standin_root = task_start_tree(set_up);
        standin_frames = 0;
        g_scene_timer = 0;
        wqTrace("scene %u: %s\n", g_scene, name);
        g_scene_state = 1;
        return 0;
    }
    task_run_tree(standin_root);
    g_scene_timer = ++standin_frames;
    render_debug_locate(2, 2);
    render_debug_print("%s", name);
    if (hint) render_debug_print("%s", hint);
    return standin_frames;
}

// Actors: none runs.
actor* g_current_actor = nullptr;
namespace {
}
u32 app_get_system_date(app_date* out) {
    if (!out) return 1;
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &now);
#else
    gmtime_r(&now, &utc);
#endif
    *out = { u16(utc.tm_year + 1900), u8(utc.tm_mon + 1), u8(utc.tm_mday), u8(utc.tm_hour), u8(utc.tm_min), u8(utc.tm_sec) };
    return 1;
}

// No view mode follows the players yet.
u8 g_view_ready = 0;
